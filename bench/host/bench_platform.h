// The platform the bench hands to native modules: an executable name and the
// window classes a test chooses, the loaded modules' own resources (which a
// test may replace), files, text services, and sound devices and buffers that
// play on the bench's simulated clock. Every sound operation is recorded with
// its arguments; every kind of operation is counted and can be made to fail
// from its nth call on, as a real system fails under a shortage.
//
// Every call is recorded at one of a few public choke points, each taking the
// call's record. Whatever makes the call (the table handed to native modules
// here, or wrappers of the real system's calls) feeds its records through
// them; each keeps or counts what it must and passes the record on to on_call
// (a scenario's trace) as it comes:
//   record_sound         resources, sound devices and buffers (SoundCall; kept
//                        in calls())
//   record_name          the executable's name, a window by class, the
//                        current directory (NameCall; window classes kept in
//                        window_lookups())
//   record_file_open     a file opened or refused (kept in file_opens(), which
//                        numbers the files); returns the file's number
//   record_file_call     a read, seek, size or close of a file (FileCall)
//   record_text_service  text start-up and shut-down (TextServiceCall; counts
//                        them and keeps the live tokens)
//   record_canvas_begin  a canvas begun on an element's surface (CanvasBegin)
//   record_text          a string drawn on a canvas (TextDraw; kept in
//                        text_draws())
// The sound calls and the strings are kept in windows of the newest records
// (record_window.h), which every frame may add to: a long run keeps bounded
// memory, and a test reads what it made since it cleared them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bench/host/record_window.h"
#include "host/gauges.h"
#include "platform/platform.h"

namespace panelbench {

class Host;

// ORDER: the sound operations first, as calls() records them; then the
// platform's other operations, counted only.
enum class PlatformOp {
  find_resource,
  free_resource,
  create_device,
  cooperative_level,
  create_buffer,
  lock,
  unlock,
  set_position,
  set_volume,
  play,
  status,
  release_buffer,
  release_device,
  buffer8,  // asking a buffer for its version-8 interface
  executable_name,
  find_window,
  current_directory,
  file_open,
  file_read,
  file_seek,
  file_size,
  file_close,
  text_startup,
  text_shutdown,
  canvas_begin,
  canvas_text,
  bitmap_memory,  // the host's memory for an element's drawing surface
};
// The sound operations are platform operations; calls() records them by this
// name.
using SoundOp = PlatformOp;
inline constexpr size_t kPlatformOps = size_t(PlatformOp::bitmap_memory) + 1;

// The operation's name, as the scenario commands and help spell it.
const char* platform_op_name(PlatformOp op);
// What a failure of the operation means to a module; null for an operation
// that always works (freeing and releasing).
const char* failure_meaning(PlatformOp op);
// Whether sound-fail takes the operation (platform-fail takes every one that
// can fail).
bool sound_command_op(PlatformOp op);

// The calls a scenario's trace command takes together.
enum class TraceKind { none, sound, text, files };
TraceKind trace_kind(PlatformOp op);

// One recorded call. Devices and buffers are numbered from 1 in creation
// order; a buffer carries the wave resource found last before it was made.
struct SoundCall {
  PlatformOp op;
  bool ok = false;
  uint32_t object = 0;         // device (device calls) or buffer number; 0 none
  uint32_t wave_id = 0;        // resource calls and buffer calls
  uint32_t file = 0;           // buffer calls: the file open it was filled from (1-based), 0 none
  int64_t argument = 0;        // level, volume, play flags, position, byte count, status
                               // (release: the status it had, 1 while playing)
  void* window = nullptr;      // cooperative level
  PlatformBufferDesc desc{};   // create buffer
  bool started = false;        // play: the sound began (it was not playing)
  std::string window_class{};  // cooperative level: the window's class, empty when none
  bool version8 = false;       // create device: the version-8 create
};

// The executable's name (the name given), a window by class (the class asked;
// ok: found) or the current directory (the folder given).
struct NameCall {
  PlatformOp op;
  std::string name;
  bool ok = false;
};

// A read, seek, size or close of a file, by the number of its open.
struct FileCall {
  PlatformOp op;
  uint32_t file = 0;      // 0: not an open file
  uint64_t argument = 0;  // read: bytes asked; seek: offset
  uint64_t result = 0;    // read: bytes read; size: the file's bytes
  bool ok = false;
};

// A text service start-up (the token given, 0 when it failed) or shut-down
// (the token given back; ok: it was live, which record_text_service works
// out). Tokens are numbered from 1.
struct TextServiceCall {
  PlatformOp op;
  uint32_t token = 0;
  bool ok = false;
};

// A canvas begun on an element's surface.
struct CanvasBegin {
  PIXPOINT surface{};  // pixels
  float design_width = 0;
  float design_height = 0;
  uint32_t clear_argb = 0;
  bool ok = false;
};

// One string a module drew on a canvas, with the canvas it went on.
struct TextDraw {
  std::string text;
  std::string family;
  float pixels = 0;
  uint32_t argb = 0;
  bool right_to_left = false;
  PlatformTextBox box{};
  PIXPOINT surface{};  // the canvas's surface size, pixels
  float design_width = 0;
  float design_height = 0;
  uint32_t clear_argb = 0;
  bool drawn = false;     // the family exists: the text was drawn
  uint32_t weight = 700;  // the face's weight: always bold
};

struct FileOpen {
  std::string path;  // as the module asked for it
  bool ok;
  uint32_t number = 0;  // files are numbered from 1 in the order they are asked for
};

// One recorded call of any kind, as the choke points pass it to on_call.
using PlatformCall =
    std::variant<const SoundCall*, const NameCall*, const FileOpen*, const FileCall*,
                 const TextServiceCall*, const CanvasBegin*, const TextDraw*>;

// A sound buffer the system itself plays (the Windows bench's real
// DirectSound buffers, seen through their wrappers): asked for its status and
// samples instead of the bench's clock. Neither question is recorded.
class SystemSoundBuffer {
 public:
  virtual bool playing_now() = 0;
  virtual std::vector<unsigned char> samples_now() = 0;

