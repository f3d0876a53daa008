// The cockpit's sound in `panelbench fly`: what the modules play, mixed by
// the bench's one mixer (bench/audio/mixer.h), pulled by SDL's audio device.
// Without a device the windows run silently, and say so once.
#pragma once

#include <SDL.h>

#include "bench/audio/mixer.h"

namespace panelbench {

class FlyAudio {
 public:
  FlyAudio();  // opens the device, paused until a host is followed
  ~FlyAudio();
  FlyAudio(const FlyAudio&) = delete;
  FlyAudio& operator=(const FlyAudio&) = delete;

  // Plays the sounds of the host's modules from now on; a host followed
  // must outlive the following (unfollow before it goes).
  void follow(Host& host);
  void unfollow();
  // The device holds while the flight is paused, so that the mixer's clock
  // and the host's simulated time keep step.
  void pause(bool paused);

 private:
  static void SDLCALL pull(void* self, Uint8* stream, int bytes);
  SoundMixer mixer_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace panelbench
