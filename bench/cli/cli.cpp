// panelbench: list a module's gauges, show one (and draw it), list its
// resources, draw a contact sheet of a module, draw the windows of a panel
// configuration, run a scenario file against modules, or list the scenario
// commands. One table names the subcommands; list, show and resources also
// write JSON.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "bench/bench.h"
#include "bench/input/input.h"
#include "bench/scenario/scenario.h"
#include "bench/sim/flightgear_protocol.h"
#if defined(PANELBENCH_DRAWS)
#include <unistd.h>

#include "bench/film/film.h"
#include "bench/panelcfg/window_picture.h"
#include "bench/render/render.h"
#endif
#if defined(PANELBENCH_FLIES)
#include <sstream>

#include "bench/fly/fly.h"
#include "bench/fly/fly_keys.h"
#endif

namespace {

using namespace panelbench;

#if defined(PANELBENCH_DRAWS)
// Chooses at compile time whether picture commands are available; the handler table picks draw or
// refusal functions from the same macro.
constexpr bool kDraws = true;
#else
constexpr bool kDraws = false;
#endif

// What the subcommands take from the command line; each declares its own.
struct Options {
  // One Options object is shared by every subcommand's declaration. Only the parsed subcommand
  // reads it, so the fields can overlap in meaning between commands.
  std::string module_path;
  std::string gauge_name;
  std::vector<std::string> parameter_words;
  std::string png_path;
  std::string sheet_path;
  std::string panel_path;
  std::string window_name;
  double scale = 1;
  std::vector<std::string> settings;
  // Kept optional so that render_panel can tell a missing --frames from an explicit one and pick
  // its own default.
  std::optional<int> frame_count;
  std::string aircraft;
  // The default is the build's module folder, set through the PANEL_MODULE_DIR macro.
  std::string gauges_dir = PANEL_MODULE_DIR;
  std::string output_path;
  std::string scenario_path;
  std::string module_dir;
  // Left empty unless given, so that fly can size the main window to the screen itself.
  std::optional<double> fly_scale;
  // Empty unless --flightgear appears on the command line. A value, when present, is a HOST:PORT
  // address.
  std::optional<std::string> flightgear;
  bool records = false;
  bool json = false;
  int fps = 30;
  std::string wav_path;
  bool no_captions = false;
};

// The module path is a required positional argument. Every module-reading command declares it
// through this helper, so its wording stays the same across commands.
void module_option(CLI::App& command, Options& o) {
  command.add_option("module", o.module_path, "gauge module file (.gau)")->required();
}

void aircraft_option(CLI::App& command, Options& o) {
  command.add_option("--aircraft", o.aircraft,
                     "start the simulated aircraft in a state before the gauges are placed: " +
                         aircraft_state_names());
}

// The aircraft state the options name, if any.
std::optional<AircraftState> chosen_aircraft(const Options& o) {
  // With no --aircraft given, there is no state and the simulator keeps its default.
  if (o.aircraft.empty()) return std::nullopt;
  std::optional<AircraftState> state = aircraft_state(o.aircraft);
  // An unknown name is an error that lists the valid names, not a silent fallback to the default.
  if (!state)
    throw BenchError("--aircraft: no state '" + o.aircraft + "' (" + aircraft_state_names() + ")");
  return state;
}

// Starts the aircraft the options name, if any.
void start_aircraft(Host& host, const Options& o) {
  // Called before the module loads or any gauge is placed, so gauges start from the chosen state.
  if (std::optional<AircraftState> state = chosen_aircraft(o)) host.sim().start_aircraft(*state);
}

void json_flag(CLI::App& command, Options& o) {
  command.add_flag("--json", o.json, "write one JSON document instead of the prose (docs/json.md)");
}

void module_report_options(CLI::App& command, Options& o) {
  module_option(command, o);
  json_flag(command, o);
}

// The gauge's parameter text may span several words. They are collected here and joined with
// spaces in show_gauge.
void show_options(CLI::App& command, Options& o) {
  module_option(command, o);
  command.add_option("gauge", o.gauge_name, "gauge name")->required();
  command.add_option("parameters", o.parameter_words, "the gauge's parameter text");
  command.add_option("--png", o.png_path,
                     "also draw the gauge at its natural size to this PNG file");
  aircraft_option(command, o);
  command.add_flag("--records", o.records,
                   "after each element's line, a line with its whole record (position, picture "
                   "size, image flags, failures, the kind's own data)");
  json_flag(command, o);
}

void sheet_options(CLI::App& command, Options& o) {
  module_option(command, o);
  command.add_option("-o,--output", o.sheet_path, "PNG file to write")->required();
}

void render_options(CLI::App& command, Options& o) {
  command.add_option("panel", o.panel_path, "panel configuration file (panel.cfg)")->required();
  command.add_option("--window", o.window_name, "the window: IDENT, a panel name or WindowNN");
  // The scale is limited to 0.01..16 pixels per design unit. CLI11 rejects values outside that
  // range at parse time.
  command.add_option("--scale", o.scale, "pixels per design unit (1)")
      ->check(CLI::Range(0.01, 16.0));
  command.add_option("--set", o.settings,
                     "a variable before the frames: TOKEN=VALUE or NAME=VALUE");
  // The default frame count is not set here. render_panel decides it: 1 frame, or 90 when an
  // aircraft state is chosen.
  command
      .add_option("--frames", o.frame_count,
                  "frames to run before drawing (1; with --aircraft 90, five seconds, so that "
                  "lagging needles settle)")
      ->check(CLI::Range(0, 100000));
  aircraft_option(command, o);
  command.add_option("--gauges", o.gauges_dir, "folder of the .gau modules (the build's modules)");
  command
      .add_option("-o,--output", o.output_path,
                  "PNG file (with --window), or folder for every open window")
      ->required();
}

void run_options(CLI::App& command, Options& o) {
  command.add_option("scenario", o.scenario_path, "scenario file")->required();
  command.add_option("--module-dir", o.module_dir, "folder that relative module paths start from");
  command.add_flag("--json", o.json,
                   "write each printed line as a JSON object, one a line (docs/json.md)");
}

void film_options(CLI::App& command, Options& o) {
  command.add_option("scenario", o.scenario_path, "scenario file")->required();
  command.add_option("--window", o.window_name,
                     "the panel window to film: IDENT, a panel name or WindowNN (the scenario's "
                     "panel; its main window unless given; without a panel, the placements)");
  command.add_option("--fps", o.fps, "film frames a second (30)")->check(CLI::Range(1, 120));
  command.add_option("--scale", o.scale, "pixels per design unit (1)")
      ->check(CLI::Range(0.01, 16.0));
  command.add_option("--wav", o.wav_path, "also keep the soundtrack as this WAV file");
  command.add_flag("--no-captions", o.no_captions,
                   "no strip with the simulated time and the last key events under the panel");
  aircraft_option(command, o);
  command.add_option("--module-dir", o.module_dir, "folder that relative module paths start from");
  command.add_option("-o,--output", o.output_path, "MP4 file to write (H.264 and AAC)")->required();
}

void fly_options(CLI::App& command, Options& o) {
  command.add_option("panel", o.panel_path, "panel configuration file (panel.cfg)")->required();
  aircraft_option(command, o);
  command.add_option("--gauges", o.gauges_dir, "folder of the .gau modules (the build's modules)");
  command
      .add_option("--scale", o.fly_scale,
                  "pixels per design unit of the main window (as large as the screen allows, "
                  "at most 1)")
      ->check(CLI::Range(0.1, 4.0));
  // A std::optional destination with expected(0, 1) lets --flightgear appear with or without an
  // address.
  command
      .add_option("--flightgear", o.flightgear,
                  "FlightGear flies the aircraft: its state lines (protocol panelbench-state) "
                  "heard on HOST:PORT, the controls (panelbench-controls) sent to PORT + 1")
      ->expected(0, 1)
      ->default_str(flightgear::kDefaultAddress);
#if defined(PANELBENCH_FLIES)
  // The help footer lists the live keys and mouse behaviour. It is built only in builds with live
  // windows, since print_fly_keys exists only there.
  std::ostringstream keys;
  keys << "Keys (the simulator's defaults for what the panel uses, and the bench's own):\n";
  print_fly_keys(keys);
  keys << "Mouse: left and right clicks, drags and held buttons as the areas take them; a wheel "
          "notch over a stepping area clicks it once; a tooltip after a short hover.";
  command.footer(keys.str());
#endif
}

// The help subcommand takes no options but still needs a declare function to fill the table.
void no_options(CLI::App&, Options&) {}

// What a build without the renderer answers to a picture command.
[[noreturn]] int no_renderer(const Options&) {
  throw BenchError("this build of panelbench does not draw (no renderer on Windows)");
}

#if defined(PANELBENCH_FLIES)
int fly_panel(const Options& o) {
  return fly({o.panel_path, o.gauges_dir, o.aircraft, o.fly_scale, o.flightgear});
}
#else
// What a build without live windows answers to `fly`.
[[noreturn]] int fly_panel(const Options&) {
  throw BenchError("this build of panelbench has no live window (native builds only)");
}
#endif

// Each host is local to its command, so the loaded module and its state go away when the command
// returns.
int list_gauges(const Options& o) {
  Host host;
  Module& module = host.load(o.module_path);
  if (o.json) {
    std::cout << json_line(gauge_list(module)) << "\n";
    return 0;
  }
  int number = 0;
  for (GAUGEHDR* g : module.gauges()) {
    uint32_t help = catalogue_help_id(*g);
    // Gauges are numbered from 1 in catalogue order. A null name prints "?" and a help id of 0
    // prints "-". The temporary string from to_string lasts until printf returns.
    std::printf("%2d  %-26s %4u mm  %s\n", ++number, g->gauge_name ? g->gauge_name : "?",
                g->size_x_mm, help ? std::to_string(help).c_str() : "-");
  }
  return 0;
}

#if defined(PANELBENCH_DRAWS)
// One line on stderr per element drawn without its bitmap.
void report_missing(const std::string& module, const std::vector<MissingBitmap>& missing) {
  for (const auto& m : missing)
    std::fprintf(stderr, "panelbench: %s: gauge %s element %zu: no bitmap %u\n", module.c_str(),
                 m.gauge.c_str(), m.element, m.bitmap);
}

// Writes one picture and reports what it lacks: exit status 1 when anything.
int write_picture(const Surface& picture, const std::string& path, const std::string& module,
                  const std::vector<MissingBitmap>& missing) {
  write_png(picture.get(), path);
  report_missing(module, missing);
  return missing.empty() ? 0 : 1;
}
#endif

int show_gauge(const Options& o) {
  // Refuses --png before loading anything, so a build without a renderer fails before running any
  // module code.
  if (!kDraws && !o.png_path.empty()) no_renderer(o);
  Host host;
  start_aircraft(host, o);
  Module& module = host.load(o.module_path);
  std::string parameters;
  // Joins the words with single spaces, so "a" and "b" become "a b".
  for (const std::string& word : o.parameter_words)
    parameters += (parameters.empty() ? "" : " ") + word;
  Placement& placement = host.add(module, o.gauge_name, parameters);
  // One frame runs before printing, so each element shows an updated value and not its install
  // state.
  host.frame();
  if (o.json) {
    std::cout << json_line(placement_fields(host, placement)) << "\n";
  } else {
    std::printf("%s (%d x %d pixels)\n", o.gauge_name.c_str(), placement.size().x,
                placement.size().y);
    print_elements(host, placement, std::cout, o.records);
  }
#if defined(PANELBENCH_DRAWS)
  // The exit status comes from the picture. A missing bitmap gives status 1 even though the
  // listing itself was printed.
  if (!o.png_path.empty()) {
    std::vector<MissingBitmap> missing;
    Surface picture = render_placement(host, placement, &missing);
    return write_picture(picture, o.png_path, o.module_path, missing);
  }
#endif
  return 0;
}

#if defined(PANELBENCH_DRAWS)
int draw_sheet(const Options& o) {
  Host host;
  Module& module = host.load(o.module_path);
  std::vector<MissingBitmap> missing;
  Surface picture = contact_sheet(host, module, &missing);
  return write_picture(picture, o.sheet_path, o.module_path, missing);
}

// A variable setting of `render --set`: TOKEN=VALUE, the token decimal or
// 0x-hex without a sign; a word starting with a letter names a named variable.
void set_variable(Host& host, const std::string& setting) {
  size_t equals = setting.find('=');
  std::string word = setting.substr(0, equals);
  std::optional<double> value;
  // Without an '=', word is the whole setting and value stays empty, which is reported as an
  // error. For example, "N1=0.5" gives word "N1" and value 0.5.
  if (equals != std::string::npos) value = read_real(setting.substr(equals + 1));
  if (!value) throw BenchError("--set takes TOKEN=VALUE with a number: '" + setting + "'");
  std::optional<Variable> variable;
  // The cast to unsigned char keeps isalnum defined for bytes above 127. An empty word or one
  // starting with punctuation is never looked up.
  if (!word.empty() && std::isalnum(static_cast<unsigned char>(word[0])))
    variable = read_variable(word);
  if (!variable) throw BenchError("--set: not a token or a variable name: '" + word + "'");
  store(host, *variable, *value);
}

// A picture's file name for a window: its title (or ident, or section) with
// anything but letters and digits as '_'.
std::string window_file_name(const PanelWindow& w) {
  // Falls back from title to numeric ident to section name. For example, a title of "Main Panel"
  // becomes "Main_Panel.png".
  std::string name = !w.title.empty() ? w.title : w.ident ? std::to_string(*w.ident) : w.section;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + ".png";
}

// The windows to draw with their files: the one --window names, or every
// open window into the output folder.
std::vector<std::pair<const PanelWindow*, std::string>> pictures_to_draw(const Host& host,
                                                                         const LoadedPanel& panel,
                                                                         const Options& o) {
  std::vector<std::pair<const PanelWindow*, std::string>> pictures;
  if (!o.window_name.empty()) {
    const PanelWindow* w = find_window(panel, o.window_name);
    if (!w) throw BenchError(o.panel_path + ": no window '" + o.window_name + "'");
    // With --window, the output path is the picture file itself, not a folder.
    pictures.emplace_back(w, o.output_path);
    return pictures;
  }
  std::filesystem::create_directories(o.output_path);
  for (const PanelWindow& w : panel.config.windows)
    if (!w.ident || host.sim().window_open(*w.ident))
      pictures.emplace_back(&w,
                            (std::filesystem::path(o.output_path) / window_file_name(w)).string());
  return pictures;
}

int render_panel(const Options& o) {
  Host host;
  start_aircraft(host, o);
  LoadedPanel panel = load_panel(host, o.panel_path, o.gauges_dir);
  for (const std::string& warning : panel.config.warnings)
    std::fprintf(stderr, "panelbench: %s\n", warning.c_str());
  // Settings are stored before the frames run, so the first update already sees them.
  for (const std::string& setting : o.settings) set_variable(host, setting);
  // The 90 frames used with an aircraft state are five seconds at 18 frames a second, which lets
  // lagging needles settle.
  host.frames(o.frame_count.value_or(o.aircraft.empty() ? 1 : 90));
  std::vector<MissingBitmap> missing;
  // One missing-bitmap list collects entries from every window. Any entry makes the exit status 1,
  // even though all the pictures were written.
  for (const auto& [w, file] : pictures_to_draw(host, panel, o)) {
    Surface picture = render_window(host, panel, *w, o.scale, &missing);
    write_png(picture.get(), file);
    std::printf("%s: %s\n", w->section.c_str(), file.c_str());
  }
  report_missing(o.panel_path, missing);
  return missing.empty() ? 0 : 1;
}

int film_scenario(const Options& o) {
  FilmOptions film_options{.scenario_path = o.scenario_path,
                           .module_dir = o.module_dir,
                           .window = o.window_name,
                           .aircraft = chosen_aircraft(o),
                           .fps = o.fps,
                           .scale = o.scale,
                           .output_path = o.output_path,
                           .wav_path = o.wav_path,
                           .captions = !o.no_captions,
                           .progress = isatty(STDERR_FILENO) != 0};
  FilmMade made = film(film_options, std::cerr);
  // The sound suffix is printed only when --wav was given. Otherwise both extra strings are empty.
  std::printf("%s: %llu frames, %d x %d, %.2f s%s%s\n", o.output_path.c_str(),
              (unsigned long long)made.frames, made.width, made.height, made.seconds,
              o.wav_path.empty() ? "" : "; sound: ", o.wav_path.c_str());
  return 0;
}

// These pointers let one handler table serve both builds. Without a renderer, each one points to
// no_renderer, which has the same signature.
constexpr auto kDrawSheet = &draw_sheet;
constexpr auto kRenderPanel = &render_panel;
constexpr auto kFilmScenario = &film_scenario;
#else
constexpr auto kDrawSheet = &no_renderer;
constexpr auto kRenderPanel = &no_renderer;
constexpr auto kFilmScenario = &no_renderer;
#endif

int run_scenario_command(const Options& o) {
  Host host;
  // The scenario runner's own status becomes the process exit status.
  return run_scenario_file(host, o.scenario_path, o.module_dir, std::cout, std::cerr,
                           o.json ? LogFormat::json : LogFormat::prose);
}

int list_resources(const Options& o) {
  Host host;
  Fields resources = module_resources(host.load(o.module_path));
  if (o.json)
    std::cout << json_line(resources) << "\n";
  else
    print_resources(resources, std::cout);
  return 0;
}

int print_help(const Options&) {
  std::cout << "Scenario commands (one a line; '#' starts a comment line; numbers are\n"
               "decimal or 0x-hex):\n";
  print_scenario_commands(std::cout);
  return 0;
}

// Each entry ties a subcommand's name to two functions: one that declares its options on the CLI11
// subcommand, and one handler run with the parsed Options.
struct Subcommand {
  const char* name;
  void (*declare)(CLI::App& command, Options& o);
  int (*run)(const Options& o);
  const char* description;
};

// clang-format off
const Subcommand kSubcommands[] = {
  // name       options                 handler                what it does
  {"list",      &module_report_options, &list_gauges,          "print a module's gauges in catalogue order"},
  {"show",      &show_options,          &show_gauge,           "place one gauge, run a frame, print its elements (and their records)"},
  {"resources", &module_report_options, &list_resources,       "print a module's bitmaps (id, size, bits per pixel) and waves (id, format, length)"},
  {"sheet",     &sheet_options,         kDrawSheet,            "draw every gauge of a module at rest on one PNG sheet"},
  {"render",    &render_options,        kRenderPanel,          "draw a panel window (or every open one, into a folder) from a panel.cfg"},
  {"run",       &run_options,           &run_scenario_command, "run a scenario file and print what the panel does"},
  {"film",      &film_options,          kFilmScenario,         "film a scenario in simulated time, with the sound the modules play, to an MP4"},
  {"fly",       &fly_options,           &fly_panel,            "show a panel.cfg in live windows: mouse, keys, sound, the aircraft in real time"},
  {"help",      &no_options,            &print_help,           "print every scenario command with its usage"},
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"panelbench: a host for flight-simulator gauge modules"};
  // Exactly one subcommand must be given. Anything else is a parse error.
  app.require_subcommand(1);
  // Windows builds would read "/path" as an option; a module path may start with '/'.
  app.allow_windows_style_options(false);
  app.footer("A file whose name starts with '-' goes after -- (list -- -x.gau) or as ./-x.gau.");
  Options options;
  std::vector<CLI::App*> commands;
  for (const Subcommand& s : kSubcommands) {
    commands.push_back(app.add_subcommand(s.name, s.description));
    s.declare(*commands.back(), options);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports parse errors, including requests for help, through exceptions. app.exit prints
    // the message and returns the matching status.
    return app.exit(e);
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    // Only the subcommand that was parsed evaluates true, so only its handler runs.
    if (!*commands[i]) continue;
    try {
      return kSubcommands[i].run(options);
    } catch (const std::exception& e) {
      // A failing command prints one line prefixed with "panelbench:" and exits with status 1, not
      // with an uncaught exception.
      std::fprintf(stderr, "panelbench: %s\n", e.what());
      return 1;
    }
  }
  // Reached only if no subcommand tested true after parsing.
  return 1;
}
