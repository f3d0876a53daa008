// The main module's wave resources: every wave the module carries is
// replaced by the input, and every gauge that makes sound buffers is
// installed, run and removed, so the module's wave reader parses it; the
// bench's own reader (what `resources` lists) reads it too.
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kModule = "Tarnel_Instr";

// The wave ids the module carries: its asset folder's <id>.wav files.
std::vector<uint32_t> wave_ids() {
  std::vector<uint32_t> ids;
  for (const auto& entry :
       std::filesystem::directory_iterator(fuzz::source_dir() / "assets" / kModule))
    if (entry.path().extension() == ".wav")
      ids.push_back(uint32_t(std::stoul(entry.path().stem())));
  return ids;
}

// The gauges whose install makes a sound buffer.
std::vector<std::string> sound_gauges(fuzz::RecycledHost& recycled) {
  panelbench::Host& host = recycled.next();
  panelbench::Module& module = recycled.module(kModule);
  std::vector<std::string> names;
  for (GAUGEHDR* gauge : module.gauges()) {
    size_t before = host.bench_platform().calls_of(panelbench::SoundOp::create_buffer).size();
    panelbench::Placement& placement = host.add(module, gauge->gauge_name);
    if (host.bench_platform().calls_of(panelbench::SoundOp::create_buffer).size() > before)
      names.emplace_back(gauge->gauge_name);
    host.remove(placement);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::RecycledHost recycled(64);
  static const std::vector<uint32_t> ids = wave_ids();
  static const std::vector<std::string> gauges = sound_gauges(recycled);

  panelbench::wave_info(data, uint32_t(size));
  panelbench::Host& host = recycled.next();
  for (uint32_t id : ids) host.bench_platform().replace_wave(id, {data, data + size});
  panelbench::Module& module = recycled.module(kModule);
  for (const std::string& gauge : gauges) {
    panelbench::Placement& placement = host.add(module, gauge);
    host.frames(2);
    host.remove(placement);
  }
  return 0;
}
