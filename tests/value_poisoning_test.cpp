// Bad simulator values leave nothing behind: every gauge of every module is
// placed, every token any of them reads is fed one frame of a value no
// simulator should send, then its normal value again, and once the gauges
// have settled every element shows what it shows in a run that never saw the
// bad value. While the bad value lasts, text elements show no garbage.
#include <bit>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

using panelbench::ElementState;
using panelbench::Host;
using panelbench::Placement;
using panelbench::Simulator;

// The normal value of every token: about 100 read as a real, 1 read as an
// integer (the low word), so gauges of either kind see a plain reading.
constexpr uint64_t NORMAL_BITS = std::bit_cast<uint64_t>(100.0) | 1;

// Frames at the normal values before the bad frame, and after it: enough for
// the slowest lag to come back from the far end of its bound.
constexpr int WARM_UP_FRAMES = 20;
constexpr int SETTLE_FRAMES = 400;
// Lags meet their reading geometrically: two runs agree within rounding.
constexpr double SHOWN_TOLERANCE = 1e-6;

void set_bits(Simulator& sim, uint32_t token, uint64_t bits) {
  sim.set(token, std::bit_cast<double>(bits));
}

struct BadValue {
  const char* name;
  void (*feed)(Simulator& sim, uint32_t token);
};

// clang-format off
//                            name               feed
const BadValue bad_values[] = {{"NaN",             [](Simulator& s, uint32_t t) { s.set(t, std::numeric_limits<double>::quiet_NaN()); }},
                               {"+infinity",       [](Simulator& s, uint32_t t) { s.set(t, std::numeric_limits<double>::infinity()); }},
                               {"-infinity",       [](Simulator& s, uint32_t t) { s.set(t, -std::numeric_limits<double>::infinity()); }},
                               {"+1e308",          [](Simulator& s, uint32_t t) { s.set(t, 1e308); }},
                               {"-1e308",          [](Simulator& s, uint32_t t) { s.set(t, -1e308); }},
                               {"-0",              [](Simulator& s, uint32_t t) { s.set(t, -0.0); }},
                               {"largest integer", [](Simulator& s, uint32_t t) { s.set_int(t, std::numeric_limits<int32_t>::max()); }},
                               {"lowest integer",  [](Simulator& s, uint32_t t) { s.set_int(t, std::numeric_limits<int32_t>::min()); }},
                               {"all bits set",    [](Simulator& s, uint32_t t) { set_bits(s, t, ~uint64_t{0}); }}};
// clang-format on

// What one element shows.
struct Shown {
  bool visible;
  uint32_t bitmap;
  int32_t picture;
  double angle, offset_x, offset_y, rotation;
  std::string text;
  std::vector<uint32_t> surface;  // what has been drawn on its surface, if it has one
};

bool same(const Shown& a, const Shown& b) {
  auto near = [](double x, double y) { return std::fabs(x - y) <= SHOWN_TOLERANCE; };
  return a.visible == b.visible && a.bitmap == b.bitmap && a.picture == b.picture &&
         near(a.angle, b.angle) && near(a.offset_x, b.offset_x) && near(a.offset_y, b.offset_y) &&
         near(a.rotation, b.rotation) && a.text == b.text && a.surface == b.surface;
}

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << (s.visible ? "shown" : "hidden") << " bitmap " << s.bitmap << " picture "
             << s.picture << " angle " << s.angle << " offset (" << s.offset_x << ", " << s.offset_y
             << ") rotation " << s.rotation << " text '" << s.text << "'"
             << (s.surface.empty() ? "" : " and a drawn surface");
}

std::string text_of(const ElementState& e) {
  return e.text.empty() ? std::string() : std::string(e.text.data());
}

// Text a reader can take for a value: printable, and no spelled-out NaN or
// infinity from a number conversion.
bool sane_text(const std::string& text) {
  std::string lower;
  for (char c : text) {
    if (!std::isprint(static_cast<unsigned char>(c))) return false;
    lower += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos;
}

// One module with every gauge placed; a token gets its normal value the first
// time any gauge reads it.
class PanelRun {
 public:
  explicit PanelRun(const std::string& module_name)
      : module_(host_.load(testing_support::module_path(module_name))) {
    host_.sim().on_lookup = [this](uint32_t token) {
      if (read_.insert(token).second) set_bits(host_.sim(), token, NORMAL_BITS);
    };
    for (GAUGEHDR* gauge : module_.gauges())
      placed_.push_back(&host_.add(module_, gauge->gauge_name));
  }

  void frames(int count) { host_.frames(count); }

  // One frame with every token read so far holding the bad value.
  void bad_frame(const BadValue& bad) {
    std::set<uint32_t> tokens = read_;
    for (uint32_t token : tokens) bad.feed(host_.sim(), token);
    host_.frame();
    for (uint32_t token : tokens) set_bits(host_.sim(), token, NORMAL_BITS);
  }

  // Every element of every gauge: who it is and what it shows.
  std::vector<std::pair<std::string, Shown>> shown() const {
    std::vector<std::pair<std::string, Shown>> all;
    for (Placement* p : placed_)
      for (const ElementState* e : p->elements()) {
        std::ostringstream who;
        who << p->name() << " element " << e->index;
        all.push_back({who.str(),
                       {e->visible, e->bitmap, e->picture, e->angle, e->offset_x, e->offset_y,
                        e->rotation, text_of(*e), panelbench::surface_pixels(*e).argb}});
      }
    return all;
  }

  size_t tokens_read() const { return read_.size(); }

 private:
  std::set<uint32_t> read_;  // before the host: its kills still read tokens
  Host host_;
  panelbench::Module& module_;
  std::vector<Placement*> placed_;
};

std::vector<std::string> panel_modules() {
  std::vector<std::string> names;
  std::istringstream list(PANEL_MODULE_NAMES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// What every element shows after the warm-up, the bad frame (none: one more
// normal frame) and the settling frames, and how many tokens were read. Runs
// one at a time: older gauges work on the module's own tables, which two
// hosts cannot share.
struct Outcome {
  std::vector<std::pair<std::string, Shown>> shown;
  size_t tokens_read;
};

Outcome run_with(const std::string& module, const BadValue* bad) {
  PanelRun run(module);
  run.frames(WARM_UP_FRAMES);
  if (bad) {
    run.bad_frame(*bad);
    for (const auto& [who, shown] : run.shown())
      EXPECT_TRUE(sane_text(shown.text)) << who << " while the value lasts: " << shown;
  } else {
    run.frames(1);
  }
  run.frames(SETTLE_FRAMES);
  return {run.shown(), run.tokens_read()};
}

class ValuePoisoning : public ::testing::TestWithParam<std::string> {};

TEST_P(ValuePoisoning, OneBadFrameLeavesNothingBehind) {
  const Outcome clean = run_with(GetParam(), nullptr);
  if (clean.tokens_read == 0) GTEST_SKIP() << "its gauges read no simulator token";
  for (const BadValue& bad : bad_values) {
    SCOPED_TRACE(bad.name);
    const Outcome poisoned = run_with(GetParam(), &bad);
    ASSERT_EQ(poisoned.shown.size(), clean.shown.size());
    for (size_t i = 0; i < poisoned.shown.size(); ++i) {
      const auto& [who, shown] = poisoned.shown[i];
      EXPECT_TRUE(same(shown, clean.shown[i].second))
          << who << ": " << shown << "; clean run: " << clean.shown[i].second;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, ValuePoisoning, ::testing::ValuesIn(panel_modules()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
