// The radio stack: BCD decoding, the element tree and its texts, highlights
// and knob pointers, the install sequence, every tuning limit on both sides,
// the selector, mode, power and mode knobs with their clicks and events, the
// tanker's channel, and working without sound.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "main_instruments/radios/radio_bcd.h"
#include "tests/support.h"

using panelbench::ElementState;
using panelbench::KeyEvent;
using panelbench::Placement;
using panelbench::SoundOp;
using testing_support::take_events;
using testing_support::with_device;

namespace {

// Sim tokens the stack reads; COM, NAV, transponder and ADF values are packed BCD, set with
// set_int.
constexpr uint32_t ADF_FREQUENCY = 16, ADF_TENTHS = 18, ADF_IDENT = 20, COM1 = 23, NAV1 = 24,
                   NAV2 = 27, TRANSPONDER = 38, COM2 = 870;
// Resource id of the knob click, the only sound the stack loads.
constexpr uint32_t CLICK_WAVE = 10;

// Element indices in the tanker's drawing order.
enum Element : size_t {
  // Index 0 is the first drawn element, bitmap 4280. Indices 1, 2 and 14 exist only in the
  // tanker's stack.
  CHANNEL_WINDOW = 1,
  CHANNEL_KNOB = 2,
  COM_KHZ_KNOB = 3,
  COM_UNITS_KNOB = 4,
  COM_TENS_KNOB = 5,
  FIXED_KNOB = 6,
  MODE_WINDOW = 7,
  SELECTOR_WINDOW = 8,
  COM2_WINDOW = 9,
  COM1_WINDOW = 10,
  SELECTOR_KNOB = 11,
  MODE_KNOB = 12,
  COM_LAMP = 13,
  CHANNEL_COVER = 14,
  FREQUENCY_COVER = 15,
  ADF_TENTHS_KNOB = 16,
  ADF_UNITS_KNOB = 17,
  ADF_TENS_KNOB = 18,
  ADF_HUNDREDS_KNOB = 19,
  ADF_WINDOW = 20,
  ADF_MODE_KNOB = 21,
  ADF_LAMP = 22,
  ADF_COVER = 23,
  XPDR_UNITS_KNOB = 24,
  XPDR_TENS_KNOB = 25,
  XPDR_HUNDREDS_KNOB = 26,
  XPDR_THOUSANDS_KNOB = 27,
  XPDR_WINDOW = 28,
  XPDR_MODE_KNOB = 29,
  XPDR_LAMP = 30,
  XPDR_COVER = 31,
  NAV2_KHZ_KNOB = 32,
  NAV2_MHZ_KNOB = 33,
  NAV2_WINDOW = 34,
  NAV2_SWITCH = 35,
  NAV2_LAMP = 36,
  // The cover and lamp of each NAV section are adjacent, lamp first. The power-switch test reads
  // the lamp as cover minus one.
  NAV2_COVER = 37,
  NAV1_KHZ_KNOB = 38,
  NAV1_MHZ_KNOB = 39,
  NAV1_WINDOW = 40,
  NAV1_SWITCH = 41,
  NAV1_LAMP = 42,
  // Same layout as NAV 2: lamp at cover minus one.
  NAV1_COVER = 43,
};

// The transport's stack leaves these out; the elements after them come that
// much earlier in its drawing order.
constexpr Element kChannelElements[] = {CHANNEL_WINDOW, CHANNEL_KNOB, CHANNEL_COVER};

// Linear search over the three channel elements.
bool is_channel(Element e) {
  return std::find(std::begin(kChannelElements), std::end(kChannelElements), e) !=
         std::end(kChannelElements);
}

// Shifts a tanker index down by one for each channel element drawn before it. NAV1_COVER 43 has
// all three before it and becomes 40, while FIXED_KNOB 6 has two and becomes 4. Asking for a
// channel element records a failure but still returns a shifted index.
size_t drawn(Element e, bool transport) {
  if (!transport) return e;
  EXPECT_FALSE(is_channel(e)) << "the transport's stack has no element " << e + 1;
  size_t index = e;
  for (Element channel : kChannelElements) index -= channel < e ? 1 : 0;
  return index;
}

struct Point {
  int x, y;
};

// Click points inside each control's box.
constexpr Point SELECTOR_TO_0 = {30, 245}, SELECTOR_TO_1 = {60, 225}, SELECTOR_TO_2 = {110, 225},
                SELECTOR_DOWN = {70, 260}, SELECTOR_UP = {100, 260}, MODE_UP = {45, 180},
                MODE_DOWN = {65, 180}, CHANNEL_DOWN = {320, 50}, CHANNEL_UP = {350, 50};
constexpr Point NAV1_OFF = {10, 390}, NAV1_ON = {50, 385}, NAV2_OFF = {200, 390},
                NAV2_ON = {240, 385};
// Transponder mode knob positions 0 to 4, indexed by position. Positions 1 and 2 do not take
// clicks.
constexpr Point XPDR_POSITION[] = {{270, 565}, {260, 540}, {280, 515}, {310, 500}, {345, 515}};
// ADF mode knob positions 0 (off), 1 (on) and 2 (on with identifier).
constexpr Point ADF_POSITION[] = {{55, 680}, {55, 640}, {110, 660}};

// The constructor places the stack, runs one frame and drains the install's key events, so every
// test starts with an empty event list.
class RadioStack : public testing_support::MainModuleSoundTest {
 protected:
  RadioStack() : stack_(&host_.add(module_, "Radio_Stack")) {
    host_.frame();
    take_events(host_);
  }
  // Every click through this helper is expected to hit; tests that expect a miss call host_.click
  // directly.
  void click(Point at) { EXPECT_TRUE(host_.click(*stack_, at.x, at.y)) << at.x << "," << at.y; }
  void clicks(std::initializer_list<Point> points) {
    for (Point p : points) click(p);
  }
  // Sets a BCD token and lets the gauge take it in.
  void tune(uint32_t token, int32_t bcd) {
    host_.sim().set_int(token, bcd);
    host_.frame();
  }
  // Tests name elements by their tanker index, and this maps them onto the placement in hand.
  ElementState& at(Element index) { return stack_->element(drawn(index, transport())); }
  bool has_element(Element index) const { return !transport() || !is_channel(index); }
  // Runs a frame first, so the text reflects tokens set without one, and reads up to the first
  // nul.
  std::string text(Element index) {
    host_.frame();
    return std::string(at(index).text.data());
  }
  // Clicks heard so far.
  size_t clicks_heard() {
    auto started = host_.bench_platform().started_sounds();
    return size_t(std::count(started.begin(), started.end(), CLICK_WAVE));
  }
  Placement* stack_;
};

// count copies of one key event with value 0, for limits that send the same step repeatedly.
std::vector<KeyEvent> times(uint32_t event, int count) {
  return std::vector<KeyEvent>(size_t(count), KeyEvent{event, 0});
}

// ---------------------------------------------------------------------------
// Decoding.

TEST(RadioBcd, DecodesEveryQuantity) {
  // clang-format off
  struct Case {
    const char* what;
    // Each decoder is called when the array is built; the loop only compares.
    int32_t decoded, expected;
  } cases[] = {
      {"COM 0x1830 MHz", com_mhz(0x1830), 118},
      {"COM 0x1830 hundredths", vhf_hundredths(0x1830), 30},
      {"COM 0x1995 MHz", com_mhz(0x1995), 119},
      {"COM 0x2000 MHz", com_mhz(0x2000), 120},
      {"COM 0x2995 MHz", com_mhz(0x2995), 129},
      {"COM 0x3000 MHz", com_mhz(0x3000), 130},
      {"COM 0x3695 MHz", com_mhz(0x3695), 136},
      {"NAV 0x0850 MHz", nav_mhz(0x0850), 108},
      {"NAV 0x0995 MHz", nav_mhz(0x0995), 109},
      {"NAV 0x1000 MHz", nav_mhz(0x1000), 110},
      {"NAV 0x1395 MHz", nav_mhz(0x1395), 113},
      {"NAV 0x1395 hundredths", vhf_hundredths(0x1395), 95},
      {"byte below 16", bcd_byte_value(0x09), 9},
      {"byte 0x10", bcd_byte_value(0x10), 10},
      {"transponder 0x7700", transponder_code(0x7700), 7700},
      {"transponder 0x0012", transponder_code(0x0012), 12},
      {"ADF 0x350 with 0x105", adf_khz(0x350, 0x105), 1350},
      {"ADF 0x350 with 0x005", adf_khz(0x350, 0x005), 350},
      {"ADF 0x000 with 0x100", adf_khz(0x000, 0x100), 1000},
      {"ADF 0x799 with 0x0FF", adf_khz(0x799, 0x0FF), 799},
      {"ADF tenths 0x105", adf_tenths(0x105), 5},
      {"ADF tenths 0x009", adf_tenths(0x009), 9},
      // clang-format on
  };
  // A few decoded examples: COM 0x1830 gives 118 MHz and 30 hundredths, NAV 0x0850 gives 108, and
  // ADF 0x350 with tenths token 0x105 gives 1350 kHz. The tenths token's hundreds digit adds 1000
  // kHz, and its low digit gives the tenths.
  for (const Case& c : cases) EXPECT_EQ(c.decoded, c.expected) << c.what;
}

// ---------------------------------------------------------------------------
// Tree, catalogue and install.

TEST_P(RadioStack, CatalogueAndElementTree) {
  const auto& list = module_.gauges();
  // Zero-based position of the gauge in the module's gauge list.
  auto place = std::find(list.begin(), list.end(), module_.find("Radio_Stack")) - list.begin();
  EXPECT_EQ(place, 17) << "18th in the catalogue";
  EXPECT_EQ(stack_->header().size_x_mm, 100u);
  EXPECT_EQ(panelbench::catalogue_help_id(stack_->header()), 41255u);
  EXPECT_EQ(stack_->size().x, 400);
  EXPECT_EQ(stack_->size().y, 740);
  // Bitmap of each of the tanker's elements in drawing order; text windows
  // have none.
  // clang-format off
  const uint32_t bitmaps[] = {4280, 0,    4430, 4310, 4310, 4310, 4310, 0,    0,    0,    0,
                              4290, 4410, 4340, 4420, 4350, 4330, 4330, 4330, 4330, 0,    4400,
                              4340, 4380, 4330, 4330, 4330, 4330, 0,    4390, 4340, 4370, 4320,
                              4320, 0,    4300, 4340, 4360, 4320, 4320, 0,    4300, 4340, 4360};
  // clang-format on
  ASSERT_EQ(stack_->elements().size(),
            std::size(bitmaps) - (transport() ? std::size(kChannelElements) : 0));
  // Bitmap 0 marks the text windows.
  for (size_t i = 0; i < std::size(bitmaps); ++i) {
    if (has_element(Element(i))) {
      EXPECT_EQ(at(Element(i)).element->resource_id, bitmaps[i]) << "element " << i + 1;
    }
  }
  // Every text window shares font, colours, draw flags and failure key 21. Absent channel windows
  // are skipped.
  for (Element window : {CHANNEL_WINDOW, MODE_WINDOW, SELECTOR_WINDOW, COM2_WINDOW, COM1_WINDOW,
                         ADF_WINDOW, XPDR_WINDOW, NAV2_WINDOW, NAV1_WINDOW}) {
    if (!has_element(window)) continue;
    // A string element begins with its element header, so the placement's element pointer is read
    // as the whole string element.
    const auto& s = *reinterpret_cast<const ELEMENT_STRING_T*>(at(window).element);
    EXPECT_STREQ(s.font_name, "Quartz");
    EXPECT_EQ(s.fg_color, 0x006CFF00u);
    EXPECT_EQ(s.hilite_color, 0x00FFFFFFu);
    EXPECT_EQ(s.draw_text_flags, 0x25u);
    ASSERT_NE(s.header.failure_systems, nullptr);
    EXPECT_EQ(s.header.failure_systems[0].key, 21u) << "element " << window + 1;
  }
}

// All sections start off, whatever was on before the gauge was installed
// again; the identifiers go off, the ADF's only while it is heard.
TEST_P(RadioStack, InstallResetsTheSectionsAndSendsItsEvents) {
  // Turns every section on before the kill, so the checks after the new install show a reset
  // rather than a fresh start.
  clicks({SELECTOR_TO_2, NAV1_ON, NAV2_ON, XPDR_POSITION[4], ADF_POSITION[2]});
  host_.remove(*stack_);
  for (double ident : {0.0, 1.0}) {
    host_.sim().set(ADF_IDENT, ident);
    take_events(host_);
    Placement& again = host_.add(module_, "Radio_Stack");
    // The new install sends 0x10128 and 0x10129 twice. Between the two pairs comes 0x1012C, but
    // only when the ADF identifier token is 1.
    std::vector<KeyEvent> expected = {{0x10128, 0}, {0x10129, 0}};
    if (ident > 0) expected.push_back({0x1012C, 0});
    expected.insert(expected.end(), {{0x10128, 0}, {0x10129, 0}});
    EXPECT_EQ(take_events(host_), expected) << "ident " << ident;
    host_.frame();
    // Indexes the new placement, since the fixture's helper still points at the removed one.
    auto element = [&](Element e) -> ElementState& { return again.element(drawn(e, transport())); };
    for (Element cover :
         {CHANNEL_COVER, FREQUENCY_COVER, ADF_COVER, XPDR_COVER, NAV2_COVER, NAV1_COVER}) {
      if (has_element(cover)) {
        EXPECT_TRUE(element(cover).visible) << "cover " << cover + 1;
      }
    }
    for (Element lamp : {COM_LAMP, ADF_LAMP, XPDR_LAMP, NAV2_LAMP, NAV1_LAMP})
      EXPECT_FALSE(element(lamp).visible) << "lamp " << lamp + 1;
    for (Element knob : {SELECTOR_KNOB, MODE_KNOB, ADF_MODE_KNOB, XPDR_MODE_KNOB, NAV1_SWITCH})
      EXPECT_EQ(element(knob).picture, 0);
    if (has_element(CHANNEL_WINDOW)) {
      EXPECT_EQ(std::string(element(CHANNEL_WINDOW).text.data()), "01");
    }
    host_.remove(again);
  }
}

// ---------------------------------------------------------------------------
// Windows, highlights and knob pointers.

TEST_P(RadioStack, WindowTexts) {
  // The ADF tenths token's high digit adds 1000: 0x350 with 0x000 shows "0350.0", 0x000 with 0x100
  // shows "1000.0", and 0x350 with 0x105 shows "1350.5". The frame inside text() reads tokens set
  // without tune().
  tune(COM1, 0x1830);
  tune(COM2, 0x1975);
  tune(NAV1, 0x1395);
  tune(NAV2, 0x0850);
  tune(TRANSPONDER, 0x0012);
  host_.sim().set_int(ADF_FREQUENCY, 0x350);
  tune(ADF_TENTHS, 0x000);
  EXPECT_EQ(text(COM1_WINDOW), "      ") << "six blanks while the selector is off";
  EXPECT_EQ(text(COM2_WINDOW), "      ");
  EXPECT_EQ(text(NAV1_WINDOW), "113.95") << "whatever the power";
  EXPECT_EQ(text(NAV2_WINDOW), "108.50");
  EXPECT_EQ(text(XPDR_WINDOW), "0012");
  EXPECT_EQ(text(ADF_WINDOW), "0350.0");
  EXPECT_EQ(text(MODE_WINDOW), "FR");
  tune(ADF_TENTHS, 0x100);
  host_.sim().set_int(ADF_FREQUENCY, 0x000);
  EXPECT_EQ(text(ADF_WINDOW), "1000.0");
  host_.sim().set_int(ADF_FREQUENCY, 0x350);
  host_.sim().set_int(ADF_TENTHS, 0x105);
  EXPECT_EQ(text(ADF_WINDOW), "1350.5");

  click(SELECTOR_TO_1);
  EXPECT_EQ(text(COM1_WINDOW), "118.30");
  EXPECT_EQ(text(COM2_WINDOW), "      ");
  EXPECT_EQ(text(SELECTOR_WINDOW), "1");
  click(SELECTOR_TO_2);
  EXPECT_EQ(text(COM1_WINDOW), "      ");
  EXPECT_EQ(text(COM2_WINDOW), "119.75");
  EXPECT_EQ(text(SELECTOR_WINDOW), "2");
  // Position 0 keeps the last number shown in the selector window.
  click(SELECTOR_TO_0);
  EXPECT_EQ(text(SELECTOR_WINDOW), "2") << "left as it was under its cover";
  // Two steps up from mode 0 reach mode 2.
  clicks({MODE_UP, MODE_UP});
  EXPECT_EQ(text(MODE_WINDOW), "ST");
}

// Each selection lights the digits it tunes, for example selection 5 lights COM 1's kHz digits.
// Selection 27 lights COM 2's MHz digits and nothing in COM 1, and selection 6 lights NAV 1 but
// nothing in the ADF window.
TEST_P(RadioStack, HighlightsFollowTheTuningSelection) {
  // clang-format off
  struct Case {
    Element window;
    uint32_t selection;
    const char* lit;  // '^' highlighted
  } cases[] = {
      {COM1_WINDOW, 4, "^^^..."}, {COM1_WINDOW, 5, "....^^"}, {COM1_WINDOW, 27, "......"},
      {COM2_WINDOW, 27, "^^^..."}, {COM2_WINDOW, 28, "....^^"}, {NAV1_WINDOW, 6, "^^^..."},
      {NAV1_WINDOW, 7, "....^^"},  {NAV2_WINDOW, 8, "^^^..."},  {NAV2_WINDOW, 9, "....^^"},
      {XPDR_WINDOW, 10, "^..."},   {XPDR_WINDOW, 11, ".^.."},   {XPDR_WINDOW, 12, "..^."},
      {XPDR_WINDOW, 13, "...^"},   {ADF_WINDOW, 19, ".^...."},  {ADF_WINDOW, 20, "..^..."},
      {ADF_WINDOW, 21, "...^.."},  {ADF_WINDOW, 29, ".....^"},  {ADF_WINDOW, 6, "......"},
  };
  // clang-format on
  for (const Case& c : cases) {
    host_.sim().set_radio_selection(c.selection);
    std::string lit;
    // One character per highlight flag of the window's text, '^' where lit.
    for (bool b : host_.highlighted(at(c.window))) lit += b ? '^' : '.';
    EXPECT_EQ(lit, c.lit) << "element " << c.window + 1 << ", selection " << c.selection;
  }
}

// Knobs turn half a turn over their table: the value and where it points.
TEST_P(RadioStack, KnobPointers) {
  tune(COM2, 0x1975);
  tune(NAV1, 0x1395);
  tune(TRANSPONDER, 0x0012);
  host_.sim().set_int(ADF_FREQUENCY, 0x350);
  tune(ADF_TENTHS, 0x105);
  // With the selector off the COM knobs hold 0 regardless of the tuned frequency.
  EXPECT_EQ(at(COM_UNITS_KNOB).value[0], 0) << "selector off: zero marks";
  EXPECT_EQ(at(COM_KHZ_KNOB).value[0], 0);
  click(SELECTOR_TO_2);
  host_.frame();
  // clang-format off
  struct Case {
    Element knob;
    double value, angle;
  } cases[] = {
      {COM_UNITS_KNOB, 9, 324},     {COM_TENS_KNOB, 1, 9},         {COM_KHZ_KNOB, 75, 2700 % 360},
      {FIXED_KNOB, 1, 270.9},       {CHANNEL_KNOB, 1, 0},          {NAV1_MHZ_KNOB, 113, 225},
      {NAV1_KHZ_KNOB, 95, 342},     {XPDR_THOUSANDS_KNOB, 0, 0},   {XPDR_HUNDREDS_KNOB, 0, 0},
      {XPDR_TENS_KNOB, 1, 45},      {XPDR_UNITS_KNOB, 2, 90},      {ADF_HUNDREDS_KNOB, 13, 108},
      {ADF_TENS_KNOB, 5, 180},      {ADF_UNITS_KNOB, 0, 0},        {ADF_TENTHS_KNOB, 5, 180},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Channel knobs are skipped on stacks without them.
    if (!has_element(c.knob)) continue;
    EXPECT_EQ(at(c.knob).value[0], c.value) << "element " << c.knob + 1;
    EXPECT_NEAR(at(c.knob).angle, c.angle, 0.1) << "element " << c.knob + 1;
  }
}

// ---------------------------------------------------------------------------
// COM selector and mode, and the tanker's channel.

TEST_P(RadioStack, SelectorAndModeClicks) {
  // clang-format off
  struct Step {
    Point at;
    Element knob;
    int picture;
    bool heard;
  } steps[] = {
      {SELECTOR_DOWN, SELECTOR_KNOB, 0, false}, {SELECTOR_TO_0, SELECTOR_KNOB, 0, false},
      {SELECTOR_TO_1, SELECTOR_KNOB, 1, true},  {SELECTOR_TO_1, SELECTOR_KNOB, 1, false},
      {SELECTOR_TO_2, SELECTOR_KNOB, 2, true},  {SELECTOR_UP, SELECTOR_KNOB, 2, false},
      {SELECTOR_TO_1, SELECTOR_KNOB, 1, true},  {SELECTOR_UP, SELECTOR_KNOB, 2, true},
      {SELECTOR_DOWN, SELECTOR_KNOB, 1, true},  {SELECTOR_TO_0, SELECTOR_KNOB, 0, true},
      {SELECTOR_UP, SELECTOR_KNOB, 1, true},    {MODE_DOWN, MODE_KNOB, 0, false},
      {MODE_UP, MODE_KNOB, 1, true},            {MODE_UP, MODE_KNOB, 2, true},
      {MODE_UP, MODE_KNOB, 2, false},           {MODE_DOWN, MODE_KNOB, 1, true},
  };
  // clang-format on
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << ++n);
    size_t heard = clicks_heard();
    click(s.at);
    // 20 frames for the click to finish before counting again.
    host_.frames(20);  // the click has sounded out
    testing_support::wait_for_real_sounds(host_);
    EXPECT_EQ(at(s.knob).picture, s.picture);
    // Without a sound device no click is ever counted, whatever the step.
    EXPECT_EQ(clicks_heard(), heard + with_device(s.heard ? 1u : 0u));
  }
  EXPECT_TRUE(host_.sim().key_events().empty()) << "the selector and mode only change the panel";
  // The selector ends at 1, so the COM lamp is lit.
  EXPECT_TRUE(at(COM_LAMP).visible);
}

