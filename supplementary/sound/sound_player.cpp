// The sound player over the platform's DirectSound 8 device.
#include "supplementary/sound/sound_player.h"

#include "supplementary/frame/module.h"

namespace {

enum : uint32_t { COOPERATIVE_PRIORITY = 2 };

void* simulator_window = nullptr;
PlatformSoundDevice* sound_device = nullptr;

}  // namespace

void sound_set_up() {
  simulator_window = platform().find_window("FS98MAIN");
  sound_device = platform().sound_create_device8();
  if (sound_device)
    platform().sound_set_cooperative_level(sound_device, simulator_window, COOPERATIVE_PRIORITY);
  SoundReady = 1;
}

void sound_shut_down() {
  if (sound_device) platform().sound_release_device(sound_device);
  sound_device = nullptr;
  SoundReady = 0;
}
