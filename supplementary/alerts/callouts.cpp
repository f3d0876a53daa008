// The radio-altitude callouts: one table of calls in the order they are
// looked at, each with its window, file, re-arm height and the flashes of the
// minimums light it starts.
#include "supplementary/alerts/callouts.h"

#include "supplementary/frame/module.h"
#include "supplementary/sound/sound_player.h"

namespace {

enum : int32_t { VOLUME_MIN = 1 };

// Calls are only made while descending faster than this.
constexpr double DESCENT_RATE = -20.0;  // ft/min
// The approach calls re-arm above MDA_ALT + this, or on the ground below the
// speed.
constexpr double APPROACH_REARM_ABOVE_MINIMUMS = 1000.0;  // ft
constexpr double LANDED_SPEED = 30.0;                     // kt

enum Window : uint8_t {
  ABOVE_MINIMUMS,  // MDA_ALT + low <= RA <= MDA_ALT + high
  FIXED_HEIGHT,    // low < RA < high
};

struct Callout {
  Window window;
  double low;   // feet
  double high;  // feet
  const char* file;
  double rearm_above;  // feet of RA that re-arm it; 0: re-armed with the approach calls
  int32_t flashes;     // showings of the minimums light it starts; 0: none
};

enum : uint32_t { CALLOUT_COUNT = 15, HUNDRED_ABOVE = 0, MINIMUMS = 1 };

// ORDER: the first matching row is said; the 100-above call comes before the
// minimums call whose window lies inside its own.
// clang-format off
//                                 window          low   high   file                                       rearm  flashes
constexpr Callout callouts[] = {
    {ABOVE_MINIMUMS, 0,    110,  "\\Sound\\tarnel\\100 Above.wav",            0,     0},
    {ABOVE_MINIMUMS, 0,    15,   "\\Sound\\tarnel\\Minimums.wav",             0,     6},
    {FIXED_HEIGHT,   2490, 2520, "\\Sound\\tarnel\\Corvo_A330_2500FT.wav",    3000,  0},
    {FIXED_HEIGHT,   990,  1015, "\\Sound\\tarnel\\Corvo_A330_1000FT.wav",    1500,  0},
    {FIXED_HEIGHT,   490,  515,  "\\Sound\\tarnel\\Corvo_A330_500FT.wav",     0,     0},
    {FIXED_HEIGHT,   390,  415,  "\\Sound\\tarnel\\Corvo_A330_400FT.wav",     0,     0},
    {FIXED_HEIGHT,   290,  315,  "\\Sound\\tarnel\\Corvo_A330_300FT.wav",     0,     0},
    {FIXED_HEIGHT,   190,  215,  "\\Sound\\tarnel\\Corvo_A330_200FT.wav",     0,     0},
    {FIXED_HEIGHT,   90,   108,  "\\Sound\\tarnel\\Corvo_A330_100FT.wav",     0,     0},
    {FIXED_HEIGHT,   60,   68,   "\\Sound\\tarnel\\Corvo_A330_60FT.wav",      0,     0},
    {FIXED_HEIGHT,   50,   58,   "\\Sound\\tarnel\\Corvo_A330_50FT.wav",      0,     0},
    {FIXED_HEIGHT,   40,   48,   "\\Sound\\tarnel\\Corvo_A330_40FT.wav",      0,     0},
    {FIXED_HEIGHT,   30,   38,   "\\Sound\\tarnel\\Corvo_A330_30FT.wav",      0,     0},
    {FIXED_HEIGHT,   18,   26,   "\\Sound\\tarnel\\Corvo_A330_20FT.wav",      0,     0},
    {FIXED_HEIGHT,   5,    13,   "\\Sound\\tarnel\\Corvo_A330_10FT.wav",      0,     0},
};
// clang-format on

constexpr bool hundred_above_before_minimums() {
  const Callout& hundred = callouts[HUNDRED_ABOVE];
  const Callout& minimums = callouts[MINIMUMS];
  return hundred.window == ABOVE_MINIMUMS && minimums.window == ABOVE_MINIMUMS &&
         hundred.low <= minimums.low && minimums.high <= hundred.high;
}
static_assert(sizeof callouts / sizeof callouts[0] == CALLOUT_COUNT, "one row per callout");
static_assert(hundred_above_before_minimums(), "the 100-above call is looked at first");

// Set when a call is said. The 100-above call's latch is snd_appr_min_fl,
// which the minimums light reads too; CalloutLatch holds the others.
int32_t CalloutLatch[CALLOUT_COUNT - 1] = {};

int32_t& latch(uint32_t row) {
  return row == HUNDRED_ABOVE ? snd_appr_min_fl : CalloutLatch[row - 1];
}

bool in_window(const Callout& c) {
  if (c.window == ABOVE_MINIMUMS) return MDA_ALT + c.low <= RA && RA <= MDA_ALT + c.high;
  return c.low < RA && RA < c.high;
}

}  // namespace

void callout_tick(double vertical_speed) {
  if (Volume < VOLUME_MIN) Volume = VOLUME_MIN;
  if (!(vertical_speed < DESCENT_RATE)) return;
  for (uint32_t row = 0; row < CALLOUT_COUNT; ++row) {
    const Callout& c = callouts[row];
    if (latch(row) || !in_window(c)) continue;
    // A file that cannot be played still counts as said: it is not retried.
    latch(row) = 1;
    if (c.flashes > 0) mda_alt_flash = c.flashes;
    play_callout(c.file);
    return;
  }
}

void callout_rearm(double airspeed) {
  bool approach_over = RA > MDA_ALT + APPROACH_REARM_ABOVE_MINIMUMS || airspeed < LANDED_SPEED;
  for (uint32_t row = 0; row < CALLOUT_COUNT; ++row) {
    double rearm_above = callouts[row].rearm_above;
    if (rearm_above > 0 ? RA > rearm_above : approach_over) latch(row) = 0;
  }
}
