// The radios' tuning events as the simulator applies them: a MHz step wraps
// within the band without touching the kHz, a kHz step wraps within its MHz
// without carrying into it; each ADF and transponder digit wraps on its own
// (the ADF's hundreds run through 1 .. 17, so it stays within 100 .. 1799.9 kHz,
// transponder digits through 0 .. 7). One template an action, named in the
// key-event table with the radio and the direction.
#pragma once

#include <cstdint>

#include "bench/sim/aircraft.h"

namespace panelbench::tuning {

struct Band {
  uint32_t first_mhz, last_mhz, khz_step;
};
constexpr Band kCom{118, 136, 25};
constexpr Band kNav{108, 117, 50};

// `value` stepped by `step` within 0 .. count - 1.
constexpr uint32_t wrapped(uint32_t value, int step, uint32_t count) {
  return uint32_t((int64_t(value) + step + count) % count);
}

constexpr uint32_t step_mhz(uint32_t khz, int step, Band band) {
  uint32_t mhz = band.first_mhz +
                 wrapped(khz / 1000 - band.first_mhz, step, band.last_mhz - band.first_mhz + 1);
  return mhz * 1000 + khz % 1000;
}

constexpr uint32_t step_khz(uint32_t khz, int step, Band band) {
  uint32_t steps = 1000 / band.khz_step;
  return khz / 1000 * 1000 + wrapped(khz % 1000 / band.khz_step, step, steps) * band.khz_step;
}

enum class Set { com, nav };
enum class Knob { mhz, khz };

// One step of radio RADIO's MHz or kHz knob.
template <Set SET, Knob KNOB, int RADIO, int STEP>
void tune(AircraftState& a, int32_t, int) {
  uint32_t& khz = SET == Set::com ? a.radios.com_khz[RADIO] : a.radios.nav_khz[RADIO];
  const Band& band = SET == Set::com ? kCom : kNav;
  khz = KNOB == Knob::mhz ? step_mhz(khz, STEP, band) : step_khz(khz, STEP, band);
}
template <int RADIO, int STEP>
constexpr auto com_mhz = tune<Set::com, Knob::mhz, RADIO, STEP>;
template <int RADIO, int STEP>
constexpr auto com_khz = tune<Set::com, Knob::khz, RADIO, STEP>;
template <int RADIO, int STEP>
constexpr auto nav_mhz = tune<Set::nav, Knob::mhz, RADIO, STEP>;
template <int RADIO, int STEP>
constexpr auto nav_khz = tune<Set::nav, Knob::khz, RADIO, STEP>;

// The ADF's digit at PLACE tenths of a kHz (1 tenths .. 1000 hundreds).
template <uint32_t PLACE, int STEP>
void adf_digit(AircraftState& a, int32_t, int) {
  uint32_t& f = a.radios.adf_tenths;
  if (PLACE == 1000) {
    f = (wrapped(f / 1000 - 1, STEP, 17) + 1) * 1000 + f % 1000;
    return;
  }
  uint32_t digit = f / PLACE % 10;
  f += (wrapped(digit, STEP, 10) - digit) * PLACE;
}

// Transponder digit INDEX, 0 the thousands.
template <int INDEX, int STEP>
void transponder_digit(AircraftState& a, int32_t, int) {
  uint8_t& digit = a.radios.transponder[INDEX];
  digit = uint8_t(wrapped(digit, STEP, 8));
}

static_assert(step_mhz(136975, 1, kCom) == 118975 && step_mhz(118000, -1, kCom) == 136000);
static_assert(step_khz(118975, 1, kCom) == 118000 && step_khz(118000, -1, kCom) == 118975);
static_assert(step_khz(117950, 1, kNav) == 117000);

}  // namespace panelbench::tuning
