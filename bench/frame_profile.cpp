// Instructions a frame, as callgrind counts them: runs a panel for a number of
// frames with callgrind's instrumentation on only around those frames (run it
// under `valgrind --tool=callgrind --instr-atstart=no`; outside valgrind the
// requests do nothing). tools/profile.sh runs it and divides.
//
//   frame_profile FRAMES [PANEL]
//
// PANEL: `still` (the full panel, nothing moving; the default), `flying` (the
// full panel with the aircraft cruising), or `MODULE/GAUGE` (that gauge
// placed alone, nothing moving). Prints "placed N frames F".
#include <valgrind/callgrind.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "bench/bench.h"
#include "bench/full_panel.h"

namespace {

// Frames before counting: the first frames settle what install left open
// and draw every text surface once.
constexpr int kSettlingFrames = 10;

int place(panelbench::Host& host, std::string_view panel) {
  if (panel == "still" || panel == "flying") {
    auto modules = panelbench::load_modules(host, PANEL_MODULE_DIR, PANEL_MODULE_NAMES);
    if (panel == "flying") host.sim().start_aircraft(*panelbench::aircraft_state("cruise"));
    return panelbench::place_full_panel(host, modules);
  }
  size_t slash = panel.find('/');
  if (slash == std::string_view::npos)
    throw panelbench::BenchError("a panel is still, flying or MODULE/GAUGE, not " +
                                 std::string(panel));
  panelbench::Module& module =
      host.load(std::string(PANEL_MODULE_DIR) + "/" + std::string(panel.substr(0, slash)) + ".gau");
  host.add(module, panel.substr(slash + 1));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 0;
  std::string_view count = argc > 1 ? argv[1] : "";
  auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), frames);
  if (argc < 2 || argc > 3 || error != std::errc() || end != count.data() + count.size() ||
      frames <= 0) {
    std::fprintf(stderr, "usage: frame_profile FRAMES [still|flying|MODULE/GAUGE]\n");
    return 2;
  }
  try {
    panelbench::Host host;
    int placed = place(host, argc > 2 ? argv[2] : "still");
    host.frames(kSettlingFrames);
    CALLGRIND_START_INSTRUMENTATION;
    host.frames(frames);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("placed %d frames %d\n", placed, frames);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frame_profile: %s\n", e.what());
    return 1;
  }
  return 0;
}
