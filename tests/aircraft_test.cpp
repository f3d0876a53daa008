// The simulated aircraft with the real modules in the loop: the gear lever
// and its lamps and sounds, an engine start from the start panel, the radio
// knobs against the simulator's wrap rules, the autopilot's bank hold, and
// the approach flown down to the runway with its callouts.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "bench/scenario/scenario.h"
#include "tests/support.h"

using panelbench::AircraftState;
using panelbench::Host;
using panelbench::Placement;

namespace {

constexpr int kFramesPerSecond = 18;

AircraftState state(const char* name) {
  std::optional<AircraftState> s = panelbench::aircraft_state(name);
  EXPECT_TRUE(s.has_value()) << name;
  return s.value_or(AircraftState{});
}

void run_seconds(Host& host, double seconds) { host.frames(int(seconds * kFramesPerSecond)); }

// ---------------------------------------------------------------------------
// Without modules.

TEST(AircraftStates, NamedStatesAndNothingElse) {
  EXPECT_EQ(panelbench::aircraft_state_names(),
            "cold-and-dark, ready-for-takeoff, cruise, approach");
  EXPECT_FALSE(panelbench::aircraft_state("Cruise").has_value());
  EXPECT_FALSE(panelbench::aircraft_state("").has_value());
}

// The scenario command starts a state; a state it does not know stops the
// run with the names it knows.
TEST(AircraftStates, ScenarioCommand) {
  struct Case {
    const char* script;
    int status;
    const char* out;
    const char* error;
  } cases[] = {
      {"aircraft cruise\nframes 18\nget 74\n", 0, "[   18] 0x4A = 33000\n", ""},
      {"aircraft glide\n", 1, "",
       "s:1: no aircraft state 'glide' (cold-and-dark, ready-for-takeoff, cruise, approach)\n"},
      {"aircraft\n", 1, "", "s:1: usage: aircraft STATE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Host host;
    std::istringstream in(c.script);
    std::ostringstream out, err;
    EXPECT_EQ(panelbench::run_scenario(host, in, "s", "", out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.error);
  }
}

// Each state as a pilot reads it off the tokens.
TEST(AircraftStates, TokensReadAsThePilotExpects) {
  struct Case {
    const char* state;
    double altitude_ft, airspeed_kt, n2_percent, on_ground, gear, flap_handle, bus_volts;
  } cases[] = {
      {"cold-and-dark", 400, 0, 0, 1, 16383, 0, 0},
      {"ready-for-takeoff", 400, 0, 62, 1, 16383, 4096, 28},
      {"cruise", 33000, 262.4, 94.1, 0, 0, 0, 28},
      {"approach", 3000, 160, 81, 0, 0, 8192, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Host host;
    host.sim().start_aircraft(state(c.state));
    EXPECT_NEAR(host.sim().get(74), c.altitude_ft, 1);
    EXPECT_NEAR(host.sim().get(61), c.airspeed_kt, 1);
    for (uint32_t engine = 0; engine < 4; ++engine)
      EXPECT_NEAR(host.sim().get(625 + 19 * engine), c.n2_percent, 1) << engine;
    EXPECT_EQ(host.sim().get(60), c.on_ground);
    EXPECT_EQ(host.sim().get(333), c.gear);
    EXPECT_EQ(host.sim().get(328), c.flap_handle);
    EXPECT_EQ(host.sim().get(755), c.bus_volts);
  }
  Host host;
  host.sim().start_aircraft(state("cruise"));
  EXPECT_NEAR(host.sim().get(64) / 20480, 0.78, 0.001);
  EXPECT_EQ(host.sim().raw(23).d, 0x1830u) << "COM 1 on 118.30";
  EXPECT_EQ(host.sim().raw(24).d, 0x1030u) << "NAV 1 on the ILS, 110.30";
  EXPECT_EQ(host.sim().raw(38).d, 0x4521u);
  EXPECT_EQ(host.sim().raw(16).d, 0x345u) << "ADF on 345 kHz";
}

// A step of each tuning event from either end of its range, as the token reads after it.
TEST(AircraftRadios, TuningEventsWrapAtEachEnd) {
  struct Case {
    const char* what;
    void (*set)(AircraftState&);
    uint32_t event, token, expected;
  } cases[] = {
      {"COM 1 MHz up from 136", [](AircraftState& a) { a.radios.com_khz[0] = 136975; }, 0x10065, 23,
       0x1897},
      {"COM 1 MHz down from 118", [](AircraftState& a) { a.radios.com_khz[0] = 118025; }, 0x10064,
       23, 0x3602},
      {"COM 1 kHz up keeps the MHz", [](AircraftState& a) { a.radios.com_khz[0] = 120975; },
       0x10067, 23, 0x2000},
      {"COM 2 kHz down keeps the MHz", [](AircraftState& a) { a.radios.com_khz[1] = 121000; },
       0x10386, 870, 0x2197},
      {"NAV 1 MHz up from 117", [](AircraftState& a) { a.radios.nav_khz[0] = 117500; }, 0x10069, 24,
       0x0850},
      {"NAV 2 MHz down from 108", [](AircraftState& a) { a.radios.nav_khz[1] = 108100; }, 0x1006C,
       27, 0x1710},
      {"NAV 1 kHz up from .95", [](AircraftState& a) { a.radios.nav_khz[0] = 110950; }, 0x1006B, 24,
       0x1000},
      {"transponder units up from 7",
       [](AircraftState& a) {
         a.radios.transponder = {1, 2, 0, 7};
       },
       0x10076, 38, 0x1200},
      {"transponder thousands down from 0",
       [](AircraftState& a) {
         a.radios.transponder = {0, 2, 0, 0};
       },
       0x10397, 38, 0x7200},
      {"ADF hundreds up from 1700", [](AircraftState& a) { a.radios.adf_tenths = 17450; }, 0x10070,
       16, 0x145},
      {"ADF tens down from 0", [](AircraftState& a) { a.radios.adf_tenths = 3050; }, 0x10083, 16,
       0x395},
      {"ADF tenths up from 9 keeps the unit", [](AircraftState& a) { a.radios.adf_tenths = 3459; },
       0x10396, 18, 0x0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host host;
    AircraftState a = state("cruise");
    c.set(a);
    host.sim().start_aircraft(a);
    host.sim().trigger_key_event(c.event, 0);
    host.frame();
    EXPECT_EQ(host.sim().raw(c.token).d, c.expected);
  }
}

// Every key event the panel sends is named; an engine's names its engine.
TEST(AircraftKeyEvents, NamedWithTheirEngine) {
  EXPECT_STREQ(panelbench::key_event_name(0x10220), "gear down");
  EXPECT_STREQ(panelbench::key_event_name(0x1011E), "thrust lever set");
  EXPECT_EQ(panelbench::key_event_engine(0x1011E), 3);
  EXPECT_EQ(panelbench::key_event_engine(0x101C8), 2) << "fuel cut-off, stride 5";
  EXPECT_EQ(panelbench::key_event_engine(0x10220), 0);
  EXPECT_EQ(panelbench::key_event_name(0x10120), nullptr) << "no fifth engine";
}

// The approach flown by the bench's pilot with nothing else on the panel:
// down the localiser and glideslope over the three markers in order, onto
// the runway with the gear down, stopped.
TEST(AircraftProfile, ApproachEndsStoppedOnTheRunway) {
  Host host;
  host.sim().start_aircraft(state("approach"));
  std::vector<int> markers;
  double worst_localiser = 0, worst_glideslope = 0;
  for (int frame = 0; frame < 400 * kFramesPerSecond && host.sim().get(60) != 1; ++frame) {
    host.frame();
    int marker = int(host.sim().get(354));
    if (marker && (markers.empty() || markers.back() != marker)) markers.push_back(marker);
    // On the glideslope: from the gear's going down, which follows its capture.
    if (host.sim().get(331) == 16383 && host.sim().get(614) > 60) {
      worst_glideslope = std::max(worst_glideslope, std::abs(host.sim().get(850)));
      worst_localiser = std::max(worst_localiser, std::abs(host.sim().get(849)));
    }
  }
  EXPECT_EQ(host.sim().get(60), 1) << "on the ground within 400 s";
  EXPECT_GT(host.sim().get(372), 0) << "the ILS's DME still reads";
  EXPECT_EQ(markers, (std::vector<int>{1, 2, 3}));
  EXPECT_LT(worst_localiser, 0.5);
  EXPECT_LT(worst_glideslope, 1.0);
  EXPECT_GT(host.sim().get(65), -3.0 * 256 * 0.3048) << "touched down gently";
  run_seconds(host, 60);
  EXPECT_EQ(host.sim().get(61), 0) << "stopped";
  for (uint32_t leg = 332; leg <= 334; ++leg) EXPECT_EQ(host.sim().get(leg), 16383) << leg;
  EXPECT_EQ(host.sim().get(328), 16383) << "full flaps";
  AircraftState& a = *host.sim().aircraft();
  EXPECT_LT(std::abs(a.north_m), 15) << "on the centreline";
  EXPECT_LT(a.east_m, 0) << "past the threshold";
  EXPECT_GT(a.east_m, -3000) << "before the runway's end";
}

// ---------------------------------------------------------------------------
// With the modules.

class AircraftWithMainModule : public testing_support::ModuleTest {
 protected:
  AircraftWithMainModule() : ModuleTest(testing_support::kTankerModule) {}
};

// From cruise the lever's lower half puts the gear down: the lamps go from
// dark through in transit to down; the lever plays its sound on the click
// and the down-and-locked sound once; up again the same way back.
TEST_F(AircraftWithMainModule, GearCycleFromCruise) {
  constexpr uint32_t kDark = 0, kInTransit = 1, kDown = 2;
  constexpr uint32_t kUpSound = 20, kDownSound = 30;
  host_.sim().start_aircraft(state("cruise"));
  Placement& lever = host_.add(module_, "Gear_Lever");
  Placement* lamps[] = {&host_.add(module_, "Gear_Lamp_Nose"),
                        &host_.add(module_, "Gear_Lamp_Left"),
                        &host_.add(module_, "Gear_Lamp_Right")};
  auto pictures = [&] {
    std::vector<double> shown;
    for (Placement* lamp : lamps) shown.push_back(lamp->element(1).value[0]);
    return shown;
  };
  host_.frame();
  EXPECT_EQ(pictures(), std::vector<double>(3, kDark));
  ASSERT_TRUE(host_.click(lever, 14, 150));
  EXPECT_EQ(host_.sim().key_events().back().id, 0x10220u);
  run_seconds(host_, 2);
  EXPECT_EQ(pictures(), std::vector<double>(3, kInTransit));
  run_seconds(host_, 28);
  EXPECT_EQ(pictures(), std::vector<double>(3, kDown));
  for (uint32_t leg = 332; leg <= 334; ++leg) EXPECT_EQ(host_.sim().get(leg), 16383) << leg;
  ASSERT_TRUE(host_.click(lever, 14, 50));
  run_seconds(host_, 30);
  EXPECT_EQ(pictures(), std::vector<double>(3, kDark));
  if (testing_support::kBenchPlatform) {
    EXPECT_EQ(host_.bench_platform().started_sounds(),
              (std::vector<uint32_t>{kDownSound, kDownSound, kUpSound, kUpSound}))
        << "each click's sound, then the gear's own once each way";
  }
}

// The approach with the radio altimeter switched on: its callouts play in
// descending order, each once, and the flight ends on the ground.
TEST_F(AircraftWithMainModule, ApproachCalloutsInOrder) {
  host_.sim().start_aircraft(state("approach"));
  Placement& altimeter = host_.add(module_, "Radio_Altimeter", "s1");
  ASSERT_TRUE(host_.click(altimeter, 260, 30));  // power
  run_seconds(host_, 330);
  EXPECT_EQ(host_.sim().get(60), 1);
  if (!testing_support::kBenchPlatform) return;
  // From 2500 ft down; the decision height (200 ft) takes the 200 ft call's place.
  std::vector<uint32_t> expected = {1160, 1170, 1180, 1190, 1200, 1280,
                                    1220, 1230, 1240, 1250, 1260, 1270};
  std::vector<uint32_t> started = host_.bench_platform().started_sounds();
  EXPECT_EQ(started, expected);
}

// The radio stack's knobs step the aircraft's radios, which wrap as the
// simulator's do; the windows show the result.
TEST_F(AircraftWithMainModule, RadioStackKnobsTuneTheAircraft) {
  AircraftState a = state("cruise");
  a.radios.com_khz[0] = 118975;
  a.radios.nav_khz[0] = 110950;
  host_.sim().start_aircraft(a);
  Placement& stack = host_.add(module_, "Radio_Stack");
  host_.frame();
  constexpr size_t kCom1Window = 10, kNav1Window = 40;
  auto shown = [&](size_t window) {
    host_.frames(2);
    return std::string(stack.element(window).text.data());
  };
  ASSERT_TRUE(host_.click(stack, 60, 225));  // selector to COM 1
  EXPECT_EQ(shown(kCom1Window), "118.97");
  ASSERT_TRUE(host_.click(stack, 350, 180));  // kHz up: wraps within the MHz
  EXPECT_EQ(shown(kCom1Window), "118.00");
  ASSERT_TRUE(host_.click(stack, 50, 385));   // NAV 1 on
  ASSERT_TRUE(host_.click(stack, 160, 420));  // kHz up from .95
  EXPECT_EQ(shown(kNav1Window), "110.00");
  ASSERT_TRUE(host_.click(stack, 65, 420));  // MHz up
  EXPECT_EQ(shown(kNav1Window), "111.00");
}

// The radio panel's knobs against both ends of the bands.
TEST(AircraftWithRadioPanel, KnobsWrapAtTheBandsEnds) {
  Host host;
  panelbench::Module& module = host.load(testing_support::module_path("tarnelrad"));
  AircraftState a = state("cruise");
  a.radios.com_khz[0] = 136975;
  a.radios.nav_khz[0] = 108500;
  a.radios.transponder = {1, 2, 0, 7};
  host.sim().start_aircraft(a);
  Placement& panel = host.add(module, "tarnelrad");
  enum { TRANSPONDER = 2, NAV1 = 4, COM1 = 6 };
  auto shown = [&](size_t window) {
    host.frames(2);
    return std::string(panel.element(window).text.data());
  };
  EXPECT_EQ(shown(COM1), "136.97");
  struct Step {
    int x, y;
    size_t window;
    const char* shown;
  } steps[] = {
      {60, 30, COM1, "118.97"},         // MHz up from 136
      {100, 48, COM1, "118.00"},        // kHz up from .975, no carry
      {45, 30, COM1, "136.00"},         // MHz down from 118
      {165, 30, NAV1, "117.50"},        // MHz down from 108
      {160, 270, TRANSPONDER, "1200"},  // units up from 7
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shown);
    ASSERT_TRUE(host.click(panel, s.x, s.y));
    EXPECT_EQ(shown(s.window), s.shown);
  }
}

class AircraftWithTarnel : public testing_support::ModuleTest {
 protected:
  AircraftWithTarnel() : ModuleTest("tarnel") {}
};

// Engine 3 from cold and dark: the lever in its idle detent, the start
// switch to start; the starter and then the fuel bring N2 past 25 % to idle,
// and the thrust lever then moves N1.
TEST_F(AircraftWithTarnel, StartPanelStartsEngineThree) {
  host_.sim().start_aircraft(state("cold-and-dark"));
  Placement& quadrant = host_.add(module_, "RT_THROTTLE_QUAD");
  Placement& panel = host_.add(module_, "RT_START_PANEL");
  host_.frame();
  ASSERT_TRUE(host_.click(quadrant, 210, 300));
  ASSERT_TRUE(host_.click(panel, 167, 150));
  double highest = 0;
  for (int frame = 0; frame < 60 * kFramesPerSecond; ++frame) {
    host_.frame();
    highest = std::max(highest, host_.sim().get(663));
  }
  EXPECT_GT(highest, 25);
  EXPECT_NEAR(host_.sim().get(663), 62, 1) << "idle";
  EXPECT_EQ(host_.sim().get(625), 0) << "engine 1 was not started";
  double idle_n1 = host_.sim().get(662);
  host_.sim().trigger_key_event(65822, 16384);  // engine 3's thrust lever, full
  run_seconds(host_, 20);
  EXPECT_GT(host_.sim().get(662), idle_n1 + 70);
}

// The autopilot engaged from cruise with the turn knob two detents left:
// the bank settles at the knob's 20 degrees and the heading turns left.
TEST_F(AircraftWithTarnel, BankHoldSettlesAtTheKnobsBank) {
  host_.sim().start_aircraft(state("cruise"));
  Placement& ap = host_.add(module_, "AP");
  host_.frame();  // the first drawing disengages the simulator's autopilot,
  EXPECT_EQ(host_.sim().get(103), 1);
  host_.frame();  // which the token shows from the next frame on
  EXPECT_EQ(host_.sim().get(103), 0);
  ASSERT_TRUE(host_.click(ap, 102, 133));  // engage
  host_.frame();
  EXPECT_EQ(host_.sim().get(103), 1);
  double heading = host_.sim().get(84);
  ASSERT_TRUE(host_.click(ap, 138, 235));  // knob one detent left
  ASSERT_TRUE(host_.click(ap, 138, 235));
  run_seconds(host_, 30);
  EXPECT_NEAR(host_.sim().get(80), 20, 1);
  run_seconds(host_, 30);
  EXPECT_NEAR(host_.sim().get(80), 20, 1) << "and stays there";
  EXPECT_LT(host_.sim().get(84), heading - 20) << "turning left";
}

}  // namespace
