// A placement drawn from its element states: one small function per element
// kind over a cairo context in gauge pixels, the placement scaled into its
// box, and PNG output kept apart.
#include "bench/render/render.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
  // With `bitmaps`, pictures come scaled to the device pixels per gauge
  // pixel, fx across and fy down, and land on whole pixels where they can;
  // without, they come at their natural size, sampled through the context's
  // transform.
  ScaledBitmaps* bitmaps;
  double fx, fy;
  bool scaled() const { return bitmaps != nullptr; }
};

// A picture as drawn: its pixels, how much larger than natural they are, and
// its natural size.
struct Picture {
  cairo_surface_t* surface = nullptr;
  double fx = 1, fy = 1;
  double width = 0, height = 0;
  cairo_rectangle_int_t ink{};  // a scaled picture's pixels that show
};

// The motion the canvas draws.
Motion motion(const Canvas& c, const ElementState& s) { return drawn_motion(s, c.scaled()); }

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

// Bitmap `id` as the canvas draws it; a picture that turns is scaled alike
// both ways, the rest of the gauge's scale applying after the turn. No
// surface when the module lacks it.
Picture lookup(Canvas& c, uint32_t id, bool keyed, bool turns) {
  Picture p;
  cairo_surface_t* natural = module_bitmap(c.module, id, keyed);
  if (!natural) return p;
  p.width = cairo_image_surface_get_width(natural);
  p.height = cairo_image_surface_get_height(natural);
  if (!c.scaled()) {
    p.surface = natural;
    return p;
  }
  p.fx = turns ? std::sqrt(c.fx * c.fy) : c.fx;
  p.fy = turns ? p.fx : c.fy;
  ScaledBitmap scaled = c.bitmaps->get(natural, p.fx, p.fy);
  p.surface = scaled.surface;
  p.ink = scaled.ink;
  return p;
}

// The element's picture (id), or none after marking it missing at `at`.
Picture picture(Canvas& c, const ElementState& s, uint32_t id, PIXPOINT at, bool keyed,
                PIXPOINT size, bool turns = false) {
  Picture p = lookup(c, id, keyed, turns);
  if (!p.surface) mark_missing(c, s, id, at, size);
  return p;
}

// The transform that puts the picture's top left at x, y of the current
// user space. A scaled picture that lands unturned at its own size is moved
// to whole device pixels, where cairo copies instead of filtering.
cairo_matrix_t placement_of(Canvas& c, const Picture& p, double x, double y) {
  cairo_matrix_t m;
  cairo_get_matrix(c.cr, &m);
  cairo_matrix_translate(&m, x, y);
  cairo_matrix_scale(&m, 1 / p.fx, 1 / p.fy);
  constexpr double kSame = 1e-9;
  if (c.scaled() && std::abs(m.xx - 1) < kSame && std::abs(m.yy - 1) < kSame &&
      std::abs(m.xy) < kSame && std::abs(m.yx) < kSame) {
    m.x0 = std::round(m.x0);
    m.y0 = std::round(m.y0);
  }
  return m;
}

// Drawing clipped to the whole device pixels the picture's ink placed by
// `at` can reach (one more each side for the filter): cairo composites a
// turned picture over the whole clip otherwise, most of it seeing nothing.
void clip_to_reach(cairo_t* cr, const cairo_matrix_t& at, const Picture& p) {
  double x0 = p.ink.x, y0 = p.ink.y, x1 = x0 + p.ink.width, y1 = y0 + p.ink.height;
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
    cairo_matrix_transform_point(&at, &x, &y);
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  cairo_identity_matrix(cr);
  left = std::floor(left) - 1;
  top = std::floor(top) - 1;
  cairo_rectangle(cr, left, top, std::ceil(right) + 1 - left, std::ceil(bottom) + 1 - top);
  cairo_clip(cr);
}

// The picture at x, y as the source; the transform stays as it was. A
// scaled picture also clips the drawing to its reach.
void set_source(Canvas& c, const Picture& p, double x, double y) {
  cairo_matrix_t base, at = placement_of(c, p, x, y);
  cairo_get_matrix(c.cr, &base);
  cairo_set_matrix(c.cr, &at);
  cairo_set_source_surface(c.cr, p.surface, 0, 0);
  if (c.scaled()) {
    cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_BILINEAR);
    clip_to_reach(c.cr, at, p);
  }
  cairo_set_matrix(c.cr, &base);
}

// Callers keep the clip within the element's cairo_save.
void paint_at(Canvas& c, const Picture& p, double x, double y) {
  set_source(c, p, x, y);
  cairo_paint(c.cr);
}

// The source seen through the picture at x, y.
void mask_at(Canvas& c, const Picture& p, double x, double y) {
  cairo_matrix_t base, at = placement_of(c, p, x, y);
  cairo_get_matrix(c.cr, &base);
  cairo_set_matrix(c.cr, &at);
  cairo_mask_surface(c.cr, p.surface, 0, 0);
  cairo_set_matrix(c.cr, &base);
}

// Static image, icon and slider: the picture at the position, moved by the
// slider's offsets (zero for the others).
void draw_picture(Canvas& c, const ElementState& s) {
  PIXPOINT at = s.element->position;
  Picture p = picture(c, s, s.bitmap, at, black_transparent(s), s.image.dim);
  Motion m = motion(c, s);
  if (p.surface) paint_at(c, p, at.x + m.offset_x, at.y + m.offset_y);
}

