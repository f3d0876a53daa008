// The X server a window test runs under, seen through Xlib (kept out of the
// tests' own files, whose names Xlib's macros would clash with): top-level
// windows by title, their boxes, what the screen shows, and the window
// manager's close button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace window_testing {

using Window = unsigned long;

// A part of the screen (or of a rendered picture) as 0xRRGGBB, row by row.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;
};

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

class XScreen {
 public:
  XScreen();  // the display DISPLAY names
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;
  bool open() const { return display_ != nullptr; }

  // The top-level window of that title, once it is mapped.
  std::optional<Window> find(const std::string& title);
  // The window's box on the screen.
  Box box(Window window);
  // What the screen shows in a box.
  Pixels grab(Box box);
  // What the window manager's close button sends: WM_DELETE_WINDOW.
  void close(Window window);

 private:
  void* display_;
};

}  // namespace window_testing
