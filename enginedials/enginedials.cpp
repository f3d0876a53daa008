// Engine dials: N1, N2 and EGT for four engines, each a needle over its scale
// with a counter of icon digits; the N1 dials add a throttle pointer and a
// reference bug set by a knob. The four dials of a kind differ only in their
// tokens and, for N1, in the engine whose bug they use.
#include <iterator>

#include "host/element_routines.h"
#include "host/module_records.h"
#include "host/table_shapes.h"

namespace {

enum { ENGINES = 4 };
enum : uint32_t { BUG_MAX = 110, KNOB_FRAMES = 16 };
enum : int32_t { BLANK = 10 };  // the digit picture showing nothing

// Per engine: the N1 reference bug in percent and the knob picture showing.
uint32_t n1_bug[ENGINES] = {0, 0, 0, 0};
uint32_t knob_frame[ENGINES] = {0, 0, 0, 0};

// Counter digits of the dial being updated: its first digit element splits the
// value, the next ones read the parts (the host updates a dial's chain in order).
int32_t tenths = 0, units = 0, tens = 0, hundreds_pic = BLANK;
int32_t egt_units = 0, egt_tens = 0, egt_hundreds = 0, thousands_pic = BLANK;

// A value below lo, or not a number, shows lo.
double clamp(double v, double lo, double hi) {
  if (!(v > lo)) return lo;
  return v > hi ? hi : v;
}

// Whole part of a non-negative value as a counter sees it; beyond 32 bits the
// counter saturates.
uint32_t counter_whole(double v) {
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(v);
}

double celsius_of_rankine(double rankine) { return (rankine - 459.67 - 32) * 0.5555555555555556; }

double icon_value(ELEMENT_HEADER* element) {
  return element_as<ELEMENT_ICON_T>(element).source_var.var_value.n;
}

double needle_value(ELEMENT_HEADER* element) {
  return element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n;
}

// N1 and N2 counters: percent to tenths, rounded half up; the hundreds place
// shows 1 from 99.95 on.
double GAUGE_CALL n_digits(ELEMENT_HEADER* element) {
  double v = icon_value(element);
  uint32_t a = counter_whole(v * 100);
  if (a % 10 >= 5) a += 10;
  tenths = int32_t(a / 10 % 10);
  units = int32_t(a / 100 % 10);
  tens = int32_t(a / 1000 % 10);
  hundreds_pic = v >= 99.95 ? 1 : BLANK;
  return tenths;
}
double GAUGE_CALL n_units(ELEMENT_HEADER*) { return units; }
double GAUGE_CALL n_tens(ELEMENT_HEADER*) { return hundreds_pic == 1 || tens != 0 ? tens : BLANK; }
double GAUGE_CALL n_hundreds(ELEMENT_HEADER*) { return hundreds_pic; }

// EGT counter: whole degrees Celsius, rounded half up; at 0 or below one 0.
double GAUGE_CALL egt_digits(ELEMENT_HEADER* element) {
  double c = celsius_of_rankine(icon_value(element));
  uint32_t n = counter_whole(c);
  if (c - n >= 0.5) ++n;
  egt_units = int32_t(n % 10);
  egt_tens = int32_t(n / 10 % 10);
  egt_hundreds = int32_t(n / 100 % 10);
  thousands_pic = n >= 1000 ? 1 : BLANK;
  return egt_units;
}
double GAUGE_CALL egt_tens_digit(ELEMENT_HEADER*) {
  return thousands_pic == 1 || egt_hundreds != 0 || egt_tens != 0 ? egt_tens : BLANK;
}
double GAUGE_CALL egt_hundreds_digit(ELEMENT_HEADER*) {
  return thousands_pic == 1 || egt_hundreds != 0 ? egt_hundreds : BLANK;
}
double GAUGE_CALL egt_thousands(ELEMENT_HEADER*) { return thousands_pic; }

double GAUGE_CALL n_needle(ELEMENT_HEADER* element) { return clamp(needle_value(element), 0, 110); }
double GAUGE_CALL lever_needle(ELEMENT_HEADER* element) {
  return clamp(needle_value(element), 0, 15360);
}
double GAUGE_CALL egt_needle(ELEMENT_HEADER* element) {
  return clamp(celsius_of_rankine(needle_value(element)), 0, 1000);
}

// The bug's callbacks and knob areas, one set per engine.
template <int ENGINE>
double GAUGE_CALL bug_needle(ELEMENT_HEADER*) {
  return n1_bug[ENGINE];
}
template <int ENGINE>
double GAUGE_CALL bug_knob(ELEMENT_HEADER*) {
  return knob_frame[ENGINE];
}
template <int ENGINE, uint32_t PLACE>
double GAUGE_CALL bug_drum(ELEMENT_HEADER*) {
  return n1_bug[ENGINE] / PLACE % 10;
}
double GAUGE_CALL drum_column(ELEMENT_HEADER*) { return 1; }

template <int ENGINE>
int32_t GAUGE_CALL bug_down(MOUSE_POINT*, uint32_t) {
  if (n1_bug[ENGINE] > 0) {
    --n1_bug[ENGINE];
    knob_frame[ENGINE] = (knob_frame[ENGINE] + KNOB_FRAMES - 1) % KNOB_FRAMES;
  }
  return 1;
}
template <int ENGINE>
int32_t GAUGE_CALL bug_up(MOUSE_POINT*, uint32_t) {
  if (n1_bug[ENGINE] < BUG_MAX) {
    ++n1_bug[ENGINE];
    knob_frame[ENGINE] = (knob_frame[ENGINE] + 1) % KNOB_FRAMES;
  }
  return 1;
}

const FAILURE_RECORD digit_failures[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_NO_DRAW),
                                         on_failure(FAILURE_AVIONICS, FAIL_ACTION_FREEZE),
                                         on_failure(FAILURE_ENGINE, FAIL_ACTION_ZERO), FAILURE_END};
