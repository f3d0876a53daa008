// Starter_Board, Throttle_Levers and Shut_Down_Engines: the start panel's
// interlocks and repeated commands, the quadrant's levers, lamps, detents and
// trim stop, the shut-down at window connection, and their sounds.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support.h"

using panelbench::KeyEvent;
using panelbench::Placement;
using panelbench::SoundOp;
using testing_support::take_events;
using testing_support::with_device;
using Waves = std::vector<uint32_t>;

namespace {

// Simulator tokens the gauges read or the tests set. The per-engine tokens step by 19 per engine
// for N2_1 and REVERSER_1, by 10 for THRUST_1 and REVERSE_1, and by 1 for SWITCHED_ON_1, as the
// tests index them.
constexpr uint32_t START_CONDITION = 60, N2_1 = 625, SWITCHED_ON_1 = 895;
constexpr uint32_t THRUST_1 = 558, REVERSE_1 = 560, REVERSER_1 = 641, PARKING_BRAKE = 323,
                   SPEEDBRAKE = 325, FLAP_LEVER = 328, PITCH_TRIM = 783;
// Wave ids that the bench records when a sound starts; compared with started() and with the wave
// id of a resource lookup.
constexpr uint32_t WAVE_CLICK = 10, WAVE_PARKING_BRAKE = 50;
// Failure id given to set_failure; while it is set, the start panel shows switch 1 at picture 0.
constexpr uint32_t kPanelPowerFailure = 20;

// Engine 3 gives 558 + 20 = 578, the token that sets lever 3's position.
uint32_t thrust_token(int engine) { return THRUST_1 + 10 * (engine - 1); }

class StartThrottle : public testing_support::MainModuleSoundTest {
 protected:
  // Sounds started since the host was made, oldest first and never cleared, so tests count new
  // starts as a difference in size.
  std::vector<uint32_t> started() { return host_.bench_platform().started_sounds(); }
};

TEST_P(StartThrottle, CatalogueOrderSizesAndHelp) {
  struct Row {
    const char* name;
    const char* after;
    uint32_t size, help;
  } rows[] = {
      {"Starter_Board", "Engine_N2", 30, 43877},
      {"Throttle_Levers", "Starter_Board", 100, 43886},
      {"Shut_Down_Engines", "Gear_Lever", 30, 0},
  };
  const auto& gauges = module_.gauges();
  // Index of a gauge in the module's catalogue list, used to check one gauge comes after another.
  auto at = [&](const char* name) {
    return std::find(gauges.begin(), gauges.end(), module_.find(name)) - gauges.begin();
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GAUGEHDR* gauge = module_.find(r.name);
    ASSERT_NE(gauge, nullptr);
    // Each gauge must sit later in the catalogue than the gauge named in its row's "after" column.
    EXPECT_GT(at(r.name), at(r.after)) << "after " << r.after;
    EXPECT_EQ(gauge->size_x_mm, r.size);
    EXPECT_EQ(panelbench::catalogue_help_id(*gauge), r.help);
  }
}

TEST_P(StartThrottle, EveryBitmapAtItsSize) {
  struct Row {
    uint32_t first, last;
    int width, height;
  } rows[] = {
      {3430, 3430, 207, 158}, {3440, 3442, 28, 29},  {3450, 3452, 28, 50},  {3490, 3490, 5, 5},
      {4000, 4000, 400, 454}, {4010, 4010, 30, 33},  {4020, 4020, 30, 33},  {4030, 4030, 30, 33},
      {4040, 4040, 30, 33},   {4050, 4050, 35, 303}, {4060, 4060, 35, 303}, {4070, 4070, 35, 303},
      {4080, 4080, 35, 303},  {4051, 4051, 37, 184}, {4061, 4061, 37, 184}, {4071, 4071, 37, 184},
      {4081, 4081, 37, 184},  {4090, 4090, 35, 160}, {4100, 4100, 35, 160}, {4110, 4110, 35, 160},
      {4120, 4120, 35, 160},  {4130, 4134, 54, 252}, {4140, 4141, 60, 160}, {4150, 4152, 50, 240},
      {4160, 4160, 5, 7},     {4170, 4170, 5, 7},    {4180, 4181, 48, 78},
  };
  for (const Row& r : rows) {
    // Both ends of a row are included: {3440, 3442} checks three bitmaps at 28 by 29.
    for (uint32_t id = r.first; id <= r.last; ++id) {
      SCOPED_TRACE(id);
      auto size = module_.bitmap_size(id);
      ASSERT_TRUE(size);
      EXPECT_EQ(size->x, r.width);
      EXPECT_EQ(size->y, r.height);
    }
  }
}

// ---------------------------------------------------------------------------
// Start panel.

// Drawing order of the board: board, selector, switches 4, 3, 2, 1.
enum class Board : size_t { board, selector, switch_4, switch_3, switch_2, switch_1 };

enum Control { SELECTOR = 0 };  // switches are 1 .. 4
enum Way { UP, MIDDLE, DOWN };

// The middle of a control's area for one position.
PIXPOINT area_of(int control, Way way) {
  // The selector's three positions stack 16 pixels apart at x 97. A switch sits 14 pixels right of
  // its element's left edge, with positions 12 pixels apart: switch 3 DOWN gives {116 + 14, 36 +
  // 24} = {130, 60}.
  if (control == SELECTOR) return {97, 117 + 16 * way};
  const int x[] = {10, 63, 116, 169};
  return {x[control - 1] + 14, 36 + 12 * way};
}

class StartPanel : public StartThrottle {
 protected:
  // Each test gets a fresh host, so one Starter_Board placement is added per test, and its install
  // runs here.
  void SetUp() override { ASSERT_NO_THROW(board_ = &host_.add(module_, "Starter_Board")); }

