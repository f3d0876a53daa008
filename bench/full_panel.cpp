#include "bench/full_panel.h"

#include <map>
#include <set>
#include <sstream>
#include <string_view>

namespace panelbench {

namespace {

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

int place_one_copy(Host& host, const std::vector<Module*>& modules, bool first_copy) {
  int placed = 0;
  for (Module* module : modules) {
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

}  // namespace

std::vector<Module*> load_modules(Host& host, const std::string& folder, const std::string& names) {
  std::vector<Module*> modules;
  std::istringstream list(names);
  for (std::string name; std::getline(list, name, ',');)
    modules.push_back(&host.load(folder + "/" + name + ".gau"));
  return modules;
}

int place_full_panel(Host& host, const std::vector<Module*>& modules, int copies) {
  int placed = 0;
  for (int copy = 0; copy < copies; ++copy) placed += place_one_copy(host, modules, copy == 0);
  return placed;
}

}  // namespace panelbench