const FAILURE_RECORD needle_failures[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_ZERO),
                                          on_failure(FAILURE_AVIONICS, FAIL_ACTION_FREEZE),
                                          on_failure(FAILURE_ENGINE, FAIL_ACTION_ZERO),
                                          FAILURE_END};

// Value-to-point tables; the host writes each row's angle at install. Needles
// sharing a table share its pivot.
// clang-format off
//                      point        value
SCALE_POINT n1_scale[] = {{{49, 182}, 0, 0},    {{43, 147}, 10, 0},  {{49, 113}, 20, 0},
                          {{67, 82}, 30, 0},    {{94, 59}, 40, 0},   {{128, 48}, 50, 0},
                          {{164, 48}, 60, 0},   {{197, 60}, 70, 0},  {{224, 82}, 80, 0},
                          {{243, 113}, 90, 0},  {{247, 148}, 100, 0}, {{241, 183}, 110, 0}};
// The throttle lever on the N1 scale: 1449.984 at the 30 % mark, 15360 at 110 %.
SCALE_POINT lever_scale[] = {
    {{56, 101}, 0, 0},          {{57, 100}, 63.8976, 0},    {{58, 97}, 296.223, 0},
    {{60, 94}, 536.9856, 0},    {{62, 91}, 768.41, 0},      {{64, 88}, 1000.7675, 0},
    {{65, 85}, 1239.6544, 0},   {{67, 82}, 1449.984, 0},    {{80, 70}, 2190.8621, 0},
    {{94, 59}, 2944.205, 0},    {{111, 53}, 3683.0602, 0},  {{128, 48}, 4430.4428, 0},
    {{146, 46}, 5231.7893, 0},  {{164, 48}, 6032.2133, 0},  {{181, 52}, 6817.1042, 0},
    {{197, 61}, 7789.0205, 0},  {{212, 70}, 8591.36, 0},    {{224, 82}, 9329.0181, 0},
    {{235, 98}, 10048.307, 0},  {{243, 113}, 10739.0052, 0}, {{246, 130}, 11776.819, 0},
    {{247, 148}, 12992.512, 0}, {{246, 165}, 14080.41, 0},  {{241, 183}, 15360, 0},
    {{235, 195}, 16384, 0}};
SCALE_POINT n2_scale[] = {{{22, 185}, 0, 0},   {{14, 141}, 10, 0},   {{22, 99}, 20, 0},
                          {{43, 60}, 30, 0},   {{77, 31}, 40, 0},    {{119, 16}, 50, 0},
                          {{162, 16}, 60, 0},  {{204, 31}, 70, 0},   {{238, 59}, 80, 0},
                          {{259, 98}, 90, 0},  {{267, 141}, 100, 0}, {{259, 183}, 110, 0}};
// Degrees Celsius.
SCALE_POINT egt_scale[] = {{{21, 183}, 0, 0},    {{13, 136}, 100, 0}, {{23, 91}, 200, 0},
                           {{49, 51}, 300, 0},   {{90, 24}, 400, 0},  {{139, 14}, 500, 0},
                           {{187, 24}, 600, 0},  {{227, 53}, 700, 0}, {{253, 93}, 800, 0},
                           {{262, 139}, 900, 0}, {{253, 183}, 1000, 0}};
