// Switches and lamps of the main module: the battery switch's interlocks,
// clicks and battery push, its lamp, the landing/taxi switch driving the
// simulator's lights, the speedbrake, boom and reverser lamps, and the oil
// pressure lamps of the four engines with the tanker's alert.
#include <algorithm>
#include <vector>

#include "tests/support.h"

using panelbench::ElementState;
using panelbench::KeyEvent;
using panelbench::Placement;
using panelbench::SoundOp;
using testing_support::take_events;
using testing_support::with_device;

namespace {

// The reverser token of engine i is REVERSER_1 + ENGINE_STRIDE * i, giving 641, 660, 679 and 698.
// The oil pressure tokens are listed because they step by 10, and the N2 tokens are listed as they
// stand.
constexpr uint32_t LANDING_LIGHTS = 14, TAXI_LIGHTS = 369, BATTERY = 364, SPEEDBRAKE = 326,
                   BOOM = 806, REVERSER_1 = 641, ENGINE_STRIDE = 19;
constexpr uint32_t OIL_PRESSURE[] = {562, 572, 582, 592}, N2[] = {625, 644, 663, 682};
// Key events the switches send, each expected with parameter 0.
constexpr uint32_t LANDING_TOGGLE = 0x100D7, TAXI_TOGGLE = 0x102C0, BATTERY_TOGGLE = 0x102C1;
// Wave id the switches look up at install and start on a click. clicks_heard counts it among the
// started sounds.
constexpr uint32_t CLICK_WAVE = 10;

// Switch rows, in gauge pixels: the top, middle and bottom boxes.
enum Row { TOP, MIDDLE, BOTTOM };
// Top edge of each row's box. Battery boxes are 16 px high and light-switch boxes 19 px, the
// heights the tests pass to click_row.
constexpr int BATTERY_ROW_Y[] = {0, 16, 32}, LIGHT_ROW_Y[] = {0, 19, 38};

// Builds on the sound fixture so that started sounds, devices and buffers on the bench platform
// can be counted.
class Lights : public testing_support::MainModuleSoundTest {
 protected:
  // Adds a new placement on every call, even for a gauge already shown. It then runs one frame so
  // the element states are filled before the caller reads them.
  Placement& shown(const char* gauge, const char* parameters = "") {
    Placement& p = host_.add(module_, gauge, parameters);
    host_.frame();
    return p;
  }
  // A click on a switch row, at its first and last pixel rows alternately so
  // that both edges of every box are hit.
  void click_row(Placement& p, const int (&rows)[3], Row row, int height) {
    // clicks_ is shared by every click of a test, across placements. The first click hits
    // rows[row] and the next rows[row] + height - 1; for the battery's bottom box that is y 32,
    // then 47.
    int y = rows[row] + (clicks_++ % 2 ? height - 1 : 0);
    EXPECT_TRUE(host_.click(p, 10, y));
  }
  // Clicks started so far.
  size_t clicks_heard() {
    // Counts every start of CLICK_WAVE since the test began, so callers compare the count before
    // and after a click.
    auto started = host_.bench_platform().started_sounds();
    return size_t(std::count(started.begin(), started.end(), CLICK_WAVE));
  }
  // Number of clicks made in this test; only its parity is used.
  int clicks_ = 0;
};

// ---------------------------------------------------------------------------
// Catalogue and tables.

TEST_P(Lights, CatalogueNamesSizesHelpAndPlaces) {
  // Expected size in millimetres and catalogue help id of each gauge, with 0 expected for the
  // gauges listed with it.
  struct Gauge {
    const char* name;
    uint32_t size_mm, help;
  } gauges[] = {
      {"Thrust_Reverser_Light", 57, 43557},
      {"Speedbrake_Light", 27, 0},
      {"Land_Taxi_Lights_Switch", 52, 0},
      {"Battery_Switch", 31, 43795},
      {"Battery_Lamp", 40, 0},
      {"Boom_Lamp", 40, 0},
      {"Low_Oil_Press_Light", 60, 42058},
      {"Low_Oil_Press_Alert", 60, 42058},
  };
  const auto& list = module_.gauges();
  auto place = [&](const char* name) {
    return size_t(std::find(list.begin(), list.end(), module_.find(name)) - list.begin());
  };
  size_t previous = 0;
  for (const Gauge& g : gauges) {
    SCOPED_TRACE(g.name);
    GAUGEHDR* gauge = module_.find(g.name);
    // A gauge this module does not carry must also be missing from its catalogue. The row is then
    // skipped with previous unchanged, so the order check still covers the gauges that are
    // present.
    if (!has(g.name)) {
      EXPECT_EQ(gauge, nullptr);
      continue;
    }
    ASSERT_NE(gauge, nullptr);
    // previous starts at 0, so even the first present gauge must sit after index 0.
    EXPECT_GT(place(g.name), previous) << "in catalogue order";
    previous = place(g.name);
    EXPECT_EQ(gauge->gauge_header_version, 0x320u);
    EXPECT_EQ(gauge->size_x_mm, g.size_mm);
    EXPECT_EQ(panelbench::catalogue_help_id(*gauge), g.help);
  }
  EXPECT_EQ(place("Thrust_Reverser_Light"), place("Exhaust_Temp") + 1);
  EXPECT_EQ(place("Pressure_Ratio_1"), place("Thrust_Reverser_Light") + 1);
  EXPECT_GT(place("Speedbrake_Light"), place("Gear_Lever"));
  // The alert is the last gauge when the module has it; otherwise the oil pressure light is.
  const char* last = has("Low_Oil_Press_Alert") ? "Low_Oil_Press_Alert" : "Low_Oil_Press_Light";
  EXPECT_EQ(place(last), list.size() - 1) << last << " is the last gauge";
}

// Each row gives the element index, kind, bitmap, position, flags, source token, picture count and
// the pixel size shared by all its pictures.
TEST_P(Lights, ElementTreesAndPictures) {
  struct Element {
    const char* gauge;
    size_t index;
    uint32_t kind, bitmap;
    int x, y;
    uint32_t flags, token, pictures;
    int width, height;
  } rows[] = {
      {"Battery_Switch", 0, ELEMENT_STATIC_IMAGE, 4200, 0, 0, 0x3, 0, 1, 31, 48},
      {"Battery_Switch", 1, ELEMENT_ICON, 4200, 0, 0, 0x3, BATTERY, 3, 31, 48},
      {"Battery_Lamp", 1, ELEMENT_ICON, 4210, 0, 0, 0x7, 0, 2, 20, 20},
      {"Boom_Lamp", 1, ELEMENT_ICON, 4220, 0, 0, 0x7, BOOM, 2, 65, 68},
      {"Land_Taxi_Lights_Switch", 0, ELEMENT_STATIC_IMAGE, 3390, 0, 0, 0x3, 0, 1, 44, 51},
      {"Land_Taxi_Lights_Switch", 1, ELEMENT_ICON, 3400, 0, 0, 0x3, 0, 3, 44, 51},
      {"Speedbrake_Light", 0, ELEMENT_STATIC_IMAGE, 2490, 0, 0, 0x3, 0, 1, 27, 21},
      {"Speedbrake_Light", 1, ELEMENT_ICON, 2491, 0, 0, 0x7, SPEEDBRAKE, 1, 27, 21},
      {"Thrust_Reverser_Light", 0, ELEMENT_STATIC_IMAGE, 1370, 0, 0, 0x3, 0, 1, 57, 30},
      {"Thrust_Reverser_Light", 1, ELEMENT_ICON, 1380, 0, 0, 0x7, REVERSER_1, 1, 57, 30},
      {"Low_Oil_Press_Light", 0, ELEMENT_STATIC_IMAGE, 4230, 0, 0, 0x3, 0, 1, 129, 154},
      {"Low_Oil_Press_Light", 1, ELEMENT_ICON, 4240, 10, 11, 0x7, 562, 1, 54, 56},
      {"Low_Oil_Press_Light", 2, ELEMENT_ICON, 4250, 65, 11, 0x7, 572, 1, 54, 56},
      {"Low_Oil_Press_Light", 3, ELEMENT_ICON, 4260, 10, 88, 0x7, 582, 1, 54, 56},
      {"Low_Oil_Press_Light", 4, ELEMENT_ICON, 4270, 65, 88, 0x7, 592, 1, 54, 56},
      {"Low_Oil_Press_Alert", 0, ELEMENT_STATIC_IMAGE, 4440, 0, 0, 0x3, 0, 1, 220, 59},
      {"Low_Oil_Press_Alert", 1, ELEMENT_ICON, 4450, 6, 6, 0x7, 562, 1, 47, 47},
      {"Low_Oil_Press_Alert", 2, ELEMENT_ICON, 4460, 56, 6, 0x7, 572, 1, 47, 47},
      {"Low_Oil_Press_Alert", 3, ELEMENT_ICON, 4470, 117, 6, 0x7, 582, 1, 47, 47},
      {"Low_Oil_Press_Alert", 4, ELEMENT_ICON, 4480, 167, 6, 0x7, 592, 1, 47, 47},
  };
  for (const Element& r : rows) {
    SCOPED_TRACE(testing::Message() << r.gauge << " element " << r.index);
    if (!has(r.gauge)) {
      EXPECT_EQ(module_.find(r.gauge), nullptr);
      continue;
    }
    Placement& p = shown(r.gauge);
    const ElementState& state = p.element(r.index);
    const ELEMENT_HEADER& e = *state.element;
    testing_support::expect_head(e, r.kind, r.bitmap, r.x, r.y, r.flags);
    // Only icons carry a token and a picture count. For static images the table's count of 1
    // serves only the bitmap size loop.
    if (r.kind == ELEMENT_ICON) {
      const auto& icon = *reinterpret_cast<const ELEMENT_ICON_T*>(&e);
      EXPECT_EQ(icon.source_var.id, r.token);
      EXPECT_EQ(icon.picture_count, r.pictures);
    }
    // Pictures of one element use consecutive bitmaps from its first. The battery switch icon
    // needs 4200, 4201 and 4202, each 31 by 48, and its static image shares 4200.
    for (uint32_t picture = 0; picture < r.pictures; ++picture) {
      auto size = module_.bitmap_size(r.bitmap + picture);
      ASSERT_TRUE(size) << "picture " << r.bitmap + picture;
      EXPECT_EQ(size->x, r.width);
      EXPECT_EQ(size->y, r.height);
    }
  }
}

// Lamps on the engine and power failure keys: an engine failure only marks
// the lamp, lost panel power zeroes it (the speedbrake, reverser and oil
// lamps) or takes it off the panel (the battery and boom lamps).
TEST_P(Lights, LampsUnderFailures) {
  // A token of 0 marks a lamp whose value is not set before the failure.
  struct Case {
    const char* gauge;
    size_t index;
    uint32_t token;
    double value;
    uint32_t key;
    bool visible;
    int picture;
  } cases[] = {
      {"Speedbrake_Light", 1, SPEEDBRAKE, 12000, 2, true, 0},
      {"Speedbrake_Light", 1, SPEEDBRAKE, 0, 20, true, 0},
      {"Low_Oil_Press_Light", 2, OIL_PRESSURE[1], 9000, 20, true, 0},
      {"Boom_Lamp", 1, BOOM, 1, 20, false, 1},
      {"Battery_Lamp", 1, 0, 0, 20, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gauge << " key " << c.key);
    Placement& p = shown(c.gauge);
    if (c.token) host_.sim().set(c.token, c.value);
    // The failure is set before the frame and cleared after the row, so the next row's new
    // placement starts without it; earlier placements stay installed.
    host_.sim().set_failure(c.key);
    host_.frame();
    EXPECT_TRUE(p.element(c.index).failed);
    EXPECT_EQ(p.element(c.index).visible, c.visible);
    if (c.visible) {
      EXPECT_EQ(p.element(c.index).picture, c.picture);
    }
    host_.sim().set_failure(c.key, false);
  }
}

// ---------------------------------------------------------------------------
// Battery switch and lamp.

TEST_P(Lights, BatterySwitchStartsWhereTheSimulatorsBatteryIs) {
  // Any nonzero battery, 0.25 and -1 included, starts the lever up at picture 1; only exactly 0
  // starts it at the centre. The picture also picks the bitmap, 4200 plus the position.
  struct Case {
    double battery;
    int position;
  } cases[] = {{0, 0}, {1, 1}, {0.25, 1}, {-1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.battery);
    host_.sim().set(BATTERY, c.battery);
    Placement& p = shown("Battery_Switch");
    EXPECT_EQ(p.element(1).picture, c.position);
    EXPECT_EQ(p.element(1).bitmap, 4200u + c.position);
    // The placement is removed each time, so the next row installs afresh and the battery is read
    // again.
    host_.remove(p);
  }
  Placement& p = shown("Battery_Switch");
  host_.sim().set(BATTERY, 0);
  host_.frame();
  EXPECT_EQ(p.element(1).picture, 1) << "read at install only";
  host_.remove(p);
  // The same placement is installed again and rereads the battery, which is now 0.
  host_.install(p);
  host_.frame();
  EXPECT_EQ(p.element(1).picture, 0) << "read again at the next install";
}

// Each row: from a position, a click on a row; where the lever ends and
// whether the click sounded. Up and down pass only through the centre.
TEST_P(Lights, BatterySwitchInterlocksAndClicksOnlyOnAChange) {
  // Pictures are 0 for centre, 1 for up and 2 for down. From 1 the bottom row, and from 2 the top
  // row, leave the lever where it is; the middle row always centres it.
  struct Case {
    int from;
    Row row;
    int to;
  } cases[] = {
      {0, TOP, 1},    {0, MIDDLE, 0}, {0, BOTTOM, 2}, {1, TOP, 1},    {1, MIDDLE, 0},
      {1, BOTTOM, 1}, {2, TOP, 2},    {2, MIDDLE, 0}, {2, BOTTOM, 2},
  };
  Placement& p = shown("Battery_Switch");
  EXPECT_EQ(host_.cursor_at(p, 15, 40), CURSOR_HAND);
  EXPECT_EQ(host_.tooltip_at(p, 15, 24), 43795u);
  auto position = [&] {
    host_.frame();
    return p.element(1).picture;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " row " << c.row);
    // The lever is first centred, then moved up or down from there, since it cannot go straight
    // from one end to the other.
    if (position() != 0) click_row(p, BATTERY_ROW_Y, MIDDLE, 16);
    if (c.from != 0) click_row(p, BATTERY_ROW_Y, c.from == 1 ? TOP : BOTTOM, 16);
    ASSERT_EQ(position(), c.from);
    // Earlier clicks must end and the real sound output catch up, so that heard holds only sounds
    // from before this row's click.
    host_.frames(10);  // the last click has ended
    testing_support::wait_for_real_sounds(host_);
    size_t heard = clicks_heard();
    click_row(p, BATTERY_ROW_Y, c.row, 16);
    EXPECT_EQ(position(), c.to);
    // A click that leaves the lever where it was starts no sound. The expected extra click goes
    // through with_device, as every click count in this file does.
    EXPECT_EQ(clicks_heard(), heard + with_device(c.to != c.from ? 1u : 0u));
  }
}

