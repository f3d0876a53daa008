// Bad module files: each gets one clear error naming its cause, never a crash,
// a hang or a read outside the library.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "tests/support.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The load's error message, or "" when the module loaded.
std::string load_error(const std::string& path) {
  panelbench::Host host;
  try {
    host.load(path);
  } catch (const panelbench::BenchError& e) {
    return e.what();
  }
  return {};
}

// A folder of the test's own, removed with it.
class BadModules : public ::testing::Test {
 protected:
  BadModules()
      : dir_(fs::temp_directory_path() /
             ("panelbench_bad_" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    fs::create_directories(dir_);
  }
  ~BadModules() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string file(const std::string& name, const std::vector<char>& bytes) {
    fs::path path = dir_ / name;
    write_file(path, bytes);
    return path.string();
  }
  fs::path dir_;
};

// Where the machine number sits in a module file's header.
size_t machine_offset(const std::vector<char>& module) {
#if defined(_WIN32)
  uint32_t pe_header = 0;
  std::memcpy(&pe_header, module.data() + 0x3C, sizeof pe_header);
  return pe_header + 4;
#else
  (void)module;
  return 18;
#endif
}

template <typename T>
T read_at(const std::vector<char>& bytes, size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// A copy of module with value written at offset.
template <typename T>
std::vector<char> patched(std::vector<char> module, size_t offset, T value) {
  std::memcpy(module.data() + offset, &value, sizeof value);
  return module;
}

// Headers the system loader reads, each damaged one way: offset of the field
// and the cause the pre-check names.
struct HeaderDamage {
  const char* name;
  size_t offset;
  uint32_t value;
  const char* cause;
};

#if defined(_WIN32)
std::vector<HeaderDamage> header_damages(const std::vector<char>& module) {
  size_t optional = read_at<uint32_t>(module, 0x3C) + 24;
  // clang-format off
  return {
      {"section_alignment.gau", optional + 32,       3,           "section and file alignments"},
      {"section_misplaced.gau", optional + 224 + 12, 0x1001,      "lies outside the image or over another"},
      {"imports_outside.gau",   optional + 96 + 8,   0x7FFFFFF0u, "data directory 1 lies outside"},
  };
  // clang-format on
}
#else
std::vector<HeaderDamage> header_damages(const std::vector<char>& module) {
  size_t table = read_at<uint64_t>(module, 0x20);
  size_t first_load = 0, dynamic = 0, relocation_entry_size = 0, symbol_table = 0;
  for (size_t i = 0; i < read_at<uint16_t>(module, 0x38); ++i) {
    size_t at = table + i * 56;
    uint32_t type = read_at<uint32_t>(module, at);
    if (type == 1 && !first_load) first_load = at;
    if (type == 2) dynamic = at;
  }
  for (size_t at = read_at<uint64_t>(module, dynamic + 8); read_at<uint64_t>(module, at);
       at += 16) {
    if (read_at<uint64_t>(module, at) == 9) relocation_entry_size = at + 8;  // DT_RELAENT
    if (read_at<uint64_t>(module, at) == 6) symbol_table = at;               // DT_SYMTAB
  }
  // clang-format off
  return {
      {"load_alignment.gau",    first_load + 48,       3, "is not aligned as it says"},
      {"no_dynamic.gau",        dynamic,               0, "no dynamic section"},
      {"relocation_entry.gau",  relocation_entry_size, 7, "entry sizes the loader does not take"},
      {"no_symbol_table.gau",   symbol_table,         21, "names no symbol tables"},  // DT_DEBUG instead
  };
  // clang-format on
}
#endif

// A library whose own start-up code faults is refused, not followed down
// (natively its shut-down code is tried too).
#if defined(_WIN32)
constexpr const char* kStartUpFault = "its start-up code faulted while loading (error 998)";
#else
constexpr const char* kStartUpFault = "its start-up or shut-down code faulted (Segmentation fault)";
#endif

// Header fields the system loader trusts, damaged: the pre-check refuses
// each, before the loader reads it.
TEST_F(BadModules, DamagedLoaderHeadersAreRefused) {
  const std::vector<char> real = read_file(testing_support::module_path("Tarnel_Instr"));
  for (const HeaderDamage& d : header_damages(real)) {
    SCOPED_TRACE(d.name);
    ASSERT_NE(d.offset, 0u);
    std::string path = file(d.name, patched(real, d.offset, d.value));
    std::string message = load_error(path);
    EXPECT_NE(message.find(d.cause, path.size()), std::string::npos) << message;
  }
}

TEST_F(BadModules, EachGetsOneErrorNamingItsCause) {
  const std::vector<char> real = read_file(testing_support::module_path("Tarnel_Instr"));
  ASSERT_GT(real.size(), 10000u);
  auto cut = [&](size_t length) { return std::vector<char>(real.begin(), real.begin() + length); };
  std::vector<char> other_machine = real;
  other_machine[machine_offset(real)] ^= 0x40;
  std::string text = "module Tarnel_Instr.gau\n";

  struct Case {
    std::string path;
    const char* cause;
  } cases[] = {
    {file("cut_10.gau", cut(10)), "not a library: no "},
    {file("cut_200.gau", cut(200)), "damaged or truncated"},
    {file("cut_half.gau", cut(real.size() / 2)), "damaged or truncated"},
    {file("cut_one.gau", cut(real.size() - 1)), "damaged or truncated"},
    {file("zeros.gau", std::vector<char>(4096, 0)), "not a library: no "},
    {file("text.gau", std::vector<char>(text.begin(), text.end())), "not a library: no "},
    {file("empty.gau", {}), "not a library: no "},
    {file("other_machine.gau", other_machine), "not a library for this machine"},
    {dir_.string(), "not a regular file"},
    {(dir_ / "missing.gau").string(), "no such file"},
    {(dir_ / std::string(5000, 'a')).string(), "path too long"},
    {testing_support::module_path("bench_bad_no_linkage"), "not a gauge module: no Linkage record"},
    {testing_support::module_path("bench_bad_linkage_is_code"),
     "not a gauge module: Linkage is not data"},
    {testing_support::module_path("bench_bad_linkage_too_small"),
     "not a gauge module: Linkage is too small"},
    {testing_support::module_path("bench_bad_list_without_end"), "Linkage's gauge list has no end"},
    {testing_support::module_path("bench_bad_header_outside"),
     "gauge 2's header lies outside the module"},
    {testing_support::module_path("bench_bad_element_outside"),
     "gauge 1 (Bad): element 0 lies outside the module"},
    {testing_support::module_path("bench_bad_layers_outside"),
     "gauge 1 (Bad): element 0's list of elements over it runs outside the module"},
    {testing_support::module_path("bench_bad_endless_string"),
     "gauge 1 (Bad): element 0 (string) claims 4294967295 characters"},
    {testing_support::module_path("bench_bad_huge_scale"),
     "gauge 1 (Bad): element 0 (needle) claims 1073741824 scale rows"},
    {testing_support::module_path("bench_bad_mouse_outside"),
     "gauge 1 (Bad): its mouse list runs outside the module"},
    {testing_support::module_path("bench_bad_faults_at_start_up"), kStartUpFault},
#if !defined(_WIN32)
    {testing_support::module_path("bench_bad_faults_at_shut_down"), kStartUpFault},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 200));
    std::string message = load_error(c.path);
    EXPECT_EQ(message.rfind(c.path + ": ", 0), 0u) << message.substr(0, 300);
    EXPECT_NE(message.find(c.cause, c.path.size()), std::string::npos) << message.substr(0, 300);
    EXPECT_EQ(message.find('\n'), std::string::npos) << message.substr(0, 300);
  }
}