  bool click(int control, Way way) {
    PIXPOINT at = area_of(control, way);
    return host_.click(*board_, at.x, at.y);
  }
  // Switches 1 to 4, then the selector, as the board shows them.
  std::vector<int> pictures() {
    // Runs one update first, so the pictures reflect the simulator values and clicks made since
    // the last frame.
    host_.frame();
    return {at(Board::switch_1).picture, at(Board::switch_2).picture, at(Board::switch_3).picture,
            at(Board::switch_4).picture, at(Board::selector).picture};
  }
  // Elements are indexed in drawing order, so switch_1 is element 5, the index SilentWithoutSound
  // reads directly.
  panelbench::ElementState& at(Board part) { return board_->element(size_t(part)); }
  Placement* board_ = nullptr;
};

TEST_P(StartPanel, ElementsAndAreas) {
  struct Row {
    uint32_t kind, bitmap;
    int x, y;
  } rows[] = {
      {ELEMENT_STATIC_IMAGE, 3430, 0, 0}, {ELEMENT_ICON, 3450, 83, 108},
      {ELEMENT_ICON, 3440, 169, 33},      {ELEMENT_ICON, 3440, 116, 33},
      {ELEMENT_ICON, 3440, 63, 33},       {ELEMENT_ICON, 3440, 10, 33},
  };
  ASSERT_EQ(board_->elements().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].bitmap);
    const ELEMENT_HEADER& e = *board_->element(i).element;
    // Every element is expected with image flags 0x3 once the hide flag is masked off.
    testing_support::expect_head(e, rows[i].kind, rows[i].bitmap, rows[i].x, rows[i].y, 0x3u);
  }
  for (int control : {1, 2, 3, 4, int(SELECTOR)}) {
    for (Way way : {UP, MIDDLE, DOWN}) {
      PIXPOINT p = area_of(control, way);
      EXPECT_EQ(host_.cursor_at(*board_, p.x, p.y), CURSOR_HAND) << control << " " << way;
    }
  }
  // The point lies inside the board and in no control area from area_of, so the tooltip there is
  // the board-wide help id the catalogue test also expects.
  EXPECT_EQ(host_.tooltip_at(*board_, 150, 140), 43877u);
  EXPECT_TRUE(click(1, UP));
  // The failure only changes what is drawn. Once it is cleared, the same switch shows 1 again, so
  // the switch keeps its position across the failure.
  host_.sim().set_failure(kPanelPowerFailure);
  EXPECT_EQ(pictures()[0], 0) << "a panel power failure shows the switch at 0";
  host_.sim().set_failure(kPanelPowerFailure, false);
  EXPECT_EQ(pictures()[0], 1);
}

