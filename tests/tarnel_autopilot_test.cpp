// The supplementary module's autopilot panel (AP): its switches, knob and
// wheels, the bank hold's aileron commands, the pitch hold's timing and the
// disengage at the first drawing; and its small gauges: the engaged light,
// the yoke button and the three window buttons.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "tests/support.h"

using panelbench::KeyEvent;
using panelbench::Placement;
using testing_support::take_events;

namespace {

constexpr uint32_t MACH = 64, ALTITUDE = 74, PITCH = 77, BANK = 80, HEADING = 81, MASTER = 103,
                   KNOB_CONDITION = 104, HEADING_HOLD = 106, ALTITUDE_HOLD = 108,
                   WHEEL_CONDITION = 110, MACH_HOLD = 117, ENGAGE_CONDITION = 123;

constexpr uint32_t MASTER_EVENT = 65580, DISENGAGE_COMPANION = 65812, ENGAGE_COMPANION = 65860,
                   HEADING_HOLD_EVENT = 65798, HEADING_REFERENCE = 66042, ALTITUDE_ON = 66103,
                   ALTITUDE_OFF = 66104, ALTITUDE_REFERENCE = 66124, MACH_HOLD_EVENT = 65915,
                   MACH_REFERENCE = 66038, WHEEL_DOWN_EVENT = 65804, KNOB_STEP = 65817,
                   KNOB_HEADING_RELEASE = 65815, AILERON = 65695, PITCH_DOWN = 66583,
                   PITCH_UP = 66584, YOKE_DISCONNECT = 65791;

// Builds an expected event. A negative value such as the aileron's -4000 is converted to uint32_t
// modulo 2^32, so it compares equal to the same command carried in the event's unsigned field.
// Events that carry no value default to 0.
KeyEvent event(uint32_t id, int32_t value = 0) { return {id, static_cast<uint32_t>(value)}; }

// Keeps only the events with the given id, in their original order, so a test can ignore whatever
// else the same update sends.
std::vector<KeyEvent> only(const std::vector<KeyEvent>& events, uint32_t id) {
  std::vector<KeyEvent> kept;
  std::copy_if(events.begin(), events.end(), std::back_inserter(kept),
               [id](const KeyEvent& e) { return e.id == id; });
  return kept;
}

// Indexes areas[]. The enumerators must stay in the table's row order, since click() and the area
// checks look rows up by these values.
enum Area {
  HEADING_SWITCH,
  ALTITUDE_SWITCH,
  MACH_SWITCH,
  ENGAGE_SWITCH,
  LEFT_WHEEL_UP,
  LEFT_WHEEL_DOWN,
  RIGHT_WHEEL_UP,
  RIGHT_WHEEL_DOWN,
  KNOB_LEFT,
  KNOB_RIGHT,
};

// ORDER: Area.
// clang-format off
struct AreaRow { PIXBOX box; uint32_t cursor; };
// Each box is x, y, width and height in panel pixels. click() aims at its centre, so the heading
// switch is hit at (67, 54), and the area test probes (x, y) and (x + w - 1, y + h - 1).
constexpr AreaRow areas[] = {
    {{55, 31, 25, 47},   CURSOR_HAND},
    {{137, 32, 25, 47},  CURSOR_HAND},
    {{220, 32, 25, 47},  CURSOR_HAND},
    {{90, 110, 25, 47},  CURSOR_HAND},
    {{89, 247, 16, 33},  CURSOR_DOWNARROW},
    {{89, 281, 16, 33},  CURSOR_UPARROW},
    {{198, 247, 16, 33}, CURSOR_DOWNARROW},
    {{198, 281, 16, 33}, CURSOR_UPARROW},
    {{123, 205, 31, 60}, CURSOR_DOWNARROW},
    {{155, 205, 31, 60}, CURSOR_UPARROW},
};
// clang-format on

// First element of each control's detent pictures; pictures in the order 0, -1, -2, -3, +1, +2, +3.
constexpr size_t KNOB = 9, LEFT_WHEEL = 16, RIGHT_WHEEL = 23;
// Maps a detent from -3 to +3 to its offset among the seven pictures: 0 gives 0, -2 gives 2, +1
// gives 4 and +3 gives 6.
size_t picture_of(int detent) { return detent <= 0 ? size_t(-detent) : size_t(3 + detent); }

// Places the AP gauge once per test and offers clicks by area, knob and wheel turns, and readers
// for the aileron command and the shown detent pictures.
class Autopilot : public testing_support::ModuleTest {
 protected:
  Autopilot() : ModuleTest("tarnel") {}
  // The panel is first drawn disengaged, so the first-draw disengage is spent.
  void SetUp() override {
    // An ASSERT inside SetUp skips the test body if the gauge cannot be added, so ap_ is never
    // used while null.
    ASSERT_NO_THROW(ap_ = &host_.add(module_, "AP"));
    host_.frame();
    // Drains that first update's events so each test starts from an empty queue. This update is
    // frame 1, which the pitch-hold timing test counts from.
    take_events(host_);
  }
  // Clicks the centre of an area. The expectation that the host handled the click catches a box
  // that no longer lies over a mouse area, and the streamed index names the area on failure.
  void click(Area area) {
    const PIXBOX& b = areas[area].box;
    EXPECT_TRUE(host_.click(*ap_, b.x + b.w / 2, b.y + b.h / 2)) << area;
  }
  void clicks(Area area, int count) {
    for (int i = 0; i < count; ++i) click(area);
  }
  // Only writes the master variable. There is no click, so no events are sent and the knob and
  // wheel detents stay where they are.
  void engage() { host_.sim().set(MASTER, 1); }
  // Turns the knob (negative: left) or the wheels from their current detent.
  void turn_knob(int steps) { clicks(steps < 0 ? KNOB_LEFT : KNOB_RIGHT, std::abs(steps)); }
  // Uses the left wheel's two controls only. Both wheels move one shared detent, as the detent
  // test shows, so this also sets what the right wheel's pictures show.
  void turn_wheel(int steps) {
    clicks(steps < 0 ? LEFT_WHEEL_DOWN : LEFT_WHEEL_UP, std::abs(steps));
  }
  // The aileron command of the next update with the bank at `bank`.
  std::vector<KeyEvent> aileron_at(double bank) {
    // Drains earlier events first, so the result holds only what this one update sends.
    take_events(host_);
    host_.sim().set(BANK, bank);
    host_.frame();
    return only(take_events(host_), AILERON);
  }
  // Which of a control's seven detent pictures are shown.
  std::vector<size_t> shown_pictures(size_t first) {
    // The result holds offsets 0 to 6 from the control's first picture, comparable with
    // picture_of. Exactly one entry means a single detent picture is visible.
    std::vector<size_t> shown;
    for (size_t i = 0; i < 7; ++i)
      if (ap_->element(first + i).visible) shown.push_back(i);
    return shown;
  }
  Placement* ap_ = nullptr;
};

// The first six gauges of the module's catalogue must appear in this order, with these widths and
// the version 320 header.
TEST_F(Autopilot, CatalogueOpensWithTheAutopilotGauges) {
  struct Row {
    const char* name;
    uint32_t size;
  } rows[] = {{"AP", 100},       {"AP_OPEN", 200},     {"AP_ENGAGED", 300}, {"AP_YOKE_TOGGLE", 300},
              {"GPS_OPEN", 200}, {"PILOT_TOGGLE", 300}};
  const auto& gauges = module_.gauges();
  // Guards the indexing below; the catalogue may hold more gauges than these six.
  ASSERT_GE(gauges.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_STREQ(gauges[i]->gauge_name, rows[i].name) << i;
    EXPECT_EQ(gauges[i]->size_x_mm, rows[i].size) << rows[i].name;
    EXPECT_EQ(gauges[i]->gauge_header_version, uint32_t{GAUGE_HEADER_VERSION_320}) << rows[i].name;
  }
}

// The gauge is a chain of thirty elements: a static backdrop followed by twenty-nine
// single-picture icons, each linked to exactly one next element. The rows give each element's
// bitmap and position in chain order.
TEST_F(Autopilot, ElementChainAndAreas) {
  struct Row {
    uint32_t bitmap;
    int x, y;
  } rows[] = {
      {9728, 0, 0},     {9730, 55, 34},   {9732, 55, 55},   {9734, 139, 34},  {9736, 139, 56},
      {9744, 220, 34},  {9746, 220, 56},  {9748, 87, 99},   {9750, 87, 118},  {9752, 123, 205},
      {9760, 123, 205}, {9762, 123, 205}, {9764, 123, 205}, {9766, 123, 205}, {9768, 123, 205},
      {9776, 123, 205}, {9778, 92, 250},  {9780, 92, 250},  {9782, 92, 250},  {9784, 92, 250},
      {9792, 92, 250},  {9794, 92, 250},  {9796, 92, 250},  {9798, 203, 250}, {9800, 203, 250},
      {9808, 203, 250}, {9810, 203, 250}, {9812, 203, 250}, {9814, 203, 250}, {9816, 203, 250},
  };
  // Fails early if the count differs, since the walk below pairs elements with rows by position.
  ASSERT_EQ(ap_->elements().size(), std::size(rows));
  const ELEMENT_HEADER* e = ap_->root();
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].bitmap);
    ASSERT_NE(e, nullptr);
    uint32_t kind = i == 0 ? ELEMENT_STATIC_IMAGE : ELEMENT_ICON;
    testing_support::expect_head(*e, kind, rows[i].bitmap, rows[i].x, rows[i].y, i == 0 ? 0 : 0x3u);
    if (i > 0) {
      EXPECT_EQ(reinterpret_cast<const ELEMENT_ICON_T*>(e)->picture_count, 1u);
    }
    bool last = i + 1 == std::size(rows);
    if (!last) {
      ASSERT_NE(e->next_element, nullptr);
      EXPECT_EQ(e->next_element[1], nullptr) << "one child per element";
    }
    // Follows the only child. The last element may have no child list, which ends the walk.
    e = e->next_element ? e->next_element[0] : nullptr;
  }
  // Every area: its cursor at both inner corners, none just outside, no help.
  for (const AreaRow& a : areas) {
    const PIXBOX& b = a.box;
    // The trace key packs the area's corner, such as 55031 for the heading switch at (55, 31).
    SCOPED_TRACE(b.x * 1000 + b.y);
    EXPECT_EQ(host_.cursor_at(*ap_, b.x, b.y), a.cursor);
    EXPECT_EQ(host_.cursor_at(*ap_, b.x + b.w - 1, b.y + b.h - 1), a.cursor);
    EXPECT_EQ(host_.tooltip_at(*ap_, b.x, b.y), 0u);
  }
  // (154, 204) lies in the one-pixel gap between the two knob areas, which end at x 153 and start
  // at x 155. It is also above both, so no area claims it.
  EXPECT_EQ(host_.cursor_at(*ap_, 154, 204), CURSOR_NONE);
  MOUSERECT* list = ap_->header().mouse_rect;
  // Walks the rectangle list up to its end marker; each child rectangle must carry the same flags.
  for (const MOUSERECT* r = list; r->rect_type != MOUSE_RECT_EOL; ++r)
    if (r->rect_type == MOUSE_RECT_CHILD) {
      EXPECT_EQ(r->mouse_flags, 0x20000000u);
    }
}

