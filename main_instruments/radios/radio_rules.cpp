// Tuning limits and mode knobs of the radio stack.
#include "main_instruments/radios/radio_rules.h"

#include "main_instruments/frame/table_order.h"

namespace {

// Simulator event ids sent by the tuning rows; the ten-MHz COM rows reuse the one-MHz ids and
// differ from the one-MHz rows only in their times count.
enum : uint32_t {
  EVENT_COM1_MHZ_DOWN = 0x10064,
  EVENT_COM1_MHZ_UP = 0x10065,
  EVENT_COM1_KHZ_DOWN = 0x10066,
  EVENT_COM1_KHZ_UP = 0x10067,
  EVENT_COM2_MHZ_DOWN = 0x10384,
  EVENT_COM2_MHZ_UP = 0x10385,
  EVENT_COM2_KHZ_DOWN = 0x10386,
  EVENT_COM2_KHZ_UP = 0x10388,
  EVENT_ADF_HUNDREDS_UP = 0x10070,
  EVENT_ADF_TENS_UP = 0x10071,
  EVENT_ADF_UNITS_UP = 0x10072,
  EVENT_ADF_HUNDREDS_DOWN = 0x10082,
  EVENT_ADF_TENS_DOWN = 0x10083,
  EVENT_ADF_UNITS_DOWN = 0x10084,
  EVENT_ADF_TENTHS_DOWN = 0x10395,
  EVENT_ADF_TENTHS_UP = 0x10396,
};

// ORDER: ComStep.
// clang-format off
//                                  step           COM 1                COM 2                times lowest highest (whole MHz)
constexpr ComTuning com_rules[] = {{COM_MHZ_UP,    EVENT_COM1_MHZ_UP,   EVENT_COM2_MHZ_UP,   1,    0,     134},
                                   {COM_MHZ_DOWN,  EVENT_COM1_MHZ_DOWN, EVENT_COM2_MHZ_DOWN, 1,    119,   999},
                                   {COM_TENS_UP,   EVENT_COM1_MHZ_UP,   EVENT_COM2_MHZ_UP,   10,   0,     125},
                                   {COM_TENS_DOWN, EVENT_COM1_MHZ_DOWN, EVENT_COM2_MHZ_DOWN, 10,   128,   999},
                                   {COM_KHZ_UP,    EVENT_COM1_KHZ_UP,   EVENT_COM2_KHZ_UP,   1,    0,     999},
                                   {COM_KHZ_DOWN,  EVENT_COM1_KHZ_DOWN, EVENT_COM2_KHZ_DOWN, 1,    0,     999}};
// clang-format on

static_assert(row_count(com_rules) == COM_KHZ_DOWN + 1, "one row per COM step");
// With the row-count check above, this lets com_tuning index com_rules by step directly: row n
// holds step n, and adf_rules is held to the same rule below.
static_assert(rows_keyed_in_order(com_rules, &ComTuning::step), "COM rows in ComStep order");

constexpr int32_t NAV_LOWEST_WHOLE = 108, NAV_HIGHEST_WHOLE = 117;
// The kHz steps compare 100 * MHz + hundredths with these limits; 117.95 MHz is 11795.
constexpr int32_t NAV_LOWEST = 10800, NAV_HIGHEST = 11795;  // hundredths of a MHz

// Sent while the frequency in tenths of a kHz lies within lowest .. highest;
// the whole-kHz steps leave the tenths out. Together they keep the ADF within
// 200.0 .. 1799.9 kHz.
struct AdfTuning {
  AdfStep step;
  uint32_t event;
  // When false, the tenths are dropped before comparing, so hundreds-up at 1600.9 kHz compares
  // 16000, passes, and lands on 1700.9.
  bool with_tenths;
  int32_t lowest;
  int32_t highest;
};

// ORDER: AdfStep.
// clang-format off
//                                  step               event                    tenths lowest highest (tenths of a kHz)
constexpr AdfTuning adf_rules[] = {{ADF_HUNDREDS_UP,   EVENT_ADF_HUNDREDS_UP,   false, 0,     16000},
                                   {ADF_HUNDREDS_DOWN, EVENT_ADF_HUNDREDS_DOWN, false, 3000,  99999},
                                   {ADF_TENS_UP,       EVENT_ADF_TENS_UP,       false, 0,     17800},
                                   {ADF_TENS_DOWN,     EVENT_ADF_TENS_DOWN,     false, 2100,  99999},
                                   {ADF_UNITS_UP,      EVENT_ADF_UNITS_UP,      false, 0,     17980},
                                   {ADF_UNITS_DOWN,    EVENT_ADF_UNITS_DOWN,    false, 2010,  99999},
                                   {ADF_TENTHS_UP,     EVENT_ADF_TENTHS_UP,     true,  0,     17998},
                                   {ADF_TENTHS_DOWN,   EVENT_ADF_TENTHS_DOWN,   true,  2001,  99999}};
// clang-format on

static_assert(row_count(adf_rules) == ADF_TENTHS_DOWN + 1, "one row per ADF step");
static_assert(rows_keyed_in_order(adf_rules, &AdfTuning::step), "ADF rows in AdfStep order");

constexpr uint32_t TRANSPONDER_OFF = 0;

}  // namespace

