// Radio_Altimeter: the dial, bug, knob, lamps, power button, decision-height
// buttons and the altitude callouts.
#include <cmath>
#include <limits>
#include <numbers>

#include "tests/radio_altimeter_support.h"

using panelbench::KeyEvent;
using panelbench::SoundOp;
using testing_support::take_events;
using testing_support::with_device;
using Waves = std::vector<uint32_t>;
using namespace radio_altimeter;

namespace {

// Element order in the drawing list, matching the rows of the element test; at() casts a Part to
// this index.
enum class Part : size_t { face, warning, needle, bug, bezel, power, lamp, knob };

// Bearing of a dial point from the pivot (150, 150), clockwise from up.
double bearing(double x, double y) {
  // atan2 takes the eastward offset first and the upward offset second, so 0 is straight up and
  // angles grow clockwise. For example, (150,47) gives atan2(0,103) = 0, (150,267) gives
  // atan2(0,-117) = 180, and (40,150) gives -90, which is shifted to 270.
  double degrees = std::atan2(x - 150, 150 - y) * 180 / std::numbers::pi;
  return degrees < 0 ? degrees + 360 : degrees;
}

// Altitude readings are set in metres through the sim and read back as needle and bug angles, so
// the rows below are written in feet and converted with metres().
class RadioAltimeter : public testing_support::MainModuleTest {
 protected:
  RadioAltimeter() : MainModuleTest() {}
  // The placement is made in SetUp rather than the constructor so a throwing add fails the test
  // through ASSERT_NO_THROW; p_ stays null until then.
  void SetUp() override { ASSERT_NO_THROW(p_ = &host_.add(module_, "Radio_Altimeter")); }
  panelbench::ElementState& at(Part part) { return p_->element(size_t(part)); }
  panelbench::Placement* p_ = nullptr;
};

// Each row gives an element's kind, bitmap, position, hub, flags and the size of its picture, in
// the order Part lists them.
TEST_P(RadioAltimeter, ElementsInDrawingOrder) {
  struct Row {
    uint32_t kind, bitmap;
    int x, y, hub_x, hub_y;
    uint32_t flags;
    int width, height;
  } rows[] = {
      {ELEMENT_STATIC_IMAGE, 1290, 0, 0, 0, 0, 0x4003, 300, 300},
      {ELEMENT_ICON, 1330, 223, 45, 0, 0, 0x4083, 35, 80},
      {ELEMENT_NEEDLE, 1300, 150, 150, 18, 17, 0x4083, 120, 36},
      {ELEMENT_NEEDLE, 1310, 150, 150, 0, 11, 0x4083, 130, 22},
      {ELEMENT_STATIC_IMAGE, 1360, 0, 0, 0, 0, 0x3, 300, 300},
      {ELEMENT_ICON, 1350, 248, 14, 0, 0, 0x3, 32, 37},
      {ELEMENT_ICON, 1320, 20, 28, 0, 0, 0x7, 30, 30},
      {ELEMENT_NEEDLE, 1340, 258, 268, 23, 23, 0x83, 46, 46},
  };
  const GAUGEHDR* gauge = module_.find("Radio_Altimeter");
  ASSERT_TRUE(gauge);
  EXPECT_EQ(gauge->size_x_mm, 100u);
  EXPECT_EQ(panelbench::catalogue_help_id(*gauge), 43540u);
  ASSERT_EQ(p_->elements().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].bitmap);
    const ELEMENT_HEADER& e = *at(Part(i)).element;
    testing_support::expect_head(e, rows[i].kind, rows[i].bitmap, rows[i].x, rows[i].y,
                                 rows[i].flags);
    EXPECT_EQ(e.hub.x, rows[i].hub_x);
    EXPECT_EQ(e.hub.y, rows[i].hub_y);
    EXPECT_EQ(at(Part(i)).image.dim.x, rows[i].width) << "picture size of the asset";
    EXPECT_EQ(at(Part(i)).image.dim.y, rows[i].height);
  }
  // The lamp and the power button each show a second picture, bitmap plus one, when lit or on;
  // both must exist in the module.
  for (uint32_t second : {1321u, 1351u})
    EXPECT_TRUE(module_.bitmap_size(second)) << "second picture " << second;
}

