// Scenarios: the input is run as a script in a fresh host, its modules taken
// from this build. Scripts that would run for long (many frames, a long
// ramp) or draw pictures are left out: they test time, not the reader.
#include <cstdlib>
#include <sstream>

#include "fuzz/fuzz_support.h"

namespace {

constexpr double kMostFrames = 200;

// Whether a line asks for more frames than a fuzz input may run, or a picture.
bool too_slow(const std::string& line) {
  std::istringstream words(line);
  std::string command, word;
  words >> command;
  int frames_at = command == "frames" ? 1 : command == "ramp" ? 4 : 0;
  if (command == "render") return true;
  for (int i = 1; i <= frames_at && words >> word; ++i)
    if (i == frames_at && !(std::strtod(word.c_str(), nullptr) <= kMostFrames)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::keep_modules_loaded();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (too_slow(line)) return -1;

  panelbench::Host host;
  std::istringstream script(text);
  std::ostringstream out, err;
  std::string name = (fuzz::scratch() / "fuzzed.scenario").string();
  // Odd-sized inputs are logged as JSON, so that the log's writer reads the
  // same text.
  auto format = size % 2 ? panelbench::LogFormat::json : panelbench::LogFormat::prose;
  panelbench::run_scenario(host, script, name, fuzz::module_dir(), out, err, format);
  return 0;
}
