// tarnel's engine controls: the start switches with their lights and the
// starter and fuel commands they repeat, the throttle levers with their idle
// detent and cut-off, the quadrant's lever pictures and trim wheel, and the
// low-oil-pressure lamps.
#include <cmath>
#include <iomanip>
#include <vector>

#include "tests/support.h"

using panelbench::KeyEvent;
using panelbench::Placement;
using testing_support::take_events;

namespace {

enum : uint32_t {
  TOKEN_PARKING_BRAKE = 323,
  TOKEN_SPEEDBRAKE = 325,
  TOKEN_FLAP_HANDLE = 328,
  TOKEN_PITCH_TRIM = 783,
};
constexpr uint32_t kLeverToken[] = {128, 163, 198, 233};
constexpr uint32_t kOilToken[] = {562, 572, 582, 592};  // psi x 144
constexpr uint32_t kN2Token[] = {625, 644, 663, 682};

struct Events {
  uint32_t starter, fuel_on, cut_off, throttle_set;
};
constexpr Events kEvents[] = {{66300, 65983, 65987, 65820},
                              {66301, 65988, 65992, 65821},
                              {66302, 65993, 65997, 65822},
                              {66303, 65998, 66002, 65823}};

// Start panel: a point inside each engine's up, centre and start areas, and
// the elements of its light and switch pictures.
constexpr int kSwitchX[] = {15, 93, 167, 243};
constexpr int kUpY = 90, kCentreY = 120, kStartY = 150;
uint32_t light(int engine) { return 1 + engine; }
uint32_t switch_up(int engine) { return 5 + 2 * engine; }
uint32_t switch_down(int engine) { return 6 + 2 * engine; }

// Quadrant: a point inside each lever's drag and detent areas; lever e's slider.
constexpr int kLeverX[] = {110, 160, 210, 260};
constexpr int kDragY = 60, kDetentY = 300;
uint32_t lever_slider(int engine) { return 3 + engine; }

class TarnelControls : public testing_support::ModuleTest {
 protected:
  TarnelControls() : ModuleTest("tarnel") {}

  // Element n of a placement's chain (the root is 0) is not hidden.
  static bool shown(Placement& p, uint32_t n) {
    ELEMENT_HEADER* e = p.root();
    for (uint32_t step = 0; e && step < n; ++step)
      e = e->next_element ? e->next_element[0] : nullptr;
    EXPECT_NE(e, nullptr) << p.name() << " has no element " << n;
    return e && !(e->image_flags & IMAGE_HIDDEN);
  }
  // The elements first .. last that are shown.
  static std::vector<uint32_t> shown_among(Placement& p, uint32_t first, uint32_t last) {
    std::vector<uint32_t> result;
    for (uint32_t n = first; n <= last; ++n)
      if (shown(p, n)) result.push_back(n);
    return result;
  }
  std::vector<KeyEvent> frame_events() {
    take_events(host_);
    host_.frame();
    return take_events(host_);
  }
};

// ---------------------------------------------------------------------------
// Start panel.

// Lever in the idle detent, switch to start with N2 0: the starter runs on
// every update, the fuel joins it from 20 % until 25 %, and past 45 % the
// light goes out and the switch springs back to centre.
TEST_F(TarnelControls, StartOfAStoppedEngine) {
  Placement& quadrant = host_.add(module_, "RT_THROTTLE_QUAD");
  Placement& panel = host_.add(module_, "RT_START_PANEL");
  for (int e = 0; e < 4; ++e) {
    SCOPED_TRACE(e + 1);
    host_.sim().set(kLeverToken[e], 100);
    ASSERT_TRUE(host_.click(quadrant, kLeverX[e], kDetentY));
    host_.sim().set(kN2Token[e], 0);
    ASSERT_TRUE(host_.click(panel, kSwitchX[e], kStartY));
    take_events(host_);

    const KeyEvent starter{kEvents[e].starter, 0}, fuel_on{kEvents[e].fuel_on, 0};
    struct Step {
      double n2;
      std::vector<KeyEvent> events;
      bool lit_and_down;
    } steps[] = {
        {0, {starter}, true},
        {0, {starter}, true},
        {19.9, {starter}, true},
        {20, {fuel_on, starter}, true},
        {24.9, {fuel_on, starter}, true},
        {25, {}, true},
        {45, {}, true},
        {45.1, {}, false},
        {30, {}, false},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.n2);
      host_.sim().set(kN2Token[e], s.n2);
      EXPECT_EQ(frame_events(), s.events);
      EXPECT_EQ(shown(panel, light(e)), s.lit_and_down);
      EXPECT_EQ(shown(panel, switch_down(e)), s.lit_and_down);
      EXPECT_FALSE(shown(panel, switch_up(e)));
    }
  }
}

