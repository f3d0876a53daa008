// The main module's engine instruments: one gauge definition per engine
// chosen by the placement's digit, the shifts of tokens, key events and
// tooltip ids, the single-needle dials with their stops, N1 and N2 with the
// vernier, and the EPR gauges with their bugs, knobs and drums.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "main_instruments/engines/engine_instance.h"
#include "tests/needle_geometry.h"
#include "tests/support.h"

using needle_geometry::bearing;
using needle_geometry::between;
using needle_geometry::DialCase;
using needle_geometry::expect_dial;
using panelbench::ElementState;
using panelbench::Placement;

namespace {

// Runs once for each main module through RUN_ON_MAIN_MODULES. The optional parameter text is what
// selects the engine of a placement.
class Engines : public testing_support::MainModuleTest {
 protected:
  Engines() : MainModuleTest() {}

  Placement& shown(const char* gauge, const char* parameters = "") {
    Placement& p = host_.add(module_, gauge, parameters);
    host_.frame();
    return p;
  }
};

// Valid only for needle elements, because it reinterprets the element as ELEMENT_NEEDLE_T.
// EngineDigitOfTheParameterText checks the type first.
uint32_t needle_token(const ElementState& e) {
  return reinterpret_cast<const ELEMENT_NEEDLE_T*>(e.element)->source_var.id;
}

// clang-format off
TEST_P(Engines, CatalogueNamesSizesAndHelp) {
  struct Row {
    const char* name;
    uint32_t help;
  } rows[] = {{"Clock", 43798},
              {"Hydr_Press_Indicator", 42011}, {"Oil_Press_Indicator", 43854},
              {"Fuel_Flow", 43816},            {"Exhaust_Temp", 43805},
              {"Pressure_Ratio_1", 0},         {"Pressure_Ratio_2", 0},
              {"Pressure_Ratio_3", 0},         {"Pressure_Ratio_4", 0},
              {"Machmeter", 41441},
              {"Engine_N1", 43809},            {"Engine_N2", 43810}};
  const auto& gauges = module_.gauges();
  // Position of a gauge in the module's list. A name not found gives the list's size, which the
  // ASSERT below rules out first.
  auto at = [&](const char* name) {
    return size_t(std::find(gauges.begin(), gauges.end(), module_.find(name)) - gauges.begin());
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    GAUGEHDR* gauge = module_.find(rows[i].name);
    ASSERT_NE(gauge, nullptr);
    // Lamps and lights of other families sit between some of them.
    if (i > 0) {
      // The order of these gauges is checked, but not their adjacency.
      EXPECT_GT(at(rows[i].name), at(rows[i - 1].name)) << "after " << rows[i - 1].name;
    }
    EXPECT_EQ(gauge->gauge_header_version, 0x320u);
    EXPECT_EQ(gauge->size_x_mm, 100u);
    EXPECT_EQ(panelbench::catalogue_help_id(*gauge), rows[i].help);
  }
}
// clang-format on

// ---------------------------------------------------------------------------
// The engine digit of a placement.

TEST_P(Engines, EngineDigitOfTheParameterText) {
  // The engine is the first of "1", "2", "3", "4" found in the text, searched in that order,
  // ignoring anything behind '#', '/' or an apostrophe. No such digit means engine 1. Engine 3
  // moves N1 token 624 by 2 × 19 to 662.
  struct Case {
    const char* gauge;
    const char* parameters;
    uint32_t token;
    const char* why;
  } cases[] = {
      {"Engine_N1", "", 624, "no parameter: engine 1"},
      {"Engine_N1", "1", 624, "engine 1"},
      {"Engine_N1", "3", 662, "N1 of engine 3"},
      {"Engine_N1", "12", 624, "\"1\" is looked for first"},
      {"Engine_N1", "4 2", 643, "\"2\" before \"4\""},
      {"Engine_N1", "engine 4", 681, "the digit anywhere in the text"},
      {"Engine_N1", "#3", 624, "a digit behind a comment mark counts for nothing"},
      {"Engine_N1", "3 / 1", 662, "the 1 lies in the comment"},
      {"Engine_N1", "4 'x", 681, "an apostrophe starts a comment too"},
      {"Engine_N1", "5", 624, "no engine digit"},
      {"Engine_N2", "4", 682, "N2 of engine 4"},
      {"Hydr_Press_Indicator", "2", 734, "hydraulic pressure of engine 2"},
      {"Hydr_Press_Indicator", "3", 736, "and of engine 3"},
      {"Oil_Press_Indicator", "4", 592, "oil pressure of engine 4"},
      {"Exhaust_Temp", "2", 577, "the temperature's block is one stride long"},
      {"Exhaust_Temp", "4", 597, ""},
      {"Fuel_Flow", "3", 676, "fuel flow of engine 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gauge << " \"" << c.parameters << "\": " << c.why);
    // The value is set after the placement is added but before its first frame, so the frame reads
    // the shifted token.
    Placement& p = host_.add(module_, c.gauge, c.parameters);
    host_.sim().set(c.token, 123);
    host_.frame();
    // Element 1 is the gauge's pointer needle in each of these gauges.
    const ElementState& pointer = p.element(1);
    ASSERT_EQ(pointer.element->element_type, ELEMENT_NEEDLE);
    EXPECT_EQ(needle_token(pointer), c.token);
    EXPECT_EQ(pointer.value[0], 123) << "reads the engine's variable";
    // Reset so the next case, which may share a token, does not start from 123.
    host_.sim().set(c.token, 0);
    host_.remove(p);
  }
}

// The host hands a placement fresh tables at every install: each install
// shifts from engine 1 again, and placements do not disturb each other.
TEST_P(Engines, EveryInstallStartsFromEngineOne) {
  // Added in reverse engine order, so a shift carried over from an earlier install would show up
  // in a later placement.
  Placement& third = host_.add(module_, "Engine_N1", "3");
  Placement& second = host_.add(module_, "Engine_N1", "2");
  Placement& first = host_.add(module_, "Engine_N1", "1");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    host_.frame();
    EXPECT_EQ(needle_token(third.element(1)), 662u);
    EXPECT_EQ(needle_token(third.element(2)), 662u) << "both needles";
    EXPECT_EQ(needle_token(second.element(2)), 643u);
    EXPECT_EQ(needle_token(first.element(2)), 624u);
    // Reinstalling makes the second round check that the shift is applied once per install, not
    // added again.
    host_.remove(third);
    host_.install(third);
  }
  // The shift works on the host's copies. The module's own header still names engine 1's token.
  EXPECT_EQ(module_.find("Engine_N1")->elements_list->next_element[0]->element_type,
            ELEMENT_NEEDLE);
  EXPECT_EQ(
      reinterpret_cast<ELEMENT_NEEDLE_T*>(module_.find("Engine_N1")->elements_list->next_element[0])
          ->source_var.id,
      624u)
      << "the module's own tables keep engine 1";
}

