// SDL's audio device fed from the mixer, on SDL's audio thread.
#include "bench/fly/fly_audio.h"

#include <cstdio>
#include <string>

namespace panelbench {

namespace {
constexpr Uint16 kDeviceFrames = 1024;  // about 23 ms a pull
}  // namespace

FlyAudio::FlyAudio() {
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else {
    SDL_AudioSpec want{};
    want.freq = int(SoundMixer::kRate);
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(SoundMixer::kChannels);
    want.samples = kDeviceFrames;
    want.callback = &FlyAudio::pull;
    want.userdata = this;
    // SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) why = SDL_GetError();
  }
  // Either failure leaves SDL's reason in why and no device, and then follow and pause do nothing,
  // so the flight goes on without sound.
  if (!device_) {
    std::printf("fly: no audio device (%s); running silently\n", why.c_str());
    std::fflush(stdout);
  }
}

FlyAudio::~FlyAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void FlyAudio::follow(Host& host) {
  if (!device_) return;
  mixer_.follow(host);
  // SDL opens a device paused; it starts pulling only once the mixer follows a host.
  SDL_PauseAudioDevice(device_, 0);
}

void FlyAudio::unfollow() { mixer_.unfollow(); }

void FlyAudio::pause(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SDLCALL FlyAudio::pull(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<FlyAudio*>(self);
  // Bytes become frames of 16-bit samples across every channel: with two channels, 4096 bytes are
  // 4096 / (2 * 2) = 1024 frames.
  size_t frames = size_t(bytes) / (sizeof(int16_t) * SoundMixer::kChannels);
  audio->mixer_.mix(reinterpret_cast<int16_t*>(stream), frames);
}

}  // namespace panelbench
