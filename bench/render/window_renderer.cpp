// A panel window kept as a picture across frames. Each frame every placement
// of the window is described by what its elements show (picture, position,
// angle, offsets, text, a drawing surface's pixels); a placement whose
// description differs from the one it was last drawn with marks its box as
// damaged. Within the damage alone, the background is put back and every
// placement touching it is drawn again in order, so the picture is always
// the one a full redraw would give.
#include "bench/render/window_renderer.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "bench/host/bench_text.h"
#include "bench/host/element_kinds.h"
#include "bench/render/draw.h"

namespace panelbench {

namespace {

constexpr double kMaxSide = 16384;
// What the process keeps of pictures scaled for windows: the sample main
// window takes 4 MB of them at scale 1, 30 MB at scale 2.
constexpr size_t kScaledBitmapBytes = size_t(512) << 20;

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

// A description is the bytes of what the elements show, appended value by value.
using Description = std::vector<unsigned char>;

void put_bytes(Description& out, const void* bytes, size_t size) {
  size_t at = out.size();
  out.resize(at + size);
  if (size) std::memcpy(out.data() + at, bytes, size);
}

template <typename T>
void put(Description& out, const T& value) {
  put_bytes(out, &value, sizeof value);
}

// What a string shows beyond its header: text, highlight, colours and box.
void describe_string(const Host& host, const ElementState& s, Description& out) {
  const auto& t = *reinterpret_cast<const ELEMENT_STRING_T*>(s.element);
  const char* text = s.text.empty() ? "" : s.text.data();
  put_bytes(out, text, std::strlen(text) + 1);
  for (bool lit : host.highlighted(s)) put(out, lit);
  put(out, t.fg_color);
  put(out, t.bg_color);
  put(out, t.hilite_color);
  put(out, t.box);
  put(out, t.draw_text_flags);
}

void describe_surface(const ElementState& s, Description& out) {
  cairo_surface_t* pixels = surface_image(*s.surface);
  cairo_surface_flush(pixels);
  put_bytes(out, cairo_image_surface_get_data(pixels),
            size_t(cairo_image_surface_get_stride(pixels)) *
                size_t(cairo_image_surface_get_height(pixels)));
}

// Everything the renderer draws a placement from, in drawing order.
void describe(const Host& host, const Placement& placement, Description& out) {
  out.clear();
  put(out, placement.installed());
  if (!placement.installed()) return;
  for (const ElementState* s : placement.elements()) {
    put(out, s->visible);
    if (!s->visible || !s->kind) continue;
    const ELEMENT_HEADER& e = *s->element;
    put(out, s->kind->number);
    put(out, e.resource_id);
    put(out, e.image_flags);
    put(out, e.position);
    put(out, e.hub);
    put(out, s->bitmap);
    Motion motion = drawn_motion(*s, true);
    put(out, motion);
    if (s->kind->number == ELEMENT_SPRITE) {
      const auto& sp = *reinterpret_cast<const ELEMENT_SPRITE_T*>(s->element);
      put(out, sp.texture_center);
      put(out, sp.texture_scale_x);
      put(out, sp.texture_scale_y);
    }
    if (s->kind->number == ELEMENT_STRING) describe_string(host, *s, out);
    if (s->surface) describe_surface(*s, out);
  }
}

// A placement of the window: its box in the window's pixels (rounded out)
// and what it showed when last drawn.
struct Shown {
  const PanelPlacement* placement = nullptr;
  cairo_rectangle_int_t pixels{};
  Description described;
};

}  // namespace

struct WindowRenderer::Parts {
  const Host& host;
  const PanelWindow& window;
  double scale = 1;
  double design_width = 0, design_height = 0;
  Surface picture;
  Surface background;  // at the window's pixel size; null when it has none
  cairo_t* cr = nullptr;
  std::vector<Shown> shown;
  Description scratch;
  std::unique_ptr<cairo_region_t, decltype(&cairo_region_destroy)> damage{cairo_region_create(),
                                                                          cairo_region_destroy};
  bool drawn = false;
  bool changed = false;

  Parts(const Host& h, const PanelWindow& w) : host(h), window(w) {}
  ~Parts() {
    if (cr) cairo_destroy(cr);
  }
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  void make_background(cairo_surface_t* bitmap, std::optional<uint32_t> rgb);
  void draw_placement(const PanelPlacement& p, std::vector<MissingBitmap>* missing);
  void repaint(const cairo_region_t* damage, std::vector<MissingBitmap>* missing);
};

// The background made once at the window's size: its colour where the
// configuration gives one, under its bitmap scaled with the good filter.
void WindowRenderer::Parts::make_background(cairo_surface_t* bitmap, std::optional<uint32_t> rgb) {
  background.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                              cairo_image_surface_get_width(picture.get()),
                                              cairo_image_surface_get_height(picture.get())));
  cairo_t* bg = cairo_create(background.get());
  if (rgb) {
    cairo_set_source_rgb(bg, (*rgb >> 16 & 0xFF) / 255.0, (*rgb >> 8 & 0xFF) / 255.0,
                         (*rgb & 0xFF) / 255.0);
    cairo_paint(bg);
  }
  if (bitmap) {
    cairo_scale(bg, scale * design_width / cairo_image_surface_get_width(bitmap),
                scale * design_height / cairo_image_surface_get_height(bitmap));
    cairo_set_source_surface(bg, bitmap, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(bg), CAIRO_FILTER_GOOD);
    cairo_paint(bg);
  }
  cairo_destroy(bg);
  cairo_surface_flush(background.get());
}

