// Panel configurations: the aircraft's panel.cfg as the simulator reads it.
// `[Window Titles]` names the windows; each `[WindowNN]` gives a background
// bitmap (file=, relative to the panel folder), a design size (size_mm=
// width[,height]), an ident (number or panel name), whether it opens with the
// aircraft (visible=) and its gauges:
//
//   gaugeNN=module!gauge, x, y[, w[, h]][, parameters]
//
// x, y, w and h are in the window's design units. Without w a gauge takes the
// default width its module gives it (the header's size in mm, read as design
// units); without h it keeps the aspect of its natural pixel size. Everything
// after the fifth comma is the gauge's parameter text, as written. Keys and
// section names are case-insensitive; `//` and `;` start a comment anywhere
// on a line. Sections and keys the bench does not use are kept and ignored.
// A bad line is one "file:line: message" warning and the rest still loads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench.h"

namespace panelbench {

// A panel window ident from a number or a panel name (MAIN_PANEL 0,
// RADIO_STACK_PANEL 50, ... as the window toggles know them; any case).
std::optional<uint32_t> panel_ident(std::string_view word);
// The panel name of an ident, or null for one without a name.
const char* panel_ident_name(uint32_t ident);

struct PanelEntry {
  std::string key;  // lower case
  std::string value;
  int line = 0;
};

struct PanelGauge {
  std::string key;  // "gauge00", lower case
  int line = 0;
  std::string module;  // file name without ".gau"
  std::string gauge;
  double x = 0, y = 0;
  std::optional<double> w, h;
  std::string parameters;
};

struct PanelWindow {
  int number = 0;       // NN of [WindowNN]
  std::string section;  // "Window00"
  int line = 0;
  std::string title;                    // from [Window Titles], empty when none
  std::string file;                     // background bitmap, relative to the panel folder
  std::optional<double> width, height;  // size_mm, design units
  std::optional<uint32_t> ident;
  bool visible = true;
  std::vector<PanelGauge> gauges;  // in the order written
  std::vector<PanelEntry> other;   // keys the bench does not use
};

struct PanelSection {
  std::string name;
  int line = 0;
  std::vector<PanelEntry> entries;
};

struct PanelConfig {
  std::string path;                   // as messages name it
  std::vector<PanelWindow> windows;   // by number
  std::vector<PanelSection> other;    // sections the bench does not use
  std::vector<std::string> warnings;  // "path:line: message"

  PanelWindow* window(uint32_t ident);
  void warn(int line, const std::string& message);  // adds "path:line: message"
};

// How a window looks and where it sits on the screen, from keys the
// simulator reads beside its gauges (kept among the window's other keys):
//   background_color=r,g,b   fills what no picture covers (0 .. 255 each)
//   window_size=w,h          its size as fractions of the screen (0 .. 1)
//   window_pos=x,y           its top left corner as fractions of the screen
//   position=N               a place on a 3 x 3 grid of the screen: 0 top
//                            left, 1 top middle, 2 top right ... 8 bottom right
// A key whose value does not read is one "file:line: message" warning and
// counts as not given.
struct WindowLayout {
  std::optional<uint32_t> background_rgb;  // 0xRRGGBB
  std::optional<std::pair<double, double>> size;
  std::optional<std::pair<double, double>> pos;
  std::optional<int> position;
};
WindowLayout window_layout(PanelConfig& config, const PanelWindow& window);

// Reads a configuration from text; `path` names it in warnings.
PanelConfig parse_panel(std::istream& in, const std::string& path);
// Reads a configuration file; BenchError when it cannot be read.
PanelConfig read_panel(const std::string& path);

// A gauge of the panel, placed and installed, with its box in its window's
// design units.
struct PanelPlacement {
  const PanelWindow* window = nullptr;
  const PanelGauge* gauge = nullptr;
  Placement* placement = nullptr;
  double x = 0, y = 0, w = 0, h = 0;
  std::string name() const;  // "Window00.gauge00"
};

struct LoadedPanel {
  PanelConfig config;
  std::filesystem::path folder;  // the panel folder: backgrounds are found there
  std::vector<PanelPlacement> placements;
  // Each window's size in design units (config.windows order); 0 x 0 when
  // neither size_mm nor a background gives it.
  std::vector<std::pair<double, double>> sizes;
  // Each window's background file as found (any case), empty when none.
  std::vector<std::filesystem::path> backgrounds;
  // Each window's colour and place on the screen.
  std::vector<WindowLayout> layouts;

  const PanelPlacement* find(std::string_view name) const;  // by "Window00.gauge00", any case
};

// Loads a panel into a host: every module its gauges name (`module` + ".gau"
// in gauges_dir, any case), every window defined by ident with its visible
// state, and every gauge placed and installed. A missing configuration,
// background or module file is a BenchError; a gauge its module lacks or a
// second placement of a gauge that works in place is a warning.
LoadedPanel load_panel(Host& host, const std::string& path, const std::string& gauges_dir);

}  // namespace panelbench