// clang-format on

// Each dial's tokens and gauge names.
struct EngineDials {
  const char* n1_name;
  const char* n2_name;
  const char* egt_name;
  uint32_t n1;     // percent
  uint32_t lever;  // throttle lever, 0 .. 16384
  uint32_t n2;     // percent
  uint32_t egt;    // degrees Rankine
};

// ORDER: engine 1 to 4.
// N1      N2      EGT      N1   lever N2   EGT
constexpr EngineDials engines[] = {
    {"N1_1", "N2_1", "EGT_1", 624, 128, 625, 567},
    {"N1_2", "N2_2", "EGT_2", 643, 163, 644, 577},
    {"N1_3", "N2_3", "EGT_3", 662, 198, 663, 587},
    {"N1_4", "N2_4", "EGT_4", 681, 233, 682, 597},
};
static_assert(std::size(engines) == ENGINES, "one row per engine");

constexpr bool rows_in_engine_order() {
  for (int e = 0; e < ENGINES; ++e) {
    char digit = char('1' + e);
    if (engines[e].n1_name[3] != digit || engines[e].n2_name[3] != digit ||
        engines[e].egt_name[4] != digit)
      return false;
  }
  return true;
}
static_assert(rows_in_engine_order(), "rows in engine order");

constexpr PIXPOINT N1_PIVOT = {145, 145};
constexpr PIXPOINT N2_PIVOT = {140, 140};
constexpr PIXPOINT EGT_PIVOT = {138, 137};
constexpr uint32_t DIGIT_PICTURES = 11;  // 0 .. 9 and blank

// A bug drum strip: one column, the digit of its place on the vertical axis.
template <int ENGINE, uint32_t PLACE>
constexpr MOVING_AXIS bug_drum_axis = moving_axis(axis(NO_VAR, bug_drum<ENGINE, PLACE>, 0), 0,
                                                  PLACE == 100 ? 1 : 10);
constexpr MOVING_AXIS DRUM_COLUMN = moving_axis(axis(NO_VAR, drum_column, 0), 0, 0);

// A percent counter: hundreds, tens, units and tenths digit icons and the
// decimal point, drawn in that order over the element BELOW. The tenths
// icon reads TOKEN and splits it for the others (see n_digits).
enum DigitPlace { HUNDREDS, TENS, UNITS, TENTHS, DIGIT_PLACES };

struct PercentCounter {
  uint32_t digit_bitmap;
  uint32_t point_bitmap;
  int32_t digit_x[DIGIT_PLACES];  // ORDER: DigitPlace
  int32_t digit_y;
  PIXPOINT point;
};
constexpr PercentCounter N1_COUNTER = {.digit_bitmap = 2000,
                                       .point_bitmap = 2100,
                                       .digit_x = {96, 118, 140, 170},
                                       .digit_y = 196,
                                       .point = {162, 222}};
constexpr PercentCounter N2_COUNTER = {.digit_bitmap = 2200,
                                       .point_bitmap = 2300,
                                       .digit_x = {83, 108, 133, 165},
                                       .digit_y = 194,
                                       .point = {158, 225}};

template <const PercentCounter& C, DigitPlace PLACE, ELEMENT_HEADER** LAYERS, uint32_t TOKEN,
          ELEMENT_CALLBACK CALLBACK>
ELEMENT_ICON_T counter_digit = icon(C.digit_bitmap, {C.digit_x[PLACE], C.digit_y}, LAYERS,
                                    digit_failures, LAMP_PICTURE, token_var(TOKEN), CALLBACK,
                                    DIGIT_PICTURES);

template <const PercentCounter& C, uint32_t TOKEN, auto& BELOW>
constexpr ELEMENT_ICON_T& counter_hundreds =
    counter_digit<C, HUNDREDS, chain<BELOW>, 0, n_hundreds>;
template <const PercentCounter& C, uint32_t TOKEN, auto& BELOW>
constexpr ELEMENT_ICON_T& counter_tens =
    counter_digit<C, TENS, chain<counter_hundreds<C, TOKEN, BELOW>>, 0, n_tens>;
template <const PercentCounter& C, uint32_t TOKEN, auto& BELOW>
constexpr ELEMENT_ICON_T& counter_units =
    counter_digit<C, UNITS, chain<counter_tens<C, TOKEN, BELOW>>, 0, n_units>;
