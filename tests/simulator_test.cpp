// The simulator on its own: what key events do to the panel windows, window
// toggles, named variables and the variable lookup, without a module.
#include "bench/sim/simulator.h"

#include <gtest/gtest.h>

namespace {

using panelbench::Simulator;

// The three window event codes; the last row of the table shows that another event code leaves
// every window alone.
constexpr uint32_t TOGGLE = 0x103CA, OPEN = 0x103CB, CLOSE = 0x103CC;
// SHOWN starts open, STOWED starts closed and UNKNOWN is never added, so events naming UNKNOWN
// must change nothing and must not create it.
constexpr uint32_t SHOWN = 10, STOWED = 20, UNKNOWN = 30;

// Each row starts from SHOWN open and STOWED closed, sends one event, and
// gives the windows' state after it and the changes reported.
TEST(Simulator, PanelKeyEventsChangeDefinedWindowsOnly) {
  // One on_window_change notification; the defaulted == lets the whole recorded list be compared
  // with EXPECT_EQ.
  struct Change {
    uint32_t ident;
    bool open;
    bool operator==(const Change&) const = default;
  };
  // event and ident go to trigger_key_event and the other fields are expected results. An empty
  // changes list means no notification, as for OPEN on the already open SHOWN.
  struct Case {
    uint32_t event, ident;
    bool shown_after, stowed_after;
    std::vector<Change> changes;
  } cases[] = {
      {OPEN, STOWED, true, true, {{STOWED, true}}},
      {OPEN, SHOWN, true, false, {}},
      {CLOSE, SHOWN, false, false, {{SHOWN, false}}},
      {CLOSE, STOWED, true, false, {}},
      {TOGGLE, SHOWN, false, false, {{SHOWN, false}}},
      {TOGGLE, STOWED, true, true, {{STOWED, true}}},
      {OPEN, UNKNOWN, true, false, {}},
      {TOGGLE, UNKNOWN, true, false, {}},
      {0x10154, STOWED, true, false, {}},  // the kneeboard event takes no window
  };
  // Each row builds a fresh Simulator, so no window state carries over from one row to the next.
  for (const Case& c : cases) {
    // The event is printed in hex to match the constants, and the window ident in decimal.
    SCOPED_TRACE(testing::Message() << std::hex << c.event << " " << std::dec << c.ident);
    Simulator sim;
    sim.add_window(SHOWN, true);
    sim.add_window(STOWED);
    std::vector<Change> changes;
    // The hook is set before the event so that every notification the event causes is captured.
    sim.on_window_change = [&](uint32_t ident, bool open) { changes.push_back({ident, open}); };
    // trigger_key_event returns 0 in every row, whether or not a window changed.
    EXPECT_EQ(sim.trigger_key_event(c.event, c.ident), 0);
    EXPECT_EQ(sim.window_open(SHOWN), c.shown_after);
    EXPECT_EQ(sim.window_open(STOWED), c.stowed_after);
    EXPECT_FALSE(sim.has_window(UNKNOWN));
    EXPECT_EQ(changes, c.changes);
    // Key events change windows, but window_toggles records only panel_window_toggle calls.
    EXPECT_TRUE(sim.window_toggles().empty()) << "key events are not toggle calls";
  }
}

TEST(Simulator, WindowToggleCallsAreRecordedEvenForUnknownWindows) {
  Simulator sim;
  sim.add_window(SHOWN, true);
  // A known window gives 1 and is flipped, so SHOWN goes from open to closed.
  EXPECT_EQ(sim.panel_window_toggle(SHOWN), 1);
  EXPECT_FALSE(sim.window_open(SHOWN));
  // An unknown window gives 0, yet the call is still recorded, as the final list shows.
  EXPECT_EQ(sim.panel_window_toggle(UNKNOWN), 0);
  // The second toggle flips SHOWN back, so two toggles cancel out.
  EXPECT_EQ(sim.panel_window_toggle(SHOWN), 1);
  EXPECT_TRUE(sim.window_open(SHOWN));
  // Every call is logged in order, including the one that found no window.
  EXPECT_EQ(sim.window_toggles(), (std::vector<uint32_t>{SHOWN, UNKNOWN, SHOWN}));
}

// A module's key-event handler: notes the value in the list it was given.
void GAUGE_CALL handler(uint32_t, uint32_t value, void* user) {
  // user is the pointer given at registration, here the test's seen list.
  static_cast<std::vector<std::string>*>(user)->push_back("handler " + std::to_string(value));
}

TEST(Simulator, KeyEventsReachTheLogTheHookAndTheHandlersInOrder) {
  Simulator sim;
  std::vector<std::string> seen;
  // The hook runs before any handler: "hook 1" comes before "handler 1" in the expected list.
  sim.on_key_event = [&](const panelbench::KeyEvent& e) {
    seen.push_back("hook " + std::to_string(e.value));
  };
  // Registration returns 1, and a null handler is refused with 0.
  EXPECT_EQ(sim.register_key_event_handler(handler, &seen), 1);
  EXPECT_EQ(sim.register_key_event_handler(nullptr, &seen), 0);
  sim.trigger_key_event(0x10153, 1);
  // Removing a registered pair returns 1, and removing it again returns 0 because it is already
  // gone.
  EXPECT_EQ(sim.unregister_key_event_handler(handler, &seen), 1);
  EXPECT_EQ(sim.unregister_key_event_handler(handler, &seen), 0);
  // With the handler removed, only the hook sees value 2.
  sim.trigger_key_event(0x10153, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"hook 1", "handler 1", "hook 2"}));
  // key_events logs every triggered event whatever the handlers do.
  EXPECT_EQ(sim.key_events(), (std::vector<panelbench::KeyEvent>{{0x10153, 1}, {0x10153, 2}}));
  // key_event_name gives a name for a known code and nullptr for any other.
  EXPECT_STREQ(panelbench::key_event_name(0x10153), "view reset");
  EXPECT_EQ(panelbench::key_event_name(0x10155), nullptr);
}

