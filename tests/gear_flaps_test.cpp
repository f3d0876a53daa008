// The main module's gear lever, gear lamps and flap indicators: catalogue
// places and tables, the lamps' thresholds, the lever's pictures, events and
// sounds, the once-per-travel gear sounds, and the flap needles' lag.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "tests/needle_geometry.h"
#include "tests/support.h"

using needle_geometry::bearing;
using panelbench::BenchPlatform;
using panelbench::KeyEvent;
using panelbench::Placement;
using panelbench::SoundOp;
using testing_support::take_events;
using testing_support::with_device;
using Waves = std::vector<uint32_t>;

namespace {

// Tokens the gauges read: the flap indicators' two positions, the lever's handle, and the three
// gear positions that both the lamps and the gear sounds follow.
constexpr uint32_t FLAPS_OUTBOARD = 329, FLAPS_INBOARD = 330, HANDLE = 331, NOSE = 332, LEFT = 333,
                   RIGHT = 334;
// The key events the lever's upper and lower halves send.
constexpr uint32_t GEAR_UP = 0x1021F, GEAR_DOWN = 0x10220;
// Wave resource ids of the up and down sounds, as install looks them up and play starts them.
constexpr uint32_t UP_SOUND = 20, DOWN_SOUND = 30;
// Indices into the element trees below: the lever's handle icon, a lamp's light icon and a flap
// indicator's needle are each the second element, after the static picture.
constexpr size_t kHandle = 1, kLampLight = 1, kFlapNeedle = 1;
// Points on the lever's halves.
constexpr int kUpperX = 14, kUpperY = 50, kLowerX = 14, kLowerY = 150;
// Full flap, and also the top of the gear position scale used below.
constexpr double kFullFlaps = 16383;

// Runs on each main module through the base fixture, which supplies host_, module_ and has().
class GearFlaps : public testing_support::MainModuleTest {
 protected:
  // Sets all three gears together. The lamp test zeroes the others this way so that only one token
  // moves.
  void set_gears(double left, double nose, double right) {
    host_.sim().set(LEFT, left);
    host_.sim().set(NOSE, nose);
    host_.sim().set(RIGHT, right);
  }
};

// What the lever plays, as the platform recorded it; in the run without a
// sound device each case ends silent.
class GearSounds : public GearFlaps {
 protected:
  // Every case, however it ends, is passed through expect_silent_run here rather than in each test
  // body.
  void TearDown() override { testing_support::expect_silent_run(sound()); }
  BenchPlatform& sound() { return host_.bench_platform(); }
  // The wave ids of all recorded calls of one kind, in the order the calls were made.
  std::vector<uint32_t> waves_of(SoundOp op) {
    std::vector<uint32_t> waves;
    for (const auto& c : sound().calls_of(op)) waves.push_back(c.wave_id);
    return waves;
  }
};

// ---------------------------------------------------------------------------
// Catalogue and tables.

// Each gauge right behind the one before it that the module has: the
// transport's flap indicators follow the throttle quadrant straight away.
TEST_P(GearFlaps, CataloguePlacesSizesAndHelp) {
  // Each gauge's expected size and help id. The rows are in the module's catalogue order.
  struct Row {
    const char* name;
    uint32_t size, help;
  } rows[] = {
      {"Throttle_Levers", 100, 43886}, {"Accelerometer", 100, 42268},
      {"Inboard_Flaps", 100, 43812},   {"Outboard_Flaps", 100, 43812},
      {"Gear_Lamp_Left", 40, 43825},   {"Gear_Lamp_Right", 40, 43825},
      {"Gear_Lamp_Nose", 40, 43825},   {"Gear_Lever", 40, 43824},
  };
  const auto& gauges = module_.gauges();
  // A gauge's index in the module's gauge list.
  auto place_of = [&](const char* name) {
    return size_t(std::find(gauges.begin(), gauges.end(), module_.find(name)) - gauges.begin());
  };
  const char* previous = nullptr;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const GAUGEHDR* gauge = module_.find(r.name);
    // A gauge the module lacks must also be missing from find(). previous is left as it was, so
    // the next gauge present must follow the last one present.
    if (!has(r.name)) {
      EXPECT_EQ(gauge, nullptr);
      continue;
    }
    ASSERT_NE(gauge, nullptr);
    if (previous) {
      EXPECT_EQ(place_of(r.name), place_of(previous) + 1) << "right behind " << previous;
    }
    previous = r.name;
    EXPECT_EQ(gauge->gauge_header_version, 0x320u);
    EXPECT_EQ(gauge->size_x_mm, r.size);
    EXPECT_EQ(panelbench::catalogue_help_id(*gauge), r.help);
  }
}

