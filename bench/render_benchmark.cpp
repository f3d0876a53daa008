// Frames per second of the sample tanker panel's main window as a live
// window shows it: each iteration one frame of the host and the window
// renderer's picture brought up to it. At 1 and 2 pixels per design unit,
// with the aircraft flying the approach (the instruments move every frame)
// and with the panel at rest (nothing moves: the cost of a frame that
// changes nothing).
#include <benchmark/benchmark.h>

#include "bench/bench.h"
#include "bench/panelcfg/window_picture.h"
#include "bench/render/window_renderer.h"
#include "bench/sim/aircraft.h"

namespace {

// The approach ends on the runway after some thousands of frames; it is
// flown again from its start well before.
constexpr int64_t kFramesPerApproach = 2000;

void BM_MainWindowLive(benchmark::State& state) {
  double scale = double(state.range(0));
  bool flying = state.range(1) != 0;
  panelbench::AircraftState approach = *panelbench::aircraft_state("approach");
  panelbench::Host host;
  if (flying) host.sim().start_aircraft(approach);
  panelbench::LoadedPanel panel =
      panelbench::load_panel(host, PANEL_SAMPLE_DIR "/panel.cfg", PANEL_MODULE_DIR);
  const panelbench::PanelWindow* main = panelbench::find_window(panel, "MAIN_PANEL");
  if (!main) {
    state.SkipWithError("the sample panel has no main window");
    return;
  }
  host.frame();
  panelbench::WindowRenderer renderer(host, panel, *main, scale);
  renderer.frame();  // the first picture draws everything and scales the bitmaps
  int64_t frames = 0, changed = 0;
  for (auto _ : state) {
    if (flying && ++frames % kFramesPerApproach == 0) host.sim().start_aircraft(approach);
    host.frame();
    benchmark::DoNotOptimize(renderer.frame());
    changed += renderer.changed();
  }
  double iterations = double(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
  state.counters["changed_frames"] = double(changed) / iterations;
}
BENCHMARK(BM_MainWindowLive)
    ->ArgNames({"scale", "flying"})
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