// The switch can take the simulator's battery off, never on: while it is off
// and the battery still reads above 0, the toggle goes out on every update.
TEST_P(Lights, BatteryToggleGoesOutWhileTheSwitchIsOffAndTheBatteryOn) {
  host_.sim().set(BATTERY, 1);
  Placement& p = shown("Battery_Switch");
  // Drops the events of install; the lever starts up because the battery read 1.
  take_events(host_);
  struct Case {
    Row move;  // the row clicked first (MIDDLE at the centre is no move)
    double battery;
    size_t toggles;  // over three updates
  } cases[] = {
      {TOP, 1, 0},       // on: nothing
      {MIDDLE, 1, 3},    // off while the battery reads on: every update
      {MIDDLE, 0.1, 3},  //
      {MIDDLE, 0, 0},    // reads off: done
      {MIDDLE, -1, 0},   //
      {BOTTOM, 1, 0},    // down: nothing
      {BOTTOM, 0, 0},    // down with the battery off: nothing either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.move << " battery " << c.battery);
    // Every row centres the lever first and then moves it, so a BOTTOM row after a TOP row still
    // reaches the bottom.
    click_row(p, BATTERY_ROW_Y, MIDDLE, 16);
    if (c.move != MIDDLE) click_row(p, BATTERY_ROW_Y, c.move, 16);
    host_.sim().set(BATTERY, c.battery);
    // Drops events queued by the clicks and earlier frames, so only the three updates are counted.
    take_events(host_);
    host_.frames(3);
    // The toggle goes out only with the lever at the centre and a battery above 0. 0.1 counts, 0
    // and -1 do not, and up or down send nothing whatever the battery reads.
    EXPECT_EQ(take_events(host_), std::vector<KeyEvent>(c.toggles, KeyEvent{BATTERY_TOGGLE, 0}));
  }
}

