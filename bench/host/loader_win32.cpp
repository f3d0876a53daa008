// Windows loader: modules are DLLs whose resources Windows maps with them. The
// file is checked before LoadLibrary sees it (pe_image_win32.cpp), so that a
// damaged or truncated module gets a clear answer instead of a crash.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "bench/bench.h"
#include "bench/host/loader.h"
#include "platform/bench/bench_exports.h"

namespace panelbench {

namespace {

// Larger than any gauge module with its pictures and sounds.
constexpr LONGLONG kLargestModule = 256LL << 20;

// What keeps a path from being loaded as a module, or "". Nothing but a file
// on disk is read; its bytes are left in bytes.
std::string file_problem(const std::string& path, std::vector<unsigned char>& bytes) {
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
    bytes.resize(size_t(size.QuadPart));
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

// Whether the library the system handed back is the file that was checked: a
// file named like a system library (dsound.dll, winmm.dll) can be answered
// with the system's own, whatever its path, and even under the file's name.
// The loader leaves the file header and these sizes as the file has them.
bool is_the_file(HMODULE library, const std::vector<unsigned char>& file) {
  auto* base = reinterpret_cast<const unsigned char*>(library);
  LONG file_at = 0, loaded_at = reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew;
  std::memcpy(&file_at, file.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), sizeof file_at);
  IMAGE_NT_HEADERS32 expected;
  std::memcpy(&expected, file.data() + file_at, sizeof expected);
  const auto* loaded = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + loaded_at);
  const IMAGE_OPTIONAL_HEADER32& a = expected.OptionalHeader;
  const IMAGE_OPTIONAL_HEADER32& b = loaded->OptionalHeader;
  return std::memcmp(&expected.FileHeader, &loaded->FileHeader, sizeof expected.FileHeader) == 0 &&
         a.SizeOfImage == b.SizeOfImage && a.AddressOfEntryPoint == b.AddressOfEntryPoint &&
         a.SizeOfCode == b.SizeOfCode && a.CheckSum == b.CheckSum;
}

}  // namespace

void* open_library(const std::string& path, std::string& error) {
  std::vector<unsigned char> bytes;
  error = file_problem(path, bytes);
  if (!error.empty()) return nullptr;
  std::string full = explicit_path(path);
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE library = LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(previous);
  if (!library) {
    DWORD code = GetLastError();
    // The system loader catches a fault in the library's own start-up code
    // and answers with one of these.
    bool start_up_faulted = code == ERROR_NOACCESS || code == ERROR_DLL_INIT_FAILED;
    error = start_up_faulted ? "its start-up code faulted while loading (error " +
                                   std::to_string(code) + "); the library is damaged"
                             : "not a loadable library (error " + std::to_string(code) + ")";
  } else if (!is_the_file(library, bytes)) {
    FreeLibrary(library);
    error = "named like a system library, and the system gave its own; rename the module";
    library = nullptr;
  }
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

namespace {

struct NameSearch {
  uint32_t type;
  std::vector<Module::ResourceName>* names;
};

// Resources named by a string rather than an id are none of the module's.
BOOL CALLBACK add_resource_name(HMODULE, LPCSTR, LPSTR name, LONG_PTR search) {
  auto* s = reinterpret_cast<NameSearch*>(search);
  if (IS_INTRESOURCE(name))
    s->names->push_back({s->type, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name))});
  return TRUE;
}

}  // namespace

std::vector<Module::ResourceName> library_resource_names(const Module& module) {
  HMODULE handle = static_cast<HMODULE>(module.resource_handle());
  std::vector<Module::ResourceName> names;
  NameSearch bitmaps{BENCH_RESOURCE_BITMAP, &names};
  NameSearch waves{BENCH_RESOURCE_WAVE, &names};
  // A module without resources of a type makes the search fail; that is none.
  EnumResourceNamesA(handle, MAKEINTRESOURCEA(2), add_resource_name,
                     reinterpret_cast<LONG_PTR>(&bitmaps));
  EnumResourceNamesA(handle, "WAVE", add_resource_name, reinterpret_cast<LONG_PTR>(&waves));
  return names;
}

}  // namespace panelbench