 protected:
  ~SystemSoundBuffer() = default;
};

class BenchPlatform {
 public:
  explicit BenchPlatform(Host& host);
  ~BenchPlatform();
  BenchPlatform(const BenchPlatform&) = delete;
  BenchPlatform& operator=(const BenchPlatform&) = delete;

  // The table handed to native modules; its functions reach the platform of
  // the running host (Host::current()).
  static const PlatformServices& services();

  // The executable: "fs9" unless set (the Windows bench: the real one unless
  // set). Window classes: "FS98MAIN" exists unless removed; the Windows bench
  // opens and closes a real hidden window of the class.
  void set_executable_name(std::string name) { executable_name_ = std::move(name); }
  const std::optional<std::string>& chosen_executable_name() const { return executable_name_; }
  void add_window_class(const std::string& class_name);
  void remove_window_class(const std::string& class_name);
  // The handle find_window gives for a class, or null.
  void* window_of(const std::string& class_name) const;
  // Every find_window call's class, in order.
  const std::vector<std::string>& window_lookups() const { return window_lookups_; }

  // The modules' current directory (the simulator's folder): the process's
  // own unless set. Files are read from the real file system, '\\' taken as
  // '/'.
  void set_current_directory(std::string folder) { current_directory_ = std::move(folder); }
  const std::string& chosen_current_directory() const { return current_directory_; }
  using FileOpen = panelbench::FileOpen;
  // Every file a module tried to open, in order.
  const std::vector<FileOpen>& file_opens() const { return file_opens_; }
  // Paths of the files whose sounds began, in order (sounds from files only).
  std::vector<std::string> started_files() const;
  // Called whenever a sound from a file begins, with the path as opened.
  std::function<void(const std::string& path)> on_file_sound_start;
  bool file_playing(const std::string& path) const;

  // A wave resource's bytes as every module of the host will find them, or
  // (remove) no such resource at all.
  void replace_wave(uint32_t id, std::vector<unsigned char> bytes) {
    waves_[id] = std::move(bytes);
  }
  void remove_wave(uint32_t id) { waves_[id] = std::nullopt; }
  void restore_wave(uint32_t id) { waves_.erase(id); }
  // The wave a test chose for the id: null when the module's own stands; an
  // empty optional when removed.
  const std::optional<std::vector<unsigned char>>* chosen_wave(uint32_t id) const;
  // The chosen wave whose record is at the address (the Windows bench hands
  // that address out as the resource's handle), or null.
  const std::vector<unsigned char>* chosen_wave_at(const void* handle) const;

  // Operation kind op fails from its (after + 1)th call on, until repaired
  // (failure_meaning says what failing means). Freeing and releasing always
  // work.
  void fail(PlatformOp op, uint32_t after = 0) {
    fail_after_[size_t(op)] = counts_[size_t(op)] + after;
  }
  void repair(PlatformOp op) { fail_after_[size_t(op)] = kNever; }
  void repair_all() { fail_after_.fill(kNever); }
  // Calls of the operation so far, failed ones included.
  uint64_t call_count(PlatformOp op) const { return counts_[size_t(op)]; }
  // Counts a call and tells whether it is to fail: the platform's own
  // functions ask it, and so does the host for an element's bitmap memory.
  bool fails_now(PlatformOp op);