TEST_P(StartPanel, Interlocks) {
  struct Step {
    double condition;
    int control;
    Way way;
  };
  // Each case runs its "before" steps and then its action with the condition token set first. It
  // then checks the key events of the action click alone, the five pictures, and whether exactly
  // one click sound started.
  struct Case {
    const char* why;
    std::vector<Step> before;
    Step action;
    std::vector<int> shown;  // switches 1 to 4, selector
    std::vector<KeyEvent> events;
  } cases[] = {
      {"switch to 1 with the condition at 0", {}, {0, 1, UP}, {1, 0, 0, 0, 0}, {}},
      {"switch to 2 needs the condition at 1.0", {}, {0, 1, DOWN}, {0, 0, 0, 0, 0}, {}},
      {"switch to 2 at 1.0", {}, {1.0, 3, DOWN}, {0, 0, 2, 0, 0}, {}},
      {"switch to 1 needs exactly 0", {}, {1.0, 3, UP}, {0, 0, 0, 0, 0}, {}},
      {"neither at 0.5", {{0.5, 3, UP}}, {0.5, 3, DOWN}, {0, 0, 0, 0, 0}, {}},
      {"one switch out at a time", {{0, 2, UP}}, {0, 1, UP}, {0, 1, 0, 0, 0}, {}},
      {"back to 0 sends its engine's switch-off",
       {{0, 2, UP}},
       {0, 2, MIDDLE},
       {0, 0, 0, 0, 0},
       {{0x1018D, 0}}},
      {"engine 4's switch-off",
       {{1.0, 4, DOWN}},
       {1.0, 4, MIDDLE},
       {0, 0, 0, 0, 0},
       {{0x10199, 0}}},
      {"a switch at 0 sends nothing", {}, {0, 1, MIDDLE}, {0, 0, 0, 0, 0}, {}},
      {"selector to 1 needs a switch out", {}, {0, SELECTOR, UP}, {0, 0, 0, 0, 0}, {}},
      {"selector to 1 with a switch at 2",
       {{1.0, 4, DOWN}},
       {1.0, SELECTOR, UP},
       {0, 0, 0, 2, 1},
       {}},
      {"selector out: no switch leaves 0",
       {{0, 2, UP}, {0, SELECTOR, UP}, {0, 2, MIDDLE}},
       {0, 1, UP},
       {0, 0, 0, 0, 1},
       {}},
      {"selector to 2 after the condition became 1.0",
       {{0, 1, UP}},
       {1.0, SELECTOR, DOWN},
       {1, 0, 0, 0, 2},
       {}},
      {"selector to 2 needs the condition at 1.0",
       {{0, 1, UP}},
       {0, SELECTOR, DOWN},
       {1, 0, 0, 0, 0},
       {}},
      {"selector to 2 needs a switch at exactly 1",
       {{1.0, 1, DOWN}},
       {1.0, SELECTOR, DOWN},
       {2, 0, 0, 0, 0},
       {}},
      {"selector to 2 only from 0",
       {{0, 1, UP}, {0, SELECTOR, UP}},
       {1.0, SELECTOR, DOWN},
       {1, 0, 0, 0, 1},
       {}},
      {"selector back to 0",
       {{0, 1, UP}, {0, SELECTOR, UP}},
       {0, SELECTOR, MIDDLE},
       {1, 0, 0, 0, 0},
       {}},
  };
  // After each step the test waits two frames and, under Wine, for the real buffer to stop.
  // Otherwise the next click could fall within the sound and start nothing, as
  // ClickTwiceWithinTheSoundPlaysOnce shows.
  auto run = [&](const Step& s) {
    host_.sim().set(START_CONDITION, s.condition);
    EXPECT_TRUE(click(s.control, s.way));
    host_.frames(2);  // the click sound has ended
    testing_support::wait_for_real_sounds(host_);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Engine 4's N2 is raised to 50 before every case, including the one that leaves switch 4 at 2
    // with the selector at 1.
    host_.sim().set(N2_1 + 19 * 3, 50);  // no start commands in the way
    for (const Step& s : c.before) run(s);
    std::vector<int> before = pictures();
    // Clears events from the "before" steps and counts the sounds started so far, so both checks
    // below see only the action's effect.
    take_events(host_);
    size_t clicks = started().size();
    host_.sim().set(START_CONDITION, c.action.condition);
    EXPECT_TRUE(click(c.action.control, c.action.way));
    EXPECT_EQ(take_events(host_), c.events);
    std::vector<int> shown = pictures();
    EXPECT_EQ(shown, c.shown);
    // Where a sound device opens, exactly one click starts when the action changed any picture and
    // none when it was refused; without a device, none either way.
    EXPECT_EQ(started().size() - clicks, with_device(shown != before ? 1u : 0u))
        << "a click only on a move";
    // Removing and reinstalling the same placement must bring all four switches and the selector
    // back to 0, so no case inherits another's positions.
    host_.remove(*board_);
    host_.install(*board_);
    EXPECT_EQ(pictures(), (std::vector<int>{0, 0, 0, 0, 0})) << "install resets the panel";
  }
}

// Selector at 1 and engine 3's switch at 1: the start command every update
// while its N2 is below 25 %, the switch-on push while token 897 reads 0.
TEST_P(StartPanel, RepeatedStartAndSwitchOn) {
  const uint32_t n2_3 = N2_1 + 2 * 19, switched_on_3 = SWITCHED_ON_1 + 2;
  // Every engine's N2 starts at 0, below the 25 % at which the repeated start command stops.
  for (int engine = 1; engine <= 4; ++engine) host_.sim().set(N2_1 + 19 * (engine - 1), 0);
  EXPECT_TRUE(click(3, UP));
  host_.frame();
  // Switch 3 at 1 pushes the switch-on once on its own. The start command needs the selector too,
  // which comes next.
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x103C0, 0}}))
      << "the switch alone pushes the switch-on, no start command yet";
  EXPECT_TRUE(click(SELECTOR, UP));
  struct Row {
    double n2, switched_on;
    std::vector<KeyEvent> each_update;
  } rows[] = {
      {0, 0, {{0x102FE, 0}, {0x103C0, 0}}},
      {24.99, 1, {{0x102FE, 0}}},
      {25.0, 1, {}},
      {80, 0, {{0x103C0, 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n2);
    // Row {25.0, 1} sends nothing: the start command needs N2 strictly below 25, and the switch-on
    // needs token 897 at 0.
    host_.sim().set(n2_3, r.n2);
    host_.sim().set(switched_on_3, r.switched_on);
    take_events(host_);
    // Three updates per row show that each listed event repeats on every update, not just once.
    for (int update = 0; update < 3; ++update) {
      host_.frame();
      EXPECT_EQ(take_events(host_), r.each_update) << "update " << update;
    }
  }
  // N2 goes back to 0, so only the switch's move can explain the silence after it. Switching 3
  // back to 0 sends engine 3's switch-off once, 6 above engine 2's 0x1018D.
  host_.sim().set(n2_3, 0);
  EXPECT_TRUE(click(3, MIDDLE));
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x10193, 0}}));
  host_.frames(3);
  EXPECT_TRUE(take_events(host_).empty()) << "switch back: no more commands, selector or not";
}

