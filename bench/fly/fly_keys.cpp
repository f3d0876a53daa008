// The keys of `panelbench fly`: the simulator's default keys for what this
// panel uses, and the bench's own.
#include "bench/fly/fly_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <ostream>

namespace panelbench {

namespace {

// The key events the keys send.
enum : uint32_t {
  EVENT_GEAR_TOGGLE = 0x10022,
  EVENT_AUTOPILOT_MASTER = 0x1002C,
  EVENT_SPEEDBRAKE_TOGGLE = 0x10035,
  EVENT_FLAPS_UP = 0x1003B,
  EVENT_FLAPS_DOWN = 0x10043,
  EVENT_TRIM_NOSE_DOWN = 0x10047,
  EVENT_TRIM_NOSE_UP = 0x1004F,
  EVENT_NEXT_VIEW = 0x100C6,
  EVENT_PREVIOUS_VIEW = 0x100C7,
  EVENT_PARKING_BRAKE = 0x100D8,
  EVENT_FLAPS_STEP_DOWN = 0x100DE,
  EVENT_FLAPS_STEP_UP = 0x100DF,
  // move_throttles adds the engine's zero-based index to this id, so the ids for engines 2 to 4
  // are this one plus 1 to 3; index 2 sends 0x1011E.
  EVENT_THRUST_LEVER_1 = 0x1011C,  // engines 2 .. 4 follow
  EVENT_VIEW_RESET = 0x10153,
  EVENT_KNEEBOARD = 0x10154,
  EVENT_REVERSE_LEVER_1 = 0x1017F,  // engines 2 .. 4 follow
  EVENT_TOGGLE_PANEL_WINDOW = 0x103CA,
};

// These are SDL's combined masks, with left and right alike, narrowed to the 16 bits FlyKey
// stores. fly_key folds what is held into exactly these values before comparing.
constexpr auto kShift = uint16_t(KMOD_SHIFT);
constexpr auto kCtrl = uint16_t(KMOD_CTRL);
constexpr auto kNone = uint16_t(KMOD_NONE);
using enum KeyAction;
// The ThrottleMove values are stored in a row's uint32_t argument, and press_key casts them
// straight back. The enum and these constants have to agree.
constexpr auto kCut = uint32_t(ThrottleMove::cut), kLess = uint32_t(ThrottleMove::decrease),
               kMore = uint32_t(ThrottleMove::increase), kFull = uint32_t(ThrottleMove::full);

// clang-format off
constexpr FlyKey kKeys[] = {
  // key          modifiers keys          action    argument                          what
  {SDLK_g,        kNone,    "G",          event,    EVENT_GEAR_TOGGLE,                "gear up/down"},
  {SDLK_F5,       kNone,    "F5",         event,    EVENT_FLAPS_UP,                   "flaps fully up"},
  {SDLK_F6,       kNone,    "F6",         event,    EVENT_FLAPS_STEP_UP,              "flaps up a step"},
  {SDLK_F7,       kNone,    "F7",         event,    EVENT_FLAPS_STEP_DOWN,            "flaps down a step"},
  {SDLK_F8,       kNone,    "F8",         event,    EVENT_FLAPS_DOWN,                 "flaps fully down"},
  {SDLK_F1,       kNone,    "F1",         throttle, kCut,                             "throttles to idle, reversers stowed"},
  {SDLK_F2,       kNone,    "F2",         throttle, kLess,                            "throttles back a tenth; at idle, reverse thrust up a tenth"},
  {SDLK_F3,       kNone,    "F3",         throttle, kMore,                            "reverse thrust down a tenth; stowed, throttles up a tenth"},
  {SDLK_F4,       kNone,    "F4",         throttle, kFull,                            "throttles full"},
  {SDLK_PERIOD,   kCtrl,    "Ctrl+.",     event,    EVENT_PARKING_BRAKE,              "parking brake"},
  {SDLK_SLASH,    kNone,    "/",          event,    EVENT_SPEEDBRAKE_TOGGLE,          "speedbrake out/in"},
  {SDLK_z,        kNone,    "Z",          event,    EVENT_AUTOPILOT_MASTER,           "autopilot master"},
  {SDLK_KP_7,     kNone,    "Keypad 7",   event,    EVENT_TRIM_NOSE_DOWN,             "pitch trim nose down"},
  {SDLK_KP_1,     kNone,    "Keypad 1",   event,    EVENT_TRIM_NOSE_UP,               "pitch trim nose up"},
  {SDLK_1,        kShift,   "Shift+1",    window,   0,                                "panel window [Window00] open/closed"},
  {SDLK_2,        kShift,   "Shift+2",    window,   1,                                "[Window01]"},
  {SDLK_3,        kShift,   "Shift+3",    window,   2,                                "[Window02]"},
  {SDLK_4,        kShift,   "Shift+4",    window,   3,                                "[Window03]"},
  {SDLK_5,        kShift,   "Shift+5",    window,   4,                                "[Window04]"},
  {SDLK_6,        kShift,   "Shift+6",    window,   5,                                "[Window05]"},
  {SDLK_7,        kShift,   "Shift+7",    window,   6,                                "[Window06]"},
  {SDLK_8,        kShift,   "Shift+8",    window,   7,                                "[Window07]"},
  {SDLK_9,        kShift,   "Shift+9",    window,   8,                                "[Window08]"},
  {SDLK_s,        kNone,    "S",          event,    EVENT_NEXT_VIEW,                  "next view (logged)"},
  {SDLK_s,        kShift,   "Shift+S",    event,    EVENT_PREVIOUS_VIEW,              "previous view (logged)"},
  {SDLK_SPACE,    kCtrl,    "Ctrl+Space", event,    EVENT_VIEW_RESET,                 "view reset (logged)"},
  {SDLK_F10,      kShift,   "Shift+F10",  event,    EVENT_KNEEBOARD,                  "kneeboard (logged)"},
  {SDLK_p,        kNone,    "P",          bench,    uint32_t(BenchKey::pause),        "bench: pause/resume"},
  {SDLK_PERIOD,   kNone,    ".",          bench,    uint32_t(BenchKey::step),         "bench: one gauge frame while paused"},
  {SDLK_F11,      kNone,    "F11",        bench,    uint32_t(BenchKey::screenshot),   "bench: the windows to PNG files in the current folder"},
  {SDLK_r,        kCtrl,    "Ctrl+R",     bench,    uint32_t(BenchKey::reload),       "bench: reload the modules and the panel, the aircraft as it is"},
  {SDLK_F12,      kNone,    "F12",        bench,    uint32_t(BenchKey::overlay),      "bench: status line on/off"},
  {SDLK_q,        kCtrl,    "Ctrl+Q",     bench,    uint32_t(BenchKey::quit),         "bench: quit"},
  {SDLK_ESCAPE,   kNone,    "Escape",     bench,    uint32_t(BenchKey::quit),         "bench: quit"},
};
// clang-format on

constexpr bool one_row_a_key() {
  // Every pair of rows is compared at compile time. fly_key returns the first match, so a second
  // row with the same key and modifiers could never be reached. S and Shift+S, or . and Ctrl+.,
  // differ in modifiers and pass.
  for (size_t i = 0; i < std::size(kKeys); ++i)
    for (size_t j = i + 1; j < std::size(kKeys); ++j)
      if (kKeys[i].key == kKeys[j].key && kKeys[i].modifiers == kKeys[j].modifiers) return false;
  return true;
}
static_assert(one_row_a_key(), "no key with the same modifiers falls to two rows");

// A lever at 1.0 is sent as 16384. A lever at 0.35 becomes lround(5734.4) = 5734.
constexpr double kLeverFull = 16384;
constexpr double kLeverStep = 0.1;
constexpr int kEngines = 4;

// Both levers of an engine as 0 .. 1: the aircraft's, or idle without one.
std::pair<double, double> levers(Host& host, int engine) {
  const AircraftState* a = host.sim().aircraft();
  // Without an aircraft every press starts from idle. F3 then always sends thrust 0.1 (setting
  // 1638) and F2 reverse 0.1; nothing accumulates.
  if (!a) return {0, 0};
  return {a->engines[size_t(engine)].lever, a->engines[size_t(engine)].reverse_lever};
}

void move_throttles(Host& host, ThrottleMove move) {
  // Each press sends two events per engine, eight in all, even for levers the move leaves as they
  // were.
  for (int engine = 0; engine < kEngines; ++engine) {
    auto [thrust, reverse] = levers(host, engine);
    switch (move) {
      case ThrottleMove::cut: thrust = reverse = 0; break;
      case ThrottleMove::full: thrust = 1, reverse = 0; break;
      // Decrease takes thrust down to zero and only then takes reverse up; increase takes reverse
      // away first. From thrust 0.05, F2 gives -0.05, which is sent as 0. If the aircraft then
      // reports 0, the next F2 starts on reverse.
      case ThrottleMove::decrease:
        if (thrust > 0)
          thrust -= kLeverStep;
        else
          reverse += kLeverStep;
        break;
      case ThrottleMove::increase:
        if (reverse > 0)
          reverse -= kLeverStep;
        else
          thrust += kLeverStep;
        break;
    }
    // The lever is clamped to 0 .. 1 before scaling, so a step past either end sends 0 or 16384,
    // never a negative or larger value.
    auto setting = [](double lever) {
      return uint32_t(std::lround(std::clamp(lever, 0.0, 1.0) * kLeverFull));
    };
    host.sim().trigger_key_event(EVENT_THRUST_LEVER_1 + uint32_t(engine), setting(thrust));
    host.sim().trigger_key_event(EVENT_REVERSE_LEVER_1 + uint32_t(engine), setting(reverse));
  }
}

}  // namespace

// What is held is folded to the whole masks. Left Shift alone sets KMOD_LSHIFT, held becomes all
// of KMOD_SHIFT, and that is what the rows store. Lock keys and other bits are dropped. Alt is
// kept, so no row matches while Alt is held.
const FlyKey* fly_key(SDL_Keycode key, uint16_t modifiers) {
  uint16_t held = 0;
  for (uint16_t m : {kShift, kCtrl, uint16_t(KMOD_ALT)})
    if (modifiers & m) held |= m;
  for (const FlyKey& row : kKeys)
    if (row.key == key && row.modifiers == held) return &row;
  return nullptr;
}

void print_fly_keys(std::ostream& out) {
  for (const FlyKey& row : kKeys) {
    char line[160];
    // Key names are padded to 11 columns so the descriptions line up. The fixed buffer cuts any
    // line past 159 characters.
    std::snprintf(line, sizeof line, "  %-11s %s\n", row.keys, row.what);
    out << line;
  }
}

// Bench rows are left to the caller, which gets false for them just as it does for a window the
// panel lacks.
bool press_key(Host& host, const LoadedPanel& panel, const FlyKey& key) {
  switch (key.action) {
    case KeyAction::event: host.sim().trigger_key_event(key.argument, 0); return true;
    case KeyAction::throttle: move_throttles(host, ThrottleMove(key.argument)); return true;
    case KeyAction::window:
      // The window is matched by its number from the panel and must have an ident to send. The
      // ident goes as the event's value, and the first matching window is used.
      for (const PanelWindow& w : panel.config.windows)
        if (w.number == int(key.argument) && w.ident) {
          host.sim().trigger_key_event(EVENT_TOGGLE_PANEL_WINDOW, *w.ident);
          return true;
        }
      return false;
    case KeyAction::bench: return false;
  }
  // Reached only for a KeyAction outside the four listed.
  return false;
}

}  // namespace panelbench
