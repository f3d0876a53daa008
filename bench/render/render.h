// The renderer: a placement drawn to pixels from what the element engine
// worked out for its elements (never by asking the module; the host gives
// what depends on the simulator, such as a string's highlighted characters), and pictures
// written as PNG. Native builds only: it draws with cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench.h"

namespace panelbench {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
// An ARGB32 cairo image surface, owned.
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// An element the renderer could not draw because the module lacks its bitmap;
// it is drawn as a marked outline instead.
struct MissingBitmap {
  std::string gauge;
  size_t element = 0;  // drawing order within the placement
  uint32_t bitmap = 0;
};

// A bitmap from its bytes (a BMP file, or the bare bitmap of a Windows
// resource): 8-bit palette or 24-bit. Null when the bytes are not a bitmap.
Surface decode_bitmap(const void* data, size_t size);

// Draws an installed placement onto `cr`, scaled from its natural pixel size
// (its bottom element's bitmap) into the box x, y, w, h of the context's user
// space. Elements the module has no bitmap for are added to `missing`.
void draw_placement(cairo_t* cr, const Host& host, const Placement& placement, double x, double y,
                    double w, double h, std::vector<MissingBitmap>* missing = nullptr);

// The placement alone at its natural size.
Surface render_placement(const Host& host, const Placement& placement,
                         std::vector<MissingBitmap>* missing = nullptr);

// Every gauge of a module at rest (placed with no parameters, one frame), on
// one sheet: a grid of cells, each gauge scaled down to fit its cell and
// named under it.
Surface contact_sheet(Host& host, Module& module, std::vector<MissingBitmap>* missing = nullptr);

// Writes a surface as PNG; throws BenchError when it cannot.
void write_png(cairo_surface_t* surface, const std::string& path);

}  // namespace panelbench