TEST_P(GearFlaps, ElementTreesAndPictureSizes) {
  struct Element {
    uint32_t kind, bitmap, flags;
    int width, height;
    uint32_t token;
  };
  struct Row {
    const char* gauge;
    std::vector<Element> elements;
  } rows[] = {
      {"Gear_Lever",
       {{ELEMENT_STATIC_IMAGE, 2450, 0x3, 29, 205, 0}, {ELEMENT_ICON, 2460, 0x3, 29, 205, HANDLE}}},
      {"Gear_Lamp_Left",
       {{ELEMENT_STATIC_IMAGE, 2470, 0x3, 20, 20, 0}, {ELEMENT_ICON, 2480, 0x7, 20, 20, LEFT}}},
      {"Gear_Lamp_Nose",
       {{ELEMENT_STATIC_IMAGE, 2470, 0x3, 20, 20, 0}, {ELEMENT_ICON, 2480, 0x7, 20, 20, NOSE}}},
      {"Gear_Lamp_Right",
       {{ELEMENT_STATIC_IMAGE, 2470, 0x3, 20, 20, 0}, {ELEMENT_ICON, 2480, 0x7, 20, 20, RIGHT}}},
      {"Inboard_Flaps",
       {{ELEMENT_STATIC_IMAGE, 2080, 0x4003, 278, 313, 0},
        {ELEMENT_NEEDLE, 2100, 0x4083, 170, 26, FLAPS_INBOARD},
        {ELEMENT_STATIC_IMAGE, 2110, 0x3, 278, 313, 0}}},
      {"Outboard_Flaps",
       {{ELEMENT_STATIC_IMAGE, 2090, 0x4003, 278, 313, 0},
        {ELEMENT_NEEDLE, 2100, 0x4083, 170, 26, FLAPS_OUTBOARD},
        {ELEMENT_STATIC_IMAGE, 2110, 0x3, 278, 313, 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gauge);
    Placement& p = host_.add(module_, r.gauge);
    // A frame runs before the elements are read. Then each element's head, picture size and token
    // are compared.
    host_.frame();
    ASSERT_EQ(p.elements().size(), r.elements.size());
    for (size_t i = 0; i < r.elements.size(); ++i) {
      SCOPED_TRACE(i);
      const Element& want = r.elements[i];
      const ELEMENT_HEADER& e = *p.element(i).element;
      bool needle = want.kind == ELEMENT_NEEDLE;
      // Needles are expected at (141, 175) and other elements at (0, 0). The needle angles in the
      // later tests are taken about that same point.
      testing_support::expect_head(e, want.kind, want.bitmap, needle ? 141 : 0, needle ? 175 : 0,
                                   want.flags);
      EXPECT_EQ(p.element(i).image.dim.x, want.width) << "picture size of the asset";
      EXPECT_EQ(p.element(i).image.dim.y, want.height);
      if (want.kind == ELEMENT_ICON) {
        EXPECT_EQ(reinterpret_cast<const ELEMENT_ICON_T&>(e).source_var.id, want.token);
      }
      if (want.kind == ELEMENT_NEEDLE) {
        EXPECT_EQ(reinterpret_cast<const ELEMENT_NEEDLE_T&>(e).source_var.id, want.token);
        EXPECT_EQ(e.hub.x, 59);
        EXPECT_EQ(e.hub.y, 13);
      }
    }
    // Hovering anywhere over the gauge gives its catalogue help id.
    EXPECT_EQ(host_.tooltip_at(p, 5, 5), panelbench::catalogue_help_id(p.header()));
  }
  // Pictures that do not show at install: the lever's other handle picture 2461 and the lamps'
  // 2481 and 2482. Each must exist with the same width as the first picture of its set.
  for (uint32_t picture : {2461u, 2481u, 2482u}) {
    SCOPED_TRACE(picture);
    auto size = module_.bitmap_size(picture);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->x, picture == 2461 ? 29 : 20);
  }
}

// ---------------------------------------------------------------------------
// Lamps and lever pictures.

TEST_P(GearFlaps, LampsShowUpInTransitAndDown) {
  // A lamp shows picture 0 up to and including 10, picture 1 above 10 up to and including 16300,
  // and picture 2 above 16300. Its bitmap is 2480 plus the picture, so 16300.01 gives 2482.
  struct Row {
    double position;
    int picture;
    const char* why;
  } rows[] = {
      {0, 0, "up"},
      {10, 0, "exactly 10 is still up"},
      {10.01, 1, "in transit above 10"},
      {8000, 1, ""},
      {16300, 1, "exactly 16300 is still in transit"},
      {16300.01, 2, "down and locked above 16300"},
      {16383, 2, ""},
      {-5, 0, "below the scale"},
  };
  struct Lamp {
    const char* gauge;
    uint32_t token;
  } lamps[] = {{"Gear_Lamp_Left", LEFT}, {"Gear_Lamp_Nose", NOSE}, {"Gear_Lamp_Right", RIGHT}};
  for (const Lamp& lamp : lamps) {
    Placement& p = host_.add(module_, lamp.gauge);
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << lamp.gauge << " at " << r.position << ": " << r.why);
      // The other gears are zeroed so that only this lamp's token moves.
      set_gears(0, 0, 0);
      host_.sim().set(lamp.token, r.position);
      host_.frame();
      EXPECT_EQ(p.element(kLampLight).picture, r.picture);
      EXPECT_EQ(p.element(kLampLight).bitmap, 2480u + r.picture);
      EXPECT_TRUE(p.element(kLampLight).visible);
    }
    // With all gears down and failure 20 set, the light must still go dark, so the lamp's
    // visibility does not depend on position alone.
    set_gears(16383, 16383, 16383);
    host_.sim().set_failure(20);
    host_.frame();
    EXPECT_FALSE(p.element(kLampLight).visible) << lamp.gauge << ": dark without panel power";
    // Cleared so the next lamp starts with the failure off.
    host_.sim().set_failure(20, false);
    host_.remove(p);
  }
}