TEST_F(Autopilot, PicturesStartHiddenAndFollowTheSwitches) {
  // A separate placement that is installed but never updated shows the state before any drawing,
  // untouched by the update SetUp ran on ap_.
  Placement& fresh = host_.place(module_, "AP");
  host_.install(fresh);
  size_t hidden = 0;
  for (const ELEMENT_HEADER* e = fresh.root()->next_element[0]; e;
       e = e->next_element ? e->next_element[0] : nullptr)
    hidden += (e->image_flags & IMAGE_HIDDEN) != 0;
  EXPECT_EQ(hidden, 29u) << "every picture above the panel";
  EXPECT_FALSE(fresh.root()->image_flags & IMAGE_HIDDEN);

  struct Row {
    uint32_t token;
    size_t off;
  } rows[] = {{HEADING_HOLD, 1}, {ALTITUDE_HOLD, 3}, {MACH_HOLD, 5}, {MASTER, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.token);
    // 0 and -1 show the off picture and 0.5 the on one, so only a value above 0 counts as on for
    // these pictures. Each switch's off picture sits at off and its on picture right after it.
    for (double value : {0.0, -1.0, 0.5}) {
      host_.sim().set(r.token, value);
      host_.frame();
      EXPECT_EQ(ap_->element(r.off).visible, !(value > 0)) << value;
      EXPECT_EQ(ap_->element(r.off + 1).visible, value > 0) << value;
    }
  }
}