// ---------------------------------------------------------------------------
// Shut-down.

TEST_P(StartThrottle, ShutDownActsWhenItsWindowConnects) {
  struct Case {
    double condition, on_1, on_2;
    std::vector<KeyEvent> events;
  } cases[] = {
      {0, 1, 1, {}},
      {-1, 1, 1, {}},
      {1, 0, 0, {{0x1011C, 1}, {0x1011D, 1}}},
      {0.5, 1, 0, {{0x1011C, 1}, {0x1011D, 1}, {0x103BE, 0}}},
      {1, 1, 1, {{0x1011C, 1}, {0x1011D, 1}, {0x103BE, 0}, {0x103BF, 0}}},
  };
  // Only engines 1 and 2 are handled by the shut-down, so engines 3 and 4 are left on and must
  // never show up in the events.
  host_.sim().set(SWITCHED_ON_1 + 2, 1);  // engines 3 and 4 on: never touched
  host_.sim().set(SWITCHED_ON_1 + 3, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.condition << " " << c.on_1 << " " << c.on_2);
    host_.sim().set(START_CONDITION, c.condition);
    host_.sim().set(SWITCHED_ON_1, c.on_1);
    host_.sim().set(SWITCHED_ON_1 + 1, c.on_2);
    take_events(host_);
    // Adding the placement connects its window. All of the shut-down's events come at that moment:
    // for these rows, nothing at conditions 0 and -1, and at 0.5 or 1 both thrust events with
    // value 1 plus a switch-off push for each of engines 1 and 2 still on.
    Placement& p = host_.add(module_, "Shut_Down_Engines");
    EXPECT_EQ(take_events(host_), c.events);
    host_.frames(3);
    EXPECT_TRUE(take_events(host_).empty()) << "updates do nothing";
    // Each case removes its placement, so the next add connects a new window and acts again.
    host_.remove(p);
    EXPECT_TRUE(take_events(host_).empty()) << "nor does the kill";
  }
}

// ---------------------------------------------------------------------------
// Throttle quadrant.

// Drawing order of the quadrant.
enum class Quadrant : size_t {
  background,
  left_trim,
  right_trim,
  trim_wheel,
  reverse_4,
  reverse_3,
  reverse_2,
  reverse_1,
  speedbrake,
  // The thrust sprites are drawn from engine 4 down to engine 1, so thrust(engine) counts back
  // from thrust_1: engine 4 gives index 12 - 3 = 9.
  thrust_4,
  thrust_3,
  thrust_2,
  thrust_1,
  lamp_4,
  lamp_3,
  lamp_2,
  lamp_1,
  flap_lever,
  parking_brake,
};

// The thrust areas' middles across, and the top of their parent.
constexpr int kThrustX[] = {142, 178, 229, 265}, kAllLeversX = 204, kThrustTop = 82;
// Middles across the reverse areas, and the top of their parent, which is 121 pixels tall judging
// from the tests' numbers.
constexpr int kReverseX[] = {151, 183, 227, 259}, kReverseTop = 264;

class ThrottleQuadrant : public StartThrottle {
 protected:
  void SetUp() override { ASSERT_NO_THROW(q_ = &host_.add(module_, "Throttle_Levers")); }
  panelbench::ElementState& at(Quadrant part) {
    // at() runs an update before reading, so every read sees the latest simulator values.
    host_.frame();
    return q_->element(size_t(part));
  }
  panelbench::ElementState& thrust(int engine) {
    return at(Quadrant(size_t(Quadrant::thrust_1) - (engine - 1)));
  }
  // A left drag from the area's middle to y (relative to its top).
  std::vector<KeyEvent> drag(int x, int top, int y) {
    take_events(host_);
    // The press lands 60 pixels below the area's top and the drag then moves to top + y. Only the
    // drag's end decides the value sent, as the rows of ThrustLeverFractionsFromTheAreaHeight
    // show.
    EXPECT_TRUE(host_.press(*q_, x, top + 60));
    EXPECT_TRUE(host_.drag(x, top + y));
    host_.release();
    return take_events(host_);
  }
  std::vector<KeyEvent> right_click(int x) {
    take_events(host_);
    // Right-clicks land 100 pixels below the thrust areas' top, inside both the single-lever and
    // all-levers areas.
    EXPECT_TRUE(host_.click(*q_, x, kThrustTop + 100, MOUSE_RIGHTSINGLE));
    return take_events(host_);
  }
  Placement* q_ = nullptr;
};