TEST_P(GearFlaps, LeverPictureFollowsTheHandle) {
  Placement& p = host_.add(module_, "Gear_Lever");
  // The handle picture changes at 8000: below it 2460, from 8000 up 2461. The last row, back below
  // 8000 after 16383, shows the picture returns with no hysteresis.
  struct Row {
    double handle;
    uint32_t bitmap;
  } rows[] = {{0, 2460}, {7999, 2460}, {8000, 2461}, {16383, 2461}, {7999.99, 2460}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.handle);
    host_.sim().set(HANDLE, r.handle);
    host_.frame();
    EXPECT_EQ(p.element(kHandle).bitmap, r.bitmap);
  }
}

// ---------------------------------------------------------------------------
// Lever halves: the event, then the sound, at each press and each repeat.

TEST_P(GearFlaps, LeverHalvesSendTheGearEvents) {
  Placement& p = host_.add(module_, "Gear_Lever");
  EXPECT_EQ(host_.cursor_at(p, kUpperX, kUpperY), CURSOR_DOWNARROW);
  EXPECT_EQ(host_.cursor_at(p, kLowerX, kLowerY), CURSOR_UPARROW);
  EXPECT_EQ(host_.tooltip_at(p, kLowerX, kLowerY), 43824u);
  // The lever's click areas: x from 2 to 26, rows up to 101 send GEAR_UP and rows 102 to 201 send
  // GEAR_DOWN. Columns 1 and 27 and row 203 send nothing.
  struct Row {
    int x, y;
    std::vector<KeyEvent> events;
    const char* why;
  } rows[] = {
      {kUpperX, kUpperY, {{GEAR_UP, 0}}, "upper half"},
      {2, 2, {{GEAR_UP, 0}}, "upper half's corner"},
      {26, 101, {{GEAR_UP, 0}}, "last row of the upper half"},
      {2, 102, {{GEAR_DOWN, 0}}, "first row of the lower half"},
      {kLowerX, kLowerY, {{GEAR_DOWN, 0}}, "lower half"},
      {26, 201, {{GEAR_DOWN, 0}}, "lower half's corner"},
      {1, 50, {}, "left of the halves"},
      {27, 150, {}, "right of the halves"},
      {14, 203, {}, "below the lower half"},
  };
  // Drops any events from install, so each row sees only what its own click sent.
  take_events(host_);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    host_.click(p, r.x, r.y);
    EXPECT_EQ(take_events(host_), r.events);
    if (!r.events.empty()) {
      EXPECT_EQ(host_.last_mouse_result(), 0);
    }
  }
  // With a repeat every third frame, a 9-frame hold gives the press plus repeats at frames 3, 6
  // and 9, which is four GEAR_DOWN events.
  host_.set_repeat_interval(3);
  EXPECT_TRUE(host_.press(p, kLowerX, kLowerY));
  host_.frames(9);
  host_.release();
  EXPECT_EQ(take_events(host_), std::vector<KeyEvent>(4, KeyEvent{GEAR_DOWN, 0}))
      << "held: the press and a repeat every third frame";
}

