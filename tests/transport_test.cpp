// The transport's main module against the tanker's: the gauges, areas,
// pictures and names it leaves out, and the one help id it shows instead.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "tests/support.h"

namespace {

using panelbench::Host;
using panelbench::Module;
using panelbench::Placement;
using testing_support::module_path;

constexpr uint32_t BITMAP = 1, WAVE = 2;
constexpr uint32_t HIGHEST_ID_LOOKED_AT = 9999;  // above every id either module uses

std::set<uint32_t> resource_ids(const Module& module, uint32_t type) {
  std::set<uint32_t> ids;
  for (uint32_t id = 1; id <= HIGHEST_ID_LOOKED_AT; ++id) {
    const void* data = nullptr;
    uint32_t size = 0;
    if (module.resource(id, type, &data, &size)) ids.insert(id);
  }
  return ids;
}

std::string resource_bytes(const Module& module, uint32_t id, uint32_t type) {
  const void* data = nullptr;
  uint32_t size = 0;
  if (!module.resource(id, type, &data, &size)) return {};
  return std::string(static_cast<const char*>(data), size);
}

class Transport : public ::testing::Test {
 protected:
  Host host_;
  Module& tanker_ = host_.load(module_path("Tarnel_Instr"));
  Module& transport_ = host_.load(module_path("Vessik_Instr"));
};

TEST_F(Transport, CatalogueEndsWithTheLowOilPressureLight) {
  const auto& gauges = transport_.gauges();
  ASSERT_EQ(gauges.size(), 59u);
  EXPECT_STREQ(gauges[46]->gauge_name, "Inboard_Flaps");
  EXPECT_STREQ(gauges[58]->gauge_name, "Low_Oil_Press_Light");
  for (const char* removed : {"Accelerometer", "Low_Oil_Press_Alert"}) {
    EXPECT_NE(tanker_.find(removed), nullptr) << removed;
    EXPECT_EQ(transport_.find(removed), nullptr) << removed;
  }
}

// The module file itself carries no name of the two removed gauges, while the
// tanker's does (so the search would find them).
TEST_F(Transport, FileHoldsNoNameOfTheRemovedGauges) {
  auto file_bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    EXPECT_TRUE(in) << path;
    std::string bytes(size_t(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
  };
  const std::string tanker = file_bytes(module_path("Tarnel_Instr"));
  const std::string transport = file_bytes(module_path("Vessik_Instr"));
  for (const char* removed : {"Accelerometer", "Low_Oil_Press_Alert"}) {
    const std::boyer_moore_horspool_searcher name(removed, removed + std::strlen(removed));
    EXPECT_NE(std::search(tanker.begin(), tanker.end(), name), tanker.end()) << removed;
    EXPECT_EQ(std::search(transport.begin(), transport.end(), name), transport.end()) << removed;
  }
}

// The tanker's pictures less the g-meter's and the oil pressure alert's, its
// own radio stack background of the same size, and the same waves.
TEST_F(Transport, BitmapsAndWaves) {
  const std::set<uint32_t> removed = {4440, 4450, 4460, 4470, 4480, 5000, 5010, 5020, 5030};
  std::set<uint32_t> expected = resource_ids(tanker_, BITMAP);
  for (uint32_t id : removed) EXPECT_EQ(expected.erase(id), 1u) << "tanker bitmap " << id;
  const std::set<uint32_t> bitmaps = resource_ids(transport_, BITMAP);
  EXPECT_EQ(bitmaps, expected);
  for (uint32_t id = 4440; id <= 4480; ++id) EXPECT_FALSE(transport_.bitmap_size(id)) << id;
  for (uint32_t id = 5000; id <= 5030; ++id) EXPECT_FALSE(transport_.bitmap_size(id)) << id;

  auto background = transport_.bitmap_size(4280);
  auto tanker_background = tanker_.bitmap_size(4280);
  ASSERT_TRUE(background && tanker_background);
  EXPECT_EQ(background->x, 400);
  EXPECT_EQ(background->y, 740);
  EXPECT_EQ(background->x, tanker_background->x);
  EXPECT_EQ(background->y, tanker_background->y);
  EXPECT_NE(resource_bytes(transport_, 4280, BITMAP), resource_bytes(tanker_, 4280, BITMAP))
      << "the transport's radio stack has a background of its own";

  const std::set<uint32_t> waves = resource_ids(transport_, WAVE);
  EXPECT_EQ(waves, resource_ids(tanker_, WAVE));
  for (uint32_t id : waves) {
    EXPECT_EQ(resource_bytes(transport_, id, WAVE), resource_bytes(tanker_, id, WAVE)) << id;
  }
}

// With the COM selector on 1 and the mode on "ST", a click on either half of
// the channel knob steps the tanker's channel; the transport has no knob
// there and nothing answers.
TEST_F(Transport, ChannelKnobAreasOnlyInTheTanker) {
  struct Point {
    int x, y;
  };
  constexpr Point SELECTOR_TO_1 = {60, 225}, MODE_UP = {45, 180};
  constexpr Point CHANNEL_DOWN = {320, 50}, CHANNEL_UP = {350, 50};
  for (Module* module : {&tanker_, &transport_}) {
    const bool tanker = module == &tanker_;
    SCOPED_TRACE(tanker ? "tanker" : "transport");
    Placement& stack = host_.add(*module, "Radio_Stack");
    host_.frame();
    for (Point p : {SELECTOR_TO_1, MODE_UP, MODE_UP}) ASSERT_TRUE(host_.click(stack, p.x, p.y));
    testing_support::take_events(host_);
    for (Point p : {CHANNEL_UP, CHANNEL_DOWN}) {
      const uint64_t calls = host_.mouse_calls();
      EXPECT_EQ(host_.click(stack, p.x, p.y), tanker) << p.x << "," << p.y;
      EXPECT_EQ(host_.mouse_calls(), calls + (tanker ? 1 : 0)) << p.x << "," << p.y;
      EXPECT_TRUE(testing_support::take_events(host_).empty());
    }
    host_.frame();
    if (tanker) {
      EXPECT_STREQ(stack.element(1).text.data(), "01") << "up to 02 and back";
      host_.click(stack, CHANNEL_DOWN.x, CHANNEL_DOWN.y);
      host_.frame();
      EXPECT_STREQ(stack.element(1).text.data(), "20");
    }
  }
}

// The transport's vertical speed indicator shows its own help over the whole
// gauge, from the area itself; the tanker's from a tooltip record.
TEST_F(Transport, VerticalSpeedHelpOverTheWholeGauge) {
  Placement& tanker = host_.add(tanker_, "Vertical_Speed");
  Placement& transport = host_.add(transport_, "Vertical_Speed");
  host_.frame();
  const PIXPOINT size = transport.size();
  ASSERT_GT(size.x, 1);
  ASSERT_GT(size.y, 1);
  const int xs[] = {0, size.x / 2, size.x - 1}, ys[] = {0, size.y / 2, size.y - 1};
  for (int x : xs) {
    for (int y : ys) {
      EXPECT_EQ(host_.tooltip_at(transport, x, y), 43894u) << x << "," << y;
      EXPECT_EQ(host_.tooltip_at(tanker, x, y), 12441u) << x << "," << y;
    }
  }
  const MOUSERECT* area = transport.header().mouse_rect;
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area[0].rect_type, MOUSE_RECT_PARENT);
  EXPECT_EQ(area[0].help_id, 43894u);
  EXPECT_EQ(area[0].cursor, 0u);
  EXPECT_EQ(area[1].rect_type, MOUSE_RECT_END_PARENT) << "no tooltip record";
  EXPECT_EQ(area[2].rect_type, MOUSE_RECT_EOL);
}

}  // namespace
