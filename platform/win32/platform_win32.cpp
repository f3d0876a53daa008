// The real Windows platform: module resources, window lookup and DirectSound.
#include <dsound.h>
#include <fcntl.h>
#include <io.h>
#include <mmsystem.h>
#include <stdio.h>
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/text_gdiplus.h"

namespace {

// Takes the part after the last '\\', '/' or ':' and stops at its first '.', so "C:\\Sim\\fs9.exe"
// gives "fs9" and "my.app.exe" gives "my"; a name longer than capacity - 1 is cut short and still
// counts as success.
bool executable_name(char* name, size_t capacity) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means the path was truncated, so it is refused rather than split; a
  // capacity of 0 leaves no room for the terminator, so nothing is written.
  if (length == 0 || length >= MAX_PATH || capacity == 0) return false;
  const char* start = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') start = p + 1;
  size_t n = 0;
  for (const char* p = start; *p && *p != '.' && n + 1 < capacity; ++p) name[n++] = *p;
  name[n] = '\0';
  return true;
}

void* find_window(const char* class_name) { return FindWindowA(class_name, nullptr); }

// MAKEINTRESOURCEA means only numeric ids are looked up, never named resources; data and size are
// written only when every step succeeds, and any failed step returns false with both untouched.
bool find_resource(void* module, uint32_t id, const char* type, const void** data, uint32_t* size) {
  HMODULE handle = static_cast<HMODULE>(module);
  HRSRC found = FindResourceA(handle, MAKEINTRESOURCEA(id), type);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(handle, found);
  if (!loaded) return false;
  const void* locked = LockResource(loaded);
  if (!locked) return false;
  *data = locked;
  *size = SizeofResource(handle, found);
  return true;
}

// Resources of a loaded module stay mapped with it; nothing to give back.
void free_resource(void*, uint32_t, const char*) {}

// The null GUID selects the default device; the handle is the IDirectSound pointer itself, which
// as_device casts back.
PlatformSoundDevice* sound_create_device() {
  IDirectSound* device = nullptr;
  if (FAILED(DirectSoundCreate(nullptr, &device, nullptr))) return nullptr;
  return reinterpret_cast<PlatformSoundDevice*>(device);
}

// The opaque handles are the COM interface pointers themselves, so these casts are the only
// conversion between the table's types and DirectSound's.
IDirectSound* as_device(PlatformSoundDevice* d) { return reinterpret_cast<IDirectSound*>(d); }
IDirectSoundBuffer* as_buffer(PlatformSoundBuffer* b) {
  return reinterpret_cast<IDirectSoundBuffer*>(b);
}

bool sound_set_cooperative_level(PlatformSoundDevice* device, void* window, uint32_t level) {
  return SUCCEEDED(as_device(device)->SetCooperativeLevel(static_cast<HWND>(window), level));
}

// Copies the table's format field by field; cbSize is forced to 0, so extra_size never reaches
// DirectSound, and desc->size goes straight into dwSize, so it must be the true size of the
// description record. Both records live only for this call.
PlatformSoundBuffer* sound_create_buffer(PlatformSoundDevice* device,
                                         const PlatformBufferDesc* desc) {
  WAVEFORMATEX format = {};
  format.wFormatTag = desc->format.format_tag;
  format.nChannels = desc->format.channels;
  format.nSamplesPerSec = desc->format.samples_per_sec;
  format.nAvgBytesPerSec = desc->format.avg_bytes_per_sec;
  format.nBlockAlign = desc->format.block_align;
  format.wBitsPerSample = desc->format.bits_per_sample;
  format.cbSize = 0;
  DSBUFFERDESC description = {};
  description.dwSize = desc->size;
  description.dwFlags = desc->flags;
  description.dwBufferBytes = desc->buffer_bytes;
  description.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  if (FAILED(as_device(device)->CreateSoundBuffer(&description, &buffer, nullptr))) return nullptr;
  return reinterpret_cast<PlatformSoundBuffer*>(buffer);
}

// Only the first locked region is reported: for a 1000-byte buffer, offset 800 and 400 bytes,
// DirectSound wraps and locked_bytes comes back as 200, with the wrapped 200 dropped. Callers must
// write no more than locked_bytes.
bool sound_lock(PlatformSoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** data,
                uint32_t* locked_bytes) {
  DWORD first = 0;
  void* second = nullptr;
  DWORD second_bytes = 0;
  if (FAILED(as_buffer(buffer)->Lock(offset, bytes, data, &first, &second, &second_bytes, 0)))
    return false;
  *locked_bytes = first;
  return true;
}

// Unlocks the single region sound_lock reported, so data and bytes should be the pointer and
// locked_bytes it returned.
bool sound_unlock(PlatformSoundBuffer* buffer, void* data, uint32_t bytes) {
  return SUCCEEDED(as_buffer(buffer)->Unlock(data, bytes, nullptr, 0));
}

bool sound_set_position(PlatformSoundBuffer* buffer, uint32_t position) {
  return SUCCEEDED(as_buffer(buffer)->SetCurrentPosition(position));
}

bool sound_set_volume(PlatformSoundBuffer* buffer, int32_t volume) {
  return SUCCEEDED(as_buffer(buffer)->SetVolume(volume));
}

