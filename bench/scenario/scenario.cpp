// Scenario files. One table lists every command with its usage, what it does
// and the handler the runner dispatches to; `panelbench help` prints it.
#include "bench/scenario/scenario.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "bench/host/bench_platform.h"
#include "bench/host/element_kinds.h"
#if defined(PANELBENCH_DRAWS)
#include "bench/panelcfg/window_picture.h"
#include "bench/render/render.h"
#endif

namespace panelbench {

namespace {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A line whose words do not fit its command; the message is the command's usage.
struct UsageError {};

// Limits that keep any input from running away: frames run by one line
// (about 15 hours at 18 frames a second), the length of a line, and the size
// of a wave file.
constexpr int32_t kMaxFrames = 1000000;
constexpr size_t kMaxLine = 64 * 1024;
constexpr uintmax_t kMaxWaveBytes = 16 * 1024 * 1024;

// A word of the script in a message, in quotes and cut short when long.
std::string in_quotes(std::string_view word) {
  constexpr size_t kShown = 60;
  if (word.size() <= kShown) return "'" + std::string(word) + "'";
  return "'" + std::string(word.substr(0, kShown)) + "...'";
}

// An integer as scenarios write it: an optional sign, then decimal digits or
// 0x and hex digits. A leading zero is still decimal: "010" is ten. Values
// beyond 32 bits are out of every range the commands take.
std::optional<int64_t> read_integer(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      magnitude > UINT32_MAX)
    return std::nullopt;
  return negative ? -int64_t(magnitude) : int64_t(magnitude);
}

int64_t parse_whole(const std::string& text, const char* what, int64_t low, int64_t high) {
  auto v = read_integer(text);
  if (!v || *v < low || *v > high)
    throw ScriptError(std::string("not ") + what + ": " + in_quotes(text));
  return *v;
}

uint32_t parse_u32(const std::string& text) {
  return static_cast<uint32_t>(parse_whole(text, "a number", 0, UINT32_MAX));
}

int32_t parse_i32(const std::string& text) {
  return static_cast<int32_t>(parse_whole(text, "an integer", INT32_MIN, INT32_MAX));
}

// An integer variable's 32 bits: signed, or a pattern up to 0xFFFFFFFF.
int32_t parse_bits(const std::string& text) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(parse_whole(text, "a 32-bit integer", INT32_MIN, UINT32_MAX)));
}

int32_t parse_frame_count(const std::string& text) {
  return static_cast<int32_t>(parse_whole(text, "a frame count (0 to 1000000)", 0, kMaxFrames));
}

