// Drawing surfaces: an element whose image flags ask for one gets a surface of
// its bitmap's size from install to kill, and text a module draws on it lands
// in the boxes its layout gives. Natively the bench draws with cairo and
// records every string; under Wine the fixture's calls reach the real GDI+,
// and the pixels are read back from the DIB section.
#include <algorithm>

#include "bench/host/bench_text.h"
#include "tests/support.h"

namespace {

using panelbench::ElementState;
using panelbench::SurfacePixels;

// The fixture readout's layout, in pixels (its design and bitmap are both
// 190 x 90): the digits' box, and the point the label starts at.
constexpr int kDigitsLeft = 40, kDigitsRight = 165, kDigitsBottom = 30;
constexpr int kLabelX = 160, kLabelY = 10;
// Anti-aliasing may tint a pixel next to a glyph's edge.
constexpr int kBleed = 2;
constexpr uint32_t kInk = 0xFFB3B0A2;
constexpr uint32_t kMissingFontToken = 26;
constexpr uint32_t kMark = 0xFFFF0000;

struct Rect {
  int left, top, right, bottom;  // right and bottom outside
};

// Pixels that differ from the transparent clear colour, inside r.
int ink_in(const SurfacePixels& p, Rect r) {
  int ink = 0;
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, p.height); ++y)
    for (int x = std::max(r.left, 0); x < std::min(r.right, p.width); ++x) ink += p.at(x, y) != 0;
  return ink;
}

// Leftmost and rightmost columns with ink inside r; {-1, -1} when none.
std::pair<int, int> ink_columns(const SurfacePixels& p, Rect r) {
  std::pair<int, int> columns{-1, -1};
  for (int x = std::max(r.left, 0); x < std::min(r.right, p.width); ++x)
    if (ink_in(p, {x, r.top, x + 1, r.bottom}) > 0) {
      if (columns.first < 0) columns.first = x;
      columns.second = x;
    }
  return columns;
}

class Readout : public testing_support::ModuleTest {
 protected:
  Readout() : ModuleTest("bench_fixture"), gauge_(host_.add(module_, "Readout")) {}
  SurfacePixels drawn() {
    host_.frame();
    return panelbench::surface_pixels(gauge_.element(0));
  }
#if !defined(_WIN32)
  // Paints kMark into the surface's pixels (0, 80) to (3, 83) behind the
  // canvas's back: a canvas drawn anew paints over it.
  void mark() {
    cairo_surface_t* image = panelbench::surface_image(*gauge_.element(0).surface);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 0, 80, 4, 4);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image);
  }
#endif
  panelbench::Placement& gauge_;
};

TEST_F(Readout, SurfaceOfTheBitmapsSizeFromInstallToKill) {
  ElementState& face = gauge_.element(0);
  ASSERT_NE(face.image.device_context, nullptr);
  SurfacePixels blank = panelbench::surface_pixels(face);
  EXPECT_EQ(blank.width, 190);
  EXPECT_EQ(blank.height, 90);
  EXPECT_EQ(ink_in(blank, {0, 0, 190, 90}), 0) << "a new surface is transparent";

  // An element whose flags do not ask for a surface gets none.
  panelbench::Placement& pictures = host_.add(module_, "Pictures");
  EXPECT_EQ(pictures.element(0).image.device_context, nullptr);
  EXPECT_EQ(panelbench::surface_pixels(pictures.element(0)).width, 0);

  host_.remove(gauge_);
  EXPECT_EQ(face.surface, nullptr);
  EXPECT_EQ(face.image.device_context, nullptr);
  host_.install(gauge_);
  EXPECT_NE(gauge_.element(0).image.device_context, nullptr);
  EXPECT_EQ(panelbench::surface_pixels(gauge_.element(0)).width, 190);
}

// The digits and the label draw inside their boxes; nothing lands left of
// the digits' box, below the label or, above the label, right of the digits.
TEST_F(Readout, InkInsideTheLayoutsBoxes) {
  SurfacePixels p = drawn();
  ASSERT_EQ(p.width, 190);
  EXPECT_GT(ink_in(p, {kDigitsLeft, 0, kDigitsRight, kDigitsBottom}), 200) << "the digits";
  EXPECT_GT(ink_in(p, {kDigitsRight, kLabelY, 190, 40}), 20) << "the label";
  EXPECT_EQ(ink_in(p, {0, 0, kDigitsLeft - kBleed, 90}), 0);
  EXPECT_EQ(ink_in(p, {0, 40, 190, 90}), 0);
  EXPECT_EQ(ink_in(p, {kDigitsRight + kBleed, 0, 190, kLabelY}), 0);
  auto [first, last] = ink_columns(p, {0, 0, 190, kLabelY});
  // Five digits of 30 px seven-segment face fill most of the 125 px box.
  EXPECT_GT(last - first, 100) << first << ".." << last;
  // Inside the strokes the brush's own colour.
  int solid = 0;
  for (uint32_t pixel : p.argb) solid += (pixel & 0xFFFFFF) == (kInk & 0xFFFFFF);
  EXPECT_GT(solid, 50);
  // Set against the right edge (GDI+ under Wine keeps them at the left).
  if (testing_support::kBenchPlatform) {
    EXPECT_GE(last, kDigitsRight - 4);
  }
}

