// Native element surfaces and the text a module draws on them, laid out as
// GDI+ lays out a string in a box: the top of the line box at the box's top
// (the baseline one ascent below it), left at the box's left or, read right
// to left, against its right edge; the ink clipped to the box; a box of no
// size is a point at the text's top left (its top right, right to left). A
// family the font bindings do not really have draws nothing, as GDI+ makes
// no font of a family the system lacks. Every string is recorded on the
// running host's bench platform.
//
// A canvas is drawn when it ends: its clear colour, scale and strings are
// gathered as they come, and a canvas exactly like the one the surface shows
// already (the same size, colour and strings in the same styles and boxes)
// leaves the pixels as they are, which are what drawing it again would give.
// While a canvas repeats the shown one, its strings are compared with the
// shown strings as they come and not copied at all.
#include "bench/host/bench_text.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "bench/host/bench_platform.h"
#include "bench/render/draw.h"

namespace panelbench {

// Sizes and boxes compare by their bits: the same bits draw the same pixels.
inline bool same_bits(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// One string of a canvas as it is drawn.
struct CanvasString {
  std::string text;
  std::string family;
  cairo_font_face_t* face = nullptr;  // the family's; null when the bindings lack it
  bool looked_up = false;             // face is the family's (not a slot's first use)
  float pixels = 0;
  uint32_t argb = 0;
  bool right_to_left = false;
  PlatformTextBox box{};

  // Whether drawing `t` in this style and box draws this string.
  bool is(const char* t, const PlatformTextStyle& style, PlatformTextBox b) const {
    return argb == style.argb && right_to_left == style.right_to_left &&
           same_bits(pixels, style.pixels) && same_bits(box.x, b.x) && same_bits(box.y, b.y) &&
           same_bits(box.width, b.width) && same_bits(box.height, b.height) &&
           looked_up == (style.family != nullptr) && (!looked_up || family == style.family) &&
           text == t;
  }
};

// A canvas's whole drawing: its scale from design units, the colour it is
// cleared to, then its strings. The slots beyond `used` keep their strings'
// memory for the next canvas.
struct CanvasDrawing {
  int32_t width = 0;
  int32_t height = 0;
  float design_width = 0;
  float design_height = 0;
  uint32_t clear_argb = 0;
  std::vector<CanvasString> strings;
  size_t used = 0;

  bool same_frame_as(const CanvasDrawing& o) const {
    return width == o.width && height == o.height && clear_argb == o.clear_argb &&
           same_bits(design_width, o.design_width) && same_bits(design_height, o.design_height);
  }
};

struct ElementSurface {
  cairo_surface_t* image = nullptr;
  cairo_t* cr = nullptr;  // one context for the surface's life
  int32_t width = 0;
  int32_t height = 0;
  // The canvas open on the surface, from canvas_begin to canvas_end.
  bool drawing = false;
  // The open canvas so far repeats the shown one: its frame and its first
  // open.used strings are the shown canvas's, which open.strings lacks.
  bool repeating = false;
  CanvasDrawing open;
  // What the pixels show; nothing drawn yet until a canvas has ended.
  CanvasDrawing shown;
  bool shown_any = false;
};

namespace {

// Larger than any panel bitmap: a bitmap beyond it gets no surface.
constexpr int32_t kLargestSide = 4096;
constexpr uint32_t kBoldWeight = 700;

// Surfaces alive now: the handles a module may pass back are checked here.
std::vector<ElementSurface*>& live_surfaces() {
  static std::vector<ElementSurface*> surfaces;
  return surfaces;
}
// The surface found last: a canvas passes the same handle from its begin to
// its end.
ElementSurface* last_found = nullptr;

ElementSurface* live_surface(void* handle) {
  if (handle && handle == last_found) return last_found;
  auto& live = live_surfaces();
  auto found = std::find(live.begin(), live.end(), static_cast<ElementSurface*>(handle));
  if (found == live.end()) return nullptr;
  last_found = *found;
  return last_found;
}

ElementSurface* open_canvas(PlatformCanvas* canvas) {
  ElementSurface* s = live_surface(canvas);
  return s && s->drawing ? s : nullptr;
}

void set_argb(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// Cairo keeps colour premultiplied by alpha.
uint32_t straight_argb(uint32_t premultiplied) {
  uint32_t a = premultiplied >> 24;
  if (a == 0) return 0;
  auto channel = [&](int shift) { return (((premultiplied >> shift) & 0xFF) * 255 + a / 2) / a; };
  return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

void draw_text(cairo_t* cr, const CanvasString& string) {
  cairo_font_face_t* face = string.face;
  if (!face || !(string.pixels > 0)) return;
  std::string shown = utf8_text(string.text.c_str());
  const PlatformTextBox& box = string.box;
  cairo_save(cr);
  if (box.width > 0 && box.height > 0) {
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
  }
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, string.pixels);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double left = box.x;
  if (string.right_to_left) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, shown.c_str(), &extents);
    left = box.x + std::max(box.width, 0.0f) - extents.x_advance;
  }
  set_argb(cr, string.argb);
  cairo_move_to(cr, left, box.y + font.ascent);
  cairo_show_text(cr, shown.c_str());
  cairo_restore(cr);
}

// The canvas's string slot for the next string, reusing what it held.
CanvasString& next_string(CanvasDrawing& drawing) {
  if (drawing.used == drawing.strings.size()) drawing.strings.emplace_back();
  return drawing.strings[drawing.used++];
}

void fill_string(CanvasString& string, const char* text, const PlatformTextStyle& style,
                 PlatformTextBox box) {
  string.text.assign(text);
  if (!style.family) {
    string.family.clear();
    string.face = nullptr;
    string.looked_up = false;
  } else if (!string.looked_up || string.family != style.family) {
    // The face is looked up again only when the slot held another family.
    string.family.assign(style.family);
    string.face = named_font_face(style.family, kBoldWeight);
    string.looked_up = true;
  }
  string.pixels = style.pixels;
  string.argb = style.argb;
  string.right_to_left = style.right_to_left;
  string.box = box;
}

void draw_canvas(ElementSurface& s, const CanvasDrawing& drawing) {
  cairo_t* cr = s.cr;
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  set_argb(cr, drawing.clear_argb);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_scale(cr, drawing.width / double(drawing.design_width),
              drawing.height / double(drawing.design_height));
  for (size_t i = 0; i < drawing.used; ++i) draw_text(cr, drawing.strings[i]);
  cairo_surface_flush(s.image);
}

// The open canvas parts from the shown one: the strings they share so far
// are copied into it.
void stop_repeating(ElementSurface& s) {
  s.repeating = false;
  if (s.open.strings.size() < s.open.used) s.open.strings.resize(s.open.used);
  std::copy_n(s.shown.strings.begin(), s.open.used, s.open.strings.begin());
}

// The open canvas's next string, as drawn.
const CanvasString& add_string(ElementSurface& s, const char* text, const PlatformTextStyle& style,
                               PlatformTextBox box) {
  if (s.repeating) {
    if (s.open.used < s.shown.used && s.shown.strings[s.open.used].is(text, style, box))
      return s.shown.strings[s.open.used++];
    stop_repeating(s);
  }
  CanvasString& string = next_string(s.open);
  fill_string(string, text, style, box);
  return string;
}

// Ends the open canvas: draws it unless the pixels show it already.
void finish_canvas(ElementSurface& s) {
  s.drawing = false;
  if (s.repeating) {
    if (s.open.used == s.shown.used) return;
    stop_repeating(s);
  }
  draw_canvas(s, s.open);
  std::swap(s.open, s.shown);
  s.shown_any = true;
}

}  // namespace

void ElementSurfaceRelease::operator()(ElementSurface* surface) const {
  std::erase(live_surfaces(), surface);
  if (last_found == surface) last_found = nullptr;
  cairo_destroy(surface->cr);
  cairo_surface_destroy(surface->image);
  delete surface;
}

ElementSurfacePtr make_element_surface(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return nullptr;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  ElementSurfacePtr surface(new ElementSurface);
  surface->image = image;
  surface->cr = cairo_create(image);
  surface->width = width;
  surface->height = height;
  live_surfaces().push_back(surface.get());
  return surface;
}

void* surface_device_context(ElementSurface& surface) { return &surface; }

cairo_surface_t* surface_image(const ElementSurface& surface) { return surface.image; }

SurfacePixels read_surface(const ElementSurface& surface) {
  cairo_surface_flush(surface.image);
  SurfacePixels pixels{surface.width, surface.height, {}};
  pixels.argb.reserve(size_t(surface.width) * size_t(surface.height));
  const unsigned char* row = cairo_image_surface_get_data(surface.image);
  int stride = cairo_image_surface_get_stride(surface.image);
  for (int32_t y = 0; y < surface.height; ++y, row += stride) {
    auto* pixel = reinterpret_cast<const uint32_t*>(row);
    for (int32_t x = 0; x < surface.width; ++x) pixels.argb.push_back(straight_argb(pixel[x]));
  }
  return pixels;
}

PlatformCanvas* bench_canvas_begin(void* surface, int32_t width, int32_t height, float design_width,
                                   float design_height, uint32_t clear_argb) {
  ElementSurface* s = live_surface(surface);
  if (!s || !(design_width > 0) || !(design_height > 0)) return nullptr;
  // A canvas begun over one left open ends that one first.
  if (s->drawing) finish_canvas(*s);
  s->drawing = true;
  s->open.width = width;
  s->open.height = height;
  s->open.design_width = design_width;
  s->open.design_height = design_height;
  s->open.clear_argb = clear_argb;
  s->open.used = 0;
  s->repeating = s->shown_any && s->open.same_frame_as(s->shown);
  return reinterpret_cast<PlatformCanvas*>(s);
}

void bench_canvas_text(BenchPlatform& platform, PlatformCanvas* canvas, const char* text,
                       const PlatformTextStyle* style, PlatformTextBox box) {
  ElementSurface* s = open_canvas(canvas);
  if (!s || !text || !style) return;
  const CanvasString& string = add_string(*s, text, *style, box);
  platform.record_text_with([&](TextDraw& draw) {
    draw.text = string.text;
    draw.family = string.family;
    draw.pixels = string.pixels;
    draw.argb = string.argb;
    draw.right_to_left = string.right_to_left;
    draw.box = string.box;
    draw.surface = PIXPOINT{s->width, s->height};
    draw.design_width = s->open.design_width;
    draw.design_height = s->open.design_height;
    draw.clear_argb = s->open.clear_argb;
    draw.drawn = string.face && string.pixels > 0;
  });
}

void bench_canvas_end(PlatformCanvas* canvas) {
  if (ElementSurface* s = open_canvas(canvas)) finish_canvas(*s);
}

}  // namespace panelbench