  // Objects made and not yet given back (open files; devices, buffers and
  // text tokens below), and every release, close or shut-down of something
  // that was not live: null, unknown or given back already.
  size_t live_files() const { return files_.size(); }
  uint32_t stray_releases() const { return stray_releases_; }

  // Text services: every start-up and shut-down call, the tokens given out
  // and not yet shut down, and every string drawn (natively) until cleared.
  uint32_t text_startups() const { return text_startups_; }
  uint32_t text_shutdowns() const { return text_shutdowns_; }
  size_t live_text_tokens() const { return live_text_tokens_.size(); }
  static constexpr size_t kKeptTextDraws = 4096;
  const std::vector<TextDraw>& text_draws() const { return text_draws_.records(); }
  void clear_text_draws() { text_draws_.clear(); }
  // Strings drawn since the platform was made, the forgotten ones included.
  uint64_t text_draws_made() const { return text_draws_.total(); }

  // The choke points (see the top of this file).
  void record_sound(const SoundCall& call);
  void record_name(const NameCall& call);
  // Returns the file's number.
  uint32_t record_file_open(const std::string& path, bool ok);
  void record_file_call(const FileCall& call);
  void record_text_service(TextServiceCall call);
  void record_canvas_begin(const CanvasBegin& call);
  void record_text(TextDraw draw);
  // record_text with the record written in place by fill(TextDraw&): the
  // native canvas's strings are copied once, into a record of the window.
  template <typename Fill>
  void record_text_with(Fill&& fill) {
    TextDraw& draw = text_draws_.next();
    fill(draw);
    if (on_call) on_call(&draw);
  }
  // Called with every record as it comes, when set.
  std::function<void(const PlatformCall&)> on_call;
  // Called with every sound call as it comes, when set (the sound mixer's
  // hold, beside a trace's on_call); a buffer's call comes while the buffer
  // is live, a play's once the sound began.
  std::function<void(const SoundCall&)> on_sound;

  // What the callers of the choke points keep: natively the platform
  // functions below, in the Windows bench the wrappers of the modules' real
  // calls (host/platform_calls_win32.cpp). Objects are known by their handles.
  struct Device {
    uint32_t number = 0;
    bool cooperative = false;
    std::unique_ptr<char> storage;  // natively: what the handle points at
  };
  struct Buffer {
    uint32_t number = 0;
    uint32_t wave_id = 0;
    uint32_t file = 0;
    PlatformWaveFormat format{};
    std::vector<unsigned char> bytes;
    uint32_t position = 0;
    int32_t volume = 0;
    bool locked = false;
    double ends_at = -1;                  // simulated time the sound stops; before it, playing
    uint32_t played_from = 0;             // the position the last sound began at
    SystemSoundBuffer* system = nullptr;  // set: the system plays it, not the clock
    std::unique_ptr<char> storage;        // natively: what the handle points at
  };
  // The record of a call on a buffer (which may be unknown: null).
  static SoundCall buffer_call(PlatformOp op, bool ok, const Buffer* b, int64_t argument);
  // The record of a create-buffer call; made is the new buffer, null when none.
  SoundCall buffer_made(const Buffer* made, const PlatformBufferDesc* desc) const;
  // A wave resource looked up: found, it is the sound source of the next buffers.
  void resource_found(uint32_t id, bool ok);
  Device& add_device(const void* handle);
  // Made from the sound source looked up or opened last.
  Buffer& add_buffer(const void* handle);
  Device* device(const void* handle);
  Buffer* buffer(const void* handle);
  // A live buffer by its number, or null.
  const Buffer* buffer_numbered(uint32_t number) const;
  // Gives back a device or buffer; one not live counts as a stray release.
  void drop_device(const void* handle);
  void drop_buffer(const void* handle);
  bool is_playing(const Buffer& buffer) const;
  // A play call that began a sound: the watchers hear of it.
  void sound_began(const Buffer& buffer);
  // An open file by its handle (natively the C library's stream, kept here;
  // in the Windows bench the system's handle, file null): its number, 0 when
  // it is not open. A file opened is the sound source of the next buffers.
  uint32_t file_number(const void* handle) const;
  void add_open_file(const void* handle, std::FILE* file, uint32_t number);
  // Forgets an open file; one not open counts as a stray close.
  void forget_open_file(const void* handle);

