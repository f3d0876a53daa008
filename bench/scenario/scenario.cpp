// Scenario files. One table lists every command with its usage, what it does
// and the handler the runner dispatches to; `panelbench help` prints it.
#include "bench/scenario/scenario.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "bench/scenario/runner.h"

namespace panelbench {

namespace {

// Used as a row's most, it puts no upper limit on the number of words, since a vector's size never
// exceeds SIZE_MAX.
constexpr size_t kAny = SIZE_MAX;

// One row of the command table: the name a script line starts with, the usage and description that
// help and usage errors print, and the bounds on the word count that line checks before the
// handler runs.
struct Command {
  const char* name;
  const char* arguments;
  size_t least, most;  // words after the command
  // Several names share one handler (click and rclick, set and seti, fail and repair, the platform
  // pairs), so such a handler has to tell them apart by l.command.
  void (Runner::*run)(const Line&);
  const char* description;
};

// clang-format off
const Command commands[] = {
  // name             usage                           least most  handler                 what it does
  {"module",          "NAME PATH",                    2,    2,    &Runner::load_module,   "load a module (a relative PATH starts at --module-dir)"},
  {"window",          "IDENT [open]",                 1,    2,    &Runner::define_window, "a panel window the configuration defines, closed or open"},
  {"panel",           "PANEL.cfg",                    1,    kAny, &Runner::panel,         "load a panel configuration (modules from --module-dir); its gauges are WindowNN.gaugeNN"},
  {"place",           "ID MODULE GAUGE [PARAMETERS]", 3,    kAny, &Runner::place,         "place and install a gauge with the text after its name"},
  {"remove",          "ID",                           1,    1,    &Runner::remove,        "remove a placement (disconnect and kill)"},
  {"install",         "ID",                           1,    1,    &Runner::install,       "install a removed placement again"},
  {"click",           "ID X Y",                       3,    3,    &Runner::click,         "left click at a gauge pixel; the line ends with what the area returned"},
  {"rclick",          "ID X Y",                       3,    3,    &Runner::click,         "right click at a gauge pixel"},
  {"press",           "ID X Y",                       3,    3,    &Runner::press,         "press and hold the left button; frames then send repeats"},
  {"drag",            "ID X Y",                       3,    3,    &Runner::drag,          "drag the held button to a point (none held there: start a left drag)"},
  {"release",         "",                             0,    0,    &Runner::release,       "let go of the held button"},
  {"tooltip",         "ID X Y",                       3,    3,    &Runner::tooltip,       "print the help id shown at a point"},
  {"cursor",          "ID X Y",                       3,    3,    &Runner::cursor,        "print the cursor shown at a point"},
  {"set",             "TOKEN|NAME VALUE",             2,    2,    &Runner::set,           "set a variable to a real (NAME: a named variable)"},
  {"seti",            "TOKEN|NAME VALUE",             2,    2,    &Runner::set,           "set a variable to an integer"},
  {"get",             "TOKEN|NAME",                   1,    1,    &Runner::get,           "print a variable as a real"},
  {"geti",            "TOKEN|NAME",                   1,    1,    &Runner::get,           "print a variable as an integer"},
  {"aircraft",        "STATE",                        1,    1,    &Runner::aircraft,      "start the simulated aircraft in a state (cold-and-dark, ready-for-takeoff, cruise, approach)"},
  {"ramp",            "TOKEN|NAME FROM TO FRAMES",    4,    4,    &Runner::ramp,          "move a variable linearly to TO, one step a frame"},
  {"frames",          "N",                            1,    1,    &Runner::frames,        "run N frames (18 a second)"},
  {"fail",            "KEY",                          1,    1,    &Runner::fail,          "set a failure key"},
  {"repair",          "KEY",                          1,    1,    &Runner::fail,          "clear a failure key"},
  {"select",          "N",                            1,    1,    &Runner::select,        "the radio-tuning selection (0: none); show marks the highlights"},
  {"show",            "ID [records]",                 1,    2,    &Runner::show,          "print what every element of a placement shows (records: and each element's whole record)"},
  {"mouse",           "ID",                           1,    1,    &Runner::mouse_map,     "print a placement's mouse areas in list order, children indented under their parent"},
  {"render",          "ID|window IDENT FILE.png",     2,    3,    &Runner::render,        "draw a placement at its natural size, or a panel window, to a PNG file (beside the scenario)"},
  {"watch",           "sounds [TOKEN...]",            1,    kAny, &Runner::watch,         "print each sound that starts, with the tokens' values"},
  {"folder",          "PATH",                         1,    kAny, &Runner::folder,        "native modules: the simulator's folder (beside the scenario), set before loading"},
  {"executable",      "NAME",                         1,    kAny, &Runner::executable,    "native modules: the simulator's executable name (fs9)"},
  {"window-class",    "NAME",                         1,    kAny, &Runner::window_class,  "native modules: a window class that exists"},
  {"no-window-class", "NAME",                         1,    kAny, &Runner::window_class,  "native modules: a window class that does not (FS98MAIN exists)"},
  {"wave",            "ID FILE|none|module",          2,    kAny, &Runner::wave,          "native modules: a wave from a .wav file (beside the scenario), none, or the module's"},
  {"sound-fail",      "OPERATION [N]",                1,    kAny, &Runner::platform_fail, "native modules: a sound operation fails from its Nth call from now (1)"},
  {"sound-repair",    "OPERATION",                    1,    kAny, &Runner::platform_fail, "native modules: the operation works again"},
  {"platform-fail",   "OPERATION [N]",                1,    kAny, &Runner::platform_fail, "native modules: a platform operation fails from its Nth call from now (1)"},
  {"platform-repair", "OPERATION",                    1,    kAny, &Runner::platform_fail, "native modules: the operation works again"},
  {"trace",           "sound|text|files|all|off...",  1,    kAny, &Runner::trace,         "print every platform call of the kinds named as it happens (off: none); see below"},
  {"key",             "EVENT [VALUE]",                1,    kAny, &Runner::key,           "send a key event as the simulator would (EVENT: a number or the name key event lines print)"},
  {"echo",            "TEXT",                         0,    kAny, &Runner::echo,          "print the text"},
  {">",               "TEXT",                         0,    kAny, &Runner::expect,        "expect TEXT as the next line printed (a script with such lines must print exactly them)"},
};
// clang-format on

std::string usage(const Command& c) {
  // The arguments follow after a space only when there are any: "release" stays "release", while
  // "remove" gives "remove ID".
  return std::string(c.name) + (*c.arguments ? std::string(" ") + c.arguments : "");
}

}  // namespace

// A blank line, or one whose first word starts with '#', returns before in_expected_ is looked at,
// so it neither runs anything nor closes a block of expected lines.
void Runner::line(const std::string& text, int number) {
  std::istringstream in(text);
  Line l;
  if (!(in >> l.command) || l.command[0] == '#') return;
  // rest keeps everything after the command as written, including its leading space and inner
  // spacing; args is the same text split on whitespace.
  std::getline(in, l.rest);
  std::istringstream words(l.rest);
  for (std::string w; words >> w;) l.args.push_back(w);
  // The table is searched in order and the first row whose name matches handles the line.
  for (const Command& c : commands) {
    if (l.command != c.name) continue;
    // Any command other than ">" that follows expected lines first closes that block. The earlier
    // commands' printed lines are then checked before this command prints more, while consecutive
    // ">" lines stay in one block.
    if (in_expected_ && c.run != &Runner::expect) end_expected_block();
    // This is set before the handler runs, so every line the handler prints is tagged with this
    // script line and this command.
    printed_.set_script_line(number, l.command);
    try {
      // The count check sits inside the try, so a wrong word count and a handler throwing
      // UsageError end in the same message. For example, "click g1 3" has 2 words against a least
      // of 3 and gives "usage: click ID X Y".
      if (l.args.size() < c.least || l.args.size() > c.most) throw UsageError();
      (this->*c.run)(l);
    } catch (const UsageError&) {
      // Its line is left at 0, so run_scenario reports the line being read.
      throw ScriptError("usage: " + usage(c));
    }
    return;
  }
  // Only a name that matches no row reaches here.
  throw ScriptError("unknown command " + in_quotes(l.command) + " (panelbench help lists them)");
}

// Every usage is padded to the longest one plus two spaces so the descriptions form a column. For
// example, with a longest usage of 30 characters, a 10-character usage is followed by 22 spaces.
void print_scenario_commands(std::ostream& out) {
  size_t width = 0;
  for (const Command& c : commands) width = std::max(width, usage(c).size());
  for (const Command& c : commands) {
    std::string u = usage(c);
    out << "  " << u << std::string(width + 2 - u.size(), ' ') << c.description << "\n";
  }
  // The help text continues past the table with the failable operations and the trace lines, which
  // come from the runner's own lists.
  out << "Sound operations that can fail: " << failing_sound_op_names() << ".\n";
  print_failing_platform_ops(out);
  print_trace_lines(out);
}

// Script lines are numbered from 1, and the first exception of any kind ends the run.
int run_scenario(Host& host, std::istream& script, const std::string& name,
                 const std::string& module_dir, std::ostream& out, std::ostream& err,
                 LogFormat format, const RunWatch& watch) {
  // Wave and render files named by the script are looked up from the folder of `name`.
  Runner runner(host, module_dir, std::filesystem::path(name).parent_path(), out, format);
  // The watch runs before the first line, so its caller can hold the runner for the whole run.
  if (watch) watch(runner);
  std::string text;
  for (int number = 1;; ++number) {
    try {
      // A too-long line throws inside the try, so it is reported with its number like any other
      // bad line.
      switch (read_line(script.rdbuf(), text)) {
        // finish runs only at the end of input. An error it throws is reported at `number`, which
        // is one past the last line read.
        case LineRead::end: runner.finish(); return 0;
        case LineRead::too_long:
          throw ScriptError("line longer than " + std::to_string(kMaxLine) + " characters");
        case LineRead::line: runner.line(text, number); break;
      }
    } catch (const std::exception& e) {
      // Any exception, not only ScriptError, ends the run with a "name:line: message" report.
      auto* script_error = dynamic_cast<const ScriptError*>(&e);
      // A ScriptError that names a nonzero line is reported at that line; anything else is
      // reported at the line being read.
      int at = script_error && script_error->line ? script_error->line : number;
      err << name << ":" << at << ": " << e.what() << "\n";
      // The lines after the first error are never run.
      return 1;
    }
  }
}

int run_scenario_file(Host& host, const std::string& path, const std::string& module_dir,
                      std::ostream& out, std::ostream& err, LogFormat format,
                      const RunWatch& watch) {
  // With the error_code overload, a path that cannot be examined does not throw; is_directory
  // returns false and the open below reports it.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    // A folder is refused here, so it never reaches the line reader.
    err << path << ": a folder, not a scenario file\n";
    return 1;
  }
  // Opening in binary mode keeps the stream from translating newlines, so read_line gets the
  // file's bytes as they are.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << path << ": cannot open the scenario file\n";
    return 1;
  }
  // The path serves as the name, so the error messages and the scenario folder both come from it.
  return run_scenario(host, in, path, module_dir, out, err, format, watch);
}

}  // namespace panelbench