// Needle and bug are given the same height and must point at the same dial mark. Both -1 ft and
// 3000 ft sit on the bearing of (104,56), and 20000 ft stays there.
TEST_P(RadioAltimeter, NeedleAndBugFollowTheDial) {
  struct Row {
    double feet, x, y;
    const char* why;
  } rows[] = {
      {-1, 104, 56, "first row"},
      {0, 150, 47, "zero straight up"},
      {500, 150, 267, "500 ft straight down"},
      {700, 94, 247, "non-linear part"},
      {1500, 40, 150, ""},
      {2500, 72, 94, ""},
      {3000, 104, 56, "end of the scale"},
      {20000, 104, 56, "held at the stop beyond 3000 ft"},
  };
  switch_on(host_, *p_);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.feet);
    host_.sim().set(RADIO_ALTITUDE, metres(r.feet));
    host_.sim().set(DECISION_HEIGHT, metres(r.feet));
    host_.frame();
    EXPECT_NEAR(at(Part::needle).angle, bearing(r.x, r.y), 1e-6) << r.why;
    EXPECT_NEAR(at(Part::bug).angle, bearing(r.x, r.y), 1e-6) << r.why;
  }
  // Between 0 and 500 ft the dial is linear: 250 ft lands half way, at bearing 90.
  host_.sim().set(RADIO_ALTITUDE, metres(250));
  host_.frame();
  EXPECT_NEAR(at(Part::needle).angle, 90, 1e-6) << "half way from 0 (up) to 500 ft (down)";

  // This click switches the power off, since switch_on turned it on.
  click_power(host_, *p_);
  host_.sim().set(DECISION_HEIGHT, metres(500));
  host_.frame();
  EXPECT_EQ(at(Part::needle).value[0], 0) << "power off: the needle rests at 0";
  EXPECT_NEAR(at(Part::needle).angle, 0, 1e-6);
  EXPECT_NEAR(at(Part::bug).angle, 180, 1e-6) << "the bug needs no power";
}

// Each click flips the picture, and the bitmap follows it as 1350 plus the picture. The hit box
// starts right of x 247.
TEST_P(RadioAltimeter, PowerButtonFlipsItsPicture) {
  EXPECT_EQ(host_.cursor_at(*p_, 260, 30), CURSOR_HAND);
  EXPECT_EQ(host_.tooltip_at(*p_, 150, 150), 43540u);
  for (int picture : {0, 1, 0, 1}) {
    host_.frame();
    EXPECT_EQ(at(Part::power).picture, picture);
    EXPECT_EQ(at(Part::power).bitmap, 1350u + picture);
    click_power(host_, *p_);
  }
  EXPECT_FALSE(host_.click(*p_, 247, 30)) << "left of the button";
}

// Only exactly 1 shows the flag; a negative token hides it like 0 does, and the bitmap never
// changes.
TEST_P(RadioAltimeter, WarningFlagShowsWhileItsTokenIsOne) {
  struct Row {
    int32_t token;
    bool visible;
  } rows[] = {{0, false}, {1, true}, {-5, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.token);
    host_.sim().set_int(WARNING_FLAG, r.token);
    host_.frame();
    EXPECT_EQ(at(Part::warning).visible, r.visible);
    EXPECT_EQ(at(Part::warning).bitmap, 1330u);
  }
}

