// The radio magnetic indicators and the marker lamps: catalogue places and
// element trees, the cards and pointers, the parking of a pointer without a
// bearing, the flash phase of both marker displays and the OMI lamps'
// dependence on NAV 1 power.
#include <algorithm>

#include "tests/needle_geometry.h"
#include "tests/support.h"

using panelbench::ElementState;
using panelbench::Placement;

namespace {

// Tokens of the simulator variables these gauges read. The tests write them through host_.sim()
// and compare them with each element's source_var.id, so a value here must equal the token the
// module binds or both checks fail together.
enum : uint32_t {
  BEARING_2 = 0x27,
  BEARING_3_FLAGS = 0x2E,
  BEARING_1_FLAGS = 0x37,
  BEARING_1 = 0x3B,
  HEADING = 0x54,
  MARKER = 0x162,
  CLOCK = 0x25C,
  BEARING_3 = 0x226,
};

// The single bit of a flags word that parks a pointer; ParkingRule sets it alone, together with
// other bits, and as the only bit left clear.
constexpr uint32_t NO_BEARING_BIT = 0x80;

// The fixture is parameterised through TEST_P and RUN_ON_MAIN_MODULES, so every test below runs
// once for each main module; module_ and host_ come from MainModuleTest.
class RmiMarker : public testing_support::MainModuleTest {
 protected:
  RmiMarker() : MainModuleTest() {}