TEST_P(Lights, BatteryLampLightsOnlyWithTheSwitchDown) {
  Placement& lamp = shown("Battery_Lamp");
  Placement& battery = shown("Battery_Switch");
  struct Case {
    Row row;
    int picture;
  } cases[] = {{BOTTOM, 1}, {MIDDLE, 0}, {TOP, 0}, {BOTTOM, 0}};
  EXPECT_EQ(lamp.element(1).picture, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    click_row(battery, BATTERY_ROW_Y, c.row, 16);
    host_.frame();
    EXPECT_EQ(lamp.element(1).picture, c.picture);
    EXPECT_EQ(lamp.element(1).bitmap, 4210u + c.picture);
  }
}

// ---------------------------------------------------------------------------
// Landing and taxi lights.

TEST_P(Lights, LightSwitchBringsTheLightsInStepInOrder) {
  const KeyEvent landing{LANDING_TOGGLE, 0}, taxi{TAXI_TOGGLE, 0};
  // Up turns on a landing light that reads exactly 0, and only in that same update turns off a
  // taxi light reading exactly 1. Down does the same with the roles swapped. The centre turns off
  // each light reading exactly 1, landing first; the vectors compare order, so taxi before landing
  // would fail.
  struct Case {
    Row row;
    double landing_light, taxi_light;
    std::vector<KeyEvent> sent;
    const char* why;
  } cases[] = {
      {TOP, 0, 0, {landing}, "landing lights on"},
      {TOP, 0, 1, {landing, taxi}, "landing on, then taxi off"},
      {TOP, 1, 1, {}, "landing already on: the taxi light stays on"},
      {TOP, 1, 0, {}, "in step"},
      {TOP, 0, 0.5, {landing}, "a taxi light not exactly on is left"},
      {BOTTOM, 1, 0, {taxi, landing}, "taxi on, then landing off"},
      {BOTTOM, 0, 0, {taxi}, "taxi lights on"},
      {BOTTOM, 1, 1, {}, "taxi already on: the landing light stays on"},
      {BOTTOM, 0.5, 0.5, {}, "neither exactly off nor on"},
      {MIDDLE, 1, 1, {landing, taxi}, "both off, landing first"},
      {MIDDLE, 0, 1, {taxi}, ""},
      {MIDDLE, 1, 0, {landing}, ""},
      {MIDDLE, 0, 0, {}, "in step"},
      {MIDDLE, 2, 0.99, {}, "only lights reading exactly 1 are switched off"},
  };
  Placement& p = shown("Land_Taxi_Lights_Switch");
  EXPECT_EQ(host_.cursor_at(p, 20, 50), CURSOR_HAND);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The click comes before the readings are set, so the next frame sees both the new lever and
    // the new readings.
    click_row(p, LIGHT_ROW_Y, c.row, 19);
    host_.sim().set(LANDING_LIGHTS, c.landing_light);
    host_.sim().set(TAXI_LIGHTS, c.taxi_light);
    // Drops anything queued before the frame, so only that frame's events are compared.
    take_events(host_);
    host_.frame();
    EXPECT_EQ(p.element(1).picture, c.row == TOP ? 1 : c.row == BOTTOM ? 2 : 0);
    EXPECT_EQ(take_events(host_), c.sent);
    host_.frame();
    // Nothing records what was sent: while the readings stay the same, the same toggles go out
    // again on each update.
    EXPECT_EQ(take_events(host_), c.sent) << "again next update while the lights read the same";
  }
}