TEST_P(GearSounds, EachPressAndRepeatSendsThenPlays) {
  Placement& p = host_.add(module_, "Gear_Lever");
  // The number of play calls already made when each event arrives.
  std::vector<size_t> plays_before_event;
  // Records how many plays had been made when each event arrived. With a device the counts plays,
  // plays+1, … show that each event reaches the simulator before its own sound plays.
  host_.sim().on_key_event = [&](const KeyEvent&) {
    plays_before_event.push_back(sound().calls_of(SoundOp::play).size());
  };
  struct Row {
    int x, y;
    uint32_t wave;
  } rows[] = {{kUpperX, kUpperY, UP_SOUND}, {kLowerX, kLowerY, DOWN_SOUND}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wave);
    size_t plays = sound().calls_of(SoundOp::play).size();
    plays_before_event.clear();
    host_.set_repeat_interval(3);
    ASSERT_TRUE(host_.press(p, r.x, r.y));
    host_.frames(9);
    host_.release();
    auto calls = sound().calls_of(SoundOp::play);
    // with_device takes the first value in the run with a sound device and the second in the run
    // without, so here it expects four plays or none.
    ASSERT_EQ(calls.size(), with_device(plays + 4, plays))
        << "a play at the press and at each of three repeats";
    for (size_t i = plays; i < calls.size(); ++i) EXPECT_EQ(calls[i].wave_id, r.wave);
    EXPECT_EQ(plays_before_event,
              with_device(std::vector<size_t>{plays, plays + 1, plays + 2, plays + 3},
                          std::vector<size_t>(4, plays)))
        << "each event goes out before its sound";
    if (calls.empty()) continue;  // no device: the events alone
    EXPECT_TRUE(calls[plays].started);
    // Repeats still call play, but while the first sound is playing they do not restart it.
    EXPECT_FALSE(calls[plays + 1].started) << "a repeat while the sound plays does not restart it";
    host_.frames(20);  // the sound ends before the next row
    testing_support::wait_for_real_sounds(host_);
  }
}

