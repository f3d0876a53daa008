// Module files: the input is written as a module and loaded, which runs the
// loader's pre-check of the file and, for what passes, the reading of its
// Linkage and gauge headers. Its seeds are modules built without the
// fuzzer's coverage (fuzz_seed_*.gau), which may be unloaded again.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::path path = fuzz::scratch() / "fuzzed.gau";
  fuzz::write_file(path, data, size);
  panelbench::Host host;
  try {
    host.load(path.string());
  } catch (const panelbench::BenchError&) {
  }
  return 0;
}