// The reserved and priority arguments are 0; flags pass through unchanged, so looping or one-shot
// play is the caller's choice.
bool sound_play(PlatformSoundBuffer* buffer, uint32_t flags) {
  return SUCCEEDED(as_buffer(buffer)->Play(0, 0, flags));
}

// status is written only when GetStatus succeeds.
bool sound_status(PlatformSoundBuffer* buffer, uint32_t* status) {
  DWORD value = 0;
  if (FAILED(as_buffer(buffer)->GetStatus(&value))) return false;
  *status = value;
  return true;
}

PlatformSoundDevice* sound_create_device8() {
  IDirectSound8* device = nullptr;
  if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr))) return nullptr;
  return reinterpret_cast<PlatformSoundDevice*>(device);
}

// QueryInterface adds a reference to the new interface and the Release below drops the caller's
// old one, so the buffer's count is unchanged and only the returned handle is released later; on
// failure nothing is released.
PlatformSoundBuffer* sound_buffer8(PlatformSoundBuffer* buffer) {
  IDirectSoundBuffer8* version8 = nullptr;
  if (FAILED(as_buffer(buffer)->QueryInterface(IID_IDirectSoundBuffer8,
                                               reinterpret_cast<void**>(&version8))))
    return nullptr;
  as_buffer(buffer)->Release();  // the version-8 interface holds the buffer now
  return reinterpret_cast<PlatformSoundBuffer*>(version8);
}

// Each release drops one COM reference; the handle must not be used afterwards.
void sound_release_buffer(PlatformSoundBuffer* buffer) { as_buffer(buffer)->Release(); }
void sound_release_device(PlatformSoundDevice* device) { as_device(device)->Release(); }

// When the buffer is too small, GetCurrentDirectoryA returns the size it needs, terminator
// included, which is at least capacity: a 12-character folder with capacity 10 returns 13 and
// fails. On success it returns the length without the terminator.
bool current_directory(char* path, size_t capacity) {
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(capacity), path);
  return length != 0 && length < capacity;
}

// Only a file on disk: a pipe, console or other device could block a read
// for ever. The sharing is the C library's own, so an open file cannot be
// deleted underneath.
PlatformFile* file_open(const char* path) {
  // OPEN_EXISTING never creates a file; a missing path fails here and returns null.
  HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return nullptr;
  }
  // On success the descriptor owns the handle, so from then on closing goes through it; on failure
  // the handle is still held here and must be closed directly.
  int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(descriptor, "rb");
  // Closing the descriptor also closes the handle, and the null file is returned; on success
  // fclose in file_close releases stream, descriptor and handle together.
  if (!file) _close(descriptor);
  return reinterpret_cast<PlatformFile*>(file);
}
FILE* as_file(PlatformFile* file) { return reinterpret_cast<FILE*>(file); }
// _filelengthi64 returns -1 on error, mapped to 0 as the table promises; the length does not
// depend on the read position.
uint64_t file_size(PlatformFile* file) {
  long long bytes = _filelengthi64(_fileno(as_file(file)));
  return bytes < 0 ? 0 : static_cast<uint64_t>(bytes);
}
// With an element size of 1, the result is the number of bytes read, short at end of file or on
// error.
size_t file_read(PlatformFile* file, void* data, size_t bytes) {
  return fread(data, 1, bytes, as_file(file));
}
// Offsets count from the start of the file; true only when fseek accepts the position.
bool file_seek(PlatformFile* file, uint32_t offset) {
  return fseek(as_file(file), static_cast<long>(offset), SEEK_SET) == 0;
}
void file_close(PlatformFile* file) { fclose(as_file(file)); }

// Slot by slot in the table's order: the compiler holds the order, and the
// build's warnings refuse a slot left out.
// clang-format off
const PlatformServices windows_services = {
    .executable_name             = executable_name,
    .find_window                 = find_window,
    .find_resource               = find_resource,
    .free_resource               = free_resource,
    .sound_create_device         = sound_create_device,
    .sound_set_cooperative_level = sound_set_cooperative_level,
    .sound_create_buffer         = sound_create_buffer,
    .sound_lock                  = sound_lock,
    .sound_unlock                = sound_unlock,
    .sound_set_position          = sound_set_position,
    .sound_set_volume            = sound_set_volume,
    .sound_play                  = sound_play,
    .sound_status                = sound_status,
    .sound_release_buffer        = sound_release_buffer,
    .sound_release_device        = sound_release_device,
    .current_directory           = current_directory,
    .file_open                   = file_open,
    .file_read                   = file_read,
    .file_seek                   = file_seek,
    .file_close                  = file_close,
    .file_size                   = file_size,
    .sound_create_device8        = sound_create_device8,
    .sound_buffer8               = sound_buffer8,
    .text_startup                = text_startup,
    .text_shutdown               = text_shutdown,
    .canvas_begin                = canvas_begin,
    .canvas_text                 = canvas_text,
    .canvas_end                  = canvas_end,
};
// clang-format on

}  // namespace

// Always this one fixed table, with every one of its 28 slots filled, for the whole process.
const PlatformServices& platform() { return windows_services; }
