// The supplementary module's altitude alerter (ALT_ALERT) and its DEBUG
// readout: element chains, knobs, selector, window button and the minimums
// light.
#include <string>
#include <vector>

#include "tests/support.h"

using panelbench::Placement;
using testing_support::expect_head;

namespace {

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
    host_.set(TOKEN_RADIO_ALTITUDE, (radio_altitude + 5) / FEET_PER_METRE);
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
  EXPECT_TRUE(host_.key_events().empty());
  EXPECT_TRUE(host_.window_toggles().empty());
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
  host_.add_window(4000);
  EXPECT_TRUE(click(WINDOW_BUTTON));
  EXPECT_TRUE(host_.window_open(4000));
  EXPECT_FALSE(click(WINDOW_BUTTON, MOUSE_RIGHTSINGLE));
  EXPECT_TRUE(click(WINDOW_BUTTON));
  EXPECT_FALSE(host_.window_open(4000));
  EXPECT_EQ(host_.window_toggles(), std::vector<uint32_t>(2, 4000));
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

}  // namespace
