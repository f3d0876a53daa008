// Every sound object a gauge makes is given back, whatever sound operation
// failed on the way and at whichever of its calls: each sound-making gauge of
// both modules is run through install, its sounds and kill with one kind of
// operation failing from its nth call on, for every n the gauge reaches.
// Afterwards no device or buffer is left and none was released twice.
#include <functional>
#include <optional>

#include "bench/host/bench_platform.h"
#include "tests/radio_altimeter_support.h"
#include "tests/sound_folder.h"

using panelbench::BenchPlatform;
using panelbench::Host;
using panelbench::Placement;
using panelbench::SoundCall;
using panelbench::SoundOp;

namespace {

struct SoundGauge {
  const char* module;
  const char* gauge;
  const char* params;
  std::function<void(Host&, Placement&)> make_sounds;
  // The module's sound objects are its own (made at load, given back at
  // unload) rather than the gauge's.
  bool module_wide;
};

auto clicks(std::vector<std::pair<int, int>> points) {
  return [points](Host& host, Placement& p) {
    for (auto [x, y] : points) {
      host.click(p, x, y);
      host.frames(2);
    }
  };
}

void callouts(Host& host, Placement& p) {
  radio_altimeter::switch_on(host, p);
  radio_altimeter::descend(host, 1100, 15, -3000, 40);
}

// Two effects on top of each other, then long enough for both to finish and
// be freed.
void key_noises(Host& host, Placement&) {
  host.sim().trigger_key_event(65589, 0);
  host.frame();
  host.sim().trigger_key_event(65752, 0);
  host.frames(10);
}

// clang-format off
const SoundGauge kSoundGauges[] = {
    // module          gauge                      params make_sounds                        module_wide
    {"Tarnel_Instr",   "Gear_Lever",              "",    clicks({{14, 50}, {14, 150}}),     false},
    {"Tarnel_Instr",   "Starter_Board",           "",    clicks({{24, 36}, {24, 48}}),      false},
    {"Tarnel_Instr",   "Throttle_Levers",         "",    clicks({{110, 340}}),              false},
    {"Tarnel_Instr",   "Radio_Stack",             "",    clicks({{60, 225}, {30, 245}}),    false},
    {"Tarnel_Instr",   "Radio_Altimeter",         "s1",  callouts,                          false},
    {"Tarnel_Instr",   "Battery_Switch",          "",    clicks({{10, 0}, {10, 32}}),       false},
    {"Tarnel_Instr",   "Land_Taxi_Lights_Switch", "",    clicks({{10, 0}, {10, 38}}),       false},
    {"tarnel",         "SERVER",                  "",    key_noises,                        true},
};
// clang-format on

// The operations that can fail (freeing and releasing always work).
const SoundOp kFailingOps[] = {
    SoundOp::find_resource, SoundOp::create_device, SoundOp::cooperative_level,
    SoundOp::create_buffer, SoundOp::lock,          SoundOp::unlock,
    SoundOp::set_position,  SoundOp::set_volume,    SoundOp::play,
    SoundOp::status,        SoundOp::buffer8,
};

struct Outcome {
  std::vector<SoundCall> calls;
  size_t live_devices = 0;
  size_t live_buffers = 0;
  size_t failed_releases = 0;  // releases of an object that was not live
};

// Loads the gauge's module (in a sound folder for tarnel), places the gauge,
// makes its sounds, kills it, and for module-wide sound unloads the module.
Outcome run(const SoundGauge& g, const sound_files::SoundFolder& folder,
            std::optional<std::pair<SoundOp, uint32_t>> failure) {
  Host host;
  BenchPlatform& sound = host.bench_platform();
  sound.set_current_directory(folder.root().string());
  if (failure) sound.fail(failure->first, failure->second);
  panelbench::Module& module = host.load(testing_support::module_path(g.module));
  host.sim().set(radio_altimeter::RADIO_ALTITUDE, radio_altimeter::metres(5000));
  Placement& p = host.add(module, g.gauge, g.params);
  g.make_sounds(host, p);
  host.remove(p);
  if (g.module_wide) host.unload(module);
  Outcome out;
  out.calls = sound.calls();
  out.live_devices = sound.live_devices();
  out.live_buffers = sound.live_buffers();
  for (const SoundCall& c : out.calls)
    if ((c.op == SoundOp::release_buffer || c.op == SoundOp::release_device) && !c.ok)
      ++out.failed_releases;
  return out;
}

// Without a sound device only the device is tried, and nothing is left.
TEST(SoundRelease, NothingIsLeftAfterAnyFailure) {
  sound_files::SoundFolder folder;
  for (const SoundGauge& g : kSoundGauges) {
    SCOPED_TRACE(g.gauge);
    Outcome clean = run(g, folder, std::nullopt);
    size_t started = 0;
    for (const SoundCall& c : clean.calls) started += c.op == SoundOp::play && c.started;
    EXPECT_EQ(started > 0, testing_support::sound_device_opens()) << "the gauge's sounds are made";
    EXPECT_EQ(clean.live_devices, 0u);
    EXPECT_EQ(clean.live_buffers, 0u);
    for (SoundOp op : kFailingOps) {
      SCOPED_TRACE(panelbench::platform_op_name(op));
      // Each call of this kind the clean run makes is made to fail in turn.
      uint32_t reached = 0;
      for (const SoundCall& c : clean.calls) reached += c.op == op;
      for (uint32_t index = 0; index < reached; ++index) {
        SCOPED_TRACE(testing::Message() << "failing from call " << index + 1);
        Outcome out = run(g, folder, std::make_pair(op, index));
        EXPECT_EQ(out.live_devices, 0u);
        EXPECT_EQ(out.live_buffers, 0u);
        EXPECT_EQ(out.failed_releases, 0u) << "released twice";
      }
    }
  }
}

}  // namespace
