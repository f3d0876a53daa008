// The Windows bench records the system calls real modules make without
// replacing them: after a module is loaded and checked, and before its init
// runs, the entries of its own import table that name a call in the table
// below are pointed at the bench's wrapper of that call. Nothing else is
// touched: not the system's libraries, not the bench's own imports, not an
// entry the table does not name. The wrappers of the kernel32, user32 and C
// library calls (files, resources, the simulator's window, the executable's
// name and folder) are here; sound and text have their own files.
#include "bench/host/platform_calls_win32.h"

#include <io.h>

#include <cerrno>
#include <cstring>

#include "bench/host/bench_platform.h"
#include "bench/host/loader.h"

namespace panelbench {

namespace {

// ---------------------------------------------------------------------------
// Resources. A wave a test replaced is handed out from the bench's own
// bytes, its handle the address of the bench's record; one it removed is not
// found. Every other resource is the module's own.

uint32_t resource_id(LPCSTR name) { return IS_INTRESOURCE(name) ? LOWORD(name) : 0; }
bool is_wave(LPCSTR type) { return !IS_INTRESOURCE(type) && std::strcmp(type, "WAVE") == 0; }

HRSRC WINAPI find_resource(HMODULE module, LPCSTR name, LPCSTR type) {
  BenchPlatform* platform = recording();
  if (!platform) return System<find_resource>::real(module, name, type);
  uint32_t id = resource_id(name);
  const auto* chosen = is_wave(type) ? platform->chosen_wave(id) : nullptr;
  HRSRC found = nullptr;
  if (platform->fails_now(PlatformOp::find_resource) || (chosen && !*chosen))
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  else if (chosen)
    found = reinterpret_cast<HRSRC>(const_cast<void*>(static_cast<const void*>(chosen)));
  else
    found = System<find_resource>::real(module, name, type);
  platform->resource_found(id, found != nullptr);
  return found;
}

const std::vector<unsigned char>* chosen_wave_at(const void* handle) {
  BenchPlatform* platform = recording();
  return platform ? platform->chosen_wave_at(handle) : nullptr;
}

HGLOBAL WINAPI load_resource(HMODULE module, HRSRC resource) {
  if (chosen_wave_at(resource)) return reinterpret_cast<HGLOBAL>(resource);
  return System<load_resource>::real(module, resource);
}

LPVOID WINAPI lock_resource(HGLOBAL loaded) {
  const std::vector<unsigned char>* wave = chosen_wave_at(loaded);
  if (wave) return const_cast<unsigned char*>(wave->data());
  return System<lock_resource>::real(loaded);
}

DWORD WINAPI sizeof_resource(HMODULE module, HRSRC resource) {
  const std::vector<unsigned char>* wave = chosen_wave_at(resource);
  if (wave) return static_cast<DWORD>(wave->size());
  return System<sizeof_resource>::real(module, resource);
}

// ---------------------------------------------------------------------------
// The executable and its folder. A name or folder the test chose is given in
// place of the real one: a knob of the bench, as natively.

DWORD WINAPI module_file_name(HMODULE module, LPSTR path, DWORD capacity) {
  BenchPlatform* platform = recording();
  if (module || !platform) return System<module_file_name>::real(module, path, capacity);
  if (platform->fails_now(PlatformOp::executable_name)) {
    platform->record_name({PlatformOp::executable_name, "", false});
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  DWORD length = System<module_file_name>::real(module, path, capacity);
  const std::optional<std::string>& chosen = platform->chosen_executable_name();
  bool ok = length != 0 && length < capacity;
  std::string full = ok ? std::string(path, length) : "";
  size_t folder = full.find_last_of("\\/:") + 1;
  if (ok && chosen) {
    full = full.substr(0, folder) + *chosen + ".exe";
    ok = full.size() < capacity;
    length = ok ? static_cast<DWORD>(full.size()) : capacity;
    if (ok) std::memcpy(path, full.c_str(), full.size() + 1);
    if (!ok) SetLastError(ERROR_INSUFFICIENT_BUFFER);
  }
  // Recorded as the name it gives: without folder and extension.
  std::string name = ok ? full.substr(folder) : "";
  platform->record_name({PlatformOp::executable_name, name.substr(0, name.find('.')), ok});
  return length;
}

DWORD WINAPI current_directory(DWORD capacity, LPSTR path) {
  BenchPlatform* platform = recording();
  if (!platform) return System<current_directory>::real(capacity, path);
  if (platform->fails_now(PlatformOp::current_directory)) {
    platform->record_name({PlatformOp::current_directory, "", false});
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const std::string& chosen = platform->chosen_current_directory();
  DWORD length = static_cast<DWORD>(chosen.size());
  if (chosen.empty())
    length = System<current_directory>::real(capacity, path);
  else if (chosen.size() + 1 > capacity)
    length = static_cast<DWORD>(chosen.size() + 1);  // the room it needs
  else
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
  bool ok = length != 0 && length < capacity;
  platform->record_name({PlatformOp::current_directory, ok ? path : "", ok});
  return length;
}

// ---------------------------------------------------------------------------
// The simulator's window: each host opens real windows of the classes its
// test lets exist (host_window_win32.cpp).

HWND WINAPI find_window(LPCSTR class_name, LPCSTR title) {
  BenchPlatform* platform = recording();
  if (!platform) return System<find_window>::real(class_name, title);
  const char* name = IS_INTRESOURCE(class_name) ? "" : class_name;
  HWND window = nullptr;
  if (platform->fails_now(PlatformOp::find_window))
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  else if (platform->window_of(name))                       // hosts share the process's windows: a
    window = System<find_window>::real(class_name, title);  // class removed here is not found
  platform->record_name({PlatformOp::find_window, name, window != nullptr});
  return window;
}

// ---------------------------------------------------------------------------
// Files: opened as system handles, read through the C library's streams.

HANDLE WINAPI create_file(LPCSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                          DWORD disposition, DWORD flags, HANDLE model) {
  BenchPlatform* platform = recording();
  if (!platform)
    return System<create_file>::real(path, access, sharing, security, disposition, flags, model);
  HANDLE file = INVALID_HANDLE_VALUE;
  if (platform->fails_now(PlatformOp::file_open))
    SetLastError(ERROR_FILE_NOT_FOUND);
  else
    file = System<create_file>::real(path, access, sharing, security, disposition, flags, model);
  bool ok = file != INVALID_HANDLE_VALUE;
  uint32_t number = platform->record_file_open(path ? path : "", ok);
  if (ok) platform->add_open_file(file, nullptr, number);
  return file;
}

// A file a module opened and closes again at once (it is not on disk).
BOOL WINAPI close_handle(HANDLE handle) {
  BenchPlatform* platform = recording();
  if (uint32_t number = platform ? platform->file_number(handle) : 0) {
    platform->record_file_call({PlatformOp::file_close, number, 0, 0, true});
    platform->forget_open_file(handle);
  }
  return System<close_handle>::real(handle);
}

// A stream on a file a module opened: the platform recording it and the
// file's system handle and number; a null platform for any other stream.
struct OpenStream {
  BenchPlatform* platform = nullptr;
  const void* handle = nullptr;
  uint32_t number = 0;
};
OpenStream open_stream(FILE* stream) {
  BenchPlatform* platform = recording();
  if (!platform || !stream) return {};
  const void* handle = reinterpret_cast<const void*>(_get_osfhandle(_fileno(stream)));
  uint32_t number = platform->file_number(handle);
  return number ? OpenStream{platform, handle, number} : OpenStream{};
}

size_t __cdecl read_file(void* data, size_t size, size_t count, FILE* stream) {
  OpenStream open = open_stream(stream);
  if (!open.platform) return System<read_file>::real(data, size, count, stream);
  bool refused = open.platform->fails_now(PlatformOp::file_read);
  size_t read = refused ? 0 : System<read_file>::real(data, size, count, stream);
  open.platform->record_file_call(
      {PlatformOp::file_read, open.number, size * count, read * size, !refused && data});
  return read;
}

int __cdecl seek_file(FILE* stream, long offset, int origin) {
  OpenStream open = open_stream(stream);
  if (!open.platform) return System<seek_file>::real(stream, offset, origin);
  int result = -1;
  if (open.platform->fails_now(PlatformOp::file_seek))
    errno = EINVAL;
  else
    result = System<seek_file>::real(stream, offset, origin);
  open.platform->record_file_call(
      {PlatformOp::file_seek, open.number, uint64_t(offset), 0, result == 0});
  return result;
}

__int64 __cdecl file_length(int descriptor) {
  BenchPlatform* platform = recording();
  const void* handle = reinterpret_cast<const void*>(_get_osfhandle(descriptor));
  uint32_t number = platform ? platform->file_number(handle) : 0;
  __int64 length = System<file_length>::real(descriptor);
  if (number)
    platform->record_file_call(
        {PlatformOp::file_size, number, 0, length < 0 ? 0 : uint64_t(length), length >= 0});
  return length;
}

int __cdecl close_file(FILE* stream) {
  OpenStream open = open_stream(stream);
  if (open.platform) {
    open.platform->record_file_call({PlatformOp::file_close, open.number, 0, 0, true});
    open.platform->forget_open_file(open.handle);
  }
  return System<close_file>::real(stream);
}

// ---------------------------------------------------------------------------
// The table.

struct Wrapped {
  const char* library;  // as the import table names it, in any case
  const char* entry;
  void* wrapper;
  void** real;
};

template <auto Wrapper>
Wrapped wrapped(const char* library, const char* entry) {
  return {library, entry, reinterpret_cast<void*>(Wrapper),
          reinterpret_cast<void**>(&System<Wrapper>::real)};
}

using namespace gdiplus_calls;

// clang-format off
const Wrapped kWrapped[] = {
    //                                   library         entry
    wrapped<find_resource>(             "kernel32.dll", "FindResourceA"),
    wrapped<load_resource>(             "kernel32.dll", "LoadResource"),
    wrapped<lock_resource>(             "kernel32.dll", "LockResource"),
    wrapped<sizeof_resource>(           "kernel32.dll", "SizeofResource"),
    wrapped<module_file_name>(          "kernel32.dll", "GetModuleFileNameA"),
    wrapped<current_directory>(         "kernel32.dll", "GetCurrentDirectoryA"),
    wrapped<create_file>(               "kernel32.dll", "CreateFileA"),
    wrapped<close_handle>(              "kernel32.dll", "CloseHandle"),
    wrapped<find_window>(               "user32.dll",   "FindWindowA"),
    wrapped<read_file>(                 "msvcrt.dll",   "fread"),
    wrapped<seek_file>(                 "msvcrt.dll",   "fseek"),
    wrapped<close_file>(                "msvcrt.dll",   "fclose"),
    wrapped<file_length>(               "msvcrt.dll",   "_filelengthi64"),
    wrapped<direct_sound_create>(       "dsound.dll",   "DirectSoundCreate"),
    wrapped<direct_sound_create8>(      "dsound.dll",   "DirectSoundCreate8"),
    wrapped<startup>(                   "gdiplus.dll",  "GdiplusStartup"),
    wrapped<shutdown>(                  "gdiplus.dll",  "GdiplusShutdown"),
    wrapped<create_from_hdc>(           "gdiplus.dll",  "GdipCreateFromHDC"),
    wrapped<graphics_clear>(            "gdiplus.dll",  "GdipGraphicsClear"),
    wrapped<scale_world_transform>(     "gdiplus.dll",  "GdipScaleWorldTransform"),
    wrapped<delete_graphics>(           "gdiplus.dll",  "GdipDeleteGraphics"),
    wrapped<create_font_family>(        "gdiplus.dll",  "GdipCreateFontFamilyFromName"),
    wrapped<create_font>(               "gdiplus.dll",  "GdipCreateFont"),
    wrapped<create_solid_fill>(         "gdiplus.dll",  "GdipCreateSolidFill"),
    wrapped<create_string_format>(      "gdiplus.dll",  "GdipCreateStringFormat"),
    wrapped<draw_string>(               "gdiplus.dll",  "GdipDrawString"),
};
// clang-format on

const Wrapped* wrapper_of(const char* library, const char* entry) {
  for (const Wrapped& w : kWrapped)
    if (_stricmp(w.library, library) == 0 && std::strcmp(w.entry, entry) == 0) return &w;
  return nullptr;
}

void point_at(DWORD& slot, const void* address) {
  DWORD protection = 0;
  if (!VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &protection)) return;
  slot = reinterpret_cast<DWORD>(address);
  VirtualProtect(&slot, sizeof slot, protection, &protection);
}

}  // namespace

// The loader has bound the module's imports: each descriptor's name list
// (OriginalFirstThunk) says what each slot of its address list holds. The
// pre-check made sure the tables lie inside the image.
void record_platform_calls(void* library) {
  auto* base = static_cast<unsigned char*>(library);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    if (d->OriginalFirstThunk == 0) continue;  // no names to go by
    const char* library_name = reinterpret_cast<const char*>(base + d->Name);
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + d->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal)) continue;
      const auto* by_name =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      const Wrapped* w = wrapper_of(library_name, reinterpret_cast<const char*>(by_name->Name));
      void* bound = reinterpret_cast<void*>(slots->u1.Function);
      if (!w || bound == w->wrapper) continue;  // not wrapped, or wrapped already
      if (!*w->real) *w->real = bound;
      point_at(slots->u1.Function, w->wrapper);
    }
  }
}

}  // namespace panelbench