  // The newest sound calls, at least the last kKeptCalls, oldest first.
  static constexpr size_t kKeptCalls = 16384;
  const std::vector<SoundCall>& calls() const { return calls_.records(); }
  // Forgets the recorded calls, for long runs that do not read them (the
  // file opens stay: live buffers are known by them).
  void clear_calls() { calls_.clear(); }
  std::vector<SoundCall> calls_of(PlatformOp op) const;
  // Wave ids of the sounds that began, in order.
  std::vector<uint32_t> started_sounds() const;
  // Called whenever a sound begins.
  std::function<void(uint32_t wave_id)> on_sound_start;
  bool playing(uint32_t wave_id) const;
  bool any_playing() const;
  // The samples a live buffer made from the wave holds (empty when none).
  std::vector<unsigned char> buffer_contents(uint32_t wave_id) const;
  size_t live_devices() const { return devices_.size(); }
  size_t live_buffers() const { return buffers_.size(); }

  // The platform functions, as the table calls them.
  bool executable_name(char* name, size_t capacity);
  void* find_window(const char* class_name);
  bool find_resource(void* module, uint32_t id, const char* type, const void** data,
                     uint32_t* size);
  void free_resource(void* module, uint32_t id, const char* type);
  PlatformSoundDevice* create_device();
  PlatformSoundDevice* create_device8();
  bool set_cooperative_level(PlatformSoundDevice* device, void* window, uint32_t level);
  PlatformSoundBuffer* create_buffer(PlatformSoundDevice* device, const PlatformBufferDesc* desc);
  bool lock(PlatformSoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** data,
            uint32_t* locked_bytes);
  bool unlock(PlatformSoundBuffer* buffer, void* data, uint32_t bytes);
  bool set_position(PlatformSoundBuffer* buffer, uint32_t position);
  bool set_volume(PlatformSoundBuffer* buffer, int32_t volume);
  bool play(PlatformSoundBuffer* buffer, uint32_t flags);
  bool status(PlatformSoundBuffer* buffer, uint32_t* status);
  void release_buffer(PlatformSoundBuffer* buffer);
  void release_device(PlatformSoundDevice* device);
  bool current_directory(char* path, size_t capacity);
  PlatformFile* file_open(const char* path);
  size_t file_read(PlatformFile* file, void* data, size_t bytes);
  bool file_seek(PlatformFile* file, uint32_t offset);
  void file_close(PlatformFile* file);
  uint64_t file_size(PlatformFile* file);
  PlatformSoundBuffer* buffer8(PlatformSoundBuffer* buffer);
  uintptr_t text_startup();
  void text_shutdown(uintptr_t token);
  PlatformCanvas* canvas_begin(void* surface, int32_t width, int32_t height, float design_width,
                               float design_height, uint32_t clear_argb);
  void canvas_text(PlatformCanvas* canvas, const char* text, const PlatformTextStyle* style,
                   PlatformTextBox box);

 private:
  PlatformSoundDevice* make_device(bool version8);
  std::FILE* stream(PlatformFile* handle) { return files_[handle].file; }

  Host& host_;
  std::optional<std::string> executable_name_;
  std::map<std::string, std::shared_ptr<void>> windows_;  // a window (an address) per class
  std::vector<std::string> window_lookups_;
  std::map<uint32_t, std::optional<std::vector<unsigned char>>> waves_;
  uint32_t last_wave_ = 0;
  uint32_t last_file_ = 0;  // the sound source opened last: a resource or a file
  std::string current_directory_;
  std::vector<FileOpen> file_opens_;
  struct OpenFile {
    std::FILE* file;
    uint32_t number;
  };
  std::map<const void*, OpenFile> files_;
  static constexpr uint64_t kNever = ~uint64_t{0};
  std::array<uint64_t, kPlatformOps> counts_{};
  std::array<uint64_t, kPlatformOps> fail_after_;  // kNever: works
  uint32_t stray_releases_ = 0;
  RecordWindow<SoundCall> calls_;
  std::map<const void*, Device> devices_;
  std::map<const void*, Buffer> buffers_;
  uint32_t made_devices_ = 0;
  uint32_t made_buffers_ = 0;
  uint32_t text_startups_ = 0;
  uint32_t text_shutdowns_ = 0;
  std::vector<uint32_t> live_text_tokens_;
  RecordWindow<TextDraw> text_draws_;
};

// Whether the system's sound device opens: natively the bench's own always
// does; the Windows bench asks DirectSound (unrecorded).
bool system_sound_device_opens();

// A window of the class for find_window to give: natively an address of its
// own, in the Windows bench a real hidden top-level window, closed with the
// last hold on it.
std::shared_ptr<void> open_window(const std::string& class_name);

}  // namespace panelbench
