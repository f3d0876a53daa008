// What the fuzz targets share: the modules of this build, a scratch folder of
// the process's own, and hosts that are thrown away every so many inputs so
// that placements and loaded modules do not pile up over a long run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bench/bench.h"

namespace fuzz {

// The modules the panel uses, as their files are named (without ".gau").
inline constexpr std::string_view kModuleNames[] = {
    "Tarnel_Instr", "Vessik_Instr", "tarnel",    "enginedials",
    "flapdial",     "tarnelrad",    "tarnelasi", "quillon",
};

std::string module_dir();
// Keeps every module of this build mapped for the life of the process: the
// fuzzer reads a module's coverage counters after each input, so an
// instrumented module must never be unloaded. Each target calls it first.
void keep_modules_loaded();
std::string module_path(std::string_view name);
// The project's own sample files (panels/, assets/).
std::filesystem::path source_dir();

// A folder of this process's own, made on first use and removed at exit.
const std::filesystem::path& scratch();
void write_file(const std::filesystem::path& path, const uint8_t* data, size_t size);

// A host kept for `inputs` calls, then replaced by a fresh one; `fresh` is
// true on the call that made it. Its modules are loaded on first use, with
// the scratch folder as the simulator's folder.
class RecycledHost {
 public:
  explicit RecycledHost(int inputs) : inputs_(inputs) {}
  panelbench::Host& next(bool* fresh = nullptr);
  panelbench::Module& module(std::string_view name);

 private:
  int inputs_;
  int used_ = 0;
  std::unique_ptr<panelbench::Host> host_;
  std::unordered_map<std::string, panelbench::Module*> loaded_;
};

}  // namespace fuzz
