// Frames per second of the sample tanker panel's main window (85 gauges on
// 1280 x 960 design units), each iteration one frame of the host and its
// picture:
// - one-shot: the picture drawn from nothing at design size, as `render`
//   draws it;
// - live: the window renderer's picture brought up to the frame, at 1 and 2
//   pixels per design unit, with the aircraft flying the approach (the
//   instruments move every frame) and with the panel at rest (nothing moves:
//   the cost of a frame that changes nothing).
// Rates are by the CPU time of the loop, which other work on the machine
// does not stretch.
#include <benchmark/benchmark.h>

#include <optional>

#include "bench/bench.h"
#include "bench/panelcfg/window_picture.h"
#include "bench/render/window_renderer.h"
#include "bench/sim/aircraft.h"

namespace {

// The approach ends on the runway after some thousands of frames; it is
// flown again from its start well before.
constexpr int64_t kFramesPerApproach = 2000;

// The sample panel loaded into a host (the aircraft started first when
// given), one frame run.
struct SamplePanel {
  panelbench::Host host;
  panelbench::LoadedPanel panel;
  const panelbench::PanelWindow* main = nullptr;

  explicit SamplePanel(const std::optional<panelbench::AircraftState>& aircraft) {
    if (aircraft) host.sim().start_aircraft(*aircraft);
    panel = panelbench::load_panel(host, PANEL_SAMPLE_DIR "/panel.cfg", PANEL_MODULE_DIR);
    main = panelbench::find_window(panel, "MAIN_PANEL");
    host.frame();
  }
};

void count_frames(benchmark::State& state) {
  state.counters["frames_per_second"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MainWindowOneShot(benchmark::State& state) {
  SamplePanel sample(std::nullopt);
  if (!sample.main) return state.SkipWithError("the sample panel has no main window");
  for (auto _ : state) {
    sample.host.frame();
    panelbench::Surface picture =
        panelbench::render_window(sample.host, sample.panel, *sample.main);
    benchmark::DoNotOptimize(picture.get());
  }
  count_frames(state);
}
BENCHMARK(BM_MainWindowOneShot)->Unit(benchmark::kMillisecond);

void BM_MainWindowLive(benchmark::State& state) {
  double scale = double(state.range(0));
  bool flying = state.range(1) != 0;
  std::optional<panelbench::AircraftState> approach;
  if (flying) approach = panelbench::aircraft_state("approach");
  SamplePanel sample(approach);
  if (!sample.main) return state.SkipWithError("the sample panel has no main window");
  panelbench::WindowRenderer renderer(sample.host, sample.panel, *sample.main, scale);
  renderer.frame();  // the first picture draws everything and scales the bitmaps
  int64_t frames = 0, changed = 0;
  for (auto _ : state) {
    if (flying && ++frames % kFramesPerApproach == 0) sample.host.sim().start_aircraft(*approach);
    sample.host.frame();
    benchmark::DoNotOptimize(renderer.frame());
    changed += renderer.changed();
  }
  count_frames(state);
  state.counters["changed_frames"] = double(changed) / double(state.iterations());
}
BENCHMARK(BM_MainWindowLive)
    ->ArgNames({"scale", "flying"})
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
