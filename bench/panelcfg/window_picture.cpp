// A panel window drawn to pixels.
#include "bench/panelcfg/window_picture.h"

#include <algorithm>
#include <cctype>

#include "bench/render/window_renderer.h"

namespace panelbench {

const PanelWindow* find_window(const LoadedPanel& panel, std::string_view which) {
  // Section names are compared letter by letter ignoring case, so "window03" finds [Window03].
  for (const PanelWindow& w : panel.config.windows)
    if (w.section.size() == which.size() &&
        std::equal(w.section.begin(), w.section.end(), which.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return &w;
  // Only when no section name matches is the word read as an ident number or panel name.
  auto ident = panel_ident(which);
  if (!ident) return nullptr;
  // Windows without an ident never match, since the optional comparison needs both sides set.
  for (const PanelWindow& w : panel.config.windows)
    if (w.ident == ident) return &w;
  return nullptr;
}

Surface render_window(const Host& host, const LoadedPanel& panel, const PanelWindow& window,
                      double scale, std::vector<MissingBitmap>* missing) {
  WindowRenderer renderer(host, panel, window, scale);
  // The frame gets its own reference, so the returned Surface keeps it after the renderer goes out
  // of scope here.
  return Surface(cairo_surface_reference(renderer.frame(missing)));
}

}  // namespace panelbench
