// The renderer: each element kind drawn where its geometry says, on the
// fixture's Pictures gauge (shapes in tests/fixture/make_render_assets.py),
// and every gauge of every built module drawn with all its bitmaps.
#include "bench/render/render.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/panelcfg/panelcfg.h"
#include "bench/panelcfg/window_picture.h"
#include "tests/support.h"

namespace {

using panelbench::MissingBitmap;
using panelbench::Surface;

constexpr double kRadiansPerDegree = 0.017453292519943295;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kFace{60, 60, 70};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

// A pixel of an opaque picture.
Rgb pixel(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}

class Pictures : public testing_support::ModuleTest {
 protected:
  Pictures() : ModuleTest("bench_fixture"), gauge_(host_.add(module_, "Pictures")) {}
  Surface draw() {
    host_.frame();
    missing_.clear();
    Surface s = panelbench::render_placement(host_, gauge_, &missing_);
    EXPECT_TRUE(missing_.empty()) << "bitmap " << missing_.front().bitmap;
    return s;
  }
  panelbench::Placement& gauge_;
  std::vector<MissingBitmap> missing_;
};

TEST_F(Pictures, DrawnAtTheFaceSize) {
  Surface s = draw();
  EXPECT_EQ(cairo_image_surface_get_width(s.get()), 200);
  EXPECT_EQ(cairo_image_surface_get_height(s.get()), 200);
  EXPECT_EQ(pixel(s.get(), 199, 120), kFace);
}

// The needle's bar runs from its hub (on the pivot at 100, 100) 50 pixels
// out, drawn pointing right; behind the hub it is black, which its flags make
// transparent. Without a scale table its value turns the picture clockwise
// from the way it is drawn.
TEST_F(Pictures, NeedleWithoutTableTurnsItsPictureByItsValue) {
  struct Case {
    double value, tip_bearing;
    const char* why;
  };
  const Case cases[] = {{0, 90, "the picture unturned: right"},
                        {90, 180, "a quarter turn clockwise: down"},
                        {215, 305, "up and left"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(20, c.value);
    Surface s = draw();
    double dx = std::sin(c.tip_bearing * kRadiansPerDegree),
           dy = -std::cos(c.tip_bearing * kRadiansPerDegree);
    auto at = [&](double distance) {
      return pixel(s.get(), int(std::lround(100 + distance * dx)),
                   int(std::lround(100 + distance * dy)));
    };
    EXPECT_EQ(at(45), kWhite) << "near the tip";
    EXPECT_EQ(at(20), kWhite) << "along the bar";
    EXPECT_EQ(at(55), kFace) << "beyond the tip";
    EXPECT_EQ(at(-6), kFace) << "black behind the hub is transparent";
  }
}

// Six 20-pixel bands behind a 20 x 20 window at (10, 40) with a black frame.
TEST_F(Pictures, MovingImageShowsTheBandItsValueSelects) {
  const Rgb bands[] = {{20, 200, 100},  {60, 170, 100}, {100, 140, 100},
                       {140, 110, 100}, {180, 80, 100}, {220, 50, 100}};
  for (int band = 0; band < 6; ++band) {
    SCOPED_TRACE("band " + std::to_string(band));
    host_.sim().set(22, band);
    Surface s = draw();
    EXPECT_EQ(pixel(s.get(), 20, 50), bands[band]) << "middle of the window";
    EXPECT_EQ(pixel(s.get(), 12, 42), bands[band]) << "inside the frame";
    EXPECT_EQ(pixel(s.get(), 10, 40), kFace) << "the mask's frame hides";
    EXPECT_EQ(pixel(s.get(), 20, 61), kFace) << "below the window";
  }
}

// The texture's middle sits on the texture centre (160, 160); its yellow
// square, 14 pixels above the middle, turns with it, counterclockwise for a
// positive rotation. A shift moves the texture along its own vertical, turned
// with it, upward for a positive value.
TEST_F(Pictures, SpriteTurnsAboutItsTextureCentre) {
  struct Case {
    double rotation, shift;
    int x, y;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 160, 146, "unturned: above the centre"},
      {90, 0, 146, 160, "a quarter turn counterclockwise: left of it"},
      {180, 0, 160, 174, "half a turn: below it"},
      {0, -5, 160, 151, "a negative shift lowers the texture (a positive one raises it)"},
      {90, -5, 151, 160, "shifted down its own axis, which now points right"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(23, c.rotation);
    host_.sim().set(24, c.shift);
    Surface s = draw();
    EXPECT_EQ(pixel(s.get(), c.x, c.y), kYellow);
    EXPECT_EQ(pixel(s.get(), 2 * 160 - c.x, 2 * 160 - c.y), kBlue) << "opposite the square";
  }
  host_.sim().set(23, 0);
  host_.sim().set(24, 0);
  Surface s = draw();
  EXPECT_EQ(pixel(s.get(), 150, 160), kBlue) << "texture where the mask shows";
  EXPECT_EQ(pixel(s.get(), 142, 160), kFace) << "texture where the mask is black";
  EXPECT_EQ(pixel(s.get(), 185, 160), kFace) << "mask where there is no texture";
}

TEST_F(Pictures, IconShowsThePictureOfItsValue) {
  struct Case {
    double value;
    Rgb colour;
    const char* why;
  };
  const Case cases[] = {{0, {200, 40, 40}, "first picture"},
                        {2, {40, 40, 200}, "third picture"},
                        {-1, kFace, "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(21, c.value);
    Surface s = draw();
    EXPECT_EQ(pixel(s.get(), 155, 15), c.colour);
  }
}

TEST_F(Pictures, HiddenNoDrawAndTransparentBlack) {
  Surface s = draw();
  EXPECT_EQ(pixel(s.get(), 15, 15), kFace) << "hidden by its flag";
  EXPECT_EQ(pixel(s.get(), 35, 15), kWhite) << "drawn while its failure is not set";
  EXPECT_EQ(pixel(s.get(), 51, 11), kFace) << "black corner with the transparency flag";
  EXPECT_EQ(pixel(s.get(), 55, 15), kWhite) << "its white middle";
  EXPECT_EQ(pixel(s.get(), 71, 11), kBlack) << "black corner without the flag";
  host_.sim().set_failure(33);
  s = draw();
  EXPECT_EQ(pixel(s.get(), 35, 15), kFace) << "failure: no draw";
}

// Ink of the text box (10, 170, 100 x 24) in the foreground and highlight
// colours: red "00042", its second and third characters green when lit.
struct Ink {
  int left = 1000, right = -1, top = 1000, bottom = -1;
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
};

TEST_F(Pictures, TextCentredInItsBoxWithHighlightedCharacters) {
  host_.sim().set(25, 42);
  host_.sim().set_radio_selection(5);
  Surface s = draw();
  Ink red, green;
  for (int y = 165; y < 200; ++y)
    for (int x = 0; x < 120; ++x) {
      Rgb c = pixel(s.get(), x, y);
      if (c.r > 128 && c.g < 64) red.add(x, y);
      if (c.g > 128 && c.r < 64) green.add(x, y);
    }
  ASSERT_GE(red.right, 0) << "no text in the foreground colour";
  ASSERT_GE(green.right, 0) << "no highlighted characters";
  int left = std::min(red.left, green.left), right = std::max(red.right, green.right);
  int top = std::min(red.top, green.top), bottom = std::max(red.bottom, green.bottom);
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 109);
  EXPECT_GE(top, 170);
  EXPECT_LE(bottom, 193);
  EXPECT_NEAR((left + right) / 2.0, 60, 2) << "centred across the box";
  EXPECT_NEAR((top + bottom) / 2.0, 182, 3) << "centred up and down";
  EXPECT_GT(bottom - top, 10) << "text fills the box's height";
  // Five characters of one width: the lit ones are the second and third fifths.
  double fifth = (right - left + 1) / 5.0;
  EXPECT_GE(green.left, left + fifth - 2);
  EXPECT_LE(green.right, left + 3 * fifth + 2);
  EXPECT_EQ(pixel(s.get(), 12, 172), kBlack) << "the box is erased to its background";

  host_.sim().set_radio_selection(0);
  s = draw();
  for (int y = 170; y < 194; ++y)
    for (int x = 10; x < 110; ++x) {
      Rgb c = pixel(s.get(), x, y);
      ASSERT_FALSE(c.g > 128 && c.r < 64) << "lit at " << x << ", " << y << " without selection";
    }
}

TEST(Bitmaps, BareResourceBitmapDecodesLikeItsFile) {
  // A 2 x 1 8-bit palette bitmap: palette red, green; pixels 1, 0.
  unsigned char dib[40 + 8 + 4] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0};
  dib[32] = 2;  // colours used
  unsigned char palette[8] = {0, 0, 255, 0, 0, 255, 0, 0};
  std::copy(palette, palette + 8, dib + 40);
  dib[48] = 1;
  dib[49] = 0;
  Surface bare = panelbench::decode_bitmap(dib, sizeof dib);
  ASSERT_TRUE(bare);
  EXPECT_EQ(pixel(bare.get(), 0, 0), (Rgb{0, 255, 0}));
  EXPECT_EQ(pixel(bare.get(), 1, 0), (Rgb{255, 0, 0}));

  std::vector<unsigned char> file = {'B', 'M', 14 + sizeof dib, 0, 0, 0, 0, 0,
                                     0,   0,   14 + 48,         0, 0, 0};
  file.insert(file.end(), dib, dib + sizeof dib);
  Surface whole = panelbench::decode_bitmap(file.data(), file.size());
  ASSERT_TRUE(whole);
  EXPECT_EQ(pixel(whole.get(), 0, 0), (Rgb{0, 255, 0}));
}

TEST(Bitmaps, BytesThatAreNoBitmapGiveNothing) {
  struct Case {
    std::vector<unsigned char> bytes;
    const char* why;
  };
  std::vector<unsigned char> huge_palette(64, 0);
  huge_palette[0] = 40;
  huge_palette[32] = 0xFF;  // 255 + 256 * 255 colours
  huge_palette[33] = 0xFF;
  // clang-format off
  const Case cases[] = {
      {{}, "empty"},
      {{'B', 'M', 1, 2, 3}, "a file header cut short"},
      {std::vector<unsigned char>(64, 0xAB), "noise"},
      {huge_palette, "more palette than a bitmap has"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(panelbench::decode_bitmap(c.bytes.data(), c.bytes.size()));
  }
}

// A BMP file: its headers, `extra` after the info header (masks, palette),
// then the pixel bytes.
std::vector<unsigned char> bmp_file(int32_t width, int32_t height, uint16_t bits,
                                    uint32_t compression, const std::vector<unsigned char>& extra,
                                    const std::vector<unsigned char>& pixels) {
  // Sized whole at once: growing it by insert trips GCC 12's array-bounds
  // warning in optimised builds.
  std::vector<unsigned char> file(54 + extra.size() + pixels.size());
  std::copy(extra.begin(), extra.end(), file.begin() + 54);
  std::copy(pixels.begin(), pixels.end(), file.begin() + 54 + std::ptrdiff_t(extra.size()));
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put(2, uint32_t(54 + extra.size() + pixels.size()));
  put(10, uint32_t(54 + extra.size()));
  put(14, 40);
  put(18, uint32_t(width));
  put(22, uint32_t(height));
  file[26] = 1;
  put(28, bits);
  put(30, compression);
  return file;
}

// Damaged window pictures, and a window too small to draw, are refused at
// load or when drawn, and leave nothing behind (the sanitizers' leak check
// sees the whole run).
TEST(RenderPanel, DamagedBackgroundsAreRefused) {
  namespace fs = std::filesystem;
  fs::path top = fs::temp_directory_path() / ("render_backgrounds_" + std::to_string(::getpid()));
  fs::create_directories(top / "panel");
  auto write = [](const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  const std::vector<unsigned char> grey_palette(256 * 4, 0x80);
  const std::vector<unsigned char> zero_masks(12, 0);
  const std::vector<unsigned char> core_0x0 = {'B', 'M', 26, 0, 0, 0, 0, 0, 0, 0, 26, 0,  0,
                                               0,   12,  0,  0, 0, 0, 0, 0, 0, 1, 0,  24, 0};
  struct Case {
    const char* why;
    std::vector<unsigned char> bytes;
    const char* file;
    const char* size_mm;
    const char* refusal;
  };
  const std::vector<unsigned char> pixel = bmp_file(1, 1, 24, 0, {}, {1, 2, 3, 0});
  // clang-format off
  const Case cases[] = {
      {"an 8-bit run past the row's end", bmp_file(4, 1, 8, 1, grey_palette, {0xFF, 7, 0, 1}),               "bad.bmp",               "100",    "not a bitmap the bench can draw"},
      {"a 4-bit run past the row's end",  bmp_file(4, 1, 4, 2, grey_palette, {0xFF, 7, 0, 1}),               "bad.bmp",               "100",    "not a bitmap the bench can draw"},
      {"32-bit bit fields with no masks", bmp_file(2, 2, 32, 3, zero_masks, std::vector<unsigned char>(16, 9)), "bad.bmp",            "100",    "not a bitmap the bench can draw"},
      {"no bits per pixel",               bmp_file(2, 2, 0, 0, {}, std::vector<unsigned char>(16, 9)),        "bad.bmp",               "100",    "not a bitmap the bench can draw"},
      {"64 bits per pixel",               bmp_file(2, 2, 64, 0, {}, std::vector<unsigned char>(32, 9)),       "bad.bmp",               "100",    "not a bitmap the bench can draw"},
      {"14336 x 8960 pixels claimed in a kilobyte", bmp_file(14336, 8960, 8, 0, grey_palette, std::vector<unsigned char>(1000, 9)), "bad.bmp", "100", "not a bitmap the bench can draw"},
      {"16385 pixels wide",               bmp_file(16385, 1, 24, 0, {}, std::vector<unsigned char>(49156, 9)), "bad.bmp",              "100,10", "not a bitmap the bench can draw"},
      {"a 0 x 0 core header",             core_0x0,                                                           "bad.bmp",               "100",    "bad.bmp: not a bitmap"},
      {"a path out of the panel folder",  pixel,                                                              "..\\outside.bmp",       "100",    "is outside the panel's folder"},
      {"a path out by a slash",           pixel,                                                              "sub/../../outside.bmp", "100",    "is outside the panel's folder"},
      {"a window under a pixel",          pixel,                                                              "bad.bmp",               "0.0001", "would be under a pixel a side at scale 1"},
  };
  // clang-format on
  write(top / "outside.bmp", pixel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write(top / "panel" / "bad.bmp", c.bytes);
    std::ofstream(top / "panel" / "panel.cfg")
        << "[Window00]\nfile=" << c.file << "\nsize_mm=" << c.size_mm << "\nident=MAIN_PANEL\n";
    panelbench::Host host;
    try {
      panelbench::LoadedPanel panel =
          panelbench::load_panel(host, (top / "panel" / "panel.cfg").string(), "");
      panelbench::render_window(host, panel, panel.config.windows[0], 1.0, nullptr);
      ADD_FAILURE() << "drawn";
    } catch (const panelbench::BenchError& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
  }
  fs::remove_all(top);
}

// A background drawn once and then changed on disk (a designer's edit while
// the bench runs) is drawn as it is now, not as it was.
TEST(RenderPanel, ChangedBackgroundIsDrawnAfresh) {
  namespace fs = std::filesystem;
  fs::path top = fs::temp_directory_path() / ("render_changed_" + std::to_string(::getpid()));
  fs::create_directories(top);
  std::ofstream(top / "panel.cfg") << "[Window00]\nfile=back.bmp\nsize_mm=4\nident=MAIN_PANEL\n";
  auto draw = [&](std::vector<unsigned char> blue_green_red) {
    std::vector<unsigned char> bytes = bmp_file(1, 1, 24, 0, {}, blue_green_red);
    std::ofstream(top / "back.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Same size as before: only the time of change tells the files apart.
    fs::last_write_time(top / "back.bmp", fs::last_write_time(top / "back.bmp") +
                                              std::chrono::seconds(blue_green_red[0] ? 1 : 2));
    panelbench::Host host;
    panelbench::LoadedPanel panel = panelbench::load_panel(host, (top / "panel.cfg").string(), "");
    panelbench::Surface picture = panelbench::render_window(host, panel, panel.config.windows[0]);
    return pixel(picture.get(), 1, 1);
  };
  // Blue, then red (the filter softens the one pixel's edges, not its hue).
  Rgb first = draw({255, 0, 0, 0});
  EXPECT_TRUE(first.b > 0 && first.r == 0) << first;
  Rgb second = draw({0, 0, 255, 0});
  EXPECT_TRUE(second.r > 0 && second.b == 0) << second;
  fs::remove_all(top);
}

// background_color fills a window that has no picture, and what a background
// picture leaves uncovered; a value that does not read is a warning and fills
// nothing.
TEST(RenderPanel, BackgroundColourFillsTheWindow) {
  namespace fs = std::filesystem;
  fs::path top = fs::temp_directory_path() / ("render_colour_" + std::to_string(::getpid()));
  fs::create_directories(top);
  struct Case {
    const char* colour;
    Rgb expected;
    bool warned;
  };
  for (const Case& c : {Case{"30,60,90", {30, 60, 90}, false}, Case{"0,0,255", {0, 0, 255}, false},
                        Case{"30,60", {0, 0, 0}, true}, Case{"30,60,300", {0, 0, 0}, true}}) {
    std::ofstream(top / "panel.cfg")
        << "[Window00]\nsize_mm=20,10\nbackground_color=" << c.colour << "\nident=MAIN_PANEL\n";
    panelbench::Host host;
    panelbench::LoadedPanel panel = panelbench::load_panel(host, (top / "panel.cfg").string(), "");
    EXPECT_EQ(panel.config.warnings.size(), c.warned ? 1u : 0u) << c.colour;
    panelbench::Surface picture = panelbench::render_window(host, panel, panel.config.windows[0]);
    Rgb seen = pixel(picture.get(), 15, 5);
    EXPECT_EQ(seen, c.expected) << c.colour;
  }
  fs::remove_all(top);
}

TEST(RenderMissing, ElementWithoutItsBitmapIsMarkedAndReported) {
  // The variant fixture leaves out pictures 121 and 122: the icon's third
  // picture and the sprite's mask.
  panelbench::Host host;
  panelbench::Module& variant = host.load(testing_support::module_path("bench_fixture_variant"));
  panelbench::Placement& p = host.add(variant, "Elements");
  host.sim().set(4, 1);  // the icon doubles it: picture 2, bitmap 122
  host.frame();
  std::vector<MissingBitmap> missing;
  Surface s = panelbench::render_placement(host, p, &missing);
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0].gauge, "Elements");
  EXPECT_EQ(missing[0].element, 4u);
  EXPECT_EQ(missing[0].bitmap, 122u);
  EXPECT_EQ(missing[1].element, 8u);
  EXPECT_EQ(missing[1].bitmap, 121u);
  EXPECT_EQ(pixel(s.get(), 5, 5), (Rgb{255, 0, 255})) << "marked outline at the icon";
}

// An element with a drawing surface shows what was drawn on it, not its
// bitmap: the readout's bitmap is opaque dark grey, its surface is cleared to
// transparent before the digits are drawn.
TEST(RenderSurface, ElementShowsItsSurface) {
  panelbench::Host host;
  panelbench::Module& fixture = host.load(testing_support::module_path("bench_fixture"));
  panelbench::Placement& p = host.add(fixture, "Readout");
  host.frame();
  Surface s = panelbench::render_placement(host, p);
  panelbench::SurfacePixels drawn = panelbench::surface_pixels(p.element(0));
  auto alpha = [&](int x, int y) {
    cairo_surface_flush(s.get());
    const unsigned char* row =
        cairo_image_surface_get_data(s.get()) + y * cairo_image_surface_get_stride(s.get());
    return reinterpret_cast<const uint32_t*>(row)[x] >> 24;
  };
  EXPECT_EQ(alpha(5, 60), 0u) << "the clear colour, not the bitmap";
  auto ink = std::find(drawn.argb.begin(), drawn.argb.end(), 0xFFB3B0A2u);
  ASSERT_NE(ink, drawn.argb.end());
  int at = int(ink - drawn.argb.begin());
  EXPECT_EQ(pixel(s.get(), at % drawn.width, at / drawn.width), (Rgb{0xB3, 0xB0, 0xA2}));
  EXPECT_EQ(alpha(at % drawn.width, at / drawn.width), 0xFFu);
}

// Every gauge of every module the build makes, at rest, finds every bitmap
// it draws.
TEST(RenderModules, EveryGaugeHasItsBitmaps) {
  std::istringstream list(PANEL_MODULE_NAMES);
  std::string name;
  while (std::getline(list, name, ',')) {
    SCOPED_TRACE(name);
    panelbench::Host host;
    panelbench::Module& module = host.load(testing_support::module_path(name));
    std::vector<MissingBitmap> missing;
    Surface sheet = panelbench::contact_sheet(host, module, &missing);
    EXPECT_TRUE(sheet);
    for (const MissingBitmap& m : missing)
      ADD_FAILURE() << name << ": gauge " << m.gauge << " element " << m.element
                    << " has no bitmap " << m.bitmap;
  }
}

// The scenario command writes the placement's picture beside the scenario.
TEST(RenderScenario, PictureBesideTheScenarioFile) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("render_scenario_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string scenario = (dir / "draw.txt").string();
  std::ofstream(scenario) << "module f " << testing_support::module_path("bench_fixture")
                          << "\nplace p f Pictures\nframes 1\nrender p out.png\nrender p\n";
  panelbench::Host host;
  std::ostringstream out, err;
  EXPECT_EQ(panelbench::run_scenario_file(host, scenario, "", out, err), 1);
  EXPECT_NE(out.str().find("rendered p to out.png"), std::string::npos) << out.str();
  EXPECT_NE(err.str().find("draw.txt:5: usage: render"), std::string::npos) << err.str();
  Surface png(cairo_image_surface_create_from_png((dir / "out.png").c_str()));
  EXPECT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png.get()), 200);
  fs::remove_all(dir);
}

}  // namespace