// A separate suite so it can be instantiated apart from RadioStack.
class TankerRadioStack : public RadioStack {};

// In modes 0 and 1, up, down and down leave the channel at "01". Only after the second MODE_UP, in
// mode 2, does down from 01 wrap to 20 and up from 20 wrap back to 01.
TEST_P(TankerRadioStack, ChannelStepsAndWrapsInModeTwoOnly) {
  click(SELECTOR_TO_1);
  for (int mode = 0; mode < 2; ++mode) {
    clicks({CHANNEL_UP, CHANNEL_DOWN, CHANNEL_DOWN});
    EXPECT_EQ(text(CHANNEL_WINDOW), "01") << "mode " << mode;
    click(MODE_UP);
  }
  click(CHANNEL_DOWN);
  EXPECT_EQ(text(CHANNEL_WINDOW), "20") << "down from 01";
  EXPECT_EQ(at(CHANNEL_KNOB).value[0], 20);
  click(CHANNEL_UP);
  EXPECT_EQ(text(CHANNEL_WINDOW), "01") << "up from 20";
  click(CHANNEL_UP);
  EXPECT_EQ(text(CHANNEL_WINDOW), "02");
  EXPECT_TRUE(take_events(host_).empty()) << "the channel tunes nothing";
}

// ---------------------------------------------------------------------------
// Tuning areas and limits.

