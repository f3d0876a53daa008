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
inline constexpr const char* kNoSoundDevice = "no sound device in this run: DirectSound fails";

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
