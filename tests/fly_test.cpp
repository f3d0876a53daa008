// `panelbench fly` without a window: where windows go, which gauge a point
// of a window falls on, what the keys do to the simulator, the status line.
// The windows themselves are tested under an X server (tests/window/).
#include "bench/fly/fly.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bench/fly/fly_keys.h"
#include "tests/support.h"

namespace {

using panelbench::GaugePoint;
using panelbench::Host;
using panelbench::LoadedPanel;
using panelbench::ScreenBox;

std::string module_dir() {
  return std::filesystem::path(testing_support::module_path("Tarnel_Instr")).parent_path().string();
}
std::string sample_panel() { return std::string(PANEL_SAMPLE_DIR) + "/panel.cfg"; }

// A window of the configuration by section name.
const panelbench::PanelWindow& window(const LoadedPanel& panel, const std::string& section) {
  for (const auto& w : panel.config.windows)
    if (w.section == section) return w;
  throw std::runtime_error("no " + section);
}

// window_size, window_pos and position place a window on the screen the
// main window makes; without them it sits at the screen's corner at the main
// window's scale.
TEST(FlyWindows, PlacedOnTheScreenByTheirKeys) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("fly_place_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Case {
    const char* keys;
    ScreenBox box;
    double scale;
  };
  const ScreenBox screen{100, 50, 1000, 800};
  for (const Case& c : {
           Case{"", {100, 50, 200, 100}, 0.5},
           Case{"window_pos=0.25,0.5\n", {350, 450, 200, 100}, 0.5},
           Case{"position=8\n", {900, 750, 200, 100}, 0.5},
           Case{"position=4\n", {500, 400, 200, 100}, 0.5},
           Case{"position=1\n", {500, 50, 200, 100}, 0.5},
           // The picture keeps its aspect within the fractions given.
           Case{"window_size=0.5,0.5\n", {100, 50, 500, 250}, 1.25},
           Case{"window_size=0.5,0.1\n", {100, 50, 160, 80}, 0.4},
           Case{"window_size=0.5,0.1\nposition=8\n", {940, 770, 160, 80}, 0.4},
           // Values that do not read count as not given.
           Case{"position=9\nwindow_pos=2,0\n", {100, 50, 200, 100}, 0.5},
       }) {
    SCOPED_TRACE(c.keys);
    std::ofstream(folder / "panel.cfg") << "[Window00]\nsize_mm=1000,800\nident=MAIN_PANEL\n"
                                        << "[Window01]\nsize_mm=400,200\nident=50\n"
                                        << c.keys;
    Host host;
    LoadedPanel panel = panelbench::load_panel(host, (folder / "panel.cfg").string(), "");
    auto place = panelbench::window_place(panel, window(panel, "Window01"), 0.5, screen);
    EXPECT_EQ(place.box.x, c.box.x);
    EXPECT_EQ(place.box.y, c.box.y);
    EXPECT_EQ(place.box.w, c.box.w);
    EXPECT_EQ(place.box.h, c.box.h);
    EXPECT_DOUBLE_EQ(place.scale, c.scale);
  }
  fs::remove_all(folder);
}

class FlySamplePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.sim().start_aircraft(*panelbench::aircraft_state("cruise"));
    panel_ = panelbench::load_panel(host_, sample_panel(), module_dir());
  }
  const panelbench::PanelPlacement& placement(const std::string& name) {
    const panelbench::PanelPlacement* p = panel_.find(name);
    if (!p) throw std::runtime_error("no " + name);
    return *p;
  }
  // A window pixel at the scale over a point in a placement's gauge pixels.
  std::pair<double, double> window_pixel(const panelbench::PanelPlacement& p, double scale,
                                         double gx, double gy) {
    PIXPOINT natural = p.placement->size();
    return {(p.x + (gx + 0.5) * p.w / natural.x) * scale,
            (p.y + (gy + 0.5) * p.h / natural.y) * scale};
  }
  Host host_;
  LoadedPanel panel_;
};