TEST_F(Readout, MissingFamilyDrawsNothing) {
  host_.sim().set(kMissingFontToken, 1);
  SurfacePixels p = drawn();
  EXPECT_EQ(ink_in(p, {0, 0, kLabelX - kBleed, 90}), 0) << "no digits";
  EXPECT_GT(ink_in(p, {kDigitsRight, kLabelY, 190, 40}), 20) << "the label still draws";
}

// Natively every string is recorded with the canvas it went on, and the text
// service's tokens are counted.
TEST_F(Readout, BenchRecordsStringsAndTextTokens) {
  panelbench::BenchPlatform& bench = host_.bench_platform();
  EXPECT_EQ(bench.text_startups(), 1u);
  EXPECT_EQ(bench.live_text_tokens(), 1u);
  host_.sim().set(kMissingFontToken, 1);
  host_.frame();
  host_.sim().set(kMissingFontToken, 0);
  host_.frame();
  struct Expected {
    const char* text;
    const char* family;
    float pixels;
    bool right_to_left;
    PlatformTextBox box;
    bool drawn;
  };
  const Expected expected[] = {
      {"35000", "NoSuchFamily", 30, true, {40, 0, 125, 30}, false},
      {"FT", "Arial", 20, false, {kLabelX, kLabelY, 0, 0}, true},
      {"35000", "Quartz", 30, true, {40, 0, 125, 30}, true},
      {"FT", "Arial", 20, false, {kLabelX, kLabelY, 0, 0}, true},
  };
  // Under Wine the bench sees a string when GDI+ is handed it, which the
  // module does only with a font made: the missing family's string is not
  // seen there.
  std::vector<Expected> seen;
  for (const Expected& e : expected)
    if (e.drawn || testing_support::kBenchPlatform) seen.push_back(e);
  const auto& draws = bench.text_draws();
  ASSERT_EQ(draws.size(), seen.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    SCOPED_TRACE(i);
    const panelbench::TextDraw& d = draws[i];
    const Expected& e = seen[i];
    EXPECT_EQ(d.text, e.text);
    EXPECT_EQ(d.family, e.family);
    EXPECT_EQ(d.pixels, e.pixels);
    EXPECT_EQ(d.argb, kInk);
    EXPECT_EQ(d.right_to_left, e.right_to_left);
    EXPECT_EQ(d.box.x, e.box.x);
    EXPECT_EQ(d.box.y, e.box.y);
    EXPECT_EQ(d.box.width, e.box.width);
    EXPECT_EQ(d.box.height, e.box.height);
    EXPECT_EQ(d.surface.x, 190);
    EXPECT_EQ(d.surface.y, 90);
    EXPECT_EQ(d.design_width, 190);
    EXPECT_EQ(d.design_height, 90);
    EXPECT_EQ(d.clear_argb, 0u);
    EXPECT_EQ(d.drawn, e.drawn);
  }
  bench.clear_text_draws();
  EXPECT_TRUE(bench.text_draws().empty());

  host_.remove(gauge_);
  EXPECT_EQ(bench.text_shutdowns(), 1u);
  EXPECT_EQ(bench.live_text_tokens(), 0u);
}

// A canvas drawn exactly as the surface shows it already leaves the pixels
// as they are; any change draws it anew, and going back draws the first
// picture again. Natively a mark made on the surface between frames tells
// whether a frame drew: it survives an unchanged canvas and goes with a
// changed one.
TEST_F(Readout, CanvasDrawnOnlyWhenItChanges) {
  const SurfacePixels quartz = drawn();
  EXPECT_EQ(drawn().argb, quartz.argb) << "the same canvas, the same pixels";
  host_.sim().set(kMissingFontToken, 1);
  const SurfacePixels missing = drawn();
  EXPECT_NE(missing.argb, quartz.argb) << "a changed family draws anew";
  EXPECT_EQ(drawn().argb, missing.argb);
  host_.sim().set(kMissingFontToken, 0);
  EXPECT_EQ(drawn().argb, quartz.argb) << "back to the first canvas, back to its pixels";
#if !defined(_WIN32)
  mark();
  EXPECT_EQ(drawn().at(1, 81), kMark) << "an unchanged canvas is not drawn again";
  host_.sim().set(kMissingFontToken, 1);
  EXPECT_EQ(drawn().at(1, 81), 0u) << "a changed canvas is";
#endif
}

