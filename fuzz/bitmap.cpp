// Bitmaps: the input is decoded as a module's bitmap resource, measured as
// the host measures one (size and depth, as `resources` lists it), and drawn
// as a panel window's background.
#include <fstream>

#include "bench/panelcfg/window_picture.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::keep_modules_loaded();
  panelbench::decode_bitmap(data, size);
  panelbench::bitmap_info(data, uint32_t(size));

  // A background is decoded again when its file changed, so one name serves
  // every input and the kept pictures stay one.
  std::string name = "background.bmp";
  std::filesystem::path folder = fuzz::scratch() / "window";
  std::filesystem::create_directories(folder);
  fuzz::write_file(folder / name, data, size);
  std::ofstream(folder / "panel.cfg") << "[Window00]\nfile=" << name << "\nsize_mm=64,48\n";
  panelbench::Host host;
  try {
    panelbench::LoadedPanel panel =
        panelbench::load_panel(host, (folder / "panel.cfg").string(), fuzz::module_dir());
    panelbench::render_window(host, panel, panel.config.windows.at(0));
  } catch (const panelbench::BenchError&) {
  }
  std::filesystem::remove(folder / name);
  return 0;
}