// Rows run in order on one placement, each changing only what it sets; the lamp needs power, the
// lamp token at 1, and the on-ground token anything but exactly 1.
TEST_P(RadioAltimeter, DecisionHeightLamp) {
  struct Row {
    bool power;
    double lamp, on_ground;
    int picture;
    const char* why;
  } rows[] = {
      {true, 1, 0, 1, "reached in the air: lit"},
      {true, 0, 0, 0, "not reached"},
      {true, 1, 1, 0, "dark on the ground"},
      {true, 1, 2, 1, "on the ground only when exactly 1"},
      {false, 1, 0, 0, "dark without power"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    // Picture 1 means powered; a click only when the current state differs from the row's, since
    // each click flips it.
    if ((at(Part::power).picture == 1) != r.power) click_power(host_, *p_);
    host_.sim().set(LAMP, r.lamp);
    host_.sim().set(ON_GROUND, r.on_ground);
    host_.frame();
    EXPECT_EQ(at(Part::lamp).picture, r.picture);
    EXPECT_TRUE(at(Part::lamp).visible);
  }
}

// Failure 20 sends the needle to 0 and hides the lamp. Clearing it brings back the needle at 500
// ft (bearing 180) and the lamp.
TEST_P(RadioAltimeter, FailureZeroesTheNeedleAndHidesTheLamp) {
  switch_on(host_, *p_);
  host_.sim().set(RADIO_ALTITUDE, metres(500));
  host_.sim().set(LAMP, 1);
  host_.sim().set_failure(20);
  host_.frame();
  EXPECT_NEAR(at(Part::needle).angle, 0, 1e-6);
  EXPECT_FALSE(at(Part::lamp).visible);
  EXPECT_NEAR(at(Part::bug).angle, 0, 1e-6) << "the bug has no failure record";
  host_.sim().set_failure(20, false);
  host_.frame();
  EXPECT_NEAR(at(Part::needle).angle, 180, 1e-6);
  EXPECT_TRUE(at(Part::lamp).visible);
}

// The knob stands at 20 times the bug's unwrapped turn. The -1 ft row points at about 334 degrees,
// so the 0 ft row at 0 degrees is reached by turning on clockwise to 360, and the knob reads 7200.
TEST_P(RadioAltimeter, KnobTurnsTwentyTimesTheBug) {
  host_.sim().set(DECISION_HEIGHT, 0);
  host_.frame();
  EXPECT_NEAR(at(Part::knob).turn, 20 * 360.0, 1e-9)
      << "0 ft: the 0 row lies one clockwise turn past the -1 ft row's bearing";
  // The knob uses the dial's row angles as the host measured them for the
  // altitude needle, so it stands at 20 x the bug's unwrapped angle.
  for (double feet : {-40.0, -1.0, 100.0, 500.0, 600.0, 1250.0, 2200.0, 2999.0, 50000.0}) {
    SCOPED_TRACE(feet);
    host_.sim().set(DECISION_HEIGHT, metres(feet));
    host_.frame();
    // Holds below the scale, inside it and past its end, where the bug is held at the stop.
    EXPECT_NEAR(at(Part::knob).turn, 20 * at(Part::bug).turn, 1e-6);
  }
}

// Each button click sends one decision-height key event. The value 1 is used below 300 ft for fine
// steps and 0 from 300 ft on for coarse ones. Down sends nothing at or below 0 ft, and up sends
// nothing at 2500 ft or above.
TEST_P(RadioAltimeter, DecisionHeightButtons) {
  constexpr int DOWN_X = 240, UP_X = 265, Y = 260;
  constexpr uint32_t DOWN = 0x10312, UP = 0x10311;
  struct Row {
    double feet;
    int x;
    std::vector<KeyEvent> events;
    const char* why;
  } rows[] = {
      {100, DOWN_X, {{DOWN, 1}}, "fine steps below 300 ft"},
      {300, DOWN_X, {{DOWN, 0}}, "coarse from 300 ft"},
      {0, DOWN_X, {}, "nothing below 0"},
      {-3, DOWN_X, {}, ""},
      {299, UP_X, {{UP, 1}}, ""},
      {300, UP_X, {{UP, 0}}, ""},
      {2499, UP_X, {{UP, 0}}, ""},
      {2500, UP_X, {}, "nothing above 2500 ft"},
  };
  EXPECT_EQ(host_.cursor_at(*p_, DOWN_X, Y), CURSOR_DOWNARROW);
  EXPECT_EQ(host_.cursor_at(*p_, UP_X, Y), CURSOR_UPARROW);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.feet);
    host_.sim().set(DECISION_HEIGHT, metres(r.feet));
    // Drains earlier events so only the click's own are compared.
    take_events(host_);
    EXPECT_TRUE(host_.click(*p_, r.x, Y));
    EXPECT_EQ(take_events(host_), r.events) << r.why;
  }
  host_.sim().set(DECISION_HEIGHT, metres(1000));
  take_events(host_);
  // With repeats every 3 frames, 9 held frames give 3 repeats after the first click: 4 identical
  // events.
  host_.set_repeat_interval(3);
  EXPECT_TRUE(host_.press(*p_, UP_X, Y));
  host_.frames(9);
  host_.release();
  EXPECT_EQ(take_events(host_), std::vector<KeyEvent>(4, KeyEvent{UP, 0}))
      << "held: the click and a repeat every third frame";
}