// ---------------------------------------------------------------------------
// The stride tables, applied by the callback to tables of every kind.

// A gauge of hand-made tables: a face with one needle per token under test,
// an element of every other kind nested below it, and a mouse list.
struct StrideGauge {
  // The layer arrays hold addresses of this object's own members and of `needles`' storage. The
  // object must stay where it was built, and `needles` must not be resized after construction.
  ELEMENT_STATIC_IMAGE_T face{};
  std::vector<ELEMENT_NEEDLE_T> needles;
  std::vector<ELEMENT_HEADER*> face_layers;
  ELEMENT_STRING_T text{};
  ELEMENT_SLIDER_T slider{};
  ELEMENT_MOVING_IMAGE_T moving{};
  ELEMENT_SPRITE_T sprite{};
  ELEMENT_ICON_T icon{};
  // Child lists end with a null pointer, so each array has one slot more than its children.
  ELEMENT_HEADER* text_layers[2] = {};
  ELEMENT_HEADER* slider_layers[3] = {};
  ELEMENT_HEADER* sprite_layers[2] = {};
  std::vector<MOUSERECT> mouse;
  GAUGEHDR header{};

  StrideGauge(const std::vector<uint32_t>& tokens, const std::vector<MOUSERECT>& areas,
              const char* parameters) {
    needles.resize(tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
      needles[i].header.element_type = ELEMENT_NEEDLE;
      needles[i].source_var.id = tokens[i];
      face_layers.push_back(&needles[i].header);
    }
    text.header.element_type = ELEMENT_STRING;
    slider.header.element_type = ELEMENT_SLIDER;
    moving.header.element_type = ELEMENT_MOVING_IMAGE;
    sprite.header.element_type = ELEMENT_SPRITE;
    icon.header.element_type = ELEMENT_ICON;
    // face -> [needles..., text]; text -> slider; slider -> [moving, sprite]; sprite -> icon
    face_layers.push_back(&text.header);
    // Ends the face's child list after the needles and the text.
    face_layers.push_back(nullptr);
    face.header.next_element = face_layers.data();
    text_layers[0] = &slider.header;
    text.header.next_element = text_layers;
    slider_layers[0] = &moving.header;
    slider_layers[1] = &sprite.header;
    slider.header.next_element = slider_layers;
    sprite_layers[0] = &icon.header;
    sprite.header.next_element = sprite_layers;
    mouse = areas;
    header.gauge_header_version = GAUGE_HEADER_VERSION_320;
    header.elements_list = &face.header;
    // A gauge without areas gets no mouse list at all, as in the bare gauge of
    // NothingChangesOutsideAnInstallWithAnEngineDigit.
    header.mouse_rect = mouse.empty() ? nullptr : mouse.data();
    header.parameters = parameters;
  }