// ---------------------------------------------------------------------------
// Gear sounds: once per extension and once per retraction.

TEST_P(GearSounds, InstallLoadsBothSoundsAndKillReleasesThem) {
  Placement& p = host_.add(module_, "Gear_Lever");
  // Install looks for the down wave and then the up wave, creates one device and holds two
  // buffers.
  EXPECT_EQ(waves_of(SoundOp::find_resource), with_device(Waves{DOWN_SOUND, UP_SOUND}));
  EXPECT_EQ(sound().calls_of(SoundOp::create_device).size(), 1u);
  EXPECT_EQ(sound().live_buffers(), with_device(2u));
  host_.remove(p);
  EXPECT_EQ(waves_of(SoundOp::release_buffer), with_device(Waves{DOWN_SOUND, UP_SOUND}));
  // With a device, the device is the last thing released. Without one, create_device stays the
  // last recorded call.
  EXPECT_EQ(sound().calls().back().op,
            with_device(SoundOp::release_device, SoundOp::create_device));
  EXPECT_EQ(sound().live_buffers(), 0u);
  EXPECT_EQ(sound().live_devices(), 0u);
}

// A second lever installed while the first still is: one device and two
// buffers live at a time, and nothing is left behind after both are killed.
TEST_P(GearSounds, ASecondLeverLeavesNothingBehind) {
  Placement& first = host_.add(module_, "Gear_Lever");
  Placement& second = host_.add(module_, "Gear_Lever");
  // A second lever adds no device and no buffers: the counts are the same as for one.
  EXPECT_EQ(sound().live_devices(), with_device(1u));
  EXPECT_EQ(sound().live_buffers(), with_device(2u));
  // The second lever plays as well, using the sound it shares with the first.
  host_.click(second, kLowerX, kLowerY);
  EXPECT_EQ(sound().started_sounds(), with_device(Waves{DOWN_SOUND}));
  // The counts must reach zero only after both levers are removed, whichever is removed first.
  host_.remove(first);
  host_.remove(second);
  EXPECT_EQ(sound().live_devices(), 0u);
  EXPECT_EQ(sound().live_buffers(), 0u);
}

// Each row is one update at those gear positions; what started in it.
TEST_P(GearSounds, LatchesPlayOncePerTravel) {
  // The down sound is armed once all three gears are below 16000 and plays when the last one
  // reaches 16300. The up sound is armed once all three are above 80 and plays when all three are
  // at or below 80. For example, 16300, 16300, 16299.99 stays silent, and the next row at 16300
  // plays.
  struct Row {
    double left, nose, right;
    std::vector<uint32_t> heard;
    const char* why;
  } rows[] = {
      {16383, 16383, 16383, {}, "loaded with the gear down: silent"},
      {16100, 16383, 16383, {}, "a gear in the band does not rearm"},
      {16383, 16383, 16383, {}, ""},
      {15999, 15999, 15999, {}, "all below 16000: the down sound is rearmed"},
      {16300, 16300, 16299.99, {}, "one gear short of 16300"},
      {16300, 16300, 16300, {DOWN_SOUND}, "the last gear reaches 16300"},
      {16100, 16300, 16300, {}, "a gear sags to 16100"},
      {16300, 16300, 16300, {}, "and comes back: not again"},
      {16000, 16100, 16299, {}, "all three in the band between 16000 and 16300"},
      {16300, 16383, 16383, {}, "and back: still not again"},
      {15999, 16383, 16383, {}, "one gear below 16000 is not all"},
      {16383, 16383, 16383, {}, ""},
      {15000, 15999, 15999, {}, "all below 16000 again"},
      {16383, 16383, 16383, {DOWN_SOUND}, "the next extension plays"},
      {81, 81, 81, {}, "above 80: the up sound is armed since the gear went down"},
      {80, 80, 80, {UP_SOUND}, "all at 80"},
      {81, 0, 0, {}, "one gear above 80 does not rearm"},
      {0, 0, 0, {}, ""},
      {81, 81, 81, {}, "all above 80 rearm"},
      {0, 0, 81, {}, "one gear still out"},
      {0, 0, 0, {UP_SOUND}, "the next retraction plays"},
  };
  // The lever is installed with the gear already down, so the down sound starts out unarmed.
  set_gears(16383, 16383, 16383);
  host_.add(module_, "Gear_Lever");
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.left << " " << r.nose << " " << r.right << ": " << r.why);
    // Only sounds started in this row are compared, not those from earlier rows.
    size_t before = sound().started_sounds().size();
    set_gears(r.left, r.nose, r.right);
    host_.frame();
    std::vector<uint32_t> started = sound().started_sounds();
    EXPECT_EQ(Waves(started.begin() + before, started.end()), with_device(r.heard));
    host_.frames(20);  // the sound ends; further updates at the same positions add nothing
    testing_support::wait_for_real_sounds(host_);
    EXPECT_EQ(sound().started_sounds().size(), before + with_device(r.heard).size());
  }
}

