// A panel window drawn to pixels.
#include "bench/panelcfg/window_picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace panelbench {

namespace {

constexpr double kMaxSide = 16384;

// A background bitmap, decoded on first use and kept, one per path, for as
// long as the process runs (like the modules' bitmaps), so drawing a window
// again costs only the painting. A file that changed since (another size or
// time of change) is decoded again in its place.
cairo_surface_t* background_bitmap(const std::filesystem::path& path) {
  struct Decoded {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed{};
    Surface bitmap;
  };
  static std::map<std::string, Decoded> decoded;
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  std::filesystem::file_time_type changed = std::filesystem::last_write_time(path, error);
  Decoded& entry = decoded[path.string()];
  if (!entry.bitmap || entry.size != size || entry.changed != changed) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    entry = {size, changed, decode_bitmap(bytes.data(), bytes.size())};
    if (!entry.bitmap) throw BenchError(path.string() + ": not a bitmap the bench can draw");
  }
  return entry.bitmap.get();
}

}  // namespace

const PanelWindow* find_window(const LoadedPanel& panel, std::string_view which) {
  for (const PanelWindow& w : panel.config.windows)
    if (w.section.size() == which.size() &&
        std::equal(w.section.begin(), w.section.end(), which.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return &w;
  auto ident = panel_ident(which);
  if (!ident) return nullptr;
  for (const PanelWindow& w : panel.config.windows)
    if (w.ident == ident) return &w;
  return nullptr;
}

Surface render_window(const Host& host, const LoadedPanel& panel, const PanelWindow& window,
                      double scale, std::vector<MissingBitmap>* missing) {
  size_t index = size_t(&window - panel.config.windows.data());
  auto [width, height] = panel.sizes[index];
  double pixels_x = std::ceil(width * scale), pixels_y = std::ceil(height * scale);
  if (!(scale > 0) || !(width > 0) || !(height > 0))
    throw BenchError("[" + window.section + "] has no size to draw at");
  // Shrinking a whole background into less than a pixel is no picture, and
  // more than the filter can hold.
  if (width * scale < 1 || height * scale < 1)
    throw BenchError("[" + window.section + "] would be under a pixel a side at scale " +
                     std::to_string(scale));
  if (pixels_x > kMaxSide || pixels_y > kMaxSide)
    throw BenchError("[" + window.section + "] would be over 16384 pixels a side at scale " +
                     std::to_string(scale));
  // Decoded before the picture exists, so a bad background leaves nothing behind.
  cairo_surface_t* background =
      panel.backgrounds[index].empty() ? nullptr : background_bitmap(panel.backgrounds[index]);
  Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pixels_x), int(pixels_y)));
  cairo_t* cr = cairo_create(picture.get());
  cairo_scale(cr, scale, scale);
  if (auto rgb = panel.layouts[index].background_rgb) {
    cairo_set_source_rgb(cr, (*rgb >> 16 & 0xFF) / 255.0, (*rgb >> 8 & 0xFF) / 255.0,
                         (*rgb & 0xFF) / 255.0);
    cairo_paint(cr);
  }
  if (background) {
    cairo_save(cr);
    cairo_scale(cr, width / cairo_image_surface_get_width(background),
                height / cairo_image_surface_get_height(background));
    cairo_set_source_surface(cr, background, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  for (const PanelPlacement& p : panel.placements)
    if (p.window == &window && p.placement->installed())
      draw_placement(cr, host, *p.placement, p.x, p.y, p.w, p.h, missing);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(picture.get());
  if (status != CAIRO_STATUS_SUCCESS)
    throw BenchError("[" + window.section + "] cannot be drawn (" + cairo_status_to_string(status) +
                     ")");
  cairo_surface_flush(picture.get());
  return picture;
}

}  // namespace panelbench
