// The window renderer: its pictures against the gauge-by-gauge drawing (each
// placement drawn at its natural size and scaled into its box as a whole),
// frames redrawn only where something changed against a picture drawn
// afresh, and PNG output read back.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/panelcfg/window_picture.h"
#include "bench/render/window_renderer.h"
#include "bench/sim/aircraft.h"
#include "tests/support.h"

namespace {

using panelbench::Host;
using panelbench::LoadedPanel;
using panelbench::PanelWindow;
using panelbench::Surface;

std::string module_dir() {
  return std::filesystem::path(testing_support::module_path("Tarnel_Instr")).parent_path().string();
}

const std::string kTanker = PANEL_SAMPLE_DIR "/panel.cfg";
const std::string kTransport = PANEL_SAMPLE_DIR "/../Vessik/panel.cfg";

// The window as the gauge-by-gauge renderer draws it: the background scaled
// to the window, then each placement at its natural size scaled into its box.
Surface drawn_gauge_by_gauge(const Host& host, const LoadedPanel& panel, const PanelWindow& window,
                             double scale) {
  size_t index = size_t(&window - panel.config.windows.data());
  auto [width, height] = panel.sizes[index];
  Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(width * scale)),
                                             int(std::ceil(height * scale))));
  cairo_t* cr = cairo_create(picture.get());
  cairo_scale(cr, scale, scale);
  if (!panel.backgrounds[index].empty()) {
    std::ifstream in(panel.backgrounds[index], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Surface background = panelbench::decode_bitmap(bytes.data(), bytes.size());
    cairo_save(cr);
    cairo_scale(cr, width / cairo_image_surface_get_width(background.get()),
                height / cairo_image_surface_get_height(background.get()));
    cairo_set_source_surface(cr, background.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  for (const panelbench::PanelPlacement& p : panel.placements)
    if (p.window == &window && p.placement->installed())
      panelbench::draw_placement(cr, host, *p.placement, p.x, p.y, p.w, p.h);
  cairo_destroy(cr);
  cairo_surface_flush(picture.get());
  return picture;
}

// How far apart two pictures of one size are: the mean over pixels of their
// largest channel difference (alpha included), and the largest channel
// difference between the averages of a block of kBlock x kBlock pixels.
// Filters that weigh neighbouring pixels apart differ along edges, which
// averages out over a block; a needle, drum or card off its place does not.
constexpr int kBlock = 8;

struct Difference {
  double mean = 0;  // 0 .. 255
  int block = 0;    // 0 .. 255
  int block_x = 0, block_y = 0;
};

uint32_t argb(cairo_surface_t* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                           y * cairo_image_surface_get_stride(s))[x];
}

Difference difference(cairo_surface_t* a, cairo_surface_t* b) {
  int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  Difference d;
  double total = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int most = 0;
      for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int(argb(a, x, y) >> shift & 0xFF) -
                                       int(argb(b, x, y) >> shift & 0xFF)));
      total += most;
    }
  d.mean = total / (double(width) * height);
  for (int top = 0; top + kBlock <= height; top += kBlock)
    for (int left = 0; left + kBlock <= width; left += kBlock)
      for (int shift = 0; shift < 32; shift += 8) {
        int sum = 0;
        for (int y = top; y < top + kBlock; ++y)
          for (int x = left; x < left + kBlock; ++x)
            sum += int(argb(a, x, y) >> shift & 0xFF) - int(argb(b, x, y) >> shift & 0xFF);
        int block = std::abs(sum) / (kBlock * kBlock);
        if (block > d.block) d = {d.mean, block, left, top};
      }
  return d;
}

bool same_pixels(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  int height = cairo_image_surface_get_height(a);
  return cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
         height == cairo_image_surface_get_height(b) &&
         std::equal(cairo_image_surface_get_data(a),
                    cairo_image_surface_get_data(a) + height * cairo_image_surface_get_stride(a),
                    cairo_image_surface_get_data(b));
}

// A panel loaded into its own host, the aircraft (when named) started first
// and flown for some frames.
struct FlownPanel {
  Host host;
  LoadedPanel panel;
  FlownPanel(const std::string& path, const char* aircraft, int frames) {
    if (aircraft) host.sim().start_aircraft(*panelbench::aircraft_state(aircraft));
    panel = panelbench::load_panel(host, path, module_dir());
    host.frames(frames);
  }
};

// The renderers scale apart (each picture on its own with a box filter, or
// the gauge as a whole with the bilinear one), which shows along edges and
// in text drawn at the size it is shown (measured at most 4.1 and 33 over
// the sample panels' windows, the worst at scale 0.6).
constexpr double kMostMeanDifference = 5;
constexpr int kMostBlockDifference = 40;

