// The film's pictures: the one place the film asks the renderer for the
// panel, and the frame around it with its captions.
#include "bench/film/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/render/draw.h"

namespace panelbench {

namespace {

// The placements side by side, each at its natural size, tops aligned.
Surface placements_in_a_row(const Host& host, double scale) {
  // Picture sizes are summed unscaled and the row surface is made at scale, rounded up; the
  // painting then scales the whole row at once.
  std::vector<Surface> pictures;
  double width = 0, height = 0;
  for (const auto& p : host.placements()) {
    if (!p->installed()) continue;
    pictures.push_back(render_placement(host, *p));
    width += cairo_image_surface_get_width(pictures.back().get());
    height = std::max<double>(height, cairo_image_surface_get_height(pictures.back().get()));
  }
  // With no installed placement this returns a null surface, which start_encoder reports as
  // nothing to film.
  if (pictures.empty()) return nullptr;
  Surface row(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(width * scale)),
                                         int(std::ceil(height * scale))));
  cairo_t* cr = cairo_create(row.get());
  cairo_scale(cr, scale, scale);
  double x = 0;
  for (const Surface& picture : pictures) {
    cairo_set_source_surface(cr, picture.get(), x, 0);
    cairo_paint(cr);
    x += cairo_image_surface_get_width(picture.get());
  }
  cairo_destroy(cr);
  cairo_surface_flush(row.get());
  return row;
}

std::string caption_text(double time, const std::vector<CaptionEvent>& events) {
  char clock[32];
  // Minutes, then seconds with one decimal: 75.3 s gives "01:15.3".
  std::snprintf(clock, sizeof clock, "%02d:%04.1f", int(time) / 60, std::fmod(time, 60.0));
  std::string text = clock;
  // Events are stored oldest first, so walking them backwards puts the newest next to the clock.
  for (auto e = events.rbegin(); e != events.rend(); ++e) {
    std::snprintf(clock, sizeof clock, "%.1f s", e->time);
    text += "    " + e->text + " (" + clock + ")";
  }
  return text;
}

}  // namespace

FilmView::FilmView(const Host& host, const LoadedPanel* panel, const PanelWindow* window,
                   double scale)
    : host_(host), scale_(scale) {
  if (panel && window) renderer_ = std::make_unique<WindowRenderer>(host, *panel, *window, scale);
}

FilmView::~FilmView() = default;

Surface FilmView::frame() {
  // The renderer keeps its surface across frames, so the returned Surface takes an added reference
  // of its own.
  if (renderer_) return Surface(cairo_surface_reference(renderer_->frame()));
  return placements_in_a_row(host_, scale_);
}

Surface compose_frame(cairo_surface_t* view, int width, int height, bool captions, double time,
                      const std::vector<CaptionEvent>& events) {
  Surface frame(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_t* cr = cairo_create(frame.get());
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Black first, so any room the view leaves, such as a column added for an even size, stays
  // black.
  cairo_paint(cr);
  int room = captions ? height - kCaptionHeight : height;
  if (view) {
    double view_width = cairo_image_surface_get_width(view);
    double view_height = cairo_image_surface_get_height(view);
    // Shrinks only and never enlarges: an 800 × 600 view in an 800-wide frame with 600 pixels of
    // room keeps fit 1, while a 1600-wide one gets 0.5.
    double fit = std::min({1.0, width / view_width, room / view_height});
    // save and restore keep the scale from reaching the caption drawing.
    cairo_save(cr);
    cairo_scale(cr, fit, fit);
    cairo_set_source_surface(cr, view, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  if (captions) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_rectangle(cr, 0, room, width, kCaptionHeight);
    cairo_fill(cr);
    std::string text = caption_text(time, events);
    cairo_rectangle(cr, 0, room, width, kCaptionHeight);
    // The clip keeps the caption text inside the strip.
    cairo_clip(cr);
    cairo_set_font_face(cr, font_face("Courier New", 700));
    cairo_set_font_size(cr, kCaptionHeight * 0.6);
    cairo_set_source_rgb(cr, 0.95, 0.9, 0.6);
    // The baseline sits at 72 % of the strip's height, with a 6-pixel left margin.
    cairo_move_to(cr, 6, room + kCaptionHeight * 0.72);
    cairo_show_text(cr, text.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(frame.get());
  return frame;
}

}  // namespace panelbench
