// A panel window drawn frame after frame, for whatever shows it live or
// records it: the renderer keeps the window's picture, its background and
// its bitmaps scaled once to the window's scale, and each frame redraws only
// the placements whose element states changed since the frame before. A
// frame where nothing moved costs a look at the states and no drawing.
// Native builds only (cairo).
//
//   WindowRenderer renderer(host, panel, *find_window(panel, "MAIN_PANEL"), 2);
//   for (;;) {
//     host.frame();
//     cairo_surface_t* picture = renderer.frame();
//     if (renderer.changed()) show(picture);
//   }
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "bench/panelcfg/panelcfg.h"
#include "bench/render/render.h"

namespace panelbench {

class WindowRenderer {
 public:
  // The window at `scale` pixels per design unit (its picture is the design
  // size times the scale, rounded up). Host and panel must outlive the
  // renderer. A window without a size, one under a pixel or over 16384
  // pixels a side, or a background that does not decode is a BenchError.
  WindowRenderer(const Host& host, const LoadedPanel& panel, const PanelWindow& window,
                 double scale = 1);
  ~WindowRenderer();
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  int width() const;
  int height() const;

  // Brings the picture up to the element states as they are now and returns
  // it. The surface is the renderer's, the same one every frame, valid for
  // its life. Elements drawn without their bitmap are added to `missing`
  // (only those of placements redrawn in this frame: all of them in the
  // first). A cairo failure is a BenchError.
  cairo_surface_t* frame(std::vector<MissingBitmap>* missing = nullptr);

  // Whether the last frame() changed the picture (always true for the first).
  bool changed() const;
  // The pixels the last frame() drew again, as rectangles of the picture
  // (the whole picture for the first; empty when nothing changed): what a
  // window showing the picture needs to update.
  const cairo_region_t* damage() const;

  // Makes the next frame() draw the whole picture again, as the first does
  // (for a window whose pixels were lost, or to measure the worst case).
  void invalidate();

  // frame(), painted at the origin of cr's user space.
  void draw(cairo_t* cr, std::vector<MissingBitmap>* missing = nullptr);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace panelbench