// Switch to start on a running engine (N2 3 % or more) with the lever free:
// the starter runs below 25 %, without fuel, and nothing arms, so the light
// stays out and the switch stays down.
TEST_F(TarnelControls, StartOnARunningEngineDoesNotArm) {
  Placement& panel = host_.add(module_, "RT_START_PANEL");
  host_.sim().set(kN2Token[1], 3);
  ASSERT_TRUE(host_.click(panel, kSwitchX[1], kStartY));
  struct Step {
    double n2;
    std::vector<KeyEvent> events;
  } steps[] = {{3, {{66301, 0}}}, {22, {{66301, 0}}}, {25, {}}, {50, {}}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.n2);
    host_.sim().set(kN2Token[1], s.n2);
    EXPECT_EQ(frame_events(), s.events);
    EXPECT_FALSE(shown(panel, light(1)));
    EXPECT_TRUE(shown(panel, switch_down(1)));
  }
}

// Moving the switch off start disarms only below 10 % N2 (one engine per case).
TEST_F(TarnelControls, SwitchOffStartDisarmsBelowTenPercent) {
  Placement& panel = host_.add(module_, "RT_START_PANEL");
  struct Row {
    double n2;
    int to_y;
    bool lit;
  } rows[] = {{9.9, kUpY, false}, {9.9, kCentreY, false}, {10, kUpY, true}, {10, kCentreY, true}};
  for (int e = 0; e < 4; ++e) {
    const Row& r = rows[e];
    SCOPED_TRACE(testing::Message() << r.n2 << " to y " << r.to_y);
    host_.sim().set(kN2Token[e], 0);
    ASSERT_TRUE(host_.click(panel, kSwitchX[e], kStartY));
    host_.sim().set(kN2Token[e], r.n2);
    ASSERT_TRUE(host_.click(panel, kSwitchX[e], r.to_y));
    host_.frame();
    EXPECT_EQ(shown(panel, light(e)), r.lit);
  }
}

// Each engine's areas move its own switch only: up shows the up picture,
// start the down picture, centre neither.
TEST_F(TarnelControls, SwitchPicturesFollowTheirOwnAreas) {
  Placement& panel = host_.add(module_, "RT_START_PANEL");
  host_.sim().set(kN2Token[0], 60);
  host_.sim().set(kN2Token[1], 60);
  host_.sim().set(kN2Token[2], 60);
  host_.sim().set(kN2Token[3], 60);
  struct Row {
    int y;
    bool up, down;
  } rows[] = {{kUpY, true, false}, {kStartY, false, true}, {kCentreY, false, false}};
  for (int e = 0; e < 4; ++e) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "engine " << e + 1 << " y " << r.y);
      ASSERT_TRUE(host_.click(panel, kSwitchX[e], r.y));
      host_.frame();
      std::vector<uint32_t> expected;
      if (r.up) expected.push_back(switch_up(e));
      if (r.down) expected.push_back(switch_down(e));
      EXPECT_EQ(shown_among(panel, 1, 12), expected);
    }
  }
}

// ---------------------------------------------------------------------------
// Throttle levers.

