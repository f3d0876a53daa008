// panelbench: list a module's gauges, show one (and draw it), draw a contact
// sheet of a module, run a scenario file against modules, or list the
// scenario commands.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "bench/bench.h"
#if defined(PANELBENCH_DRAWS)
#include "bench/render/render.h"
#endif

namespace {

// What a build without the renderer answers to a picture command.
constexpr const char* kNoDrawing = "this build of panelbench does not draw (no renderer on Windows)";

#if defined(PANELBENCH_DRAWS)
// One line on stderr per element drawn without its bitmap.
void report_missing(const std::string& module, const std::vector<panelbench::MissingBitmap>& missing) {
  for (const auto& m : missing)
    std::fprintf(stderr, "panelbench: %s: gauge %s element %zu: no bitmap %u\n", module.c_str(),
                 m.gauge.c_str(), m.element, m.bitmap);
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
  auto* sheet = app.add_subcommand("sheet", "draw every gauge of a module at rest on one PNG sheet");
  sheet->add_option("module", module_path, "gauge module file (.gau)")->required();
  sheet->add_option("-o,--output", sheet_path, "PNG file to write")->required();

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

  if ((*show && !png_path.empty()) || *sheet) {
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
        panelbench::write_png(picture.get(), png_path);
        report_missing(module_path, missing);
        return missing.empty() ? 0 : 1;
      }
#endif
      return 0;
    }
    if (*sheet) {
#if defined(PANELBENCH_DRAWS)
      panelbench::Module& module = host.load(module_path);
      std::vector<panelbench::MissingBitmap> missing;
      panelbench::Surface picture = panelbench::contact_sheet(host, module, &missing);
      panelbench::write_png(picture.get(), sheet_path);
      report_missing(module_path, missing);
      return missing.empty() ? 0 : 1;
#endif
    }
    return panelbench::run_scenario_file(host, scenario_path, module_dir, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "panelbench: %s\n", e.what());
    return 1;
  }
}