TEST_P(Lights, LightSwitchStartsOffAndDrivesTheLightsOff) {
  host_.sim().set(LANDING_LIGHTS, 1);
  host_.sim().set(TAXI_LIGHTS, 1);
  Placement& p = shown("Land_Taxi_Lights_Switch");
  EXPECT_EQ(p.element(1).picture, 0);
  // The lever starts at the centre whatever the lights read, and the first frame after install
  // already turns both lit lights off, landing first.
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{LANDING_TOGGLE, 0}, {TAXI_TOGGLE, 0}}));
}

// Every click on the light switch clicks, the position already set included;
// a click while the last one still sounds does not start it over.
TEST_P(Lights, LightSwitchClicksOnEveryClick) {
  Placement& p = shown("Land_Taxi_Lights_Switch");
  // TOP and MIDDLE are each clicked twice, so the second click of each lands on the position
  // already set and must still sound.
  for (Row row : {TOP, TOP, MIDDLE, MIDDLE, BOTTOM}) {
    size_t heard = clicks_heard();
    click_row(p, LIGHT_ROW_Y, row, 19);
    host_.frames(10);
    testing_support::wait_for_real_sounds(host_);
    EXPECT_EQ(clicks_heard(), heard + with_device(1u));
  }
  // Two clicks with no frame between them fall within one sound, so only one start is counted.
  size_t heard = clicks_heard();
  click_row(p, LIGHT_ROW_Y, TOP, 19);
  click_row(p, LIGHT_ROW_Y, MIDDLE, 19);
  EXPECT_EQ(clicks_heard(), heard + with_device(1u)) << "two clicks within the sound's length";
  host_.frame();
  EXPECT_EQ(p.element(1).picture, 0) << "the lever still moved";
}