#if !defined(_WIN32)
TEST_F(BadModules, FifoIsRefusedWithoutWaiting) {
  fs::path fifo = dir_ / "fifo.gau";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(load_error(fifo.string()), fifo.string() + ": not a regular file");
}
#endif

// Restores the current folder when it goes.
struct CurrentFolder {
  explicit CurrentFolder(const fs::path& folder) : saved(fs::current_path()) {
    fs::current_path(folder);
  }
  ~CurrentFolder() { fs::current_path(saved); }
  fs::path saved;
};

TEST_F(BadModules, BareNameIsTheFileInTheCurrentFolder) {
  fs::copy_file(testing_support::module_path("bench_fixture"), dir_ / "fixture_here.gau");
  CurrentFolder here(dir_);
  panelbench::Host host;
  EXPECT_EQ(host.load("fixture_here.gau").gauges().size(), 4u);
  // A library the system would find on its search path, but not here.
#if defined(_WIN32)
  const std::string system_library = "kernel32.dll";
#else
  const std::string system_library = "libm.so.6";
#endif
  EXPECT_EQ(load_error(system_library), system_library + ": no such file");
}

// A module file named like a system library is that file, or is refused by
// name: the system's own library never stands in for it.
TEST_F(BadModules, NamedLikeASystemLibraryIsTheFileOrRefused) {
  for (const char* name : {"kernel32.dll", "dsound.dll", "version.dll", "winmm.dll"}) {
    SCOPED_TRACE(name);
    fs::path copy = dir_ / name;
    fs::copy_file(testing_support::module_path("bench_fixture"), copy);
    panelbench::Host host;
    try {
      EXPECT_EQ(host.load(copy.string()).gauges().size(), 4u);
    } catch (const panelbench::BenchError& e) {
      EXPECT_EQ(std::string(e.what()),
                copy.string() +
                    ": named like a system library, and the system gave its own; rename the "
                    "module");
    }
  }
}

