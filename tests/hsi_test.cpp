// The horizontal situation indicator: heading-relative pointers, bearing
// pointers, counters, glide-slope pointer, flags, knobs and mouse areas.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/needle_geometry.h"
#include "tests/support.h"

using panelbench::ElementState;
using panelbench::KeyEvent;
using panelbench::Placement;
using testing_support::take_events;

namespace {

// Simulator tokens the HSI reads, written through host_.sim() before each frame. FLAGS_WORD,
// WARNING, HEADING_FLAG_CAUSE and NAV_FLAG_CAUSE are written with set_int, because the tests
// expect the gauge to read them as integers. The rest are written as reals.
enum : uint32_t {
  DISTANCE_LOST = 0x20,
  BEARING_2 = 0x27,
  COURSE = 0x2D,
  FLAGS_WORD = 0x37,
  BEARING_1 = 0x3B,
  HEADING = 0x54,
  WARNING = 0x117,
  HEADING_FLAG_CAUSE = 0x11A,
  NAV_FLAG_CAUSE = 0x11D,
  DISTANCE = 0x174,
  READINESS = 0x2F3,
  FLAG_OVERRIDE = 0x350,
  LATERAL_DEVIATION = 0x351,
  GLIDE_SLOPE_DEVIATION = 0x352,
  LATERAL_VALID = 0x353,
  GLIDE_SLOPE_VALID = 0x354,
  TO_FROM = 0x355,
  POINTER_COURSE = 0x356,
  SELECTED_HEADING = 0x357,
};

// Bitmap resource ids of the HSI's elements. shows() looks an element up by these, so each id here
// belongs to exactly one element in the order that CatalogueElementsAndTooltips checks. The six
// counter drums all use 2370, so they are reached by drawing index through CounterDrum instead.
enum : uint32_t {
  CARD = 2220,
  HEADING_BUG = 2240,
  BEARING_POINTER_1 = 2340,
  BEARING_POINTER_2 = 2330,
  COURSE_POINTER = 2250,
  TO_FROM_ARROW = 2230,
  DEVIATION_BAR = 2260,
  GLIDE_SLOPE_POINTER = 2310,
  DECIMAL_POINT = 2380,
  DISTANCE_FLAG = 2350,
  LATERAL_FLAG = 2290,
  GLIDE_SLOPE_FLAG = 2320,
  HEADING_FLAG = 2300,
  COURSE_KNOB = 2280,
  HEADING_KNOB = 2270,
};

// Drawing order of the counter drums (all bitmap 2370).
enum CounterDrum : size_t {
  // Indices in the element list. 2210 is at 0, the named pointers are at 1 to 8, the course drums
  // are at 9 to 11 and the decimal point is at 12. That is why DISTANCE_TENTHS starts the distance
  // drums again at 13.
  COURSE_HUNDREDS = 9,
  COURSE_TENS,
  COURSE_UNITS,
  DISTANCE_TENTHS = 13,
  DISTANCE_UNITS,
  DISTANCE_TENS,
};

// Each test gets one HSI placement on the host, created in the constructor and reached through
// hsi_ for the rest of the test.
class Hsi : public testing_support::MainModuleTest {
 protected:
  Hsi() : MainModuleTest(), hsi_(host_.add(module_, "HSI")) {}

