// The sound mixer: sounds begin at their moment, last their length at the
// output rate whatever their own, at the volume set, cut where stopped; the
// same events give the same samples however the frames are pulled; and a
// host's sound calls reach it stamped with the simulated time.
#include "bench/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bench/bench.h"
#include "bench/host/bench_platform.h"

using panelbench::SoundMixer;

namespace {

constexpr uint32_t kRate = SoundMixer::kRate;

// A fixture wave: a steady level on each side (a stepless tone, so that
// every output sample inside the sound is known exactly).
struct FixtureWave {
  PlatformWaveFormat format;
  std::vector<unsigned char> bytes;
};

FixtureWave steady_wave(uint32_t rate, uint16_t channels, uint16_t bits, double seconds,
                        double left, double right) {
  uint16_t align = uint16_t(channels * bits / 8);
  FixtureWave wave{{1, channels, rate, rate * align, align, bits, 0}, {}};
  auto put = [&](double level) {
    if (bits == 8) {
      wave.bytes.push_back((unsigned char)(std::lround(128 + level * 128)));
    } else {
      auto value = uint16_t(int16_t(std::lround(level * 32768)));
      wave.bytes.push_back((unsigned char)(value & 0xFF));
      wave.bytes.push_back((unsigned char)(value >> 8));
    }
  };
  for (uint32_t i = 0; i < uint32_t(std::lround(rate * seconds)); ++i) {
    put(left);
    if (channels == 2) put(right);
  }
  return wave;
}

std::vector<int16_t> pull(SoundMixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * SoundMixer::kChannels);
  mixer.mix(out.data(), frames);
  return out;
}

// The frames (from `from` on) where either side is not silent: first and one
// past the last, or {0, 0}.
std::pair<size_t, size_t> heard_span(const std::vector<int16_t>& pcm) {
  size_t first = 0, last = 0;
  bool any = false;
  for (size_t i = 0; i < pcm.size() / 2; ++i) {
    if (pcm[2 * i] == 0 && pcm[2 * i + 1] == 0) continue;
    if (!any) first = i;
    any = true;
    last = i + 1;
  }
  return {first, last};
}

TEST(Mixer, SoundsStartOnTimeLastTheirLengthAndKeepTheirLevels) {
  struct Case {
    uint32_t rate;
    uint16_t channels;
    uint16_t bits;
    double left, right;
    int32_t volume;
  };
  // clang-format off
  const Case cases[] = {
      // rate   channels bits left   right  volume
      {8000,    1,       16,  0.5,   0.5,   -600},
      {22050,   2,       8,   0.25,  -0.5,  0},
      {44100,   1,       8,   -0.5,  -0.5,  -2000},
      {48000,   2,       16,  0.75,  0.125, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.bits);
    SoundMixer mixer;
    FixtureWave wave = steady_wave(c.rate, c.channels, c.bits, 0.1, c.left, c.right);
    mixer.play(1, 0.25, wave.format, wave.bytes, c.volume, false);
    auto pcm = pull(mixer, kRate / 2);
    auto [first, last] = heard_span(pcm);
    EXPECT_EQ(first, kRate / 4);
    EXPECT_NEAR(double(last - first), kRate * 0.1, 2);
    double gain = std::pow(10.0, c.volume / 2000.0);
    size_t middle = first + (last - first) / 2;
    EXPECT_NEAR(pcm[2 * middle], c.left * gain * 32768, 1);
    EXPECT_NEAR(pcm[2 * middle + 1], c.right * gain * 32768, 1);
    EXPECT_DOUBLE_EQ(mixer.clock(), 0.5);
    EXPECT_EQ(mixer.sounding(), 0u);
  }
}