// The hub on the pivot. A needle with a scale table has its picture drawn
// pointing right, so its rightward axis lies along the bearing; one without
// a table turns its picture clockwise by its value from the way it is drawn
// (an HSI's heading bug and TO/FROM arrow are drawn pointing up).
void draw_needle(Canvas& c, const ElementState& s) {
  PIXPOINT pivot = s.element->position;
  Picture p = picture(c, s, s.bitmap, pivot, black_transparent(s), {}, true);
  if (!p.surface) return;
  cairo_translate(c.cr, pivot.x, pivot.y);
  const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE_T*>(s.element);
  double drawn_at = needle.scale && needle.scale_rows ? 90.0 : 0.0;
  cairo_rotate(c.cr, (motion(c, s).angle - drawn_at) * kRadiansPerDegree);
  paint_at(c, p, -s.element->hub.x, -s.element->hub.y);
}

// The mask (bitmap id + 1) as the window the picture is seen through: its
// black pixels hide, the rest show. None after marking it missing.
Picture window_mask(Canvas& c, const ElementState& s) {
  return picture(c, s, s.bitmap + 1, s.element->position, true, s.mask);
}

// The band of the strip the offsets select, through the mask at the position.
void draw_moving(Canvas& c, const ElementState& s) {
  PIXPOINT at = s.element->position;
  Picture strip = picture(c, s, s.bitmap, at, black_transparent(s), s.image.dim);
  Picture mask = window_mask(c, s);
  if (!strip.surface || !mask.surface) return;
  Motion m = motion(c, s);
  set_source(c, strip, at.x - m.offset_x, at.y - m.offset_y);
  mask_at(c, mask, at.x, at.y);
}

// The texture's middle on the texture centre, turned there by the rotation
// (a positive rotation turns it counterclockwise, as a compass card turns
// with a growing heading) and shifted along its own axes by the offsets,
// scaled by the texture scale, seen through the mask at the position. The
// texture is the source as it lies, so only the mask's pixels are touched.
void draw_sprite(Canvas& c, const ElementState& s) {
  const auto& sp = *reinterpret_cast<const ELEMENT_SPRITE_T*>(s.element);
  PIXPOINT at = s.element->position;
  Picture texture = picture(c, s, s.bitmap, at, black_transparent(s), s.image.dim, true);
  Picture mask = window_mask(c, s);
  if (!texture.surface || !mask.surface) return;
  cairo_matrix_t gauge;
  cairo_get_matrix(c.cr, &gauge);
  cairo_translate(c.cr, sp.texture_center.x, sp.texture_center.y);
  // The texture's own frame turns counterclockwise and shifts upward for
  // positive values: a compass card turned by the heading brings that
  // heading under the lubber line, a ball shifted by a nose-down pitch shows
  // more ground, a thrust lever shifted by its thrust rises in its slot.
  Motion m = motion(c, s);
  cairo_rotate(c.cr, -m.rotation * kRadiansPerDegree);
  cairo_translate(c.cr, m.offset_x, -m.offset_y);
  cairo_scale(c.cr, sp.texture_scale_x, sp.texture_scale_y);
  set_source(c, texture, -texture.width / 2, -texture.height / 2);
  cairo_set_matrix(c.cr, &gauge);
  mask_at(c, mask, at.x, at.y);
}

void draw_text_element(Canvas& c, const ElementState& s) { draw_string(c.cr, c.host, s); }

// A drawing surface's pixels at the element's position.
void draw_surface(Canvas& c, const ElementState& s) {
  cairo_surface_t* pixels = surface_image(*s.surface);
  int width = cairo_image_surface_get_width(pixels);
  int height = cairo_image_surface_get_height(pixels);
  Picture p{pixels, 1, 1, double(width), double(height), {0, 0, width, height}};
  paint_at(c, p, s.element->position.x, s.element->position.y);
}

// ORDER: row n is kind number n (ELEMENT_STATIC_IMAGE 0 .. ELEMENT_SPRITE 6).
using DrawKind = void (*)(Canvas&, const ElementState&);
constexpr DrawKind kDrawKinds[] = {draw_picture, draw_needle, draw_text_element, draw_picture,
                                   draw_picture, draw_moving, draw_sprite};
static_assert(std::size(kDrawKinds) == ELEMENT_SPRITE + 1, "one row per element kind");

}  // namespace

Motion drawn_motion(const ElementState& s, bool stepped) {
  constexpr double kSteps = 32;  // per degree and per gauge pixel
  auto step = [&](double v) { return stepped ? std::round(v * kSteps) / kSteps : v; };
  return Motion{step(s.angle), step(s.rotation), step(s.offset_x), step(s.offset_y)};
}

PIXPOINT natural_size(const Placement& placement) {
  PIXPOINT size = placement.size();
  if (size.x <= 0 || size.y <= 0) size = PIXPOINT{kUnknownSide * 4, kUnknownSide * 4};
  return size;
}

void draw_elements(cairo_t* cr, const Host& host, const Placement& placement,
                   std::vector<MissingBitmap>* missing, ScaledBitmaps* scaled, double fx,
                   double fy) {
  Canvas canvas{cr, host, placement.module(), missing, std::string(placement.name()), scaled,
                fx, fy};
  for (const ElementState* s : placement.elements()) {
    if (!s->visible || !s->kind || s->kind->number > ELEMENT_SPRITE) continue;
    // A picture element without bitmap (resource 0) shows nothing.
    if (s->kind->number != ELEMENT_STRING && s->element->resource_id == 0) continue;
    cairo_save(cr);
    if (s->surface)
      draw_surface(canvas, *s);
    else
      kDrawKinds[s->kind->number](canvas, *s);
    cairo_restore(cr);
  }
}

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

}  // namespace panelbench