struct TuningArea {
  Point at;
  uint32_t event;
};

// Every tuning area of a section, with the radio mid-band: its event once
// while the section is on, nothing while it is off.
TEST_P(RadioStack, TuningAreasSendTheirEventsOnlyWhileOn) {
  // clang-format off
  struct Section {
    const char* name;
    Point switch_off;
    std::vector<Point> switch_on;
    std::vector<TuningArea> areas;
  } sections[] = {
      {"COM 1",
       SELECTOR_TO_0,
       {SELECTOR_TO_1},
       {{{180, 100}, 0x10065}, {{180, 125}, 0x10064}, {{225, 100}, 0x10067},
        {{225, 125}, 0x10066}, {{280, 180}, 0x10065}, {{260, 180}, 0x10064},
        {{350, 180}, 0x10067}, {{330, 180}, 0x10066}}},
      {"COM 2",
       SELECTOR_TO_0,
       {SELECTOR_TO_2},
       {{{180, 100}, 0x10385}, {{180, 125}, 0x10384}, {{225, 100}, 0x10388},
        {{225, 125}, 0x10386}, {{280, 180}, 0x10385}, {{260, 180}, 0x10384},
        {{350, 180}, 0x10388}, {{330, 180}, 0x10386}}},
      {"NAV 1",
       NAV1_OFF,
       {NAV1_ON},
       {{{80, 340}, 0x10069}, {{80, 360}, 0x10068}, {{120, 340}, 0x1006B},
        {{120, 360}, 0x1006A}, {{65, 420}, 0x10069}, {{45, 420}, 0x10068},
        {{160, 420}, 0x1006B}, {{140, 420}, 0x1006A}}},
      {"NAV 2",
       NAV2_OFF,
       {NAV2_ON},
       {{{265, 340}, 0x1006D}, {{265, 360}, 0x1006C}, {{300, 340}, 0x1006F},
        {{300, 360}, 0x1006E}, {{255, 420}, 0x1006D}, {{230, 420}, 0x1006C},
        {{350, 420}, 0x1006F}, {{330, 420}, 0x1006E}}},
      {"transponder",
       XPDR_POSITION[0],
       {XPDR_POSITION[3]},
       {{{145, 505}, 0x10073}, {{145, 525}, 0x10397}, {{157, 505}, 0x10074},
        {{157, 525}, 0x10398}, {{169, 505}, 0x10075}, {{169, 525}, 0x10399},
        {{181, 505}, 0x10076}, {{181, 525}, 0x1039A}, {{85, 560}, 0x10397},
        {{105, 560}, 0x10073}, {{130, 560}, 0x10398}, {{150, 560}, 0x10074},
        {{175, 560}, 0x10399}, {{195, 560}, 0x10075}, {{220, 560}, 0x1039A},
        {{240, 560}, 0x10076}}},
      {"ADF",
       ADF_POSITION[0],
       {ADF_POSITION[1]},
       {{{196, 636}, 0x10070}, {{196, 654}, 0x10082}, {{208, 636}, 0x10071},
        {{208, 654}, 0x10083}, {{220, 636}, 0x10072}, {{220, 654}, 0x10084},
        {{244, 636}, 0x10396}, {{244, 654}, 0x10395}, {{155, 690}, 0x10070},
        {{135, 690}, 0x10082}, {{200, 690}, 0x10071}, {{180, 690}, 0x10083},
        {{245, 690}, 0x10072}, {{225, 690}, 0x10084}, {{290, 690}, 0x10396},
        {{270, 690}, 0x10395}}},
  };
  // clang-format on
  tune(COM1, 0x2550);
  // Mid-band values keep every limit out of the way, so each area sends its event.
  tune(COM2, 0x2550);
  tune(NAV1, 0x1250);
  tune(NAV2, 0x1250);
  host_.sim().set_int(ADF_FREQUENCY, 0x550);
  tune(ADF_TENTHS, 0x005);
  for (const Section& section : sections) {
    SCOPED_TRACE(section.name);
    // Off first: every area is clicked and nothing may be sent.
    click(section.switch_off);
    take_events(host_);
    for (const TuningArea& area : section.areas) click(area.at);
    EXPECT_TRUE(take_events(host_).empty()) << "off";
    // Drains whatever turning the section on sends, so each area's click is compared alone.
    for (Point p : section.switch_on) click(p);
    take_events(host_);
    for (const TuningArea& area : section.areas) {
      click(area.at);
      EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{area.event, 0}}))
          << "at " << area.at.x << "," << area.at.y;
    }
  }
}