  // Places the gauge through host_.add and runs one frame before returning, so the element state
  // already reflects the current simulator values when the caller reads it; the reference comes
  // from the host.
  Placement& shown(const char* gauge) {
    Placement& p = host_.add(module_, gauge);
    host_.frame();
    return p;
  }
  // Position of the named gauge in the module's list. If module_.find gives a header that is not
  // in the list, std::find returns end and the result equals the list size, so a misplaced gauge
  // shows up as a wrong index rather than a crash.
  size_t place(const char* name) {
    const auto& list = module_.gauges();
    return size_t(std::find(list.begin(), list.end(), module_.find(name)) - list.begin());
  }
};

// Checks each catalogue entry's header version, width in millimetres and help id, and that it sits
// directly after a named neighbour; a help id of 0 also requires that the gauge has no mouse areas
// at all.
TEST_P(RmiMarker, CatalogueNamesSizesHelpAndPlaces) {
  struct Gauge {
    const char* name;
    uint32_t size_mm, help;
    const char* after;
  } gauges[] = {
      {"RMI_1", 100, 0, "Radio_Stack"},     {"RMI_2", 100, 0, "RMI_1"},
      {"VOR_RMI", 100, 0, "RMI_2"},         {"OMI_Lights", 100, 43856, "HSI"},
      {"Marker_Light", 50, 43856, "Clock"},
  };
  for (const Gauge& g : gauges) {
    SCOPED_TRACE(g.name);
    GAUGEHDR* gauge = module_.find(g.name);
    ASSERT_NE(gauge, nullptr);
    // Each gauge follows its `after` entry by exactly one slot, e.g. RMI_2 sits at RMI_1's index
    // plus one, VOR_RMI at RMI_2's plus one.
    EXPECT_EQ(place(g.name), place(g.after) + 1);
    EXPECT_EQ(gauge->gauge_header_version, 0x320u);
    EXPECT_EQ(gauge->size_x_mm, g.size_mm);
    EXPECT_EQ(panelbench::catalogue_help_id(*gauge), g.help);
    if (g.help == 0) {
      EXPECT_EQ(gauge->mouse_rect, nullptr) << "no mouse areas";
    }
  }
  // The entries that follow the last gauge of each run, closing every chain on its far side as
  // well.
  EXPECT_EQ(place("Airspeed"), place("VOR_RMI") + 1);
  EXPECT_EQ(place("Attitude"), place("OMI_Lights") + 1);
  EXPECT_EQ(place("Hydr_Press_Indicator"), place("Marker_Light") + 1);

  // Tooltips probed at opposite corners of each picture: Marker_Light is 50 by 50, so (49, 49) is
  // its last pixel; OMI_Lights is 46 by 132, so (45, 131) is its last.
  struct Tip {
    const char* gauge;
    int x, y;
    uint32_t help;
  } tips[] = {{"Marker_Light", 0, 0, 43856},
              {"Marker_Light", 49, 49, 43856},
              {"OMI_Lights", 0, 0, 43856},
              {"OMI_Lights", 45, 131, 43856}};
  for (const Tip& t : tips) {
    SCOPED_TRACE(testing::Message() << t.gauge << " " << t.x << "," << t.y);
    EXPECT_EQ(host_.tooltip_at(shown(t.gauge), t.x, t.y), t.help);
  }
}

TEST_P(RmiMarker, ElementTreesAndPictures) {
  struct Element {
    const char* gauge;
    size_t index;
    uint32_t kind, bitmap;
    int x, y;  // position; a needle's pivot
    uint32_t flags, token, pictures;
    int width, height;
    PIXPOINT centre;  // a needle's hub, a sprite's texture centre
  } rows[] = {
      {"RMI_1", 0, ELEMENT_STATIC_IMAGE, 160, 0, 0, 0x4003, 0, 1, 300, 300, {0, 0}},
      {"RMI_1", 1, ELEMENT_SPRITE, 170, 22, 23, 0x4083, HEADING, 1, 222, 222, {149, 156}},
      {"RMI_1", 2, ELEMENT_NEEDLE, 190, 149, 156, 0x4083, BEARING_2, 1, 206, 34, {104, 17}},
      {"RMI_1", 3, ELEMENT_NEEDLE, 180, 149, 156, 0x4083, BEARING_3, 1, 205, 20, {104, 10}},
      {"RMI_1", 4, ELEMENT_STATIC_IMAGE, 200, 0, 0, 0x3, 0, 1, 300, 300, {0, 0}},
      {"RMI_2", 0, ELEMENT_STATIC_IMAGE, 210, 0, 0, 0x4003, 0, 1, 300, 300, {0, 0}},
      {"RMI_2", 1, ELEMENT_SPRITE, 170, 22, 23, 0x4083, HEADING, 1, 222, 222, {149, 156}},
      {"RMI_2", 2, ELEMENT_NEEDLE, 190, 149, 156, 0x4083, BEARING_2, 1, 206, 34, {104, 17}},
      {"RMI_2", 3, ELEMENT_NEEDLE, 180, 149, 156, 0x4083, BEARING_3, 1, 205, 20, {104, 10}},
      {"RMI_2", 4, ELEMENT_STATIC_IMAGE, 220, 0, 0, 0x3, 0, 1, 300, 300, {0, 0}},
      {"VOR_RMI", 0, ELEMENT_STATIC_IMAGE, 300, 0, 0, 0x4003, 0, 1, 270, 270, {0, 0}},
      {"VOR_RMI", 1, ELEMENT_SPRITE, 310, 12, 11, 0x4083, HEADING, 1, 248, 248, {136, 135}},
      {"VOR_RMI", 2, ELEMENT_NEEDLE, 330, 136, 135, 0x4083, BEARING_1, 1, 200, 30, {100, 15}},
      {"VOR_RMI", 3, ELEMENT_NEEDLE, 320, 136, 135, 0x4083, BEARING_3, 1, 200, 14, {100, 7}},
      {"VOR_RMI", 4, ELEMENT_STATIC_IMAGE, 340, 0, 0, 0x3, 0, 1, 270, 270, {0, 0}},
      {"Marker_Light", 0, ELEMENT_STATIC_IMAGE, 3410, 0, 0, 0x3, 0, 1, 50, 50, {0, 0}},
      {"Marker_Light", 1, ELEMENT_ICON, 3420, 0, 0, 0x7, MARKER, 1, 50, 50, {0, 0}},
      {"OMI_Lights", 0, ELEMENT_STATIC_IMAGE, 3330, 0, 0, 0x3, 0, 1, 46, 132, {0, 0}},
      {"OMI_Lights", 1, ELEMENT_ICON, 3340, 0, 0, 0x7, MARKER, 4, 46, 132, {0, 0}},
  };
  // Each row gets a freshly shown placement and reads element r.index of it.
  for (const Element& r : rows) {
    SCOPED_TRACE(testing::Message() << r.gauge << " element " << r.index);
    Placement& p = shown(r.gauge);
    const ElementState& state = p.element(r.index);
    const ELEMENT_HEADER& e = *state.element;
    testing_support::expect_head(e, r.kind, r.bitmap, r.x, r.y, r.flags);
    // Needles and icons carry their centre in hub, while a sprite keeps it in texture_center, so
    // only the sprite case replaces the value read here.
    PIXPOINT centre = e.hub;
    if (r.kind == ELEMENT_SPRITE)
      centre = reinterpret_cast<const ELEMENT_SPRITE_T&>(e).texture_center;
    EXPECT_EQ(centre.x, r.centre.x);
    EXPECT_EQ(centre.y, r.centre.y);
    // Static images bind no variable, so their token stays 0 and matches the rows that give 0.
    uint32_t token = 0;
    if (r.kind == ELEMENT_NEEDLE)
      token = reinterpret_cast<const ELEMENT_NEEDLE_T&>(e).source_var.id;
    if (r.kind == ELEMENT_ICON) {
      const auto& icon = reinterpret_cast<const ELEMENT_ICON_T&>(e);
      token = icon.source_var.id;
      EXPECT_EQ(icon.picture_count, r.pictures);
    }
    if (r.kind == ELEMENT_SPRITE)
      token = reinterpret_cast<const ELEMENT_SPRITE_T&>(e).rotation.source_var.id;
    EXPECT_EQ(token, r.token);
    // An icon with several pictures uses consecutive bitmap ids: OMI_Lights checks 3340 to 3343,
    // each 46 by 132; every other row checks only its one bitmap.
    for (uint32_t picture = 0; picture < r.pictures; ++picture) {
      auto size = module_.bitmap_size(r.bitmap + picture);
      ASSERT_TRUE(size) << "picture " << r.bitmap + picture;
      EXPECT_EQ(size->x, r.width);
      EXPECT_EQ(size->y, r.height);
    }
  }
  // Total element counts, so no element exists beyond the rows listed above.
  for (auto [gauge, count] : {std::pair{"RMI_1", 5u},
                              {"RMI_2", 5u},
                              {"VOR_RMI", 5u},
                              {"Marker_Light", 2u},
                              {"OMI_Lights", 2u}})
    EXPECT_EQ(shown(gauge).elements().size(), count) << gauge;
  // The cards' windows, seen through at the card's position.
  EXPECT_EQ(shown("RMI_2").element(1).mask.x, 258);
  // RMI_2's window is 258 wide but 262 high, while VOR_RMI's is square at 248.
  EXPECT_EQ(shown("RMI_2").element(1).mask.y, 262);
  EXPECT_EQ(shown("VOR_RMI").element(1).mask.x, 248);
  EXPECT_EQ(shown("VOR_RMI").element(1).mask.y, 248);
}

// The card turns with the heading; each pointer stands on its bearing, one
// turn per 360 degrees, straight up at 0.
TEST_P(RmiMarker, CardsAndPointersFollowHeadingAndBearings) {
  // Each pointer bitmap with the bearing token its needle reads, matching the element rows of
  // ElementTreesAndPictures.
  struct Pointer {
    const char* gauge;
    uint32_t bitmap, token;
  } pointers[] = {{"RMI_1", 190, BEARING_2},   {"RMI_1", 180, BEARING_3},
                  {"RMI_2", 190, BEARING_2},   {"RMI_2", 180, BEARING_3},
                  {"VOR_RMI", 330, BEARING_1}, {"VOR_RMI", 320, BEARING_3}};
  // Bearings wrap to 0 to 360: 400 shows as 40 and -30 as 330. The pointer angle equals the
  // bearing whatever the heading, e.g. heading 359 with bearing 270 still gives 270, while the
  // card's rotation carries the heading.
  struct Case {
    double heading, bearing, angle;
  } cases[] = {{0, 0, 0},       {90, 45, 45},  {270, 180, 180},
               {359, 270, 270}, {10, 400, 40}, {0, -30, 330}};
  for (const Pointer& ptr : pointers) {
    Placement& p = shown(ptr.gauge);
    // The card is element 1 of each gauge: bitmap 310 on VOR_RMI, 170 on both RMI gauges.
    uint32_t card = std::string(ptr.gauge) == "VOR_RMI" ? 310 : 170;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << ptr.gauge << " pointer " << ptr.bitmap << " bearing " << c.bearing);
      host_.sim().set(HEADING, c.heading);
      host_.sim().set(ptr.token, c.bearing);
      host_.frame();
      EXPECT_DOUBLE_EQ(p.element_by_bitmap(card).rotation, c.heading);
      EXPECT_BEARING(p.element_by_bitmap(ptr.bitmap).angle, c.angle);
    }
    // Each pointer gets its own placement, removed once its cases are done.
    host_.remove(p);
  }
}