// From free through the idle detent to cut-off and back, on every engine:
// the detent clicks' events, drags that only a free lever answers (top edge
// full, bottom edge idle), and the lever slider's position in each state.
TEST_F(TarnelControls, LeverDetentsAndDrags) {
  Placement& quadrant = host_.add(module_, "RT_THROTTLE_QUAD");
  enum Action { LEFT, RIGHT, PRESS, DRAG };
  for (int e = 0; e < 4; ++e) {
    SCOPED_TRACE(e + 1);
    const Events& ev = kEvents[e];
    struct Step {
      Action action;
      int y;  // PRESS, DRAG
      double lever;
      std::vector<KeyEvent> events;
      double slider;  // the lever slider's vertical value afterwards
    } steps[] = {
        {RIGHT, 0, 100, {}, 100 / 409.6},               // free: a right click does nothing
        {LEFT, 0, 250, {}, 250 / 409.6},                // not near idle
        {LEFT, 0, 249, {{ev.throttle_set, 0}}, -50},    // into the idle detent
        {PRESS, kDragY, 0, {}, -50},                    // held in the detent
        {LEFT, 0, 0, {{ev.cut_off, 0}}, -100},          // to cut-off
        {PRESS, kDragY, 0, {}, -100},                   // held at cut-off
        {RIGHT, 0, 0, {{ev.fuel_on, 0}}, -50},          // back to the detent
        {LEFT, 0, 0, {{ev.cut_off, 0}}, -100},          // cut-off again
        {LEFT, 0, 0, {{ev.throttle_set, 0}}, -50},      // near idle: into the detent
        {RIGHT, 0, 0, {}, 0},                           // freed
        {PRESS, 20, 0, {{ev.throttle_set, 16383}}, 0},  // top edge
        {DRAG, 64, 16383, {{ev.throttle_set, 8191}}, 16383 / 409.6},
        {DRAG, 108, 8191, {{ev.throttle_set, 0}}, 8191 / 409.6},  // bottom edge
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << "action " << s.action << " y " << s.y);
      host_.sim().set(kLeverToken[e], s.lever);
      take_events(host_);
      if (s.action == LEFT || s.action == RIGHT)
        ASSERT_TRUE(host_.click(quadrant, kLeverX[e], kDetentY,
                                s.action == LEFT ? MOUSE_LEFTSINGLE : MOUSE_RIGHTSINGLE));
      else if (s.action == PRESS)
        ASSERT_TRUE(host_.press(quadrant, kLeverX[e], s.y));
      else
        ASSERT_TRUE(host_.drag(kLeverX[e], s.y));
      EXPECT_EQ(take_events(host_), s.events);
      if (s.action != DRAG && s.action != PRESS) host_.release();
      host_.frame();
      EXPECT_DOUBLE_EQ(quadrant.element(lever_slider(e)).value[1], s.slider);
      EXPECT_DOUBLE_EQ(quadrant.element(lever_slider(e)).offset_y, -s.slider);
    }
    host_.release();
  }
}

// The speedbrake, parking brake and flap handle areas send their events
// (the speedbrake's three from top to bottom); where the parking brake's area
// overlaps the speedbrake's, the speedbrake's wins.
TEST_F(TarnelControls, QuadrantAreasSendTheirEvents) {
  Placement& quadrant = host_.add(module_, "RT_THROTTLE_QUAD");
  struct Row {
    int x, y;
    uint32_t event, cursor;
  } rows[] = {
      {50, 52, 66065, CURSOR_HAND},        {84, 141, 66065, CURSOR_HAND},
      {50, 142, 65853, CURSOR_HAND},       {84, 201, 65853, CURSOR_HAND},
      {50, 203, 66064, CURSOR_HAND},       {84, 283, 66064, CURSOR_HAND},
      {80, 210, 66064, CURSOR_HAND},       {85, 207, 65752, CURSOR_HAND},
      {101, 281, 65752, CURSOR_HAND},      {307, 470, 65759, CURSOR_DOWNARROW},
      {370, 644, 65759, CURSOR_DOWNARROW}, {307, 646, 65758, CURSOR_UPARROW},
      {370, 820, 65758, CURSOR_UPARROW},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << ", " << r.y);
    take_events(host_);
    ASSERT_TRUE(host_.click(quadrant, r.x, r.y));
    EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{r.event, 0}}));
    EXPECT_EQ(host_.cursor_at(quadrant, r.x, r.y), r.cursor);
  }
}