#if !defined(_WIN32)
// A canvas is compared with the one the surface shows string by string as
// its strings come. Wherever it parts from the shown one (a string, its
// style or box, the count of strings, the clear colour), its picture and its
// recorded strings are those of the canvas drawn from nothing; only a canvas
// that repeats the shown one exactly leaves the pixels untouched (the mark
// survives), and its strings are recorded all the same.
TEST_F(Readout, CanvasPartingFromTheShownOneIsDrawnWhole) {
  struct Line {
    const char* text;
    const char* family;
    uint32_t argb;
    float y;
  };
  struct Canvas {
    uint32_t clear;
    std::vector<Line> lines;
  };
  struct Case {
    const char* name;
    Canvas next;  // drawn over `shown`
    bool draws;
  };
  const Line mda = {"MDA", "Arial", kInk, 0}, ra = {"350", "Arial", kInk, 30};
  const Canvas shown = {0, {mda, ra}};
  // clang-format off
  const Case cases[] = {
      {"the same canvas",          {0,          {mda, ra}},                               false},
      {"the last text differs",    {0,          {mda, {"360", "Arial", kInk, 30}}},       true},
      {"the first text differs",   {0,          {{"RA", "Arial", kInk, 0}, ra}},          true},
      {"a string fewer",           {0,          {mda}},                                   true},
      {"a string more",            {0,          {mda, ra, {"FT", "Arial", kInk, 60}}},    true},
      {"another clear colour",     {0xFF000080, {mda, ra}},                               true},
      {"another ink",              {0,          {mda, {"350", "Arial", 0xFFFF0000, 30}}}, true},
      {"no family",                {0,          {mda, {"350", nullptr, kInk, 30}}},       true},
      {"another box",              {0,          {mda, {"350", "Arial", kInk, 31}}},       true},
  };
  // clang-format on
  const PlatformServices& services = panelbench::BenchPlatform::services();
  void* surface = gauge_.element(0).image.device_context;
  auto draw = [&](const Canvas& c) {
    PlatformCanvas* canvas = services.canvas_begin(surface, 190, 90, 190, 90, c.clear);
    ASSERT_NE(canvas, nullptr);
    for (const Line& line : c.lines) {
      const PlatformTextStyle style = {line.family, 20, line.argb, false};
      services.canvas_text(canvas, line.text, &style, {10, line.y, 0, 0});
    }
    services.canvas_end(canvas);
  };
  const Canvas other = {0xFF123456, {}};
  auto pixels = [&] { return panelbench::surface_pixels(gauge_.element(0)); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draw(other);
    draw(c.next);
    SurfacePixels expected = pixels();
    draw(other);
    draw(shown);
    mark();
    host_.bench_platform().clear_text_draws();
    draw(c.next);
    if (!c.draws)
      for (int y = 80; y < 84; ++y)
        for (int x = 0; x < 4; ++x) expected.argb[size_t(y * expected.width + x)] = kMark;
    EXPECT_EQ(pixels().argb, expected.argb);
    const auto& draws = host_.bench_platform().text_draws();
    ASSERT_EQ(draws.size(), c.next.lines.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      const Line& line = c.next.lines[i];
      EXPECT_EQ(draws[i].text, line.text);
      EXPECT_EQ(draws[i].family, line.family ? line.family : "");
      EXPECT_EQ(draws[i].argb, line.argb);
      EXPECT_EQ(draws[i].box.y, line.y);
      EXPECT_EQ(draws[i].clear_argb, c.next.clear);
      EXPECT_EQ(draws[i].drawn, line.family != nullptr);
    }
  }
}
#endif

// A handle that is no surface of the host's gets no canvas, and strings sent
// to no canvas are dropped.
TEST_F(Readout, ForeignHandleGetsNoCanvas) {
  if (!testing_support::kBenchPlatform)
    GTEST_SKIP() << "the bench's own text service, which Windows modules do not use";
  const PlatformServices& services = panelbench::BenchPlatform::services();
  int not_a_surface = 0;
  EXPECT_EQ(services.canvas_begin(&not_a_surface, 190, 90, 190, 90, 0), nullptr);
  EXPECT_EQ(services.canvas_begin(nullptr, 190, 90, 190, 90, 0), nullptr);
  // A real surface with no design size gets none either.
  void* surface = gauge_.element(0).image.device_context;
  EXPECT_EQ(services.canvas_begin(surface, 190, 90, 0, 90, 0), nullptr);
  const PlatformTextStyle style = {"Arial", 20, kInk, false};
  services.canvas_text(reinterpret_cast<PlatformCanvas*>(&not_a_surface), "FT", &style,
                       {0, 0, 0, 0});
  services.canvas_text(reinterpret_cast<PlatformCanvas*>(surface), "FT", &style, {0, 0, 0, 0});
  EXPECT_TRUE(host_.bench_platform().text_draws().empty());
  EXPECT_EQ(ink_in(panelbench::surface_pixels(gauge_.element(0)), {0, 0, 190, 90}), 0);
}

}  // namespace