// ---------------------------------------------------------------------------
// Bank hold.

TEST_F(Autopilot, BankHoldCommandsByKnob) {
  // Reading the first case with target 20: bank 17.5 is more than 2 below and gives 4000, and 19
  // is within 2 and gives 2500. 19.95 is within 0.1 and gives 500, while 20.005 is within 0.01 and
  // gives -2500. 21 is above within 2 and gives -500, and 23 is more than 2 above and gives -4000.
  struct Case {
    int knob;  // detent reached by knob steps from 0
    std::vector<std::pair<double, int32_t>> bank_to_aileron;
  } cases[] = {
      // Target 20, turned left: the left column.
      {-2, {{17.5, 4000}, {19, 2500}, {19.95, 500}, {20.005, -2500}, {21, -500}, {23, -4000}}},
      // Target -10, turned right: the right column.
      {+1, {{-5, -4000}, {-9.5, -2500}, {-9.95, -500}, {-10, 2500}, {-11, 500}, {-13, 4000}}},
      // Each comparison's edge: exactly 2, 0.1 and 0.01 off the target does not
      // pass it, a little more does.
      {-2,
       {{18, 2500},
        {17.995, 4000},
        {22, -500},
        {22.005, -4000},
        {19.9, 500},
        {19.895, 2500},
        {19.99, -2500},
        {19.985, 500},
        {20.01, -2500},
        {20.015, -500}}},
      {+1,
       {{-12, 500},
        {-12.005, 4000},
        {-8, -2500},
        {-7.995, -4000},
        {-9.9, -500},
        {-9.895, -2500},
        {-9.99, 2500},
        {-9.985, -500},
        {-10.01, 2500},
        {-10.015, 500}}},
  };
  // Each case starts from detent 0 and turns back at its end, so the next case's steps count from
  // 0 again.
  for (const Case& c : cases) {
    engage();
    turn_knob(c.knob);
    for (const auto& [bank, aileron] : c.bank_to_aileron) {
      SCOPED_TRACE(::testing::Message() << "knob " << c.knob << " bank " << bank);
      EXPECT_EQ(aileron_at(bank), std::vector<KeyEvent>{event(AILERON, aileron)});
    }
    turn_knob(-c.knob);
  }
}

// Each comparison reads the bank anew: with the knob at -2 (target 20), a bank
// of 19 fails the first test (below 18) and, read again at 23, passes the
// second (above 22). A hold that read the bank once would answer 2500.
TEST_F(Autopilot, BankHoldReadsTheBankForEveryComparison) {
  engage();
  turn_knob(-2);
  // One plain update and a drain, so the hooked update below is the only one whose events are
  // counted.
  host_.frame();
  take_events(host_);
  std::vector<double> readings = {19, 23};
  size_t reads = 0;
  // Called on each lookup: every read of the bank first writes the next reading. Once the list is
  // used up, std::min keeps the index on the last value, 23.
  host_.sim().on_lookup = [&](uint32_t token) {
    if (token == BANK) host_.sim().set(BANK, readings[std::min(reads++, readings.size() - 1)]);
  };
  host_.frame();
  // Cleared before the captured locals go out of scope, so no later update calls into them.
  host_.sim().on_lookup = nullptr;
  EXPECT_EQ(only(take_events(host_), AILERON), std::vector<KeyEvent>{event(AILERON, -4000)});
  EXPECT_EQ(reads, 2u) << "one reading per comparison up to the one that holds";
}

