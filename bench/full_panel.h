// The full panel: every gauge of every module a build makes, the engine
// gauges once per engine, each with the parameter text a panel file gives
// it. The frame benchmark, the instruction profile and the long-run memory
// test all drive it.
#pragma once

#include <string>
#include <vector>

#include "bench/bench.h"

namespace panelbench {

// Loads each module of a comma-separated list of names from the folder
// (`<folder>/<name>.gau`).
std::vector<Module*> load_modules(Host& host, const std::string& folder, const std::string& names);

// Places the full panel `copies` times and returns the number of placements.
// Gauges older than header version 0x320 work on their module's own tables,
// so only the first copy has them.
int place_full_panel(Host& host, const std::vector<Module*>& modules, int copies = 1);

}  // namespace panelbench