// A pointer tied to a flags word parks at 90 while bit 0x80 of the word's
// integer value is set; the double-bar pointer of RMI_1 and RMI_2 never parks.
TEST_P(RmiMarker, ParkingRule) {
  // Pointers with the flags word that parks each; the two RMI needles on bitmap 190 have none.
  struct Pointer {
    const char* gauge;
    uint32_t bitmap, bearing_token, flags_token;  // 0: never parks
  } pointers[] = {{"RMI_1", 190, BEARING_2, 0},
                  {"RMI_1", 180, BEARING_3, BEARING_3_FLAGS},
                  {"RMI_2", 190, BEARING_2, 0},
                  {"RMI_2", 180, BEARING_3, BEARING_3_FLAGS},
                  {"VOR_RMI", 330, BEARING_1, BEARING_1_FLAGS},
                  {"VOR_RMI", 320, BEARING_3, BEARING_3_FLAGS}};
  // Words chosen so that only bit 0x80 decides: 0x7F sets every lower bit, and ~0x80 sets all bits
  // except it, yet neither parks.
  struct Word {
    int32_t bits;
    bool parks;
    const char* why;
  } words[] = {{0, false, "clear"},
               {NO_BEARING_BIT, true, "bit 0x80"},
               {0x7F, false, "the other low bits"},
               {0x100 | NO_BEARING_BIT, true, "bit 0x80 among others"},
               {~int32_t(NO_BEARING_BIT), false, "every bit but 0x80"}};
  // A bearing well away from 90, so a parked pointer is distinguishable from an unparked one.
  constexpr double BEARING = 200;
  for (const Pointer& ptr : pointers) {
    Placement& p = shown(ptr.gauge);
    host_.sim().set(ptr.bearing_token, BEARING);
    // Both flags words are tried on every pointer, and a word parks only the pointer bound to it,
    // so BEARING_1_FLAGS never moves an RMI_1 needle.
    for (uint32_t word : {BEARING_3_FLAGS, BEARING_1_FLAGS}) {
      for (const Word& w : words) {
        SCOPED_TRACE(testing::Message() << ptr.gauge << " pointer " << ptr.bitmap << " word 0x"
                                        << std::hex << word << ": " << w.why);
        // Both words are cleared before each case so that bits from the previous case cannot keep
        // a pointer parked.
        host_.sim().set_int(BEARING_3_FLAGS, 0);
        host_.sim().set_int(BEARING_1_FLAGS, 0);
        host_.sim().set_int(word, w.bits);
        host_.frame();
        bool parked = w.parks && word == ptr.flags_token;
        EXPECT_BEARING(p.element_by_bitmap(ptr.bitmap).angle, parked ? 90 : BEARING);
      }
      host_.sim().set(word, 128.0);
      host_.frame();
      EXPECT_BEARING(p.element_by_bitmap(ptr.bitmap).angle, BEARING)
          << "a real 128 has no integer bits in its low word";
      // Leaves the word clear again before the next word is tried.
      host_.sim().set_int(word, 0);
    }
    host_.remove(p);
  }
}

