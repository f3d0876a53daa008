// Frames per second of the bench: the host's frame loop, element engine and
// the modules' tables and callbacks, without drawing. Two panels: 100 window
// toggles, and the full panel (every gauge of every built module) at 1, 4 and
// 16 copies, whose cost per placed gauge should not grow with the copies.
// (Drawing is render_benchmark's.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench.h"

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

// The parameter text a panel file gives each gauge; gauges not named here are
// placed without any.
const std::map<std::string_view, std::string_view> panel_parameters = {
    {"Invisible_Toggle", "b1000 p1"},
    {"Fuel_Zoom", "b1010 hTOGGLE_FUEL_WINDOW t50"},
    {"Close_Subpanel", "b1020 cGPS_PANEL cRADIO_STACK_PANEL"},
    {"Radios_Toggle", "b1030 hTOGGLE_RADIO_WINDOW tRADIO_STACK_PANEL"},
    {"Show_Yoke", "b1040 aCOMPASS_PANEL p-1"},
    {"Landing_View_Toggle", "b1050 p2"},
    {"Nav_Instruments_Toggle", "b1060 tIFR_MAIN_PANEL"},
    {"GPS_Toggle", "b1070 hTOGGLE_GPS_WINDOW tGPS_PANEL"},
    {"Throttle_Toggle", "b1080 hTOGGLE_THROTTLE_WINDOW tTHROTTLE_PANEL"},
    {"Overhead_Toggle", "b1090 oOVERHEAD_PANEL cGPS_PANEL"},
    {"Compass_Toggle", "b1100 hTOGGLE_COMPASS_WINDOW tCOMPASS_PANEL"},
    {"Electricity_Toggle", "b1110 t51"},
    {"Gear_Toggle", "b1120 t52"},
    {"Starter_Toggle", "b1130 t53"},
    {"Radio_Altimeter", "s1"},
};

// Gauges that take their engine from the parameter text "1" .. "4": a panel
// places each once per engine. (The engine dials module has a gauge per
// engine of its own and is not listed.)
const std::set<std::string_view> gauges_per_engine = {
    "Hydr_Press_Indicator", "Oil_Press_Indicator", "Fuel_Flow",
    "Exhaust_Temp",         "Engine_N1",           "Engine_N2"};
constexpr int ENGINES = 4;

// Every module the build makes, from its comma-separated list.
std::vector<std::string> built_modules() {
  std::vector<std::string> names;
  std::istringstream list(PANEL_MODULE_NAMES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// One full panel: every gauge of every module once, engine gauges once per
// engine. Gauges older than header version 0x320 work on the module's own
// tables, so only the first copy has them. Returns the number of placements.
int place_full_panel(panelbench::Host& host, const std::vector<panelbench::Module*>& modules,
                     bool first_copy) {
  int placed = 0;
  for (panelbench::Module* module : modules) {
    for (GAUGEHDR* gauge : module->gauges()) {
      if (!first_copy && gauge->gauge_header_version < GAUGE_HEADER_VERSION_320) continue;
      std::string_view name = gauge->gauge_name;
      if (gauges_per_engine.count(name)) {
        for (int engine = 1; engine <= ENGINES; ++engine, ++placed)
          host.add(*module, name, std::to_string(engine));
        continue;
      }
      auto parameters = panel_parameters.find(name);
      host.add(
          *module, name,
          parameters == panel_parameters.end() ? std::string() : std::string(parameters->second));
      ++placed;
    }
  }
  return placed;
}

void BM_FullPanel(benchmark::State& state) {
  panelbench::Host host;
  std::vector<panelbench::Module*> modules;
  for (const std::string& name : built_modules()) modules.push_back(&host.load(module_path(name)));
  int placed = 0;
  for (int64_t copy = 0; copy < state.range(0); ++copy)
    placed += place_full_panel(host, modules, copy == 0);
  run_frames(state, host, placed);
}
BENCHMARK(BM_FullPanel)->ArgName("copies")->Arg(1)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
