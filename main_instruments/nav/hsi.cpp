// Horizontal situation indicator: a compass card turning with the heading,
// and on it the heading bug, the course pointer with its deviation bar and
// TO/FROM arrow, two bearing pointers; a glide-slope pointer, course and
// distance drum counters, four flags, and the heading and course knobs.
// Every pointer on the card except the bearing pointers, whose tokens are
// already relative bearings, shows its own value less the heading.
#include <math.h>

#include "main_instruments/frame/drum.h"
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/navigation_flags.h"
#include "main_instruments/frame/table_order.h"

namespace {

enum : uint32_t {
  TOKEN_DISTANCE_LOST = 0x20,  // below 0: no distance, unless 0x350 overrides
  TOKEN_BEARING_2 = 0x27,      // degrees, relative
  TOKEN_COURSE = 0x2D,         // degrees: the counter and the course knob
  TOKEN_FLAGS_WORD = 0x37,     // bit 0x80: bearing pointer 1 parks
  TOKEN_BEARING_1 = 0x3B,      // degrees, relative
  TOKEN_HEADING = 0x54,        // degrees
  TOKEN_WARNING = 0x117,
  TOKEN_HEADING_FLAG_CAUSE = 0x11A,
  TOKEN_NAV_FLAG_CAUSE = 0x11D,
  TOKEN_DISTANCE = 0x174,
  TOKEN_READINESS = 0x2F3,
  TOKEN_FLAG_OVERRIDE = 0x350,
  TOKEN_LATERAL_DEVIATION = 0x351,
  TOKEN_GLIDE_SLOPE_DEVIATION = 0x352,
  TOKEN_LATERAL_VALID = 0x353,
  TOKEN_GLIDE_SLOPE_VALID = 0x354,
  TOKEN_TO_FROM = 0x355,         // 1 to, -1 from, 0 none
  TOKEN_POINTER_COURSE = 0x356,  // degrees
  TOKEN_SELECTED_HEADING = 0x357,
  EVENT_HEADING_BUG_DOWN = 0x10158,
  EVENT_HEADING_BUG_UP = 0x10157,
  EVENT_COURSE_DOWN = 0x1007E,
  EVENT_COURSE_UP = 0x1007F,
  HELP_HSI = 43830,
  HELP_HEADING_KNOB = 43827,
  HELP_COURSE_KNOB = 43832,
  HELP_DISTANCE = 42756,
};

constexpr uint32_t BEARING_PARKED_BIT = 0x80;
constexpr double BEARING_PARKED = 90.0;  // degrees: across to the right
constexpr double FROM = -1.0;
constexpr double HALF_TURN = 180.0;
constexpr double FULL_TURN = 360.0;
constexpr double GLIDE_SLOPE_VALID_FROM = 0.5;
constexpr double GLIDE_SLOPE_PARKED = -1.0;  // one scale length above the centre
constexpr double WHOLE_UNITS_FROM = 100.0;   // distance shown without tenths
constexpr double WHOLE_UNITS = 0.1;          // the counter's reading per distance unit
constexpr double READY = 10.0;               // token 0x2F3 below: not ready
constexpr double FULLY_READY = 20.0;
constexpr double VALID = 1.0;
// Flag 2300 has one picture; the host shows it for any value at or beyond it.
constexpr double HEADING_FLAG_SHOWN = 1.0;

double heading() { return token_value(TOKEN_HEADING); }

// ---------------------------------------------------------------------------
// Pointers on the card.

double GAUGE_CALL relative_to_heading(ELEMENT_HEADER* element) {
  return element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n - heading();
}

// The deviation bar turns with the course pointer.
double GAUGE_CALL bar_course(ELEMENT_HEADER* element) {
  return element_as<ELEMENT_SPRITE_T>(element).rotation.source_var.var_value.n - heading();
}

// Shown only with a TO or FROM indication; FROM turns the arrow round.
double GAUGE_CALL to_from_arrow(ELEMENT_HEADER* element) {
  double to_from = element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n;
  set_hidden(element, to_from == 0);
  double course = token_value(TOKEN_POINTER_COURSE) - heading();
  return to_from == FROM ? course + HALF_TURN : course;
}

double GAUGE_CALL bearing_1(ELEMENT_HEADER* element) {
  if (token_lookup(TOKEN_FLAGS_WORD).d & BEARING_PARKED_BIT) return BEARING_PARKED;
  return element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n;
}

double GAUGE_CALL glide_slope(ELEMENT_HEADER* element) {
  if (token_value(TOKEN_GLIDE_SLOPE_VALID) < GLIDE_SLOPE_VALID_FROM) return GLIDE_SLOPE_PARKED;
  return element_as<ELEMENT_SLIDER_T>(element).y.source_var.var_value.n;
}

// ---------------------------------------------------------------------------
// Counters.

enum DrumIndex {
  COURSE_HUNDREDS,
  COURSE_TENS,
  COURSE_UNITS,
  DISTANCE_TENTHS,
  DISTANCE_UNITS,
  DISTANCE_TENS,
  DRUM_COUNT
};

// ORDER: DrumIndex.
// clang-format off
// place  band
constexpr DrumRule drum_rules[] = {
    {100,  1},
    {10,   1},
    {1,    0.1},
    {0.1,  0.01},
    {1,    0.01},
    {10,   0.01},
};
// clang-format on
static_assert(row_count(drum_rules) == DRUM_COUNT, "one rule per drum");

double drum_value(ELEMENT_HEADER* element) {
  return element_as<ELEMENT_MOVING_IMAGE_T>(element).y.source.source_var.var_value.n;
}

// The course within 0 .. 360: a negative course counts back from 360 (fmod
// alone would leave -5 at -5, which the drums read as 995).
template <DrumIndex RULE>
double GAUGE_CALL course_drum(ELEMENT_HEADER* element) {
  double course = fmod(drum_value(element), FULL_TURN);
  if (course < 0) course += FULL_TURN;
  return drum_reading(course, drum_rules[RULE]);
}

// From 100 on the counter shows whole units: its two digits before the
// point would read 100.0 as 00.0.
bool whole_units(double distance) { return distance >= WHOLE_UNITS_FROM; }

template <DrumIndex RULE>
double GAUGE_CALL distance_drum(ELEMENT_HEADER* element) {
  double distance = drum_value(element);
  if (whole_units(distance)) distance *= WHOLE_UNITS;
  return drum_reading(distance, drum_rules[RULE]);
}

double GAUGE_CALL decimal_point(ELEMENT_HEADER* element) {
  return icon_shown_if(!whole_units(element_as<ELEMENT_ICON_T>(element).source_var.var_value.n));
}

template <DrumIndex RULE>
constexpr MOVING_AXIS course_axis = drum_axis(token_var(TOKEN_COURSE), course_drum<RULE>,
                                              drum_rules[RULE]);
template <DrumIndex RULE>
constexpr MOVING_AXIS distance_axis = drum_axis(token_var(TOKEN_DISTANCE), distance_drum<RULE>,
                                                drum_rules[RULE]);

// ---------------------------------------------------------------------------
// Flags.

// The distance flag shows with a warning, before the system is fully ready or
// with the navigation cause; otherwise, unless 0x350 overrides, when the
// distance is lost.
double GAUGE_CALL distance_flag(ELEMENT_HEADER*) {
  if (token_integer(TOKEN_WARNING) != 0 || token_value(TOKEN_READINESS) < FULLY_READY ||
      token_integer(TOKEN_NAV_FLAG_CAUSE) != 0)
    return ICON_SHOWN;
  return icon_shown_if(token_value(TOKEN_FLAG_OVERRIDE) == 0 &&
                       token_value(TOKEN_DISTANCE_LOST) < 0);
}

// A signal's validity as the flags see it: none where the navigation flags
// may not trust it.
double signal_validity(double signal, double readiness_limit) {
  return navigation_signal_usable(readiness_limit) ? signal : 0;
}

// The lateral flag's validity is its picture: 0 the flag in view, 1 stowed.
double GAUGE_CALL lateral_flag(ELEMENT_HEADER* element) {
  return signal_validity(element_as<ELEMENT_ICON_T>(element).source_var.var_value.n, READY);
}

// The glide-slope flag takes the full readiness, and a valid glide slope hides it.
double GAUGE_CALL glide_slope_flag(ELEMENT_HEADER* element) {
  double validity =
      signal_validity(element_as<ELEMENT_ICON_T>(element).source_var.var_value.n, FULLY_READY);
  return validity == VALID ? ICON_NONE : validity;
}

double GAUGE_CALL heading_flag(ELEMENT_HEADER*) {
  bool shown = token_integer(TOKEN_HEADING_FLAG_CAUSE) != 0 || token_integer(TOKEN_WARNING) != 0;
  return shown ? HEADING_FLAG_SHOWN : ICON_NONE;
}

// ---------------------------------------------------------------------------
// Tables.

// Both bearing pointers: straight up at 0, down at 180, one turn per 360.
// clang-format off
//                         point       degrees angle
SCALE_POINT bearing_dial[] = {{{167, 57},  0,   0},
                              {{167, 257}, 180, 0}};
// Each knob turns once per 100 degrees.
SCALE_POINT course_knob_dial[] =  {{{264, 238}, 0,  0},
                                   {{264, 278}, 50, 0}};
SCALE_POINT heading_knob_dial[] = {{{65, 238},  0,  0},
                                   {{65, 278},  50, 0}};
// clang-format on

const FAILURE_RECORD freeze_on_power_failure[] = {
    on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_FREEZE), FAILURE_END};