TEST_P(ThrottleQuadrant, ElementsInDrawingOrder) {
  struct Row {
    uint32_t kind, bitmap;
    int x, y;
  } rows[] = {
      {ELEMENT_STATIC_IMAGE, 4000, 0, 0}, {ELEMENT_SLIDER, 4160, 104, 240},
      {ELEMENT_SLIDER, 4170, 327, 240},   {ELEMENT_ICON, 4150, 43, 189},
      {ELEMENT_SLIDER, 4040, 244, 352},   {ELEMENT_SLIDER, 4030, 212, 352},
      {ELEMENT_SLIDER, 4020, 168, 352},   {ELEMENT_SLIDER, 4010, 136, 352},
      {ELEMENT_ICON, 4140, 80, 78},       {ELEMENT_SPRITE, 4080, 247, 61},
      {ELEMENT_SPRITE, 4070, 211, 61},    {ELEMENT_SPRITE, 4060, 160, 61},
      {ELEMENT_SPRITE, 4050, 124, 61},    {ELEMENT_ICON, 4120, 248, 84},
      {ELEMENT_ICON, 4110, 212, 84},      {ELEMENT_ICON, 4100, 161, 84},
      {ELEMENT_ICON, 4090, 125, 84},      {ELEMENT_ICON, 4130, 284, 94},
      {ELEMENT_ICON, 4180, 88, 299},
  };
  ASSERT_EQ(q_->elements().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].bitmap);
    const ELEMENT_HEADER& e = *q_->element(i).element;
    testing_support::expect_head(e, rows[i].kind, rows[i].bitmap, rows[i].x, rows[i].y, 0x3u);
    // No quadrant element is tied to a failure system.
    EXPECT_EQ(e.failure_systems, nullptr);
  }
  struct Help {
    int x, y;
    uint32_t help;
  } helps[] = {{140, 150, 43886}, {200, 300, 43815}, {300, 200, 43813},
               {100, 100, 44162}, {60, 300, 43859},  {108, 260, 43860},
               {338, 260, 43860}, {110, 340, 43857}, {10, 10, 0}};
  // The top-left corner at (10, 10) lies in no help area and returns 0.
  for (const Help& h : helps)
    EXPECT_EQ(host_.tooltip_at(*q_, h.x, h.y), h.help) << h.x << "," << h.y;
}

