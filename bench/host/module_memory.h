// What a loaded module's records point at, checked against the ranges its
// library is mapped to before the bench walks them, so that a bad record gets
// an answer naming it, not a read outside the library.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench.h"
#include "bench/host/loader.h"
#include "host/gauges.h"

namespace panelbench {

class ModuleMemory {
 public:
  ModuleMemory(void* library, const std::string& path)
      : library_(library), path_(path), ranges_(library_ranges(library)) {}

  [[noreturn]] void fail(const std::string& reason) const {
    throw BenchError(path_ + ": " + reason);
  }

  // Bytes of the module's data (not code) from address to the end of its
  // range; 0 when the address lies elsewhere.
  size_t data_at(const void* address, bool writable = false) const {
    auto a = reinterpret_cast<uintptr_t>(address);
    for (const MappedRange& r : ranges_)
      if (a >= r.begin && a < r.end && !r.code && (r.writable || !writable)) return r.end - a;
    return 0;
  }

  // The same for a record of type T, which must also lie where such a record
  // can (on its alignment): 0 when it does not.
  template <typename T>
  size_t data_at(const T* record, bool writable = false) const {
    if (reinterpret_cast<uintptr_t>(record) % alignof(T) != 0) return 0;
    return data_at(static_cast<const void*>(record), writable);
  }

  // Whether a text at address ends inside the module.
  bool holds_text(const char* text) const {
    auto a = reinterpret_cast<uintptr_t>(text);
    for (const MappedRange& r : ranges_)
      if (a >= r.begin && a < r.end) return std::memchr(text, 0, r.end - a) != nullptr;
    return false;
  }

  // A record the module exports for the host: data inside the module with at
  // least `least` bytes (writable when the host writes it). Gives its address
  // and how many bytes of it may be read; null when missing and not required.
  std::pair<unsigned char*, size_t> record(const char* name, size_t least, bool writable,
                                           bool required = true) const {
    auto symbol = library_symbol(library_, name);
    if (!symbol) {
      if (!required) return {nullptr, 0};
      fail(std::string("not a gauge module: no ") + name + " record");
    }
    // Every record the host reads holds pointers.
    size_t bytes = reinterpret_cast<uintptr_t>(symbol->address) % alignof(void*) == 0
                       ? data_at(static_cast<const void*>(symbol->address), writable)
                       : 0;
    if (bytes == 0)
      fail(std::string("not a gauge module: ") + name + " is not " +
           (writable ? "writable data" : "data") + " of the module");
    if (symbol->size != 0 && symbol->size < bytes) bytes = symbol->size;
    if (bytes < least)
      fail(std::string("not a gauge module: ") + name + " is too small (" + std::to_string(bytes) +
           " bytes)");
    return {static_cast<unsigned char*>(symbol->address), bytes};
  }

 private:
  void* library_;
  const std::string& path_;
  std::vector<MappedRange> ranges_;
};

// Checks gauge `number`'s tables (its element tree with each element's lists,
// scale and text, and its mouse list) lie inside the module and end within
// limits; fails naming the first bad record.
void check_gauge_tables(const GAUGEHDR& gauge, size_t number, const ModuleMemory& memory);

}  // namespace panelbench
