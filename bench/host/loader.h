// The loader, one per operating system (loader_posix.cpp, loader_win32.cpp):
// what the host needs of the system to load a module and read its records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench.h"

namespace panelbench {

// Checks the file first (a regular file holding a library for this machine
// whose headers lie inside it) and loads exactly the file the path names,
// never one found through the system's library search path; on failure it
// says why in error.
void* open_library(const std::string& path, std::string& error);
void close_library(void* library);

#if defined(_WIN32)
// What is wrong with a file's bytes as a 32-bit x86 DLL the system loader can
// map and bind, or "" (pe_image_win32.cpp).
std::string pe_problem(const std::vector<unsigned char>& file);
// Points the loaded module's imports of the system calls it makes for sound,
// text, files, resources and windows at the bench's recording wrappers
// (platform_calls_win32.cpp); every other import stays as it is.
void record_platform_calls(void* library);
#endif

// Installs, once per process, the handler that prints one line naming the
// module and gauge whose code was running when the process faults
// (fault_report.cpp); the fault then goes on to the handler before it.
void report_module_faults();

// An exported symbol: its address and, where the system records it, its size
// in bytes (0 when unknown).
struct LibrarySymbol {
  void* address;
  size_t size;
};
std::optional<LibrarySymbol> library_symbol(void* library, const char* name);

// The readable address ranges a loaded library is mapped to.
struct MappedRange {
  uintptr_t begin;
  uintptr_t end;
  bool code;
  bool writable;
};
std::vector<MappedRange> library_ranges(void* library);

// What a loaded library hands its code as the resource handle.
void* library_resource_handle(void* library);
// Resource lookup in a loaded library by id and type (1 bitmap, 2 wave).
bool library_resource(const Module& module, uint32_t id, uint32_t type, const void** data,
                      uint32_t* size);
// Every bitmap and wave resource of a loaded library, in the order found.
std::vector<Module::ResourceName> library_resource_names(const Module& module);

}  // namespace panelbench