TEST(Mixer, VolumeStopsLoopsAndOverlapsTakeEffectAtTheirFrames) {
  FixtureWave wave = steady_wave(11025, 1, 16, 0.1, 0.25, 0.25);
  SoundMixer mixer;
  mixer.play(1, 0, wave.format, wave.bytes, 0, true);      // loops ...
  mixer.set_volume(1, 0.2, -10000);                        // ... silenced at 0.2 s
  mixer.set_volume(1, 0.3, 0);                             // ... back at 0.3 s
  mixer.stop(1, 0.4);                                      // ... cut at 0.4 s
  mixer.play(2, 0.05, wave.format, wave.bytes, 0, false);  // 0.05 to 0.15, on top
  mixer.set_volume(7, 0.1, -100);                          // no such sound: nothing
  auto pcm = pull(mixer, kRate / 2);
  auto at = [&](double seconds) { return pcm[2 * size_t(seconds * kRate)]; };
  EXPECT_EQ(at(0.02), 8192);
  EXPECT_EQ(at(0.1), 16384);  // two sounds add up
  EXPECT_EQ(at(0.17), 8192);  // the loop goes on past its length
  EXPECT_EQ(at(0.25), 0);
  EXPECT_EQ(at(0.35), 8192);
  EXPECT_EQ(at(0.45), 0);
  EXPECT_EQ(pcm[2 * (size_t(0.4 * kRate) - 1)], 8192);
  EXPECT_EQ(pcm[2 * size_t(0.4 * kRate)], 0);

  // Loud sounds together clip at full scale rather than wrapping round.
  FixtureWave loud = steady_wave(44100, 1, 16, 0.1, -0.9, -0.9);
  mixer.play(3, 0, loud.format, loud.bytes, 0, false);  // already past: at once
  mixer.play(4, 0, loud.format, loud.bytes, 0, false);
  EXPECT_EQ(pull(mixer, 10)[0], -32768);
}

TEST(Mixer, TheSameEventsGiveTheSameSamplesHoweverTheFramesArePulled) {
  FixtureWave wave = steady_wave(22050, 2, 16, 0.3, 0.3, -0.2);
  auto events = [&](SoundMixer& mixer) {
    mixer.play(1, 0.013, wave.format, wave.bytes, -300, false);
    mixer.play(2, 0.2, wave.format, wave.bytes, 0, true);
    mixer.set_volume(2, 0.31, -1200);
    mixer.stop(2, 0.77);
  };
  SoundMixer whole, pieces;
  events(whole);
  events(pieces);
  auto expected = pull(whole, kRate);
  std::vector<int16_t> got;
  const size_t chunks[] = {1, 735, 1470, 4096, 99};
  for (size_t i = 0; got.size() < expected.size(); ++i) {
    size_t left = (expected.size() - got.size()) / SoundMixer::kChannels;
    auto part = pull(pieces, std::min(chunks[i % std::size(chunks)], left));
    got.insert(got.end(), part.begin(), part.end());
  }
  EXPECT_EQ(got, expected);
}

// The platform's own calls, as a module makes them, reach a following mixer
// at the host's simulated time: the sound from its start to its release.
TEST(Mixer, FollowsTheHostsSoundCallsInSimulatedTime) {
  panelbench::Host host;
  SoundMixer mixer;
  mixer.follow(host);
  panelbench::BenchPlatform& platform = host.bench_platform();
  FixtureWave wave = steady_wave(22050, 1, 16, 0.5, 0.5, 0.5);
  PlatformSoundDevice* device = platform.create_device();
  ASSERT_TRUE(platform.set_cooperative_level(device, platform.find_window("FS98MAIN"), 2));
  PlatformBufferDesc desc{36, 0, uint32_t(wave.bytes.size()), wave.format};
  PlatformSoundBuffer* buffer = platform.create_buffer(device, &desc);
  void* data = nullptr;
  uint32_t locked = 0;
  ASSERT_TRUE(platform.lock(buffer, 0, desc.buffer_bytes, &data, &locked));
  std::copy(wave.bytes.begin(), wave.bytes.end(), static_cast<unsigned char*>(data));
  ASSERT_TRUE(platform.unlock(buffer, data, locked));
  ASSERT_TRUE(platform.set_volume(buffer, -600));

  host.frames(9);  // half a second
  ASSERT_TRUE(platform.play(buffer, 0));
  host.frames(3);
  ASSERT_TRUE(platform.play(buffer, 0));  // still playing: not restarted
  host.frames(15);
  ASSERT_TRUE(platform.play(buffer, 0));  // at 1.5 s, over: begins again
  host.frames(2);
  platform.release_buffer(buffer);  // cut off at 1.5 s + 2 frames
  platform.release_device(device);

  auto pcm = pull(mixer, kRate * 2);
  auto at = [&](double seconds) { return pcm[2 * size_t(std::lround(seconds * kRate))]; };
  EXPECT_EQ(heard_span(pcm).first, kRate / 2);
  EXPECT_NEAR(at(0.5), 0.5 * std::pow(10.0, -0.3) * 32768, 1);
  EXPECT_NE(at(0.99), 0);
  EXPECT_EQ(at(1.0), 0);
  EXPECT_NE(at(1.5), 0);
  EXPECT_NE(at(1.5 + 2.0 / 18 - 0.001), 0);
  EXPECT_EQ(at(1.5 + 2.0 / 18), 0);
}

}  // namespace
