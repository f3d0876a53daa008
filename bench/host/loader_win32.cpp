// Windows loader: modules are DLLs whose resources Windows maps with them. The
// file is checked before LoadLibrary sees it, so that a damaged or truncated
// module gets a clear answer instead of a crash.
#include <windows.h>

#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "bench/host/loader.h"
#include "platform/bench/bench_exports.h"

namespace panelbench {

namespace {

// Larger than any gauge module with its pictures and sounds.
constexpr LONGLONG kLargestModule = 256LL << 20;

// Reads a header of type T at offset, when the file holds one there.
template <typename T>
bool header_at(const std::vector<unsigned char>& file, uint64_t offset, T& header) {
  if (offset > file.size() || sizeof(T) > file.size() - offset) return false;
  std::memcpy(&header, file.data() + offset, sizeof(T));
  return true;
}

// What is wrong with a file's bytes as a 32-bit x86 DLL, or "".
std::string pe_problem(const std::vector<unsigned char>& file) {
  IMAGE_DOS_HEADER dos;
  DWORD signature = 0;
  if (!header_at(file, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 ||
      !header_at(file, uint64_t(dos.e_lfanew), signature) || signature != IMAGE_NT_SIGNATURE)
    return "not a library: no PE header";
  uint64_t at = uint64_t(dos.e_lfanew) + sizeof signature;
  IMAGE_FILE_HEADER header;
  if (!header_at(file, at, header))
    return "damaged or truncated: its file header lies outside the file";
  if (header.Machine != IMAGE_FILE_MACHINE_I386)
    return "not a library for this machine (machine " + std::to_string(header.Machine) + ")";
  if (!(header.Characteristics & IMAGE_FILE_DLL)) return "not a library: a program, not a DLL";
  at += sizeof header;
  IMAGE_OPTIONAL_HEADER32 optional;
  if (header.SizeOfOptionalHeader < sizeof optional || !header_at(file, at, optional))
    return "damaged or truncated: its optional header lies outside the file";
  if (optional.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
    return "not a library for this machine (not a 32-bit image)";
  at += header.SizeOfOptionalHeader;
  for (WORD i = 0; i < header.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section;
    if (!header_at(file, at + uint64_t(i) * sizeof section, section))
      return "damaged or truncated: its section table lies outside the file";
    uint64_t end = uint64_t(section.PointerToRawData) + section.SizeOfRawData;
    if (section.SizeOfRawData != 0 && end > file.size())
      return "damaged or truncated: section " + std::to_string(i) + " lies outside the file";
  }
  // A symbol table is followed by its string table, which starts with its size.
  if (header.PointerToSymbolTable != 0) {
    uint64_t strings =
        uint64_t(header.PointerToSymbolTable) + uint64_t(header.NumberOfSymbols) * 18;
    DWORD strings_size = 0;
    if (!header_at(file, strings, strings_size) || strings + strings_size > file.size())
      return "damaged or truncated: its symbol table lies outside the file";
  }
  return {};
}

// What keeps a path from being loaded as a module, or "". Nothing but a file
// on disk is read.
std::string file_problem(const std::string& path) {
  if (path.size() >= MAX_PATH) return "path too long";
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return "no such file";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "not a regular file";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return "cannot open (error " + std::to_string(GetLastError()) + ")";
  std::string problem;
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    problem = "not a regular file";
  } else if (size.QuadPart > kLargestModule) {
    problem = "too large for a gauge module";
  } else {
    std::vector<unsigned char> bytes(size_t(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
      problem = "cannot read (error " + std::to_string(GetLastError()) + ")";
    else
      problem = pe_problem(bytes);
  }
  CloseHandle(file);
  return problem;
}

bool is_absolute(const std::string& path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() > 2 && path[1] == ':' && (path[2] == '/' || path[2] == '\\'));
}

// The path LoadLibrary takes for exactly the file named: a relative path would
// go through the DLL search path, and a name without an extension gets ".dll"
// unless it ends in a dot.
std::string explicit_path(const std::string& path) {
  std::string full = path;
  if (!is_absolute(path)) {
    char buffer[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    if (length > 0 && length < sizeof buffer) full.assign(buffer, length);
  }
  size_t name = full.find_last_of("/\\");
  if (full.find('.', name == std::string::npos ? 0 : name) == std::string::npos) full += '.';
  return full;
}

}  // namespace

void* open_library(const std::string& path, std::string& error) {
  error = file_problem(path);
  if (!error.empty()) return nullptr;
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryA(explicit_path(path).c_str());
  SetErrorMode(previous);
  if (!library) error = "not a loadable library (error " + std::to_string(GetLastError()) + ")";
  return library;
}

std::optional<LibrarySymbol> library_symbol(void* library, const char* name) {
  void* address = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
  if (!address) return std::nullopt;
  return LibrarySymbol{address, 0};  // exports carry no size
}

std::vector<MappedRange> library_ranges(void* library) {
  auto* base = static_cast<unsigned char*>(library);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  std::vector<MappedRange> ranges;
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    DWORD flags = section->Characteristics;
    if (!(flags & IMAGE_SCN_MEM_READ)) continue;
    DWORD size = section->Misc.VirtualSize ? section->Misc.VirtualSize : section->SizeOfRawData;
    uintptr_t begin = reinterpret_cast<uintptr_t>(base) + section->VirtualAddress;
    ranges.push_back({begin, begin + size, (flags & IMAGE_SCN_MEM_EXECUTE) != 0,
                      (flags & IMAGE_SCN_MEM_WRITE) != 0});
  }
  return ranges;
}

void close_library(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
void* library_resource_handle(void* library) { return library; }

bool library_resource(const Module& module, uint32_t id, uint32_t type, const void** data,
                      uint32_t* size) {
  HMODULE handle = static_cast<HMODULE>(module.resource_handle());
  HRSRC found = FindResourceA(handle, MAKEINTRESOURCEA(id),
                              type == BENCH_RESOURCE_BITMAP ? MAKEINTRESOURCEA(2) : "WAVE");
  if (!found) return false;
  HGLOBAL loaded = LoadResource(handle, found);
  if (!loaded) return false;
  *data = LockResource(loaded);
  *size = SizeofResource(handle, found);
  return *data != nullptr;
}

}  // namespace panelbench