// Each limit on both sides of its boundary.
TEST_P(RadioStack, TuningLimits) {
  // clang-format off
  struct Case {
    // Each case runs on a fresh placement. For example, tens up at 125.00 sends ten MHz-up events
    // to reach 135. At 126.00 the same click would pass 135, so it sends nothing.
    const char* what;
    Point on;  // the section's power or selector position
    uint32_t token;
    int32_t bcd;
    // For ADF cases, 0x109 with 0x600 reads 1600.9 and 0x105 with 0x799 reads 1799.5.
    uint32_t tenths_token_value;  // ADF only
    Point at;
    std::vector<KeyEvent> sent;
  } cases[] = {
      {"COM 1 MHz up at 134.50", SELECTOR_TO_1, COM1, 0x3450, 0, {280, 180}, times(0x10065, 1)},
      {"COM 1 MHz up at 135.00", SELECTOR_TO_1, COM1, 0x3500, 0, {280, 180}, {}},
      {"COM 1 MHz down at 119.00", SELECTOR_TO_1, COM1, 0x1900, 0, {260, 180}, times(0x10064, 1)},
      {"COM 1 MHz down at 118.95", SELECTOR_TO_1, COM1, 0x1895, 0, {260, 180}, {}},
      {"COM 1 tens up at 125.00", SELECTOR_TO_1, COM1, 0x2500, 0, {210, 180}, times(0x10065, 10)},
      {"COM 1 tens up at 126.00", SELECTOR_TO_1, COM1, 0x2600, 0, {210, 180}, {}},
      {"COM 1 tens down at 128.00", SELECTOR_TO_1, COM1, 0x2800, 0, {190, 180}, times(0x10064, 10)},
      {"COM 1 tens down at 127.95", SELECTOR_TO_1, COM1, 0x2795, 0, {190, 180}, {}},
      {"COM 1 kHz up at 135.00", SELECTOR_TO_1, COM1, 0x3500, 0, {350, 180}, times(0x10067, 1)},
      {"COM 2 MHz up at 134.50", SELECTOR_TO_2, COM2, 0x3450, 0, {280, 180}, times(0x10385, 1)},
      {"COM 2 MHz up at 135.00", SELECTOR_TO_2, COM2, 0x3500, 0, {280, 180}, {}},
      {"COM 2 MHz down at 119.00", SELECTOR_TO_2, COM2, 0x1900, 0, {260, 180}, times(0x10384, 1)},
      {"COM 2 MHz down at 118.00", SELECTOR_TO_2, COM2, 0x1800, 0, {260, 180}, {}},
      {"COM 2 tens up at 125.00", SELECTOR_TO_2, COM2, 0x2500, 0, {210, 180}, times(0x10385, 10)},
      {"COM 2 tens up at 126.00", SELECTOR_TO_2, COM2, 0x2600, 0, {210, 180}, {}},
      {"COM 2 tens down at 128.00", SELECTOR_TO_2, COM2, 0x2800, 0, {190, 180}, times(0x10384, 10)},
      {"COM 2 tens down at 127.00", SELECTOR_TO_2, COM2, 0x2700, 0, {190, 180}, {}},
      {"COM 2 kHz down at 118.00", SELECTOR_TO_2, COM2, 0x1800, 0, {330, 180}, times(0x10386, 1)},
      {"NAV 1 MHz up at 116.95", NAV1_ON, NAV1, 0x1695, 0, {65, 420}, times(0x10069, 1)},
      {"NAV 1 MHz up at 117.00", NAV1_ON, NAV1, 0x1700, 0, {65, 420}, {}},
      {"NAV 1 MHz down at 109.00", NAV1_ON, NAV1, 0x0900, 0, {45, 420}, times(0x10068, 1)},
      {"NAV 1 MHz down at 108.95", NAV1_ON, NAV1, 0x0895, 0, {45, 420}, {}},
      {"NAV 1 kHz up at 117.90", NAV1_ON, NAV1, 0x1790, 0, {160, 420}, times(0x1006B, 1)},
      {"NAV 1 kHz up at 117.95", NAV1_ON, NAV1, 0x1795, 0, {160, 420}, {}},
      {"NAV 1 kHz down at 108.05", NAV1_ON, NAV1, 0x0805, 0, {140, 420}, times(0x1006A, 1)},
      {"NAV 1 kHz down at 108.00", NAV1_ON, NAV1, 0x0800, 0, {140, 420}, {}},
      {"NAV 2 MHz up at 116.00", NAV2_ON, NAV2, 0x1600, 0, {255, 420}, times(0x1006D, 1)},
      {"NAV 2 MHz up at 117.00", NAV2_ON, NAV2, 0x1700, 0, {255, 420}, {}},
      {"NAV 2 kHz up at 117.00", NAV2_ON, NAV2, 0x1700, 0, {350, 420}, times(0x1006F, 1)},
      {"NAV 2 MHz down at 109.00", NAV2_ON, NAV2, 0x0900, 0, {230, 420}, times(0x1006C, 1)},
      {"NAV 2 MHz down at 108.00", NAV2_ON, NAV2, 0x0800, 0, {230, 420}, {}},
      {"NAV 2 kHz up at 117.95", NAV2_ON, NAV2, 0x1795, 0, {350, 420}, {}},
      {"NAV 2 kHz down at 108.05", NAV2_ON, NAV2, 0x0805, 0, {330, 420}, times(0x1006E, 1)},
      {"NAV 2 kHz down at 108.00", NAV2_ON, NAV2, 0x0800, 0, {330, 420}, {}},
      {"ADF hundreds up at 1600", ADF_POSITION[1], ADF_FREQUENCY, 0x600, 0x109, {155, 690}, times(0x10070, 1)},
      {"ADF hundreds up at 1601", ADF_POSITION[1], ADF_FREQUENCY, 0x601, 0x100, {155, 690}, {}},
      {"ADF hundreds down at 300", ADF_POSITION[1], ADF_FREQUENCY, 0x300, 0x000, {135, 690}, times(0x10082, 1)},
      {"ADF hundreds down at 299.9", ADF_POSITION[1], ADF_FREQUENCY, 0x299, 0x009, {135, 690}, {}},
      {"ADF tens up at 1780", ADF_POSITION[1], ADF_FREQUENCY, 0x780, 0x100, {200, 690}, times(0x10071, 1)},
      {"ADF tens up at 1781", ADF_POSITION[1], ADF_FREQUENCY, 0x781, 0x100, {200, 690}, {}},
      {"ADF tens down at 210", ADF_POSITION[1], ADF_FREQUENCY, 0x210, 0x000, {180, 690}, times(0x10083, 1)},
      {"ADF tens down at 209", ADF_POSITION[1], ADF_FREQUENCY, 0x209, 0x000, {180, 690}, {}},
      {"ADF units up at 1798", ADF_POSITION[1], ADF_FREQUENCY, 0x798, 0x100, {245, 690}, times(0x10072, 1)},
      {"ADF units up at 1799", ADF_POSITION[1], ADF_FREQUENCY, 0x799, 0x100, {245, 690}, {}},
      {"ADF units down at 201", ADF_POSITION[1], ADF_FREQUENCY, 0x201, 0x000, {225, 690}, times(0x10084, 1)},
      {"ADF units down at 200", ADF_POSITION[1], ADF_FREQUENCY, 0x200, 0x000, {225, 690}, {}},
      {"ADF tenths up at 1799.5", ADF_POSITION[1], ADF_FREQUENCY, 0x799, 0x105, {290, 690}, times(0x10396, 1)},
      {"ADF tenths up at 1799.8", ADF_POSITION[1], ADF_FREQUENCY, 0x799, 0x108, {290, 690}, times(0x10396, 1)},
      {"ADF tenths up at 1799.9", ADF_POSITION[1], ADF_FREQUENCY, 0x799, 0x109, {290, 690}, {}},
      {"ADF tenths down at 200.1", ADF_POSITION[1], ADF_FREQUENCY, 0x200, 0x001, {270, 690}, times(0x10395, 1)},
      {"ADF tenths down at 200.0", ADF_POSITION[1], ADF_FREQUENCY, 0x200, 0x000, {270, 690}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new placement per case, because install turns every section off again.
    host_.remove(*stack_);
    stack_ = &host_.add(module_, "Radio_Stack");
    // The tenths token is set before tune so its frame reads both ADF tokens together.
    if (c.token == ADF_FREQUENCY) host_.sim().set_int(ADF_TENTHS, int32_t(c.tenths_token_value));
    tune(c.token, c.bcd);
    click(c.on);
    take_events(host_);
    // Only this click's events are compared, the power or selector click's having been drained.
    click(c.at);
    EXPECT_EQ(take_events(host_), c.sent);
  }
}

// ---------------------------------------------------------------------------
// Power switches and mode knobs.

TEST_P(RadioStack, NavPowerSwitches) {
  // Each step checks that the switch picture, cover and lamp agree, and that a click plays only
  // when the switch moves.
  tune(NAV1, 0x1395);
  // clang-format off
  struct Step {
    Point at;
    Element switch_icon, cover;
    int picture;
    bool heard;
  } steps[] = {
      {NAV1_OFF, NAV1_SWITCH, NAV1_COVER, 0, false}, {NAV1_ON, NAV1_SWITCH, NAV1_COVER, 1, true},
      {NAV1_ON, NAV1_SWITCH, NAV1_COVER, 1, false},  {NAV1_OFF, NAV1_SWITCH, NAV1_COVER, 0, true},
      {NAV2_ON, NAV2_SWITCH, NAV2_COVER, 1, true},   {NAV2_OFF, NAV2_SWITCH, NAV2_COVER, 0, true},
  };
  // clang-format on
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << ++n);
    size_t heard = clicks_heard();
    click(s.at);
    host_.frames(20);
    testing_support::wait_for_real_sounds(host_);
    EXPECT_EQ(at(s.switch_icon).picture, s.picture);
    EXPECT_EQ(at(s.cover).visible, s.picture == 0);
    // Lamp sits just before the cover, lit exactly when the cover is hidden.
    EXPECT_EQ(at(Element(s.cover - 1)).visible, s.picture == 1) << "lamp";
    EXPECT_EQ(clicks_heard(), heard + with_device(s.heard ? 1u : 0u));
  }
  // Switching NAV 1 off does not blank its frequency.
  EXPECT_EQ(text(NAV1_WINDOW), "113.95");
  EXPECT_TRUE(take_events(host_).empty()) << "the receivers themselves are not switched";
}