TEST(WindowRenderer, DrawsWhatTheGaugeByGaugeRendererDraws) {
  struct Case {
    const std::string& panel;
    const char* aircraft;  // null: the panel at rest
    int frames;
    std::vector<double> main_scales;  // the main window's
    bool every_window;                // and every other window at 1
  };
  const Case cases[] = {
      {kTanker, nullptr, 1, {1, 2, 0.6}, true},
      {kTanker, "ready-for-takeoff", 5, {1}, false},
      {kTanker, "approach", 90, {1, 2}, false},
      {kTransport, "cruise", 30, {1}, true},
  };
  for (const Case& c : cases) {
    FlownPanel flown(c.panel, c.aircraft, c.frames);
    for (const PanelWindow& window : flown.panel.config.windows) {
      bool main = window.ident == panelbench::panel_ident("MAIN_PANEL");
      if (!main && !c.every_window) continue;
      for (double scale : main ? c.main_scales : std::vector<double>{1}) {
        SCOPED_TRACE(c.panel + " " + (c.aircraft ? c.aircraft : "at rest") + " " + window.section +
                     " at scale " + std::to_string(scale));
        Surface expected = drawn_gauge_by_gauge(flown.host, flown.panel, window, scale);
        panelbench::WindowRenderer renderer(flown.host, flown.panel, window, scale);
        cairo_surface_t* drawn = renderer.frame();
        ASSERT_EQ(renderer.width(), cairo_image_surface_get_width(expected.get()));
        ASSERT_EQ(renderer.height(), cairo_image_surface_get_height(expected.get()));
        Difference d = difference(expected.get(), drawn);
        EXPECT_LE(d.mean, kMostMeanDifference);
        EXPECT_LE(d.block, kMostBlockDifference) << "at " << d.block_x << ", " << d.block_y;
      }
    }
  }
}

// A picture kept across frames and redrawn only where element states changed
// is the picture drawn afresh, frame after frame, while the aircraft flies
// (needles, drums, cards and the alerter's digits move every frame) and when
// a radio is retuned (its strings change); a frame where nothing changed
// draws nothing, and the damage names what was drawn.
TEST(WindowRenderer, RedrawsWhatChangedAndKeepsTheRest) {
  struct Case {
    const char* window;
    double scale;
    bool moves;  // something in it moves every frame
  };
  const Case cases[] = {
      {"MAIN_PANEL", 1, true}, {"MAIN_PANEL", 1.5, true}, {"RADIO_STACK_PANEL", 1, false}};
  constexpr int kRetuned = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " at scale " + std::to_string(c.scale));
    FlownPanel flown(kTanker, "approach", 1);
    const PanelWindow& window = *panelbench::find_window(flown.panel, c.window);
    panelbench::WindowRenderer live(flown.host, flown.panel, window, c.scale);
    live.frame();
    EXPECT_TRUE(live.changed()) << "the first frame draws";
    live.frame();
    EXPECT_FALSE(live.changed()) << "no host frame between, nothing to draw";
    for (int frame = 1; frame <= 24; ++frame) {
      if (frame == kRetuned) flown.host.sim().aircraft()->radios.com_khz[0] = 121500;
      flown.host.frame();
      cairo_surface_t* picture = live.frame();
      if (frame % 4 && frame != kRetuned) continue;
      EXPECT_EQ(live.changed(), c.moves || frame == kRetuned) << "frame " << frame;
      EXPECT_EQ(bool(cairo_region_is_empty(live.damage())), !live.changed()) << "frame " << frame;
      Surface fresh = panelbench::render_window(flown.host, flown.panel, window, c.scale);
      EXPECT_TRUE(same_pixels(picture, fresh.get())) << "frame " << frame;
    }
    live.invalidate();
    live.frame();
    cairo_rectangle_int_t drawn;
    cairo_region_get_extents(live.damage(), &drawn);
    EXPECT_TRUE(live.changed() && drawn.width == live.width() && drawn.height == live.height())
        << "an invalidated picture is drawn whole";
  }
}

// The picture written as PNG reads back as it was: opaque pixels exactly,
// translucent ones to within the rounding of straight against premultiplied
// alpha; a file that cannot be written is an error that names it.
TEST(WritePng, ReadsBackAsDrawn) {
  Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 7, 5));
  cairo_t* cr = cairo_create(picture.get());
  cairo_set_source_rgb(cr, 0.9, 0.3, 0.1);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0.2, 0.6, 1.0, 0.4);
  cairo_rectangle(cr, 2, 1, 3, 3);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_rectangle(cr, 6, 0, 1, 5);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(picture.get());
  std::string path = (std::filesystem::temp_directory_path() /
                      ("write_png_" + std::to_string(::getpid()) + ".png"))
                         .string();
  panelbench::write_png(picture.get(), path);
  Surface read(cairo_image_surface_create_from_png(path.c_str()));
  std::filesystem::remove(path);
  ASSERT_EQ(cairo_surface_status(read.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(read.get()), 7);
  ASSERT_EQ(cairo_image_surface_get_height(read.get()), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      auto at = [&](cairo_surface_t* s) {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                 y * cairo_image_surface_get_stride(s))[x];
      };
      uint32_t was = at(picture.get()), now = at(read.get());
      bool translucent = (was >> 24) != 0xFF && (was >> 24) != 0;
      for (int shift = 0; shift < 32; shift += 8)
        EXPECT_LE(std::abs(int(was >> shift & 0xFF) - int(now >> shift & 0xFF)),
                  translucent ? 1 : 0)
            << "pixel " << x << ", " << y;
    }
  try {
    panelbench::write_png(picture.get(), "/nonexistent-folder/picture.png");
    ADD_FAILURE() << "written";
  } catch (const panelbench::BenchError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/picture.png: cannot write PNG"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