  // Calls the callback the way the host does at install.
  void install() { engine_instance_callback(&header, SERVICE_INSTALL, 0); }
};

// Each row pairs a token with the amount it moves per engine. Rows also test the ends of each
// range and the tokens just outside. Engine 3 turns 630 into 630 + 19 × 2 = 668, while 162 just
// past its range stays put.
TEST(EngineStrides, TokenRanges) {
  struct Row {
    uint32_t token, stride;
  } rows[] = {
      {126, 0},  {127, 35}, {161, 35}, {162, 0},  {389, 0},  {390, 39}, {428, 39}, {429, 0},
      {557, 0},  {558, 10}, {567, 10}, {568, 0},  {607, 0},  {608, 1},  {609, 0},  {623, 0},
      {624, 19}, {642, 19}, {643, 0},  {699, 0},  {700, 8},  {707, 8},  {708, 0},  {731, 0},
      {732, 2},  {733, 2},  {734, 0},  {760, 0},  {761, 2},  {762, 2},  {763, 0},  {800, 0},
      {801, 1},  {802, 0},  {882, 0},  {883, 1},  {884, 0},  {887, 1},  {891, 1},  {895, 1},
      {899, 1},  {900, 0},  {0, 0},    {630, 19}, {562, 10},
  };
  std::vector<uint32_t> tokens;
  for (const Row& r : rows) tokens.push_back(r.token);
  for (uint32_t engine = 1; engine <= 4; ++engine) {
    SCOPED_TRACE(testing::Message() << "engine " << engine);
    std::string digit = std::to_string(engine);
    StrideGauge g(tokens, {}, digit.c_str());
    g.install();
    for (size_t i = 0; i < std::size(rows); ++i)
      EXPECT_EQ(g.needles[i].source_var.id, rows[i].token + rows[i].stride * (engine - 1))
          << "token " << rows[i].token;
  }
}

// Engine 3 adds twice the stride to each source of each element kind, however deep it is nested.
// For example, 558 becomes 578 and 390 becomes 390 + 2 × 39 = 468.
TEST(EngineStrides, EverySourceOfEveryKindAndEveryList) {
  StrideGauge g({}, {}, "3");
  for (MODULE_VAR& var : g.text.source_var) var.id = 624;
  g.text.source_var[2].id = 0;
  g.slider.x.source_var.id = 625;
  g.slider.y.source_var.id = 558;
  g.moving.x.source.source_var.id = 626;
  g.moving.y.source.source_var.id = 127;
  g.sprite.x.source_var.id = 627;
  g.sprite.y.source_var.id = 628;
  g.sprite.rotation.source_var.id = 732;
  g.icon.source_var.id = 390;
  g.install();
  EXPECT_EQ(g.text.source_var[0].id, 662u);
  EXPECT_EQ(g.text.source_var[1].id, 662u);
  EXPECT_EQ(g.text.source_var[2].id, 0u) << "no token stays none";
  EXPECT_EQ(g.slider.x.source_var.id, 663u);
  EXPECT_EQ(g.slider.y.source_var.id, 578u);
  EXPECT_EQ(g.moving.x.source.source_var.id, 664u);
  EXPECT_EQ(g.moving.y.source.source_var.id, 197u);
  EXPECT_EQ(g.sprite.x.source_var.id, 665u);
  EXPECT_EQ(g.sprite.y.source_var.id, 666u);
  EXPECT_EQ(g.sprite.rotation.source_var.id, 736u);
  EXPECT_EQ(g.icon.source_var.id, 468u) << "below the sprite, second in its parent's list";
}

// Builds a 10 × 10 area at (x, y), so tests can see whether a box position changes.
MOUSERECT area(uint32_t kind, uint32_t event, uint32_t help, int32_t x = 0, int32_t y = 0) {
  MOUSERECT r{};
  r.rect_type = kind;
  r.event_id = event;
  r.help_id = help;
  r.box = {x, y, 10, 10};
  return r;
}