// A window pixel falls on the gauge drawn there, in that gauge's own pixels,
// at any scale; a press there works the gauge's area through the host's mouse.
TEST_F(FlySamplePanel, WindowPixelsFallOnTheGaugeDrawnThere) {
  const auto& main = panelbench::main_window(panel_);
  EXPECT_EQ(main.section, "Window00");
  for (double scale : {0.5, 1.0, 1.5}) {
    SCOPED_TRACE(scale);
    const auto& lever = placement("Window00.gauge82");  // the gear lever
    auto [x, y] = window_pixel(lever, scale, 10, 150);
    std::optional<GaugePoint> under = panelbench::gauge_under(panel_, main, scale, x, y);
    ASSERT_TRUE(under);
    EXPECT_EQ(under->where, &lever);
    EXPECT_EQ(under->x, 10);
    EXPECT_EQ(under->y, 150);
    // Beyond the gauge's box the point still reads in its pixels (a drag).
    GaugePoint beyond = panelbench::point_on(lever, scale, x + 40 * scale, y);
    EXPECT_GT(beyond.x, lever.placement->size().x);
  }
  EXPECT_FALSE(panelbench::gauge_under(panel_, main, 1, 1279, 1));  // no gauge in that corner
  const auto& toggle = placement("Window00.gauge31");               // the overhead's button
  auto [x, y] = window_pixel(toggle, 0.75, 9, 9);
  auto under = panelbench::gauge_under(panel_, main, 0.75, x, y);
  ASSERT_TRUE(under && under->where == &toggle);
  EXPECT_FALSE(host_.sim().window_open(250));
  EXPECT_TRUE(host_.click(*under->where->placement, under->x, under->y));
  EXPECT_TRUE(host_.sim().window_open(250));
}

// The keys send the simulator's events; the throttle keys move all four
// levers, into reverse below idle; Shift+number toggles that window.
TEST_F(FlySamplePanel, KeysWorkTheAircraftAndTheWindows) {
  auto press = [&](SDL_Keycode key, uint16_t modifiers = KMOD_NONE) {
    const panelbench::FlyKey* row = panelbench::fly_key(key, modifiers);
    if (!row) throw std::runtime_error("no row for the key");
    bool acted = panelbench::press_key(host_, panel_, *row);
    host_.frame();
    return acted;
  };
  panelbench::AircraftState& a = *host_.sim().aircraft();
  ASSERT_FALSE(a.gear_down_selected);
  press(SDLK_g);
  EXPECT_TRUE(a.gear_down_selected);
  const auto& events = host_.sim().key_events();
  EXPECT_NE(std::find(events.begin(), events.end(), panelbench::KeyEvent{0x10022, 0}),
            events.end());
  press(SDLK_F1);
  for (const auto& engine : a.engines) EXPECT_EQ(engine.lever, 0);
  press(SDLK_F2);
  press(SDLK_F2);
  for (const auto& engine : a.engines) EXPECT_NEAR(engine.reverse_lever, 0.2, 1e-3);
  press(SDLK_F3);
  press(SDLK_F3);
  press(SDLK_F3);
  for (const auto& engine : a.engines) {
    EXPECT_EQ(engine.reverse_lever, 0);
    EXPECT_NEAR(engine.lever, 0.1, 1e-3);
  }
  press(SDLK_F4);
  for (const auto& engine : a.engines) EXPECT_EQ(engine.lever, 1);
  bool brake = a.parking_brake;
  press(SDLK_PERIOD, KMOD_RCTRL);
  EXPECT_NE(a.parking_brake, brake);
  // Shift+2 is [Window01], the overhead; either shift key, caps lock or not.
  EXPECT_TRUE(press(SDLK_2, KMOD_LSHIFT | KMOD_CAPS));
  EXPECT_TRUE(host_.sim().window_open(250));
  EXPECT_TRUE(press(SDLK_2, KMOD_RSHIFT));
  EXPECT_FALSE(host_.sim().window_open(250));
  // The bench's own keys do nothing to the simulator.
  size_t sent = events.size();
  EXPECT_FALSE(panelbench::press_key(host_, panel_, *panelbench::fly_key(SDLK_p, KMOD_NONE)));
  EXPECT_EQ(events.size(), sent);
  EXPECT_EQ(panelbench::fly_key(SDLK_PERIOD, KMOD_NONE)->action, panelbench::KeyAction::bench);
  EXPECT_EQ(panelbench::fly_key(SDLK_g, KMOD_ALT), nullptr);
}

TEST(FlyStatus, NamesTimeRateStateAndTheLastEvents) {
  panelbench::FlyStatus status{12.34, 17.6, "cruise", true, {{0x10022, 0}, {0x1011D, 16384}}, ""};
  EXPECT_EQ(panelbench::status_text(status),
            "t 12.3 s  18 fps  cruise  PAUSED  | gear toggle, thrust lever set 2 (16384)");
  EXPECT_EQ(panelbench::status_text({0, 0, "", false, {{0x12345, 0}}, ""}),
            "t 0.0 s  0 fps  | 0x12345");
  EXPECT_EQ(panelbench::status_text(
                {1, 18, "", false, {{0x10022, 0}}, "FlightGear: connected, 20 lines/s"}),
            "t 1.0 s  18 fps  FlightGear: connected, 20 lines/s  | gear toggle");
}

}  // namespace