// Positions 0, 3 and 4 set the mode; 1 and 2 do not take the click. Mode 0 hides the lamp and
// shows the cover, and any other mode does the reverse.
TEST_P(RadioStack, TransponderModeKnob) {
  // clang-format off
  struct Step {
    int position;
    int mode;
    bool on, heard;
  } steps[] = {
      {1, 0, false, false}, {0, 0, false, false}, {4, 4, true, true}, {3, 3, true, true},
      {4, 4, true, true},   {1, 4, true, false},  {2, 4, true, false}, {4, 4, true, false},
      {0, 0, false, true},  {3, 3, true, true},
  };
  // clang-format on
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << ++n << ", position " << s.position);
    size_t heard = clicks_heard();
    Point p = XPDR_POSITION[s.position];
    // The click's own hit result: false for positions 1 and 2.
    EXPECT_EQ(host_.click(*stack_, p.x, p.y), s.position != 1 && s.position != 2)
        << "positions 1 and 2 have no function";
    host_.frames(20);
    testing_support::wait_for_real_sounds(host_);
    EXPECT_EQ(at(XPDR_MODE_KNOB).picture, s.mode);
    EXPECT_EQ(at(XPDR_LAMP).visible, s.on);
    EXPECT_EQ(at(XPDR_COVER).visible, !s.on);
    EXPECT_EQ(clicks_heard(), heard + with_device(s.heard ? 1u : 0u));
  }
  EXPECT_TRUE(take_events(host_).empty());
}