TEST_F(Autopilot, BankTargetAndDirectionOfEveryDetent) {
  // Just inside and just beyond 2 degrees above the target: the left column
  // gives -500 there, the right column -2500; both give -4000 beyond.
  struct Row {
    int knob;
    double target;
    int32_t inside;
  } rows[] = {{-1, 10, -500},   {-2, 20, -500},   {-3, 35, -500},
              {+1, -10, -2500}, {+2, -20, -2500}, {+3, -35, -2500}};
  // Engaged once. Every row turns the knob from 0 and back, so no row carries a detent into the
  // next.
  engage();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.knob);
    turn_knob(r.knob);
    EXPECT_EQ(aileron_at(r.target + 1.9), std::vector<KeyEvent>{event(AILERON, r.inside)});
    EXPECT_EQ(aileron_at(r.target + 2.1), std::vector<KeyEvent>{event(AILERON, -4000)});
    turn_knob(-r.knob);
  }
}

TEST_F(Autopilot, KnobAtZeroHoldsWingsLevelInTheLastStepsDirection) {
  engage();
  // No step yet: the left column.
  EXPECT_EQ(aileron_at(0), std::vector<KeyEvent>{event(AILERON, -2500)});
  // Bank -1 is 1 below the target of 0: within 2 but not within 0.1, which the left column answers
  // with 2500.
  EXPECT_EQ(aileron_at(-1), std::vector<KeyEvent>{event(AILERON, 2500)});
  // Left then right: back at 0 after a step to the right, the right column.
  turn_knob(-1);
  turn_knob(+1);
  // In the right column, level wings give 2500 and a bank 1 below gives 500, as for -10 and -11
  // against a target of -10.
  EXPECT_EQ(aileron_at(0), std::vector<KeyEvent>{event(AILERON, 2500)});
  EXPECT_EQ(aileron_at(-1), std::vector<KeyEvent>{event(AILERON, 500)});
  // Right then left: the left column again.
  turn_knob(+1);
  turn_knob(-1);
  EXPECT_EQ(aileron_at(0), std::vector<KeyEvent>{event(AILERON, -2500)});
}

// The rows show the master counts as on whenever it is not 0, -1 included. Heading hold blocks the
// command at 1 but not at -1, while the pictures treat -1 as off.
TEST_F(Autopilot, BankHoldNeedsTheMasterAndHeadingHoldOff) {
  struct Row {
    double master, heading_hold;
    bool commands;
  } rows[] = {{1, 0, true}, {-1, 0, true}, {0, 0, false}, {1, 1, false}, {1, -1, true}};
  for (const Row& r : rows) {
    host_.sim().set(MASTER, r.master);
    host_.sim().set(HEADING_HOLD, r.heading_hold);
    // Bank 5 is more than 2 from the target 0 of the untouched knob, so any enabled hold sends
    // exactly one command.
    EXPECT_EQ(aileron_at(5).size(), r.commands ? 1u : 0u)
        << "master " << r.master << " heading hold " << r.heading_hold;
  }
}

// ---------------------------------------------------------------------------
// Pitch hold.

TEST_F(Autopilot, PitchHoldActsOnceInEighteenUpdates) {
  // With the wheel at 0 the target is 0, so pitch 5 is more than 1 above it and every acting
  // update sends one PITCH_DOWN.
  engage();
  host_.sim().set(PITCH, 5);
  std::vector<uint64_t> nudged_at;
  for (int i = 0; i < 54; ++i) {
    host_.frame();
    // Records the host's update number whenever a nudge appears; the other seventeen updates of
    // each cycle must send none.
    if (!only(take_events(host_), PITCH_DOWN).empty()) nudged_at.push_back(host_.frame_count());
  }
  // The panel's first update (in SetUp) was the first of the cycle's 18.
  EXPECT_EQ(nudged_at, (std::vector<uint64_t>{18, 36, 54}));
}

