// What the renderer's parts share: the module's bitmaps, decoded once per
// module, and text in the project's own font bindings.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/bench.h"
#include "bench/render/render.h"

namespace panelbench {

// A bitmap resource of the module, decoded on first use and kept for as long
// as the process runs; with black_transparent, pure black is fully
// transparent. Null when the module has no such bitmap or it does not decode.
cairo_surface_t* module_bitmap(const Module& module, uint32_t id, bool black_transparent);

// A bitmap scaled to the size it is drawn at, and the rectangle of it that
// holds every pixel not fully transparent (empty when there is none).
struct ScaledBitmap {
  cairo_surface_t* surface = nullptr;
  cairo_rectangle_int_t ink{};
};

// Decoded bitmaps (which live as long as the process) scaled to the sizes
// they are drawn at, each made on first use (with the good filter) and kept,
// so that drawing a window again at a scale finds its pictures made.
class ScaledBitmaps {
 public:
  // `natural` scaled by fx across and fy down; no surface when it is null.
  ScaledBitmap get(cairo_surface_t* natural, double fx, double fy);
  // Drops every picture once they hold more than `budget` bytes, so that a
  // window drawn at scale after scale does not gather them without end.
  // Only between drawings: what get() returned before is gone after.
  void trim(size_t budget);

 private:
  std::map<std::tuple<cairo_surface_t*, double, double>, std::pair<Surface, ScaledBitmap>> made_;
  size_t bytes_ = 0;
};

// The process's scaled bitmaps.
ScaledBitmaps& scaled_bitmaps();

// An element's motion as the window renderer draws it: angles in steps of
// 1/32 degree and offsets in steps of 1/32 gauge pixel (a sixth of a device
// pixel at the tip of the window's longest needle at scale 2), so that a
// change too small to show draws nothing anew. Unstepped, exactly the state's.
struct Motion {
  double angle = 0;     // needle
  double rotation = 0;  // sprite
  double offset_x = 0, offset_y = 0;
};
Motion drawn_motion(const ElementState& s, bool stepped);

// A placement's natural pixel size: its bottom element's bitmap, or a fixed
// square when the module lacks it.
PIXPOINT natural_size(const Placement& placement);

// The placement's elements in drawing order over cr in gauge pixels. With
// `scaled`, cr's transform makes fx by fy device pixels of a gauge pixel and
// pictures are drawn from their copies scaled to that, made in `scaled`.
void draw_elements(cairo_t* cr, const Host& host, const Placement& placement,
                   std::vector<MissingBitmap>* missing, ScaledBitmaps* scaled = nullptr,
                   double fx = 1, double fy = 1);

// A font face for a family name and weight (400 regular, 700 bold) through
// the renderer's fontconfig bindings; null when no font is found at all.
cairo_font_face_t* font_face(const std::string& family, uint32_t weight);

// The face of exactly the family the bindings name (bound through them), or
// null when fontconfig would substitute another family, as Windows fails to
// make a font of a family it does not have.
cairo_font_face_t* named_font_face(const std::string& family, uint32_t weight);

// The module's 8-bit text as UTF-8, bytes above 127 read as Latin-1.
std::string utf8_text(const char* text);

// A string element's text in its box, font and colours.
void draw_string(cairo_t* cr, const Host& host, const ElementState& state);

// Sets the font on cr so that its ascent plus descent are `height` pixels and
// `text` is no wider than `width`.
void fit_font(cairo_t* cr, cairo_font_face_t* face, const char* text, double width, double height);

}  // namespace panelbench