// Position 2 switches the ADF identifier on, leaving it switches it off;
// only switching on from off and switching off click.
TEST_P(RadioStack, AdfModeKnob) {
  // clang-format off
  struct Step {
    // Turning to 2 sends 0x10131 and turning away from 2 sends 0x1012C. Position 0 shows the cover
    // and hides the lamp.
    int position;
    int mode;
    bool on, heard;
    std::vector<KeyEvent> sent;
  } steps[] = {
      {2, 2, true, true, {{0x10131, 0}}},  {2, 2, true, false, {}},
      {1, 1, true, false, {{0x1012C, 0}}}, {1, 1, true, false, {}},
      {0, 0, false, true, {}},             {0, 0, false, false, {}},
      {1, 1, true, true, {}},              {2, 2, true, false, {{0x10131, 0}}},
      {0, 0, false, true, {{0x1012C, 0}}},
  };
  // clang-format on
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << ++n << ", position " << s.position);
    size_t heard = clicks_heard();
    click(ADF_POSITION[s.position]);
    host_.frames(20);
    testing_support::wait_for_real_sounds(host_);
    EXPECT_EQ(at(ADF_MODE_KNOB).picture, s.mode);
    EXPECT_EQ(at(ADF_LAMP).visible, s.on);
    EXPECT_EQ(at(ADF_COVER).visible, !s.on);
    EXPECT_EQ(take_events(host_), s.sent);
    EXPECT_EQ(clicks_heard(), heard + with_device(s.heard ? 1u : 0u));
  }
}