TEST(Simulator, NamedVariablesAreOneValueForEveryBinding) {
  Simulator sim;
  // Value-initialised so that only n carries a value.
  VAR_VALUE preset{};
  preset.n = 7;
  // The value is set before any binding exists, and initialize_var_by_name must still deliver it.
  sim.set_named("panel_light", preset);
  MODULE_VAR first{}, second{};
  sim.initialize_var_by_name(&first, "panel_light");
  // Binding the same name twice is accepted, and both bindings read the one stored value.
  sim.initialize_var_by_name(&second, "panel_light");
  EXPECT_EQ(first.var_value.n, 7) << "a value set before binding reaches the module";
  VAR_VALUE later{};
  later.n = 3;
  sim.set_named("panel_light", later);
  // lookup_var reads the name's current value, so second now holds 3.
  sim.lookup_var(&second);
  EXPECT_EQ(second.var_value.n, 3);
  // Each initialize_var_by_name call is recorded, including repeats of the same name.
  EXPECT_EQ(sim.named_bindings(), (std::vector<std::string>{"panel_light", "panel_light"}));
}

TEST(Simulator, TokenLookupsReadRealsAndIntegersAndCallTheHook) {
  Simulator sim;
  // set stores a real under the token and set_int stores an integer.
  sim.set(0x11, 2.5);
  sim.set_int(0x12, -1);
  std::vector<uint32_t> looked_up;
  // on_lookup is called once for each lookup_var with the variable's id.
  sim.on_lookup = [&](uint32_t token) { looked_up.push_back(token); };
  MODULE_VAR real{}, integer{}, unset{};
  real.id = 0x11;
  integer.id = 0x12;
  // Token 0x13 is never set.
  unset.id = 0x13;
  for (MODULE_VAR* var : {&real, &integer, &unset}) sim.lookup_var(var);
  // An exact comparison is fine here because 2.5 is exactly representable.
  EXPECT_EQ(real.var_value.n, 2.5);
  // -1 stored as an integer gives 0xFFFFFFFF in bits, so the upper bits stay zero.
  EXPECT_EQ(integer.var_value.bits, 0xFFFFFFFFu) << "an integer fills the low 32 bits only";
  // An unset token reads as all bits zero.
  EXPECT_EQ(unset.var_value.bits, 0u);
  // The hook fires for the unset token too, in call order.
  EXPECT_EQ(looked_up, (std::vector<uint32_t>{0x11, 0x12, 0x13}));
}

}  // namespace
