// The sound player over the platform's DirectSound 8 device. Every sound is
// read from its file into a fresh buffer when it is played. A channel holds
// only its latest buffer; the one it lets go of keeps playing to its end and
// is freed on a later update once it has finished, so no sound is ever cut
// off and no buffer outlives the module.
#include "supplementary/sound/sound_player.h"

#include <string.h>

#include "platform/riff_bytes.h"
#include "platform/wave_format.h"
#include "supplementary/frame/module.h"

namespace {

enum : uint32_t {
  COOPERATIVE_PRIORITY = 2,
  WAVE_HEADER_BYTES = 44,
  BUFFER_DESC_SIZE = 36,
  BUFFER_VOLUME_CONTROL = 0x80,
  PLAY_ONCE = 0,
  STATUS_PLAYING = 0x1,
  // Buffers let go of by the channels that may still be playing; with at
  // most two sounds started per update this outlasts any short noise or call.
  DROPPED_CAPACITY = 64,
};

enum : int32_t {
  EFFECT_VOLUME = 0,  // hundredths of a decibel: full level
  EFFECT_HOLDOFF_UPDATES = 20,
};

// Where the canonical header keeps what the player reads.
enum : uint32_t {
  AT_RIFF = 0,
  AT_WAVE = 8,
  AT_FMT = 12,
  AT_CHANNELS = 22,
  AT_SAMPLE_RATE = 24,
  AT_BITS = 34,
  AT_DATA = 36,
  AT_SAMPLE_BYTES = 40,
};

enum : uint32_t {
  EVENT_FLAPS_UP_STEP = 65759,
  EVENT_FLAPS_UP = 65595,
  EVENT_FLAPS_DOWN_STEP = 65758,
  EVENT_FLAPS_DOWN = 65603,
  EVENT_SPOILERS_TOGGLE = 65589,
  EVENT_SPOILERS_ON = 66064,
  EVENT_SPOILERS_OFF = 66065,
  EVENT_PARKING_BRAKES = 65752,
  EVENT_TRIM_DOWN = 65607,
  EVENT_TRIM_UP = 65615,
  EVENT_TRIM_DOWN_STEP = 65706,
  EVENT_TRIM_UP_STEP = 65766,
  EVENT_GEAR_UP = 66080,
  EVENT_GEAR_TOGGLE = 65570,
};

// Flap handle (token 328) and left main gear (token 333) positions.
constexpr int32_t FLAPS_FULL_FROM = 16000;
constexpr double GEAR_UP_BELOW = 10;
constexpr double GEAR_DOWN_ABOVE = 15980;
constexpr double GEAR_LOCKED_DOWN_ABOVE = 15990;
// The gear-up call: climbing away above this height at this rate.
constexpr double GEAR_UP_CALL_ABOVE = 200;  // feet of RA
constexpr double GEAR_UP_CALL_CLIMB = 200;  // ft/min

struct EffectFile {
  int32_t code;
  const char* file;  // relative to the sound folder
};

// ORDER: row n is effect code n; code 0 plays nothing.
// clang-format off
// code                    file
constexpr EffectFile effect_files[] = {
    {SOUND_NONE,            nullptr},
    {SOUND_SWITCH_ON,       "\\Sound\\tarnel\\SWITCH_ON.wav"},
    {SOUND_SWITCH_OFF,      "\\Sound\\tarnel\\SWITCH_OFF.wav"},
    {SOUND_FLAPS_HANDLE,    "\\Sound\\tarnel\\FLAPS_HANDLE.wav"},
    {SOUND_SPEEDBRAKES,     "\\Sound\\tarnel\\SPEEDBRAKES.wav"},
    {SOUND_PARKING_BRAKES,  "\\Sound\\tarnel\\PARKING_BRAKES.wav"},
    {SOUND_TRIM_WHEEL,      "\\Sound\\tarnel\\737 trim_wheel.wav"},
    {SOUND_GEAR_GOING_UP,   "\\Sound\\tarnel\\GearGoingUp.wav"},
    {SOUND_GEAR_GOING_DOWN, "\\Sound\\tarnel\\GearGoingDown.wav"},
    {SOUND_GEAR_UP_LOCKED,  "\\Sound\\tarnel\\GearUpLocked.wav"},
    {SOUND_GEAR_DOWN_OK,    "\\Sound\\tarnel\\GearDownOk.wav"},
    {SOUND_GEAR_UP_CALL,    "\\Sound\\tarnel\\GearUpCall.wav"},
    {SOUND_ALTITUDE,        "\\Sound\\tarnel\\Altitude.wav"},
    {SOUND_APPROACHING,     "\\Sound\\tarnel\\Approaching.wav"},
    {SOUND_DEVIATION,       "\\Sound\\tarnel\\Deviation.wav"},
};
// clang-format on
constexpr int32_t EFFECT_COUNT = sizeof effect_files / sizeof effect_files[0];

constexpr bool rows_in_code_order() {
  for (int32_t code = 0; code < EFFECT_COUNT; ++code)
    if (effect_files[code].code != code) return false;
  return true;
}
static_assert(EFFECT_COUNT == SOUND_DEVIATION + 1, "one row per effect code");
static_assert(rows_in_code_order(), "row n is effect code n");

enum KeyAction : uint8_t {
  REQUEST,      // request the row's sound
  FLAP_UP,      // the flap sound unless the handle was fully up at the last flap event
  FLAP_DOWN,    // the flap sound unless it was fully down
  GEAR_TOGGLE,  // going down from up, going up from down, nothing in transit
};

struct KeySound {
  uint32_t event;
  KeyAction action;
  int32_t sound;
};

// clang-format off
//                                       event                  action     sound
constexpr KeySound key_sounds[] = {
    {EVENT_FLAPS_UP_STEP,   FLAP_UP,     SOUND_FLAPS_HANDLE},
    {EVENT_FLAPS_UP,        FLAP_UP,     SOUND_FLAPS_HANDLE},
    {EVENT_FLAPS_DOWN_STEP, FLAP_DOWN,   SOUND_FLAPS_HANDLE},
    {EVENT_FLAPS_DOWN,      FLAP_DOWN,   SOUND_FLAPS_HANDLE},
    {EVENT_SPOILERS_TOGGLE, REQUEST,     SOUND_SPEEDBRAKES},
    {EVENT_SPOILERS_ON,     REQUEST,     SOUND_SPEEDBRAKES},
    {EVENT_SPOILERS_OFF,    REQUEST,     SOUND_SPEEDBRAKES},
    {EVENT_PARKING_BRAKES,  REQUEST,     SOUND_PARKING_BRAKES},
    {EVENT_TRIM_DOWN,       REQUEST,     SOUND_TRIM_WHEEL},
    {EVENT_TRIM_UP,         REQUEST,     SOUND_TRIM_WHEEL},
    {EVENT_TRIM_DOWN_STEP,  REQUEST,     SOUND_TRIM_WHEEL},
    {EVENT_TRIM_UP_STEP,    REQUEST,     SOUND_TRIM_WHEEL},
    {EVENT_GEAR_UP,         REQUEST,     SOUND_GEAR_GOING_UP},
    {EVENT_GEAR_TOGGLE,     GEAR_TOGGLE, SOUND_NONE},
};
// clang-format on

PlatformSoundDevice* sound_device = nullptr;
PlatformSoundBuffer* CalloutBuffer = nullptr;
PlatformSoundBuffer* EffectBuffer = nullptr;
PlatformSoundBuffer* dropped[DROPPED_CAPACITY] = {};
int32_t EffectHoldoff = 0;
int32_t LastFlapHandle = 0;
uint32_t GearUpWatch = 0;
uint32_t GearDownWatch = 0;
uint32_t GearUpCallLatch = 0;
uint32_t KeyListenerOn = 0;

// The PCM format of a canonical header: channels, rate and bits as the file
// gives them, the rest worked out from those (the file's own block alignment
// and byte rate are not read).
PlatformWaveFormat header_format(const unsigned char* header) {
  PlatformWaveFormat format = {};
  format.format_tag = PCM_FORMAT_TAG;
  format.channels = read_u16(header + AT_CHANNELS);
  format.samples_per_sec = read_u32(header + AT_SAMPLE_RATE);
  format.bits_per_sample = read_u16(header + AT_BITS);
  format.block_align = static_cast<uint16_t>(format.channels * (format.bits_per_sample / 8));
  format.avg_bytes_per_sec = format.samples_per_sec * format.block_align;
  return format;
}

// The file at `path` in a filled buffer of its own, or null. Only the
// canonical 44-byte header is read: a file whose tags are not all in their
// places (an extra chunk before "data" among them), that is shorter than the
// header, has no samples behind it, states more than a device holds or has a
// format a device cannot play is refused. A file shorter than its stated
// count gets a buffer of the samples it has: a header never claims more
// memory than its file holds.
PlatformSoundBuffer* LoadWave(const char* path) {
  const PlatformServices& os = platform();
  PlatformFile* file = os.file_open(path);
  if (!file) return nullptr;
  unsigned char header[WAVE_HEADER_BYTES];
  uint64_t file_bytes = os.file_size(file);
  if (os.file_read(file, header, sizeof header) != sizeof header ||
      !is_tag(header + AT_RIFF, "RIFF") || !is_tag(header + AT_WAVE, "WAVE") ||
      !is_tag(header + AT_FMT, "fmt ") || !is_tag(header + AT_DATA, "data")) {
    os.file_close(file);
    return nullptr;
  }
  PlatformWaveFormat format = header_format(header);
  uint64_t present = file_bytes > WAVE_HEADER_BYTES ? file_bytes - WAVE_HEADER_BYTES : 0;
  uint32_t stated = read_u32(header + AT_SAMPLE_BYTES);
  uint32_t sample_bytes = stated < present ? stated : static_cast<uint32_t>(present);
  if (format.block_align > 0) sample_bytes -= sample_bytes % format.block_align;  // whole frames
  PlatformBufferDesc desc = {BUFFER_DESC_SIZE, BUFFER_VOLUME_CONTROL, sample_bytes, format};
  bool playable = sample_bytes > 0 && stated <= LARGEST_SOUND_BUFFER && playable_pcm(format);
  PlatformSoundBuffer* created = playable ? os.sound_create_buffer(sound_device, &desc) : nullptr;
  PlatformSoundBuffer* buffer = created ? os.sound_buffer8(created) : nullptr;
  if (created && !buffer) os.sound_release_buffer(created);
  if (!buffer) {
    os.file_close(file);
    return nullptr;
  }
  os.file_seek(file, WAVE_HEADER_BYTES);
  void* samples = nullptr;
  uint32_t locked = 0;
  // A failed lock plays the buffer as created.
  if (os.sound_lock(buffer, 0, sample_bytes, &samples, &locked)) {
    if (samples) os.file_read(file, samples, locked);
    os.sound_unlock(buffer, samples, locked);
  }
  os.file_close(file);
  return buffer;
}

bool finished(PlatformSoundBuffer* buffer) {
  uint32_t status = 0;
  // A buffer whose status cannot be read may still be playing: it waits for unload.
  return platform().sound_status(buffer, &status) && (status & STATUS_PLAYING) == 0;
}

void free_finished() {
  for (PlatformSoundBuffer*& buffer : dropped)
    if (buffer && finished(buffer)) {
      platform().sound_release_buffer(buffer);
      buffer = nullptr;
    }
}

// Moves a channel's buffer to the dropped ones, where it plays out. False
// when every slot is taken: the channel then keeps it.
bool drop(PlatformSoundBuffer*& channel) {
  if (!channel) return true;
  for (PlatformSoundBuffer*& slot : dropped)
    if (!slot) {
      slot = channel;
      channel = nullptr;
      return true;
    }
  return false;
}

void release(PlatformSoundBuffer*& buffer) {
  if (buffer) platform().sound_release_buffer(buffer);
  buffer = nullptr;
}

// Plays SoundFolder + relative_path on a channel. Without a device nothing is
// even opened. A folder that does not leave room for the relative path in the
// 260-character path refuses the sound, as a missing file would.
void play_file(PlatformSoundBuffer*& channel, const char* relative_path, int32_t volume) {
  if (!sound_device || !drop(channel)) return;
  char path[SOUND_FOLDER_CAPACITY];
  size_t folder_length = strlen(SoundFolder);
  size_t relative_length = strlen(relative_path);
  if (folder_length + relative_length >= sizeof path) return;
  memcpy(path, SoundFolder, folder_length);
  memcpy(path + folder_length, relative_path, relative_length + 1);
  channel = LoadWave(path);
  if (!channel) return;
  const PlatformServices& os = platform();
  os.sound_set_position(channel, 0);
  os.sound_set_volume(channel, volume);
  os.sound_play(channel, PLAY_ONCE);
}

// The request in PendingSound, dropped whether or not it could be played.
void PlayEffect() {
  int32_t code = PendingSound;
  PendingSound = SOUND_NONE;
  if (code <= SOUND_NONE || code >= EFFECT_COUNT) return;
  play_file(EffectBuffer, effect_files[code].file, EFFECT_VOLUME);
  switch (code) {
    case SOUND_TRIM_WHEEL: EffectHoldoff = EFFECT_HOLDOFF_UPDATES; break;
    case SOUND_GEAR_GOING_UP: GearUpWatch = 1; break;
    case SOUND_GEAR_GOING_DOWN: GearDownWatch = 1; break;
    case SOUND_GEAR_UP_CALL: GearUpCallLatch = 1; break;
    default: break;
  }
}

void flap_event(bool sounds) {
  if (sounds) PendingSound = SOUND_FLAPS_HANDLE;
  LastFlapHandle = truncated(read_var(TOKEN_FLAP_HANDLE));
}

void GAUGE_CALL key_listener(uint32_t event_id, uint32_t, void*) {
  for (const KeySound& k : key_sounds) {
    if (k.event != event_id) continue;
    switch (k.action) {
      case REQUEST: PendingSound = k.sound; break;
      case FLAP_UP: flap_event(LastFlapHandle > 0); break;
      case FLAP_DOWN: flap_event(LastFlapHandle < FLAPS_FULL_FROM); break;
      case GEAR_TOGGLE: {
        double gear = read_var(TOKEN_LEFT_GEAR);
        if (gear < GEAR_UP_BELOW)
          PendingSound = SOUND_GEAR_GOING_DOWN;
        else if (gear > GEAR_DOWN_ABOVE)
          PendingSound = SOUND_GEAR_GOING_UP;
        break;
      }
    }
    return;
  }
}

}  // namespace

