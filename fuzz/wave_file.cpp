// The supplementary module's wave files: every sound file in the simulator's
// folder holds the input, and key events make the module play its effects
// from them.
#include "fuzz/fuzz_support.h"

namespace {

const char* const kSoundFiles[] = {
    "SWITCH_ON.wav",      "SWITCH_OFF.wav",     "FLAPS_HANDLE.wav", "SPEEDBRAKES.wav",
    "PARKING_BRAKES.wav", "737 trim_wheel.wav", "GearGoingUp.wav",  "GearGoingDown.wav",
    "GearUpLocked.wav",   "GearDownOk.wav",     "GearUpCall.wav",   "Altitude.wav",
    "Approaching.wav",    "Deviation.wav",
};
// Flaps down, parking brakes, spoilers toggled: each asks for an effect.
constexpr uint32_t kEvents[] = {65603, 65752, 65589};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::RecycledHost recycled(64);
  std::filesystem::path sounds = fuzz::scratch() / "Sound" / "tarnel";
  std::filesystem::create_directories(sounds);
  for (const char* name : kSoundFiles) fuzz::write_file(sounds / name, data, size);

  bool fresh = false;
  panelbench::Host& host = recycled.next(&fresh);
  panelbench::Module& module = recycled.module("tarnel");
  if (fresh) host.add(module, "SERVER");
  for (uint32_t event : kEvents) {
    host.sim().trigger_key_event(event, 0);
    host.frames(2);
  }
  return 0;
}