// ---------------------------------------------------------------------------
// Callouts: what the platform heard. Under Wine a callout plays in real time,
// so a case that needs it to have ended waits for that; in the run without a
// sound device each case ends silent.

class RadioAltimeterCallouts : public RadioAltimeter {
 protected:
  // The altitude is set before the gauge is added so the first update already sees 5000 ft. The
  // "s1" parameter is what turns the callouts on.
  void SetUp() override {
    // Airborne: level at exactly 0 ft the decision height of 0 ft counts as
    // crossed at every update.
    host_.sim().set(RADIO_ALTITUDE, metres(5000));
    ASSERT_NO_THROW(p_ = &host_.add(module_, "Radio_Altimeter", "s1"));
    switch_on(host_, *p_);
  }
  // Runs after every callout test, including early returns, so the silent-run check is never
  // skipped.
  void TearDown() override { testing_support::expect_silent_run(sound()); }
  panelbench::BenchPlatform& sound() { return host_.bench_platform(); }
  // Frames enough for any callout to end on the bench's clock, and (under
  // Wine) until the real ones have.
  void let_callouts_end() {
    host_.frames(40);
    testing_support::wait_for_real_sounds(host_);
  }
};

// Install looks up the decision-height sound first, then the twelve altitude callouts, in steps of
// 10.
const uint32_t kLoadOrder[] = {1280, 1160, 1170, 1180, 1190, 1200, 1210,
                               1220, 1230, 1240, 1250, 1260, 1270};

// Every resource found gets its volume set, in the same order, and each call succeeds. Thirteen
// buffers stay live until kill.
TEST_P(RadioAltimeterCallouts, InstallLoadsEverySoundAtMinus5dB) {
  std::vector<uint32_t> found, volumes_for;
  for (const auto& c : sound().calls_of(SoundOp::find_resource)) found.push_back(c.wave_id);
  EXPECT_EQ(found, with_device(Waves(std::begin(kLoadOrder), std::end(kLoadOrder))));
  for (const auto& c : sound().calls_of(SoundOp::set_volume)) {
    volumes_for.push_back(c.wave_id);
    EXPECT_EQ(c.argument, -500);
    EXPECT_TRUE(c.ok);
  }
  EXPECT_EQ(volumes_for, found);
  EXPECT_EQ(sound().live_buffers(), with_device(13u));
  // A Windows module's resources stay mapped with it: nothing to give back.
  EXPECT_EQ(sound().calls_of(SoundOp::free_resource).size(),
            testing_support::kBenchPlatform ? with_device(13u) : 0u)
      << "each resource given back";

  host_.remove(*p_);
  std::vector<uint32_t> released;
  for (const auto& c : sound().calls_of(SoundOp::release_buffer)) released.push_back(c.wave_id);
  // Release order is the callouts in load order, then 1280 last, the reverse of its place when
  // loading.
  std::vector<uint32_t> expected(std::begin(kLoadOrder) + 1, std::end(kLoadOrder));
  expected.push_back(1280);
  EXPECT_EQ(released, with_device(expected)) << "the twelve callouts, then the decision height";
  // With a device the last call gives the device back; without one the last recorded call is
  // create_device.
  EXPECT_EQ(sound().calls().back().op,
            with_device(SoundOp::release_device, SoundOp::create_device));
  EXPECT_EQ(sound().live_buffers(), 0u);
  EXPECT_EQ(sound().live_devices(), 0u);
}