  // Runs one frame so that values set on the simulator since the last frame are drawn, then
  // returns the element drawing that bitmap. Each call is a frame of its own, so two calls in a
  // row draw twice from the same inputs.
  ElementState& shows(uint32_t bitmap) {
    host_.frame();
    return hsi_.element_by_bitmap(bitmap);
  }
  // A drum's reading (its value within its range) against the expected one.
  // Both ends of the range show the same digit (the strip ends on the digit
  // it starts with), so 0.99999999999999 on a 0 .. 1 drum reads 0: the
  // 32-bit build's extended precision can land there at a whole step.
  void expect_drum(CounterDrum index, double expected) {
    host_.frame();
    ElementState& d = hsi_.element(index);
    // The ASSERT stops the helper before the cast if the index does not name a drum. In a void
    // helper it returns only from the helper, so the calling test goes on with its next check.
    ASSERT_EQ(d.element->resource_id, 2370u);
    // top is the drum strip's height in reading units, taken from the moving image's y range.
    double top = reinterpret_cast<const ELEMENT_MOVING_IMAGE_T*>(d.element)->y.max;
    // With top 1, a reading of 0.99999999999999 against 0 gives apart of about 0.99999999999999
    // and top - apart of about 1e-14. fmin then passes the 1e-6 bound, where comparing the raw
    // values would fail.
    double apart = std::fmod(std::fabs(d.value[1] - expected), top);
    EXPECT_LT(std::fmin(apart, top - apart), 1e-6)
        << "drum " << index << " reads " << d.value[1] << ", expected " << expected;
  }
  Placement& hsi_;
};

// Checks where the HSI sits in the module's gauge list, its size and help id, the bitmap of every
// element in drawing order, and the help id under each mouse area.
TEST_P(Hsi, CatalogueElementsAndTooltips) {
  GAUGEHDR* gauge = module_.find("HSI");
  ASSERT_NE(gauge, nullptr);
  const auto& gauges = module_.gauges();
  auto at = [&](const char* name) {
    return std::find(gauges.begin(), gauges.end(), module_.find(name)) - gauges.begin();
  };
  EXPECT_EQ(at("HSI"), at("Angle_Of_Attack") + 1) << "between the angle of attack and attitude";
  EXPECT_LT(at("HSI"), at("Attitude"));
  EXPECT_EQ(gauge->size_x_mm, 120u);
  EXPECT_EQ(panelbench::catalogue_help_id(*gauge), 43830u);

  // Element bitmaps in drawing order. The six 2370 entries are the course drums and the distance
  // drums, with the decimal point between them, matching the CounterDrum indices.
  const uint32_t order[] = {2210,
                            CARD,
                            HEADING_BUG,
                            BEARING_POINTER_1,
                            BEARING_POINTER_2,
                            COURSE_POINTER,
                            TO_FROM_ARROW,
                            DEVIATION_BAR,
                            GLIDE_SLOPE_POINTER,
                            2370,
                            2370,
                            2370,
                            DECIMAL_POINT,
                            2370,
                            2370,
                            2370,
                            DISTANCE_FLAG,
                            LATERAL_FLAG,
                            GLIDE_SLOPE_FLAG,
                            HEADING_FLAG,
                            2360,
                            COURSE_KNOB,
                            HEADING_KNOB};
  host_.frame();
  // The size is asserted first so that element(i) in the loop never indexes past the list.
  ASSERT_EQ(hsi_.elements().size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hsi_.element(i).element->resource_id, order[i]);
  }
  // Points in gauge pixels and the help id expected under each. The four points at y 250 are the
  // ones KnobsStepAndTurn clicks, so each knob's pair of areas shares one help id. The card point
  // gives the gauge's own catalogue help id.
  struct Tip {
    int x, y;
    uint32_t help;
  } tips[] = {{167, 157, 43830}, {50, 250, 43827}, {80, 250, 43827}, {250, 250, 43832},
              {280, 250, 43832}, {40, 60, 42756},  {80, 85, 42756}};
  for (const Tip& t : tips)
    EXPECT_EQ(host_.tooltip_at(hsi_, t.x, t.y), t.help) << t.x << "," << t.y;
}

