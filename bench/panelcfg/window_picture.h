// A panel window drawn to pixels: its background colour, its background
// bitmap scaled to the window's size over it, then every gauge of the window drawn into its box, in
// the order the configuration writes them. Native builds only (cairo).
#pragma once

#include <string_view>
#include <vector>

#include "bench/panelcfg/panelcfg.h"
#include "bench/render/render.h"

namespace panelbench {

// A window by its section name ("Window03", any case), its ident number or
// its panel name; null when the panel has none.
const PanelWindow* find_window(const LoadedPanel& panel, std::string_view which);

// The window at `scale` pixels per design unit. A window without a size, or
// one whose picture would be over 16384 pixels a side, is a BenchError.
Surface render_window(const Host& host, const LoadedPanel& panel, const PanelWindow& window,
                      double scale = 1, std::vector<MissingBitmap>* missing = nullptr);

}  // namespace panelbench
