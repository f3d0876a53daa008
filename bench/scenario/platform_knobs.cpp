// The scenario commands that turn the bench platform's knobs: sounds watched,
// the simulator's folder and executable, window classes, waves and failing
// platform operations. Native modules call the bench's platform; under
// Windows the bench's wrappers of the system calls honour the same knobs.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "bench/scenario/runner.h"

namespace panelbench {

namespace {

// Whether sound-fail (sounds only) or platform-fail (any) takes the operation;
// freeing and releasing always work.
bool can_fail(PlatformOp op, bool sounds_only) {
  return failure_meaning(op) && (!sounds_only || sound_command_op(op));
}

PlatformOp failing_op(const std::vector<std::string>& words, bool sounds_only) {
  std::string name;
  for (const std::string& w : words) name += (name.empty() ? "" : " ") + w;
  for (size_t i = 0; i < kPlatformOps; ++i)
    if (can_fail(PlatformOp(i), sounds_only) && name == platform_op_name(PlatformOp(i)))
      return PlatformOp(i);
  if (sounds_only)
    throw ScriptError("not a sound operation that can fail: " + in_quotes(name) + " (" +
                      failing_sound_op_names() + ")");
  throw ScriptError("not a platform operation that can fail: " + in_quotes(name) +
                    " (panelbench help lists them)");
}

}  // namespace

std::string failing_sound_op_names() {
  std::string names;
  for (size_t i = 0; i < kPlatformOps; ++i)
    if (can_fail(PlatformOp(i), true))
      names += (names.empty() ? "" : ", ") + std::string(platform_op_name(PlatformOp(i)));
  return names;
}

void print_failing_platform_ops(std::ostream& out) {
  size_t width = 0;
  for (size_t i = 0; i < kPlatformOps; ++i)
    width = std::max(width, std::string(platform_op_name(PlatformOp(i))).size());
  out << "Platform operations that can fail, and what failing means:\n";
  for (size_t i = 0; i < kPlatformOps; ++i) {
    auto op = PlatformOp(i);
    if (!can_fail(op, false)) continue;
    std::string name = platform_op_name(op);
    out << "  " << name << std::string(width + 2 - name.size(), ' ') << failure_meaning(op) << "\n";
  }
}

// Each sound that starts, with the tokens' values then. A
// resource sound is named by its id, a file by its path inside the folder.
void Runner::watch(const Line& l) {
  if (l.args[0] != "sounds") throw UsageError();
  std::vector<uint32_t> tokens;
  for (size_t i = 1; i < l.args.size(); ++i) tokens.push_back(parse_u32(l.args[i]));
  // The JSON fields: the wave's id or the file's path, and the tokens' values.
  auto print = [this, tokens](const std::string& sound, LogFields source) {
    std::ostringstream line;
    line << "sound " << sound << " starts";
    LogFields values = LogFields::array();
    for (uint32_t t : tokens) {
      line << "; " << hex(t) << " = " << host_.sim().get(t);
      values.push_back({{"token", t}, {"value", host_.sim().get(t)}});
    }
    source["tokens"] = values;
    say(line.str(), "sound", source);
  };
  host_.bench_platform().on_sound_start = [print](uint32_t wave_id) {
    print(std::to_string(wave_id), {{"wave", wave_id}});
  };
  host_.bench_platform().on_file_sound_start = [this, print](const std::string& path) {
    bool inside = !folder_.empty() && path.compare(0, folder_.size(), folder_) == 0;
    std::string shown = inside ? path.substr(folder_.size()) : path;
    print(shown, {{"file", shown}});
  };
}

// The simulator's folder (beside the scenario), which modules take as their
// current directory when they load.
void Runner::folder(const Line& l) {
  BenchPlatform& platform = host_.bench_platform();
  std::filesystem::path path =
      std::filesystem::absolute(scenario_dir_ / after_words(l.rest, 0)).lexically_normal();
  std::error_code error;
  if (!std::filesystem::is_directory(path, error))
    throw ScriptError("no folder " + in_quotes(path.string()));
  folder_ = path.string();
  platform.set_current_directory(folder_);
}

void Runner::executable(const Line& l) {
  host_.bench_platform().set_executable_name(after_words(l.rest, 0));
}

void Runner::window_class(const Line& l) {
  std::string name = after_words(l.rest, 0);
  if (l.command == "window-class")
    host_.bench_platform().add_window_class(name);
  else
    host_.bench_platform().remove_window_class(name);
}

void Runner::wave(const Line& l) {
  BenchPlatform& platform = host_.bench_platform();
  uint32_t id = parse_u32(l.args[0]);
  std::string file = after_words(l.rest, 1);
  if (file == "none")
    platform.remove_wave(id);
  else if (file == "module")
    platform.restore_wave(id);
  else
    platform.replace_wave(id, read_wave_file(scenario_dir_ / file));
}

// sound-fail, sound-repair (sound operations), platform-fail and
// platform-repair (any). The operation's name may be several words; a fail
// command may end with the call, counted from now, from which it fails (1
// unless given).
void Runner::platform_fail(const Line& l) {
  BenchPlatform& platform = host_.bench_platform();
  bool failing = l.command.ends_with("-fail");
  std::vector<std::string> words = l.args;
  uint32_t from = 1;
  if (failing && words.size() > 1 && read_integer(words.back())) {
    from = static_cast<uint32_t>(
        parse_whole(words.back(), "a call number (1 or more)", 1, UINT32_MAX));
    words.pop_back();
  }
  PlatformOp op = failing_op(words, l.command.starts_with("sound-"));
  if (failing)
    platform.fail(op, from - 1);
  else
    platform.repair(op);
}

std::vector<unsigned char> Runner::read_wave_file(const std::filesystem::path& path) {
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

}  // namespace panelbench
