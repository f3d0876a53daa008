// The supplementary module's altitude alerter (ALT_ALERT) and its DEBUG
// readout: element chains, knobs, selector, window button and the minimums
// light.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support.h"

using panelbench::Placement;
using testing_support::expect_head;
using testing_support::with_device;

namespace {

constexpr uint32_t TOKEN_TICK = 1;              // changes every simulator tick
constexpr uint32_t TOKEN_VERTICAL_SPEED = 65;   // feet per minute / 0.7689
constexpr uint32_t TOKEN_ALTITUDE = 74;         // feet
constexpr uint32_t TOKEN_AIRSPEED = 551;        // feet per second
constexpr uint32_t TOKEN_NOSE_GEAR = 332;       // 0 up .. 16383 down
constexpr uint32_t TOKEN_RADIO_ALTITUDE = 614;  // metres
constexpr double FEET_PER_METRE = 3.2808399;
constexpr uint32_t MINIMUMS_LIGHT = 10040;

// Centres of the alerter's areas, gauge pixels.
enum Area { DECREASE, INCREASE, SELECTOR, WINDOW_BUTTON };
constexpr PIXPOINT kAreaCentre[] = {{369, 146}, {408, 146}, {721, 146}, {182, 154}};

class Alerter : public testing_support::ModuleTest {
 protected:
  // SERVER first: it works out the radio altitude the alerter reads in the same frame.
  Alerter()
      : ModuleTest("tarnel"),
        server_(host_.add(module_, "SERVER")),
        alert_(host_.add(module_, "ALT_ALERT")) {}

  bool click(Area area, uint32_t action = MOUSE_LEFTSINGLE) {
    return host_.click(alert_, kAreaCentre[area].x, kAreaCentre[area].y, action);
  }
  // The radio altitude in feet as the module works it out: 5 ft less than the altimeter.
  bool light_at(double radio_altitude) {
    host_.sim().set(TOKEN_RADIO_ALTITUDE, (radio_altitude + 5) / FEET_PER_METRE);
    host_.frame();
    return alert_.element_by_bitmap(MINIMUMS_LIGHT).visible;
  }
  // The minimum descent altitude, seen through the light: it burns from there
  // up to 210 ft above.
  void expect_minimums(double feet) {
    EXPECT_FALSE(light_at(feet - 0.5)) << "below " << feet;
    EXPECT_TRUE(light_at(feet + 0.5)) << "just above " << feet;
    EXPECT_TRUE(light_at(feet + 209.5)) << "209.5 ft above " << feet;
    EXPECT_FALSE(light_at(feet + 210.5)) << "210.5 ft above " << feet;
  }

