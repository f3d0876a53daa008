// The scenario runner: one handler per command (the command table in
// scenario.cpp names them), what the commands print, and the check of that
// against the lines a scenario says it prints.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "bench/host/bench_platform.h"
#include "bench/input/input.h"
#include "bench/panelcfg/panelcfg.h"

namespace panelbench {

// A bad line: the runner stops with "name:line: message", the line being the
// one read unless the error names another.
struct ScriptError : std::runtime_error {
  explicit ScriptError(const std::string& message, int line = 0)
      : std::runtime_error(message), line(line) {}
  int line;
};

// A line whose words do not fit its command; the message is the command's usage.
struct UsageError {};

// Limits that keep any input from running away: frames run by one line
// (about 15 hours at 18 frames a second), the size of a wave file.
constexpr int32_t kMaxFrames = 1000000;
constexpr uintmax_t kMaxWaveBytes = 16 * 1024 * 1024;

// A line split into its command and the words after it; rest is the text
// after the command as written.
struct Line {
  std::string command;
  std::vector<std::string> args;
  std::string rest;
};

// A printed line's fields for the JSON log, in the order they are set.
using LogFields = nlohmann::ordered_json;

// What the commands print: passed on to the output a line at a time as it
// comes (as prose, or as JSON objects), and kept, with the number of the
// script line that printed it, until expected lines check it. A line's kind
// and fields are set just before it is printed; a line printed without them
// is of the printing command's kind.
class Printed : public std::streambuf {
 public:
  struct PrintedLine {
    std::string text;
    int script_line;
  };
  // One line as the output takes it: its frame, kind and fields.
  struct Entry {
    std::string text;
    uint64_t frame;
    std::string kind;
    LogFields fields;
  };
  Printed(std::ostream& out, LogFormat format, std::function<uint64_t()> frame)
      : out_(out), format_(format), frame_(std::move(frame)) {}
  void set_script_line(int number, const std::string& command) {
    script_line_ = number;
    command_ = command;
  }
  void set_fields(std::string kind, LogFields fields) {
    kind_ = std::move(kind);
    fields_ = std::move(fields);
  }
  std::deque<PrintedLine>& unchecked() { return unchecked_; }
  // Lines printed while holding wait, in order, until taken and put.
  void hold() { holding_ = true; }
  std::vector<Entry> take_held();
  void put(const Entry& entry);

 protected:
  int_type overflow(int_type c) override;

 private:
  std::ostream& out_;
  LogFormat format_;
  std::function<uint64_t()> frame_;
  int script_line_ = 0;
  std::string command_;
  std::string partial_;
  std::string kind_;
  LogFields fields_;
  bool holding_ = false;
  std::vector<Entry> held_;
  std::deque<PrintedLine> unchecked_;
};

class Runner {
 public:
  Runner(Host& host, const std::string& module_dir, std::filesystem::path scenario_dir,
         std::ostream& out, LogFormat format = LogFormat::prose);
  ~Runner();

  // Runs one line of the script, line number `number`.
  void line(const std::string& text, int number);
  // At the end of the script: what is printed and not checked yet is a
  // difference, once the script has expected lines.
  void finish();
  // The panel configuration the script has loaded, or null.
  const LoadedPanel* loaded_panel() const { return panel_.get(); }

  // The commands, as the table names them.
  void load_module(const Line& l);
  void define_window(const Line& l);
  void place(const Line& l);
  void remove(const Line& l);
  void install(const Line& l);
  void click(const Line& l);
  void press(const Line& l);
  void drag(const Line& l);
  void release(const Line& l);
  void tooltip(const Line& l);
  void cursor(const Line& l);
  void set(const Line& l);
  void get(const Line& l);
  void ramp(const Line& l);
  void frames(const Line& l);
  void fail(const Line& l);
  void select(const Line& l);
  void show(const Line& l);
  void aircraft(const Line& l);
  void mouse_map(const Line& l);
  void panel(const Line& l);
  void render(const Line& l);
  void echo(const Line& l);
  void expect(const Line& l);
  // The bench platform's knobs (platform_knobs.cpp).
  void watch(const Line& l);
  void folder(const Line& l);
  void executable(const Line& l);
  void window_class(const Line& l);
  void wave(const Line& l);
  void platform_fail(const Line& l);
  // Platform calls and key events (platform_trace.cpp).
  void trace(const Line& l);
  void key(const Line& l);

 private:
  // The text after the first n words, as written, without the spaces around.
  static std::string after_words(const std::string& text, int n);
  void say(const std::string& text);
  // A line of the given kind and fields.
  void say(const std::string& text, std::string kind, LogFields fields);
  void print_trace(const PlatformCall& call);
  template <typename Act>
  void mouse(const std::string& what, const char* missed, Act act);
  // The placement and point of a "ID X Y" line.
  struct Point {
    Placement& placement;
    int x, y;
  };
  Point point_on(const Line& l);
  Placement& placement(const std::string& id);
  void store_integer(const Variable& v, int32_t value);
  std::vector<unsigned char> read_wave_file(const std::filesystem::path& path);
  // Expected lines end where a command follows them; what the commands
  // before printed and no expected line took is a difference.
  void end_expected_block();
  std::string stamp() const;

  Host& host_;
  std::string module_dir_;
  std::filesystem::path scenario_dir_;
  // The simulator's folder, when set.
  std::string folder_;
  Printed printed_;
  std::ostream printed_out_;
  std::ostream* out_;
  bool expects_ = false;      // the script has expected lines
  bool in_expected_ = false;  // the last command was an expected line
  std::map<std::string, Module*> modules_;
  std::map<std::string, Placement*> placements_;
  std::unique_ptr<LoadedPanel> panel_;
  std::array<bool, 4> tracing_{};  // by TraceKind
};

// Numbers as the commands take them; a bad one is a ScriptError naming it.
int64_t parse_whole(const std::string& text, const char* what, int64_t low, int64_t high);
uint32_t parse_u32(const std::string& text);
std::string hex(uint32_t v);
// The frame stamp that begins the runner's lines: "[    5] ".
std::string frame_stamp(uint64_t frame);

// Sound operations a scenario can make fail, by name, for `panelbench help`.
std::string failing_sound_op_names();
// Every platform operation a scenario can make fail, a line each with what
// failing means, for `panelbench help`.
void print_failing_platform_ops(std::ostream& out);
// The lines trace prints, for `panelbench help`.
void print_trace_lines(std::ostream& out);

}  // namespace panelbench
