// panel.cfg: the input is read as a configuration and then loaded into a
// host from a folder holding the sample panel's backgrounds, so that its
// gauges are placed from the modules of this build.
#include <sstream>

#include "fuzz/fuzz_support.h"

namespace {

// A panel folder with links to the sample panel's backgrounds.
std::filesystem::path panel_folder() {
  std::filesystem::path folder = fuzz::scratch() / "panel";
  std::filesystem::create_directories(folder);
  for (const auto& entry :
       std::filesystem::directory_iterator(fuzz::source_dir() / "panels" / "Tarnel"))
    if (entry.path().extension() == ".bmp")
      std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::keep_modules_loaded();
  static const std::filesystem::path folder = panel_folder();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  panelbench::parse_panel(in, "panel.cfg");

  std::filesystem::path path = folder / "panel.cfg";
  fuzz::write_file(path, data, size);
  panelbench::Host host;
  try {
    panelbench::load_panel(host, path.string(), fuzz::module_dir());
  } catch (const panelbench::BenchError&) {
  }
  return 0;
}