// Installed with the gear up, thirty frames without any movement start nothing.
TEST_P(GearSounds, LoadedWithTheGearUpIsSilent) {
  set_gears(0, 0, 0);
  host_.add(module_, "Gear_Lever");
  host_.frames(30);
  EXPECT_TRUE(sound().started_sounds().empty());
}

// Without sound the lever, the lamps and the latches carry on: every
// breakage gives the same events and pictures, and nothing is heard. Each row
// loads the module afresh (its sound switch stays off once off).
class GearSilence : public ::testing::TestWithParam<const char*> {};

TEST_P(GearSilence, ControlsWorkWithoutSound) {
  // Each row gives a breakage and the waves install still looks for. With no window or no device
  // nothing is looked for. A missing down wave stops the lookup before the up wave. A missing up
  // wave or a refused play comes only after both have been looked for.
  struct Row {
    const char* why;
    std::function<void(BenchPlatform&)> breakage;
    std::vector<uint32_t> loaded;  // waves looked for
    bool silent;
  } rows[] = {
      {"nothing breaks: the check below does hear sound",
       [](BenchPlatform&) {},
       {DOWN_SOUND, UP_SOUND},
       false},
      {"no simulator window",
       [](BenchPlatform& s) { s.remove_window_class("FS98MAIN"); },
       {},
       true},
      {"no sound device", [](BenchPlatform& s) { s.fail(SoundOp::create_device); }, {}, true},
      {"gear-down wave missing",
       [](BenchPlatform& s) { s.remove_wave(DOWN_SOUND); },
       {DOWN_SOUND},
       true},
      {"gear-up wave missing",
       [](BenchPlatform& s) { s.remove_wave(UP_SOUND); },
       {DOWN_SOUND, UP_SOUND},
       true},
      {"play refused",
       [](BenchPlatform& s) { s.fail(SoundOp::play); },
       {DOWN_SOUND, UP_SOUND},
       true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    // A new host and a freshly loaded module for each row, since the module's sound switch stays
    // off once it is off.
    panelbench::Host host;
    BenchPlatform& sound = host.bench_platform();
    panelbench::Module& module = host.load(testing_support::module_path(GetParam()));
    // The breakage goes in after loading but before the lever is installed, so install runs into
    // it.
    r.breakage(sound);
    // The gears are up at install, as they are in the silent-load case.
    host.sim().set(LEFT, 0);
    host.sim().set(NOSE, 0);
    host.sim().set(RIGHT, 0);
    Placement& lever = host.add(module, "Gear_Lever");
    Placement& lamp = host.add(module, "Gear_Lamp_Nose");
    std::vector<uint32_t> looked_for;
    for (const auto& c : sound.calls_of(SoundOp::find_resource)) looked_for.push_back(c.wave_id);
    EXPECT_EQ(looked_for, with_device(r.loaded));
    host.click(lever, kLowerX, kLowerY);
    // The handle is set down so the lever shows 2461 at the end, whatever the sound did.
    host.sim().set(HANDLE, 16383);
    // The steps run through extension and then retraction, so both latches would fire. 80 still
    // shows transit because it is above 10.
    struct Step {
      double position;
      int lamp;
    } steps[] = {{8000, 1}, {15999, 1}, {16383, 2}, {80, 1}, {0, 0}};
    for (const Step& step : steps) {
      host.sim().set(LEFT, step.position);
      host.sim().set(NOSE, step.position);
      host.sim().set(RIGHT, step.position);
      host.frame();
      EXPECT_EQ(lamp.element(kLampLight).picture, step.lamp) << step.position;
    }
    EXPECT_EQ(lever.element(kHandle).bitmap, 2461u);
    host.click(lever, kUpperX, kUpperY);
    // key_events holds every event since the host was made: the lower click, then the upper one.
    EXPECT_EQ(host.sim().key_events(), (std::vector<KeyEvent>{{GEAR_DOWN, 0}, {GEAR_UP, 0}}));
    // With a device, sound is heard only in the unbroken row. Without a device it is never heard.
    EXPECT_EQ(sound.started_sounds().empty(), with_device(r.silent, true));
    testing_support::expect_silent_run(sound);
  }
}

// Both builds: under Wine the real DirectSound path, with the null sound
// device and with none.
TEST_P(GearFlaps, LeverAndLampsWorkWhateverTheSound) {
  Placement& lever = host_.add(module_, "Gear_Lever");
  Placement& lamp = host_.add(module_, "Gear_Lamp_Right");
  take_events(host_);
  host_.click(lever, kLowerX, kLowerY);
  // 16000 shows picture 1 because it is at or below 16300. The handle follows the same positions.
  struct Row {
    double position;
    int picture;
  } rows[] = {{5000, 1}, {16383, 2}, {16000, 1}, {16383, 2}, {0, 0}};
  for (const Row& r : rows) {
    set_gears(r.position, r.position, r.position);
    host_.sim().set(HANDLE, r.position);
    host_.frames(10);
    EXPECT_EQ(lamp.element(kLampLight).picture, r.picture) << r.position;
  }
  host_.click(lever, kUpperX, kUpperY);
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{GEAR_DOWN, 0}, {GEAR_UP, 0}}));
  // The lever is removed, installed again and given a frame, so kill and reinstall are exercised
  // under whichever sound the build has.
  host_.remove(lever);
  host_.add(module_, "Gear_Lever");
  host_.frame();
}