// Each switch owns a device and its click, loaded at install and given back at
// kill.
TEST_P(Lights, SwitchesLoadTheirClickAndReleaseIt) {
  panelbench::BenchPlatform& sound = host_.bench_platform();
  for (const char* gauge : {"Battery_Switch", "Land_Taxi_Lights_Switch"}) {
    SCOPED_TRACE(gauge);
    // Counts taken before install, so each gauge is checked for one new device, a lookup of only
    // CLICK_WAVE, one live buffer, and no buffer or device left after removal.
    size_t devices = sound.calls_of(SoundOp::create_device).size();
    size_t found = sound.calls_of(SoundOp::find_resource).size();
    Placement& p = shown(gauge);
    EXPECT_EQ(sound.calls_of(SoundOp::create_device).size(), devices + 1);
    std::vector<uint32_t> looked_for;
    for (const auto& c : sound.calls_of(SoundOp::find_resource)) looked_for.push_back(c.wave_id);
    EXPECT_EQ(std::vector<uint32_t>(looked_for.begin() + long(found), looked_for.end()),
              with_device(std::vector<uint32_t>{CLICK_WAVE}));
    EXPECT_EQ(sound.live_buffers(), with_device(1u));
    host_.remove(p);
    // The last recorded sound call after removal goes through with_device: release_device in the
    // first case, create_device in the second.
    EXPECT_EQ(sound.calls().back().op,
              with_device(SoundOp::release_device, SoundOp::create_device));
    EXPECT_EQ(sound.live_buffers(), 0u);
    EXPECT_EQ(sound.live_devices(), 0u);
  }
}

