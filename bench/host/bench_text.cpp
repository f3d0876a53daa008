// Native element surfaces and the text a module draws on them, laid out as
// GDI+ lays out a string in a box: the top of the line box at the box's top
// (the baseline one ascent below it), left at the box's left or, read right
// to left, against its right edge; the ink clipped to the box; a box of no
// size is a point at the text's top left (its top right, right to left). A
// family the font bindings do not really have draws nothing, as GDI+ makes
// no font of a family the system lacks. Every string is recorded on the
// running host's bench platform.
#include "bench/host/bench_text.h"

#include <algorithm>

#include "bench/render/draw.h"

namespace panelbench {

struct ElementSurface {
  cairo_surface_t* image = nullptr;
  cairo_t* cr = nullptr;  // one context for the surface's life
  int32_t width = 0;
  int32_t height = 0;
  // The canvas open on the surface, from canvas_begin to canvas_end.
  bool drawing = false;
  float design_width = 0;
  float design_height = 0;
  uint32_t clear_argb = 0;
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

ElementSurface* live_surface(void* handle) {
  auto& live = live_surfaces();
  auto found = std::find(live.begin(), live.end(), static_cast<ElementSurface*>(handle));
  return found == live.end() ? nullptr : *found;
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

bool draw_text(ElementSurface& s, const char* text, const PlatformTextStyle& style,
               PlatformTextBox box) {
  cairo_font_face_t* face = style.family ? named_font_face(style.family, kBoldWeight) : nullptr;
  if (!face || !(style.pixels > 0)) return false;
  std::string shown = utf8_text(text);
  cairo_t* cr = s.cr;
  cairo_save(cr);
  if (box.width > 0 && box.height > 0) {
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
  }
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, style.pixels);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double left = box.x;
  if (style.right_to_left) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, shown.c_str(), &extents);
    left = box.x + std::max(box.width, 0.0f) - extents.x_advance;
  }
  set_argb(cr, style.argb);
  cairo_move_to(cr, left, box.y + font.ascent);
  cairo_show_text(cr, shown.c_str());
  cairo_restore(cr);
  return true;
}

}  // namespace

void ElementSurfaceRelease::operator()(ElementSurface* surface) const {
  std::erase(live_surfaces(), surface);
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
  ElementSurfacePtr surface(new ElementSurface{image, cairo_create(image), width, height});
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
  cairo_t* cr = s->cr;
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  set_argb(cr, clear_argb);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_scale(cr, width / double(design_width), height / double(design_height));
  s->drawing = true;
  s->design_width = design_width;
  s->design_height = design_height;
  s->clear_argb = clear_argb;
  return reinterpret_cast<PlatformCanvas*>(s);
}

void bench_canvas_text(PlatformCanvas* canvas, const char* text, const PlatformTextStyle* style,
                       PlatformTextBox box) {
  ElementSurface* s = open_canvas(canvas);
  if (!s || !text || !style) return;
  TextDraw draw{text,
                style->family ? style->family : "",
                style->pixels,
                style->argb,
                style->right_to_left,
                box,
                PIXPOINT{s->width, s->height},
                s->design_width,
                s->design_height,
                s->clear_argb,
                draw_text(*s, text, *style, box)};
  Host::current().bench_platform().record_text(std::move(draw));
}

void bench_canvas_end(PlatformCanvas* canvas) {
  if (ElementSurface* s = open_canvas(canvas)) {
    s->drawing = false;
    cairo_surface_flush(s->image);
  }
}

}  // namespace panelbench
