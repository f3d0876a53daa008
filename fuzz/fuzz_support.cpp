/*
 * Finds this build's modules, keeps them mapped for the whole process, gives the process a scratch
 * folder removed at exit, and writes input bytes to files. RecycledHost hands out one host for
 * `inputs_` calls, then replaces it and caches each module it loads by name.
 */
#include "fuzz/fuzz_support.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fuzz {

namespace fs = std::filesystem;

std::string module_dir() { return FUZZ_MODULE_DIR; }
std::string module_path(std::string_view name) {
  return module_dir() + "/" + std::string(name) + ".gau";
}
fs::path source_dir() { return FUZZ_SOURCE_DIR; }

void keep_modules_loaded() {
  static const bool kept = [] {
    for (std::string_view name : kModuleNames)
      if (!dlopen(module_path(name).c_str(), RTLD_NOW | RTLD_NODELETE)) std::abort();
    return true;
  }();
  (void)kept;
}

const fs::path& scratch() {
  static const fs::path folder = [] {
    // The process id keeps parallel fuzzer processes out of each other's folders.
    fs::path made = fs::temp_directory_path() / ("panel_fuzz_" + std::to_string(getpid()));
    fs::create_directories(made);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(scratch(), ignored);
    });
    return made;
  }();
  return folder;
}

void write_file(const fs::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

panelbench::Host& RecycledHost::next(bool* fresh) {
  keep_modules_loaded();
  // With inputs_ of 100, calls 1 to 100 share a host and call 101 makes a new one.
  bool made = !host_ || used_ >= inputs_;
  if (made) {
    // The cached pointers refer to the old host's modules, so they are dropped with it.
    loaded_.clear();
    host_.reset();  // a host's modules are unloaded before the next one loads them
    host_ = std::make_unique<panelbench::Host>();
    host_->bench_platform().set_current_directory(scratch().string());
    used_ = 0;
  }
  ++used_;
  if (fresh) *fresh = made;
  return *host_;
}

panelbench::Module& RecycledHost::module(std::string_view name) {
  // On a first lookup, operator[] inserts a null pointer, so each name is loaded only once per
  // host.
  panelbench::Module*& module = loaded_[std::string(name)];
  if (!module) module = &host_->load(module_path(name));
  return *module;
}

}  // namespace fuzz
