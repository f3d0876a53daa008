// The airspeed module: pointer and target marker on one non-linear scale and
// the knob that sets the target.
#include <limits>

#include "tests/needle_geometry.h"
#include "tests/support.h"

using needle_geometry::bearing;
using panelbench::Placement;

namespace {

// Element indices in drawing order; OneGauge reads elements 0 to 4, so indices 0 and 1 are the two
// parts drawn before the marker.
enum { MARKER = 2, POINTER = 3, KNOB = 4 };
// Simulator token the tests write knots into with host_.sim().set; the pointer follows it, while
// the knob never changes it.
constexpr uint32_t AIRSPEED = 0x3d;
// Pixel the marker and pointer turn about. Every expected angle is the bearing from here to a
// scale point, so moving the artwork means changing this and those points together.
const PIXPOINT kPivot{139, 146};

class Airspeed : public testing_support::ModuleTest {
 protected:
  // The gauge named "asi" is placed from the module loaded as "tarnelasi" in the initialiser list,
  // so every test body starts with one placement already added.
  Airspeed() : ModuleTest("tarnelasi"), asi_(host_.add(module_, "asi")) {}

  // Runs one frame before reading, so the element reflects the last set or click; reading
  // asi_.element directly skips that refresh.
  const panelbench::ElementState& shown(size_t element) {
    host_.frame();
    return asi_.element(element);
  }
  // Both clicks use y 250. x 240 falls in the left half and x 260 in the right half; the halves
  // split at x 250, as KnobHalvesAndTheirLimits checks.
  void knob(bool left, int clicks = 1) {
    for (int i = 0; i < clicks; ++i) host_.click(asi_, left ? 240 : 260, 250);
  }
  Placement& asi_;
};

TEST_F(Airspeed, OneGauge) {
  EXPECT_EQ(module_.version(), 0x900u);
  ASSERT_EQ(module_.gauges().size(), 1u);
  const GAUGEHDR& g = *module_.gauges()[0];
  EXPECT_STREQ(g.gauge_name, "asi");
  EXPECT_EQ(g.gauge_header_version, 0x320u);
  EXPECT_EQ(g.size_x_mm, 38u);
  EXPECT_EQ(asi_.size().x, 285);
  EXPECT_EQ(asi_.size().y, 284);
  // Expected bitmap ids by element index. The marker (2) uses 4100 and the pointer (3) uses 4099,
  // so the ids do not rise with the index.
  const uint32_t bitmaps[] = {4097, 4098, 4100, 4099, 4102};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown(i).bitmap, bitmaps[i]);
    // A positive image width shows the bitmap was found among the module's resources.
    EXPECT_GT(asi_.element(i).image.dim.x, 0) << "a resource of the module";
    EXPECT_TRUE(asi_.element(i).visible);
  }
}

TEST_F(Airspeed, FreshModuleMarksEightyKnots) {
  // With no knob click yet, the marker points at the 80 kt scale point (205, 35). The 30.7 degree
  // check pins the same angle as a number, so a change to kPivot alone is caught.
  EXPECT_BEARING(shown(MARKER).angle, bearing(kPivot, {205, 35}));
  EXPECT_NEAR(shown(MARKER).angle, 30.7, 0.05);
  EXPECT_DOUBLE_EQ(shown(KNOB).angle, 0);
}

