// A film's frame as pixels: what the film shows of the panel, and the frame
// itself with its captions strip.
#pragma once

#include <string>
#include <vector>

#include "bench/panelcfg/panelcfg.h"
#include "bench/render/render.h"

namespace panelbench {

// What the film shows now: the panel window, or without one the installed
// placements side by side at their natural sizes, at `scale`. Null when
// there is nothing to show.
Surface draw_view(const Host& host, const LoadedPanel* panel, const PanelWindow* window,
                  double scale);

// A key event the captions name, with the simulated time it came at.
struct CaptionEvent {
  double time = 0;
  std::string text;
};

// The strip's height in pixels.
inline constexpr int kCaptionHeight = 24;

// The film's frame (width x height, opaque): the view at its top left,
// scaled down to fit when it is larger, and with captions the strip along
// the bottom: the simulated time, then the key events newest first.
Surface compose_frame(cairo_surface_t* view, int width, int height, bool captions, double time,
                      const std::vector<CaptionEvent>& events);

}  // namespace panelbench