// The heading bug and course pointer are the selected heading and the course minus the heading,
// without wrapping. Heading 350 gives 10 - 350 = -340 for the bug and 90 - 350 = -260 for the
// pointer.
TEST_P(Hsi, PointersOnTheCardAreRelativeToTheHeading) {
  struct Case {
    double heading, selected, course, bug, pointer;
    const char* why;
  } cases[] = {
      {350, 10, 90, -340, -260, "heading 350, bug 10: 20 degrees right of the lubber line"},
      {90, 45, 90, -45, 0, "course on the nose"},
      {0, 0, 270, 0, 270, "heading north"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(HEADING, c.heading);
    host_.sim().set(SELECTED_HEADING, c.selected);
    host_.sim().set(POINTER_COURSE, c.course);
    EXPECT_DOUBLE_EQ(shows(HEADING_BUG).value[0], c.bug);
    // The raw value keeps -340, while the drawn angle is checked as a bearing; -340 points the
    // same way as the 20 degrees right in the row's description.
    EXPECT_BEARING(shows(HEADING_BUG).angle, c.bug);
    EXPECT_DOUBLE_EQ(shows(COURSE_POINTER).value[0], c.pointer);
    // The deviation bar carries the same relative course in value[2] and turns the opposite way
    // from it.
    ElementState& bar = shows(DEVIATION_BAR);
    EXPECT_DOUBLE_EQ(bar.value[2], c.pointer);
    EXPECT_DOUBLE_EQ(bar.rotation, -c.pointer) << "the bar's rotation scale is -1";
    EXPECT_DOUBLE_EQ(shows(CARD).rotation, c.heading) << "the card turns with the heading";
  }
  // Lateral deviation moves the bar sideways at -45 px a unit, so 0.4 gives an x offset of -18 and
  // no vertical move, whatever course the last row left.
  host_.sim().set(LATERAL_DEVIATION, 0.4);
  EXPECT_DOUBLE_EQ(shows(DEVIATION_BAR).offset_x, 0.4 * -45.0);
  EXPECT_DOUBLE_EQ(shows(DEVIATION_BAR).offset_y, 0);
}

// Rows run in order without a reset, so the row after the hidden one checks that the arrow comes
// back. The angle is the course less the heading, turned by 180 only for a TO_FROM of exactly -1.
// Course 120 at heading 90 gives 30, and -0.5 draws as TO at 0.
TEST_P(Hsi, ToFromArrow) {
  struct Case {
    double to_from, course, heading;
    bool visible;
    double angle;
    const char* why;
  } cases[] = {
      {-1, 90, 90, true, 180, "FROM: turned round, pointing down"},
      {1, 90, 90, true, 0, "TO: along the course"},
      {1, 120, 90, true, 30, "relative to the heading"},
      {0, 90, 90, false, 0, "no indication hides it"},
      {-1, 90, 90, true, 180, "and it shows again"},
      {-0.5, 90, 90, true, 0, "only exactly -1 turns it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(TO_FROM, c.to_from);
    host_.sim().set(POINTER_COURSE, c.course);
    host_.sim().set(HEADING, c.heading);
    ElementState& arrow = shows(TO_FROM_ARROW);
    EXPECT_EQ(arrow.visible, c.visible);
    if (c.visible) {
      EXPECT_BEARING(arrow.angle, c.angle);
    }
  }
}

// Unlike the card pointers, the bearing pointers take their token value as the angle directly: the
// heading is fixed at 123 and never enters the expected angles. 0x7F sets every bit below 0x80 and
// leaves pointer 1 free, and 400 on pointer 2 draws at 40.
TEST_P(Hsi, BearingPointers) {
  struct Case {
    int32_t flags_word;
    double bearing_1, bearing_2, angle_1, angle_2;
    const char* why;
  } cases[] = {
      {0, 45, 300, 45, 300, "on the bearing scale: one turn per 360"},
      {0x80, 200, 10, 90, 10, "bit 0x80 parks pointer 1 at 90 whatever its token"},
      {0x7F, 200, 10, 200, 10, "other bits do not"},
      {0x80 | 0x100, -30, 400, 90, 40, "pointer 2 never parks; extended beyond 180"},
  };
  host_.sim().set(HEADING, 123);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set_int(FLAGS_WORD, c.flags_word);
    host_.sim().set(BEARING_1, c.bearing_1);
    host_.sim().set(BEARING_2, c.bearing_2);
    EXPECT_BEARING(shows(BEARING_POINTER_1).angle, c.angle_1);
    EXPECT_BEARING(shows(BEARING_POINTER_2).angle, c.angle_2);
  }
}

// The pointer's x offset follows GLIDE_SLOPE_VALID itself. Its y offset is the deviation at 38 px
// a unit while validity is at least 0.5, else -38: 0.5 * 38 = 19 and -0.25 * 38 = -9.5.
TEST_P(Hsi, GlideSlopePointerParksWithoutAGlideSlope) {
  struct Case {
    double valid, deviation, offset_x, offset_y;
    const char* why;
  } cases[] = {{1, 0.5, 1, 19, "38 px a unit"},
               {0.5, -0.25, 0.5, -9.5, "0.5 counts as a glide slope"},
               {0.49, 0.5, 0.49, -38, "below 0.5 it parks at -1"},
               {0, 0.5, 0, -38, "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(GLIDE_SLOPE_VALID, c.valid);
    host_.sim().set(GLIDE_SLOPE_DEVIATION, c.deviation);
    ElementState& pointer = shows(GLIDE_SLOPE_POINTER);
    EXPECT_DOUBLE_EQ(pointer.offset_x, c.offset_x);
    EXPECT_DOUBLE_EQ(pointer.offset_y, c.offset_y);
  }
}

// Each drum's value is its digit scaled to its place, so 359 gives hundreds 300, tens 50 and units
// 9. For 129.95 the units drum is in its last tenth and moves to 9 + 0.05 * 10 = 9.5. The units
// reading 9.95 is in its last unit, so the tens drum moves to 20 + 0.95 * 10 = 29.5.
TEST_P(Hsi, CourseCounterReadsModulo360) {
  struct Case {
    double course, hundreds, tens, units;
    const char* why;
  } cases[] = {
      {365, 0, 0, 5, "365 reads 005"},
      {90, 0, 90, 0, "090"},
      {359, 300, 50, 9, "359"},
      {360, 0, 0, 0, "360 reads 000"},
      {-5, 300, 50, 5, "a negative course counts back from 360: 355"},
      {129.95, 100, 29.5, 9.5, "the units roll in the last tenth, the tens in the last unit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(COURSE, c.course);
    expect_drum(COURSE_HUNDREDS, c.hundreds);
    expect_drum(COURSE_TENS, c.tens);
    expect_drum(COURSE_UNITS, c.units);
  }
}

// Below 100 the drums read tens, units and tenths. From 100 each drum shifts one place up, so
// 123.4 reads 1, 2, 3 as the values 10, 2 and 0.3, the same values 12.3 gives with its point. At
// 99.995 the tenths drum is halfway through its last hundredth, 0.9 + 0.005 * 10 = 0.95, and
// carries the units and tens halfway with it.
TEST_P(Hsi, DistanceCounterTenthsUpTo100WholeUnitsAbove) {
  struct Case {
    double distance, tens, units, tenths;
    bool point;
    const char* why;
  } cases[] = {
      {99.96, 90, 9, 0.9, true, "99.96 shows 99.9: the tenths roll only from 99.99"},
      {99.995, 95, 9.5, 0.95, true, "halfway into the last hundredth"},
      {123.4, 10, 2, 0.3, false, "123.4 shows 123, the point hidden"},
      {100, 10, 0, 0, false, "100 itself in whole units (in tenths it would read 00.0)"},
      {99.99, 90, 9, 0.9, true, "just below: tenths, about to roll"},
      {12.3, 10, 2, 0.3, true, "12.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(DISTANCE, c.distance);
    expect_drum(DISTANCE_TENS, c.tens);
    expect_drum(DISTANCE_UNITS, c.units);
    expect_drum(DISTANCE_TENTHS, c.tenths);
    EXPECT_EQ(shows(DECIMAL_POINT).visible, c.point);
  }
}

// Every flag starts from a state that hides all of them; each row changes one
// thing and names the flag and the picture it then shows (-1: none).
TEST_P(Hsi, Flags) {
  using Set = std::function<void(panelbench::Simulator&)>;
  struct Case {
    Set change;
    uint32_t flag;
    int32_t picture;
    const char* why;
  } cases[] = {
      {[](auto&) {}, DISTANCE_FLAG, -1, "quiet"},
      {[](auto& h) { h.set_int(WARNING, 1); }, DISTANCE_FLAG, 0, "integer 0x117 not 0"},
      {[](auto& h) { h.set(READINESS, 19.9); }, DISTANCE_FLAG, 0, "0x2F3 below 20"},
      {[](auto& h) { h.set_int(NAV_FLAG_CAUSE, 1); }, DISTANCE_FLAG, 0, "integer 0x11D not 0"},
      {[](auto& h) { h.set(DISTANCE_LOST, -1); }, DISTANCE_FLAG, 0, "0x20 below 0"},
      {[](auto& h) {
         h.set(DISTANCE_LOST, -1);
         h.set(FLAG_OVERRIDE, 1);
       },
       DISTANCE_FLAG, -1, "0x350 set: a lost distance no longer counts"},
      {[](auto& h) {
         h.set(FLAG_OVERRIDE, 1);
         h.set_int(NAV_FLAG_CAUSE, 1);
       },
       DISTANCE_FLAG, 0, "but the navigation cause still does"},

      {[](auto&) {}, LATERAL_FLAG, 1, "quiet: valid signal, flag stowed"},
      {[](auto& h) { h.set(LATERAL_VALID, 0); }, LATERAL_FLAG, 0, "no signal"},
      {[](auto& h) { h.set_int(WARNING, 3); }, LATERAL_FLAG, 0, "integer 0x117 not 0"},
      {[](auto& h) { h.set_int(NAV_FLAG_CAUSE, 1); }, LATERAL_FLAG, 0, "0x11D while 0x350 is 0"},
      {[](auto& h) { h.set(READINESS, 9.9); }, LATERAL_FLAG, 0, "0x2F3 below 10"},
      {[](auto& h) { h.set(READINESS, 10); }, LATERAL_FLAG, 1, "10 is ready enough"},
      {[](auto& h) {
         // Readiness 0 alone would raise the lateral flag, being below 10. With FLAG_OVERRIDE set,
         // neither it nor NAV_FLAG_CAUSE counts.
         h.set(FLAG_OVERRIDE, 1);
         h.set_int(NAV_FLAG_CAUSE, 1);
         h.set(READINESS, 0);
       },
       LATERAL_FLAG, 1, "0x350 set: cause and readiness no longer count"},
      {[](auto& h) {
         h.set(FLAG_OVERRIDE, 1);
         h.set_int(WARNING, 1);
       },
       LATERAL_FLAG, 0, "the warning still does"},

      {[](auto&) {}, GLIDE_SLOPE_FLAG, -1, "quiet: exactly 1 hides it"},
      {[](auto& h) { h.set(GLIDE_SLOPE_VALID, 0); }, GLIDE_SLOPE_FLAG, 0, "no glide slope"},
      {[](auto& h) { h.set_int(WARNING, 1); }, GLIDE_SLOPE_FLAG, 0, "integer 0x117 not 0"},
      {[](auto& h) { h.set(READINESS, 19.9); }, GLIDE_SLOPE_FLAG, 0, "0x2F3 below 20"},
      {[](auto& h) { h.set_int(NAV_FLAG_CAUSE, 2); }, GLIDE_SLOPE_FLAG, 0,
       "0x11D while 0x350 is 0"},
      {[](auto& h) {
         // For the glide-slope flag the override drops readiness as well. For the distance flag
         // only DISTANCE_LOST is dropped.
         h.set(FLAG_OVERRIDE, 1);
         h.set(READINESS, 0);
       },
       GLIDE_SLOPE_FLAG, -1, "0x350 set: readiness no longer counts"},

      {[](auto&) {}, HEADING_FLAG, -1, "quiet"},
      {[](auto& h) { h.set_int(HEADING_FLAG_CAUSE, 1); }, HEADING_FLAG, 0, "integer 0x11A not 0"},
      {[](auto& h) { h.set_int(WARNING, -1); }, HEADING_FLAG, 0, "integer 0x117 not 0"},
      {[](auto& h) { h.set(HEADING_FLAG_CAUSE, 0.5); }, HEADING_FLAG, -1,
       "a real 0.5 has no integer bits in its low word"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The four integer tokens are reset with set_int and the rest with set, so every row starts
    // from the same quiet state. A row that sets FLAG_OVERRIDE would otherwise carry into the
    // next.
    for (uint32_t token : {WARNING, HEADING_FLAG_CAUSE, NAV_FLAG_CAUSE, FLAG_OVERRIDE})
      host_.sim().set_int(token, 0);
    host_.sim().set(READINESS, 20);
    host_.sim().set(DISTANCE_LOST, 0);
    host_.sim().set(LATERAL_VALID, 1);
    host_.sim().set(GLIDE_SLOPE_VALID, 1);
    // Only the row's own change differs from the baseline, so each flag result rests on that one
    // change.
    c.change(host_.sim());
    ElementState& flag = shows(c.flag);
    EXPECT_EQ(flag.picture, c.picture);
    // Picture -1 must be hidden, and any other picture must be drawn. So the quiet LATERAL_FLAG
    // row, with picture 1, still expects the flag visible.
    EXPECT_EQ(flag.visible, c.picture >= 0);
  }
}

// Of each pair of knob areas, the left one shows cursor 2 and the right one cursor 1. A click on
// either sends one key event with parameter 0.
TEST_P(Hsi, KnobsStepAndTurn) {
  struct Click {
    int x, y;
    uint32_t event, cursor;
  } clicks[] = {
      {50, 250, 0x10158, 2}, {80, 250, 0x10157, 1}, {250, 250, 0x1007E, 2}, {280, 250, 0x1007F, 1}};
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(host_.cursor_at(hsi_, c.x, c.y), c.cursor);
    ASSERT_TRUE(host_.click(hsi_, c.x, c.y));
    EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{c.event, 0}}));
  }
  // Holding the area at 280,250 for 6 frames gives 3 events: one at the press and repeats after
  // frames 3 and 6.
  ASSERT_TRUE(host_.press(hsi_, 280, 250));
  host_.frames(6);
  host_.release();
  EXPECT_EQ(take_events(host_).size(), 3u) << "a press and a repeat every 3 frames while held";
  // The card area has a tooltip but queues no event when clicked.
  host_.click(hsi_, 167, 157);
  EXPECT_TRUE(take_events(host_).empty()) << "the card sends nothing";

  // Both knobs turn once per 100 units of their token. Course 50 is half a turn, 180 degrees, and
  // 125 is 1.25 turns, drawn at 90. A selected heading of 25 gives 90, and 300 is three whole
  // turns, drawn at 0.
  struct Turn {
    double course, selected, course_angle, heading_angle;
  } turns[] = {{0, 0, 0, 0}, {50, 25, 180, 90}, {125, 300, 90, 0}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.course);
    host_.sim().set(COURSE, t.course);
    host_.sim().set(SELECTED_HEADING, t.selected);
    EXPECT_BEARING(shows(COURSE_KNOB).angle, t.course_angle) << "one turn per 100 degrees";
    EXPECT_BEARING(shows(HEADING_KNOB).angle, t.heading_angle);
  }
}

TEST_P(Hsi, FailuresFreezeTheCardAndHideTheNavigationParts) {
  host_.sim().set(HEADING, 10);
  host_.sim().set(GLIDE_SLOPE_VALID, 1);
  host_.sim().set(COURSE, 90);
  // This frame draws the card at heading 10, which is what the frozen card keeps after the heading
  // moves to 50.
  host_.frame();
  host_.sim().set_failure(20);
  host_.sim().set(HEADING, 50);
  EXPECT_DOUBLE_EQ(shows(CARD).rotation, 10) << "panel power: the card keeps its place";
  EXPECT_TRUE(shows(GLIDE_SLOPE_POINTER).visible);
  // Failure 20 stays set when 21 is added, so the later checks run with both.
  host_.sim().set_failure(21);
  EXPECT_FALSE(shows(GLIDE_SLOPE_POINTER).visible) << "avionics: no glide-slope pointer";
  // No new frame is needed: the shows() call above already drew under failure 21.
  EXPECT_FALSE(hsi_.element(COURSE_UNITS).visible) << "nor counters";
  EXPECT_FALSE(hsi_.element(DISTANCE_TENS).visible);
}

RUN_ON_MAIN_MODULES(Hsi);

}  // namespace
