// Frames per second of the sample tanker panel's main window (85 gauges on
// 1280 x 960 design units), each iteration one frame of the host and its
// picture:
// - one-shot: the picture drawn from nothing at design size, as `render`
//   draws it;
// - live: the window renderer's picture brought up to the frame, at 1 and 2
//   pixels per design unit, with the aircraft flying the approach (the
//   instruments move every frame; those that move by less than the renderer
//   draws are not drawn again) and with the panel at rest (nothing moves:
//   the cost of a frame that changes nothing); with `whole`, the renderer
//   draws the whole window every frame all the same (the worst case, every
//   gauge moving).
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
  bool flying = state.range(1) != 0, whole = state.range(2) != 0;
  std::optional<panelbench::AircraftState> approach;
  if (flying) approach = panelbench::aircraft_state("approach");
  SamplePanel sample(approach);
  if (!sample.main) return state.SkipWithError("the sample panel has no main window");
  panelbench::WindowRenderer renderer(sample.host, sample.panel, *sample.main, scale);
  renderer.frame();  // the first picture draws everything and scales the bitmaps
  int64_t frames = 0, changed = 0;
  double redrawn = 0;  // pixels
  for (auto _ : state) {
    if (flying && ++frames % kFramesPerApproach == 0) sample.host.sim().start_aircraft(*approach);
    sample.host.frame();
    if (whole) renderer.invalidate();
    benchmark::DoNotOptimize(renderer.frame());
    changed += renderer.changed();
    for (int i = 0, n = cairo_region_num_rectangles(renderer.damage()); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(renderer.damage(), i, &r);
      redrawn += double(r.width) * r.height;
    }
  }
  count_frames(state);
  double iterations = double(state.iterations());
  state.counters["changed_frames"] = double(changed) / iterations;
  // The share of the window's pixels drawn again in a frame.
  state.counters["redrawn_share"] =
      redrawn / iterations / (double(renderer.width()) * renderer.height());
}
BENCHMARK(BM_MainWindowLive)
    ->ArgNames({"scale", "flying", "whole"})
    ->ArgsProduct({{1, 2}, {1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
