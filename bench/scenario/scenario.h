// Scenario files: a line-based script that loads modules, places gauges, sets
// variables, uses the mouse and runs frames, printing the key events, window
// changes and element values that result. The commands are listed by
// print_scenario_commands (`panelbench help`).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "bench/bench.h"

namespace panelbench {

class Runner;
// Called with the runner before the script's first line, for a caller that
// follows the run (a film asks it for the panel the script loads).
using RunWatch = std::function<void(const Runner&)>;

// What a scenario run writes: prose lines, or a JSON object for each.
enum class LogFormat { prose, json };

// Runs the script; module paths are taken relative to module_dir, wave files
// relative to the folder of the file `name`. Returns the exit status: 0, or 1
// after printing "name:line: message" for the first bad line.
int run_scenario(Host& host, std::istream& script, const std::string& name,
                 const std::string& module_dir, std::ostream& out, std::ostream& err,
                 LogFormat format = LogFormat::prose, const RunWatch& watch = {});
// The same from a file; a file that cannot be read gives "path: message".
int run_scenario_file(Host& host, const std::string& path, const std::string& module_dir,
                      std::ostream& out, std::ostream& err, LogFormat format = LogFormat::prose,
                      const RunWatch& watch = {});

// Every command with its usage and what it does, one line each.
void print_scenario_commands(std::ostream& out);

}  // namespace panelbench
