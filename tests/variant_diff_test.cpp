// The tanker's and the transport's main modules side by side: every gauge the
// two share is driven through the same seeded run of simulator states,
// failures, frames and clicks (single, held and dragged), and must show the
// same elements, send the same key events, toggle the same windows and play
// the same sounds. The only differences allowed are the transport's: no
// channel selector in the radio stack, and the vertical speed indicator's
// help from its area instead of a tooltip record.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

using panelbench::ElementState;
using panelbench::Host;
using panelbench::Module;
using panelbench::Placement;

constexpr unsigned SEED = 20260;
constexpr int STEPS = 30;
constexpr uint32_t HIGHEST_TOKEN = 0x300;
constexpr int TOKENS_PER_STEP = 48;
constexpr uint32_t HIGHEST_FAILURE_KEY = 40;

// The channel selector's areas, left out of the transport's radio stack: a
// click there may differ, so the run does not click there.
bool on_channel_knob(std::string_view gauge, int x, int y) {
  return gauge == "Radio_Stack" && x >= 310 && x < 370 && y >= 29 && y < 89;
}

// The tanker's channel window, knob and cover, which the transport lacks.
bool channel_selector_element(std::string_view gauge, const ElementState& e) {
  if (gauge != "Radio_Stack") return false;
  const ELEMENT_HEADER& h = *e.element;
  return h.resource_id == 4420 || h.resource_id == 4430 ||
         (h.element_type == ELEMENT_STRING && h.position.x == 249 && h.position.y == 51);
}

// The vertical speed indicator's help: the tanker's tooltip record and the
// transport's own area give different ids for the same place.
uint32_t comparable_help(std::string_view gauge, uint32_t help) {
  return gauge == "Vertical_Speed" && help == 43894 ? 12441 : help;
}

struct Record {
  int step;
  std::string gauge;  // "" for what a frame did
  std::string what;
};

std::string describe(std::string_view gauge, const Placement& placement) {
  std::ostringstream out;
  out.precision(17);
  for (const ElementState* e : placement.elements()) {
    if (channel_selector_element(gauge, *e)) continue;
    out << "[" << e->element->resource_id << " " << e->visible << e->failed << " " << e->value[0]
        << "," << e->value[1] << "," << e->value[2] << " a" << e->angle << " o" << e->offset_x
        << "," << e->offset_y << " r" << e->rotation << " p" << e->picture << " b" << e->bitmap;
    if (!e->text.empty()) out << " '" << e->text.data() << "'";
    out << "]";
  }
  return out.str();
}

class Recorder {
 public:
  explicit Recorder(Host& host) : host_(host) {}

  // Key events, window toggles and sounds since the last call.
  std::string effects() {
    std::ostringstream out;
    for (const auto& e : testing_support::take_events(host_))
      out << " key " << e.id << ":" << e.value;
    const auto& toggles = host_.sim().window_toggles();
    for (; toggles_seen_ < toggles.size(); ++toggles_seen_)
      out << " window " << toggles[toggles_seen_];
    if (testing_support::kBenchPlatform) {
      const auto sounds = host_.bench_platform().started_sounds();
      for (; sounds_seen_ < sounds.size(); ++sounds_seen_) out << " sound " << sounds[sounds_seen_];
    }
    return out.str();
  }

 private:
  Host& host_;
  size_t toggles_seen_ = 0, sounds_seen_ = 0;
};

// One module through the whole run; the same seed gives the same run.
std::vector<Record> run(const char* module_name, const std::vector<std::string>& gauges) {
  Host host;
  Module& module = host.load(testing_support::module_path(module_name));
  std::vector<Placement*> placements;
  for (const auto& name : gauges) placements.push_back(&host.add(module, name));
  Recorder recorder(host);
  std::vector<Record> records;
  records.push_back({0, "", "install" + recorder.effects()});

  std::mt19937 random(SEED);
  auto below = [&](uint32_t n) { return uint32_t(random() % n); };
  auto token_value = [&]() -> double {
    switch (below(4)) {
      case 0: return double(below(5));                       // switches and modes
      case 1: return double(int(below(2001)) - 1000) / 100;  // small signed values
      case 2: return double(below(60000));                   // speeds, heights, pressures
      default: return double(below(0x10000));                // BCD words
    }
  };

  for (int step = 1; step <= STEPS; ++step) {
    for (int i = 0; i < TOKENS_PER_STEP; ++i) host.sim().set(below(HIGHEST_TOKEN), token_value());
    if (below(4) == 0) host.sim().set_failure(below(HIGHEST_FAILURE_KEY), below(2) == 0);
    host.frame();
    records.push_back({step, "", "frame" + recorder.effects()});

    for (size_t g = 0; g < placements.size(); ++g) {
      Placement& p = *placements[g];
      const std::string& name = gauges[g];
      auto point = [&](int& x, int& y) {
        do {
          x = int(below(uint32_t(std::max(p.size().x, 1))));
          y = int(below(uint32_t(std::max(p.size().y, 1))));
        } while (on_channel_knob(name, x, y));
      };
      int x, y;
      point(x, y);
      std::ostringstream did;
      did << "at " << x << "," << y << " help " << comparable_help(name, host.tooltip_at(p, x, y))
          << " cursor " << host.cursor_at(p, x, y);
      switch (below(4)) {
        case 0: did << " click " << host.click(p, x, y); break;
        case 1: did << " right " << host.click(p, x, y, MOUSE_RIGHTSINGLE); break;
        case 2:
          did << " held " << host.press(p, x, y);
          for (int r = 0; r < 3; ++r) {
            host.frame();
            did << host.repeat();
          }
          host.release();
          break;
        default: {
          did << " drag " << host.press(p, x, y);
          for (int d = 0; d < 2; ++d) {
            point(x, y);
            did << " to " << x << "," << y << ":" << host.drag(x, y);
          }
          host.release();
        }
      }
      did << recorder.effects();
      records.push_back({step, name, did.str()});
    }
    host.frame();
    records.push_back({step, "", "frame" + recorder.effects()});
    for (size_t g = 0; g < placements.size(); ++g) {
      records.push_back({step, gauges[g], describe(gauges[g], *placements[g])});
    }
  }
  return records;
}

TEST(VariantDiff, SharedGaugesBehaveAlike) {
  std::vector<std::string> shared;
  {
    Host host;
    Module& transport = host.load(testing_support::module_path("Vessik_Instr"));
    for (const GAUGEHDR* g : transport.gauges()) shared.emplace_back(g->gauge_name);
  }
  ASSERT_EQ(shared.size(), 59u);
  const auto tanker = run("Tarnel_Instr", shared);
  const auto transport = run("Vessik_Instr", shared);
  ASSERT_EQ(tanker.size(), transport.size());
  for (size_t i = 0; i < tanker.size(); ++i) {
    const Record& a = tanker[i];
    const Record& b = transport[i];
    ASSERT_EQ(a.gauge, b.gauge);
    ASSERT_EQ(a.what, b.what) << "gauge " << (a.gauge.empty() ? "(frame)" : a.gauge) << ", step "
                              << a.step << ": tanker first, transport second";
  }
}

}  // namespace