// In engine 4, each child area's event id grows by 3 × its stride; 0x10187, with stride 6, becomes
// 0x10199. The parent, the end-of-parent record and a child placed after the end-of-list record
// keep their events.
TEST(EngineStrides, KeyEventsOfChildAreas) {
  struct Row {
    uint32_t event, stride;
  } rows[] = {
      {0x10001, 0}, {0x10002, 1}, {0x10003, 0}, {0x1011C, 1}, {0x1017F, 1}, {0x10183, 1},
      {0x10186, 0}, {0x10187, 6}, {0x1018C, 6}, {0x1018D, 0}, {0x101AB, 5}, {0x101AF, 5},
      {0x101B0, 0}, {0x101BF, 5}, {0x101C3, 5}, {0x101D3, 5}, {0x101D7, 5}, {0x101D8, 0},
      {0x10221, 3}, {0x10223, 3}, {0x10224, 0}, {0x1024E, 2}, {0x1024F, 2}, {0x10250, 0},
      {0x102FC, 1}, {0x10309, 1}, {0x10319, 2}, {0x1031A, 2}, {0x1031B, 0}, {0x10324, 1},
      {0x10329, 1}, {0x1032D, 1}, {0x10337, 1}, {0x1033B, 1}, {0x10360, 1}, {0x10374, 3},
      {0x10376, 3}, {0x10377, 0}, {0x103B4, 1}, {0x103B8, 1}, {0x103BE, 1}, {0x103E9, 1},
      {0x1044B, 1}, {0x10450, 1}, {0x10455, 1}, {0x10456, 0},
  };
  std::vector<MOUSERECT> areas = {area(MOUSE_RECT_PARENT, 0x10002, 0)};
  for (const Row& r : rows) areas.push_back(area(MOUSE_RECT_CHILD, r.event, 12449));
  areas.push_back(area(MOUSE_RECT_END_PARENT, 0x10002, 0));
  areas.push_back(area(MOUSE_RECT_EOL, 0, 0));
  areas.push_back(area(MOUSE_RECT_CHILD, 0x10002, 0));
  StrideGauge g({}, areas, "4");
  g.install();
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(testing::Message() << std::hex << "event 0x" << rows[i].event);
    EXPECT_EQ(g.mouse[1 + i].event_id, rows[i].event + 3 * rows[i].stride);
    EXPECT_EQ(g.mouse[1 + i].help_id, 12449u) << "a child's help id stays";
  }
  EXPECT_EQ(g.mouse.front().event_id, 0x10002u) << "only child areas move their event";
  EXPECT_EQ(g.mouse[areas.size() - 3].event_id, 0x10002u);
  EXPECT_EQ(g.mouse.back().event_id, 0x10002u) << "nothing behind the end of the list";
}

// In engine 2, each value found in the tooltip table, whether a help id or a box coordinate, grows
// by one. Others stay. The first area of each pair has help id and x and y all equal to a listed
// id, so all three move. The second area has help id id + 1 and x id − 1, which move only if that
// value is listed.
TEST(EngineStrides, TooltipRecords) {
  const uint32_t ids[] = {12449, 12457, 12465, 12481, 12486, 12491, 12497, 12505, 12513,
                          12521, 12529, 12537, 12545, 12553, 12689, 12697, 12705, 12713,
                          12737, 12742, 12747, 12753, 12758, 12769, 12777, 12793, 12817,
                          12851, 12945, 12960, 12968, 12977, 13016, 13033, 13041, 13137,
                          13148, 13150, 13161, 13163, 13200, 13268};
  std::vector<MOUSERECT> areas = {area(MOUSE_RECT_PARENT, 0, 12449)};
  for (uint32_t id : ids) {
    areas.push_back(area(MOUSE_RECT_TOOLTIP, 0, id, int32_t(id), int32_t(id)));
    areas.push_back(area(MOUSE_RECT_TOOLTIP, 0, id + 1, int32_t(id - 1), 5));
  }
  areas.push_back(area(MOUSE_RECT_END_PARENT, 0, 0));
  areas.push_back(area(MOUSE_RECT_EOL, 0, 0));
  StrideGauge g({}, areas, "2");
  g.install();
  for (size_t i = 0; i < std::size(ids); ++i) {
    SCOPED_TRACE(ids[i]);
    const MOUSERECT& listed = g.mouse[1 + 2 * i];
    EXPECT_EQ(listed.help_id, ids[i] + 1);
    EXPECT_EQ(listed.box.x, int32_t(ids[i] + 1));
    EXPECT_EQ(listed.box.y, int32_t(ids[i] + 1));
    EXPECT_EQ(listed.box.w, 10) << "the box's size stays";
    const MOUSERECT& beside = g.mouse[2 + 2 * i];
    bool next_listed = std::find(std::begin(ids), std::end(ids), ids[i] + 1) != std::end(ids);
    bool before_listed = std::find(std::begin(ids), std::end(ids), ids[i] - 1) != std::end(ids);
    EXPECT_EQ(beside.help_id, ids[i] + 1 + (next_listed ? 1 : 0)) << "a neighbour id";
    EXPECT_EQ(beside.box.x, int32_t(ids[i] - 1 + (before_listed ? 1 : 0)));
    EXPECT_EQ(beside.box.y, 5);
  }
  EXPECT_EQ(g.mouse.front().help_id, 12449u) << "a parent's help id stays";
}