TEST_P(ThrottleQuadrant, ThrustLeverFractionsFromTheAreaHeight) {
  struct Row {
    // The value is 16384 * (156 - y) / 156, truncated and held between 0 and 16384. For example, y
    // 78 gives 8192, and y 155 gives 16384 / 156 = 105.03, or 105.
    int y;  // relative to the areas' top
    uint32_t value;
    const char* why;
  } rows[] = {
      {0, 16384, "top edge: full"},     {78, 8192, "half way"},
      {155, 105, "last pixel row"},     {156, 0, "bottom edge: idle"},
      {-40, 16384, "above: held full"}, {300, 0, "below: held at idle"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    for (int engine = 1; engine <= 4; ++engine)
      EXPECT_EQ(drag(kThrustX[engine - 1], kThrustTop, r.y),
                (std::vector<KeyEvent>{{0x1011C + uint32_t(engine - 1), r.value}}))
          << "engine " << engine;
    // A drag in the all-levers area between the single levers sends the same value to all four
    // engines, in engine order.
    EXPECT_EQ(drag(kAllLeversX, kThrustTop, r.y),
              (std::vector<KeyEvent>{
                  {0x1011C, r.value}, {0x1011D, r.value}, {0x1011E, r.value}, {0x1011F, r.value}}))
        << "all four";
  }
  take_events(host_);
  for (int x : {kThrustX[0], kAllLeversX}) EXPECT_TRUE(host_.click(*q_, x, kThrustTop + 10));
  EXPECT_TRUE(take_events(host_).empty()) << "a plain left click does nothing";
  // With lever 1's token below zero, lever 1's drag sends 0 whatever the target. Lever 2's own
  // drag is unaffected.
  host_.sim().set(thrust_token(1), -0.1);
  EXPECT_EQ(drag(kThrustX[0], kThrustTop, 0), (std::vector<KeyEvent>{{0x1011C, 0}}))
      << "in reverse every drag sends idle";
  EXPECT_EQ(drag(kThrustX[1], kThrustTop, 0), (std::vector<KeyEvent>{{0x1011D, 16384}}));
  EXPECT_EQ(drag(kAllLeversX, kThrustTop, 0),
            (std::vector<KeyEvent>{{0x1011C, 0}, {0x1011D, 0}, {0x1011E, 0}, {0x1011F, 0}}))
      << "one lever in reverse holds all four at idle";
}

TEST_P(ThrottleQuadrant, RightClickAtIdle) {
  struct Row {
    double lever;
    bool steps;
  } rows[] = {{0.05, true}, {0.0501, false}, {0, true}, {-0.5, true}, {1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lever);
    for (int engine = 1; engine <= 4; ++engine) host_.sim().set(thrust_token(engine), 1);
    host_.sim().set(thrust_token(3), r.lever);
    std::vector<KeyEvent> step_3;
    if (r.steps) step_3 = {{0x101B8, 0}};
    EXPECT_EQ(right_click(kThrustX[2]), step_3) << "lever 3 alone";
    EXPECT_TRUE(right_click(kThrustX[1]).empty()) << "lever 2 is not at idle";
    std::vector<KeyEvent> all;
    // The all-levers right-click sends the four step events, 5 apart, as soon as any one lever is
    // at idle.
    if (r.steps) all = {{0x101AE, 0}, {0x101B3, 0}, {0x101B8, 0}, {0x101BD, 0}};
    EXPECT_EQ(right_click(kAllLeversX), all) << "any lever at idle steps all four";
  }
}

TEST_P(ThrottleQuadrant, ThrustLeverSpritesAndReverserLamps) {
  struct Row {
    double lever, reverser;
    double offset;
    bool lamp;
  } rows[] = {
      {1, 0, 92, false},  {0.5, 0.5, 46, false}, {0.051, 1, 4.692, false}, {0.05, 1, 4.6, true},
      {0, 0.01, 0, true}, {0, 0.0099, 0, false}, {-0.3, 1, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.lever << " " << r.reverser);
    for (int engine = 1; engine <= 4; ++engine) {
      host_.sim().set(thrust_token(engine), r.lever);
      host_.sim().set(REVERSER_1 + 19 * (engine - 1), r.reverser);
    }
    for (int engine = 1; engine <= 4; ++engine) {
      EXPECT_NEAR(thrust(engine).offset_y, r.offset, 1e-9) << "engine " << engine;
      auto& lamp = at(Quadrant(size_t(Quadrant::lamp_1) - (engine - 1)));
      EXPECT_EQ(lamp.visible, r.lamp) << "engine " << engine;
    }
  }
  // The last row left every lever at -0.3 with the reverser at 1. Moving lever 2 alone turns off
  // lamp 2 but leaves lamp 3 lit.
  host_.sim().set(thrust_token(2), 1);
  EXPECT_FALSE(at(Quadrant::lamp_2).visible) << "each lamp reads its own engine's lever";
  EXPECT_TRUE(at(Quadrant::lamp_3).visible);
}

TEST_P(ThrottleQuadrant, ReverseLevers) {
  auto shown = [&](int engine) {
    return at(Quadrant(size_t(Quadrant::reverse_1) - (engine - 1))).offset_y;
  };
  take_events(host_);
  EXPECT_TRUE(host_.click(*q_, kReverseX[1], kReverseTop + 30));
  // A click 30 pixels down the 121-pixel area sends 16384 * 91 / 121 = 12321.8, truncated to
  // 12321. The lever then shows -88 * 91 / 121, about -66.2 pixels.
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x10180, 12321}}));
  EXPECT_NEAR(shown(2), -88 * (1 - 30.0 / 121), 1e-9) << "0.752 of the way up";
  // Dragging to the top sends 16384 and shows the full -88. Dragging to y 121, the bottom, sends 0
  // and shows 0.
  EXPECT_EQ(drag(kReverseX[3], kReverseTop, 0).back(), (KeyEvent{0x10182, 16384}));
  EXPECT_NEAR(shown(4), -88, 1e-9);
  EXPECT_EQ(drag(kReverseX[0], kReverseTop, 121).back(), (KeyEvent{0x1017F, 0}));
  EXPECT_NEAR(shown(1), 0, 1e-9);

  // After reinstall, engine 3 shows -88 * 0.25 = -22 from its token. Engine 2 drops the earlier
  // click's position and shows 0.
  host_.sim().set(REVERSE_1 + 10 * 2, 0.25);
  host_.remove(*q_);
  host_.install(*q_);
  EXPECT_NEAR(shown(3), -22, 1e-9) << "install takes the simulator's reverse levers";
  EXPECT_NEAR(shown(2), 0, 1e-9);
}

TEST_P(ThrottleQuadrant, FlapLeverDetentBands) {
  struct Row {
    double flaps;
    int detent;
  } rows[] = {
      {0, 0},     {100, 0},   {2000, 0},  {3999, 0},  {4000, 1},  {4200, 1},  {6000, 1},
      {8100, 2},  {8300, 2},  {10000, 2}, {12200, 3}, {12400, 3}, {16300, 3}, {16300.5, 4},
      {16383, 4}, {12300, 3}, {9000, 3},  {4096, 1},  {100.5, 1}, {-50, 0},
  };
  // Rows run in order on one placement, so between the listed bands the detent depends on the row
  // before. 9000 after 12300 stays at 3, 100.5 after 4096 stays at 1, yet 8300 coming up from 1
  // reads 2.
  for (const Row& r : rows) {
    host_.sim().set(FLAP_LEVER, r.flaps);
    EXPECT_EQ(at(Quadrant::flap_lever).picture, r.detent) << r.flaps;
  }
}