double parse_real(const std::string& text) {
  try {
    size_t used = 0;
    double value = std::stod(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  throw ScriptError("not a number: " + in_quotes(text));
}

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", v);
  return text;
}

std::string real(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// Sound operations a scenario can make fail; freeing and releasing always work.
constexpr SoundOp kFailingSoundOps[] = {
    SoundOp::find_resource, SoundOp::create_device, SoundOp::cooperative_level,
    SoundOp::create_buffer, SoundOp::lock,          SoundOp::unlock,
    SoundOp::set_position,  SoundOp::set_volume,    SoundOp::play,
    SoundOp::status,
};

std::string failing_sound_op_names() {
  std::string names;
  for (SoundOp op : kFailingSoundOps)
    names += (names.empty() ? "" : ", ") + std::string(sound_op_name(op));
  return names;
}

const char* cursor_name(uint32_t cursor) {
  switch (cursor) {
    case CURSOR_NONE: return "none";
    case CURSOR_UPARROW: return "up arrow";
    case CURSOR_DOWNARROW: return "down arrow";
    case CURSOR_HAND: return "hand";
    default: return "?";
  }
}

}  // namespace

// The simulator variables an element reads, by token: " token 662",
// " tokens 870, 871"; nothing when it reads none.
void print_tokens(const ElementState& s, std::ostream& out) {
  const MODULE_VAR* vars[ELEMENT_VALUES] = {};
  size_t count = s.kind->sources(s, vars);
  std::vector<uint32_t> tokens;
  for (size_t i = 0; i < count; ++i)
    if (vars[i]->id != 0) tokens.push_back(vars[i]->id);
  if (tokens.empty()) return;
  out << (tokens.size() == 1 ? " token " : " tokens ");
  for (size_t i = 0; i < tokens.size(); ++i) out << (i ? ", " : "") << tokens[i];
}

void print_elements(const Host& host, const Placement& p, std::ostream& out) {
  for (const ElementState* s : p.elements()) {
    out << "  " << s->index << " " << s->kind->name << " " << s->element->resource_id
        << (s->visible ? "" : " hidden");
    print_tokens(*s, out);
    s->kind->describe(host, *s, out);
    out << "\n";
  }
}

namespace {

// A line split into its command and the words after it; rest is the text
// after the command as written.
struct Line {
  std::string command;
  std::vector<std::string> args;
  std::string rest;
};

// A simulator variable: a token, or a name (a word starting with a letter or
// '_') for the named variables modules bind with initialize_var_by_name.
struct Variable {
  uint32_t token = 0;
  std::string name;
};

class Runner {
 public:
  Runner(Host& host, const std::string& module_dir, std::filesystem::path scenario_dir,
         std::ostream& out)
      : host_(host), module_dir_(module_dir), scenario_dir_(std::move(scenario_dir)), out_(&out) {
    host_.sim().on_key_event = [this](const KeyEvent& e) {
      const char* name = key_event_name(e.id);
      *out_ << stamp() << "key event " << hex(e.id) << (name ? std::string(" (") + name + ")" : "")
            << " value " << static_cast<int32_t>(e.value) << "\n";  // the simulator's are signed
    };
    host_.sim().on_window_change = [this](uint32_t ident, bool open) {
      *out_ << stamp() << "window " << ident << (open ? " opened" : " closed") << "\n";
    };
  }
  ~Runner() {
    host_.sim().on_key_event = nullptr;
    host_.sim().on_window_change = nullptr;
    host_.bench_platform().on_sound_start = nullptr;
    host_.bench_platform().on_file_sound_start = nullptr;
  }

  void line(const std::string& text);

  // The commands, as the table names them.
  void load_module(const Line& l) {
    if (modules_.count(l.args[0]))
      throw ScriptError("module " + in_quotes(l.args[0]) + " exists already");
    std::string path = l.args[1];
    if (!path.empty() && path[0] != '/' && !module_dir_.empty()) path = module_dir_ + "/" + path;
    modules_[l.args[0]] = &host_.load(path);
  }

  void define_window(const Line& l) {
    bool open = l.args.size() > 1;
    if (open && l.args[1] != "open") throw UsageError();
    host_.sim().add_window(parse_u32(l.args[0]), open);
  }

  void place(const Line& l) {
    const std::string& id = l.args[0];
    if (placements_.count(id)) throw ScriptError("placement " + in_quotes(id) + " exists already");
    auto m = modules_.find(l.args[1]);
    if (m == modules_.end()) throw ScriptError("unknown module " + in_quotes(l.args[1]));
    std::string parameters = after_words(l.rest, 3);
    Placement& p = host_.place(*m->second, l.args[2], parameters);
    placements_[id] = &p;
    *out_ << stamp() << "placed " << l.args[2]
          << (parameters.empty() ? "" : " \"" + parameters + "\"") << " as " << id << "\n";
    host_.install(p);
  }

  void remove(const Line& l) { host_.remove(placement(l.args[0])); }
  void install(const Line& l) {
    Placement& p = placement(l.args[0]);
    host_.install(p);
  }

  void click(const Line& l) {
    Placement& p = placement(l.args[0]);
    int x = parse_i32(l.args[1]), y = parse_i32(l.args[2]);
    uint32_t action = l.command == "click" ? MOUSE_LEFTSINGLE : MOUSE_RIGHTSINGLE;
    mouse(l.command + " " + l.args[0] + " at " + point(x, y), "nothing there",
          [&] { return host_.click(p, x, y, action); });
  }

  void press(const Line& l) {
    Placement& p = placement(l.args[0]);
    int x = parse_i32(l.args[1]), y = parse_i32(l.args[2]);
    mouse("press " + l.args[0] + " at " + point(x, y), "nothing there",
          [&] { return host_.press(p, x, y); });
  }

  // Moves a button held on the placement; with none held there, presses one
  // for a left drag at the point.
  void drag(const Line& l) {
    Placement& p = placement(l.args[0]);
    int x = parse_i32(l.args[1]), y = parse_i32(l.args[2]);
    std::string what = "drag " + l.args[0] + " to " + point(x, y);
    if (host_.held_placement() == &p)
      mouse(what, "the held area takes no drags", [&] { return host_.drag(x, y); });
    else
      mouse(what, "nothing there takes drags",
            [&] { return host_.press(p, x, y, MOUSE_LEFTDRAG); });
  }

  void release(const Line&) {
    say("release");
    host_.release();
  }

  void tooltip(const Line& l) {
    Placement& p = placement(l.args[0]);
    int x = parse_i32(l.args[1]), y = parse_i32(l.args[2]);
    uint32_t help = host_.tooltip_at(p, x, y);
    say("tooltip " + l.args[0] + " at " + point(x, y) + ": " +
        (help ? std::to_string(help) : "none"));
  }

  void cursor(const Line& l) {
    Placement& p = placement(l.args[0]);
    int x = parse_i32(l.args[1]), y = parse_i32(l.args[2]);
    uint32_t c = host_.cursor_at(p, x, y);
    say("cursor " + l.args[0] + " at " + point(x, y) + ": " + std::to_string(c) + " (" +
        cursor_name(c) + ")");
  }

  void set(const Line& l) {
    Variable v = variable(l.args[0]);
    if (l.command == "set")
      store(v, parse_real(l.args[1]));
    else
      store_integer(v, parse_bits(l.args[1]));
  }

  void get(const Line& l) {
    Variable v = variable(l.args[0]);
    VAR_VALUE value = v.name.empty() ? host_.sim().raw(v.token) : host_.sim().named(v.name);
    auto low_bits = static_cast<uint32_t>(value.bits);
    std::string shown = l.command == "get" ? real(std::bit_cast<double>(value.bits))
                                           : std::to_string(static_cast<int32_t>(low_bits));
    const auto& bound = host_.sim().named_bindings();
    bool unbound = !v.name.empty() && std::find(bound.begin(), bound.end(), v.name) == bound.end();
    say((v.name.empty() ? hex(v.token) : v.name) + " = " + shown + (unbound ? " (not bound)" : ""));
  }

  void ramp(const Line& l) {
    Variable v = variable(l.args[0]);
    double from = parse_real(l.args[1]);
    double to = parse_real(l.args[2]);
    int32_t n = parse_frame_count(l.args[3]);
    for (int32_t i = 1; i <= n; ++i) {
      store(v, from + (to - from) * i / n);
      host_.frame();
    }
  }

  void frames(const Line& l) { host_.frames(parse_frame_count(l.args[0])); }

  void fail(const Line& l) { host_.sim().set_failure(parse_u32(l.args[0]), l.command == "fail"); }

  void select(const Line& l) { host_.sim().set_radio_selection(parse_u32(l.args[0])); }

  void show(const Line& l) { print_elements(host_, placement(l.args[0]), *out_); }

  // panel PANEL.cfg: a panel configuration loaded into the host, its modules
  // from --module-dir; its placements are named WindowNN.gaugeNN.
  void panel(const Line& l) {
    if (panel_) throw ScriptError("a panel is loaded already");
    std::filesystem::path file = scenario_dir_ / after_words(l.rest, 0);
    panel_ = std::make_unique<LoadedPanel>(load_panel(host_, file.string(), module_dir_));
    for (const std::string& warning : panel_->config.warnings) say("warning: " + warning);
    for (const PanelPlacement& p : panel_->placements) placements_[p.name()] = p.placement;
    say("panel " + file.string() + ": " + std::to_string(panel_->config.windows.size()) +
        " windows, " + std::to_string(panel_->placements.size()) + " gauges");
  }

  // render ID FILE.png: the placement at its natural size; render window
  // IDENT FILE.png: a window of the loaded panel at its design size. The file
  // is taken relative to the scenario file's folder, like wave files.
  void render(const Line& l) {
    bool window = l.args.size() == 3 && l.args[0] == "window";
    if (l.args.size() != 2 && !window) throw UsageError();
    std::filesystem::path file = scenario_dir_ / l.args.back();
#if defined(PANELBENCH_DRAWS)
    std::vector<MissingBitmap> missing;
    Surface picture;
    if (window) {
      if (!panel_) throw ScriptError("no panel loaded (panel PANEL.cfg)");
      const PanelWindow* w = find_window(*panel_, l.args[1]);
      if (!w) throw ScriptError("the panel has no window " + in_quotes(l.args[1]));
      picture = render_window(host_, *panel_, *w, 1, &missing);
    } else {
      picture = render_placement(host_, placement(l.args[0]), &missing);
    }
    write_png(picture.get(), file.string());
    say("rendered " + l.args[window ? 1 : 0] + " to " + l.args.back());
    for (const MissingBitmap& m : missing)
      say("missing bitmap " + std::to_string(m.bitmap) + " of element " +
          std::to_string(m.element) + " of " + m.gauge);
#else
    if (!window) placement(l.args[0]);
    (void)file;
    throw ScriptError("this build of panelbench does not draw (no renderer on Windows)");
#endif
  }

  // Native modules: each sound that starts, with the tokens' values then. A
  // resource sound is named by its id, a file by its path inside the folder.
  void watch(const Line& l) {
    if (l.args[0] != "sounds") throw UsageError();
    std::vector<uint32_t> tokens;
    for (size_t i = 1; i < l.args.size(); ++i) tokens.push_back(parse_u32(l.args[i]));
    auto print = [this, tokens](const std::string& sound) {
      *out_ << stamp() << "sound " << sound << " starts";
      for (uint32_t t : tokens) *out_ << "; " << hex(t) << " = " << host_.sim().get(t);
      *out_ << "\n";
    };
    host_.bench_platform().on_sound_start = [print](uint32_t wave_id) {
      print(std::to_string(wave_id));
    };
    host_.bench_platform().on_file_sound_start = [this, print](const std::string& path) {
      bool inside = !folder_.empty() && path.compare(0, folder_.size(), folder_) == 0;
      print(inside ? path.substr(folder_.size()) : path);
    };
  }

  // The simulator's folder (beside the scenario), which modules take as their
  // current directory when they load.
  void folder(const Line& l) {
    folder_ = std::filesystem::absolute(scenario_dir_ / after_words(l.rest, 0))
                  .lexically_normal()
                  .string();
    native_platform(l).set_current_directory(folder_);
  }

  void executable(const Line& l) { native_platform(l).set_executable_name(after_words(l.rest, 0)); }

  void window_class(const Line& l) {
    std::string name = after_words(l.rest, 0);
    if (l.command == "window-class")
      native_platform(l).add_window_class(name);
    else
      native_platform(l).remove_window_class(name);
  }

  void wave(const Line& l) {
    BenchPlatform& platform = native_platform(l);
    uint32_t id = parse_u32(l.args[0]);
    std::string file = after_words(l.rest, 1);
    if (file == "none")
      platform.remove_wave(id);
    else if (file == "module")
      platform.restore_wave(id);
    else
      platform.replace_wave(id, read_wave_file(scenario_dir_ / file));
  }

  // The operation's name may be several words; sound-fail may end with the
  // call, counted from now, from which it fails (1 unless given).
  void sound_fail(const Line& l) {
    BenchPlatform& platform = native_platform(l);
    std::vector<std::string> words = l.args;
    uint32_t from = 1;
    if (l.command == "sound-fail" && words.size() > 1 && read_integer(words.back())) {
      from = static_cast<uint32_t>(
          parse_whole(words.back(), "a call number (1 or more)", 1, UINT32_MAX));
      words.pop_back();
    }
    SoundOp op = sound_op(words);
    if (l.command == "sound-fail")
      platform.fail(op, from - 1);
    else
      platform.repair(op);
  }

  void echo(const Line& l) { *out_ << after_words(l.rest, 0) << "\n"; }

 private:
  // The text after the first n words, as written, without the spaces around.
  static std::string after_words(const std::string& text, int n) {
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
      pos = text.find_first_not_of(" \t", pos);
      pos = text.find_first_of(" \t", pos);
      if (pos == std::string::npos) return {};
    }
    pos = text.find_first_not_of(" \t\r", pos);
    if (pos == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(pos, end - pos + 1);
  }

  static std::string point(int x, int y) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", x, y);
    return text;
  }

  void say(const std::string& text) { *out_ << stamp() << text << "\n"; }

  // A mouse action's line tells its outcome: nothing took it, or what the
  // area's mouse function returned (an area that only sends a key event
  // returns nothing). What the action caused follows it.
  template <typename Act>
  void mouse(const std::string& what, const char* missed, Act act) {
    std::ostringstream caused;
    std::ostream* line_out = std::exchange(out_, &caused);
    uint64_t calls = host_.mouse_calls();
    bool acted = false;
    try {
      acted = act();
    } catch (...) {
      out_ = line_out;
      throw;
    }
    out_ = line_out;
    std::string outcome;
    if (!acted)
      outcome = std::string(": ") + missed;
    else if (host_.mouse_calls() != calls)
      outcome = ": returned " + std::to_string(host_.last_mouse_result());
    say(what + outcome);
    *out_ << caused.str();
  }

  Placement& placement(const std::string& id) {
    auto p = placements_.find(id);
    if (p == placements_.end()) throw ScriptError("unknown placement " + in_quotes(id));
    return *p->second;
  }

  static Variable variable(const std::string& word) {
    unsigned char first = static_cast<unsigned char>(word[0]);
    if (std::isalpha(first) || first == '_') return {0, word};
    return {parse_u32(word), {}};
  }

  // A named variable holds what the token of the same command would.
  void store(const Variable& v, double value) {
    VAR_VALUE named{};
    named.n = value;
    if (v.name.empty())
      host_.sim().set(v.token, value);
    else
      host_.sim().set_named(v.name, named);
  }

  void store_integer(const Variable& v, int32_t value) {
    VAR_VALUE named{};
    named.bits = static_cast<uint32_t>(value);
    if (v.name.empty())
      host_.sim().set_int(v.token, value);
    else
      host_.sim().set_named(v.name, named);
  }

  // The platform knobs reach only native modules: the Windows build's modules
  // use the system's windows, resources and sound.
  BenchPlatform& native_platform(const Line& l) {
#if defined(_WIN32)
    throw ScriptError(l.command + ": only native modules use the bench's platform");
#else
    (void)l;
    return host_.bench_platform();
#endif
  }

  std::vector<unsigned char> read_wave_file(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
      throw ScriptError("no such file: " + in_quotes(path.string()));
    uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxWaveBytes)
      throw ScriptError("not a wave of at most 16 MiB: " + in_quotes(path.string()));
    std::vector<unsigned char> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
      throw ScriptError("cannot read " + in_quotes(path.string()));
    return bytes;
  }

  static SoundOp sound_op(const std::vector<std::string>& words) {
    std::string name;
    for (const std::string& w : words) name += (name.empty() ? "" : " ") + w;
    for (SoundOp op : kFailingSoundOps)
      if (name == sound_op_name(op)) return op;
    throw ScriptError("not a sound operation that can fail: " + in_quotes(name) + " (" +
                      failing_sound_op_names() + ")");
  }

  std::string stamp() const {
    char text[32];
    std::snprintf(text, sizeof text, "[%5" PRIu64 "] ", host_.frame_count());
    return text;
  }

  Host& host_;
  std::string module_dir_;
  std::filesystem::path scenario_dir_;
  // The simulator's folder, when set.
  std::string folder_;
  std::ostream* out_;  // while a mouse action runs, what it causes waits
  std::map<std::string, Module*> modules_;
  std::map<std::string, Placement*> placements_;
  std::unique_ptr<LoadedPanel> panel_;
};