// Each row starts from a settled rate at its start height. The 200 ft step jumps from 450 to 250
// in one update, crossing 400 and 300 ft together, yet only 1190 plays.
TEST_P(RadioAltimeterCallouts, DescentsPlayTheThresholdsTheyCross) {
  struct Row {
    double from, to, rate, step;
    std::vector<uint32_t> heard;
    const char* why;
  } rows[] = {
      {130, 80, -800, 10, {1220}, "100 ft at -800 ft/min"},
      {2600, 2400, -700, 10, {}, "2500 ft needs -762 ft/min or steeper"},
      {2600, 2400, -800, 10, {1160}, "2500 ft at -800 ft/min"},
      {130, 80, -20, 10, {}, "100 ft needs -30.48 ft/min"},
      {130, 80, 500, 10, {}, "climbing"},
      {1100,
       15,
       -3000,
       10,
       {1170, 1180, 1190, 1200, 1210, 1220, 1230, 1240, 1250, 1260},
       "every callout down to 20 ft"},
      {450, 250, -1000, 200, {1190}, "400 and 300 ft in one update: only the higher"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    // Counts sounds started by earlier rows so each row compares only what it started.
    size_t before = sound().started_sounds().size();
    descend(host_, r.from, r.to, r.rate, r.step);
    let_callouts_end();  // before the next row
    std::vector<uint32_t> started = sound().started_sounds();
    EXPECT_EQ(Waves(started.begin() + before, started.end()), with_device(r.heard));
  }
}

// The crossing again at 95 ft happens while 1220 still plays and starts nothing. Once it has
// ended, the same crossing starts it a second time.
TEST_P(RadioAltimeterCallouts, ACalloutStillPlayingIsNotRestarted) {
  descend(host_, 130, 90, -800);
  // A run without sound starts nothing, so the rest has nothing to check.
  if (testing_support::silent_run(sound())) return;
  ASSERT_EQ(sound().started_sounds(), std::vector<uint32_t>{1220});
  ASSERT_TRUE(sound().playing(1220));
  host_.sim().set(RADIO_ALTITUDE, metres(110));
  host_.frame();
  host_.sim().set(RADIO_ALTITUDE, metres(95));
  host_.frame();
  EXPECT_EQ(sound().started_sounds(), std::vector<uint32_t>{1220}) << "crossed again while playing";
  host_.frames(20);  // the callout is 0.8 s long
  testing_support::wait_for_real_sounds(host_);
  ASSERT_FALSE(sound().playing(1220));
  host_.sim().set(RADIO_ALTITUDE, metres(110));
  host_.frame();
  host_.sim().set(RADIO_ALTITUDE, metres(95));
  host_.frame();
  EXPECT_EQ(sound().started_sounds(), (std::vector<uint32_t>{1220, 1220}));
}

// With the 10 ft steps from 233 ft, one update goes from 203 to 193 ft, past both the 195 ft
// decision height and the 200 ft callout, and only 1280 plays.
TEST_P(RadioAltimeterCallouts, DecisionHeightComesFirst) {
  host_.sim().set(DECISION_HEIGHT, metres(195));
  descend(host_, 233, 150, -1000);
  EXPECT_EQ(sound().started_sounds(), with_device(Waves{1280}))
      << "203 to 193 ft crosses the decision height and 200 ft: the decision height ends the "
         "search";
}

// A vertical speed that is not a finite number leaves the smoothed rate as
// it was. From level, a steady -800 ft/min first reaches the -762 ft/min the
// 2500 ft callout needs on its 29th update (-762.3; the 28th gives -758.1),
// so a bad reading among the updates must count for nothing either way.
TEST_P(RadioAltimeterCallouts, ABadVerticalSpeedLeavesTheSmoothedRate) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    int good_updates;  // the last one crosses 2500 ft
    bool with_bad;
    double bad;
    bool heard;
    const char* why;
  } rows[] = {
      {28, false, 0, false, "28 updates: too shallow"},
      {29, false, 0, true, "29 updates: steep enough"},
      {28, true, std::nan(""), false, "not a number does not make it steep"},
      {29, true, std::nan(""), true, "not a number does not undo the updates"},
      {28, true, -inf, false, "minus infinity is no reading"},
      {29, true, inf, true, "plus infinity is no reading"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    // Each row starts level at 2600 ft with the rate at 0 for 400 frames, so earlier rows leave
    // nothing in the smoothed rate.
    host_.sim().set(VERTICAL_SPEED, 0);
    host_.sim().set(RADIO_ALTITUDE, metres(2600));
    host_.frames(400);  // the old rate is gone
    size_t before = sound().started_sounds().size();
    host_.sim().set(VERTICAL_SPEED, rate_token(-800));
    // good_updates counts the level frames plus the final frame at 2400 ft. For 29 that is 28
    // level frames, split 14 and 14, with any bad reading in its own frame between them.
    int level_updates = r.good_updates - 1;
    host_.frames(level_updates / 2);
    if (r.with_bad) {
      host_.sim().set(VERTICAL_SPEED, r.bad);
      host_.frame();
      host_.sim().set(VERTICAL_SPEED, rate_token(-800));
    }
    host_.frames(level_updates - level_updates / 2);
    host_.sim().set(RADIO_ALTITUDE, metres(2400));
    host_.frame();
    std::vector<uint32_t> started = sound().started_sounds();
    EXPECT_EQ(Waves(started.begin() + before, started.end()),
              with_device(r.heard ? Waves{1160} : Waves{}));
    let_callouts_end();  // before the next row
  }
}