// Failure 20 keeps the last drawn card rotation and pointer angle (10 and 20) while the simulator
// moves on to 50 and 60; once it is cleared, a single frame catches up with the latest values.
TEST_P(RmiMarker, PanelPowerFailureFreezesCardAndPointers) {
  Placement& p = shown("VOR_RMI");
  host_.sim().set(HEADING, 10);
  host_.sim().set(BEARING_1, 20);
  host_.frame();
  host_.sim().set_failure(20);
  host_.sim().set(HEADING, 50);
  host_.sim().set(BEARING_1, 60);
  host_.frame();
  EXPECT_DOUBLE_EQ(p.element_by_bitmap(310).rotation, 10);
  EXPECT_BEARING(p.element_by_bitmap(330).angle, 20);
  host_.sim().set_failure(20, false);
  host_.frame();
  EXPECT_DOUBLE_EQ(p.element_by_bitmap(310).rotation, 50);
  EXPECT_BEARING(p.element_by_bitmap(330).angle, 60);
}

// The marker lamp lights for the second half of each 0.51 s period
// while any marker is received.
TEST_P(RmiMarker, MarkerLampFlashesWhileAMarkerIsReceived) {
  // A picture of -1 means the lamp element is hidden, as the visibility check below requires; 0 is
  // the lit picture.
  struct Case {
    double time, marker;
    int32_t picture;
    const char* why;
  } cases[] = {
      {10.0, 1, 0, "fmod 0.31: lit"},
      {10.3, 1, -1, "fmod 0.10: dark"},
      {0.255, 3, -1, "exactly half a period: still dark"},
      {0.256, 3, 0, "just past it: lit"},
      {0.509, 2, 0, "the end of the period"},
      {0.51, 2, -1, "a new period starts dark"},
      {10.0, 0, -1, "no marker"},
      {10.0, -1, -1, "a negative indication is none"},
      {10.0, 0.5, 0, "any indication above 0"},
  };
  Placement& p = shown("Marker_Light");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host_.sim().set(CLOCK, c.time);
    host_.sim().set(MARKER, c.marker);
    host_.frame();
    EXPECT_EQ(p.element_by_bitmap(3420).picture, c.picture);
    EXPECT_EQ(p.element_by_bitmap(3420).visible, c.picture >= 0);
  }
  // After the last case the lamp is lit (time 10.0, marker 0.5), so this shows that failure 21
  // alone darkens it.
  host_.sim().set_failure(21);
  host_.frame();
  EXPECT_FALSE(p.element_by_bitmap(3420).visible) << "avionics failure: dark";
}