// No shift happens without an engine digit, or for any service other than install. A null header
// and a gauge with neither list are also handled without effect.
TEST(EngineStrides, NothingChangesOutsideAnInstallWithAnEngineDigit) {
  struct Case {
    const char* parameters;
    int32_t service;
  } cases[] = {{nullptr, SERVICE_INSTALL},
               {"", SERVICE_INSTALL},
               {"x", SERVICE_INSTALL},
               {"2", SERVICE_PRE_UPDATE},
               {"2", SERVICE_PRE_INITIALIZE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    StrideGauge g({624}, {area(MOUSE_RECT_CHILD, 0x10002, 0), area(MOUSE_RECT_EOL, 0, 0)},
                  c.parameters);
    engine_instance_callback(&g.header, c.service, 0);
    EXPECT_EQ(g.needles[0].source_var.id, 624u);
    EXPECT_EQ(g.mouse[0].event_id, 0x10002u);
  }
  engine_instance_callback(nullptr, SERVICE_INSTALL, 0);
  StrideGauge bare({}, {}, "2");
  bare.header.elements_list = nullptr;
  bare.install();  // neither list: nothing to walk
}

// ---------------------------------------------------------------------------
// Dials and their stops.

TEST_P(Engines, SingleNeedleDialsAndTheirStops) {
  // Pressure tokens take psi times 144, which is pounds per square foot.
  constexpr double PSI = 144;
  struct Dial {
    const char* gauge;
    uint32_t token, needle;
    PIXPOINT pivot;
    std::vector<DialCase> cases;
  } dials[] = {
      {"Exhaust_Temp",
       567,
       270,
       {120, 117},
       {{491.67, {214, 127}, {214, 127}, 0, "0 °C"},
        {400, {214, 127}, {214, 127}, 0, "below 0 °C it stays on the 0 mark"},
        {941.67, {214, 127}, {60, 191}, 0.5, "250 °C, halfway to 500"},
        {2291.67, {98, 27}, {98, 27}, 0, "1000 °C"},
        {2800, {98, 27}, {98, 27}, 0, "stops at 1000 °C"}}},
      {"Fuel_Flow",
       638,
       240,
       {151, 148},
       {{0, {75, 60}, {75, 60}, 0, "no flow"},
        {3000, {140, 34}, {163, 266}, 0.5, "3000 lb/h"},
        {14000, {52, 89}, {52, 89}, 0, "14000 lb/h"},
        {20000, {52, 89}, {52, 89}, 0, "stops at 14000"}}},
      {"Oil_Press_Indicator",
       562,
       140,
       {123, 123},
       {{0, {171, 218}, {171, 218}, 0, "0 psi"},
        {60 * PSI, {30, 34}, {30, 34}, 0, "60 psi"},
        {150 * PSI, {180, 56}, {201, 71}, 0.5, "150 psi"}}},
      {"Hydr_Press_Indicator",
       732,
       110,
       {134, 135},
       {{0, {235, 168}, {235, 168}, 0, "0 psi"},
        {3000 * PSI, {29, 139}, {230, 96}, 0.5, "3000 psi"},
        {4000 * PSI, {230, 96}, {230, 96}, 0, "4000 psi"},
        {6000 * PSI, {230, 96}, {230, 96}, 0, "stops at 4000 psi"}}},
  };
  for (const Dial& d : dials) {
    SCOPED_TRACE(d.gauge);
    Placement& p = shown(d.gauge);
    // expect_dial sets the token, runs a frame and checks the element with bitmap id `needle`
    // against the case's bearing from the pivot.
    for (const DialCase& c : d.cases) expect_dial(host_, p, d.token, d.needle, d.pivot, c);
  }
}

TEST_P(Engines, SpeedDialsWithTheVernier) {
  constexpr PIXPOINT pivot{142, 157}, vernier{92, 101};
  for (auto [gauge, token] : {std::pair{"Engine_N1", 624u}, std::pair{"Engine_N2", 625u}}) {
    SCOPED_TRACE(gauge);
    Placement& p = shown(gauge);
    DialCase cases[] = {{0, {146, 47}, {146, 47}, 0, "0 %"},
                        {75, {223, 239}, {30, 153}, 0.5, "75 %"},
                        {110, {36, 112}, {36, 112}, 0, "110 %"}};
    // N1 and N2 share one face, pivot and scale, so the same cases run for both.
    for (const DialCase& c : cases) expect_dial(host_, p, token, 2060, pivot, c);
    struct Turn {
      double percent, turn;
    } turns[] = {{0, 0}, {2.5, 90}, {5, 180}, {87.3, 87.3 * 36}};
    for (const Turn& t : turns) {
      SCOPED_TRACE(t.percent);
      host_.sim().set(token, t.percent);
      host_.frame();
      EXPECT_NEAR(p.element_by_bitmap(2050).turn, t.turn, 1e-9) << "one turn per 10 %, no stop";
    }
    // Checks the bearing convention the vernier turns rely on: straight up from its pivot is 0.
    EXPECT_BEARING(bearing(vernier, {92, 81}), 0);
  }
}

TEST_P(Engines, SpeedNeedlesZeroWithoutPanelPower) {
  Placement& p = shown("Engine_N1", "2");
  host_.sim().set(643, 95);
  host_.frame();
  // Failure 2 leaves the needles reading; only failure 20, panel power, zeroes both the pointer
  // and the vernier.
  host_.sim().set_failure(2);
  host_.frame();
  EXPECT_EQ(p.element_by_bitmap(2060).value[0], 95) << "the engine failure changes nothing";
  host_.sim().set_failure(2, false);
  host_.sim().set_failure(20);
  host_.frame();
  EXPECT_EQ(p.element_by_bitmap(2060).value[0], 0);
  EXPECT_EQ(p.element_by_bitmap(2050).value[0], 0);
}

// ---------------------------------------------------------------------------
// EPR gauges.

constexpr PIXPOINT EPR_PIVOT{150, 150};
// Knob clicks land 10 and 45 pixels right of x 3, at 29 pixels below y 233.
constexpr int KNOB_DOWN_X = 3 + 10, KNOB_UP_X = 3 + 45, KNOB_Y = 233 + 29;

// The digit a drum shows: its reading in steps of its place, the top of its
// range showing 0 again.
int drum_digit(const ElementState& drum, double place) {
  return int(std::lround(drum.value[1] / place)) % 10;
}

struct Reading {
  int units, tenths, hundredths;
  bool operator==(const Reading&) const = default;
};

// Lets failures print a reading such as 2.47.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
  return out << r.units << "." << r.tenths << r.hundredths;
}

