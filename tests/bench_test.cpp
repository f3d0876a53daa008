// The bench host itself, on the tests' own fixture module: the element engine,
// failures, mouse dispatch and the service sequence.
#include <cmath>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include "bench/host/element_kinds.h"
#include "tests/support.h"

using panelbench::KeyEvent;
using testing_support::take_events;

namespace {

// Fixture that places the fixture module's "Elements" gauge for each test; element(i) reads the
// i-th drawn element state of that placement in tree order, and the enum below names those
// indices.
class ElementEngine : public testing_support::ModuleTest {
 protected:
  // The base class is built first, so host_ and module_ exist before gauge_ binds to the placement
  // that host_.add returns.
  ElementEngine() : ModuleTest("bench_fixture"), gauge_(host_.add(module_, "Elements")) {}
  panelbench::ElementState& element(size_t i) { return gauge_.element(i); }
  panelbench::Placement& gauge_;
};

// Indices of the ten element states in drawing order, FACE 0 to COUNTS 9; they match the kinds
// checked in DrawsTheTreeInOrder, where SCALED, PLAIN and LIMITED are the three needles and TEXT
// and COUNTS the two strings.
enum { FACE, SCALED, PLAIN, LIMITED, LAMP, SLIDER, DRUM, TEXT, SPRITE, COUNTS };

TEST_F(ElementEngine, DrawsTheTreeInOrder) {
  // A frame has to run before the element states are read; each index is then compared with the
  // kind expected at that place in the tree.
  host_.frame();
  ASSERT_EQ(gauge_.elements().size(), 10u);
  const uint32_t kinds[] = {
      ELEMENT_STATIC_IMAGE, ELEMENT_NEEDLE,       ELEMENT_NEEDLE, ELEMENT_NEEDLE, ELEMENT_ICON,
      ELEMENT_SLIDER,       ELEMENT_MOVING_IMAGE, ELEMENT_STRING, ELEMENT_SPRITE, ELEMENT_STRING};
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(element(i).element->element_type, kinds[i]) << i;
  EXPECT_EQ(element(FACE).image.dim.x, 200);
  EXPECT_EQ(gauge_.size().x, 200) << "mouse areas are sized by the installed background";
}

TEST_F(ElementEngine, NeedleFollowsItsScale) {
  // By these cases token 1's scale maps 0 to 0 and 10 to 90 degrees, so 5 lands halfway at 45, and
  // -5 carries the first segment's 9 degrees per unit down to -45, which wraps to 315.
  struct Case {
    double value;
    double angle;
    const char* why;
  } cases[] = {
      {0, 0, "first row points straight up"},
      {5, 45, "interpolated inside a segment"},
      {15, 135, "second segment"},
      {30, 270, "a row itself"},
      {35, 270, "a repeated point stops the needle"},
      {90, 270, "beyond the stop"},
      {-5, 315, "the first segment extends below the first row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(1, c.value);
    host_.frame();
    EXPECT_NEAR(element(SCALED).angle, c.angle, 1e-9);
  }
}

TEST_F(ElementEngine, NeedleWithoutScaleShowsDegrees) {
  // Token 2 drives the needle with no scale: the value is taken as degrees and wrapped into 0 up
  // to 360, so -30 reads 330.
  host_.sim().set(2, 123);
  host_.frame();
  EXPECT_DOUBLE_EQ(element(PLAIN).angle, 123);
  host_.sim().set(2, -30);
  host_.frame();
  EXPECT_DOUBLE_EQ(element(PLAIN).angle, 330);
}

TEST_F(ElementEngine, SweepLimitMovesAtMostItsDegreesPerUpdate) {
  host_.frame();  // the first update places the needle
  EXPECT_DOUBLE_EQ(element(LIMITED).angle, 0);
  host_.sim().set(3, 20);  // 180 degrees along the scale
  host_.frame();
  // With a step of 10 degrees per update, one frame moves from 0 to 10, sixteen more reach 170,
  // and of the next five only the first is needed to land on 180, where it stays.
  EXPECT_DOUBLE_EQ(element(LIMITED).angle, 10);
  host_.frames(16);
  EXPECT_DOUBLE_EQ(element(LIMITED).angle, 170);
  host_.frames(5);
  EXPECT_DOUBLE_EQ(element(LIMITED).angle, 180) << "stops on its target";
  host_.sim().set(3, 0);
  host_.frame();
  EXPECT_DOUBLE_EQ(element(LIMITED).angle, 170) << "and sweeps back the same way";
}

// A needle left on one value for a long while turns at the first change of
// it, however small, and a swept needle starts its sweep at once.
TEST_F(ElementEngine, StillNeedleTurnsAtTheFirstChange) {
  // The angles follow from token 1's 9 degrees per unit: 10.5 gives 94.5 and 10 + 1e-9 gives 90 +
  // 9e-9; the swept needle held at 180 moves one 10-degree step toward 0, to 170.
  struct Case {
    size_t element;
    uint32_t token;
    double held;
    double next;
    double angle;
    const char* why;
  } cases[] = {
      {SCALED, 1, 10, 10.5, 94.5, "within a segment"},
      {SCALED, 1, 10, 10 + 1e-9, 90 + 9e-9, "by a billionth"},
      {PLAIN, 2, 123, -30, 330, "without a scale"},
      {LIMITED, 3, 20, 0, 170, "swept, one step of its rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(c.token, c.held);
    // A thousand unchanged frames come first so the change arrives after a long still; the angle
    // reached then is kept to prove the change moved it.
    host_.frames(1000);
    double still = element(c.element).angle;
    host_.sim().set(c.token, c.next);
    host_.frame();
    EXPECT_NEAR(element(c.element).angle, c.angle, 1e-10);
    // The 1e-10 tolerance already separates 90 from 90 + 9e-9; this check also requires that the
    // angle differs from the held one at all.
    EXPECT_NE(element(c.element).angle, still);
  }
}

// A needle's bearing is its unwrapped turn wrapped as fmod(fmod(turn, 360) +
// 360, 360) wraps it, to the last bit: within a turn, at the edges of turns
// (where rounding decides), many turns either way, far beyond and not a number.
TEST(NeedleBearing, WrapsLikeTheRemainderToTheLastBit) {
  // std::fmod keeps the dividend's sign, so a negative turn first gives a value in (-360, 0];
  // adding 360 and taking fmod again maps it into [0, 360): -30 gives 330, and -1e-300 gives
  // -1e-300 + 360, which rounds to 360 and then wraps to 0.
  auto reference = [](double turn) { return std::fmod(std::fmod(turn, 360.0) + 360.0, 360.0); };
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> turns = {0.0,  -0.0,  1e-300,       -1e-300,      1e-20, -1e-20,
                               180,  -180,  1e11 + 0.5,   -1e11 - 0.25, 1e12,  -1e12,
                               3e15, -7e20, std::nan(""), inf,          -inf};
  // Every whole turn from -7200 to 7200 is tested with the one and two nearest doubles on each
  // side, where the reference's rounding matters most; each whole turn is pushed once per
  // direction.
  for (double whole = -7200; whole <= 7200; whole += 360)
    for (double toward : {-inf, inf}) {
      turns.push_back(whole);
      turns.push_back(std::nextafter(whole, toward));
      turns.push_back(std::nextafter(std::nextafter(whole, toward), toward));
    }
  // The fixed seed keeps the 120000 random turns, 20000 for each reach, the same on every run.
  std::mt19937_64 random(22);
  for (double reach : {1.0, 360.0, 3600.0, 1e6, 1e11, 2e12})
    for (int i = 0; i < 20000; ++i)
      turns.push_back(std::uniform_real_distribution<double>(-reach, reach)(random));
  std::vector<double> wrong;
  for (double turn : turns) {
    double got = panelbench::wrapped_degrees(turn), want = reference(turn);
    // A NaN never compares equal and its bits may differ, so any NaN matches a NaN; every other
    // result must match bit for bit, so -0 and +0 count as different.
    bool same = std::isnan(want) ? std::isnan(got) : std::memcmp(&got, &want, sizeof got) == 0;
    if (!same) wrong.push_back(turn);
  }
  // The streamed message is built only when the expectation fails, so wrong[0] is read only when
  // wrong holds a turn.
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " turns wrapped otherwise, the first "
                             << std::setprecision(17) << wrong[0];
}

TEST_F(ElementEngine, IconPicturesFromTheCallbackValue) {
  struct Case {
    double token;
    int32_t picture;
    bool visible;
  } cases[] = {{0, 0, true}, {0.5, 1, true}, {1, 2, true}, {7, 2, true}, {-0.1, -1, false}};
  // Token 4 picks the icon's picture: 0.5 gives 1, and 1 and 7 both give 2; -0.1 gives -1 and
  // hides the icon, so the bitmap, 120 plus the picture, is checked only while visible.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    host_.sim().set(4, c.token);
    host_.frame();
    EXPECT_EQ(element(LAMP).picture, c.picture);
    EXPECT_EQ(element(LAMP).visible, c.visible);
    if (c.visible) {
      EXPECT_EQ(element(LAMP).bitmap, 120u + uint32_t(c.picture));
    }
  }
}

TEST_F(ElementEngine, SliderMovingImageAndSpriteOffsets) {
  // Tokens 5 and 6 move the slider, 7 the moving image, 9 and 10 the sprite; the slider turns 3
  // into an x offset of 6 and 4 into a y offset of -4.
  host_.sim().set(5, 3);
  host_.sim().set(6, 4);
  host_.sim().set(7, 25);
  host_.sim().set(9, 5);
  host_.sim().set(10, 30);
  host_.frame();
  EXPECT_DOUBLE_EQ(element(SLIDER).offset_x, 6);
  EXPECT_DOUBLE_EQ(element(SLIDER).offset_y, -4);
  // A fraction of 0.25 moves the strip a quarter of the 120 - 20 = 100 pixels it can travel,
  // giving 25; at 250 the offset is held at those 100.
  EXPECT_DOUBLE_EQ(element(DRUM).fraction_y, 0.25);
  EXPECT_DOUBLE_EQ(element(DRUM).offset_y, 25) << "strip 120 high behind a 20-high mask";
  EXPECT_DOUBLE_EQ(element(SPRITE).offset_y, 20);
  EXPECT_DOUBLE_EQ(element(SPRITE).rotation, -30);
  host_.sim().set(7, 250);
  host_.frame();
  EXPECT_DOUBLE_EQ(element(DRUM).offset_y, 100) << "a moving image stays within its range";
}

TEST_F(ElementEngine, StringFormatsSourcesWithinItsCharacters) {
  // Token 8 fills the first directive, shown as "  3.1", and token 11 the second, after the slash.
  host_.sim().set(8, 3.14159);
  host_.sim().set(11, 42);
  host_.frame();
  EXPECT_STREQ(element(TEXT).text.data(), "  3.1/42");
  // "  3.1/" already takes six of the 8 characters, so only two digits of 123456 remain.
  host_.sim().set(11, 123456);
  host_.frame();
  EXPECT_STREQ(element(TEXT).text.data(), "  3.1/12") << "cut at the element's 8 characters";
}

// Integer directives take the value truncated toward zero and held within the
// 32-bit range; not a number gives 0.
TEST_F(ElementEngine, IntegerDirectivesOfOutOfRangeValues) {
  const double nan = std::nan(""), inf = INFINITY;
  struct Case {
    double values[3];
    const char* text;
  } cases[] = {
      {{1e300, -1e12, nan}, "2147483647 -2147483648 0"},
      {{inf, -inf, -1}, "2147483647 -2147483648 ffffffff"},
      {{-2.9, 2.9, 255.5}, "-2 2 ff"},
      {{2147483647.5, -2147483648.5, 4294967296.0}, "2147483647 -2147483648 7fffffff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Tokens 12 to 14 fill the COUNTS string's three directives; the third prints hexadecimal, so
    // -1 shows as ffffffff while 4294967296, first held to 2147483647, shows as 7fffffff.
    for (int i = 0; i < 3; ++i) host_.sim().set(12 + uint32_t(i), c.values[i]);
    host_.frame();
    EXPECT_STREQ(element(COUNTS).text.data(), c.text);
  }
}

TEST_F(ElementEngine, HiddenFlagHidesOnlyThatElement) {
  // The first frame creates the element states; the flag is then set on the element's own header,
  // and only the next frame sees it.
  host_.frame();
  element(SCALED).element->image_flags |= IMAGE_HIDDEN;
  host_.frame();
  EXPECT_FALSE(element(SCALED).visible);
  EXPECT_TRUE(element(PLAIN).visible);
}

TEST_F(ElementEngine, FailureActions) {
  // Before any failure, token 1 at 10 puts the scaled needle at 90 degrees and token 2 gives the
  // plain needle 50.
  host_.sim().set(1, 10);
  host_.sim().set(2, 50);
  host_.sim().set(4, 0);
  host_.frame();
  host_.sim().set_failure(30);  // freeze
  host_.sim().set_failure(31);  // no draw
  host_.sim().set_failure(32);  // zero
  host_.sim().set(1, 20);
  // The assertions tie each failure to one element: 30 freezes the scaled needle though token 1
  // moved to 20, 31 hides the lamp and 32 sets the plain needle to 0.
  host_.frame();
  EXPECT_DOUBLE_EQ(element(SCALED).angle, 90) << "frozen at its last angle";
  EXPECT_TRUE(element(SCALED).failed);
  EXPECT_FALSE(element(LAMP).visible);
  EXPECT_DOUBLE_EQ(element(PLAIN).angle, 0);
  host_.sim().set_failure(30, false);
  host_.frame();
  EXPECT_DOUBLE_EQ(element(SCALED).angle, 180) << "repaired, it follows again";
}

// A module's own tree with an element the bench cannot size, or one that
// loops, is refused before any of the gauge's code runs.
TEST(ElementKinds, BadTreesAreRefusedAtInstall) {
  panelbench::Host host;
  panelbench::Module& fixture = host.load(testing_support::module_path("bench_fixture"));
  // scaled is the first element under the list's head, the one the messages call element 1, and
  // layer is its own first link, kept so the repair can restore it.
  ELEMENT_HEADER* scaled = fixture.find("Elements")->elements_list->next_element[0];
  ELEMENT_HEADER* layer = scaled->next_element[0];
  struct Case {
    const char* why;
    std::function<void()> damage, repair;
    const char* message;
  } cases[] = {
      {"unknown kind", [&] { scaled->element_type = 7; },
       [&] { scaled->element_type = ELEMENT_NEEDLE; }, "Elements: element 1 has unknown kind 7"},
      {"an element that is its own layer", [&] { scaled->next_element[0] = scaled; },
       [&] { scaled->next_element[0] = layer; },
       "Elements: element tree has more than 4096 elements (does it loop?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The damage changes the module's own tree, which every placement of it reads, so each case
    // repairs it before the next one starts.
    c.damage();
    panelbench::Placement& p = host.place(fixture, "Elements");
    try {
      host.install(p);
      // Reaching this line means install accepted the damaged tree.
      ADD_FAILURE() << "installed";
    } catch (const panelbench::BenchError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_FALSE(p.installed());
    // After the repair, the same placement that was refused installs and draws its ten elements,
    // so a refusal leaves it usable.
    c.repair();
    host.install(p);
    host.frame();
    EXPECT_EQ(p.elements().size(), 10u);
  }
}

// Fixture that places the "Areas" gauge and drains the events its installation raised, so each
// test sees only the events it causes.
class MouseDispatch : public testing_support::ModuleTest {
 protected:
  MouseDispatch() : ModuleTest("bench_fixture"), gauge_(host_.add(module_, "Areas")) {
    take_events(host_);
  }
  // Events other than the gauge callback's service reports.
  std::vector<KeyEvent> mouse_events() {
    std::vector<KeyEvent> events;
    for (const KeyEvent& e : take_events(host_))
      if ((e.id & 0xFFF000) != 0x72000) events.push_back(e);
    return events;
  }
  // The point, flags and gauge a mouse function reported.
  std::vector<KeyEvent> report(int32_t x, int32_t y, uint32_t flags) {
    // Four events carry x, y, the mouse flags and the low 32 bits of the gauge header's address;
    // negative coordinates arrive in two's complement through the uint32_t cast.
    return {{0x70001, uint32_t(x)},
            {0x70002, uint32_t(y)},
            {0x70003, flags},
            {0x70004, uint32_t(reinterpret_cast<uintptr_t>(&gauge_.header()))}};
  }
  panelbench::Placement& gauge_;
};

TEST_F(MouseDispatch, PointIsInTheFrameOfTheAreasParent) {
  // Clicking at (20, 25) reports (10, 15), so the area's parent sits at (10, 10) on the gauge.
  EXPECT_TRUE(host_.click(gauge_, 20, 25));
  EXPECT_EQ(take_events(host_), report(10, 15, MOUSE_LEFTSINGLE));
  EXPECT_EQ(host_.last_mouse_result(), 7);
  EXPECT_TRUE(host_.click(gauge_, 85, 88, MOUSE_RIGHTSINGLE));
  EXPECT_EQ(take_events(host_), report(25, 28, MOUSE_RIGHTSINGLE)) << "nested parent at (60, 60)";
}

TEST_F(MouseDispatch, FirstAreaInListOrderThatTakesTheAction) {
  // At (75, 75) the first area in list order takes left clicks and sends its key event 0x71000
  // without a function call; a right click there passes it by for a later area whose function
  // reports the point.
  EXPECT_TRUE(host_.click(gauge_, 75, 75));
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x71000, 0}}))
      << "an area without a function sends its key event";
  EXPECT_TRUE(host_.click(gauge_, 75, 75, MOUSE_RIGHTSINGLE));
  EXPECT_EQ(take_events(host_), report(15, 15, MOUSE_RIGHTSINGLE))
      << "the earlier area does not take right clicks";
  // Where no area takes the action, click returns false and no event is raised.
  EXPECT_FALSE(host_.click(gauge_, 5, 5));
  EXPECT_FALSE(host_.click(gauge_, 20, 20, MOUSE_RIGHTSINGLE));
  EXPECT_TRUE(take_events(host_).empty());
}

TEST_F(MouseDispatch, TooltipsAndCursors) {
  struct Case {
    int x, y;
    uint32_t help, cursor;
    const char* why;
  } cases[] = {
      {20, 20, 500, 5, "child without help shows its parent's"},
      {75, 75, 700, 1, "innermost area with a help id"},
      {65, 65, 600, 0, "nested parent's tooltip record"},
      {160, 160, 800, 5, "whole-gauge parent"},
      {195, 5, 800, 0, "empty box covers the gauge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(host_.tooltip_at(gauge_, c.x, c.y), c.help);
    EXPECT_EQ(host_.cursor_at(gauge_, c.x, c.y), c.cursor);
  }
}

TEST_F(MouseDispatch, HeldButtonRepeatsOnlyWhereTheAreaAsks) {
  // Repeats come every 3 frames while held: seven frames at (75, 75) give repeats at frames 3 and
  // 6, and after release six more frames add none.
  host_.set_repeat_interval(3);
  host_.press(gauge_, 75, 75);
  host_.frames(7);
  host_.release();
  host_.frames(6);
  EXPECT_EQ(mouse_events().size(), 3u) << "the press and two repeats";

  // At the button inside the whole-gauge parent each action reports four events, so the press and
  // one repeat give 8; events[2] and events[6] hold the flags of each.
  host_.press(gauge_, 160, 160);
  host_.frames(3);
  host_.release();
  auto events = mouse_events();
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[2].value, MOUSE_LEFTSINGLE);
  EXPECT_EQ(events[6].value, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT);

  host_.press(gauge_, 20, 20);
  host_.frames(6);
  host_.release();
  EXPECT_EQ(mouse_events().size(), 4u) << "a button area does not repeat";
}

TEST_F(MouseDispatch, DragFollowsThePointer) {
  // The press reports (15, 15) as its first four events; the drag to (88, 80) reports (28, 20),
  // since the area's frame sits at (60, 60).
  EXPECT_TRUE(host_.press(gauge_, 75, 75, MOUSE_LEFTDRAG));
  EXPECT_TRUE(host_.drag(88, 80));
  host_.release();
  auto events = take_events(host_);
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ((std::vector<KeyEvent>(events.begin() + 4, events.end())),
            report(28, 20, MOUSE_LEFTDRAG));
  EXPECT_FALSE(host_.drag(70, 70)) << "nothing is held after release";
}

// The gauge is 200 x 200; its whole-gauge parent (help 800) holds a 20 x 20
// button at (150, 150). Boxes are half-open and nothing answers off the gauge.
TEST_F(MouseDispatch, PointsAtAndPastTheEdges) {
  constexpr int LOWEST = std::numeric_limits<int>::min();
  constexpr int HIGHEST = std::numeric_limits<int>::max();
  struct Case {
    int x, y;
    uint32_t help;
    bool acts;
    const char* why;
  } cases[] = {
      {0, 0, 800, false, "the gauge's top left corner"},
      {199, 199, 800, false, "the gauge's last pixel"},
      {200, 5, 0, false, "the gauge's right edge"},
      {5, 200, 0, false, "the gauge's bottom edge"},
      {-1, 5, 0, false, "left of the gauge"},
      {-100000, -100000, 0, false, "far above and left"},
      {HIGHEST, HIGHEST, 0, false, "the largest point"},
      {LOWEST, LOWEST, 0, false, "the smallest point"},
      {169, 169, 800, true, "the button's last pixel"},
      {170, 160, 800, false, "the button's right edge"},
      {160, 170, 800, false, "the button's bottom edge"},
      {110, 50, 800, false, "a parent's right edge falls to the whole gauge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(host_.tooltip_at(gauge_, c.x, c.y), c.help);
    EXPECT_EQ(host_.click(gauge_, c.x, c.y), c.acts);
    // Events are drained after each case so one click's report cannot carry into the next.
    take_events(host_);
  }
}

TEST_F(MouseDispatch, DragToTheFarthestPointsStaysInRange) {
  constexpr int LOWEST = std::numeric_limits<int>::min();
  constexpr int HIGHEST = std::numeric_limits<int>::max();
  ASSERT_TRUE(host_.press(gauge_, 75, 75, MOUSE_LEFTDRAG));
  take_events(host_);
  // LOWEST - 60 would fall below int's range, so the report holds x at LOWEST, while HIGHEST - 60
  // fits and is reported as is.
  EXPECT_TRUE(host_.drag(LOWEST, HIGHEST));
  EXPECT_EQ(take_events(host_), report(LOWEST, HIGHEST - 60, MOUSE_LEFTDRAG))
      << "the area's frame sits at (60, 60); the far side is held at the smallest point";
  host_.release();
}

TEST_F(MouseDispatch, ServiceSequence) {
  // The fixture's constructor drained the first placement's install reports, so the install,
  // initialise and connect events expected below belong to this second placement.
  panelbench::Placement& second = host_.add(module_, "Areas");
  host_.frame();
  host_.remove(second);
  std::vector<KeyEvent> expected = {
      {0x72002, 1}, {0x72004, 0}, {0x7200E, 0},  // install, initialise, connect
      {0x72006, 0}, {0x7200A, 0}, {0x7200B, 0},  // first placement's frame
      {0x72006, 0}, {0x7200A, 0}, {0x7200B, 0},  // second placement's frame
      {0x7200F, 0}, {0x7200C, 0},                // disconnect, kill
  };
  EXPECT_EQ(take_events(host_), expected);
  EXPECT_FALSE(host_.click(second, 20, 20)) << "areas go with the kill";
  EXPECT_TRUE(host_.click(gauge_, 20, 20));
}

TEST(ModuleLoading, ClearErrors) {
  panelbench::Host host;
  // A missing module file throws BenchError; the fixture module then loads with its four gauges.
  EXPECT_THROW(host.load(testing_support::module_path("no_such_module")), panelbench::BenchError);
  panelbench::Module& fixture = host.load(testing_support::module_path("bench_fixture"));
  EXPECT_EQ(fixture.gauges().size(), 4u);
  EXPECT_EQ(fixture.version(), 0x900u);
  EXPECT_THROW(host.place(fixture, "NoSuchGauge"), panelbench::BenchError);
}

}  // namespace

// A variant module from the same source: its build definition leaves a gauge
// out of the catalogue, its own picture folder replaces ids of the common one
// and adds ids, and the ids it leaves out are gone.
TEST(ModuleVariant, CatalogueAndPicturesOfItsOwn) {
  panelbench::Host host;
  panelbench::Module& common = host.load(testing_support::module_path("bench_fixture"));
  panelbench::Module& variant = host.load(testing_support::module_path("bench_fixture_variant"));
  struct Case {
    uint32_t id;
    std::optional<PIXPOINT> common, variant;
    const char* why;
  };
  // Each id is looked up in both modules; 121 and 122 bound the range the variant leaves out,
  // while 120 just below it stays.
  const Case cases[] = {
      {100, PIXPOINT{200, 200}, PIXPOINT{120, 90}, "replaced by the variant's folder"},
      {110, PIXPOINT{80, 10}, PIXPOINT{80, 10}, "kept from the common folder"},
      {120, PIXPOINT{10, 10}, PIXPOINT{10, 10}, "just outside the range left out"},
      {121, PIXPOINT{10, 10}, std::nullopt, "first of the range left out"},
      {122, PIXPOINT{10, 10}, std::nullopt, "last of the range left out"},
      {140, std::nullopt, PIXPOINT{16, 16}, "only in the variant's folder"},
  };
  // Two sizes match when both are absent, or both are present with the same width and height.
  auto same = [](std::optional<PIXPOINT> a, std::optional<PIXPOINT> b) {
    return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
  };
  EXPECT_EQ(common.gauges().size(), 4u);
  ASSERT_EQ(variant.gauges().size(), 1u);
  EXPECT_STREQ(variant.gauges()[0]->gauge_name, "Elements");
  // "Areas" is not in the variant's catalogue, so placing it throws.
  EXPECT_THROW(host.place(variant, "Areas"), panelbench::BenchError);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + ": " + c.why);
    EXPECT_TRUE(same(common.bitmap_size(c.id), c.common));
    EXPECT_TRUE(same(variant.bitmap_size(c.id), c.variant));
  }
}