TEST_F(Airspeed, PointerClampedToTheScale) {
  // Each case gives the expected pointer angle as a fraction t between two scale points. For 30
  // kt, (30 - 0) / (60 - 0) = 0.5 between the 0 kt and 60 kt points. For 270 kt, (270 - 140) /
  // (400 - 140) = 0.5.
  struct Case {
    double knots;
    PIXPOINT from, to;
    double t;
    const char* why;
  } cases[] = {
      {0, {134, 16}, {134, 16}, 0, "0 kt"},
      {30, {134, 16}, {146, 21}, 0.5, "between 0 and 60"},
      {140, {248, 195}, {248, 195}, 0, "140 kt"},
      {270, {248, 195}, {86, 41}, 0.5, "between 140 and 400"},
      {500, {116, 24}, {116, 24}, 0, "500 kt"},
      {620, {116, 24}, {116, 24}, 0, "above 500 shows 500"},
      {-5, {134, 16}, {134, 16}, 0, "negative shows 0"},
      {std::numeric_limits<double>::quiet_NaN(), {134, 16}, {134, 16}, 0, "not a number shows 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The cases share one placement, so each one sets its own speed rather than relying on the one
    // before.
    host_.sim().set(AIRSPEED, c.knots);
    EXPECT_BEARING(shown(POINTER).angle, needle_geometry::between(kPivot, c.from, c.to, c.t));
  }
}

TEST_F(Airspeed, KnobTurnsAndSetsTheTarget) {
  // Steps run in order on one placement; each expected knob angle and target is the state after
  // the previous step. Left clicks take 4 degrees off the knob and add 1 to the target, right
  // clicks do the opposite, and the target stays within 80 to 400.
  struct Step {
    bool left;
    int clicks;
    double knob, target;
    const char* why;
  } steps[] = {
      {false, 1, 4, 80, "right at 80: target stays, knob still turns"},
      {true, 1, 0, 81, "left: knob back, target up"},
      {true, 1, 359, 82, "left from 0 gives 359"},
      {true, 1, 355, 83, "then 355"},
      {false, 1, 359, 82, "right from 355 gives 359"},
      {false, 1, 0, 81, "right from 359 gives 0"},
      {true, 1, 359, 82, "left from 0 again"},
      // From 359 the left steps come back to 359 every 90 clicks: 318 = 3 x 90 + 48.
      {true, 318, 359 - 48 * 4, 400, "left up to 400"},
      {true, 1, 359 - 49 * 4, 400, "left at 400: target stays, knob still turns"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    // The 318 left clicks take the target from 82 to 82 + 318 = 400 exactly, so the next step
    // tests the upper clamp.
    knob(s.left, s.clicks);
    EXPECT_EQ(host_.last_mouse_result(), 0);
    EXPECT_DOUBLE_EQ(shown(KNOB).angle, s.knob);
    EXPECT_DOUBLE_EQ(shown(MARKER).value[0], s.target);
  }
  // A placement added after the clicks already shows 400, so the target is held by the module, not
  // by asi_.
  Placement& fresh = host_.add(module_, "asi");
  host_.frame();
  EXPECT_BEARING(fresh.element(MARKER).angle, bearing(kPivot, {86, 41}))
      << "another placement shows the same target at the 400 point";
  // The knob changes only the module's own target: it sends no key events and leaves the AIRSPEED
  // token at 0.
  EXPECT_TRUE(host_.sim().key_events().empty());
  EXPECT_DOUBLE_EQ(host_.sim().get(AIRSPEED), 0) << "no simulator variable changes";
}

TEST_F(Airspeed, KnobWrapsFromEveryAngle) {
  // From 0, right clicks step 4 at a time up to 356, then wrap to 0.
  knob(false, 89);
  EXPECT_DOUBLE_EQ(shown(KNOB).angle, 356);
  knob(false);
  EXPECT_DOUBLE_EQ(shown(KNOB).angle, 0) << "356 + 4 is past 359";
  // Two left clicks go 0 to 359 to 355, and one right click brings 355 to 359. The next right
  // click then checks the wrap from 359 rather than from 356.
  knob(true, 2);
  knob(false);
  EXPECT_DOUBLE_EQ(shown(KNOB).angle, 359);
  knob(false);
  EXPECT_DOUBLE_EQ(shown(KNOB).angle, 0) << "359 + 4 is past 359";
}

TEST_F(Airspeed, KnobHalvesAndTheirLimits) {
  // (229, 231) and (270, 272) lie inside the knob area, while x 228 and y 273 just miss it.
  EXPECT_EQ(host_.cursor_at(asi_, 229, 231), CURSOR_HAND);
  EXPECT_EQ(host_.cursor_at(asi_, 270, 272), CURSOR_HAND);
  EXPECT_FALSE(host_.click(asi_, 228, 250)) << "left of the knob";
  EXPECT_FALSE(host_.click(asi_, 250, 273)) << "below the knob";
  EXPECT_FALSE(host_.click(asi_, 240, 250, MOUSE_RIGHTSINGLE)) << "left clicks only";
  // From 0, one click at x 249 turns the knob left to 359, and one click at x 250 turns it right,
  // back to 0.
  host_.click(asi_, 249, 250);
  EXPECT_DOUBLE_EQ(shown(KNOB).angle, 359) << "x 249 is the left half";
  host_.click(asi_, 250, 250);
  EXPECT_DOUBLE_EQ(shown(KNOB).angle, 0) << "x 250 is the right half";
}

TEST_F(Airspeed, InitialiseBindsTheTargetName) {
  // Exactly one named binding exists right after the fixture is built; the clicks and the frame
  // below must not add another.
  EXPECT_EQ(host_.sim().named_bindings(), std::vector<std::string>{"target_airspeed"});
  knob(true, 5);
  host_.frame();
  EXPECT_EQ(host_.sim().named_bindings().size(), 1u) << "bound once, at initialise";
}

TEST_F(Airspeed, FailureKey20ZeroesMarkerAndPointer) {
  // Speed and target are moved off 0 first, so both needles landing on the 0 kt point (134, 16) in
  // the new placement can only come from failure 20.
  host_.sim().set(AIRSPEED, 250);
  knob(true, 20);
  host_.sim().set_failure(20);
  Placement& p = host_.add(module_, "asi");
  host_.frame();
  EXPECT_BEARING(p.element(POINTER).angle, bearing(kPivot, {134, 16}));
  EXPECT_BEARING(p.element(MARKER).angle, bearing(kPivot, {134, 16}));
  EXPECT_FALSE(p.element(KNOB).failed) << "the knob has no failure record";
}

}  // namespace