const FAILURE_RECORD hide_on_nav_failure[] = {on_failure(FAILURE_AVIONICS, FAIL_ACTION_NO_DRAW),
                                              FAILURE_END};

constexpr PIXPOINT CARD_CENTRE = {167, 157};
constexpr PIXPOINT CARD_CORNER = {67, 57};

// Layers over the face, in drawing order.
// clang-format off
//                             bitmap position    layers   failure                  flags             texture
ELEMENT_SPRITE_T card = sprite(2220, CARD_CORNER, nullptr, freeze_on_power_failure, GLOWING_FILTERED, card_texture(CARD_CENTRE, TOKEN_HEADING));
//                                      bitmap pivot        hub        layers   failure                  flags             source                             callback             scale
ELEMENT_NEEDLE_T heading_bug =   needle(2240,  CARD_CENTRE, {11, 103}, nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_SELECTED_HEADING), relative_to_heading, NO_SCALE);
ELEMENT_NEEDLE_T bearing_1_ptr = needle(2340,  CARD_CENTRE, {105, 12}, nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_BEARING_1),        bearing_1,           scale_of(bearing_dial));
ELEMENT_NEEDLE_T bearing_2_ptr = needle(2330,  CARD_CENTRE, {84, 13},  nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_BEARING_2),        nullptr,             scale_of(bearing_dial));
ELEMENT_NEEDLE_T course_ptr =    needle(2250,  CARD_CENTRE, {100, 100}, nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_POINTER_COURSE),  relative_to_heading, NO_SCALE);
ELEMENT_NEEDLE_T to_from =       needle(2230,  CARD_CENTRE, {20, 35},  nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_TO_FROM),          to_from_arrow,       NO_SCALE);
ELEMENT_SPRITE_T deviation_bar = sprite(2260, CARD_CORNER, nullptr, freeze_on_power_failure, GLOWING_FILTERED,
                                        {.center = CARD_CENTRE,
                                         .x = axis(token_var(TOKEN_LATERAL_DEVIATION), nullptr, -45.0),
                                         .y = NO_AXIS,
                                         .rotation = axis(token_var(TOKEN_POINTER_COURSE), bar_course, -1.0),
                                         .scale_x = 1.0,
                                         .scale_y = 1.0});