TEST_P(ThrottleQuadrant, FlapLeverAreas) {
  const PIXPOINT up = {310, 150}, down = {310, 300};
  EXPECT_EQ(host_.cursor_at(*q_, up.x, up.y), CURSOR_UPARROW);
  EXPECT_EQ(host_.cursor_at(*q_, down.x, down.y), CURSOR_DOWNARROW);
  host_.sim().set(FLAP_LEVER, 0);
  at(Quadrant::flap_lever);
  take_events(host_);
  EXPECT_TRUE(host_.click(*q_, up.x, up.y));
  EXPECT_TRUE(take_events(host_).empty()) << "at detent 0 the lever goes no further up";
  EXPECT_TRUE(host_.click(*q_, down.x, down.y));
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x100DE, 0}}));
  host_.sim().set(FLAP_LEVER, 2000);  // flaps on their way
  // A value of 2000 reads detent 0 in the band table, yet after the down click the lever already
  // shows detent 1.
  EXPECT_EQ(at(Quadrant::flap_lever).picture, 1) << "the lever shows its new detent at once";
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(host_.click(*q_, down.x, down.y));
  // Five down clicks from detent 1 send only three events. Once the lever reaches detent 4,
  // further clicks send nothing.
  EXPECT_EQ(take_events(host_).size(), 3u) << "three more steps to full";
  EXPECT_EQ(at(Quadrant::flap_lever).picture, 4);
  EXPECT_TRUE(host_.click(*q_, up.x, up.y));
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x100DF, 0}}));
  EXPECT_EQ(at(Quadrant::flap_lever).picture, 3);
}

// Stowed below 100, extended above 16300; in between the lever is out of its
// stowed detent and shows extended.
TEST_P(ThrottleQuadrant, SpeedbrakeLever) {
  struct Row {
    double position;
    int picture;
  } rows[] = {{0, 0}, {99.9, 0}, {100, 1}, {8000, 1}, {16300, 1}, {16383, 1}, {-5, 0}};
  for (const Row& r : rows) {
    host_.sim().set(SPEEDBRAKE, r.position);
    EXPECT_EQ(at(Quadrant::speedbrake).picture, r.picture) << r.position;
  }
  take_events(host_);
  EXPECT_TRUE(host_.click(*q_, 100, 90));
  EXPECT_TRUE(host_.click(*q_, 100, 180));
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x10210, 0}, {0x10211, 0}}));
}

TEST_P(ThrottleQuadrant, TrimStopAndWheel) {
  // The trim stop in radians, and the scale that converts radians of trim to pixels of indicator
  // travel.
  constexpr double stop = -0.200777, pixels_per_radian = 300 / std::numbers::pi;
  struct Row {
    double trim, shown;
    bool pushed_back;
  } rows[] = {
      {-0.25, stop, true},
      {stop, stop, true},
      {-0.2, -0.2, false},
      {0.1, 0.1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.trim);
    host_.sim().set(PITCH_TRIM, r.trim);
    take_events(host_);
    for (int update = 0; update < 2; ++update) {
      host_.frame();
      std::vector<KeyEvent> pushed;
      // At or below the stop, every update sends the same signed value cast to unsigned twice,
      // once per indicator. At -0.2, just above the stop, nothing is sent.
      if (r.pushed_back) pushed = {{0x100AA, uint32_t(-6282)}, {0x100AA, uint32_t(-6282)}};
      EXPECT_EQ(take_events(host_), pushed) << "each indicator, every update";
    }
    // Both indicators move trim * 300 / pi pixels, held at the stop: -0.2 gives -19.10, and -0.25
    // shows the stop's -19.17.
    for (Quadrant indicator : {Quadrant::left_trim, Quadrant::right_trim})
      EXPECT_NEAR(at(indicator).offset_y, r.shown * pixels_per_radian, 1e-9);
  }
  host_.sim().set(PITCH_TRIM, -0.25);
  EXPECT_EQ(at(Quadrant::trim_wheel).bitmap, 4150u) << "at the stop the wheel shows 4150";

  // One picture step per 0.125 degree of trim, three to a cycle.
  const double step = std::numbers::pi / 1440;
  // Consecutive steps of pi/1440 radians cycle the wheel picture 2, 0, 1, starting at 2 for zero
  // trim.
  const int pictures[] = {2, 0, 1, 2, 0, 1};
  for (int k = 0; k < 6; ++k) {
    host_.sim().set(PITCH_TRIM, k * step);
    EXPECT_EQ(at(Quadrant::trim_wheel).picture, pictures[k]) << k;
  }

  take_events(host_);
  // Holding the press for 12 frames on the wheel's upper half must send the same event at least
  // twice and nothing else.
  EXPECT_TRUE(host_.press(*q_, 60, 200));
  host_.frames(12);
  host_.release();
  auto events = take_events(host_);
  ASSERT_GE(events.size(), 2u) << "the wheel's upper half repeats while held";
  EXPECT_TRUE(std::all_of(events.begin(), events.end(), [](const KeyEvent& e) {
    return e == KeyEvent{0x10047, 0};
  }));
  // A single click on the lower half sends its own event once.
  EXPECT_TRUE(host_.click(*q_, 60, 400));
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x1004F, 0}}));
}

