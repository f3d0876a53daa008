// The clock (hands, digital window, setting knobs) and the standby compass.
#include <cmath>
#include <limits>

#include "tests/needle_geometry.h"
#include "tests/support.h"

using needle_geometry::bearing;
using panelbench::KeyEvent;
using panelbench::Placement;
using testing_support::take_events;

namespace {

// TIME_OF_DAY is read as seconds since midnight, as the cases show (86370 is 23:59:30); SET_HOURS
// and SET_MINUTES are the ids of the events a knob click sends.
constexpr uint32_t TIME_OF_DAY = 0x22D, SET_HOURS = 0x101FC, SET_MINUTES = 0x101FD;
// Points on the setting knob: x 50 steps forward, x 20 backward, both at y 260.
constexpr int FORWARD_X = 50, BACKWARD_X = 20, KNOB_Y = 260;

class Clock : public testing_support::MainModuleTest {
 protected:
  // One frame and a drain leave each test with a drawn clock and no pending events.
  Clock() : MainModuleTest(), clock_(host_.add(module_, "Clock")) {
    host_.frame();
    take_events(host_);
  }
  // Sets the time, clicks the knob at x, requires a handled click with mouse result 0, and returns
  // the events the click raised.
  std::vector<KeyEvent> click_at(double time, int x) {
    host_.sim().set(TIME_OF_DAY, time);
    EXPECT_TRUE(host_.click(clock_, x, KNOB_Y));
    EXPECT_EQ(host_.last_mouse_result(), 0);
    return take_events(host_);
  }
  Placement& clock_;
};

std::vector<KeyEvent> set_to(uint32_t hours, uint32_t minutes) {
  return {{SET_HOURS, hours}, {SET_MINUTES, minutes}};
}

TEST_P(Clock, KnobsSetTheClockAMinuteAtATime) {
  struct Case {
    double time;
    int x;
    std::vector<KeyEvent> events;
    const char* why;
  } cases[] = {
      {86370, FORWARD_X, set_to(0, 0), "23:59:30 forward: midnight, seconds dropped"},
      {10, BACKWARD_X, set_to(23, 59), "00:00:10 backward: 23:59"},
      {43259.9, FORWARD_X, set_to(12, 1), "12:00:59.9 truncates to 12:00:59"},
      {3600, BACKWARD_X, set_to(0, 59), "01:00 backward"},
      {90000, FORWARD_X, set_to(1, 1), "a time beyond the day counts from its place in it"},
      {-30, FORWARD_X, set_to(0, 0), "a negative time counts back from midnight"},
      {std::numeric_limits<double>::quiet_NaN(), FORWARD_X, set_to(0, 1), "no time: midnight"},
  };
  // Seconds are truncated and dropped before a minute is added or taken: 43259.9 becomes 12:00:59,
  // so forward gives 12:01; 90000 is 3600 into the next day, giving 01:01; -30 counts back to
  // 86370, so forward gives midnight; no number counts as midnight, so forward gives 00:01.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(click_at(c.time, c.x), c.events);
  }
  EXPECT_EQ(host_.cursor_at(clock_, FORWARD_X, KNOB_Y), CURSOR_UPARROW);
  EXPECT_EQ(host_.cursor_at(clock_, BACKWARD_X, KNOB_Y), CURSOR_DOWNARROW);
}

TEST_P(Clock, HeldKnobStepsFourMinutes) {
  struct Case {
    int x;
    std::vector<KeyEvent> events;
    const char* why;
  } cases[] = {
      {FORWARD_X,
       {{SET_HOURS, 12}, {SET_MINUTES, 1}, {SET_HOURS, 12}, {SET_MINUTES, 4}},
       "a minute on the click, four on the repeat"},
      {BACKWARD_X,
       {{SET_HOURS, 11}, {SET_MINUTES, 59}, {SET_HOURS, 11}, {SET_MINUTES, 56}},
       "backward the same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The time is reset for each case, and the expected events show the repeat counting from 12:00
    // again: four minutes forward gives 12:04, not 12:05, and backward 11:56.
    host_.sim().set(TIME_OF_DAY, 43200);
    ASSERT_TRUE(host_.press(clock_, c.x, KNOB_Y));
    host_.frames(3);  // one repeat interval
    host_.release();
    EXPECT_EQ(take_events(host_), c.events);
  }
}

TEST_P(Clock, HandsShowTheTimeOfDay) {
  // up lies 20 pixels straight above the pivot, so top is the bearing of a hand pointing at
  // twelve.
  constexpr PIXPOINT pivot{157, 149}, up{157, 129};
  const double top = bearing(pivot, up);
  ASSERT_EQ(bearing(pivot, {157, 169}), top + 180) << "each scale's second row points down";
  struct Case {
    double time, hour, minute, second;
    const char* why;
  } cases[] = {
      {0, 0, 0, 0, "midnight"},
      {3 * 3600 + 15 * 60 + 30, 97.75, 93, 180, "03:15:30"},
      {18 * 3600 + 45 * 60 + 15, 202.625 + 360, 271.5, 90, "18:45:15: the hour hand's second turn"},
  };
  // At 03:15:30 (11730 s) the hour hand is 11730 / 43200 * 360 = 97.75 degrees past twelve, the
  // minute hand 15.5 * 6 = 93 and the second hand 30 * 6 = 180; 18:45:15 is 67515 s, or 562.625
  // degrees, so the hour hand is on its second turn.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(TIME_OF_DAY, c.time);
    host_.frame();
    EXPECT_BEARING(clock_.element_by_bitmap(2430).angle, top + c.hour);
    EXPECT_BEARING(clock_.element_by_bitmap(2420).angle, top + c.minute);
    EXPECT_BEARING(clock_.element_by_bitmap(2410).angle, top + c.second);
    // turn is checked unwrapped, against the time's share of 12 hours times 360.
    EXPECT_NEAR(clock_.element_by_bitmap(2430).turn, c.time / 43200 * 360, 1e-9) << "unwrapped";
  }
}

