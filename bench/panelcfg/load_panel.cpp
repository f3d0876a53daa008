// Panel configurations loaded into a host: modules, windows and placements.
#include <fstream>
#include <map>

#include "bench/input/input.h"
#include "bench/panelcfg/panelcfg.h"

namespace panelbench {

std::string PanelPlacement::name() const { return window->section + "." + gauge->key; }

const PanelPlacement* LoadedPanel::find(std::string_view name) const {
  for (const PanelPlacement& p : placements)
    if (same_text(p.name(), name)) return &p;
  return nullptr;
}

namespace {

// A file in a folder by name, in any case (as the simulator finds it on
// Windows).
std::optional<std::filesystem::path> find_file(const std::filesystem::path& folder,
                                               const std::string& name) {
  std::error_code error;
  std::filesystem::path exact = folder / name;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (same_text(entry.path().filename().string(), name) && entry.is_regular_file(error))
      return entry.path();
  return std::nullopt;
}

// Whether a name given in a panel.cfg leads out of the panel's folder: an
// absolute path, a drive or a ".." step, with either slash.
bool leaves_folder(const std::string& name) {
  if (name.find(':') != std::string::npos || name.find_first_of("/\\") == 0) return true;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::optional<PIXPOINT> bitmap_file_size(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[64] = {};
  in.read(head, sizeof head);
  return bitmap_dimensions(head, static_cast<uint32_t>(in.gcount()));
}

// Loads a configuration's windows one at a time, in order: each window's
// size and background, then its ident, then its gauges.
class PanelLoader {
 public:
  PanelLoader(Host& host, LoadedPanel& panel, const std::string& gauges_dir)
      : host_(host), panel_(panel), config_(panel.config), gauges_dir_(gauges_dir) {}

  void load(const PanelWindow& w) {
    size_and_background(w);
    define_window(w);
    for (const PanelGauge& g : w.gauges) place_gauge(w, g);
  }

 private:
  std::string at(int line) const { return config_.path + ":" + std::to_string(line) + ": "; }

  // The design size comes from size_mm, or from the background's pixels
  // (its aspect when size_mm gives a width alone).
  void size_and_background(const PanelWindow& w) {
    std::pair<double, double> size{w.width.value_or(0), w.height.value_or(0)};
    std::filesystem::path background;
    if (!w.file.empty()) {
      if (leaves_folder(w.file))
        throw BenchError(at(w.line) + "[" + w.section + "] background " + in_quotes(w.file) +
                         " is outside the panel's folder");
      auto file = find_file(panel_.folder, w.file);
      if (!file)
        throw BenchError(at(w.line) + "[" + w.section + "] background " + in_quotes(w.file) +
                         " not found in " + panel_.folder.string());
      auto pixels = bitmap_file_size(*file);
      if (!pixels) throw BenchError(file->string() + ": not a bitmap");
      background = *file;
      if (!w.width) size = {pixels->x, pixels->y};
      if (w.width && !w.height) size.second = *w.width * pixels->y / pixels->x;
    } else if (!w.height) {
      config_.warn(w.line, "[" + w.section + "] has no background; its size_mm needs a height");
      size = {0, 0};
    }
    panel_.sizes.push_back(size);
    panel_.backgrounds.push_back(background);
    panel_.layouts.push_back(window_layout(config_, w));
  }

  void define_window(const PanelWindow& w) {
    if (!w.ident) return;
    if (!idents_.emplace(*w.ident, &w).second)
      config_.warn(w.line,
                   "[" + w.section + "] has the ident of [" + idents_[*w.ident]->section + "]");
    host_.sim().add_window(*w.ident, w.visible);
  }

  // The gauge's module, loaded the first time a gauge names it.
  Module& module(const PanelGauge& g) {
    Module*& module = modules_[lower(g.module)];
    if (!module) {
      auto file = find_file(gauges_dir_, g.module + ".gau");
      if (!file)
        throw BenchError(
            at(g.line) + "module " + in_quotes(g.module + ".gau") + " not found in " +
            (gauges_dir_.empty() ? "the current folder (no module folder given)" : gauges_dir_));
      module = &host_.load(file->string());
    }
    return *module;
  }

  // Places and installs the gauge, its box in design units: without w the
  // header's default width, without h the aspect of its natural size.
  void place_gauge(const PanelWindow& w, const PanelGauge& g) {
    Module& gauges = module(g);
    if (!gauges.find(g.gauge))
      return config_.warn(g.line, "no gauge " + in_quotes(g.gauge) + " in " + g.module);
    Placement& placement = host_.place(gauges, g.gauge, g.parameters);
    try {
      host_.install(placement);
    } catch (const BenchError& e) {
      return config_.warn(g.line, e.what());
    }
    PIXPOINT natural = placement.size();
    double width = g.w.value_or(placement.header().size_x_mm);
    double height = g.h ? *g.h : natural.x > 0 ? width * natural.y / natural.x : width;
    panel_.placements.push_back({&w, &g, &placement, g.x, g.y, width, height});
  }

  Host& host_;
  LoadedPanel& panel_;
  PanelConfig& config_;
  const std::string& gauges_dir_;
  std::map<std::string, Module*> modules_;  // by lower-case name
  std::map<uint32_t, const PanelWindow*> idents_;
};

}  // namespace

LoadedPanel load_panel(Host& host, const std::string& path, const std::string& gauges_dir) {
  LoadedPanel panel;
  panel.config = read_panel(path);
  panel.folder = std::filesystem::path(path).parent_path();
  PanelLoader loader(host, panel, gauges_dir);
  for (const PanelWindow& w : panel.config.windows) loader.load(w);
  return panel;
}

}  // namespace panelbench