class Epr : public Engines {
 protected:
  // Bitmaps 1430, 1440 and 1450 are the units, tenths and hundredths drums; 1480 carries the bug's
  // value.
  Reading drums(Placement& p) {
    return {drum_digit(p.element_by_bitmap(1430), 1), drum_digit(p.element_by_bitmap(1440), 0.1),
            drum_digit(p.element_by_bitmap(1450), 0.01)};
  }
  double bug(Placement& p) { return p.element_by_bitmap(1480).value[0]; }
  // Asserts that each click is handled with mouse result 1, then runs one frame so the elements
  // show the new bug.
  void clicks(Placement& p, int x, int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(host_.click(p, x, KNOB_Y));
      ASSERT_EQ(host_.last_mouse_result(), 1);
    }
    host_.frame();
  }
};

// The bug starts at 1.00 and moves 0.01 per click, between 1.00 and 2.50. A hundred and fifty
// clicks up reach exactly 2.50, and three down give 2.47.
TEST_P(Epr, KnobStepsAndClamps) {
  Placement& p = shown("Pressure_Ratio_1");
  EXPECT_EQ(bug(p), 1.0) << "1.0 at load";
  clicks(p, KNOB_DOWN_X, 1);
  EXPECT_EQ(bug(p), 1.0) << "no lower than 1.00";
  clicks(p, KNOB_UP_X, 150);
  EXPECT_NEAR(bug(p), 2.5, 1e-9);
  EXPECT_EQ(drums(p), (Reading{2, 5, 0}));
  clicks(p, KNOB_UP_X, 1);
  EXPECT_EQ(bug(p), 2.5) << "no higher than 2.50";
  EXPECT_EQ(drums(p), (Reading{2, 5, 0}));
  clicks(p, KNOB_DOWN_X, 3);
  EXPECT_NEAR(bug(p), 2.47, 1e-9);
  EXPECT_EQ(drums(p), (Reading{2, 4, 7}));
  EXPECT_NEAR(p.element_by_bitmap(1490).value[0], bug(p), 0) << "the knob turns with the bug";
  EXPECT_EQ(host_.cursor_at(p, KNOB_DOWN_X, KNOB_Y), CURSOR_DOWNARROW);
  EXPECT_EQ(host_.cursor_at(p, KNOB_UP_X, KNOB_Y), CURSOR_UPARROW);
  EXPECT_FALSE(host_.click(p, 150, 150)) << "only the knob acts";
  EXPECT_EQ(host_.tooltip_at(p, KNOB_UP_X, KNOB_Y), 0u);
}

