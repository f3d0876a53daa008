// A placement drawn from its element states: one small function per element
// kind over a cairo context in gauge pixels, the placement scaled into its
// box, and PNG output kept apart.
#include "bench/render/render.h"

#include <algorithm>
#include <cmath>

#include "bench/host/bench_text.h"
#include "bench/host/element_kinds.h"
#include "bench/render/draw.h"

namespace panelbench {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// Size of the marked outline of an element whose size nothing tells.
constexpr int kUnknownSide = 16;

struct Canvas {
  cairo_t* cr;
  const Host& host;
  const Module& module;
  std::vector<MissingBitmap>* missing;
  std::string gauge;
};

bool black_transparent(const ElementState& s) { return s.element->image_flags & IMAGE_TRANSPARENT; }

// A magenta box with a cross where a picture should be, and the report.
void mark_missing(Canvas& c, const ElementState& s, uint32_t id, PIXPOINT at, PIXPOINT size) {
  if (size.x <= 0 || size.y <= 0) size = PIXPOINT{kUnknownSide, kUnknownSide};
  if (c.missing) c.missing->push_back(MissingBitmap{c.gauge, s.index, id});
  cairo_save(c.cr);
  cairo_set_source_rgb(c.cr, 1, 0, 1);
  cairo_set_line_width(c.cr, 1);
  cairo_rectangle(c.cr, at.x + 0.5, at.y + 0.5, size.x - 1, size.y - 1);
  cairo_move_to(c.cr, at.x, at.y);
  cairo_line_to(c.cr, at.x + size.x, at.y + size.y);
  cairo_move_to(c.cr, at.x + size.x, at.y);
  cairo_line_to(c.cr, at.x, at.y + size.y);
  cairo_stroke(c.cr);
  cairo_restore(c.cr);
}

// The element's picture (id), or null after marking it missing at `at`.
cairo_surface_t* picture(Canvas& c, const ElementState& s, uint32_t id, PIXPOINT at) {
  cairo_surface_t* bitmap = module_bitmap(c.module, id, black_transparent(s));
  if (!bitmap) mark_missing(c, s, id, at, s.image.dim);
  return bitmap;
}

void paint_at(cairo_t* cr, cairo_surface_t* bitmap, double x, double y) {
  cairo_set_source_surface(cr, bitmap, x, y);
  cairo_paint(cr);
}

// Static image, icon and slider: the picture at the position, moved by the
// slider's offsets (zero for the others).
void draw_picture(Canvas& c, const ElementState& s) {
  PIXPOINT at = s.element->position;
  if (cairo_surface_t* bitmap = picture(c, s, s.bitmap, at))
    paint_at(c.cr, bitmap, at.x + s.offset_x, at.y + s.offset_y);
}

// The hub on the pivot. A needle with a scale table has its picture drawn
// pointing right, so its rightward axis lies along the bearing; one without
// a table turns its picture clockwise by its value from the way it is drawn
// (an HSI's heading bug and TO/FROM arrow are drawn pointing up).
void draw_needle(Canvas& c, const ElementState& s) {
  PIXPOINT pivot = s.element->position;
  cairo_surface_t* bitmap = module_bitmap(c.module, s.bitmap, black_transparent(s));
  if (!bitmap) {
    mark_missing(c, s, s.bitmap, pivot, {});
    return;
  }
  cairo_save(c.cr);
  cairo_translate(c.cr, pivot.x, pivot.y);
  const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE_T*>(s.element);
  double drawn_at = needle.scale && needle.scale_rows ? 90.0 : 0.0;
  cairo_rotate(c.cr, (s.angle - drawn_at) * kRadiansPerDegree);
  paint_at(c.cr, bitmap, -s.element->hub.x, -s.element->hub.y);
  cairo_restore(c.cr);
}

// The mask (bitmap id + 1) as the window the picture is seen through: its
// black pixels hide, the rest show. Null after marking it missing.
cairo_surface_t* window_mask(Canvas& c, const ElementState& s) {
  uint32_t id = s.bitmap + 1;
  cairo_surface_t* mask = module_bitmap(c.module, id, true);
  if (!mask) mark_missing(c, s, id, s.element->position, s.mask);
  return mask;
}

// The band of the strip the offsets select, through the mask at the position.
void draw_moving(Canvas& c, const ElementState& s) {
  PIXPOINT at = s.element->position;
  cairo_surface_t* strip = picture(c, s, s.bitmap, at);
  cairo_surface_t* mask = window_mask(c, s);
  if (!strip || !mask) return;
  cairo_set_source_surface(c.cr, strip, at.x - s.offset_x, at.y - s.offset_y);
  cairo_mask_surface(c.cr, mask, at.x, at.y);
}

// The texture's middle on the texture centre, turned there by the rotation
// (a positive rotation turns it counterclockwise, as a compass card turns
// with a growing heading) and shifted along its own axes by the offsets,
// scaled by the texture scale, seen through the mask at the position.
void draw_sprite(Canvas& c, const ElementState& s) {
  const auto& sp = *reinterpret_cast<const ELEMENT_SPRITE_T*>(s.element);
  PIXPOINT at = s.element->position;
  cairo_surface_t* texture = picture(c, s, s.bitmap, at);
  cairo_surface_t* mask = window_mask(c, s);
  if (!texture || !mask) return;
  cairo_push_group(c.cr);
  cairo_translate(c.cr, sp.texture_center.x, sp.texture_center.y);
  // The texture's own frame turns counterclockwise and shifts upward for
  // positive values: a compass card turned by the heading brings that
  // heading under the lubber line, a ball shifted by a nose-down pitch shows
  // more ground, a thrust lever shifted by its thrust rises in its slot.
  cairo_rotate(c.cr, -s.rotation * kRadiansPerDegree);
  cairo_translate(c.cr, s.offset_x, -s.offset_y);
  cairo_scale(c.cr, sp.texture_scale_x, sp.texture_scale_y);
  paint_at(c.cr, texture, -cairo_image_surface_get_width(texture) / 2.0,
           -cairo_image_surface_get_height(texture) / 2.0);
  cairo_pop_group_to_source(c.cr);  // restores the gauge's own transform
  cairo_mask_surface(c.cr, mask, at.x, at.y);
}

void draw_text_element(Canvas& c, const ElementState& s) { draw_string(c.cr, c.host, s); }

// ORDER: row n is kind number n (ELEMENT_STATIC_IMAGE 0 .. ELEMENT_SPRITE 6).
using DrawKind = void (*)(Canvas&, const ElementState&);
constexpr DrawKind kDrawKinds[] = {draw_picture, draw_needle, draw_text_element, draw_picture,
                                   draw_picture, draw_moving, draw_sprite};
static_assert(std::size(kDrawKinds) == ELEMENT_SPRITE + 1, "one row per element kind");

// The natural size: the bottom element's bitmap, or a fixed square when
// the module lacks it.
PIXPOINT natural_size(const Placement& placement) {
  PIXPOINT size = placement.size();
  if (size.x <= 0 || size.y <= 0) size = PIXPOINT{kUnknownSide * 4, kUnknownSide * 4};
  return size;
}

}  // namespace

