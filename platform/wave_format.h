// The one kind of wave format both modules hand a sound device: plain PCM
// whose fields agree with each other. A device given anything else may fail
// in its own way (some crash inside buffer creation), so such a wave is a bad
// wave before any device sees it.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

enum : uint32_t {
  PCM_FORMAT_TAG = 1,
  // The sample rates a secondary buffer plays, in samples per second.
  SLOWEST_SAMPLE_RATE = 100,
  FASTEST_SAMPLE_RATE = 200000,
  // The largest secondary buffer a device makes, in bytes.
  LARGEST_SOUND_BUFFER = 0x0FFFFFFF,
};

// Mono or stereo, 8 or 16 bits, a playable rate, and a block alignment and
// byte rate that follow from those.
inline bool playable_pcm(const PlatformWaveFormat& format) {
  bool channels_ok = format.channels == 1 || format.channels == 2;
  bool bits_ok = format.bits_per_sample == 8 || format.bits_per_sample == 16;
  bool rate_ok = format.samples_per_sec >= SLOWEST_SAMPLE_RATE &&
                 format.samples_per_sec <= FASTEST_SAMPLE_RATE;
  if (format.format_tag != PCM_FORMAT_TAG || !channels_ok || !bits_ok || !rate_ok) return false;
  uint32_t block_align = format.channels * format.bits_per_sample / 8u;
  return format.block_align == block_align &&
         format.avg_bytes_per_sec == format.samples_per_sec * block_align;
}
