// The sound mixer: events on the mixer's clock, voices resampled linearly
// and summed in floating point, clipped once into 16-bit samples.
#include "bench/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "bench/bench.h"
#include "bench/host/bench_platform.h"

namespace panelbench {

namespace {

// Bit 0 of a play call's argument asks for the sound to loop; follow() tests only this bit.
enum : uint32_t { PLAY_LOOPING = 0x1 };
enum : uint16_t { WAVE_FORMAT_PCM = 1 };
constexpr int32_t kSilentVolume = -10000;

// Hundredths of a decibel to an amplitude factor; the bottom of the scale
// is silence.
float gain_of(int32_t volume) {
  // Anything at or below -10000 is exactly silent. Otherwise positive volumes count as 0, so gain
  // never exceeds 1: -2000 gives 10^-1 = 0.1 and -600 gives about 0.5.
  if (volume <= kSilentVolume) return 0;
  return float(std::pow(10.0, std::min(volume, 0) / 2000.0));
}

// Reads one channel of a frame as -1..1. 8-bit samples are unsigned around 128, so 0 maps to -1
// and 255 to about 0.992. 16-bit samples are signed little-endian, two bytes per channel.
float sample_at(std::span<const unsigned char> frame, uint16_t bits, size_t channel) {
  if (bits == 8) return (float(frame[channel]) - 128) / 128;
  size_t at = channel * 2;
  return float(int16_t(uint16_t(frame[at] | frame[at + 1] << 8))) / 32768;
}

// The sound's samples as floats per side; false for a format that is not
// plain 8- or 16-bit PCM.
bool decode(const PlatformWaveFormat& format, std::span<const unsigned char> bytes,
            std::vector<float>& left, std::vector<float>& right) {
  uint16_t bits = format.bits_per_sample;
  size_t channels = format.channels;
  size_t stride = format.block_align;
  // The stride must hold every channel's bytes, so 16-bit stereo needs block_align of at least 4.
  // A zero rate or zero channel count is refused too.
  if (format.format_tag != WAVE_FORMAT_PCM || (bits != 8 && bits != 16) || channels == 0 ||
      format.samples_per_sec == 0 || stride < channels * bits / 8)
    return false;
  // Trailing bytes short of a whole frame are ignored. With 10 bytes at stride 4, two frames are
  // decoded.
  size_t frames = bytes.size() / stride;
  left.resize(frames);
  right.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    auto frame = bytes.subspan(i * stride, stride);
    left[i] = sample_at(frame, bits, 0);
    right[i] = channels > 1 ? sample_at(frame, bits, 1) : left[i];
  }
  // An empty sound counts as a failure, so no voice ever has zero length. render() relies on this
  // when it divides the cursor by the length.
  return frames > 0;
}

// Converts seconds to output frames, rounded to the nearest frame, and clamps negative times to 0.
// For example, 1.5 s gives 66150.
uint64_t frame_at(double seconds) {
  return seconds <= 0 ? 0 : uint64_t(std::llround(seconds * SoundMixer::kRate));
}

}  // namespace

// Detaches the platform's callback, whose lambda holds this mixer.
SoundMixer::~SoundMixer() { unfollow(); }

void SoundMixer::follow(Host& host) {
  // Only one platform is followed at a time, so a previous host's callback is cleared first.
  unfollow();
  BenchPlatform& platform = host.bench_platform();
  followed_ = &platform;
  platform.on_sound = [this, &platform, &host](const SoundCall& call) {
    if (!call.ok) return;
    if (call.op == PlatformOp::play && call.started) {
      const BenchPlatform::Buffer* b = platform.buffer_numbered(call.object);
      if (!b) return;
      std::vector<unsigned char> bytes = b->system ? b->system->samples_now() : b->bytes;
      // Playback starts at the buffer's played_from offset. The offset is clamped to the byte
      // count, so a larger offset leaves nothing, decode fails, and no play is scheduled.
      bytes.erase(bytes.begin(), bytes.begin() + std::min<size_t>(b->played_from, bytes.size()));
      play(b->number, host.time(), b->format, bytes, b->volume,
           (call.argument & PLAY_LOOPING) != 0);
    } else if (call.op == PlatformOp::set_volume) {
      set_volume(call.object, host.time(), int32_t(call.argument));
    } else if (call.op == PlatformOp::release_buffer) {
      stop(call.object, host.time());
    }
  };
}

void SoundMixer::unfollow() {
  if (followed_) followed_->on_sound = nullptr;
  followed_ = nullptr;
}

