// The module's sound player: wave resources played through a sound device on
// the simulator's main window. A sound-making gauge holds its sounds in one
// GaugeSounds: a device of its own and a buffer for each of its waves. One
// module-wide switch turns every sound off after the first failure, so
// instruments carry on silently without sound hardware.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

// Holders: empty (null) until created; an operation that fails empties the
// holder it worked on.
struct SoundDevice {
  PlatformSoundDevice* object;
};

struct SoundBuffer {
  PlatformSoundBuffer* object;
};

// Waves loaded with this volume keep the level they were recorded at: no
// volume is set.
constexpr int32_t AS_RECORDED = 1;

// A holder's parts, whatever its number of waves.
struct SoundSlots {
  SoundDevice* device;
  SoundBuffer* buffers;
  uint32_t* waves;
  uint32_t count;
  uint32_t released_first;
};

void sound_slots_install(const SoundSlots& slots, const uint32_t* waves, int32_t volume,
                         uintptr_t resources);
bool sound_slots_play(const SoundSlots& slots, uint32_t wave);
bool sound_slots_is_playing(const SoundSlots& slots, uint32_t wave);
void sound_slots_release(const SoundSlots& slots);

// One gauge's sounds. Install, at the gauge's install, gives back what an
// earlier placement left, then opens a device on the simulator's main window
// ("MSCFSMAIN" when the executable's name has '2' as its fourth character or
// starts with 'C', else "FS98MAIN") and loads the waves (module resources of
// type "WAVE") in the order given, each at `volume` in hundredths of a decibel
// (0 full, negative quieter). Release, at kill, gives the buffers back in
// load order from row `released_first` round to the row before it, then the
// device. After the first failing operation anywhere in the module every
// operation fails and touches nothing, except that install still tries to
// open a device and release still gives back what its holders hold.
template <uint32_t COUNT>
struct GaugeSounds {
  uint32_t released_first = 0;
  uint32_t waves[COUNT] = {};
  SoundDevice device = {nullptr};
  SoundBuffer buffers[COUNT] = {};

  void install(uintptr_t resources, const uint32_t (&ids)[COUNT], int32_t volume = AS_RECORDED) {
    sound_slots_install(slots(), ids, volume, resources);
  }
  // Starts the wave once; a wave already playing goes on without restarting.
  bool play(uint32_t wave) { return sound_slots_play(slots(), wave); }
  bool is_playing(uint32_t wave) { return sound_slots_is_playing(slots(), wave); }
  void release() { sound_slots_release(slots()); }

 private:
  SoundSlots slots() { return {&device, buffers, waves, COUNT, released_first}; }
};
