// Parameter strings: "module!gauge,parameters" places the gauge with that
// text, runs a few frames, clicks it on a grid of points (some keys act only
// on a click) and removes it, so every key rule of every module family reads
// what the fuzzer writes.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::RecycledHost recycled(64);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t bang = text.find('!');
  size_t comma = text.find(',', bang);
  if (bang == std::string_view::npos || comma == std::string_view::npos) return -1;
  std::string_view module_name = text.substr(0, bang);
  std::string gauge(text.substr(bang + 1, comma - bang - 1));
  bool known = false;
  for (std::string_view name : fuzz::kModuleNames) known |= name == module_name;
  if (!known) return -1;

  panelbench::Host& host = recycled.next();
  panelbench::Module& module = recycled.module(module_name);
  if (!module.find(gauge)) return -1;
  panelbench::Placement& placement = host.add(module, gauge, std::string(text.substr(comma + 1)));
  host.frames(2);
  constexpr int kSteps = 4;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j)
      host.click(placement, placement.size().x * i / kSteps, placement.size().y * j / kSteps);
  host.frame();
  host.remove(placement);
  return 0;
}
