// What `panelbench fly` puts on the screen besides the gauges: the mouse
// cursor of the area under the pointer, the status line, the tooltip; and
// a window's picture handed to its SDL window.
#pragma once

#include <SDL.h>
#include <cairo.h>

#include <array>
#include <optional>
#include <string>

#include "bench/bench.h"
#include "bench/render/render.h"

namespace panelbench {

// Mouse cursors by an area's cursor id, made once; an id without a shape of
// its own gets the arrow.
class Cursors {
 public:
  Cursors();
  ~Cursors();
  Cursors(const Cursors&) = delete;
  Cursors& operator=(const Cursors&) = delete;
  void show(uint32_t cursor_id);

 private:
  std::array<SDL_Cursor*, 8> cursors_{};
  uint32_t shown_ = ~0u;
};

// A tooltip at a point of a window's picture.
struct Tooltip {
  int x = 0, y = 0;
  std::string text;
};

// Draws the status line (when given) and the tooltip (when given) over the
// picture and puts it in the window.
void present(SDL_Window* window, cairo_surface_t* picture, const std::string* status,
             const std::optional<Tooltip>& tooltip);

}  // namespace panelbench
