// `panelbench fly`: a panel configuration in live windows. The main window
// and every other window of the configuration that the simulator has open,
// drawn by the renderer; the mouse through the host's mouse dispatch, the
// keyboard through one table of the simulator's default keys; gauges run at
// the simulator's gauge rate while the aircraft is stepped in real time; the
// sounds the modules play, mixed, to the audio device. Native builds only
// (SDL2 and cairo).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench.h"

namespace panelbench {

struct FlyOptions {
  std::string panel_path;
  std::string gauges_dir;
  std::string aircraft;  // a state name, or empty for none
  std::optional<double> scale;
  // FlightGear flies the aircraft: state lines heard on this address,
  // controls sent to the next port up (flightgear_link.h).
  std::optional<std::string> flightgear;
};

// Runs the windows until the quit key or the main window's close button;
// the process's exit status.
int fly(const FlyOptions& options);

// ---------------------------------------------------------------------------
// The parts of the window loop that need no window, for tests.

// A window's box on the screen, in pixels.
struct ScreenBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where a window of the panel goes and at what scale (pixels per design
// unit). The main window is drawn at `main_scale` and is the screen the
// others' window_size, window_pos and position are fractions and places of;
// a window without window_size keeps the main window's scale.
struct WindowPlace {
  ScreenBox box;
  double scale = 1;
};
WindowPlace window_place(const LoadedPanel& panel, const PanelWindow& window, double main_scale,
                         ScreenBox screen);

// A point of a window's picture in the pixels of the gauge under it.
struct GaugePoint {
  const PanelPlacement* where = nullptr;
  int x = 0, y = 0;
};
// The point in the pixels of one placement (outside its box too: a drag
// goes on beyond the gauge).
GaugePoint point_on(const PanelPlacement& where, double scale, double x, double y);
// The topmost installed placement of the window whose box holds the point
// (the last drawn); nothing when none does.
std::optional<GaugePoint> gauge_under(const LoadedPanel& panel, const PanelWindow& window,
                                      double scale, double x, double y);

// The window the panel opens first: the one of ident MAIN_PANEL, else the
// first one.
const PanelWindow& main_window(const LoadedPanel& panel);

// The status line: simulated time, drawing rate, the aircraft's state, the
// FlightGear link's and the last key events by name, newest last.
struct FlyStatus {
  double sim_seconds = 0;
  double frames_per_second = 0;
  std::string aircraft;  // the state it started in, empty without one
  bool paused = false;
  std::vector<KeyEvent> last_events;
  std::string link;  // the FlightGear link's state, empty without one
};
std::string status_text(const FlyStatus& status);

// A tooltip's text: the gauge's name and the area's help id.
std::string tooltip_text(const Placement& placement, uint32_t help_id);

}  // namespace panelbench
