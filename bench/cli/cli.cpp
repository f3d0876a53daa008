// panelbench: list a module's gauges, show one (and draw it), draw a contact
// sheet of a module, draw the windows of a panel configuration, run a
// scenario file against modules, or list the scenario commands.
#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "bench/bench.h"
#if defined(PANELBENCH_DRAWS)
#include "bench/panelcfg/window_picture.h"
#include "bench/render/render.h"
#endif

namespace {

// What a build without the renderer answers to a picture command.
constexpr const char* kNoDrawing =
    "this build of panelbench does not draw (no renderer on Windows)";

#if defined(PANELBENCH_DRAWS)
// One line on stderr per element drawn without its bitmap.
void report_missing(const std::string& module,
                    const std::vector<panelbench::MissingBitmap>& missing) {
  for (const auto& m : missing)
    std::fprintf(stderr, "panelbench: %s: gauge %s element %zu: no bitmap %u\n", module.c_str(),
                 m.gauge.c_str(), m.element, m.bitmap);
}

// Writes one picture and reports what it lacks: exit status 1 when anything.
int write_picture(const panelbench::Surface& picture, const std::string& path,
                  const std::string& module,
                  const std::vector<panelbench::MissingBitmap>& missing) {
  panelbench::write_png(picture.get(), path);
  report_missing(module, missing);
  return missing.empty() ? 0 : 1;
}

// A variable setting of `render --set`: TOKEN=VALUE, the token decimal or
// 0x-hex; a word starting with a letter names a named variable.
void set_variable(panelbench::Host& host, const std::string& setting) {
  size_t equals = setting.find('=');
  std::string variable = setting.substr(0, equals);
  double value = 0;
  try {
    size_t used = 0;
    if (equals == std::string::npos) throw std::invalid_argument("no value");
    std::string text = setting.substr(equals + 1);
    value = std::stod(text, &used);
    if (used != text.size()) throw std::invalid_argument("trailing text");
  } catch (const std::exception&) {
    throw panelbench::BenchError("--set takes TOKEN=VALUE with a number: '" + setting + "'");
  }
  if (!variable.empty() && std::isalpha(static_cast<unsigned char>(variable[0]))) {
    VAR_VALUE named{};
    named.n = value;
    host.sim().set_named(variable, named);
    return;
  }
  bool hex =
      variable.size() > 2 && variable[0] == '0' && (variable[1] == 'x' || variable[1] == 'X');
  uint32_t token = 0;
  const char* digits = variable.data() + (hex ? 2 : 0);
  auto [end, error] =
      std::from_chars(digits, variable.data() + variable.size(), token, hex ? 16 : 10);
  if (variable.empty() || error != std::errc{} || end != variable.data() + variable.size())
    throw panelbench::BenchError("--set: not a token or a variable name: '" + variable + "'");
  host.sim().set(token, value);
}

// A picture's file name for a window: its title (or ident, or section) with
// anything but letters and digits as '_'.
std::string window_file_name(const panelbench::PanelWindow& w) {
  std::string name = !w.title.empty() ? w.title : w.ident ? std::to_string(*w.ident) : w.section;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + ".png";
}
#endif

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"panelbench: a host for flight-simulator gauge modules"};
  app.require_subcommand(1);
  // Windows builds would read "/path" as an option; a module path may start with '/'.
  app.allow_windows_style_options(false);

  std::string module_path;
  auto* list = app.add_subcommand("list", "print a module's gauges in catalogue order");
  list->add_option("module", module_path, "gauge module file (.gau)")->required();

  std::string gauge_name;
  std::vector<std::string> parameter_words;
  auto* show = app.add_subcommand("show", "place one gauge, run a frame, print its elements");
  show->add_option("module", module_path, "gauge module file (.gau)")->required();
  show->add_option("gauge", gauge_name, "gauge name")->required();
  show->add_option("parameters", parameter_words, "the gauge's parameter text");
  std::string png_path;
  show->add_option("--png", png_path, "also draw the gauge at its natural size to this PNG file");

  std::string sheet_path;
  auto* sheet =
      app.add_subcommand("sheet", "draw every gauge of a module at rest on one PNG sheet");
  sheet->add_option("module", module_path, "gauge module file (.gau)")->required();
  sheet->add_option("-o,--output", sheet_path, "PNG file to write")->required();

  std::string panel_path, window_name, gauges_dir = PANEL_MODULE_DIR, output_path;
  double scale = 1;
  int frame_count = 1;
  std::vector<std::string> settings;
  auto* render = app.add_subcommand(
      "render", "draw a panel window (or every open one, into a folder) from a panel.cfg");
  render->add_option("panel", panel_path, "panel configuration file (panel.cfg)")->required();
  render->add_option("--window", window_name, "the window: IDENT, a panel name or WindowNN");
  render->add_option("--scale", scale, "pixels per design unit (1)")->check(CLI::Range(0.01, 16.0));
  render->add_option("--set", settings, "a variable before the frames: TOKEN=VALUE or NAME=VALUE");
  render->add_option("--frames", frame_count, "frames to run before drawing (1)")
      ->check(CLI::Range(0, 100000));
  render->add_option("--gauges", gauges_dir, "folder of the .gau modules (the build's modules)");
  render
      ->add_option("-o,--output", output_path,
                   "PNG file (with --window), or folder for every open window")
      ->required();

  std::string scenario_path;
  auto* run = app.add_subcommand("run", "run a scenario file and print what the panel does");
  run->add_option("scenario", scenario_path, "scenario file")->required();
  std::string module_dir;
  run->add_option("--module-dir", module_dir, "folder that relative module paths start from");

  auto* help = app.add_subcommand("help", "print every scenario command with its usage");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  if (*help) {
    std::cout << "Scenario commands (one a line; '#' starts a comment line; numbers are\n"
                 "decimal or 0x-hex):\n";
    panelbench::print_scenario_commands(std::cout);
    return 0;
  }

  if ((*show && !png_path.empty()) || *sheet || *render) {
#if !defined(PANELBENCH_DRAWS)
    std::fprintf(stderr, "panelbench: %s\n", kNoDrawing);
    return 1;
#endif
  }

  try {
    panelbench::Host host;
    if (*list) {
      panelbench::Module& module = host.load(module_path);
      int number = 0;
      for (GAUGEHDR* g : module.gauges()) {
        uint32_t help = panelbench::catalogue_help_id(*g);
        std::printf("%2d  %-26s %4u mm  %s\n", ++number, g->gauge_name ? g->gauge_name : "?",
                    g->size_x_mm, help ? std::to_string(help).c_str() : "-");
      }
      return 0;
    }
    if (*show) {
      panelbench::Module& module = host.load(module_path);
      std::string parameters;
      for (const std::string& word : parameter_words)
        parameters += (parameters.empty() ? "" : " ") + word;
      panelbench::Placement& placement = host.add(module, gauge_name, parameters);
      host.frame();
      std::printf("%s (%d x %d pixels)\n", gauge_name.c_str(), placement.size().x,
                  placement.size().y);
      panelbench::print_elements(host, placement, std::cout);
#if defined(PANELBENCH_DRAWS)
      if (!png_path.empty()) {
        std::vector<panelbench::MissingBitmap> missing;
        panelbench::Surface picture = panelbench::render_placement(host, placement, &missing);
        return write_picture(picture, png_path, module_path, missing);
      }
#endif
      return 0;
    }
    if (*sheet) {
#if defined(PANELBENCH_DRAWS)
      panelbench::Module& module = host.load(module_path);
      std::vector<panelbench::MissingBitmap> missing;
      panelbench::Surface picture = panelbench::contact_sheet(host, module, &missing);
      return write_picture(picture, sheet_path, module_path, missing);
#endif
    }
    if (*render) {
#if defined(PANELBENCH_DRAWS)
      panelbench::LoadedPanel panel = panelbench::load_panel(host, panel_path, gauges_dir);
      for (const std::string& warning : panel.config.warnings)
        std::fprintf(stderr, "panelbench: %s\n", warning.c_str());
      for (const std::string& setting : settings) set_variable(host, setting);
      host.frames(frame_count);
      std::vector<std::pair<const panelbench::PanelWindow*, std::string>> pictures;
      if (!window_name.empty()) {
        const panelbench::PanelWindow* w = panelbench::find_window(panel, window_name);
        if (!w) throw panelbench::BenchError(panel_path + ": no window '" + window_name + "'");
        pictures.emplace_back(w, output_path);
      } else {
        std::filesystem::create_directories(output_path);
        for (const panelbench::PanelWindow& w : panel.config.windows)
          if (!w.ident || host.sim().window_open(*w.ident))
            pictures.emplace_back(
                &w, (std::filesystem::path(output_path) / window_file_name(w)).string());
      }
      std::vector<panelbench::MissingBitmap> missing;
      for (const auto& [w, file] : pictures) {
        panelbench::Surface picture = panelbench::render_window(host, panel, *w, scale, &missing);
        panelbench::write_png(picture.get(), file);
        std::printf("%s: %s\n", w->section.c_str(), file.c_str());
      }
      report_missing(panel_path, missing);
      return missing.empty() ? 0 : 1;
#endif
    }
    return panelbench::run_scenario_file(host, scenario_path, module_dir, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "panelbench: %s\n", e.what());
    return 1;
  }
}