TEST_P(Epr, KnobRepeatsWhileHeld) {
  Placement& p = shown("Pressure_Ratio_3");
  ASSERT_TRUE(host_.press(p, KNOB_UP_X, KNOB_Y));
  host_.frames(6);  // two repeat intervals
  host_.release();
  host_.frame();
  // The press steps once and the six frames add two repeats: 1.00 + 3 × 0.01.
  EXPECT_NEAR(bug(p), 1.03, 1e-9);
}

// The bug is kept per gauge: two placements of Pressure_Ratio_1 share it, and Pressure_Ratio_2
// keeps its own.
TEST_P(Epr, EachGaugeHasItsOwnBugSharedByItsPlacements) {
  Placement& first = shown("Pressure_Ratio_1");
  Placement& again = shown("Pressure_Ratio_1");
  Placement& second = shown("Pressure_Ratio_2");
  clicks(first, KNOB_UP_X, 5);
  EXPECT_NEAR(bug(again), 1.05, 1e-9);
  EXPECT_EQ(bug(second), 1.0);
  clicks(second, KNOB_UP_X, 1);
  EXPECT_NEAR(bug(first), 1.05, 1e-9);
}

// "EPR_BUG_" followed by a number presets the bug at each install, and its first occurrence
// counts. Text behind '#' or '/' is ignored. Without a preset, the gauge keeps its last bug, which
// is why 1.85 carries over between cases.
TEST_P(Epr, PresetFromTheParameterTextAtEveryInstall) {
  struct Case {
    const char* parameters;
    double bug;
    const char* why;
  } cases[] = {{"EPR_BUG_1.85", 1.85, "preset"},
               {"#EPR_BUG_2.2", 1.85, "behind a comment mark: kept"},
               {"x/EPR_BUG_2.2", 1.85, "behind a slash: kept"},
               {"", 1.85, "no preset: kept"},
               {"EPR_BUG_2.05 EPR_BUG_1.5", 2.05, "the first occurrence counts"},
               {"EPR_BUG_abc", 0, "nothing convertible gives 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Placement& p = shown("Pressure_Ratio_4", c.parameters);
    EXPECT_NEAR(bug(p), c.bug, 1e-12);
    host_.remove(p);
  }
  Placement& p = shown("Pressure_Ratio_4", "EPR_BUG_1.85");
  EXPECT_EQ(drums(p), (Reading{1, 8, 5}));
  // 1.85 points a quarter of the way from mark (40, 151) toward (65, 68).
  EXPECT_BEARING(p.element_by_bitmap(1480).angle, between(EPR_PIVOT, {40, 151}, {65, 68}, 0.25));
  clicks(p, KNOB_UP_X, 4);
  host_.remove(p);
  // The preset is read again at reinstall and overrides the four clicks.
  host_.install(p);
  host_.frame();
  EXPECT_NEAR(bug(p), 1.85, 1e-12) << "read again at the install";
  // "EPR_BUG_" with no number presets 0, below the knob's range. One down click then sets 1.00.
  Placement& broken = shown("Pressure_Ratio_4", "EPR_BUG_");
  clicks(broken, KNOB_DOWN_X, 1);
  EXPECT_EQ(bug(broken), 1.0) << "a click below 1.01 sets 1.00";
}

// A preset too large for the dial takes the knob's end on its side: every
// needle and drum stays finite, and the next placement's preset still shows.
TEST_P(Epr, HugePresetTakesTheKnobsEnd) {
  const std::string hundred_nines = "EPR_BUG_" + std::string(100, '9');
  struct Case {
    std::string parameters;
    double bug;
    const char* why;
  } cases[] = {{"EPR_BUG_1e308", 2.5, "the largest double"},
               {"EPR_BUG_1e999", 2.5, "an overflow to infinity"},
               {hundred_nines, 2.5, "a hundred nines"},
               {"EPR_BUG_-1e308", 1.0, "the most negative double"},
               {"EPR_BUG_999", 999, "within reach: taken as written"},
               {"EPR_BUG_-999", -999, "within reach below zero"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Placement& p = shown("Pressure_Ratio_3", c.parameters.c_str());
    EXPECT_NEAR(bug(p), c.bug, 1e-9);
    for (const ElementState* e : p.elements()) {
      EXPECT_TRUE(std::isfinite(e->angle) && std::isfinite(e->turn)) << "element " << e->index;
      EXPECT_TRUE(std::isfinite(e->offset_x) && std::isfinite(e->offset_y))
          << "element " << e->index;
    }
    host_.remove(p);
    // A sound preset on the next placement must still show as 1.85.
    Placement& next = shown("Pressure_Ratio_3", "EPR_BUG_1.85");
    EXPECT_EQ(drums(next), (Reading{1, 8, 5})) << "the next placement is not poisoned";
    host_.remove(next);
  }
}

// How far a drum reading lies from the expected one on a drum whose range
// 0 .. top wraps: the top shows the same digit as 0, and which of the two a
// whole value gives depends on the last bit of the division (x87 arithmetic
// can give the top where SSE gives 0).
double wrapped_error(double reading, double expected, double top) {
  // Distance modulo `top`. Reading 9.99999 against 0 on the units drum gives min(9.99999, 0.00001)
  // = 0.00001.
  double d = std::fmod(std::fabs(reading - expected), top);
  return std::min(d, top - d);
}

// Drum readings roll continuously. A lower drum rolls the one above it during its last step, so
// 1.995 puts the units drum at 1.5, the tenths drum at 0.95 and the hundredths drum at 0.095.
TEST_P(Epr, DrumFormula) {
  struct Case {
    const char* parameters;
    double units, tenths, hundredths;  // drum readings
    const char* why;
  } cases[] = {
      {"EPR_BUG_1.7999999", 1, 0.8, 0.1, "a rounding error short of 1.80 reads 1.80"},
      {"EPR_BUG_1.0", 1, 0, 0, "the lowest bug"},
      {"EPR_BUG_2.5", 2, 0.5, 0, "the highest"},
      {"EPR_BUG_1.995", 1.5, 0.95, 0.095, "all three halfway into their roll"},
      {"EPR_BUG_1.234", 1, 0.2, 0.034, "hundredths roll within the last step"},
      {"EPR_BUG_9.999", 9.9, 0.99, 0.099, "units rolling on from 9 to 0"},
      {"EPR_BUG_10.02", 0, 0, 0.02, "ten wraps to 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Placement& p = shown("Pressure_Ratio_2", c.parameters);
    EXPECT_NEAR(wrapped_error(p.element_by_bitmap(1430).value[1], c.units, 10), 0, 1e-5);
    EXPECT_NEAR(wrapped_error(p.element_by_bitmap(1440).value[1], c.tenths, 1), 0, 1e-5);
    const ElementState& hundredths = p.element_by_bitmap(1450);
    EXPECT_NEAR(wrapped_error(hundredths.value[1], c.hundredths, 0.1), 0, 1e-5);
    // The hundredths drum moves 250 pixels per 0.1 of reading, so 0.02 gives an offset of 50.
    EXPECT_NEAR(hundredths.offset_y, hundredths.value[1] / 0.1 * (275 - 25), 1e-9);
    host_.remove(p);
  }
}

TEST_P(Epr, PointerDialAndFailures) {
  Placement& p = shown("Pressure_Ratio_3");
  DialCase cases[] = {{1.0, {267, 151}, {267, 151}, 0, "1.0"},
                      {1.4, {267, 151}, {40, 151}, 0.5, "1.4"},
                      {2.1, {65, 68}, {144, 35}, 0.5, "2.1"},
                      {2.5, {256, 93}, {256, 93}, 0, "2.5"}};
  // Token 668 is engine 3's pointer, and 1470 the pointer's bitmap.
  for (const DialCase& c : cases) expect_dial(host_, p, 668, 1470, EPR_PIVOT, c);
  host_.sim().set_failure(2);
  host_.sim().set(668, 1.8);
  host_.frame();
  EXPECT_BEARING(p.element_by_bitmap(1470).angle, bearing(EPR_PIVOT, {40, 151}))
      << "the engine failure changes nothing";
  // Under failure 20 the needle stays at the 1.8 it last showed, not at 2.5.
  host_.sim().set_failure(20);
  host_.sim().set(668, 2.5);
  host_.frame();
  EXPECT_BEARING(p.element_by_bitmap(1470).angle, bearing(EPR_PIVOT, {40, 151}))
      << "frozen without panel power";
}

// Instantiates both parameterised suites for each main module.
RUN_ON_MAIN_MODULES(Engines);
RUN_ON_MAIN_MODULES(Epr);

}  // namespace