// There is no range check: step must be one of the six ComStep values.
const ComTuning& com_tuning(ComStep step) { return com_rules[step]; }

// MHz steps test only the whole MHz. At 108.05 a kHz-down compares 10805 >= 10805 and is allowed,
// reaching 108.00; at 117.95 a kHz-up compares 11795 < 11795 and is refused.
bool nav_step_allowed(NavStep step, int32_t mhz, int32_t hundredths) {
  int32_t frequency = 100 * mhz + hundredths;
  switch (step) {
    case NAV_MHZ_UP: return mhz < NAV_HIGHEST_WHOLE;
    case NAV_MHZ_DOWN: return mhz > NAV_LOWEST_WHOLE;
    case NAV_KHZ_UP: return frequency < NAV_HIGHEST;
    // The default also takes NAV_STEPS, or any other value, as a kHz-down.
    default: return frequency >= NAV_LOWEST + 5;
  }
}

// Gives the row's event inside its limits, and 0 otherwise. ADF_TENS_UP at 1780.5 kHz compares
// 17800 and sends; at 1790.0 it compares 17900 and gives 0.
uint32_t adf_step_event(AdfStep step, int32_t whole_khz, int32_t tenths) {
  const AdfTuning& rule = adf_rules[step];
  int32_t frequency = 10 * whole_khz + (rule.with_tenths ? tenths : 0);
  return frequency >= rule.lowest && frequency <= rule.highest ? rule.event : 0;
}

// Position 0 leaves a knob that is already off untouched; any nonzero position powers the knob on
// with that mode. click must not be null.
TransponderKnob transponder_knob_to(TransponderKnob knob, uint32_t position, bool* click) {
  TransponderKnob moved = knob;
  if (position == TRANSPONDER_OFF) {
    if (knob.power) moved = {0, TRANSPONDER_OFF};
  } else {
    moved = {1, position};
  }
  *click = moved.power != knob.power || moved.mode != knob.mode;
  return moved;
}

// Both outputs are cleared first, so every return leaves them set. Switching on from fully off
// clicks. While the knob is on, only a move that changes the identifier state does anything: it
// silently switches mode and identifier and sends the matching event. ADF_ON while on without the
// identifier changes nothing.
AdfKnob adf_knob_to(AdfKnob knob, AdfPosition position, bool* click, uint32_t* event) {
  *click = false;
  *event = 0;
  if (position == ADF_OFF) {
    if (knob.power) {
      knob.mode = ADF_OFF;
      knob.power = 0;
      *click = true;
    }
    if (knob.ident_on) {
      knob.ident_on = 0;
      *event = EVENT_ADF_IDENT_OFF;
    }
    return knob;
  }
  if (!knob.power && !knob.ident_on) {
    *click = true;
    knob = {1, position, position == ADF_IDENT};
    if (knob.ident_on) *event = EVENT_ADF_IDENT_ON;
  } else if (knob.power && (position == ADF_IDENT) != bool(knob.ident_on)) {
    knob.mode = position;
    knob.ident_on = position == ADF_IDENT;
    *event = knob.ident_on ? EVENT_ADF_IDENT_ON : EVENT_ADF_IDENT_OFF;
  }
  return knob;
}