template <const PercentCounter& C, uint32_t TOKEN, auto& BELOW>
constexpr ELEMENT_ICON_T& counter_tenths =
    counter_digit<C, TENTHS, chain<counter_units<C, TOKEN, BELOW>>, TOKEN, n_digits>;
template <const PercentCounter& C, uint32_t TOKEN, auto& BELOW>
ELEMENT_STATIC_IMAGE_T counter_point = static_image(C.point_bitmap, C.point,
                                                    chain<counter_tenths<C, TOKEN, BELOW>>,
                                                    digit_failures, LAMP_PICTURE);

// One N1 dial per engine. Each element is the only child of the one drawn
// below it, so they are written from the top of the drawing (the needle)
// down to the background.
// clang-format off
//                                                        bitmap pivot     hub       layers               failure          flags             source                       callback       scale                  max_degrees_per_tick
template <int E> ELEMENT_NEEDLE_T n1_needle =      needle(1020,  N1_PIVOT, {21, 10}, nullptr,             needle_failures, GLOWING_FILTERED, token_var(engines[E].n1),    n_needle,      scale_of(n1_scale),    6);
template <int E> ELEMENT_NEEDLE_T n1_lever =       needle(1030,  N1_PIVOT, {21, 10}, chain<n1_needle<E>>, needle_failures, GLOWING_FILTERED, token_var(engines[E].lever), lever_needle,  scale_of(lever_scale), 6);
template <int E> ELEMENT_NEEDLE_T n1_bug_pointer = needle(1040,  N1_PIVOT, {8, 16},  chain<n1_lever<E>>,  nullptr,         GLOWING_FILTERED, NO_VAR,                      bug_needle<E>, scale_of(n1_scale),    6);
//                                             bitmap position  layers                    failure          flags          source  callback     pictures
template <int E> ELEMENT_ICON_T n1_knob = icon(1050,  {236, 1}, chain<n1_bug_pointer<E>>, needle_failures, PLAIN_PICTURE, NO_VAR, bug_knob<E>, KNOB_FRAMES);
//                                                                      bitmap position   layers                      failure  flags            horizontal   vertical
template <int E> ELEMENT_MOVING_IMAGE_T n1_hundreds_drum = moving_image(1100,  {117, 81}, chain<n1_knob<E>>,          nullptr, GLOWING_PICTURE, DRUM_COLUMN, bug_drum_axis<E, 100>);
template <int E> ELEMENT_MOVING_IMAGE_T n1_tens_drum =     moving_image(1110,  {134, 81}, chain<n1_hundreds_drum<E>>, nullptr, GLOWING_PICTURE, DRUM_COLUMN, bug_drum_axis<E, 10>);
template <int E> ELEMENT_MOVING_IMAGE_T n1_units_drum =    moving_image(1120,  {151, 81}, chain<n1_tens_drum<E>>,     nullptr, GLOWING_PICTURE, DRUM_COLUMN, bug_drum_axis<E, 1>);
//                                                                   bitmap position  layers                                                             failure  flags
template <int E> ELEMENT_STATIC_IMAGE_T n1_face =       static_image(1010,  {40, 44}, chain<counter_point<N1_COUNTER, engines[E].n1, n1_units_drum<E>>>, nullptr, IMAGE_TRANSPARENT | IMAGE_GLOWING);
template <int E> ELEMENT_STATIC_IMAGE_T n1_background = static_image(1000,  ORIGIN,   chain<n1_face<E>>,                                                 nullptr, IMAGE_TRANSPARENT | IMAGE_BLENDED);
// clang-format on