// ---------------------------------------------------------------------------
// Sound.

TEST_P(RadioStack, LoadsItsClickAndReleasesIt) {
  // The stack looks up only the click sound and opens one device. Kill gives both back.
  panelbench::BenchPlatform& sound = host_.bench_platform();
  std::vector<uint32_t> looked_for;
  for (const auto& c : sound.calls_of(SoundOp::find_resource)) looked_for.push_back(c.wave_id);
  EXPECT_EQ(looked_for, with_device(std::vector<uint32_t>{CLICK_WAVE}));
  EXPECT_EQ(sound.calls_of(SoundOp::create_device).size(), 1u);
  EXPECT_EQ(sound.live_buffers(), with_device(1u));
  host_.remove(*stack_);
  EXPECT_EQ(sound.live_buffers(), 0u);
  EXPECT_EQ(sound.live_devices(), 0u);
  // stack_ gets a live placement again, since it pointed at the removed one.
  stack_ = &host_.add(module_, "Radio_Stack");
}

class RadioStackWithoutSound : public testing_support::MainModuleTest {
 protected:
  // create_device fails before the stack is placed, so it installs with no sound device.
  RadioStackWithoutSound() { host_.bench_platform().fail(SoundOp::create_device); }
};

// Under Wine this runs with the null sound device or none.
TEST_P(RadioStackWithoutSound, ControlsWorkSilently) {
  // The only events are the ADF identifier going on from position 2 and NAV 1 MHz up at 112.50.
  // Moving the selector, NAV power and transponder knob sends none.
  Placement& stack = host_.add(module_, "Radio_Stack");
  host_.sim().set_int(NAV1, 0x1250);
  host_.frame();
  take_events(host_);
  for (Point p : {SELECTOR_TO_1, NAV1_ON, XPDR_POSITION[4], ADF_POSITION[2], Point{65, 420}})
    EXPECT_TRUE(host_.click(stack, p.x, p.y));
  host_.frame();
  auto element = [&](Element e) -> ElementState& { return stack.element(drawn(e, transport())); };
  EXPECT_EQ(element(SELECTOR_KNOB).picture, 1);
  EXPECT_FALSE(element(NAV1_COVER).visible);
  EXPECT_EQ(element(XPDR_MODE_KNOB).picture, 4);
  EXPECT_EQ(take_events(host_), (std::vector<KeyEvent>{{0x10131, 0}, {0x10069, 0}}));
  EXPECT_TRUE(host_.bench_platform().started_sounds().empty());
  // No device means no buffer was ever made.
  EXPECT_EQ(host_.bench_platform().live_buffers(), 0u);
}

RUN_ON_MAIN_MODULES(RadioStack);
RUN_ON_TANKER_MODULE(TankerRadioStack);
RUN_ON_MAIN_MODULES(RadioStackWithoutSound);

}  // namespace
