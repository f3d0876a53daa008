// Shared helpers of the test suites: where the built modules are, and a host
// with a module loaded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "bench/bench.h"
#include "bench/host/bench_platform.h"

namespace testing_support {

// Built modules live in the build's "modules" folder; PANEL_MODULE_DIR
// overrides it (the Wine run points it at the real .gau files).
inline std::string module_path(const std::string& name) {
  const char* dir = std::getenv("PANEL_MODULE_DIR");
  return std::string(dir && *dir ? dir : PANEL_DEFAULT_MODULE_DIR) + "/" + name + ".gau";
}

// True in the native build, where the bench supplies the platform layer.
constexpr bool kBenchPlatform =
#if defined(_WIN32)
    false;
#else
    true;
#endif

// Whether a sound device opens on this machine: always with the bench's own
// platform; under Wine not in the run without a sound device, where
// DirectSound fails.
inline bool sound_device_opens() {
  static const bool opens = panelbench::system_sound_device_opens();
  return opens;
}

// Tests of what modules play run in both Wine runs. What a test expects to
// hear or hold is what it names where a sound device opens; in the run
// without one it is the second value (nothing, unless given): the modules
// then ask for a device, get none and carry on silently.
template <typename T>
T with_device(T expected, T without_device = T{}) {
  return sound_device_opens() ? expected : without_device;
}

// In the run without a sound device, what that leaves on a host's platform:
// every device asked for refused, nothing else of sound made, started, left
// live or given back twice. Where a device opens, nothing is checked.
inline void expect_silent_run(const panelbench::BenchPlatform& platform) {
  if (sound_device_opens()) return;
  for (const panelbench::SoundCall& c : platform.calls_of(panelbench::PlatformOp::create_device))
    EXPECT_FALSE(c.ok);
  EXPECT_TRUE(platform.calls_of(panelbench::PlatformOp::create_buffer).empty());
  EXPECT_TRUE(platform.started_sounds().empty());
  EXPECT_TRUE(platform.started_files().empty());
  EXPECT_EQ(platform.live_devices(), 0u);
  EXPECT_EQ(platform.live_buffers(), 0u);
  EXPECT_EQ(platform.stray_releases(), 0u);
}

// True in the run without a sound device, after checking that the host
// stayed silent: a test then leaves out its checks of what a device made.
inline bool silent_run(const panelbench::BenchPlatform& platform) {
  expect_silent_run(platform);
  return !sound_device_opens();
}

// Under Wine the real buffers play in real time while frames run faster:
// waits until none of the host's sounds plays (at most five seconds).
// Natively the bench's clock, which the test's frames advance, decides.
inline void wait_for_real_sounds(panelbench::Host& host) {
#if defined(_WIN32)
  for (int waited = 0; waited < 500 && host.bench_platform().any_playing(); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
#else
  (void)host;
#endif
}

class ModuleTest : public ::testing::Test {
 protected:
  explicit ModuleTest(const std::string& module) : module_(host_.load(module_path(module))) {}
  panelbench::Host host_;
  panelbench::Module& module_;
};

// The main module's two builds: the tanker's and the transport's.
inline constexpr const char* kTankerModule = "Tarnel_Instr";
inline constexpr const char* kMainModules[] = {kTankerModule, "Vessik_Instr"};
inline bool is_transport(const std::string& module) { return module == "Vessik_Instr"; }

// Whether the main module of that name has the gauge: the transport leaves
// out the g-meter and the oil pressure alert.
inline bool has_gauge(const std::string& module, std::string_view gauge) {
  return !is_transport(module) || (gauge != "Accelerometer" && gauge != "Low_Oil_Press_Alert");
}

// A suite of gauges both main modules have, run against each of them.
class MainModuleTest : public ModuleTest, public ::testing::WithParamInterface<const char*> {
 protected:
  MainModuleTest() : ModuleTest(GetParam()) {}
  bool transport() const { return is_transport(GetParam()); }
  bool has(std::string_view gauge) const { return has_gauge(GetParam(), gauge); }
};

// A suite of what gauges of both main modules play: in the run without a
// sound device each case ends by checking that the host stayed silent.
class MainModuleSoundTest : public MainModuleTest {
 protected:
  void TearDown() override { expect_silent_run(host_.bench_platform()); }
};

// A parameterised test's name ends with the module it runs on.
inline std::string module_test_name(const ::testing::TestParamInfo<const char*>& info) {
  return info.param;
}

}  // namespace testing_support

// Runs every TEST_P of a MainModuleTest suite once per main module.
#define RUN_ON_MAIN_MODULES(suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Main, suite, ::testing::ValuesIn(testing_support::kMainModules), \
                           testing_support::module_test_name)

// Runs a MainModuleTest suite on the tanker alone: cases of the gauges and
// elements the transport leaves out.
#define RUN_ON_TANKER_MODULE(suite)                                                        \
  INSTANTIATE_TEST_SUITE_P(Main, suite, ::testing::Values(testing_support::kTankerModule), \
                           testing_support::module_test_name)

namespace testing_support {

// Key events sent since the last call, oldest first.
inline std::vector<panelbench::KeyEvent> take_events(panelbench::Host& host) {
  auto events = host.sim().key_events();
  host.sim().clear_key_events();
  return events;
}

// An element's head as its table gives it: kind, bitmap, position and image
// flags (the hide flag aside, which the gauge's code may set).
inline void expect_head(const ELEMENT_HEADER& e, uint32_t kind, uint32_t bitmap, int32_t x,
                        int32_t y, uint32_t flags) {
  EXPECT_EQ(e.element_type, kind);
  EXPECT_EQ(e.resource_id, bitmap);
  EXPECT_EQ(e.position.x, x);
  EXPECT_EQ(e.position.y, y);
  EXPECT_EQ(e.image_flags & ~IMAGE_HIDDEN, flags);
}

}  // namespace testing_support
