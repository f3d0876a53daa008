// The bench's platform for native modules. Sound plays on the host's clock:
// a started buffer is playing for its bytes over the format's bytes per
// second; starting one that plays goes on without restarting it.
#include "bench/host/bench_platform.h"

#include <algorithm>
#include <cstring>

#include "bench/bench.h"
#include "bench/host/bench_text.h"
#include "platform/bench/bench_exports.h"

namespace panelbench {

namespace {

// STATUS_PLAYING is the bit status() writes; DESCRIPTION_SIZE is the only description size
// create_buffer accepts.
enum : uint32_t {
  STATUS_PLAYING = 0x1,
  DESCRIPTION_SIZE = 36,
  LARGEST_BUFFER = 0x0FFFFFFF,  // bytes; a device refuses a larger buffer
};

// The table's functions carry no context, so each call finds the platform through the current
// host.
BenchPlatform& running() { return Host::current().bench_platform(); }

// A table slot: a plain function that calls the running host's platform.
template <auto Member>
struct Slot;
// Deduces the result and arguments from the member pointer, so call has the member's exact
// signature and fits the table as a plain function pointer; only non-const members match this
// form.
template <typename Result, typename... Args, Result (BenchPlatform::*Member)(Args...)>
struct Slot<Member> {
  static Result call(Args... args) { return (running().*Member)(args...); }
};

// Slot by slot in the table's order: the compiler holds the order, and the
// build's warnings refuse a slot left out.
// clang-format off
const PlatformServices bench_services = {
    .executable_name             = Slot<&BenchPlatform::executable_name>::call,
    .find_window                 = Slot<&BenchPlatform::find_window>::call,
    .find_resource               = Slot<&BenchPlatform::find_resource>::call,
    .free_resource               = Slot<&BenchPlatform::free_resource>::call,
    .sound_create_device         = Slot<&BenchPlatform::create_device>::call,
    .sound_set_cooperative_level = Slot<&BenchPlatform::set_cooperative_level>::call,
    .sound_create_buffer         = Slot<&BenchPlatform::create_buffer>::call,
    .sound_lock                  = Slot<&BenchPlatform::lock>::call,
    .sound_unlock                = Slot<&BenchPlatform::unlock>::call,
    .sound_set_position          = Slot<&BenchPlatform::set_position>::call,
    .sound_set_volume            = Slot<&BenchPlatform::set_volume>::call,
    .sound_play                  = Slot<&BenchPlatform::play>::call,
    .sound_status                = Slot<&BenchPlatform::status>::call,
    .sound_release_buffer        = Slot<&BenchPlatform::release_buffer>::call,
    .sound_release_device        = Slot<&BenchPlatform::release_device>::call,
    .current_directory           = Slot<&BenchPlatform::current_directory>::call,
    .file_open                   = Slot<&BenchPlatform::file_open>::call,
    .file_read                   = Slot<&BenchPlatform::file_read>::call,
    .file_seek                   = Slot<&BenchPlatform::file_seek>::call,
    .file_close                  = Slot<&BenchPlatform::file_close>::call,
    .file_size                   = Slot<&BenchPlatform::file_size>::call,
    .sound_create_device8        = Slot<&BenchPlatform::create_device8>::call,
    .sound_buffer8               = Slot<&BenchPlatform::buffer8>::call,
    .text_startup                = Slot<&BenchPlatform::text_startup>::call,
    .text_shutdown               = Slot<&BenchPlatform::text_shutdown>::call,
    .canvas_begin                = Slot<&BenchPlatform::canvas_begin>::call,
    .canvas_text                 = Slot<&BenchPlatform::canvas_text>::call,
    .canvas_end                  = bench_canvas_end,
};
// clang-format on

}  // namespace

// Frames record status queries, plays and strings into windows reserved
// once, so they do not allocate.
BenchPlatform::BenchPlatform(Host& host)
    : host_(host), calls_(kKeptCalls), text_draws_(kKeptTextDraws) {
  // kNever in every slot: no operation fails until fail() is called.
  fail_after_.fill(kNever);
  // The class exists from the start, so find_window and set_cooperative_level succeed by default.
  add_window_class("FS98MAIN");
}

// Streams modules left open are closed here; entries with a null file are skipped.
BenchPlatform::~BenchPlatform() {
  for (auto& [handle, open] : files_)
    if (open.file) std::fclose(open.file);
}

const PlatformServices& BenchPlatform::services() { return bench_services; }

#if !defined(_WIN32)
// One byte whose address serves as the window handle, unique while any hold on it lives.
std::shared_ptr<void> open_window(const std::string&) { return std::make_shared<char>(); }
bool system_sound_device_opens() { return true; }
#endif

void BenchPlatform::add_window_class(const std::string& class_name) {
  // Adding a class that exists keeps its window, so its handle stays the same.
  if (!windows_.count(class_name)) windows_[class_name] = open_window(class_name);
}

void BenchPlatform::remove_window_class(const std::string& class_name) {
  // Drops this hold; the window goes with the last one.
  windows_.erase(class_name);
}

void* BenchPlatform::window_of(const std::string& class_name) const {
  auto found = windows_.find(class_name);
  return found == windows_.end() ? nullptr : found->second.get();
}

// Only the kept window of calls is searched; calls the window has forgotten are not found.
std::vector<SoundCall> BenchPlatform::calls_of(PlatformOp op) const {
  std::vector<SoundCall> found;
  for (const SoundCall& c : calls())
    if (c.op == op) found.push_back(c);
  return found;
}

std::vector<uint32_t> BenchPlatform::started_sounds() const {
  std::vector<uint32_t> waves;
  // Every play that began within the kept calls, in order.
  for (const SoundCall& c : calls())
    if (c.op == PlatformOp::play && c.started) waves.push_back(c.wave_id);
  return waves;
}

bool BenchPlatform::playing(uint32_t wave_id) const {
  for (const auto& [handle, b] : buffers_)
    if (b.wave_id == wave_id && is_playing(b)) return true;
  return false;
}

std::vector<unsigned char> BenchPlatform::buffer_contents(uint32_t wave_id) const {
  for (const auto& [handle, b] : buffers_)
    if (b.wave_id == wave_id) return b.system ? b.system->samples_now() : b.bytes;
  return {};
}

bool BenchPlatform::fails_now(PlatformOp op) {
  // The count comes first, so every call is counted, failed ones too. With the count at 5,
  // fail(op, 2) sets the limit to 7: calls 6 and 7 work, 8 onward fail.
  uint64_t count = ++counts_[size_t(op)];
  return fail_after_[size_t(op)] != kNever && count > fail_after_[size_t(op)];
}

// ---------------------------------------------------------------------------
// The choke points.

void BenchPlatform::record_sound(const SoundCall& call) {
  calls_.push(call);
  // on_call gets the address of the kept copy, on_sound the caller's record.
  if (on_call) on_call(&calls_.back());
  if (on_sound) on_sound(call);
}

void BenchPlatform::record_name(const NameCall& call) {
  // Only window lookups keep their names.
  if (call.op == PlatformOp::find_window) window_lookups_.push_back(call.name);
  if (on_call) on_call(&call);
}

uint32_t BenchPlatform::record_file_open(const std::string& path, bool ok) {
  // The number is the position plus one, so file n is file_opens_[n - 1]; refused opens are
  // numbered too.
  file_opens_.push_back({path, ok, static_cast<uint32_t>(file_opens_.size() + 1)});
  if (on_call) on_call(&file_opens_.back());
  return file_opens_.back().number;
}

void BenchPlatform::record_file_call(const FileCall& call) {
  if (on_call) on_call(&call);
}

// A shut-down's ok is worked out here: whether the token was live.
void BenchPlatform::record_text_service(TextServiceCall call) {
  if (call.op == PlatformOp::text_startup) {
    ++text_startups_;
    // A failed start-up is counted but keeps no token.
    if (call.ok) live_text_tokens_.push_back(call.token);
  } else {
    ++text_shutdowns_;
    // Token 0, or one shut down already, finds nothing to erase and counts as a stray release.
    call.ok = std::erase(live_text_tokens_, call.token) != 0;
    if (!call.ok) ++stray_releases_;
  }
  if (on_call) on_call(&call);
}

void BenchPlatform::record_canvas_begin(const CanvasBegin& call) {
  if (on_call) on_call(&call);
}

void BenchPlatform::record_text(TextDraw draw) {
  // The draw is moved into the window's next record rather than copied.
  record_text_with([&draw](TextDraw& kept) { kept = std::move(draw); });
}

// An unknown buffer gives object, wave and file all 0.
SoundCall BenchPlatform::buffer_call(PlatformOp op, bool ok, const Buffer* b, int64_t argument) {
  return {.op = op,
          .ok = ok,
          .object = b ? b->number : 0,
          .wave_id = b ? b->wave_id : 0,
          .file = b ? b->file : 0,
          .argument = argument};
}

// ---------------------------------------------------------------------------
// Executable, windows, resources.

bool BenchPlatform::executable_name(char* name, size_t capacity) {
  // A capacity of at least 1 leaves room for the terminator.
  bool ok = !fails_now(PlatformOp::executable_name) && name && capacity > 0;
  if (ok) {
    std::string chosen = executable_name_.value_or("fs9");
    // Truncates to capacity - 1 and still succeeds: "fs9" into capacity 3 gives "fs".
    size_t n = std::min(chosen.size(), capacity - 1);
    std::memcpy(name, chosen.data(), n);
    name[n] = '\0';
  }
  // The name recorded is the one written, truncated or not.
  record_name({PlatformOp::executable_name, ok ? name : "", ok});
  return ok;
}

void* BenchPlatform::find_window(const char* class_name) {
  // fails_now is evaluated first, so a call with a null class is still counted, and gets no
  // window.
  void* window =
      !fails_now(PlatformOp::find_window) && class_name ? window_of(class_name) : nullptr;
  record_name({PlatformOp::find_window, class_name ? class_name : "", window != nullptr});
  return window;
}

bool BenchPlatform::find_resource(void* module, uint32_t id, const char* type, const void** data,
                                  uint32_t* size) {
  bool ok = false;
  // Only type "WAVE" is looked up; the call is counted before the type is checked.
  if (!fails_now(PlatformOp::find_resource) && type && std::strcmp(type, "WAVE") == 0 && data &&
      size) {
    // A test's choice wins over the modules' own; a removed wave is not found, without asking any
    // module.
    auto replaced = waves_.find(id);
    if (replaced != waves_.end()) {
      if (replaced->second) {
        *data = replaced->second->data();
        *size = static_cast<uint32_t>(replaced->second->size());
        ok = true;
      }
    } else {
      // Every module whose resource handle matches is asked; when several match, the last answer
      // stands.
      for (const auto& m : host_.modules())
        if (m->resource_handle() == module) ok = m->resource(id, BENCH_RESOURCE_WAVE, data, size);
    }
  }
  // Called on failure too, so a failed lookup is recorded while the sound source stays as it was.
  resource_found(id, ok);
  return ok;
}

void BenchPlatform::free_resource(void*, uint32_t id, const char*) {
  // Freeing is neither counted nor failed: it always records ok.
  record_sound({.op = PlatformOp::free_resource, .ok = true, .wave_id = id});
}

// ---------------------------------------------------------------------------
// Sound.

// Both creates make the same device here; the record tells them apart.
PlatformSoundDevice* BenchPlatform::create_device() { return make_device(false); }
// Both are counted as create_device, so failing that operation refuses both.
PlatformSoundDevice* BenchPlatform::create_device8() { return make_device(true); }

PlatformSoundDevice* BenchPlatform::make_device(bool version8) {
  // The handle is an address of the bench's own, unique while the device lives.
  PlatformSoundDevice* handle = nullptr;
  if (!fails_now(PlatformOp::create_device)) {
    // The Device record owns the storage, so the handle stays unique until the device is dropped.
    auto storage = std::make_unique<char>();
    handle = reinterpret_cast<PlatformSoundDevice*>(storage.get());
    add_device(handle).storage = std::move(storage);
  }
  record_sound({.op = PlatformOp::create_device,
                .ok = handle != nullptr,
                .object = handle ? made_devices_ : 0,
                .version8 = version8});
  return handle;
}

// A device needs a window that exists.
bool BenchPlatform::set_cooperative_level(PlatformSoundDevice* handle, void* window,
                                          uint32_t level) {
  // The window must be the address of a window the bench holds for a class; a null window never
  // matches.
  Device* d = device(handle);
  std::string window_class;
  for (const auto& [name, w] : windows_)
    if (window && w.get() == window) window_class = name;
  bool ok = !fails_now(PlatformOp::cooperative_level) && d && !window_class.empty();
  // create_buffer refuses a device that has not been given a level.
  if (ok) d->cooperative = true;
  record_sound({.op = PlatformOp::cooperative_level,
                .ok = ok,
                .object = d ? d->number : 0,
                .argument = level,
                .window = window,
                .window_class = window_class});
  return ok;
}

// Like a real device: a cooperative level first, the full description record,
// a format that can be played and at least one byte, at most LARGEST_BUFFER.
PlatformSoundBuffer* BenchPlatform::create_buffer(PlatformSoundDevice* handle,
                                                  const PlatformBufferDesc* desc) {
  Device* d = device(handle);
  // Every condition must hold; one unmet gives a null handle and a record with ok false.
  bool ok = !fails_now(PlatformOp::create_buffer) && d && d->cooperative && desc &&
            desc->size == DESCRIPTION_SIZE && desc->buffer_bytes > 0 &&
            desc->buffer_bytes <= LARGEST_BUFFER && desc->format.avg_bytes_per_sec > 0 &&
            desc->format.block_align > 0 && desc->format.channels > 0;
  PlatformSoundBuffer* result = nullptr;
  Buffer* made = nullptr;
  if (ok) {
    auto storage = std::make_unique<char>();
    result = reinterpret_cast<PlatformSoundBuffer*>(storage.get());
    made = &add_buffer(result);
    made->storage = std::move(storage);
    made->format = desc->format;
    // A new buffer holds desc->buffer_bytes zero bytes.
    made->bytes.assign(desc->buffer_bytes, 0);
  }
  record_sound(buffer_made(made, desc));
  return result;
}

bool BenchPlatform::lock(PlatformSoundBuffer* handle, uint32_t offset, uint32_t bytes, void** data,
                         uint32_t* locked_bytes) {
  Buffer* b = buffer(handle);
  // A locked buffer refuses a second lock until unlocked, and the offset must lie inside the
  // buffer.
  bool ok = !fails_now(PlatformOp::lock) && b && !b->locked && data && locked_bytes &&
            offset < b->bytes.size();
  if (ok) {
    b->locked = true;
    *data = b->bytes.data() + offset;
    *locked_bytes = std::min<uint32_t>(bytes, uint32_t(b->bytes.size() - offset));
  }
  record_sound(buffer_call(PlatformOp::lock, ok, b, bytes));
  return ok;
}

bool BenchPlatform::unlock(PlatformSoundBuffer* handle, void*, uint32_t bytes) {
  Buffer* b = buffer(handle);
  bool ok = !fails_now(PlatformOp::unlock) && b && b->locked;
  // The lock is cleared even when the call fails, so an injected failure cannot leave a buffer
  // locked for good.
  if (b) b->locked = false;
  record_sound(buffer_call(PlatformOp::unlock, ok, b, bytes));
  return ok;
}

bool BenchPlatform::set_position(PlatformSoundBuffer* handle, uint32_t position) {
  Buffer* b = buffer(handle);
  // A position at or past the buffer's size is refused.
  bool ok = !fails_now(PlatformOp::set_position) && b && position < b->bytes.size();
  if (ok) b->position = position;
  record_sound(buffer_call(PlatformOp::set_position, ok, b, position));
  return ok;
}

bool BenchPlatform::set_volume(PlatformSoundBuffer* handle, int32_t volume) {
  Buffer* b = buffer(handle);
  // Only volumes from -10000 to 0 are kept.
  bool ok = !fails_now(PlatformOp::set_volume) && b && volume <= 0 && volume >= -10000;
  if (ok) b->volume = volume;
  record_sound(buffer_call(PlatformOp::set_volume, ok, b, volume));
  return ok;
}

// Plays from the current position to the end once; the position then stands
// at the start again.
bool BenchPlatform::play(PlatformSoundBuffer* handle, uint32_t flags) {
  Buffer* b = buffer(handle);
  bool ok = !fails_now(PlatformOp::play) && b && !b->locked;
  // Playing a buffer that plays succeeds without restarting it: ends_at and position stay.
  bool started = ok && !is_playing(*b);
  if (started) {
    double bytes = double(b->bytes.size() - b->position);
    // 44100 bytes from position 0 at 88200 bytes per second end 0.5 s from now; from position
    // 22050 they end in 0.25 s.
    b->ends_at = host_.time() + bytes / b->format.avg_bytes_per_sec;
    b->played_from = b->position;
    // The next play starts from the beginning unless the position is set again.
    b->position = 0;
  }
  SoundCall call = buffer_call(PlatformOp::play, ok, b, flags);
  call.started = started;
  record_sound(call);
  // The watchers hear of the start after the play is recorded.
  if (started) sound_began(*b);
  return ok;
}

bool BenchPlatform::status(PlatformSoundBuffer* handle, uint32_t* status) {
  Buffer* b = buffer(handle);
  bool ok = !fails_now(PlatformOp::status) && b && status;
  if (ok) *status = is_playing(*b) ? uint32_t{STATUS_PLAYING} : 0u;
  // The argument is the status written, 0 when the call failed.
  record_sound(buffer_call(PlatformOp::status, ok, b, ok ? *status : 0));
  return ok;
}

void BenchPlatform::release_buffer(PlatformSoundBuffer* handle) {
  Buffer* b = buffer(handle);
  // The status at release: a playing buffer released is a sound cut off.
  record_sound(buffer_call(PlatformOp::release_buffer, b != nullptr, b,
                           b && is_playing(*b) ? uint32_t{STATUS_PLAYING} : 0u));
  // Dropped after the record, so the record still carries the buffer's numbers.
  drop_buffer(handle);
}

void BenchPlatform::release_device(PlatformSoundDevice* handle) {
  Device* d = device(handle);
  record_sound({.op = PlatformOp::release_device, .ok = d != nullptr, .object = d ? d->number : 0});
  drop_device(handle);
}

// The version-8 interface is the same buffer here.
PlatformSoundBuffer* BenchPlatform::buffer8(PlatformSoundBuffer* handle) {
  Buffer* b = buffer(handle);
  bool ok = !fails_now(PlatformOp::buffer8) && b;
  record_sound(buffer_call(PlatformOp::buffer8, ok, b, 0));
  // The same handle comes back; a failure gives null.
  return ok ? handle : nullptr;
}

std::vector<std::string> BenchPlatform::started_files() const {
  std::vector<std::string> paths;
  for (const SoundCall& c : calls())
    if (c.op == PlatformOp::play && c.started && c.file != 0)
      paths.push_back(file_opens_[c.file - 1].path);
  return paths;
}

bool BenchPlatform::file_playing(const std::string& path) const {
  for (const auto& [handle, b] : buffers_)
    if (b.file != 0 && file_opens_[b.file - 1].path == path && is_playing(b)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Text services. Tokens are numbered from 1; a token shut down is gone. A
// failed start-up is counted as a start-up that gave 0.

uintptr_t BenchPlatform::text_startup() {
  // A failed start-up still advances the count, so its number is skipped: success gives 1, a
  // failure 0, the next success 3.
  uint32_t token = fails_now(PlatformOp::text_startup) ? 0 : text_startups_ + 1;
  record_text_service({PlatformOp::text_startup, token, token != 0});
  return token;
}

// A token no start-up gave (it does not fit the numbers) is passed on as 0.
void BenchPlatform::text_shutdown(uintptr_t token) {
  // A token too large for the numbers becomes 0, which is never live, so it counts as a stray
  // release.
  uint32_t number = token <= UINT32_MAX ? static_cast<uint32_t>(token) : 0;
  record_text_service({PlatformOp::text_shutdown, number});
}

PlatformCanvas* BenchPlatform::canvas_begin(void* surface, int32_t width, int32_t height,
                                            float design_width, float design_height,
                                            uint32_t clear_argb) {
  // When canvas_begin is failed no canvas is made, and the record has ok false.
  PlatformCanvas* canvas =
      fails_now(PlatformOp::canvas_begin)
          ? nullptr
          : bench_canvas_begin(surface, width, height, design_width, design_height, clear_argb);
  record_canvas_begin(
      {{width, height}, design_width, design_height, clear_argb, canvas != nullptr});
  return canvas;
}

void BenchPlatform::canvas_text(PlatformCanvas* canvas, const char* text,
                                const PlatformTextStyle* style, PlatformTextBox box) {
  // A failed call drops the string with nothing recorded.
  if (!fails_now(PlatformOp::canvas_text)) bench_canvas_text(*this, canvas, text, style, box);
}

}  // namespace panelbench