constexpr size_t kAny = SIZE_MAX;

struct Command {
  const char* name;
  const char* arguments;
  size_t least, most;  // words after the command
  void (Runner::*run)(const Line&);
  const char* description;
};

// clang-format off
const Command commands[] = {
  // name, arguments, words after the command (least, most), handler; what it does
  {"module",          "NAME PATH",                    2, 2,    &Runner::load_module,
   "load a module (a relative PATH starts at --module-dir)"},
  {"window",          "IDENT [open]",                 1, 2,    &Runner::define_window,
   "a panel window the configuration defines, closed or open"},
  {"panel",           "PANEL.cfg",                    1, kAny, &Runner::panel,
   "load a panel configuration (modules from --module-dir); its gauges are WindowNN.gaugeNN"},
  {"place",           "ID MODULE GAUGE [PARAMETERS]", 3, kAny, &Runner::place,
   "place and install a gauge with the text after its name"},
  {"remove",          "ID",                           1, 1,    &Runner::remove,
   "remove a placement (disconnect and kill)"},
  {"install",         "ID",                           1, 1,    &Runner::install,
   "install a removed placement again"},
  {"click",           "ID X Y",                       3, 3,    &Runner::click,
   "left click at a gauge pixel; the line ends with what the area returned"},
  {"rclick",          "ID X Y",                       3, 3,    &Runner::click,
   "right click at a gauge pixel"},
  {"press",           "ID X Y",                       3, 3,    &Runner::press,
   "press and hold the left button; frames then send repeats"},
  {"drag",            "ID X Y",                       3, 3,    &Runner::drag,
   "drag the held button to a point (none held there: start a left drag)"},
  {"release",         "",                             0, 0,    &Runner::release,
   "let go of the held button"},
  {"tooltip",         "ID X Y",                       3, 3,    &Runner::tooltip,
   "print the help id shown at a point"},
  {"cursor",          "ID X Y",                       3, 3,    &Runner::cursor,
   "print the cursor shown at a point"},
  {"set",             "TOKEN|NAME VALUE",             2, 2,    &Runner::set,
   "set a variable to a real (NAME: a named variable)"},
  {"seti",            "TOKEN|NAME VALUE",             2, 2,    &Runner::set,
   "set a variable to an integer"},
  {"get",             "TOKEN|NAME",                   1, 1,    &Runner::get,
   "print a variable as a real"},
  {"geti",            "TOKEN|NAME",                   1, 1,    &Runner::get,
   "print a variable as an integer"},
  {"ramp",            "TOKEN|NAME FROM TO FRAMES",    4, 4,    &Runner::ramp,
   "move a variable linearly to TO, one step a frame"},
  {"frames",          "N",                            1, 1,    &Runner::frames,
   "run N frames (18 a second)"},
  {"fail",            "KEY",                          1, 1,    &Runner::fail,
   "set a failure key"},
  {"repair",          "KEY",                          1, 1,    &Runner::fail,
   "clear a failure key"},
  {"select",          "N",                            1, 1,    &Runner::select,
   "the radio-tuning selection (0: none); show marks the highlights"},
  {"show",            "ID",                           1, 1,    &Runner::show,
   "print what every element of a placement shows"},
  {"render",          "ID|window IDENT FILE.png",     2, 3,    &Runner::render,
   "draw a placement at its natural size, or a panel window, to a PNG file (beside the scenario)"},
  {"watch",           "sounds [TOKEN...]",            1, kAny, &Runner::watch,
   "print each sound that starts, with the tokens' values"},
  {"folder",          "PATH",                         1, kAny, &Runner::folder,
   "native modules: the simulator's folder (beside the scenario), set before loading"},
  {"executable",      "NAME",                         1, kAny, &Runner::executable,
   "native modules: the simulator's executable name (fs9)"},
  {"window-class",    "NAME",                         1, kAny, &Runner::window_class,
   "native modules: a window class that exists"},
  {"no-window-class", "NAME",                         1, kAny, &Runner::window_class,
   "native modules: a window class that does not (FS98MAIN exists)"},
  {"wave",            "ID FILE|none|module",          2, kAny, &Runner::wave,
   "native modules: a wave from a .wav file (beside the scenario), none, or the module's"},
  {"sound-fail",      "OPERATION [N]",                1, kAny, &Runner::sound_fail,
   "native modules: a sound operation fails from its Nth call from now (1)"},
  {"sound-repair",    "OPERATION",                    1, kAny, &Runner::sound_fail,
   "native modules: the operation works again"},
  {"echo",            "TEXT",                         0, kAny, &Runner::echo,
   "print the text"},
};
// clang-format on

