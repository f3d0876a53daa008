// Every gauge of every module through load, install, frames and kill with one
// platform operation failing from each call a clean run makes of it: nothing
// the gauge made is left behind after kill nor the module's own after unload,
// nothing is given back twice, the gauge shows what a clean run shows while
// the failure lasts, and once the operation works again a second install runs
// as a clean one does.
#include <array>
#include <sstream>

#include "tests/support.h"

namespace {

using panelbench::BenchPlatform;
using panelbench::Host;
using panelbench::Module;
using panelbench::Placement;
using panelbench::PlatformOp;

constexpr const char* kModules[] = {"Tarnel_Instr", "Vessik_Instr", "tarnel",   "tarnelasi",
                                    "tarnelrad",    "quillon",      "flapdial", "enginedials"};
constexpr const char* kParameters = "b1050 h43000 t50";
constexpr int kFrames = 3;

// Operations whose failure is injected into the module: every one that can fail.
std::vector<PlatformOp> injected_ops() {
  std::vector<PlatformOp> ops;
  for (size_t i = 0; i < panelbench::kPlatformOps; ++i) {
    auto op = PlatformOp(i);
    if (!panelbench::failure_meaning(op)) continue;
    ops.push_back(op);
  }
  return ops;
}

std::string shown(const Host& host, const Placement& p) {
  std::ostringstream out;
  panelbench::print_elements(host, p, out);
  return out.str();
}

// What a run saw: the gauge's elements at the last frame of each install,
// and the calls of each operation up to the first kill.
struct Seen {
  std::string failing_shows;
  std::string repaired_shows;
  std::array<uint64_t, panelbench::kPlatformOps> calls{};
};

// What the module holds of the platform now.
struct Held {
  size_t devices, buffers, files, text_tokens;
  bool operator==(const Held&) const = default;
};

Held held(const BenchPlatform& bench) {
  return {bench.live_devices(), bench.live_buffers(), bench.live_files(), bench.live_text_tokens()};
}

void PrintTo(const Held& h, std::ostream* out) {
  *out << h.devices << " devices, " << h.buffers << " buffers, " << h.files << " files, "
       << h.text_tokens << " text tokens";
}

// Frames with a click in the gauge's middle among them: a switch there
// moves, and its sound plays.
void drive(Host& host, Placement& p) {
  host.frames(1);
  host.click(p, p.size().x / 2, p.size().y / 2);
  host.frames(kFrames);
}

// Load, install, frames, kill with op failing from its nth call (n 0: none);
// then, repaired, install, frames and kill again; then unload. A kill gives
// back what the gauge made (what the module holds for itself from load on
// stays), unloading gives back the rest, and nothing goes back twice.
Seen run_gauge(const std::string& module, const char* gauge, PlatformOp op, uint64_t nth) {
  Host host;
  BenchPlatform& bench = host.bench_platform();
  if (nth > 0) bench.fail(op, uint32_t(nth - 1));
  Module& m = host.load(testing_support::module_path(module));
  const Held module_holds = held(bench);
  Seen seen;
  Placement& p = host.add(m, gauge, kParameters);
  drive(host, p);
  seen.failing_shows = shown(host, p);
  host.remove(p);
  for (size_t i = 0; i < seen.calls.size(); ++i) seen.calls[i] = bench.call_count(PlatformOp(i));
  EXPECT_EQ(held(bench), module_holds) << "left after the failing install's kill";
  bench.repair_all();
  host.install(p);
  drive(host, p);
  seen.repaired_shows = shown(host, p);
  host.remove(p);
  EXPECT_EQ(held(bench), module_holds) << "left after the repaired install's kill";
  host.unload(m);
  EXPECT_EQ(held(bench), (Held{0, 0, 0, 0})) << "left after unloading";
  EXPECT_EQ(bench.stray_releases(), 0u) << "released twice, or never made";
  return seen;
}

// The record the fault test trusts: a second release, a close of a file
// never opened and a shut-down of a token given back are each a stray, and
// a failing operation works again once repaired.
TEST(PlatformFaultRecord, CountsStraysAndRepairs) {
  Host host;
  BenchPlatform& bench = host.bench_platform();
  const PlatformServices& os = BenchPlatform::services();
  PlatformSoundDevice* device = os.sound_create_device();
  ASSERT_NE(device, nullptr);
  os.sound_release_device(device);
  EXPECT_EQ(bench.stray_releases(), 0u);
  os.sound_release_device(device);
  EXPECT_EQ(bench.stray_releases(), 1u);
  os.file_close(reinterpret_cast<PlatformFile*>(&bench));
  EXPECT_EQ(bench.stray_releases(), 2u);
  uintptr_t token = os.text_startup();
  os.text_shutdown(token);
  os.text_shutdown(token);
  EXPECT_EQ(bench.stray_releases(), 3u);

  bench.fail(PlatformOp::text_startup, 1);
  EXPECT_NE(os.text_startup(), 0u) << "the first call from now works";
  EXPECT_EQ(os.text_startup(), 0u) << "the second fails";
  EXPECT_EQ(os.text_startup(), 0u) << "and every one after it";
  bench.repair(PlatformOp::text_startup);
  EXPECT_NE(os.text_startup(), 0u);
  EXPECT_EQ(bench.call_count(PlatformOp::text_startup), 5u);
}

class PlatformFaultTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PlatformFaultTest, EveryGaugeOutlivesEachFailureAndRecovers) {
  const std::string module = GetParam();
  std::vector<std::string> gauges;
  {
    Host host;
    for (GAUGEHDR* g : host.load(testing_support::module_path(module)).gauges())
      gauges.push_back(g->gauge_name);
  }
  ASSERT_FALSE(gauges.empty());
  for (const std::string& gauge : gauges) {
    SCOPED_TRACE(gauge);
    Seen clean = run_gauge(module, gauge.c_str(), PlatformOp::play, 0);
    for (PlatformOp op : injected_ops()) {
      for (uint64_t nth = 1; nth <= clean.calls[size_t(op)]; ++nth) {
        SCOPED_TRACE(std::string(panelbench::platform_op_name(op)) + " fails from call " +
                     std::to_string(nth));
        Seen failed = run_gauge(module, gauge.c_str(), op, nth);
        EXPECT_EQ(failed.failing_shows, clean.failing_shows);
        EXPECT_EQ(failed.repaired_shows, clean.repaired_shows);
        if (::testing::Test::HasFailure()) return;  // one case tells; the rest repeat it
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllModules, PlatformFaultTest, ::testing::ValuesIn(kModules),
                         testing_support::module_test_name);

}  // namespace
