// `panelbench film`: a scenario run at the simulator's gauge rate and filmed
// in simulated time. Film frame k shows the panel as the gauge frame that
// began at or before k / fps left it; the soundtrack is what the modules
// played (bench/audio/mixer.h), each sound from the frame that started it.
//
// The `ffmpeg` command makes the MP4: the frames go to it raw on a pipe and
// it encodes them (H.264) while the scenario runs, the sound goes to a WAV
// (44100 Hz, 16-bit stereo), and a second ffmpeg run puts both into the film
// with the sound as AAC. Native builds only (the frames are drawn with cairo).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "bench/sim/aircraft.h"

namespace panelbench {

struct FilmOptions {
  std::string scenario_path;
  std::string module_dir;                 // relative module paths start here
  std::string window;                     // IDENT, panel name or WindowNN; see film()
  std::optional<AircraftState> aircraft;  // started before the scenario's first line
  int fps = 30;
  double scale = 1;
  std::string output_path;  // the MP4
  std::string wav_path;     // the soundtrack kept as a WAV; empty: not kept
  bool captions = true;     // the strip with the time and the last key events
  bool progress = false;    // a progress bar on standard error
};

struct FilmMade {
  uint64_t frames = 0;
  int width = 0;
  int height = 0;
  double seconds = 0;
};

// Films the scenario. What is filmed: the panel window `window` names, or
// without it the panel's main window (its first when none is MAIN_PANEL),
// or, for a scenario without a panel, its placements side by side. The
// scenario's own lines are not printed; a bad line or a failed expected
// line stops the film with the scenario's message on `err` and a BenchError
// (and nothing is left at the output paths).
FilmMade film(const FilmOptions& options, std::ostream& err);

}  // namespace panelbench
