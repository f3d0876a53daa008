// The one mixer of the modules' sounds: it follows what the modules play
// through the bench's platform (a buffer started, its volume set, its release)
// and mixes the sounds that are playing into PCM for a span of time.
//
// Output: 44100 frames a second, each a left and a right 16-bit signed sample
// (interleaved); a mono sound goes to both sides. Sounds are 8-bit unsigned or
// 16-bit signed PCM of one or two channels at any rate, resampled linearly;
// other formats stay silent. A volume is the simulator's hundredths of a
// decibel (0 full, -10000 silent). Sounds add up and clip at full scale.
//
// The mixer has its own clock, in output frames: mix() writes the frames from
// the clock on and advances it. Every event is stamped with a time in seconds
// on that clock and takes effect at the frame it falls on; an event whose time
// has passed takes effect at once. So the same calls serve two ways of use:
//   - simulated time (a film): follow a host, run its frames up to a moment,
//     then mix exactly the frames up to that moment; the events carry the
//     host's simulated time, and the result is the same on every run;
//   - real time (a live window): an audio callback pulls frames from its own
//     thread while the host runs; events and mix() may come from different
//     threads (the mixer locks itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/platform.h"

namespace panelbench {

class BenchPlatform;
class Host;

class SoundMixer {
 public:
  static constexpr uint32_t kRate = 44100;
  static constexpr uint32_t kChannels = 2;

  SoundMixer() = default;
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // Follows the sounds of the host's modules from now on, stamped with the
  // host's simulated time, until unfollow() (the destructor unfollows: a
  // mixer that follows a host goes before the host).
  void follow(Host& host);
  void unfollow();

  // The events follow() feeds, for other sources. buffer names the sound (a
  // buffer number); playing a buffer that sounds restarts it.
  void play(uint32_t buffer, double at, const PlatformWaveFormat& format,
            const std::vector<unsigned char>& bytes, int32_t volume, bool looping);
  void set_volume(uint32_t buffer, double at, int32_t volume);
  void stop(uint32_t buffer, double at);

  // Writes `frames` frames (kChannels samples each) from the clock on and
  // advances the clock by as many.
  void mix(int16_t* out, size_t frames);
  // The clock: frames mixed so far, and the same in seconds.
  uint64_t clock_frames() const;
  double clock() const { return double(clock_frames()) / kRate; }
  // Sounds playing at the clock.
  size_t sounding() const;

 private:
  struct Voice {
    uint32_t buffer = 0;
    std::vector<float> left;  // the sound at its own rate
    std::vector<float> right;
    double step = 1;    // source frames per output frame
    double cursor = 0;  // in source frames
    float gain = 1;
    bool looping = false;
  };
  enum class Kind { play, volume, stop };
  struct Event {
    uint64_t frame;
    Kind kind;
    uint32_t buffer;
    float gain = 1;
    Voice voice{};  // play
  };

  void schedule(Event event);
  void apply(Event& event);
  void render(float* mixed, size_t frames);

  mutable std::mutex lock_;
  uint64_t clock_ = 0;
  std::vector<Event> pending_;  // in time order
  std::vector<Voice> voices_;
  std::vector<float> scratch_;
  BenchPlatform* followed_ = nullptr;
};

}  // namespace panelbench