// With NAV 1 off, as at load, the OMI lamps show nothing at all, in
// either half of the flash period and for every marker. The lit pictures need
// NAV 1 on, which only the radio stack's power switch gives.
TEST_P(RmiMarker, OmiLampsDarkWhileNav1IsOff) {
  // A fresh placement, without the radio stack, so NAV 1 stays as it was at load. Times 10.0 and
  // 10.3 fall in the lit and dark halves of the 0.51 s period respectively.
  Placement& p = shown("OMI_Lights");
  for (double time : {10.0, 10.3}) {
    for (double marker : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "time " << time << " marker " << marker);
      host_.sim().set(CLOCK, time);
      host_.sim().set(MARKER, marker);
      host_.frame();
      EXPECT_EQ(p.element_by_bitmap(3340).picture, -1);
      EXPECT_FALSE(p.element_by_bitmap(3340).visible);
    }
  }
}

// The radio stack's NAV 1 power switch lights them: each marker's picture
// while the flash is in its lit half, none in the dark half or with NAV 1 off.
TEST_P(RmiMarker, OmiLampsFollowNav1Power) {
  // The radio stack is shown so that its power switch can be clicked below.
  Placement& stack = shown("Radio_Stack");
  Placement& p = shown("OMI_Lights");
  struct Case {
    bool nav1_on;
    double time, marker;
    int32_t picture;
    const char* why;
  } cases[] = {
      {true, 10.0, 1, 1, "outer marker, lit half"},
      {true, 10.0, 3, 3, "inner marker, lit half"},
      {true, 10.3, 2, -1, "dark half of the flash"},
      {false, 10.0, 2, -1, "NAV 1 switched off again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case clicks the switch before the frame: (50, 385) for on and (10, 390) for off; the
    // state carries over, so the last case switches NAV 1 back off. In the lit half the picture
    // equals the marker value, 1 for outer and 3 for inner.
    host_.click(stack, c.nav1_on ? 50 : 10, c.nav1_on ? 385 : 390);
    host_.sim().set(CLOCK, c.time);
    host_.sim().set(MARKER, c.marker);
    host_.frame();
    EXPECT_EQ(p.element_by_bitmap(3340).picture, c.picture);
  }
}

RUN_ON_MAIN_MODULES(RmiMarker);

}  // namespace