void sound_set_up() {
  void* simulator_window = platform().find_window("FS98MAIN");
  sound_device = platform().sound_create_device8();
  if (sound_device)
    platform().sound_set_cooperative_level(sound_device, simulator_window, COOPERATIVE_PRIORITY);
  SoundReady = 1;
}

void sound_shut_down() {
  release(CalloutBuffer);
  release(EffectBuffer);
  for (PlatformSoundBuffer*& buffer : dropped) release(buffer);
  if (sound_device) platform().sound_release_device(sound_device);
  sound_device = nullptr;
  SoundReady = 0;
}

void play_callout(const char* relative_path) {
  constexpr int32_t DECIBEL_HUNDREDTHS_PER_STEP = 30, FULL_VOLUME = 100;
  play_file(CalloutBuffer, relative_path, DECIBEL_HUNDREDTHS_PER_STEP * (Volume - FULL_VOLUME));
}

void effect_tick() {
  free_finished();
  if (PendingSound > SOUND_NONE && EffectHoldoff == 0) PlayEffect();
  if (EffectHoldoff > 0) --EffectHoldoff;
}

void gear_sounds(const FlightReadings& flight) {
  if (!GearUpCallLatch && RA > GEAR_UP_CALL_ABOVE && flight.vertical_speed > GEAR_UP_CALL_CLIMB)
    PendingSound = SOUND_GEAR_UP_CALL;
  // On the ground the call is armed again for the next take-off.
  if (truncated(read_var(TOKEN_ON_GROUND)) != 0 && GearUpCallLatch) GearUpCallLatch = 0;
  double gear = read_var(TOKEN_LEFT_GEAR);
  if (GearDownWatch && gear > GEAR_LOCKED_DOWN_ABOVE) {
    PendingSound = SOUND_GEAR_DOWN_OK;
    GearDownWatch = 0;
  }
  if (GearUpWatch && gear < GEAR_UP_BELOW) {
    PendingSound = SOUND_GEAR_UP_LOCKED;
    GearUpWatch = 0;
  }
}

void key_listener_on() {
  if (KeyListenerOn) return;
  host().register_key_event_handler(key_listener, nullptr);
  KeyListenerOn = 1;
}

void key_listener_off() {
  if (!KeyListenerOn) return;
  host().unregister_key_event_handler(key_listener, nullptr);
  KeyListenerOn = 0;
}
