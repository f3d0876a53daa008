// Native modules take their platform from the panelbench host that loads them.
// Until a host fills BenchPlatform in, every facility is missing.
#include "host/gauges.h"
#include "platform/bench/bench_exports.h"

extern "C" {
GAUGE_EXPORT const PlatformServices* BenchPlatform = nullptr;
}

namespace {

bool no_name(char*, size_t) { return false; }
void* no_window(const char*) { return nullptr; }
bool no_resource(void*, uint32_t, const char*, const void**, uint32_t*) { return false; }
void no_free(void*, uint32_t, const char*) {}
PlatformSoundDevice* no_device() { return nullptr; }
bool no_level(PlatformSoundDevice*, void*, uint32_t) { return false; }
PlatformSoundBuffer* no_buffer(PlatformSoundDevice*, const PlatformBufferDesc*) { return nullptr; }
bool no_lock(PlatformSoundBuffer*, uint32_t, uint32_t, void**, uint32_t*) { return false; }
bool no_unlock(PlatformSoundBuffer*, void*, uint32_t) { return false; }
bool no_u32(PlatformSoundBuffer*, uint32_t) { return false; }
bool no_volume(PlatformSoundBuffer*, int32_t) { return false; }
bool no_status(PlatformSoundBuffer*, uint32_t*) { return false; }
void no_release_buffer(PlatformSoundBuffer*) {}
void no_release_device(PlatformSoundDevice*) {}
bool no_directory(char*, size_t) { return false; }
PlatformFile* no_file(const char*) { return nullptr; }
size_t no_read(PlatformFile*, void*, size_t) { return 0; }
bool no_seek(PlatformFile*, uint32_t) { return false; }
void no_close(PlatformFile*) {}
PlatformSoundBuffer* no_buffer8(PlatformSoundBuffer*) { return nullptr; }
uintptr_t no_text() { return 0; }
void no_shutdown(uintptr_t) {}
PlatformCanvas* no_canvas(void*, int32_t, int32_t, float, float, uint32_t) { return nullptr; }
void no_string(PlatformCanvas*, const char*, const PlatformTextStyle*, PlatformTextBox) {}
void no_end(PlatformCanvas*) {}

// clang-format off
const PlatformServices unavailable = {
    no_name,   no_window, no_resource, no_free,  no_device,         no_level,
    no_buffer, no_lock,   no_unlock,   no_u32,   no_volume,         no_u32,
    no_status, no_release_buffer, no_release_device,
    no_directory, no_file, no_read, no_seek, no_close, no_device, no_buffer8,
    no_text,   no_shutdown, no_canvas, no_string, no_end,
};
// clang-format on

}  // namespace

const PlatformServices& platform() { return BenchPlatform ? *BenchPlatform : unavailable; }