TEST_P(Clock, DigitalWindowAndItsButtons) {
  // Token 0x150 drives the digital window, the clock's element 1, which shows six characters with
  // two decimals.
  host_.sim().set(0x150, 12.5);
  host_.frame();
  const panelbench::ElementState& window = clock_.element(1);
  ASSERT_EQ(window.element->element_type, ELEMENT_STRING);
  EXPECT_STREQ(window.text.data(), " 12.50");
  EXPECT_TRUE(window.visible);
  const auto& string = *reinterpret_cast<const ELEMENT_STRING_T*>(window.element);
  EXPECT_STREQ(string.font_name, "Quartz");
  EXPECT_EQ(string.fg_color, 0x0000FFu) << "red";

  struct Case {
    double reading;
    const char* text;
  } cases[] = {{999.994, "999.99"},
               {-99.99, "-99.99"},
               {1000, "      "},
               {1e308, "      "},
               {std::numeric_limits<double>::quiet_NaN(), "      "},
               {-std::numeric_limits<double>::infinity(), "      "}};
  // 999.994 rounds to 999.99 and fits the six characters, while 1000 would need seven for 1000.00,
  // so the window goes blank.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reading);
    host_.sim().set(0x150, c.reading);
    host_.frame();
    EXPECT_STREQ(window.text.data(), c.text) << "blanks for what does not fit or is no number";
  }

  EXPECT_EQ(host_.tooltip_at(clock_, 100, 180), 43872u);
  EXPECT_EQ(host_.tooltip_at(clock_, 150, 50), 43798u);
  // The button area starts at x 85; a click 100 pixels in raises 0x100FD and one 10 pixels in
  // raises 0x100FE.
  ASSERT_TRUE(host_.click(clock_, 85 + 100, 180));
  ASSERT_TRUE(host_.click(clock_, 85 + 10, 180));
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x100FD, 0}, {0x100FE, 0}}))
      << "right half up, left half down";
  EXPECT_EQ(host_.cursor_at(clock_, 85 + 100, 180), CURSOR_UPARROW);

  // Failure 20 stays set for the rest of the test.
  host_.sim().set_failure(20);
  host_.frame();
  EXPECT_FALSE(clock_.element(1).visible) << "a display failure blanks the window";
  EXPECT_TRUE(clock_.element_by_bitmap(2430).visible) << "the hands keep going";
}

// The window's text is made once per reading: after a long still while it
// still follows the first change, and a placement made again shows it too.
TEST_P(Clock, DigitalWindowAfterALongStill) {
  host_.sim().set(0x150, 12.5);
  host_.frames(1000);
  EXPECT_STREQ(clock_.element(1).text.data(), " 12.50");
  host_.sim().set(0x150, 12.51);
  host_.frame();
  EXPECT_STREQ(clock_.element(1).text.data(), " 12.51");
  // A second clock placed after the change shows the current reading after a single frame, and the
  // first keeps showing it.
  Placement& again = host_.add(module_, "Clock");
  host_.frame();
  EXPECT_STREQ(again.element(1).text.data(), " 12.51");
  EXPECT_STREQ(clock_.element(1).text.data(), " 12.51");
}

class MagneticCompass : public testing_support::MainModuleTest {
 protected:
  MagneticCompass() : MainModuleTest() {}
};

TEST_P(MagneticCompass, CardRunsFrom360DownTo0) {
  Placement& compass = host_.add(module_, "Magnetic_Compass");
  struct Case {
    double heading, fraction;
    const char* why;
  } cases[] = {{360, 0, "north at the strip's start"},
               {270, 0.25, "west a quarter along"},
               {90, 0.75, "east"},
               {0, 1, "north again at its end"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Token 0x53 sets the heading, and the card's fraction is (360 - heading) / 360: 270 gives
    // 0.25, and 90 gives 0.75, which moves the 500-wide strip 0.75 * 420 = 315 pixels.
    host_.sim().set(0x53, c.heading);
    host_.frame();
    const panelbench::ElementState& card = compass.element_by_bitmap(1400);
    EXPECT_DOUBLE_EQ(card.fraction_x, c.fraction);
    EXPECT_DOUBLE_EQ(card.offset_x, c.fraction * (500 - 80)) << "strip 500 behind an 80 mask";
  }
  EXPECT_EQ(compass.element(0).element->resource_id, 1390u);
  EXPECT_EQ(host_.tooltip_at(compass, 70, 60), 43895u);
}

// Each fixture runs once for each main module's name.
RUN_ON_MAIN_MODULES(Clock);
RUN_ON_MAIN_MODULES(MagneticCompass);

}  // namespace
