// Wave files for tarnel, which plays them from the simulator's folder: a
// canonical 44-byte-header wave of any shape, and a folder of its own holding
// every file the module plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace sound_files {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, uint32_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Byte by byte: an insert of the four trips GCC 12's overflow warning when optimised.
inline void put_tag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

struct WaveShape {
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 8;
  uint32_t stated_bytes = 800;  // 0.1 s at the defaults
};

// A canonical 44-byte-header wave of `present` sample bytes (the header's
// count unless given); the samples count up so a copy can be recognised.
inline Bytes wave(const WaveShape& s = {}, int64_t present = -1) {
  uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
  Bytes b;
  put_tag(b, "RIFF");
  put32(b, 36 + s.stated_bytes);
  put_tag(b, "WAVE");
  put_tag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, s.channels);
  put32(b, s.rate);
  put32(b, s.rate * align);
  put16(b, align);
  put16(b, s.bits);
  put_tag(b, "data");
  put32(b, s.stated_bytes);
  size_t samples = present < 0 ? s.stated_bytes : size_t(present);
  for (size_t i = 0; i < samples; ++i) b.push_back(static_cast<unsigned char>(i * 7 + 1));
  return b;
}

inline const char* const kCallouts[] = {
    "100 Above.wav",         "Minimums.wav",         "Corvo_A330_2500FT.wav",
    "Corvo_A330_1000FT.wav", "Corvo_A330_500FT.wav", "Corvo_A330_400FT.wav",
    "Corvo_A330_300FT.wav",  "Corvo_A330_200FT.wav", "Corvo_A330_100FT.wav",
    "Corvo_A330_60FT.wav",   "Corvo_A330_50FT.wav",  "Corvo_A330_40FT.wav",
    "Corvo_A330_30FT.wav",   "Corvo_A330_20FT.wav",  "Corvo_A330_10FT.wav",
};
inline const char* const kEffects[] = {
    "SWITCH_ON.wav",      "SWITCH_OFF.wav",     "FLAPS_HANDLE.wav", "SPEEDBRAKES.wav",
    "PARKING_BRAKES.wav", "737 trim_wheel.wav", "GearGoingUp.wav",  "GearGoingDown.wav",
    "GearUpLocked.wav",   "GearDownOk.wav",     "GearUpCall.wav",   "Altitude.wav",
    "Approaching.wav",    "Deviation.wav",
};

// A folder of its own holding Sound\tarnel with every file the module plays:
// callouts one second long (they overlap the next call), effects 0.1 s.
class SoundFolder {
 public:
  SoundFolder() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("tarnel_sound_" + std::to_string(random()));
    fs::create_directories(sounds());
    for (const char* name : kCallouts) write(name, wave({1, 8000, 8, 8000}));
    for (const char* name : kEffects) write(name, wave());
  }
  ~SoundFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  SoundFolder(const SoundFolder&) = delete;
  SoundFolder& operator=(const SoundFolder&) = delete;

  const fs::path& root() const { return root_; }
  fs::path sounds() const { return root_ / "Sound" / "tarnel"; }
  void write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(sounds() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

 private:
  fs::path root_;
};

}  // namespace sound_files