// ---------------------------------------------------------------------------
// Flap needles.

TEST_P(GearFlaps, FlapNeedlesLagBehindThePosition) {
  // Each update moves the needle an eighth of the remaining gap, so n updates from rest show 1 −
  // 0.875^n of the step: 0.125 after one, about 0.551 after six and about 0.991 after thirty-five.
  struct Row {
    int updates;
    double shown;  // fraction of full flap after that many updates from rest
    const char* why;
  } rows[] = {
      {1, 0.125, "an eighth of the way after one update"},
      {6, 1 - std::pow(0.875, 6), "about half way after six"},
      {35, 1 - std::pow(0.875, 35), "99 % after 35"},
  };
  struct Gauge {
    const char* name;
    uint32_t token;
  } gauges[] = {{"Inboard_Flaps", FLAPS_INBOARD}, {"Outboard_Flaps", FLAPS_OUTBOARD}};
  for (const Gauge& g : gauges) {
    Placement& p = host_.add(module_, g.name);
    host_.sim().set(g.token, 0);
    host_.frames(300);  // at rest at 0
    int done = 0;
    host_.sim().set(g.token, kFullFlaps);
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << g.name << ": " << r.why);
      // Runs only the frames not yet done, so each row's count is the total since the step.
      host_.frames(r.updates - done);
      done = r.updates;
      EXPECT_NEAR(p.element(kFlapNeedle).value[0], r.shown * kFullFlaps, 1e-6);
    }
    EXPECT_GT(p.element(kFlapNeedle).value[0], 0.99 * kFullFlaps);
    // The token is put back to 0 before the gauge is removed.
    host_.sim().set(g.token, 0);
    host_.remove(p);
  }
}

