// What the simulator does with the key events modules send: one row an event
// (or, with an engine stride, an event of engine 1 whose engine N is the id
// plus N - 1 strides), the name scenarios print and its effect: on the panel
// windows, on the aircraft's controls (when an aircraft flies), or none for
// what the bench only logs.
#include <algorithm>
#include <iterator>

#include "bench/sim/aircraft_controls.h"
#include "bench/sim/radio_tuning.h"
#include "bench/sim/simulator.h"

namespace panelbench {

// One row of the key-event table. Simulator names it a friend, so the static window effects below
// can reach the private show_window.
struct KeyEventRule {
  uint32_t id;
  // With a stride of 0 the row matches only its own id. Otherwise engine_of gives each of kEngines
  // engines its own id, and the effect receives the engine as 0-based.
  uint32_t stride;  // 0: one event; else engines 1 to 4 at id, id + stride, ...
  const char* name;
  // trigger_key_event calls the effect after the handlers have run. It passes the event's value
  // unchanged and the engine found by rule_of.
  void (*effect)(Simulator& sim, uint32_t value, int engine);  // null: logged only

  // For the window rows the event's value is the window ident. show_window ignores an ident the
  // panel never added, so these effects do nothing for unknown windows.
  static void open_window(Simulator& sim, uint32_t ident, int) { sim.show_window(ident, true); }
  static void close_window(Simulator& sim, uint32_t ident, int) { sim.show_window(ident, false); }
  // window_open reports false for an unknown ident, and show_window then drops the request, so
  // toggling an unknown window changes nothing.
  static void toggle_window(Simulator& sim, uint32_t ident, int) {
    sim.show_window(ident, !sim.window_open(ident));
  }
};

namespace {

using Rule = KeyEventRule;
using namespace controls;
using namespace tuning;

// A control of the aircraft, when one flies; the value as the simulator's signed integer.
template <Control CONTROL>
void on_aircraft(Simulator& sim, uint32_t value, int engine) {
  // Before start_aircraft, aircraft() is null and the event has no effect. The cast reads the raw
  // value as signed, so 0xFFFFFFFF reaches the control as -1.
  if (AircraftState* a = sim.aircraft()) CONTROL(*a, static_cast<int32_t>(value), engine);
}
// A pointer to the instantiated function, usable in the constexpr table, so each row can name its
// control as A<control>.
template <Control CONTROL>
constexpr auto A = &on_aircraft<CONTROL>;

// A null effect: trigger_key_event records the event and runs the handlers, then skips the effect.
constexpr auto logged = nullptr;

// ORDER: ids strictly increase, and no event falls to two rows (both checked below).
// clang-format off
constexpr KeyEventRule kKeyEventRules[] = {
    // id     stride name                              effect
    {0x1001C, 0,     "ATC window",                     logged},
    {0x10022, 0,     "gear toggle",                    A<gear_toggle>},
    {0x1002C, 0,     "autopilot master",               A<autopilot_master>},
    {0x10035, 0,     "speedbrake toggle",              A<speedbrake_toggle>},
    {0x1003B, 0,     "flaps up",                       A<flaps_up>},
    {0x10043, 0,     "flaps down",                     A<flaps_down>},
    {0x10047, 0,     "trim nose down",                 A<trim_nose_down>},
    {0x1004F, 0,     "trim nose up",                   A<trim_nose_up>},
    {0x10064, 0,     "COM 1 MHz down",                 A<com_mhz<0, -1>>},
    {0x10065, 0,     "COM 1 MHz up",                   A<com_mhz<0, +1>>},
    {0x10066, 0,     "COM 1 kHz down",                 A<com_khz<0, -1>>},
    {0x10067, 0,     "COM 1 kHz up",                   A<com_khz<0, +1>>},
    {0x10068, 0,     "NAV 1 MHz down",                 A<nav_mhz<0, -1>>},
    {0x10069, 0,     "NAV 1 MHz up",                   A<nav_mhz<0, +1>>},
    {0x1006A, 0,     "NAV 1 kHz down",                 A<nav_khz<0, -1>>},
    {0x1006B, 0,     "NAV 1 kHz up",                   A<nav_khz<0, +1>>},
    {0x1006C, 0,     "NAV 2 MHz down",                 A<nav_mhz<1, -1>>},
    {0x1006D, 0,     "NAV 2 MHz up",                   A<nav_mhz<1, +1>>},
    {0x1006E, 0,     "NAV 2 kHz down",                 A<nav_khz<1, -1>>},
    {0x1006F, 0,     "NAV 2 kHz up",                   A<nav_khz<1, +1>>},
    {0x10070, 0,     "ADF hundreds up",                A<adf_digit<1000, +1>>},
    {0x10071, 0,     "ADF tens up",                    A<adf_digit<100, +1>>},
    {0x10072, 0,     "ADF units up",                   A<adf_digit<10, +1>>},
    {0x10073, 0,     "transponder thousands up",       A<transponder_digit<0, +1>>},
    {0x10074, 0,     "transponder hundreds up",        A<transponder_digit<1, +1>>},
    {0x10075, 0,     "transponder tens up",            A<transponder_digit<2, +1>>},
    {0x10076, 0,     "transponder units up",           A<transponder_digit<3, +1>>},
    {0x1007E, 0,     "NAV 1 course down",              A<course_down>},
    {0x1007F, 0,     "NAV 1 course up",                A<course_up>},
    {0x10082, 0,     "ADF hundreds down",              A<adf_digit<1000, -1>>},
    {0x10083, 0,     "ADF tens down",                  A<adf_digit<100, -1>>},
    {0x10084, 0,     "ADF units down",                 A<adf_digit<10, -1>>},
    {0x1009F, 0,     "aileron set",                    A<aileron>},
    {0x100AA, 0,     "trim set",                       A<trim_set>},
    {0x100C6, 0,     "next view",                      logged},
    {0x100C7, 0,     "previous view",                  logged},
    {0x100D7, 0,     "landing lights",                 A<landing_lights>},
    {0x100D8, 0,     "parking brake",                  A<parking_brake>},
    {0x100DE, 0,     "flaps down a step",              A<flaps_step_down>},
    {0x100DF, 0,     "flaps up a step",                A<flaps_step_up>},
    {0x100FD, 0,     "clock window up",                logged},
    {0x100FE, 0,     "clock window down",              logged},
    {0x100FF, 0,     "autopilot disconnect",           A<autopilot_off>},
    {0x10106, 0,     "heading hold",                   A<heading_hold>},
    {0x1010C, 0,     "pitch wheel down",               logged},
    {0x10114, 0,     "autopilot off (companion)",      logged},
    {0x10117, 0,     "heading knob release",           logged},
    {0x10119, 0,     "turn knob step",                 logged},
    {0x1011C, 1,     "thrust lever set",               A<thrust_lever>},
    {0x10128, 0,     "NAV 1 ident off",                logged},
    {0x10129, 0,     "NAV 2 ident off",                logged},
    {0x1012C, 0,     "ADF ident off",                  A<adf_ident_off>},
    {0x10131, 0,     "ADF ident on",                   A<adf_ident_on>},
    {0x10136, 0,     "ADF mode",                       logged},
    {0x1013D, 0,     "speedbrake arm",                 logged},
    {0x10144, 0,     "autopilot on (companion)",       logged},
    {0x10153, 0,     "view reset",                     logged},
    {0x10154, 0,     "kneeboard",                      logged},
    {0x10157, 0,     "heading bug up",                 A<heading_bug_up>},
    {0x10158, 0,     "heading bug down",               A<heading_bug_down>},
    {0x1015B, 0,     "altimeter setting up",           A<altimeter_up>},
    {0x1015C, 0,     "altimeter setting down",         A<altimeter_down>},
    {0x1017B, 0,     "Mach hold",                      A<mach_hold>},
    {0x1017F, 1,     "reverse lever set",              A<reverse_lever>},
    {0x10187, 6,     "start switch off",               A<starter_off>},
    {0x101AE, 5,     "thrust lever idle detent",       logged},
    {0x101BF, 5,     "fuel on",                        A<fuel_on>},
    {0x101C3, 5,     "fuel cut-off",                   A<fuel_off>},
    {0x101F6, 0,     "Mach reference",                 A<mach_reference>},
    {0x101FA, 0,     "heading reference",              A<heading_reference>},
    {0x101FC, 0,     "clock hours",                    A<clock_hours>},
    {0x101FD, 0,     "clock minutes",                  A<clock_minutes>},
    {0x10210, 0,     "speedbrake out",                 A<speedbrake_out>},
    {0x10211, 0,     "speedbrake in",                  A<speedbrake_in>},
    {0x1021F, 0,     "gear up",                        A<gear_up>},
    {0x10220, 0,     "gear down",                      A<gear_down>},
    {0x10237, 0,     "altitude hold on",               A<altitude_hold_on>},
    {0x10238, 0,     "altitude hold off",              A<altitude_hold_off>},
    {0x1024C, 0,     "altitude reference",             A<altitude_reference>},
    {0x102C0, 0,     "taxi lights",                    A<taxi_lights>},
    {0x102C1, 0,     "battery",                        A<battery>},
    {0x102FC, 1,     "starter",                        A<starter>},
    {0x10311, 0,     "decision height up",             A<decision_height_up>},
    {0x10312, 0,     "decision height down",           A<decision_height_down>},
    {0x10344, 0,     "radio panel button",             logged},
    {0x10380, 0,     "map",                            logged},
    {0x10384, 0,     "COM 2 MHz down",                 A<com_mhz<1, -1>>},
    {0x10385, 0,     "COM 2 MHz up",                   A<com_mhz<1, +1>>},
    {0x10386, 0,     "COM 2 kHz down",                 A<com_khz<1, -1>>},
    {0x10388, 0,     "COM 2 kHz up",                   A<com_khz<1, +1>>},
    {0x10395, 0,     "ADF tenths down",                A<adf_digit<1, -1>>},
    {0x10396, 0,     "ADF tenths up",                  A<adf_digit<1, +1>>},
    {0x10397, 0,     "transponder thousands down",     A<transponder_digit<0, -1>>},
    {0x10398, 0,     "transponder hundreds down",      A<transponder_digit<1, -1>>},
    {0x10399, 0,     "transponder tens down",          A<transponder_digit<2, -1>>},
    {0x1039A, 0,     "transponder units down",         A<transponder_digit<3, -1>>},
    {0x103BE, 1,     "engine switch",                  A<fuel_toggle>},
    {0x103CA, 0,     "toggle panel window",            Rule::toggle_window},
    {0x103CB, 0,     "open panel window",              Rule::open_window},
    {0x103CC, 0,     "close panel window",             Rule::close_window},
    {0x10417, 0,     "pitch down",                     A<pitch_down>},
    {0x10418, 0,     "pitch up",                       A<pitch_up>},
};
// clang-format on

// The engine (0 .. 3) whose event `id` is under `rule`, or -1.
constexpr int engine_of(const KeyEventRule& rule, uint32_t id) {
  // For a stride-0 row, only the exact id matches, and it counts as engine 0.
  if (rule.stride == 0) return id == rule.id ? 0 : -1;
  // Example: start switch off has id 0x10187 and stride 6, so engines 0 to 3 are 0x10187, 0x1018D,
  // 0x10193 and 0x10199. An id between those steps matches no engine.
  for (int engine = 0; engine < kEngines; ++engine)
    if (id == rule.id + rule.stride * uint32_t(engine)) return engine;
  return -1;
}

// Checked at compile time, so a row added out of order fails the build. rule_of itself scans every
// row and does not depend on the order.
constexpr bool ids_increase() {
  for (size_t i = 1; i < std::size(kKeyEventRules); ++i)
    if (kKeyEventRules[i - 1].id >= kKeyEventRules[i].id) return false;
  return true;
}
// For each id a row claims, counts the rows that claim it and requires exactly one. This catches a
// strided row whose later engines land on another row's id. Fuel on (0x101BF, stride 5) and fuel
// cut-off (0x101C3, stride 5) interleave as 0x101BF, 0x101C3, 0x101C4, 0x101C8 and so on, without
// sharing an id.
constexpr bool one_rule_an_event() {
  for (const KeyEventRule& rule : kKeyEventRules)
    for (int engine = 0; engine < kEngines; ++engine) {
      // For a stride-0 row every iteration yields the same id, and it is still required to fall to
      // exactly one row.
      uint32_t id = rule.id + rule.stride * uint32_t(engine);
      int rows = 0;
      for (const KeyEventRule& other : kKeyEventRules) rows += engine_of(other, id) >= 0;
      if (rows != 1) return false;
    }
  return true;
}
static_assert(ids_increase(), "rows in id order");
static_assert(one_rule_an_event(), "no event falls to two rows");

// A linear scan that returns the first row claiming the id. `engine` is overwritten on every row
// tried, so it holds the 0-based engine only when a row is returned.
const KeyEventRule* rule_of(uint32_t event_id, int& engine) {
  for (const KeyEventRule& rule : kKeyEventRules)
    if ((engine = engine_of(rule, event_id)) >= 0) return &rule;
  return nullptr;
}

}  // namespace

// Null for an id no row claims. Every engine's id of a strided row shares that row's name.
const char* key_event_name(uint32_t event_id) {
  int engine = 0;
  const KeyEventRule* rule = rule_of(event_id, engine);
  return rule ? rule->name : nullptr;
}

int key_event_engine(uint32_t event_id) {
  int engine = 0;
  const KeyEventRule* rule = rule_of(event_id, engine);
  // Only strided rows report an engine, 1-based. Example: 0x103BF lies one stride past the engine
  // switch row at 0x103BE, so engine is 1 and the result is 2. A stride-0 row gives 0, the same as
  // an unknown id.
  return rule && rule->stride ? engine + 1 : 0;
}

// The events whose name the key-event line has carried before its value from
// the first: outside tools read those lines as they are. Every other event's
// name follows the value.
constexpr uint32_t kNamedBeforeTheValue[] = {0x1001C, 0x100C6, 0x100C7, 0x10153, 0x10154, 0x1015B,
                                             0x1015C, 0x10380, 0x103CA, 0x103CB, 0x103CC};

// A plain linear search of the fixed list. The result does not depend on whether the id has a row
// in the table.
bool key_event_named_before_value(uint32_t event_id) {
  return std::find(std::begin(kNamedBeforeTheValue), std::end(kNamedBeforeTheValue), event_id) !=
         std::end(kNamedBeforeTheValue);
}

// Names are compared exactly, and the first matching row wins. For a strided row this returns the
// id of engine 1 only.
std::optional<uint32_t> key_event_id(std::string_view name) {
  for (const KeyEventRule& rule : kKeyEventRules)
    if (name == rule.name) return rule.id;
  return std::nullopt;
}

// The order of steps is observable. The event is recorded first, then the on_key_event hook and
// the module handlers see it, then the effect changes the aircraft or windows, and after_key_event
// sees the result.
int32_t Simulator::trigger_key_event(uint32_t event_id, uint32_t value) {
  KeyEvent event{event_id, value};
  // key_events_ is a RecordWindow reserved in the constructor, so a long run keeps only a bounded
  // number of events.
  key_events_.push(event);
  if (on_key_event) on_key_event(event);
  // By index: a handler may register or unregister handlers.
  for (size_t i = 0; i < handlers_.size(); ++i)
    handlers_[i].first(event_id, value, handlers_[i].second);
  // The size is re-read on every pass, so a handler registered during dispatch is also called for
  // this event.
  int engine = 0;
  const KeyEventRule* rule = rule_of(event_id, engine);
  // The effect runs only for known ids with a non-null effect. Unknown and logged events leave the
  // simulator as the handlers left it.
  if (rule && rule->effect) rule->effect(*this, value, engine);
  if (after_key_event) after_key_event(event);
  // Always 0, whether or not the event had a row or an effect.
  return 0;
}

}  // namespace panelbench