// ---------------------------------------------------------------------------
// Quadrant pictures.

TEST_F(TarnelControls, FlapSpeedbrakeAndParkingBrakePictures) {
  Placement& quadrant = host_.add(module_, "RT_THROTTLE_QUAD");
  struct Row {
    double flaps, speedbrake, parking_brake;
    std::vector<uint32_t> shown;  // among elements 1, 2 and 7 to 13
  } rows[] = {
      {0, 0, 0, {1, 7, 13}},        {4096, 1, 16000, {2, 8, 13}},
      {8192, 0, 16001, {1, 9, 12}}, {12288, 16383, 16383, {2, 10, 12}},
      {4095, 0, 0, {1, 11, 13}},    {16383, 0, 0, {1, 11, 13}},
      {12288.5, 0, 0, {1, 11, 13}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.flaps << " " << r.speedbrake << " " << r.parking_brake);
    host_.sim().set(TOKEN_FLAP_HANDLE, r.flaps);
    host_.sim().set(TOKEN_SPEEDBRAKE, r.speedbrake);
    host_.sim().set(TOKEN_PARKING_BRAKE, r.parking_brake);
    host_.frame();
    std::vector<uint32_t> seen = shown_among(quadrant, 1, 2);
    for (uint32_t n : shown_among(quadrant, 7, 13)) seen.push_back(n);
    EXPECT_EQ(seen, r.shown);
  }
}

// The trim pointer slides 62 pixels down per 0.5236 rad of positive trim and
// 15 up per 0.5236 rad of negative trim.
TEST_F(TarnelControls, TrimPointer) {
  Placement& quadrant = host_.add(module_, "RT_THROTTLE_QUAD");
  struct Row {
    double trim, offset;
  } rows[] = {{0, 0}, {0.5236, 62}, {-0.5236, -15}, {0.1, 0.1 / 0.5236 * 62}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.trim);
    host_.sim().set(TOKEN_PITCH_TRIM, r.trim);
    host_.frame();
    EXPECT_NEAR(quadrant.element(20).offset_y, r.offset, 1e-9);
  }
}

constexpr int kNone = 0, kKeep = -1;