// panelbench itself, wherever a test makes the current folder.
const std::string kBenchExe = fs::absolute(PANEL_BENCH_EXE).string();

// panelbench itself: one line on standard error and a failing exit for a bad
// module; a path starting with '/' is a path, never an option.
class Command : public BadModules {
 protected:
  int run(const std::string& arguments, std::string& out, std::string& err) {
    fs::path out_file = dir_ / "out.txt";
    fs::path err_file = dir_ / "err.txt";
    std::string command = std::string("\"") + kBenchExe + "\" " + arguments + " > \"" +
                          out_file.string() + "\" 2> \"" + err_file.string() + "\"";
#if defined(_WIN32)
    command = "\"" + command + "\"";  // cmd strips one pair of outer quotes
#endif
    int status = std::system(command.c_str());
    auto text = [](const fs::path& p) {
      std::vector<char> bytes = read_file(p);
      return std::string(bytes.begin(), bytes.end());
    };
    out = text(out_file);
    err = text(err_file);
    return status;
  }
};

// The same file as a path from the root of the current drive, with '/'.
std::string rooted(const fs::path& path) {
  std::string text = fs::absolute(path).string();
#if defined(_WIN32)
  if (text.size() > 1 && text[1] == ':') text.erase(0, 2);
  for (char& c : text)
    if (c == '\\') c = '/';
#endif
  return text;
}