// Wheel detents map to pitch targets 0, ±10, ±15 and ±20. A pitch exactly 1 from the target is
// left alone, and 1.01 above or below gets one nudge down or up.
TEST_F(Autopilot, PitchHoldTargetsAndTolerance) {
  struct Row {
    int wheel;
    double target;
  } rows[] = {{0, 0}, {1, 10}, {2, 15}, {3, 20}, {-1, -10}, {-2, -15}, {-3, -20}};
  engage();
  // Runs eighteen updates, a whole cycle, so exactly one acting update falls inside whatever the
  // phase. Down events are listed before up ones.
  auto nudge_at = [&](double pitch) {
    host_.sim().set(PITCH, pitch);
    host_.frames(18);
    auto events = take_events(host_);
    auto down = only(events, PITCH_DOWN), up = only(events, PITCH_UP);
    down.insert(down.end(), up.begin(), up.end());
    return down;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wheel);
    turn_wheel(r.wheel);
    EXPECT_EQ(nudge_at(r.target + 1.01), std::vector<KeyEvent>{event(PITCH_DOWN)});
    EXPECT_EQ(nudge_at(r.target + 1), std::vector<KeyEvent>{});
    EXPECT_EQ(nudge_at(r.target - 1), std::vector<KeyEvent>{});
    EXPECT_EQ(nudge_at(r.target - 1.01), std::vector<KeyEvent>{event(PITCH_UP)});
    turn_wheel(-r.wheel);
  }
  // Pitch 30 is more than 1 above the wheel-0 target, so the silence in these two checks comes
  // from altitude hold and the disengaged master, not from the tolerance.
  host_.sim().set(ALTITUDE_HOLD, 1);
  EXPECT_EQ(nudge_at(30), std::vector<KeyEvent>{}) << "altitude hold on";
  host_.sim().set(ALTITUDE_HOLD, 0);
  host_.sim().set(MASTER, 0);
  EXPECT_EQ(nudge_at(30), std::vector<KeyEvent>{}) << "disengaged";
}

// ---------------------------------------------------------------------------
// Clicks.