TEST_P(GearFlaps, FlapNeedlesPointAtTheirMarks) {
  // The marks are points in the gauge's pixels. The expected angle is the bearing from the
  // needle's pivot (141, 175) to each mark.
  struct Row {
    double position;
    PIXPOINT point;
  } rows[] = {{0, {142, 72}},
              {6552, {245, 141}},
              {9828, {243, 208}},
              {13104, {204, 262}},
              {16382, {141, 285}}};
  Placement& p = host_.add(module_, "Outboard_Flaps");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.position);
    host_.sim().set(FLAPS_OUTBOARD, r.position);
    host_.frames(400);  // settled: the lag is within a rounding error of the position
    EXPECT_NEAR(p.element(kFlapNeedle).value[0], r.position, 1e-6);
    EXPECT_BEARING(p.element(kFlapNeedle).angle, bearing({141, 175}, r.point));
  }
  // Failure 20 marks the needle as failed, but the angle stays at the last mark, 16382.
  host_.sim().set_failure(20);
  host_.frame();
  EXPECT_TRUE(p.element(kFlapNeedle).failed);
  EXPECT_BEARING(p.element(kFlapNeedle).angle, bearing({141, 175}, {141, 285}))
      << "the failure record marks the needle but leaves it working";
}

// Each indicator has one lag, shared by its placements and apart from the
// other indicator's; a reading that is not a number leaves it as it was.
TEST_P(GearFlaps, FlapLagsAreOnePerIndicator) {
  // Both inboard placements advance the one inboard lag, so in one frame the first shows 0.125 of
  // full flap and the second 1 − 0.875² = 0.234375, about 3839.77.
  Placement& inboard = host_.add(module_, "Inboard_Flaps");
  Placement& inboard_again = host_.add(module_, "Inboard_Flaps");
  Placement& outboard = host_.add(module_, "Outboard_Flaps");
  host_.sim().set(FLAPS_INBOARD, 0);
  host_.sim().set(FLAPS_OUTBOARD, 0);
  host_.frames(300);
  host_.sim().set(FLAPS_INBOARD, kFullFlaps);
  host_.frame();
  EXPECT_NEAR(inboard.element(kFlapNeedle).value[0], 0.125 * kFullFlaps, 1e-6);
  EXPECT_NEAR(inboard_again.element(kFlapNeedle).value[0], (1 - 0.875 * 0.875) * kFullFlaps, 1e-6)
      << "the second placement advances the same lag";
  EXPECT_EQ(outboard.element(kFlapNeedle).value[0], 0) << "the outboard lag stays at rest";

  double before = inboard_again.element(kFlapNeedle).value[0];  // the lag after both updates
  // Removed so that only one update per frame advances the lag from here on.
  host_.remove(inboard_again);
  // A NaN or infinite reading must leave the lag exactly where it was.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    host_.sim().set(FLAPS_INBOARD, bad);
    host_.frame();
    EXPECT_EQ(inboard.element(kFlapNeedle).value[0], before);
  }
  host_.sim().set(FLAPS_INBOARD, kFullFlaps);
  host_.frame();
  // From 3839.77 the next good reading gives 3839.77 + 0.125 × 12543.23 ≈ 5407.67.
  EXPECT_NEAR(inboard.element(kFlapNeedle).value[0], before + 0.125 * (kFullFlaps - before), 1e-6)
      << "and the next good reading carries on from there";
}

// Each suite runs once per main module. GearSilence receives the module name, which each row loads
// into its own host.
RUN_ON_MAIN_MODULES(GearFlaps);
RUN_ON_MAIN_MODULES(GearSounds);
RUN_ON_MAIN_MODULES(GearSilence);

}  // namespace