// Without sound the switches move, interlock and drive the lights as before.
// Under Wine this runs with the null sound device and with none.
TEST_P(Lights, SwitchesWorkWithoutSound) {
  // Device creation fails for every install in this test, so neither switch gets a click buffer.
  host_.bench_platform().fail(SoundOp::create_device);
  Placement& battery = shown("Battery_Switch");
  Placement& lights = shown("Land_Taxi_Lights_Switch");
  // Down first, then the top box. The interlock keeps the lever down, so the top click changes
  // nothing.
  click_row(battery, BATTERY_ROW_Y, BOTTOM, 16);
  click_row(battery, BATTERY_ROW_Y, TOP, 16);
  click_row(lights, LIGHT_ROW_Y, BOTTOM, 19);
  take_events(host_);
  host_.frame();
  EXPECT_EQ(battery.element(1).picture, 2) << "down, and not straight up from there";
  EXPECT_EQ(lights.element(1).picture, 2);
  // The light lever at the bottom sends only the taxi toggle; the lights are not set in this test.
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{TAXI_TOGGLE, 0}}));
  EXPECT_TRUE(host_.bench_platform().started_sounds().empty());
  EXPECT_EQ(host_.bench_platform().live_buffers(), 0u);
  host_.remove(battery);
  host_.remove(lights);
}

