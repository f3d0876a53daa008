// The bench platform's sound objects and waves, as its own functions and the
// Windows bench's wrappers of the real calls keep them: devices and buffers by
// handle, numbered in creation order, and the waves a test chose.
#include "bench/bench.h"
#include "bench/host/bench_platform.h"

namespace panelbench {

// A released buffer is gone from buffers_, so only live buffers count, whatever their ends_at.
bool BenchPlatform::any_playing() const {
  for (const auto& [handle, b] : buffers_)
    if (is_playing(b)) return true;
  return false;
}

// last_wave_ and last_file_ are read as they stand at the call, so even a refused create shows the
// source it was for; a null made gives object 0, and a null desc records a zeroed description.
SoundCall BenchPlatform::buffer_made(const Buffer* made, const PlatformBufferDesc* desc) const {
  return {.op = PlatformOp::create_buffer,
          .ok = made != nullptr,
          .object = made ? made->number : 0,
          .wave_id = last_wave_,
          .file = last_file_,
          .desc = desc ? *desc : PlatformBufferDesc{}};
}

// Three answers: null when the test chose nothing (the module's own wave stands), an empty
// optional when removed, else the chosen bytes.
const std::optional<std::vector<unsigned char>>* BenchPlatform::chosen_wave(uint32_t id) const {
  auto found = waves_.find(id);
  return found == waves_.end() ? nullptr : &found->second;
}

// Matches the address of the optional record itself, not of its bytes; a removed wave never
// matches.
const std::vector<unsigned char>* BenchPlatform::chosen_wave_at(const void* handle) const {
  for (const auto& [id, wave] : waves_)
    if (handle == &wave && wave) return &*wave;
  return nullptr;
}

// Only a found resource moves the sound source, and clearing last_file_ makes the next buffers
// come from this wave rather than a file; a failed lookup leaves both as they were.
void BenchPlatform::resource_found(uint32_t id, bool ok) {
  if (ok) {
    last_wave_ = id;
    last_file_ = 0;
  }
  record_sound({.op = PlatformOp::find_resource, .ok = ok, .wave_id = id});
}

BenchPlatform::Device& BenchPlatform::add_device(const void* handle) {
  // A fresh Device replaces any record left at the same handle; numbers come from a count of every
  // device made, so they are never reused.
  Device& made = devices_[handle] = Device{};
  made.number = ++made_devices_;
  return made;
}

BenchPlatform::Buffer& BenchPlatform::add_buffer(const void* handle) {
  Buffer& made = buffers_[handle] = Buffer{};
  made.number = ++made_buffers_;
  // A buffer takes the source found or opened last, not one named by the call.
  made.wave_id = last_wave_;
  made.file = last_file_;
  return made;
}

BenchPlatform::Device* BenchPlatform::device(const void* handle) {
  auto found = devices_.find(handle);
  return found == devices_.end() ? nullptr : &found->second;
}

BenchPlatform::Buffer* BenchPlatform::buffer(const void* handle) {
  auto found = buffers_.find(handle);
  return found == buffers_.end() ? nullptr : &found->second;
}

const BenchPlatform::Buffer* BenchPlatform::buffer_numbered(uint32_t number) const {
  for (const auto& [handle, b] : buffers_)
    if (b.number == number) return &b;
  return nullptr;
}

void BenchPlatform::drop_device(const void* handle) {
  if (devices_.erase(handle) == 0) ++stray_releases_;
}

void BenchPlatform::drop_buffer(const void* handle) {
  if (buffers_.erase(handle) == 0) ++stray_releases_;
}

bool BenchPlatform::is_playing(const Buffer& b) const {
  // A buffer never played keeps ends_at -1, so it reads as not playing while the clock is at or
  // past -1.
  return b.system ? b.system->playing_now() : host_.time() < b.ends_at;
}

void BenchPlatform::sound_began(const Buffer& b) {
  if (b.file == 0 && on_sound_start) on_sound_start(b.wave_id);
  // file is 1-based into file_opens_, hence the -1; each watcher fires only for its own kind of
  // source.
  if (b.file != 0 && on_file_sound_start) on_file_sound_start(file_opens_[b.file - 1].path);
}

}  // namespace panelbench