TEST_F(Autopilot, ClickEvents) {
  // Worked references from the cases: heading 271.9 sends 271 and altitude -50.5 sends -50, so the
  // fraction is dropped toward zero. Raw Mach 16896 is 0.825, sent as 82, its hundredths with the
  // rest dropped.
  struct Token {
    uint32_t token;
    double value;
  };
  // Each case names the variables changed from the reset state, the area clicked, and the complete
  // ordered event list the click must send.
  struct Case {
    const char* why;
    std::vector<Token> tokens;  // besides the master at 1
    Area area;
    std::vector<KeyEvent> events;
  } cases[] = {
      {"heading hold on, at the current heading",
       {{HEADING, 271.9}},
       HEADING_SWITCH,
       {event(HEADING_REFERENCE, 271), event(HEADING_HOLD_EVENT)}},
      {"heading hold off", {{HEADING_HOLD, 1}}, HEADING_SWITCH, {event(HEADING_HOLD_EVENT)}},
      {"altitude hold on, at the current altitude",
       {{ALTITUDE, 35000.7}},
       ALTITUDE_SWITCH,
       {event(ALTITUDE_REFERENCE, 35000), event(ALTITUDE_ON)}},
      {"altitude below sea level",
       {{ALTITUDE, -50.5}},
       ALTITUDE_SWITCH,
       {event(ALTITUDE_REFERENCE, -50), event(ALTITUDE_ON)}},
      {"altitude hold off", {{ALTITUDE_HOLD, 1}}, ALTITUDE_SWITCH, {event(ALTITUDE_OFF)}},
      {"Mach hold on at Mach 0.825 (raw 0.825 x 65536 / 3.2)",
       {{MACH, 16896}},
       MACH_SWITCH,
       {event(MACH_REFERENCE, 82), event(MACH_HOLD_EVENT)}},
      {"Mach hold off", {{MACH_HOLD, 1}}, MACH_SWITCH, {event(MACH_HOLD_EVENT)}},
      {"disengage with no hold on",
       {},
       ENGAGE_SWITCH,
       {event(MASTER_EVENT), event(DISENGAGE_COMPANION)}},
      {"disengage releases every hold that is on",
       {{HEADING_HOLD, 1}, {ALTITUDE_HOLD, 1}, {MACH_HOLD, 1}},
       ENGAGE_SWITCH,
       {event(MASTER_EVENT), event(DISENGAGE_COMPANION), event(HEADING_HOLD_EVENT),
        event(ALTITUDE_OFF), event(MACH_HOLD_EVENT)}},
      {"disengage with altitude hold alone",
       {{ALTITUDE_HOLD, 1}},
       ENGAGE_SWITCH,
       {event(MASTER_EVENT), event(DISENGAGE_COMPANION), event(ALTITUDE_OFF)}},
      {"engage", {{MASTER, 0}}, ENGAGE_SWITCH, {event(MASTER_EVENT), event(ENGAGE_COMPANION)}},
      {"engage with token 123 not 0",
       {{MASTER, 0}, {ENGAGE_CONDITION, -0.5}},
       ENGAGE_SWITCH,
       {event(MASTER_EVENT)}},
      {"engage with the master below 0 counts as disengaged",
       {{MASTER, -1}},
       ENGAGE_SWITCH,
       {event(MASTER_EVENT), event(ENGAGE_COMPANION)}},
      {"wheel up", {}, LEFT_WHEEL_UP, {}},
      {"wheel up releases altitude hold",
       {{ALTITUDE_HOLD, 1}},
       RIGHT_WHEEL_UP,
       {event(ALTITUDE_OFF)}},
      {"wheel down with token 110 at 0", {}, LEFT_WHEEL_DOWN, {event(WHEEL_DOWN_EVENT)}},
      {"wheel down with token 110 not 0", {{WHEEL_CONDITION, -1}}, RIGHT_WHEEL_DOWN, {}},
      {"wheel down releases altitude hold",
       {{ALTITUDE_HOLD, 1}},
       RIGHT_WHEEL_DOWN,
       {event(WHEEL_DOWN_EVENT), event(ALTITUDE_OFF)}},
      {"knob with token 104 at 1", {{KNOB_CONDITION, 1}}, KNOB_LEFT, {event(KNOB_STEP)}},
      {"knob with token 104 not exactly 1", {{KNOB_CONDITION, 1.5}}, KNOB_RIGHT, {}},
      {"knob releases heading hold",
       {{HEADING_HOLD, 1}},
       KNOB_RIGHT,
       {event(KNOB_HEADING_RELEASE)}},
      {"knob with both",
       {{HEADING_HOLD, 1}, {KNOB_CONDITION, 1}},
       KNOB_LEFT,
       {event(KNOB_STEP), event(KNOB_HEADING_RELEASE)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Resets every variable a case touches, with the master at 1, so no case inherits a hold or
    // condition left by an earlier one.
    for (uint32_t token : {MACH, ALTITUDE, HEADING, MASTER, KNOB_CONDITION, HEADING_HOLD,
                           ALTITUDE_HOLD, WHEEL_CONDITION, MACH_HOLD, ENGAGE_CONDITION})
      host_.sim().set(token, token == MASTER ? 1 : 0);
    for (const Token& t : c.tokens) host_.sim().set(t.token, t.value);
    // Drains before the click so the comparison sees only the click's events, in send order.
    take_events(host_);
    click(c.area);
    EXPECT_EQ(take_events(host_), c.events);
  }
}

TEST_F(Autopilot, DisengagedOnlyTheEngageSwitchActs) {
  // The master is never written here, so the panel stays disengaged. The holds and the knob
  // condition at 1 would make these clicks send events if it were engaged, as the click cases
  // show.
  for (uint32_t token : {HEADING_HOLD, ALTITUDE_HOLD, MACH_HOLD, KNOB_CONDITION})
    host_.sim().set(token, 1);
  for (Area area : {HEADING_SWITCH, ALTITUDE_SWITCH, MACH_SWITCH, LEFT_WHEEL_UP, LEFT_WHEEL_DOWN,
                    RIGHT_WHEEL_UP, RIGHT_WHEEL_DOWN, KNOB_LEFT, KNOB_RIGHT}) {
    click(area);
    EXPECT_EQ(take_events(host_), std::vector<KeyEvent>{}) << area;
  }
  // After an update the knob and wheel still show detent 0, so the ignored clicks did not move
  // them either.
  host_.frame();
  EXPECT_EQ(shown_pictures(KNOB), std::vector<size_t>{picture_of(0)});
  EXPECT_EQ(shown_pictures(LEFT_WHEEL), std::vector<size_t>{picture_of(0)});
  click(ENGAGE_SWITCH);
  EXPECT_EQ(take_events(host_),
            (std::vector<KeyEvent>{event(MASTER_EVENT), event(ENGAGE_COMPANION)}));
}

TEST_F(Autopilot, DetentPicturesAndStepsBeyondTheStops) {
  engage();
  // With the knob condition at 1 every knob click sends its step event, so a step past the stop is
  // still reported while the picture stays at ±3.
  host_.sim().set(KNOB_CONDITION, 1);
  // Knob: four steps each way from 0; the fourth still sends its event.
  for (int way : {-1, +1}) {
    for (int step = 1; step <= 4; ++step) {
      turn_knob(way);
      EXPECT_EQ(take_events(host_), std::vector<KeyEvent>{event(KNOB_STEP)});
      host_.frame();
      take_events(host_);
      EXPECT_EQ(shown_pictures(KNOB), std::vector<size_t>{picture_of(way * std::min(step, 3))})
          << way * step;
    }
    // Three steps back reach 0 from the stop, since the fourth step did not move the detent past
    // 3.
    turn_knob(-3 * way);
    take_events(host_);
  }
  // Wheels: both controls move one shared detent, both pictures follow.
  for (int way : {-1, +1}) {
    for (int step = 1; step <= 4; ++step) {
      // Alternates a direction's left and right controls to show that both move the same detent.
      click(way < 0 ? (step % 2 ? LEFT_WHEEL_DOWN : RIGHT_WHEEL_DOWN)
                    : (step % 2 ? RIGHT_WHEEL_UP : LEFT_WHEEL_UP));
      // A step down sends the wheel event because the wheel condition is 0; a step up sends
      // nothing, as in the click cases.
      EXPECT_EQ(take_events(host_),
                way < 0 ? std::vector<KeyEvent>{event(WHEEL_DOWN_EVENT)} : std::vector<KeyEvent>{});
      host_.frame();
      take_events(host_);
      std::vector<size_t> expected{picture_of(way * std::min(step, 3))};
      EXPECT_EQ(shown_pictures(LEFT_WHEEL), expected) << way * step;
      EXPECT_EQ(shown_pictures(RIGHT_WHEEL), expected) << way * step;
    }
    turn_wheel(-3 * way);
  }
}

TEST_F(Autopilot, SwitchesResetTheDetents) {
  // Every case starts from knob -3 and wheel +2 and checks which of them a switch click returns to
  // 0. The right wheel's pictures are read although only the left wheel was turned.
  struct Case {
    const char* why;
    std::vector<std::pair<uint32_t, double>> tokens;
    Area area;
    int knob_after, wheel_after;
  } cases[] = {
      {"engage resets both", {{MASTER, 0}}, ENGAGE_SWITCH, 0, 0},
      {"disengage resets both", {}, ENGAGE_SWITCH, 0, 0},
      {"heading hold on resets the knob", {}, HEADING_SWITCH, 0, 2},
      {"heading hold off keeps it", {{HEADING_HOLD, 1}}, HEADING_SWITCH, -3, 2},
      {"altitude hold on resets the wheels", {}, ALTITUDE_SWITCH, -3, 0},
      {"altitude hold off keeps them", {{ALTITUDE_HOLD, 1}}, ALTITUDE_SWITCH, -3, 2},
      {"Mach hold keeps both", {}, MACH_SWITCH, -3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Clears the hold variables a case may have set, so each case starts with both holds off.
    for (uint32_t token : {HEADING_HOLD, ALTITUDE_HOLD}) host_.sim().set(token, 0);
    engage();
    turn_knob(-3);
    turn_wheel(+2);
    for (const auto& [token, value] : c.tokens) host_.sim().set(token, value);
    click(c.area);
    host_.frame();
    EXPECT_EQ(shown_pictures(KNOB), std::vector<size_t>{picture_of(c.knob_after)});
    EXPECT_EQ(shown_pictures(RIGHT_WHEEL), std::vector<size_t>{picture_of(c.wheel_after)});
    // Back to 0 for the next case.
    engage();
    click(ENGAGE_SWITCH);
  }
}

// The click a switch asks for is played by SERVER's next update from the
// simulator's folder (the bench records the file it opens); without a sound
// device it opens none.
TEST_F(Autopilot, SwitchSounds) {
  host_.add(module_, "SERVER");
  const char* const ON = "\\Sound\\tarnel\\SWITCH_ON.wav";
  const char* const OFF = "\\Sound\\tarnel\\SWITCH_OFF.wav";
  struct Case {
    const char* why;
    std::vector<std::pair<uint32_t, double>> tokens;  // besides the master at 1
    Area area;
    const char* sound;  // null: none
  } cases[] = {
      {"heading hold on", {}, HEADING_SWITCH, ON},
      {"heading hold off", {{HEADING_HOLD, 1}}, HEADING_SWITCH, OFF},
      {"altitude hold on", {}, ALTITUDE_SWITCH, ON},
      {"altitude hold off", {{ALTITUDE_HOLD, 1}}, ALTITUDE_SWITCH, OFF},
      {"Mach hold on", {}, MACH_SWITCH, ON},
      {"Mach hold off", {{MACH_HOLD, 1}}, MACH_SWITCH, OFF},
      {"engage", {{MASTER, 0}}, ENGAGE_SWITCH, ON},
      {"disengage", {}, ENGAGE_SWITCH, OFF},
      {"a wheel releasing altitude hold", {{ALTITUDE_HOLD, 1}}, LEFT_WHEEL_DOWN, OFF},
      {"a wheel alone", {}, RIGHT_WHEEL_UP, nullptr},
      {"the knob releasing heading hold", {{HEADING_HOLD, 1}}, KNOB_LEFT, OFF},
      {"the knob alone", {}, KNOB_RIGHT, nullptr},
      {"a mode switch while disengaged", {{MASTER, 0}}, HEADING_SWITCH, nullptr},
  };
  // A reference to the growing list of opens; each case compares only the entries added after its
  // click.
  const auto& opens = host_.bench_platform().file_opens();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Clears the master and the holds, then engages, so each case starts engaged with no hold on
    // before its own changes.
    for (uint32_t token : {MASTER, HEADING_HOLD, ALTITUDE_HOLD, MACH_HOLD})
      host_.sim().set(token, 0);
    host_.sim().set(MASTER, 1);
    for (const auto& [token, value] : c.tokens) host_.sim().set(token, value);
    size_t before = opens.size();
    click(c.area);
    host_.frame();
    std::vector<std::string> opened;
    for (size_t i = before; i < opens.size(); ++i) opened.push_back(opens[i].path);
    // Nothing may be opened when the case expects silence, or when the platform has no sound
    // device to play on.
    if (!c.sound || !testing_support::sound_device_opens()) {
      EXPECT_EQ(opened, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(opened.size(), 1u);
    // Only the path's end is checked, since the path starts with the simulator's folder.
    EXPECT_TRUE(opened[0].ends_with(c.sound)) << opened[0];
  }
  testing_support::expect_silent_run(host_.bench_platform());
}

// ---------------------------------------------------------------------------
// The first drawing: an autopilot found engaged is switched off, once per load.

class AutopilotFirstDraw : public testing_support::ModuleTest {
 protected:
  // There is no SetUp here, so each test's own first update is the gauge's first drawing.
  AutopilotFirstDraw() : ModuleTest("tarnel") {}
  // Runs one update and counts the MASTER_EVENTs it sends; the first-draw disengage shows up as
  // one.
  size_t masters_in_frame() {
    host_.frame();
    return only(take_events(host_), MASTER_EVENT).size();
  }
};

TEST_F(AutopilotFirstDraw, EngagedAtTheFirstDrawingIsSwitchedOffOnce) {
  host_.sim().set(MASTER, 1);
  Placement& ap = host_.add(module_, "AP");
  // Engaged at the first drawing: one MASTER_EVENT switches it off, and the next update sends no
  // more.
  EXPECT_EQ(masters_in_frame(), 1u);
  EXPECT_EQ(masters_in_frame(), 0u);
  // Installed again: the flag belongs to the module, not the placement.
  host_.remove(ap);
  host_.install(ap);
  EXPECT_EQ(masters_in_frame(), 0u);
  host_.add(module_, "AP");
  EXPECT_EQ(masters_in_frame(), 0u);
}

TEST_F(AutopilotFirstDraw, DisengagedAtTheFirstDrawingIsLeftAlone) {
  host_.add(module_, "AP");
  EXPECT_EQ(masters_in_frame(), 0u);
  host_.sim().set(MASTER, 1);
  // The first drawing found the autopilot disengaged, which spends the check, so engaging
  // afterwards draws no disengage.
  EXPECT_EQ(masters_in_frame(), 0u);
}

// ---------------------------------------------------------------------------
// The small gauges.

class AutopilotButtons : public testing_support::ModuleTest {
 protected:
  AutopilotButtons() : ModuleTest("tarnel") {}
};

TEST_F(AutopilotButtons, EngagedLightFollowsTheMaster) {
  // The light has no mouse rectangles, starts hidden, and shows only while the master is above 0,
  // so 0.5 lights it and -1 does not.
  Placement& light = host_.add(module_, "AP_ENGAGED");
  testing_support::expect_head(*light.root(), ELEMENT_STATIC_IMAGE, 9826, 0, 0, 0x3u);
  EXPECT_EQ(light.header().mouse_rect, nullptr);
  EXPECT_TRUE(light.root()->image_flags & IMAGE_HIDDEN) << "starts hidden";
  for (double master : {1.0, 0.0, 0.5, -1.0}) {
    host_.sim().set(MASTER, master);
    host_.frame();
    EXPECT_EQ(light.element(0).visible, master > 0) << master;
  }
}

TEST_F(AutopilotButtons, YokeButtonShowsPressedForEighteenUpdates) {
  Placement& yoke = host_.add(module_, "AP_YOKE_TOGGLE");
  testing_support::expect_head(*yoke.root(), ELEMENT_STATIC_IMAGE, 9828, 0, 0, 0x3u);
  EXPECT_EQ(host_.cursor_at(yoke, 32, 46), CURSOR_HAND);
  auto shown_updates = [&] {
    int shown = 0;
    for (int i = 0; i < 30; ++i) {
      host_.frame();
      shown += yoke.element(0).visible;
    }
    return shown;
  };
  // While disengaged, the click is taken but sends nothing, and the pressed picture never shows.
  EXPECT_TRUE(host_.click(yoke, 10, 10));
  EXPECT_EQ(take_events(host_), std::vector<KeyEvent>{}) << "disengaged";
  EXPECT_EQ(shown_updates(), 0);

  host_.sim().set(MASTER, 1);
  // Engaged, the press sends the yoke disconnect and shows the pressed picture for eighteen
  // updates: still visible after the 18th and hidden at the 19th.
  EXPECT_TRUE(host_.click(yoke, 32, 46));
  EXPECT_EQ(take_events(host_), std::vector<KeyEvent>{event(YOKE_DISCONNECT)});
  host_.frames(17);
  EXPECT_TRUE(yoke.element(0).visible);
  host_.frame();
  EXPECT_TRUE(yoke.element(0).visible) << "the 18th update";
  host_.frame();
  EXPECT_FALSE(yoke.element(0).visible);

  // A later press at the corner, with the master still 1, again shows the picture for exactly 18
  // of the next 30 updates.
  EXPECT_TRUE(host_.click(yoke, 0, 0));
  EXPECT_EQ(shown_updates(), 18);
}

TEST_F(AutopilotButtons, WindowButtons) {
  struct Row {
    const char* gauge;
    uint32_t bitmap;
    std::vector<uint32_t> toggles;
  } rows[] = {
      {"AP_OPEN", 9824, {5001}}, {"GPS_OPEN", 9830, {225}}, {"PILOT_TOGGLE", 9832, {251, 250}}};
  // Each window button is a static image shown from the first update, with a mouse area starting
  // at (7, 7). A click toggles the listed windows in order and sends no key events.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gauge);
    Placement& button = host_.add(module_, r.gauge);
    testing_support::expect_head(*button.root(), ELEMENT_STATIC_IMAGE, r.bitmap, 0, 0, 0);
    host_.frame();
    EXPECT_TRUE(button.element(0).visible);
    // Counts earlier toggles so that only this click's toggles are compared.
    size_t before = host_.sim().window_toggles().size();
    // (6, 6) lies just outside the area while (7, 7) is inside, which pins the area's corner.
    EXPECT_FALSE(host_.click(button, 6, 6)) << "outside the area";
    EXPECT_EQ(host_.cursor_at(button, 41, 41), CURSOR_HAND);
    EXPECT_TRUE(host_.click(button, 7, 7));
    std::vector<uint32_t> toggled(host_.sim().window_toggles().begin() + before,
                                  host_.sim().window_toggles().end());
    EXPECT_EQ(toggled, r.toggles);
    EXPECT_EQ(take_events(host_), std::vector<KeyEvent>{});
  }
}

}  // namespace