//                                            bitmap position   layers   failure              flags             horizontal                                              vertical
ELEMENT_SLIDER_T glide_slope_pointer = slider(2310,  {36, 151}, nullptr, hide_on_nav_failure, GLOWING_FILTERED, axis(token_var(TOKEN_GLIDE_SLOPE_VALID), nullptr, 1.0), axis(token_var(TOKEN_GLIDE_SLOPE_DEVIATION), glide_slope, 38));
//                                                 bitmap position   layers   failure              flags             horizontal      vertical
ELEMENT_MOVING_IMAGE_T course_hundreds =  moving_image(2370, {259, 54}, nullptr, hide_on_nav_failure, GLOWING_FILTERED, NO_MOVING_AXIS, course_axis<COURSE_HUNDREDS>);
ELEMENT_MOVING_IMAGE_T course_tens =      moving_image(2370, {274, 54}, nullptr, hide_on_nav_failure, GLOWING_FILTERED, NO_MOVING_AXIS, course_axis<COURSE_TENS>);
ELEMENT_MOVING_IMAGE_T course_units =     moving_image(2370, {289, 54}, nullptr, hide_on_nav_failure, GLOWING_FILTERED, NO_MOVING_AXIS, course_axis<COURSE_UNITS>);
//                                  bitmap position  layers   failure  flags            source                     callback       pictures
ELEMENT_ICON_T distance_point = icon(2380,  {65, 54}, nullptr, nullptr, GLOWING_PICTURE, token_var(TOKEN_DISTANCE), decimal_point, 1);
//                                                 bitmap position   layers   failure              flags             horizontal      vertical
ELEMENT_MOVING_IMAGE_T distance_tenths =  moving_image(2370, {70, 54},  nullptr, hide_on_nav_failure, GLOWING_FILTERED, NO_MOVING_AXIS, distance_axis<DISTANCE_TENTHS>);
ELEMENT_MOVING_IMAGE_T distance_units =   moving_image(2370, {52, 54},  nullptr, hide_on_nav_failure, GLOWING_FILTERED, NO_MOVING_AXIS, distance_axis<DISTANCE_UNITS>);
ELEMENT_MOVING_IMAGE_T distance_tens =    moving_image(2370, {37, 54},  nullptr, hide_on_nav_failure, GLOWING_FILTERED, NO_MOVING_AXIS, distance_axis<DISTANCE_TENS>);
//                                  bitmap position    layers   failure  flags            source                             callback          pictures
ELEMENT_ICON_T distance_warning = icon(2350, {37, 65},   nullptr, nullptr, GLOWING_PICTURE, token_var(TOKEN_LATERAL_VALID),     distance_flag,    1);
ELEMENT_ICON_T lateral_warning =  icon(2290, {282, 112}, nullptr, nullptr, GLOWING_PICTURE, token_var(TOKEN_LATERAL_VALID),     lateral_flag,     2);
ELEMENT_ICON_T glide_warning =    icon(2320, {38, 112},  nullptr, nullptr, GLOWING_PICTURE, token_var(TOKEN_GLIDE_SLOPE_VALID), glide_slope_flag, 1);
ELEMENT_ICON_T heading_warning =  icon(2300, {120, 37},  nullptr, nullptr, GLOWING_PICTURE, token_var(TOKEN_HEADING_FLAG_CAUSE), heading_flag,  1);
//                                          bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T bezel = static_image(2360,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
//                                     bitmap pivot       hub       layers   failure  flags             source                             callback scale
ELEMENT_NEEDLE_T course_knob =  needle(2280,  {264, 258}, {22, 22}, nullptr, nullptr, FILTERED_PICTURE, token_var(TOKEN_COURSE),           nullptr, scale_of(course_knob_dial));
ELEMENT_NEEDLE_T heading_knob = needle(2270,  {65, 258},  {22, 22}, nullptr, nullptr, FILTERED_PICTURE, token_var(TOKEN_SELECTED_HEADING), nullptr, scale_of(heading_knob_dial));
// clang-format on