TEST_F(Command, ListAnswersABadModuleInOneLine) {
  const std::vector<char> real = read_file(testing_support::module_path("Tarnel_Instr"));
  std::string truncated =
      file("Tarnel_Instr.gau", std::vector<char>(real.begin(), real.begin() + real.size() / 2));
  std::string out, err;
  EXPECT_NE(run("list \"" + truncated + "\"", out, err), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err.rfind("panelbench: " + truncated + ": damaged or truncated", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// A module whose own code faults: one line names the module and the gauge
// whose code was running, and the run fails.
TEST_F(Command, ModuleFaultNamesTheModuleAndGauge) {
  std::string module = testing_support::module_path("bench_bad_faults_at_install");
  std::string out, err;
  EXPECT_NE(run("show \"" + module + "\" Bad", out, err), 0);
  EXPECT_NE(err.find("panelbench: " + module + ": gauge Bad faulted ("), std::string::npos) << err;
}

// A module file whose name starts with '-' is given after "--" or as
// "./-x.gau"; the help says so.
TEST_F(Command, ModuleNamedLikeAnOption) {
  fs::copy_file(testing_support::module_path("bench_fixture"), dir_ / "-x.gau");
  CurrentFolder here(dir_);
  for (const char* arguments : {"list -- -x.gau", "list ./-x.gau"}) {
    SCOPED_TRACE(arguments);
    std::string out, err;
    EXPECT_EQ(run(arguments, out, err), 0) << err;
    EXPECT_NE(out.find("Elements"), std::string::npos) << out;
  }
  std::string out, err;
  EXPECT_NE(run("list -x.gau", out, err), 0);
  run("--help", out, err);
  EXPECT_NE(out.find("after --"), std::string::npos) << out;
}

TEST_F(Command, PathFromTheRootIsNotAnOption) {
  std::string path = rooted(testing_support::module_path("bench_fixture"));
  ASSERT_EQ(path[0], '/');
  std::string out, err;
  EXPECT_EQ(run("list " + path, out, err), 0) << err;
  EXPECT_NE(out.find("Elements"), std::string::npos) << out;
}

// A contact sheet: drawn natively, with one stderr line per missing bitmap
// and a failing exit (the variant fixture lacks a sprite's mask); refused in one
// line by the Windows build, which does not draw.
TEST_F(Command, SheetNamesMissingBitmapsOrSaysTheBuildDoesNotDraw) {
  std::string module = testing_support::module_path("bench_fixture_variant");
  fs::path png = dir_ / "sheet.png";
  std::string out, err;
  EXPECT_NE(run("sheet \"" + module + "\" -o \"" + png.string() + "\"", out, err), 0);
#if defined(_WIN32)
  EXPECT_EQ(err.rfind("panelbench: this build of panelbench does not draw", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(fs::exists(png));
#else
  // At rest the icon shows its first picture; the sprite's mask is missing.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(": gauge Elements element 8: no bitmap 121\n"), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(png));
#endif
}

// render --set: a token in decimal or 0x hex, or a variable's name, and a
// number; anything else is one line naming the setting. An empty panel
// draws nothing, so only the settings are at stake.
TEST_F(Command, RenderSetTakesTokensAndNames) {
  if (!testing_support::kBenchPlatform) GTEST_SKIP() << "the Windows build does not draw";
  std::string panel = file("panel.cfg", {});
  struct Case {
    const char* setting;
    const char* error;  // "" when taken
  } cases[] = {
      {"0x3D=250", ""},
      {"61=-1.5e2", ""},
      {"010=1", ""},
      {"target_airspeed=3", ""},
      {"_x=1", "panelbench: --set: not a token or a variable name: '_x'\n"},
      {"+5=1", "panelbench: --set: not a token or a variable name: '+5'\n"},
      {"0x=1", "panelbench: --set: not a token or a variable name: '0x'\n"},
      {"4294967296=1", "panelbench: --set: not a token or a variable name: '4294967296'\n"},
      {"5=abc", "panelbench: --set takes TOKEN=VALUE with a number: '5=abc'\n"},
      {"5", "panelbench: --set takes TOKEN=VALUE with a number: '5'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::string out, err;
    int status = run("render \"" + panel + "\" --set " + c.setting + " -o \"" +
                         (dir_ / "pictures").string() + "\"",
                     out, err);
    EXPECT_EQ(status == 0, *c.error == 0);
    EXPECT_EQ(err, c.error);
  }
}

}  // namespace
