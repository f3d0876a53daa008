// The soak: the whole sample panel run for many frames with random clicks,
// drags and variable values from a seeded generator, printing the process's
// peak resident size once the panel is loaded and again at the end, so that
// memory that grows with the frames shows.
//
//   panel_soak PANEL.cfg MODULE_DIR [FRAMES] [SEED]
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/bench.h"

namespace {

long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One random thing a pilot or the simulator does between two frames.
class Pilot {
 public:
  Pilot(panelbench::Host& host, const panelbench::LoadedPanel& panel, std::vector<uint32_t> tokens,
        uint64_t seed)
      : host_(host), panel_(panel), tokens_(std::move(tokens)), random_(seed) {}

  void act() {
    switch (pick(8)) {
      case 0:
      case 1: set_value(); break;
      case 2:
        host_.click(placement(), coordinate(0), coordinate(1),
                    pick(2) ? MOUSE_LEFTSINGLE : MOUSE_RIGHTSINGLE);
        break;
      case 3: host_.press(placement(), coordinate(0), coordinate(1)); break;
      case 4: host_.drag(coordinate(0), coordinate(1)); break;
      case 5: host_.release(); break;
      default: break;  // some frames pass untouched
    }
  }

 private:
  uint32_t pick(uint32_t count) {
    return std::uniform_int_distribution<uint32_t>(0, count - 1)(random_);
  }
  panelbench::Placement& placement() {
    placement_ = panel_.placements[pick(uint32_t(panel_.placements.size()))].placement;
    return *placement_;
  }
  // A point mostly inside the last placement, sometimes a little outside it.
  int coordinate(int axis) {
    int extent = placement_ ? (axis == 0 ? placement_->size().x : placement_->size().y) : 100;
    return std::uniform_int_distribution<int>(-8, extent + 8)(random_);
  }
  void set_value() {
    uint32_t token = tokens_[pick(uint32_t(tokens_.size()))];
    double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-2, 6)(random_));
    double value = std::uniform_real_distribution<double>(-magnitude, magnitude)(random_);
    if (pick(4) == 0)
      host_.sim().set_int(token, int32_t(value));
    else
      host_.sim().set(token, value);
  }

  panelbench::Host& host_;
  const panelbench::LoadedPanel& panel_;
  std::vector<uint32_t> tokens_;
  std::mt19937_64 random_;
  panelbench::Placement* placement_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PANEL.cfg MODULE_DIR [FRAMES] [SEED]\n", argv[0]);
    return 2;
  }
  long frames = argc > 3 ? std::atol(argv[3]) : 1000000;
  uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;

  panelbench::Host host;
  std::set<uint32_t> tokens;  // every token a gauge reads
  host.sim().on_lookup = [&tokens](uint32_t token) { tokens.insert(token); };
  panelbench::LoadedPanel panel = panelbench::load_panel(host, argv[1], argv[2]);
  host.frame();
  host.sim().on_lookup = nullptr;
  if (panel.placements.empty() || tokens.empty()) {
    std::fprintf(stderr, "soak: the panel places no gauge that reads a variable\n");
    return 1;
  }
  std::printf("soak: %zu gauges, %zu tokens, %ld frames, seed %llu\n", panel.placements.size(),
              tokens.size(), frames, static_cast<unsigned long long>(seed));
  std::printf("soak: peak RSS at start %ld KiB, %zu sound buffers live\n", peak_rss_kib(),
              host.bench_platform().live_buffers());
  std::fflush(stdout);

  Pilot pilot(host, panel, {tokens.begin(), tokens.end()}, seed);
  for (long frame = 0; frame < frames; ++frame) {
    pilot.act();
    host.frame();
    // The bench keeps key events, drawn strings and sound calls for whoever
    // asks; nobody does here.
    if (frame % 4096 == 0) {
      host.sim().clear_key_events();
      host.bench_platform().clear_text_draws();
      host.bench_platform().clear_calls();
    }
  }
  host.release();
  std::printf("soak: peak RSS at end %ld KiB, %zu sound buffers live, %zu files opened\n",
              peak_rss_kib(), host.bench_platform().live_buffers(),
              host.bench_platform().file_opens().size());
  return 0;
}