// A placement into its box at the window's scale, from its pictures scaled
// to the box (once, while the scaled pictures stay within their budget).
void WindowRenderer::Parts::draw_placement(const PanelPlacement& p,
                                           std::vector<MissingBitmap>* missing) {
  PIXPOINT size = natural_size(*p.placement);
  double fx = scale * p.w / size.x, fy = scale * p.h / size.y;
  cairo_save(cr);
  cairo_translate(cr, p.x * scale, p.y * scale);
  cairo_rectangle(cr, 0, 0, p.w * scale, p.h * scale);
  cairo_clip(cr);
  cairo_scale(cr, fx, fy);
  draw_elements(cr, host, *p.placement, missing, &scaled_bitmaps(), fx, fy);
  cairo_restore(cr);
}

// The damaged pixels drawn again: background, then every placement that
// reaches into them, in the configuration's order.
void WindowRenderer::Parts::repaint(const cairo_region_t* damage,
                                    std::vector<MissingBitmap>* missing) {
  cairo_save(cr);
  for (int i = 0, n = cairo_region_num_rectangles(damage); i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(damage, i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (background)
    cairo_set_source_surface(cr, background.get(), 0, 0);
  else
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (const Shown& s : shown)
    if (s.placement->placement->installed() &&
        cairo_region_contains_rectangle(damage, &s.pixels) != CAIRO_REGION_OVERLAP_OUT)
      draw_placement(*s.placement, missing);
  cairo_restore(cr);
  cairo_status_t status = cairo_status(cr);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(picture.get());
  if (status != CAIRO_STATUS_SUCCESS)
    throw BenchError("[" + window.section + "] cannot be drawn (" + cairo_status_to_string(status) +
                     ")");
  cairo_surface_flush(picture.get());
}

WindowRenderer::WindowRenderer(const Host& host, const LoadedPanel& panel,
                               const PanelWindow& window, double scale)
    : parts_(std::make_unique<Parts>(host, window)) {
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
  Parts& w = *parts_;
  w.scale = scale;
  w.design_width = width;
  w.design_height = height;
  w.picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pixels_x), int(pixels_y)));
  w.cr = cairo_create(w.picture.get());
  std::optional<uint32_t> rgb = panel.layouts[index].background_rgb;
  if (background || rgb) w.make_background(background, rgb);
  cairo_rectangle_int_t whole{0, 0, int(pixels_x), int(pixels_y)};
  for (const PanelPlacement& p : panel.placements) {
    if (p.window != &window) continue;
    Shown& s = w.shown.emplace_back();
    s.placement = &p;
    int left = int(std::floor(p.x * scale)), top = int(std::floor(p.y * scale));
    int right = int(std::ceil((p.x + p.w) * scale)), bottom = int(std::ceil((p.y + p.h) * scale));
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, whole.width);
    bottom = std::min(bottom, whole.height);
    s.pixels = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }
}

WindowRenderer::~WindowRenderer() = default;

int WindowRenderer::width() const { return cairo_image_surface_get_width(parts_->picture.get()); }
int WindowRenderer::height() const { return cairo_image_surface_get_height(parts_->picture.get()); }
bool WindowRenderer::changed() const { return parts_->changed; }
const cairo_region_t* WindowRenderer::damage() const { return parts_->damage.get(); }

cairo_surface_t* WindowRenderer::frame(std::vector<MissingBitmap>* missing) {
  Parts& w = *parts_;
  scaled_bitmaps().trim(kScaledBitmapBytes);  // before any is drawn from
  cairo_region_t* damage = w.damage.get();
  cairo_region_subtract(damage, damage);
  if (!w.drawn) {
    cairo_rectangle_int_t whole{0, 0, width(), height()};
    cairo_region_union_rectangle(damage, &whole);
  }
  for (Shown& s : w.shown) {
    describe(w.host, *s.placement->placement, w.scratch);
    if (w.drawn && w.scratch == s.described) continue;
    std::swap(w.scratch, s.described);
    if (s.pixels.width > 0 && s.pixels.height > 0) cairo_region_union_rectangle(damage, &s.pixels);
  }
  w.changed = !cairo_region_is_empty(damage);
  if (w.changed) w.repaint(damage, missing);
  w.drawn = true;
  return w.picture.get();
}

void WindowRenderer::invalidate() { parts_->drawn = false; }

void WindowRenderer::draw(cairo_t* cr, std::vector<MissingBitmap>* missing) {
  cairo_surface_t* picture = frame(missing);
  cairo_save(cr);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace panelbench