void SoundMixer::play(uint32_t buffer, double at, const PlatformWaveFormat& format,
                      const std::vector<unsigned char>& bytes, int32_t volume, bool looping) {
  Event event{.frame = frame_at(at), .kind = Kind::play, .buffer = buffer};
  Voice& voice = event.voice;
  // If the format does not decode, nothing is scheduled, and a voice already sounding for this
  // buffer keeps going.
  if (!decode(format, bytes, voice.left, voice.right)) return;
  voice.buffer = buffer;
  // A 22050 Hz sound gets a step of 0.5, so each source frame spans two output frames.
  voice.step = double(format.samples_per_sec) / kRate;
  voice.gain = gain_of(volume);
  voice.looping = looping;
  schedule(std::move(event));
}

void SoundMixer::set_volume(uint32_t buffer, double at, int32_t volume) {
  schedule(
      {.frame = frame_at(at), .kind = Kind::volume, .buffer = buffer, .gain = gain_of(volume)});
}

void SoundMixer::stop(uint32_t buffer, double at) {
  schedule({.frame = frame_at(at), .kind = Kind::stop, .buffer = buffer});
}

// Events at the same frame keep the order they came in.
void SoundMixer::schedule(Event event) {
  std::lock_guard hold(lock_);
  // upper_bound finds the first event that is strictly later. Inserting there places the new event
  // after those with the same frame.
  auto later = std::upper_bound(pending_.begin(), pending_.end(), event.frame,
                                [](uint64_t frame, const Event& e) { return frame < e.frame; });
  pending_.insert(later, std::move(event));
}

void SoundMixer::apply(Event& event) {
  auto same = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& v) { return v.buffer == event.buffer; });
  switch (event.kind) {
    case Kind::play:
      // Keeps at most one voice per buffer, so replaying a buffer restarts it from cursor 0.
      if (same != voices_.end()) voices_.erase(same);
      voices_.push_back(std::move(event.voice));
      break;
    case Kind::volume:
      // A volume event for a buffer that is not sounding is dropped, not remembered for a later
      // play.
      if (same != voices_.end()) same->gain = event.gain;
      break;
    case Kind::stop:
      if (same != voices_.end()) voices_.erase(same);
      break;
  }
}

// Adds the voices into `mixed` (frames x 2 floats); a voice that ran out is
// dropped.
void SoundMixer::render(float* mixed, size_t frames) {
  for (Voice& v : voices_) {
    double length = double(v.left.size());
    for (size_t i = 0; i < frames; ++i) {
      // Wraps a looping cursor back into the sound. With length 100, a cursor of 100.5 becomes
      // 0.5.
      if (v.looping && v.cursor >= length) v.cursor = std::fmod(v.cursor, length);
      if (v.cursor >= length) break;
      size_t at = size_t(v.cursor);
      // The last frame of a one-shot sound interpolates with itself. A looping sound interpolates
      // toward its first frame.
      size_t next = at + 1 < v.left.size() ? at + 1 : (v.looping ? 0 : at);
      // With the cursor at 2.25, frame 2 is blended with frame 3 at weight 0.25.
      float weight = float(v.cursor - double(at));
      mixed[2 * i] += v.gain * (v.left[at] + (v.left[next] - v.left[at]) * weight);
      mixed[2 * i + 1] += v.gain * (v.right[at] + (v.right[next] - v.right[at]) * weight);
      v.cursor += v.step;
    }
  }
  std::erase_if(voices_,
                [](const Voice& v) { return !v.looping && v.cursor >= double(v.left.size()); });
}

void SoundMixer::mix(int16_t* out, size_t frames) {
  std::lock_guard hold(lock_);
  // The float buffer is zeroed on every call because render() adds into it.
  scratch_.assign(frames * kChannels, 0.0f);
  uint64_t end = clock_ + frames;
  size_t done = 0;
  while (clock_ < end) {
    size_t applied = 0;
    // Events stamped at or before the clock, including ones already in the past, take effect
    // before any frame is rendered.
    while (applied < pending_.size() && pending_[applied].frame <= clock_)
      apply(pending_[applied++]);
    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(applied));
    // Renders only up to the next pending event. For example, at clock 0 with 1024 frames and an
    // event at 300, it renders 300 frames, applies the event, then renders 724.
    uint64_t until = pending_.empty() ? end : std::min(end, pending_.front().frame);
    render(scratch_.data() + done * kChannels, size_t(until - clock_));
    done += size_t(until - clock_);
    clock_ = until;
  }
  for (size_t i = 0; i < frames * kChannels; ++i)
    out[i] = int16_t(std::lround(std::clamp(scratch_[i], -1.0f, 32767.0f / 32768) * 32768));
}

uint64_t SoundMixer::clock_frames() const {
  std::lock_guard hold(lock_);
  return clock_;
}

size_t SoundMixer::sounding() const {
  std::lock_guard hold(lock_);
  return voices_.size();
}

}  // namespace panelbench