// The fixture's placement is removed and each row makes its own with the row's parameters, power
// and readiness, then descends past 100 ft at -800 ft/min, which plays 1220 when everything is on.
TEST_P(RadioAltimeterCallouts, SilentWithoutPowerReadinessOrParameter) {
  struct Row {
    const char* parameters;
    bool power;
    double readiness;
    const char* why;
  } rows[] = {
      {"s1", false, 20, "power off"},        {"s1", true, 19.9, "readiness below 20"},
      {"", true, 20, "no parameter"},        {"s2", true, 20, "s other than 1"},
      {"#s1", true, 20, "behind a comment"},
  };
  host_.remove(*p_);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    panelbench::Placement& p = host_.add(module_, "Radio_Altimeter", r.parameters);
    host_.frame();
    // Each new placement starts from whatever power state the module keeps, so it is clicked only
    // when that differs from the row's.
    if ((p.element(size_t(Part::power)).picture == 1) != r.power) click_power(host_, p);
    host_.sim().set(READINESS, r.readiness);
    size_t before = sound().started_sounds().size();
    descend(host_, 130, 80, -800);
    EXPECT_EQ(sound().started_sounds().size(), before);
    host_.remove(p);
  }
  // The fixture's placement and the two rows with "s1" make three.
  EXPECT_EQ(sound().calls_of(SoundOp::create_device).size(), 3u)
      << "only the three placements with s1 open a device";
}

RUN_ON_MAIN_MODULES(RadioAltimeter);
RUN_ON_MAIN_MODULES(RadioAltimeterCallouts);

}  // namespace