// ---------------------------------------------------------------------------
// Sounds: the start panel's click and the parking brake (native builds read
// the bench's recording; under Wine the same controls run with or without a
// sound device).

TEST_P(ThrottleQuadrant, ParkingBrake) {
  host_.sim().set(PARKING_BRAKE, 1);
  // With the brake token at 1, the lever shows bitmap 4181; a click then sends the brake event and
  // starts the brake wave, where a device opens.
  EXPECT_EQ(at(Quadrant::parking_brake).bitmap, 4181u);
  take_events(host_);
  EXPECT_TRUE(host_.click(*q_, 110, 340));
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x100D8, 0}}));
  EXPECT_EQ(started(), with_device(Waves{WAVE_PARKING_BRAKE}));
}

TEST_P(StartThrottle, SoundsLoadedAtInstallAndReleasedAtKill) {
  auto& sound = host_.bench_platform();
  struct Row {
    const char* gauge;
    uint32_t wave;
  } rows[] = {{"Starter_Board", WAVE_CLICK}, {"Throttle_Levers", WAVE_PARKING_BRAKE}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gauge);
    // Counts resource lookups before the add. With a device, the install looks up exactly one
    // wave, this gauge's own; without one, none.
    size_t found = sound.calls_of(SoundOp::find_resource).size();
    Placement& p = host_.add(module_, r.gauge);
    auto finds = sound.calls_of(SoundOp::find_resource);
    ASSERT_EQ(finds.size(), with_device(found + 1, found));
    if (finds.size() > found) {
      EXPECT_EQ(finds.back().wave_id, r.wave);
    }
    EXPECT_EQ(sound.live_devices(), with_device(1u));
    EXPECT_EQ(sound.live_buffers(), with_device(1u));
    host_.remove(p);
    // Removing the placement releases its device and buffer, so nothing stays live whether a
    // device opened or not.
    EXPECT_EQ(sound.live_devices(), 0u);
    EXPECT_EQ(sound.live_buffers(), 0u);
  }
}

TEST_P(StartPanel, ClickTwiceWithinTheSoundPlaysOnce) {
  EXPECT_TRUE(click(1, UP));
  EXPECT_TRUE(click(1, MIDDLE));
  // The second click comes within the first click's sound, so only one wave starts. After the
  // wait, a new click starts a second one.
  EXPECT_EQ(started(), with_device(Waves{WAVE_CLICK}));
  host_.frames(2);
  testing_support::wait_for_real_sounds(host_);
  EXPECT_TRUE(click(1, UP));
  EXPECT_EQ(started(), with_device(Waves{WAVE_CLICK, WAVE_CLICK}));
}

// Without a sound device the controls work the same, silently.
TEST_P(StartThrottle, SilentWithoutSound) {
  // Every device request fails from here on, so both gauges install without sound.
  host_.bench_platform().fail(SoundOp::create_device);
  Placement& board = host_.add(module_, "Starter_Board");
  Placement& quadrant = host_.add(module_, "Throttle_Levers");
  host_.sim().set(START_CONDITION, 0);
  // (24, 36) is switch 1's UP area and (24, 48) its MIDDLE, as area_of gives them. The second
  // click sends engine 1's switch-off, 0x10187, after the switch-on push from the first.
  EXPECT_TRUE(host_.click(board, 24, 36));
  host_.frame();
  EXPECT_EQ(board.element(5).picture, 1) << "switch 1 moved";
  EXPECT_TRUE(host_.click(board, 24, 48));
  EXPECT_TRUE(host_.click(quadrant, 110, 340));
  // The parking brake still sends its event with no device, though no wave starts.
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x103BE, 0}, {0x10187, 0}, {0x100D8, 0}}));
  EXPECT_TRUE(started().empty());
  EXPECT_EQ(host_.bench_platform().live_buffers(), 0u);
  EXPECT_TRUE(host_.bench_platform().calls_of(SoundOp::create_buffer).empty())
      << "after the failed device nothing more is tried";
}

// Each suite runs once per main module, with the module name as the test name's suffix.
RUN_ON_MAIN_MODULES(StartThrottle);
RUN_ON_MAIN_MODULES(StartPanel);
RUN_ON_MAIN_MODULES(ThrottleQuadrant);

}  // namespace