// The trim wheel's frame (element 14 to 19) for trim values, each interval
// from its lower bound to just below its upper one. Each value is met once
// with frame 15 and once with frame 17 shown before, so that a value that
// keeps the wheel shows as the frame before.
TEST_F(TarnelControls, TrimWheelFrames) {
  Placement& quadrant = host_.add(module_, "RT_THROTTLE_QUAD");
  auto frame_after = [&](double before, double trim) {
    host_.sim().set(TOKEN_PITCH_TRIM, before);
    host_.frame();
    host_.sim().set(TOKEN_PITCH_TRIM, trim);
    host_.frame();
    std::vector<uint32_t> seen = shown_among(quadrant, 14, 19);
    if (seen.empty()) return kNone;
    EXPECT_EQ(seen.size(), 1u) << "several frames at " << trim;
    return int(seen.front());
  };
  auto expect_frame = [&](double trim, int frame) {
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << trim);
    EXPECT_EQ(frame_after(0.065, trim), frame == kKeep ? 15 : frame);
    EXPECT_EQ(frame_after(0.085, trim), frame == kKeep ? 17 : frame);
  };

  struct Point {
    double trim;
    int frame;  // kNone: no frame; kKeep: the frame before
  } points[] = {{0.0, kKeep}, {0.00005, kKeep}, {0.005, 16}, {-0.075, kKeep},
                {-0.3, 16},   {-1e9, 16},       {1e9, 18},   {NAN, kKeep}};
  for (const Point& p : points) expect_frame(p.trim, p.frame);

  // clang-format off
  struct Interval {
    double from, to;
    int frame;
  } intervals[] = {
      {-0.1701, -0.16, kNone}, {-0.1001, -0.09, kNone}, {-0.0301, -0.02, kNone}, {0.0401, 0.05, kNone},
      {0.1101, 0.12, kNone},   {0.1801, 0.19, kNone},   {0.1901, 0.2, kNone},    {0.2601, 0.27, kNone},
      {0.3301, 0.34, kNone},   {0.4001, 0.41, kNone},   {0.4701, 0.48, kNone},
      {-0.2301, -0.22, 14}, {-0.16, -0.15, 14}, {-0.09, -0.08, 14}, {-0.02, -0.01, 14}, {0.0501, 0.06, 14},
      {0.1201, 0.13, 14},   {0.2001, 0.21, 14}, {0.2701, 0.28, 14}, {0.3401, 0.35, 14}, {0.4101, 0.42, 14},
      {0.4801, 0.49, 14},
      {-0.15, -0.14, 15},   {-0.01, 0, 15},     {0.0601, 0.07, 15}, {0.1301, 0.14, 15}, {0.2101, 0.22, 15},
      {0.2801, 0.29, 15},   {0.3501, 0.36, 15}, {0.4201, 0.43, 15}, {0.4901, 0.5, 15},
      {-0.22, -0.2, 16},    {-0.14, -0.13, 16}, {-0.0701, -0.06, 16}, {0.0001, 0.01, 16}, {0.0701, 0.08, 16},
      {0.1401, 0.15, 16},   {0.2201, 0.23, 16}, {0.2901, 0.3, 16},  {0.3601, 0.37, 16}, {0.4301, 0.44, 16},
      {0.5001, 0.51, 16},
      {-0.2, -0.19, 17},    {-0.13, -0.12, 17}, {-0.06, -0.05, 17}, {0.0101, 0.02, 17}, {0.0801, 0.09, 17},
      {0.1501, 0.16, 17},   {0.2301, 0.24, 17}, {0.3001, 0.31, 17}, {0.3701, 0.38, 17}, {0.4401, 0.45, 17},
      {0.5101, 0.52, 17},
      {-0.19, -0.18, 18},   {-0.12, -0.11, 18}, {-0.05, -0.04, 18}, {0.0201, 0.03, 18}, {0.0901, 0.1, 18},
      {0.1601, 0.17, 18},   {0.2401, 0.25, 18}, {0.3101, 0.32, 18}, {0.3801, 0.39, 18}, {0.4501, 0.46, 18},
      {-0.18, -0.1701, 19}, {-0.11, -0.1001, 19}, {-0.04, -0.0301, 19}, {0.0301, 0.04, 19}, {0.1001, 0.11, 19},
      {0.1701, 0.18, 19},   {0.2501, 0.26, 19}, {0.3201, 0.33, 19}, {0.3901, 0.4, 19},  {0.4601, 0.47, 19},
      {-0.08, -0.0701, kKeep},
  };
  // clang-format on
  for (const Interval& i : intervals) {
    expect_frame(i.from, i.frame);
    expect_frame(std::nextafter(i.to, -1.0), i.frame);
  }
  // Just below 16's open lower end, and 18's open upper end.
  expect_frame(std::nextafter(-0.2301, -1.0), 16);
  expect_frame(0.5201, 18);
  // The keep band at each hundredth from 0 to 0.52: its lower end and its
  // middle (its upper end is the lower end of an interval above).
  for (int n = 0; n <= 52; ++n) {
    expect_frame(n / 100.0, kKeep);
    expect_frame(n / 100.0 + 0.00005, kKeep);
  }
}

// ---------------------------------------------------------------------------
// Low oil pressure.

TEST_F(TarnelControls, OilLampsBelowElevenPsi) {
  Placement& lamps = host_.add(module_, "LOW_OIL_PRESS");
  struct Row {
    double psi;
    bool lit;
  } rows[] = {{0, true}, {10.99, true}, {11, false}, {60, false}};
  for (int e = 0; e < 4; ++e) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "engine " << e + 1 << " at " << r.psi);
      for (int other = 0; other < 4; ++other) host_.sim().set(kOilToken[other], 60 * 144);
      host_.sim().set(kOilToken[e], r.psi * 144);
      host_.frame();
      std::vector<uint32_t> expected;
      if (r.lit) expected.push_back(uint32_t(1 + e));
      EXPECT_EQ(shown_among(lamps, 1, 4), expected);
    }
  }
}

}  // namespace