// ---------------------------------------------------------------------------
// Lamps.

TEST_P(Lights, LampsLightFromTheirThresholds) {
  // The speedbrake lamp lights from 10000 up and the reverser lamp from 0.5; below these the lamp
  // is hidden, picture -1. The boom lamp is always drawn and switches from picture 0 to 1 at 0.05,
  // with -1 reading as 0.
  struct Case {
    const char* gauge;
    uint32_t token;
    double value;
    int picture;
  } cases[] = {
      {"Speedbrake_Light", SPEEDBRAKE, 9999.9, -1},
      {"Speedbrake_Light", SPEEDBRAKE, 10000, 0},
      {"Speedbrake_Light", SPEEDBRAKE, 16383, 0},
      {"Thrust_Reverser_Light", REVERSER_1, 0.49, -1},
      {"Thrust_Reverser_Light", REVERSER_1, 0.5, 0},
      {"Boom_Lamp", BOOM, 0.049, 0},
      {"Boom_Lamp", BOOM, 0.05, 1},
      {"Boom_Lamp", BOOM, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gauge << " at " << c.value);
    // The value is set before install, so the first frame already draws from it.
    host_.sim().set(c.token, c.value);
    Placement& p = shown(c.gauge);
    const ElementState& lamp = p.element(1);
    EXPECT_EQ(lamp.picture, c.picture);
    EXPECT_EQ(lamp.visible, c.picture >= 0);
    if (c.picture >= 0) {
      // The drawn bitmap is the icon's first bitmap plus the picture.
      EXPECT_EQ(lamp.bitmap, lamp.element->resource_id + c.picture);
    }
    host_.remove(p);
  }
}

// One reverser lamp per engine: each placement follows its own engine's
// reverser and no other.
TEST_P(Lights, ReverserLampPerEngine) {
  Placement* lamps[4];
  const char* digits[] = {"1", "2", "3", "4"};
  // The parameter strings "1" to "4" give four placements, each expected to read its own engine's
  // reverser token.
  for (int i = 0; i < 4; ++i) lamps[i] = &shown("Thrust_Reverser_Light", digits[i]);
  for (int deployed = 0; deployed < 4; ++deployed) {
    SCOPED_TRACE(deployed + 1);
    for (int i = 0; i < 4; ++i)
      host_.sim().set(REVERSER_1 + ENGINE_STRIDE * i, i == deployed ? 1 : 0);
    host_.frame();
    for (int i = 0; i < 4; ++i) {
      const auto& icon = *reinterpret_cast<const ELEMENT_ICON_T*>(lamps[i]->element(1).element);
      // Lamp 4 reads 641 + 19 * 3 = 698.
      EXPECT_EQ(icon.source_var.id, REVERSER_1 + ENGINE_STRIDE * i);
      EXPECT_EQ(lamps[i]->element(1).visible, i == deployed) << "lamp " << i + 1;
    }
  }
  EXPECT_EQ(host_.tooltip_at(*lamps[3], 20, 10), 43557u);
}

// ---------------------------------------------------------------------------
// Oil pressure lamps, and the tanker's alert.