// The bug knob's halves, one pair per engine.
// clang-format off
template <int E>
MOUSERECT n1_mouse[] = {
    mouse_parent({0, 0, 289, 282}, 43809),
    mouse_child({.box = {236, 1, 22, 45}, .cursor = CURSOR_DOWNARROW, .flags = MOUSE_STEPPING, .function = bug_down<E>}),
    mouse_child({.box = {259, 1, 22, 45}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_STEPPING, .function = bug_up<E>}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

// One N2 dial per engine, from the needle down to the background.
// clang-format off
//                                                   bitmap pivot     hub       layers   failure          flags             source                    callback  scale               max_degrees_per_tick
template <int E> ELEMENT_NEEDLE_T n2_needle = needle(1220,  N2_PIVOT, {19, 19}, nullptr, needle_failures, GLOWING_FILTERED, token_var(engines[E].n2), n_needle, scale_of(n2_scale), 6);
//                                                                   bitmap position  layers                                                         failure  flags
template <int E> ELEMENT_STATIC_IMAGE_T n2_face =       static_image(1210,  {14, 14}, chain<counter_point<N2_COUNTER, engines[E].n2, n2_needle<E>>>, nullptr, IMAGE_TRANSPARENT | IMAGE_GLOWING);
template <int E> ELEMENT_STATIC_IMAGE_T n2_background = static_image(1200,  ORIGIN,   chain<n2_face<E>>,                                             nullptr, IMAGE_TRANSPARENT | IMAGE_BLENDED);
// clang-format on

// One EGT dial per engine, from the needle down to the background.
// clang-format off
//                                                            bitmap pivot      hub     layers   failure          flags             source                     callback    scale                max_degrees_per_tick
template <int E> ELEMENT_NEEDLE_T egt_needle_element = needle(120,   EGT_PIVOT, {6, 8}, nullptr, needle_failures, GLOWING_FILTERED, token_var(engines[E].egt), egt_needle, scale_of(egt_scale), 9);
//                                                         bitmap position    layers                         failure         flags         source                     callback            pictures
template <int E> ELEMENT_ICON_T egt_thousands_digit = icon(2200,  {80, 192},  chain<egt_needle_element<E>>,  digit_failures, LAMP_PICTURE, NO_VAR,                    egt_thousands,      DIGIT_PICTURES);
template <int E> ELEMENT_ICON_T egt_hundreds_icon =   icon(2200,  {107, 192}, chain<egt_thousands_digit<E>>, digit_failures, LAMP_PICTURE, NO_VAR,                    egt_hundreds_digit, DIGIT_PICTURES);
template <int E> ELEMENT_ICON_T egt_tens_icon =       icon(2200,  {134, 192}, chain<egt_hundreds_icon<E>>,   digit_failures, LAMP_PICTURE, NO_VAR,                    egt_tens_digit,     DIGIT_PICTURES);
template <int E> ELEMENT_ICON_T egt_units_icon =      icon(2200,  {161, 192}, chain<egt_tens_icon<E>>,       digit_failures, LAMP_PICTURE, token_var(engines[E].egt), egt_digits,         DIGIT_PICTURES);
//                                                                    bitmap position  layers                    failure  flags
template <int E> ELEMENT_STATIC_IMAGE_T egt_face =       static_image(110,   {12, 13}, chain<egt_units_icon<E>>, nullptr, IMAGE_TRANSPARENT | IMAGE_GLOWING);
template <int E> ELEMENT_STATIC_IMAGE_T egt_background = static_image(100,   ORIGIN,   chain<egt_face<E>>,       nullptr, IMAGE_TRANSPARENT);
// clang-format on

// Every dial names the same routines, which hand over N1_1's elements; the
// host handles 0x320 elements itself and does not call them.
ELEMENT_ROUTINES(dial, &n1_background<0>.header)

constexpr GAUGEHDR dial_gauge(const char* name, uint32_t size_mm, ELEMENT_HEADER* background,
                              MOUSERECT* mouse) {
  return gauge_header(GAUGE_HEADER_VERSION_320, name, size_mm, background, mouse, nullptr,
                      ELEMENT_ROUTINE_NAMES(dial));
}

// The N2 and EGT dials carry only their tooltip; the host copies the list for
// each placement.
// clang-format off
//                                               name                 size background                 mouse
template <int E> GAUGEHDR n1_gauge =  dial_gauge(engines[E].n1_name,  289, &n1_background<E>.header,  n1_mouse<E>);
template <int E> GAUGEHDR n2_gauge =  dial_gauge(engines[E].n2_name,  282, &n2_background<E>.header,  tooltip_mouse<43810, PIXBOX{0, 0, 281, 281}>);
template <int E> GAUGEHDR egt_gauge = dial_gauge(engines[E].egt_name, 275, &egt_background<E>.header, tooltip_mouse<43805, PIXBOX{0, 0, 274, 274}>);
// clang-format on

}  // namespace

MODULE_RECORDS(0x800, &n1_gauge<0>, &n1_gauge<1>, &n1_gauge<2>, &n1_gauge<3>, &n2_gauge<0>,
               &n2_gauge<1>, &n2_gauge<2>, &n2_gauge<3>, &egt_gauge<0>, &egt_gauge<1>,
               &egt_gauge<2>, &egt_gauge<3>)