std::string usage(const Command& c) {
  return std::string(c.name) + (*c.arguments ? std::string(" ") + c.arguments : "");
}

void Runner::line(const std::string& text) {
  std::istringstream in(text);
  Line l;
  if (!(in >> l.command) || l.command[0] == '#') return;
  std::getline(in, l.rest);
  std::istringstream words(l.rest);
  for (std::string w; words >> w;) l.args.push_back(w);
  for (const Command& c : commands) {
    if (l.command != c.name) continue;
    try {
      if (l.args.size() < c.least || l.args.size() > c.most) throw UsageError();
      (this->*c.run)(l);
    } catch (const UsageError&) {
      throw ScriptError("usage: " + usage(c));
    }
    return;
  }
  throw ScriptError("unknown command " + in_quotes(l.command) + " (panelbench help lists them)");
}

enum class Read { line, end, too_long };

// One line without its end of line; a line over the limit is not read on.
Read read_line(std::streambuf* in, std::string& text) {
  text.clear();
  if (!in) return Read::end;
  bool any = false;
  for (int c; (c = in->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return Read::line;
    if (text.size() == kMaxLine) return Read::too_long;
    text.push_back(static_cast<char>(c));
  }
  return any ? Read::line : Read::end;
}

}  // namespace

void print_scenario_commands(std::ostream& out) {
  size_t width = 0;
  for (const Command& c : commands) width = std::max(width, usage(c).size());
  for (const Command& c : commands) {
    std::string u = usage(c);
    out << "  " << u << std::string(width + 2 - u.size(), ' ') << c.description << "\n";
  }
  out << "Sound operations that can fail: " << failing_sound_op_names() << ".\n";
}

int run_scenario(Host& host, std::istream& script, const std::string& name,
                 const std::string& module_dir, std::ostream& out, std::ostream& err) {
  Runner runner(host, module_dir, std::filesystem::path(name).parent_path(), out);
  std::string text;
  for (int number = 1;; ++number) {
    try {
      switch (read_line(script.rdbuf(), text)) {
        case Read::end: return 0;
        case Read::too_long:
          throw ScriptError("line longer than " + std::to_string(kMaxLine) + " characters");
        case Read::line: runner.line(text); break;
      }
    } catch (const std::exception& e) {
      err << name << ":" << number << ": " << e.what() << "\n";
      return 1;
    }
  }
}

int run_scenario_file(Host& host, const std::string& path, const std::string& module_dir,
                      std::ostream& out, std::ostream& err) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    err << path << ": a folder, not a scenario file\n";
    return 1;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << path << ": cannot open the scenario file\n";
    return 1;
  }
  return run_scenario(host, in, path, module_dir, out, err);
}

}  // namespace panelbench
