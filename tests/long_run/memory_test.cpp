// A live window runs for hours, so memory must stay where it settled. The
// full panel runs with the aircraft cruising (the clock, the needles and the
// sounds' questions keep changing; the text gauges draw every frame) for a
// million frames, fifteen hours of simulated flight: the process's peak
// resident memory afterwards stays within a few megabytes of its peak after
// the first thousand. Run from the optimised build (tools/run_tests.sh), as
// a million frames under the sanitizers would take most of an hour.
#include <gtest/gtest.h>

#include <cstdio>

#include "bench/bench.h"
#include "bench/full_panel.h"
#include "bench/peak_memory.h"

namespace {

constexpr int kSettlingFrames = 1000;
constexpr int kLongRunFrames = 1000000;
constexpr int64_t kAllowedGrowth = 4 << 20;

TEST(LongRun, FullPanelMemoryStaysFlatOverAMillionFrames) {
  panelbench::Host host;
  auto modules = panelbench::load_modules(host, PANEL_MODULE_DIR, PANEL_MODULE_NAMES);
  panelbench::place_full_panel(host, modules);
  host.sim().start_aircraft(*panelbench::aircraft_state("cruise"));
  host.frames(kSettlingFrames);
  const int64_t settled = panelbench::peak_resident_bytes();
  const uint64_t strings_before = host.bench_platform().text_draws_made();
  host.frames(kLongRunFrames - kSettlingFrames);
  const int64_t after = panelbench::peak_resident_bytes();
  std::printf("peak resident memory: %.1f MB after %d frames, %.1f MB after %d\n",
              double(settled) / (1 << 20), kSettlingFrames, double(after) / (1 << 20),
              kLongRunFrames);
  // The run drew text all along (each text gauge every frame), so the
  // recorders had something to keep.
  EXPECT_GE(host.bench_platform().text_draws_made() - strings_before,
            uint64_t(kLongRunFrames - kSettlingFrames));
  EXPECT_LE(after - settled, kAllowedGrowth);
}

}  // namespace
