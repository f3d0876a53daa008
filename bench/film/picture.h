// A film's frame as pixels: what the film shows of the panel, and the frame
// itself with its captions strip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bench/panelcfg/panelcfg.h"
#include "bench/render/render.h"
#include "bench/render/window_renderer.h"

namespace panelbench {

// What the film shows, frame after frame: the panel window through a
// renderer kept across frames (so a frame redraws only what moved), or
// without one the installed placements side by side at their natural sizes,
// at `scale`. Host, panel and window must outlive the view.
class FilmView {
 public:
  FilmView(const Host& host, const LoadedPanel* panel, const PanelWindow* window, double scale);
  ~FilmView();
  FilmView(const FilmView&) = delete;
  FilmView& operator=(const FilmView&) = delete;

  // The picture now; null when there is nothing to show.
  Surface frame();

 private:
  const Host& host_;
  double scale_;
  std::unique_ptr<WindowRenderer> renderer_;
};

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
