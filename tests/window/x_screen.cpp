// The X server through Xlib.
#include "tests/window/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_testing {

namespace {
// The display is held as a void pointer so the header stays free of Xlib; this turns it back into
// a Display.
Display* as_display(void* display) { return static_cast<Display*>(display); }
}  // namespace

// XOpenDisplay with null reads DISPLAY; if that fails, display_ stays null and open() reports
// false.
XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {
  // A window gone between a look and a use is the test's failure to report,
  // not a reason to end the process (Xlib's default).
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

XScreen::~XScreen() {
  if (display_) XCloseDisplay(as_display(display_));
}

std::optional<Window> XScreen::find(const std::string& title) {
  Display* display = as_display(display_);
  ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  std::optional<Window> found;
  // Only the root's direct children are searched; a failed query or no match gives an empty
  // optional.
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    // The chain short-circuits, so attributes are read only on a title match, and a matching
    // window not yet viewable is passed over.
    if (XFetchName(display, children[i], &name) && name && title == name &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable)
      found = children[i];
    // XFetchName allocates the title, so it is freed on every pass, matched or not.
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

Box XScreen::box(Window window) {
  Display* display = as_display(display_);
  XWindowAttributes attributes;
  // A window that no longer exists gives an all-zero box.
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  int x = 0, y = 0;
  ::Window child;
  // Translating the window's origin to the root gives its place on the whole screen rather than
  // within its parent.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

Pixels XScreen::grab(Box b) {
  Display* display = as_display(display_);
  XImage* image = XGetImage(display, DefaultRootWindow(display), b.x, b.y, unsigned(b.w),
                            unsigned(b.h), AllPlanes, ZPixmap);
  Pixels p;
  // A failed grab returns 0 by 0 pixels, which distance scores as 255.
  if (!image) return p;
  p.w = b.w;
  p.h = b.h;
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) p.rgb.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return p;
}

void XScreen::close(Window window) {
  Display* display = as_display(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW is what a window manager sends for its
  // close button; XFlush pushes it out at once.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace window_testing