// clang-format off
constexpr ELEMENT_HEADER** face_layers =
    chain<card, heading_bug, bearing_1_ptr, bearing_2_ptr, course_ptr, to_from, deviation_bar,
          glide_slope_pointer, course_hundreds, course_tens, course_units, distance_point,
          distance_tenths, distance_units, distance_tens, distance_warning, lateral_warning,
          glide_warning, heading_warning, bezel, course_knob, heading_knob>;
//                                         bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(2210,  ORIGIN,  face_layers, nullptr, PLAIN_PICTURE);
// clang-format on

// Each knob: its left half turns down, its right half up, repeating while held.
// clang-format off
MOUSERECT hsi_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_HSI),
      mouse_parent({43, 236, 44, 44}, HELP_HEADING_KNOB),
        mouse_child({.box = {0, 0, 22, 44},  .cursor = CURSOR_DOWNARROW, .flags = MOUSE_STEPPING, .event = EVENT_HEADING_BUG_DOWN}),
        mouse_child({.box = {22, 0, 22, 44}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_STEPPING, .event = EVENT_HEADING_BUG_UP}),
      MOUSE_END_PARENT,
      mouse_parent({242, 236, 44, 44}, HELP_COURSE_KNOB),
        mouse_child({.box = {0, 0, 22, 44},  .cursor = CURSOR_DOWNARROW, .flags = MOUSE_STEPPING, .event = EVENT_COURSE_DOWN}),
        mouse_child({.box = {22, 0, 22, 44}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_STEPPING, .event = EVENT_COURSE_UP}),
      MOUSE_END_PARENT,
      mouse_parent({37, 54, 44, 33}, HELP_DISTANCE),
      MOUSE_END_PARENT,
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_HSI = gauge_320("HSI", 120, &face.header, hsi_mouse, nullptr);