namespace {

// The elements in drawing order over a context in gauge pixels.
void draw_elements(cairo_t* cr, const Host& host, const Placement& placement,
                   std::vector<MissingBitmap>* missing) {
  Canvas canvas{cr, host, placement.module(), missing, std::string(placement.name())};
  for (const ElementState* s : placement.elements()) {
    if (!s->visible || !s->kind || s->kind->number > ELEMENT_SPRITE) continue;
    // A picture element without bitmap (resource 0) shows nothing.
    if (s->kind->number != ELEMENT_STRING && s->element->resource_id == 0) continue;
    cairo_save(cr);
    if (s->surface)
      paint_at(cr, surface_image(*s->surface), s->element->position.x, s->element->position.y);
    else
      kDrawKinds[s->kind->number](canvas, *s);
    cairo_restore(cr);
  }
}

}  // namespace

// A gauge scaled into a box is drawn at its natural size first and scaled
// once as a whole: filtering each element's picture on its own costs several
// times more, and the gauge looks the same.
void draw_placement(cairo_t* cr, const Host& host, const Placement& placement, double x, double y,
                    double w, double h, std::vector<MissingBitmap>* missing) {
  PIXPOINT size = natural_size(placement);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  if (w == size.x && h == size.y) {
    draw_elements(cr, host, placement, missing);
  } else {
    Surface natural(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y));
    cairo_t* gauge = cairo_create(natural.get());
    draw_elements(gauge, host, placement, missing);
    cairo_destroy(gauge);
    cairo_scale(cr, w / size.x, h / size.y);
    cairo_set_source_surface(cr, natural.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

Surface render_placement(const Host& host, const Placement& placement,
                         std::vector<MissingBitmap>* missing) {
  PIXPOINT size = natural_size(placement);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y));
  cairo_t* cr = cairo_create(surface.get());
  draw_placement(cr, host, placement, 0, 0, size.x, size.y, missing);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

namespace {

// The contact sheet's layout: square picture cells with a caption line under
// each, so many to a row.
constexpr int kCellSide = 240;
constexpr int kCaptionHeight = 18;
constexpr int kCellMargin = 8;
constexpr int kSheetColumns = 6;

void draw_caption(cairo_t* cr, const std::string& text, double x, double y) {
  cairo_font_face_t* face = font_face("Arial", 400);
  if (!face) return;
  fit_font(cr, face, text.c_str(), kCellSide, kCaptionHeight - 4);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_text_extents_t ink;
  cairo_text_extents(cr, text.c_str(), &ink);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_move_to(cr, x + (kCellSide - ink.x_advance) / 2, y + 2 + font.ascent);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

Surface contact_sheet(Host& host, Module& module, std::vector<MissingBitmap>* missing) {
  std::vector<Placement*> placed;
  for (GAUGEHDR* gauge : module.gauges())
    if (gauge->gauge_name) placed.push_back(&host.add(module, gauge->gauge_name));
  host.frame();
  int count = int(placed.size());
  int columns = std::max(1, std::min(count, kSheetColumns));
  int rows = std::max(1, (count + columns - 1) / columns);
  int cell_w = kCellSide + kCellMargin, cell_h = kCellSide + kCaptionHeight + kCellMargin;
  Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCellMargin + columns * cell_w,
                                           kCellMargin + rows * cell_h));
  cairo_t* cr = cairo_create(sheet.get());
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_paint(cr);
  for (int i = 0; i < count; ++i) {
    double x = kCellMargin + (i % columns) * cell_w, y = kCellMargin + (i / columns) * cell_h;
    const Placement& p = *placed[size_t(i)];
    PIXPOINT size = natural_size(p);
    // Large gauges shrink to the cell; small ones keep their pixels.
    double scale = std::min(1.0, double(kCellSide) / std::max(size.x, size.y));
    double w = size.x * scale, h = size.y * scale;
    draw_placement(cr, host, p, x + (kCellSide - w) / 2, y + (kCellSide - h) / 2, w, h, missing);
    draw_caption(cr, std::string(p.name()), x, y + kCellSide);
  }
  cairo_destroy(cr);
  cairo_surface_flush(sheet.get());
  return sheet;
}

void write_png(cairo_surface_t* surface, const std::string& path) {
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    throw BenchError(path + ": cannot write PNG (" + cairo_status_to_string(status) + ")");
}

}  // namespace panelbench
