// Frames per second of the bench: the host's frame loop, element engine and
// the modules' tables and callbacks, without drawing. Two panels: 100 window
// toggles, and the full panel (every gauge of every built module) at 1, 4 and
// 16 copies, whose cost per placed gauge should not grow with the copies.
// (Drawing is render_benchmark's.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "bench/bench.h"
#include "bench/full_panel.h"
#include "bench/peak_memory.h"

namespace {

std::string module_path(std::string_view name) {
  return std::string(PANEL_MODULE_DIR) + "/" + std::string(name) + ".gau";
}

// Runs frames for as long as the benchmark asks and reports frames per
// second and the time per placed gauge and frame. Both are by the CPU time of
// the loop, which other work on the machine does not stretch.
void run_frames(benchmark::State& state, panelbench::Host& host, int placed) {
  host.frame();  // the first frame settles what install left open
  for (auto _ : state) host.frame();
  double frames = double(state.iterations());
  state.counters["placed_gauges"] = placed;
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["time_per_gauge"] = benchmark::Counter(
      frames * placed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The process's peak so far: each run adds its own panel to the ones before.
  state.counters["peak_rss_MB"] = double(panelbench::peak_resident_bytes()) / (1 << 20);
}

void BM_HundredToggles(benchmark::State& state) {
  panelbench::Host host;
  panelbench::Module& module = host.load(module_path("Tarnel_Instr"));
  const char* gauges[] = {"GPS_Toggle", "Radios_Toggle", "Kneeboard_Toggle", "Fuel_Zoom"};
  constexpr int TOGGLES = 100;
  for (int i = 0; i < TOGGLES; ++i) {
    char parameters[32];
    std::snprintf(parameters, sizeof parameters, "b%d h43000 t50", 1000 + 10 * (i % 14));
    host.add(module, gauges[i % 4], parameters);
  }
  run_frames(state, host, TOGGLES);
}
BENCHMARK(BM_HundredToggles);

void BM_FullPanel(benchmark::State& state) {
  panelbench::Host host;
  auto modules = panelbench::load_modules(host, PANEL_MODULE_DIR, PANEL_MODULE_NAMES);
  int placed = panelbench::place_full_panel(host, modules, int(state.range(0)));
  run_frames(state, host, placed);
}
BENCHMARK(BM_FullPanel)->ArgName("copies")->Arg(1)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