  Placement& server_;
  Placement& alert_;
};

TEST_F(Alerter, ElementChainsAndAreas) {
  struct Head {
    const char* gauge;
    size_t element;
    uint32_t kind, bitmap;
    int32_t x, y;
    uint32_t flags;
  };
  // clang-format off
  const Head heads[] = {
      {"ALT_ALERT", 0, ELEMENT_STATIC_IMAGE, 10036, 0,   0,   0x3},
      {"ALT_ALERT", 1, ELEMENT_STATIC_IMAGE, 10038, 449, 100, 0x24},
      {"ALT_ALERT", 2, ELEMENT_ICON,         10040, 690, 119, 0x7},
      {"DEBUG",     0, ELEMENT_STATIC_IMAGE, 4372,  0,   0,   0x1},
      {"DEBUG",     1, ELEMENT_STATIC_IMAGE, 4374,  20,  38,  0x24},
  };
  // clang-format on
  Placement& debug = host_.add(module_, "DEBUG");
  for (const Head& h : heads) {
    SCOPED_TRACE(std::string(h.gauge) + " element " + std::to_string(h.element));
    Placement& p = std::string(h.gauge) == "DEBUG" ? debug : alert_;
    expect_head(*p.element(h.element).element, h.kind, h.bitmap, h.x, h.y, h.flags);
  }
  EXPECT_EQ(alert_.elements().size(), 3u);
  EXPECT_EQ(debug.elements().size(), 2u);
  EXPECT_TRUE(alert_.element(2).element->image_flags & IMAGE_HIDDEN) << "the light starts hidden";

  for (Area area : {DECREASE, INCREASE, SELECTOR, WINDOW_BUTTON})
    EXPECT_NE(host_.cursor_at(alert_, kAreaCentre[area].x, kAreaCentre[area].y), CURSOR_NONE);
  EXPECT_EQ(host_.cursor_at(alert_, kAreaCentre[DECREASE].x, kAreaCentre[DECREASE].y),
            CURSOR_DOWNARROW);
  EXPECT_EQ(host_.cursor_at(alert_, kAreaCentre[INCREASE].x, kAreaCentre[INCREASE].y),
            CURSOR_UPARROW);
  EXPECT_EQ(host_.cursor_at(debug, 180, 180), CURSOR_HAND);
  EXPECT_TRUE(host_.click(debug, 180, 180)) << "the readout's area takes clicks";
  EXPECT_TRUE(host_.sim().key_events().empty());
  EXPECT_TRUE(host_.sim().window_toggles().empty());
}

// The knobs act on the minimum descent altitude with the selector at 2 and
// on the target altitude with it at 1. Only exactly a left click (100 ft) or
// a right click (1000 ft) steps them; the selector turns on every call.
struct Step {
  Area area;
  uint32_t action = MOUSE_LEFTSINGLE;
  int times = 1;
  int repeats = 0;  // while held
};
struct KnobCase {
  const char* why;
  std::vector<Step> steps;
  double minimums;
};

// clang-format off
const KnobCase kKnobCases[] = {
    {"the knobs start on the target altitude", {{INCREASE, MOUSE_RIGHTSINGLE, 2}, {DECREASE}}, 200},
    {"100 ft steps",                           {{SELECTOR}, {INCREASE, MOUSE_LEFTSINGLE, 3}, {DECREASE}}, 400},
    {"1000 ft steps",                          {{SELECTOR}, {INCREASE, MOUSE_RIGHTSINGLE, 2}, {DECREASE, MOUSE_RIGHTSINGLE}}, 1200},
    {"below 0 becomes 0",                      {{SELECTOR}, {DECREASE, MOUSE_LEFTSINGLE, 3}, {INCREASE}}, 100},
    {"a 1000 ft step below 0 too",             {{SELECTOR}, {DECREASE, MOUSE_RIGHTSINGLE}, {INCREASE}}, 100},
    {"14900 + 1000 stops at 15000",            {{SELECTOR}, {INCREASE, MOUSE_RIGHTSINGLE, 14}, {INCREASE, MOUSE_LEFTSINGLE, 7}, {INCREASE, MOUSE_RIGHTSINGLE}}, 15000},
    {"held knobs step once",                   {{SELECTOR}, {INCREASE, MOUSE_RIGHTSINGLE, 1, 3}, {DECREASE, MOUSE_LEFTSINGLE, 1, 3}}, 1100},
    {"the selector goes back to the target",   {{SELECTOR, MOUSE_LEFTSINGLE, 2}, {INCREASE}}, 200},
    {"a right click turns the selector",       {{SELECTOR, MOUSE_RIGHTSINGLE}, {INCREASE}}, 300},
    {"a held selector turns on every repeat",  {{SELECTOR, MOUSE_LEFTSINGLE, 1, 1}, {INCREASE}}, 200},
};
// clang-format on

void PrintTo(const KnobCase& c, std::ostream* out) { *out << c.why; }

class AlerterKnobs : public Alerter, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(AlerterKnobs, SetTheSelectedAltitudeWithinLimits) {
  for (const Step& step : GetParam().steps)
    for (int i = 0; i < step.times; ++i) {
      ASSERT_TRUE(
          host_.press(alert_, kAreaCentre[step.area].x, kAreaCentre[step.area].y, step.action));
      for (int r = 0; r < step.repeats; ++r) EXPECT_TRUE(host_.repeat());
      host_.release();
    }
  expect_minimums(GetParam().minimums);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlerterKnobs, ::testing::ValuesIn(kKnobCases),
                         [](const ::testing::TestParamInfo<KnobCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

TEST_F(Alerter, WindowButtonTogglesWindow4000OnLeftClicks) {
  host_.sim().add_window(4000);
  EXPECT_TRUE(click(WINDOW_BUTTON));
  EXPECT_TRUE(host_.sim().window_open(4000));
  EXPECT_FALSE(click(WINDOW_BUTTON, MOUSE_RIGHTSINGLE));
  EXPECT_TRUE(click(WINDOW_BUTTON));
  EXPECT_FALSE(host_.sim().window_open(4000));
  EXPECT_EQ(host_.sim().window_toggles(), std::vector<uint32_t>(2, 4000));
}

// A gauge whose chain ends early: showing or hiding the light finds no
// element and leaves the others as they were.
TEST_F(Alerter, ShowingBeyondTheChainChangesNothing) {
  ELEMENT_HEADER* surface = alert_.element(1).element;
  ELEMENT_HEADER* light = alert_.element(2).element;
  surface->next_element = nullptr;
  const uint32_t face_flags = alert_.element(0).element->image_flags;
  const uint32_t surface_flags = surface->image_flags & ~IMAGE_ON_SCREEN;
  for (double ra : {300.0, 1000.0}) {
    light_at(ra);
    EXPECT_EQ(alert_.element(0).element->image_flags, face_flags);
    EXPECT_EQ(surface->image_flags & ~IMAGE_ON_SCREEN, surface_flags);
    EXPECT_TRUE(light->image_flags & IMAGE_HIDDEN);
  }
}

// The alerter's calls, heard through the sound player: each update's request
// is played by SERVER at the start of the next frame. Natively the bench
// records every file the player opens, found or not.
struct Update {
  double altitude;
  double nose_gear;
  const char* call;  // the file the update asks for, or "" for none
};
struct AlertCase {
  const char* why;
  int target_thousands;
  std::vector<Update> updates;
};

// clang-format off
const AlertCase kAlertCases[] = {
    {"target 0 never arms",          0,  {{1500, 0, ""}, {900, 0, ""}, {0, 0, ""}}},
    {"arms inside 1000 ft, gear up", 10, {{9000, 0, ""}, {9000.5, 0, "Altitude"}, {9000.5, 0, ""}}},
    {"not with the gear moving",     10, {{9500, 1, ""}, {9500, 0, "Altitude"}}},
    {"not below 1000 ft",            1,  {{999, 0, ""}, {1000, 0, "Altitude"}}},
    {"capture on the next update",   10, {{10100, 0, "Altitude"}, {10100, 0, "Approaching"}, {10100, 0, ""}}},
    {"below 1000 ft disarms",        1,  {{1000, 0, "Altitude"}, {999, 0, ""}, {1000, 0, "Altitude"}}},
    {"gear moving disarms",          10, {{9500, 0, "Altitude"}, {9500, 1, ""}, {9500, 0, "Altitude"}}},
    {"no capture with gear moving",  10, {{9500, 0, "Altitude"}, {10000, 1, ""}, {10000, 0, "Altitude"}}},
    {"deviation beyond 300 ft",      10, {{10000, 0, "Altitude"}, {10000, 0, "Approaching"}, {10300, 0, ""}, {9699.5, 0, "Deviation"}, {9600, 0, ""}}},
    {"back inside 200 ft re-arms",   10, {{10000, 0, "Altitude"}, {10000, 0, "Approaching"}, {10400, 0, "Deviation"}, {10199.5, 0, ""}, {10199.5, 0, "Altitude"}}},
    {"beyond 1100 ft re-arms",       10, {{10000, 0, "Altitude"}, {10000, 0, "Approaching"}, {11000, 0, "Deviation"}, {11100, 0, ""}, {11100.5, 0, ""}, {10500, 0, "Altitude"}}},
    {"gear down ends a capture",     10, {{10000, 0, "Altitude"}, {10000, 0, "Approaching"}, {10000, 16000, ""}, {10000, 0, ""}, {10000, 16001, ""}, {10000, 0, "Altitude"}}},
    {"gear down after a deviation",  10, {{10000, 0, "Altitude"}, {10000, 0, "Approaching"}, {10400, 16001, "Deviation"}, {10400, 0, "Altitude"}}},
};
// clang-format on

void PrintTo(const AlertCase& c, std::ostream* out) { *out << c.why; }

class AlerterCalls : public Alerter, public ::testing::WithParamInterface<AlertCase> {
 protected:
  // The alerter file the player opened in the last frame, or "".
  std::string opened_call() {
    const auto& opens = host_.bench_platform().file_opens();
    std::string call;
    for (size_t i = seen_opens_; i < opens.size(); ++i) {
      const std::string& path = opens[i].path;
      size_t name = path.rfind('\\');
      call = path.substr(name + 1, path.size() - name - 1 - 4);  // no ".wav"
    }
    seen_opens_ = opens.size();
    return call;
  }
  size_t seen_opens_ = 0;
};

// Without a sound device nothing is opened, and the alerter carries on.
TEST_P(AlerterCalls, FollowTheAltitude) {
  for (int i = 0; i < GetParam().target_thousands; ++i) click(INCREASE, MOUSE_RIGHTSINGLE);
  host_.sim().set(TOKEN_ALTITUDE, 0);
  host_.frame();
  opened_call();
  const std::vector<Update>& updates = GetParam().updates;
  for (size_t i = 0; i < updates.size(); ++i) {
    host_.sim().set(TOKEN_ALTITUDE, updates[i].altitude);
    host_.sim().set(TOKEN_NOSE_GEAR, updates[i].nose_gear);
    host_.frame();
    if (i > 0) {
      EXPECT_EQ(opened_call(), with_device(std::string(updates[i - 1].call))) << "update " << i - 1;
    }
  }
  host_.remove(alert_);
  host_.frame();
  EXPECT_EQ(opened_call(), with_device(std::string(updates.back().call))) << "the last update";
  testing_support::expect_silent_run(host_.bench_platform());
}

INSTANTIATE_TEST_SUITE_P(Cases, AlerterCalls, ::testing::ValuesIn(kAlertCases),
                         [](const ::testing::TestParamInfo<AlertCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

// On an approach with the callouts running in SERVER: the light burns from
// 210 ft above minimums until the 100-above call, and after the minimums call
// flashes six times, on every fourth of the 18 tick phases.
class MinimumsLight : public Alerter {
 protected:
  MinimumsLight() {
    host_.sim().set(TOKEN_VERTICAL_SPEED, -1000 / 0.7689468503937007);
    host_.sim().set(TOKEN_AIRSPEED, 150 / 0.5924837511331251);
  }
  // A frame in which the simulator ticked; returns the tick count so far.
  int tick_frame() {
    host_.sim().set(TOKEN_TICK, ++ticks_);
    host_.frame();
    return ticks_;
  }
  int ticks_ = 0;
};

TEST_F(MinimumsLight, BurnsUntilTheHundredAboveCall) {
  struct Point {
    double radio_altitude;
    bool lit;
    const char* why;
  };
  // clang-format off
  const Point descent[] = {
      {420,   false, "more than 210 ft above minimums"},
      {410.5, false, "just above the band"},
      {409.5, true,  "inside the band"},
      {311,   true,  "above the 100-above call"},
      {309.5, false, "the 100-above call ends it"},
      {250,   false, "latched"},
      {1300,  false, "a go-around re-arms the calls"},
      {400,   true,  "burning again on the next approach"},
  };
  // clang-format on
  for (const Point& p : descent) EXPECT_EQ(light_at(p.radio_altitude), p.lit) << p.why;
}

TEST_F(MinimumsLight, FlashesSixTimesAfterTheMinimumsCall) {
  constexpr int kPhases = 18;
  host_.sim().set(TOKEN_RADIO_ALTITUDE, (300 + 5) / FEET_PER_METRE);
  tick_frame();  // the 100-above call
  host_.sim().set(TOKEN_RADIO_ALTITUDE, (210 + 5) / FEET_PER_METRE);
  std::vector<int> lit, expected;
  for (int i = 0; i < 4 * kPhases; ++i) {
    int tick = tick_frame();  // the minimums call on the first
    int phase = tick % kPhases;
    if (phase % 4 == 0 && phase <= 12 && expected.size() < 6) expected.push_back(tick);
    if (alert_.element_by_bitmap(MINIMUMS_LIGHT).visible) lit.push_back(tick);
  }
  EXPECT_EQ(lit, expected);
}

// The text gauges: the text service's start-up, the strings each draws on
// its surface (recorded by the bench natively) and the ink they leave (real
// GDI+ under Wine, cairo natively).
class TextGauges : public testing_support::ModuleTest {
 protected:
  TextGauges() : ModuleTest("tarnel") {}
  panelbench::BenchPlatform& bench() { return host_.bench_platform(); }
};

TEST_F(TextGauges, TextServiceRunsFromTheFirstConnectToTheLastDisconnect) {
  Placement& debug = host_.add(module_, "DEBUG");
  EXPECT_EQ(bench().text_startups(), 1u) << "DEBUG alone starts it";
  Placement& alert = host_.add(module_, "ALT_ALERT");
  EXPECT_EQ(bench().text_startups(), 1u) << "one start-up serves both";
  host_.remove(debug);
  EXPECT_EQ(bench().live_text_tokens(), 1u) << "ALT_ALERT still connected";
  host_.remove(alert);
  EXPECT_EQ(bench().text_shutdowns(), 1u);
  EXPECT_EQ(bench().live_text_tokens(), 0u);
  host_.install(alert);
  EXPECT_EQ(bench().text_startups(), 2u);
  host_.remove(alert);
  EXPECT_EQ(bench().live_text_tokens(), 0u);
}

struct ExpectedText {
  const char* text;
  const char* family;
  float pixels;
  bool right_to_left;
  PlatformTextBox box;
};

void expect_texts(const std::vector<panelbench::TextDraw>& draws,
                  const std::vector<ExpectedText>& expected, uint32_t argb) {
  ASSERT_EQ(draws.size(), expected.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(draws[i].text, expected[i].text);
    EXPECT_EQ(draws[i].family, expected[i].family);
    EXPECT_EQ(draws[i].pixels, expected[i].pixels);
    EXPECT_EQ(draws[i].argb, argb);
    EXPECT_EQ(draws[i].right_to_left, expected[i].right_to_left);
    EXPECT_EQ(draws[i].box.x, expected[i].box.x);
    EXPECT_EQ(draws[i].box.y, expected[i].box.y);
    EXPECT_EQ(draws[i].box.width, expected[i].box.width);
    EXPECT_EQ(draws[i].box.height, expected[i].box.height);
  }
}

// The readout's yellow text, told from its cleared background.
bool yellow_in(const panelbench::SurfacePixels& pixels) {
  for (uint32_t argb : pixels.argb) {
    uint32_t red = (argb >> 16) & 0xff, green = (argb >> 8) & 0xff, blue = argb & 0xff;
    if (red >= 0xc0 && green >= 0xc0 && blue < 0x60) return true;
  }
  return false;
}

// The readout still draws after the alerter, which started the text service,
// has disconnected: its first drawing comes after that.
TEST_F(TextGauges, DebugDrawsAfterTheAlerterLeaves) {
  Placement& alert = host_.add(module_, "ALT_ALERT");
  Placement& debug = host_.add(module_, "DEBUG");
  host_.remove(alert);
  EXPECT_FALSE(yellow_in(panelbench::surface_pixels(debug.element(1))));
  host_.frame();
  EXPECT_TRUE(yellow_in(panelbench::surface_pixels(debug.element(1))));
}

// DEBUG placed without the alerter still starts the text service and writes
// its five lines.
TEST_F(TextGauges, DebugAloneWritesItsFiveLines) {
  Placement& debug = host_.add(module_, "DEBUG");
  host_.frame();
  EXPECT_TRUE(yellow_in(panelbench::surface_pixels(debug.element(1))));
  const auto& draws = bench().text_draws();
  // clang-format off
  expect_texts(draws, {
      {"MDA_ALT=200",       "Arial", 14, false, {0, 0,  0, 0}},
      {"RA=0",              "Arial", 14, false, {0, 15, 0, 0}},
      {"T_ALT=0",           "Arial", 14, false, {0, 30, 0, 0}},
      {"mda_alt_flash=0",   "Arial", 14, false, {0, 45, 0, 0}},
      {"snd_appr_min_fl=0", "Arial", 14, false, {0, 60, 0, 0}},
  }, 0xffffff00);
  // clang-format on
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws[0].surface.x, 148);
  EXPECT_EQ(draws[0].surface.y, 185);
  EXPECT_EQ(draws[0].design_width, 330);
  EXPECT_EQ(draws[0].design_height, 310);
  EXPECT_EQ(draws[0].clear_argb, 0x0072bd61u);
}

// 35000 ft on top, 200 ft below; "MDA" only while the knobs set the minimums.
TEST_F(TextGauges, AlerterWritesBothAltitudes) {
  Placement& alert = host_.add(module_, "ALT_ALERT");
  for (int i = 0; i < 35; ++i) host_.click(alert, 408, 146, MOUSE_RIGHTSINGLE);
  constexpr ExpectedText target = {"35000", "Quartz", 30, true, {40, 0, 125, 30}};
  constexpr ExpectedText feet = {"FT", "Arial", 20, false, {160, 10, 0, 0}};
  constexpr ExpectedText label = {"MDA", "Arial", 20, false, {40, 45, 0, 0}};
  constexpr ExpectedText minimums = {"200", "Quartz", 30, true, {85, 40, 90, 40}};
  host_.frame();
  expect_texts(bench().text_draws(), {target, feet, minimums}, 0xffb3b0a2);
  ASSERT_FALSE(bench().text_draws().empty());
  const panelbench::TextDraw& first = bench().text_draws()[0];
  EXPECT_EQ(first.surface.x, 190);
  EXPECT_EQ(first.surface.y, 90);
  EXPECT_EQ(first.design_width, 190);
  EXPECT_EQ(first.design_height, 90);
  EXPECT_EQ(first.clear_argb, 0u);

  host_.click(alert, 721, 146);
  bench().clear_text_draws();
  host_.frame();
  expect_texts(bench().text_draws(), {target, feet, label, minimums}, 0xffb3b0a2);
}

// The target altitude stops at 50000 ft: sixteen more 1000 ft steps from
// 35000 and a 100 ft step still show 50000.
TEST_F(TextGauges, TargetAltitudeStopsAt50000) {
  Placement& alert = host_.add(module_, "ALT_ALERT");
  for (int i = 0; i < 51; ++i) host_.click(alert, 408, 146, MOUSE_RIGHTSINGLE);
  host_.click(alert, 408, 146);
  host_.frame();
  ASSERT_FALSE(bench().text_draws().empty());
  EXPECT_EQ(bench().text_draws()[0].text, "50000");
}

// The host copies the surface anew after every draw, even one that found
// no surface to draw on.
TEST_F(TextGauges, EveryDrawMarksTheSurfaceForCopying) {
  for (const char* gauge : {"ALT_ALERT", "DEBUG"}) {
    SCOPED_TRACE(gauge);
    Placement& p = host_.add(module_, gauge);
    ELEMENT_HEADER& surface = *p.element(1).element;
    ASSERT_NE(surface.image, nullptr);
    void* context = surface.image->device_context;
    EXPECT_NE(context, nullptr);
    for (void* given : {context, static_cast<void*>(nullptr)}) {
      surface.image->device_context = given;
      surface.image_flags |= IMAGE_ON_SCREEN;
      bench().clear_text_draws();
      host_.frame();
      EXPECT_FALSE(surface.image_flags & IMAGE_ON_SCREEN);
      EXPECT_EQ(bench().text_draws().empty(), !given);
    }
    surface.image->device_context = context;
    host_.remove(p);
  }
}

// Ink: any pixel that is not the cleared black, design units being pixels on
// the alerter's surface.
bool ink_in(const panelbench::SurfacePixels& pixels, int left, int top, int right, int bottom) {
  for (int y = std::max(0, top); y < std::min(pixels.height, bottom); ++y)
    for (int x = std::max(0, left); x < std::min(pixels.width, right); ++x)
      if (pixels.at(x, y) & 0xffffff) return true;
  return false;
}

TEST_F(TextGauges, AlerterDigitsInkLiesInTheirBoxes) {
  Placement& alert = host_.add(module_, "ALT_ALERT");
  for (int i = 0; i < 35; ++i) host_.click(alert, 408, 146, MOUSE_RIGHTSINGLE);
  host_.frame();
  panelbench::SurfacePixels pixels = panelbench::surface_pixels(alert.element(1));
  ASSERT_EQ(pixels.width, 190);
  ASSERT_EQ(pixels.height, 90);
  EXPECT_TRUE(ink_in(pixels, 40, 0, 165, 30)) << "35000";
  EXPECT_FALSE(ink_in(pixels, 0, 0, 40, 30)) << "left of the target's box";
  EXPECT_FALSE(ink_in(pixels, 0, 40, 84, 90)) << "no MDA label";

  host_.click(alert, 721, 146);
  host_.frame();
  pixels = panelbench::surface_pixels(alert.element(1));
  EXPECT_TRUE(ink_in(pixels, 40, 40, 84, 90)) << "the MDA label";
}

}  // namespace