// Engine 1 keeps its state between 6192 and 7220 psf; the others light at or
// below a single pressure.
TEST_P(Lights, LowOilPressureLightsAndEngineOnesBand) {
  // All four pressures start at 8000 before install, so every lamp starts dark.
  for (uint32_t token : OIL_PRESSURE) host_.sim().set(token, 8000);
  Placement& p = shown("Low_Oil_Press_Light");
  // Steps run in order on one placement, so engine 1's band remembers where it came from. 7000
  // stays dark after 8000 but stays lit after 6192. The other engines light at or below 6170, 6180
  // and 6200 and go dark just above, as engine 4 does at 6500.
  struct Step {
    int engine;
    double psf;
    bool lit;
    const char* why;
  } steps[] = {
      {1, 8000, false, "normal"},
      {1, 7000, false, "inside the band from above: stays dark"},
      {1, 6192.01, false, ""},
      {1, 6192, true, "lights at 6192"},
      {1, 7000, true, "inside the band from below: stays lit"},
      {1, 7220, true, "7220 is still inside"},
      {1, 7220.01, false, "out above 7220"},
      {1, 100, true, ""},
      {2, 6170.01, false, ""},
      {2, 6170, true, ""},
      {3, 6180.01, false, ""},
      {3, 6180, true, ""},
      {4, 6200.01, false, ""},
      {4, 6200, true, ""},
      {4, 6500, false, "no band on engine 4"},
  };
  // Expected state of all four lamps, so each step also checks that the lamps it does not touch
  // keep their state.
  bool lit[4] = {};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "engine " << s.engine << " at " << s.psf << " " << s.why);
    host_.sim().set(OIL_PRESSURE[s.engine - 1], s.psf);
    lit[s.engine - 1] = s.lit;
    host_.frame();
    for (size_t lamp = 0; lamp < 4; ++lamp)
      EXPECT_EQ(p.element(lamp + 1).visible, lit[lamp]) << "lamp " << lamp + 1;
  }
}

// A separate fixture name, run below with RUN_ON_TANKER_MODULE instead of RUN_ON_MAIN_MODULES.
class TankerLights : public Lights {};

// The alert latches at an engine's floor while the engine turns and lets go
// when the pressure is back above 50 psi (7200 psf) or N2 falls below 2 %.
TEST_P(TankerLights, LowOilPressureAlertAnnunciatesOnlyOnATurningEngine) {
  Placement& p = shown("Low_Oil_Press_Alert");
  // On engine 1, with floor 1584: N2 at 2 and pressure 0 latch the alert. 5000 after the release
  // is above the floor, so it stays out; -1 is below it and latches again. N2 of 1.5 releases it
  // even at 6000.
  struct Step {
    double n2, psf;
    bool lit;
    const char* why;
  } steps[] = {
      {0, 0, false, "shut down: nothing"},
      {1.99, 0, false, "still below 2 %"},
      {2, 0, true, "turning at 2 % without pressure: lit"},
      {25, 3000, true, "pressure building during the start: stays lit"},
      {60, 7200, true, "50 psi is not yet back"},
      {60, 7200.01, false, "above 50 psi: out"},
      {60, 5000, false, "low but above the floor: stays out"},
      {60, -1, true, "at or below the floor on a running engine: lit"},
      {100, 6000, true, "latched while below 50 psi"},
      {1.5, 6000, false, "spun down: out"},
      {0, 0, false, "stays out on the stopped engine"},
  };
  // Per-engine pressure in psf at or below which a turning engine's alert latches.
  const double floors[] = {1584, 1570, 1590, 1580};
  for (int engine = 0; engine < 4; ++engine) {
    SCOPED_TRACE(engine + 1);
    // Before each engine, all four run at N2 60 and 8000 psf, which is above 7200. That releases
    // any latch the previous engine left, so only the engine under test can light.
    for (int i = 0; i < 4; ++i) {
      host_.sim().set(N2[i], 60);
      host_.sim().set(OIL_PRESSURE[i], 8000);
    }
    host_.frame();
    for (const Step& s : steps) {
      SCOPED_TRACE(s.why);
      host_.sim().set(N2[engine], s.n2);
      host_.sim().set(OIL_PRESSURE[engine], s.psf);
      host_.frame();
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.element(size_t(i + 1)).visible, i == engine && s.lit) << "alert " << i + 1;
    }
    // The last step left this engine stopped and unlatched. At N2 60, a pressure 0.01 above its
    // floor must not latch, while exactly the floor must.
    host_.sim().set(N2[engine], 60);
    host_.sim().set(OIL_PRESSURE[engine], floors[engine] + 0.01);
    host_.frame();
    EXPECT_FALSE(p.element(size_t(engine + 1)).visible) << "just above the floor";
    host_.sim().set(OIL_PRESSURE[engine], floors[engine]);
    host_.frame();
    EXPECT_TRUE(p.element(size_t(engine + 1)).visible) << "at the floor";
  }
}

RUN_ON_MAIN_MODULES(Lights);
RUN_ON_TANKER_MODULE(TankerLights);

}  // namespace
