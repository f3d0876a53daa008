// Engine pressure ratio, one gauge per engine: the EPR pointer, a target bug
// with its pointer, three rolling digit drums that read the bug, and the knob
// that sets it. The panel can preset the bug with "EPR_BUG_<number>". The
// four gauges are one definition instantiated per engine; each keeps its own
// bug, which all placements of that gauge share.
#include "main_instruments/frame/drum.h"
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/params.h"
#include "main_instruments/frame/table_order.h"

namespace {

enum { ENGINES = 4 };

// Engine pressure ratio (dimensionless). ORDER: engine 1 to 4.
constexpr uint32_t epr_tokens[] = {630, 649, 668, 687};
constexpr const char* gauge_names[] = {"Pressure_Ratio_1", "Pressure_Ratio_2", "Pressure_Ratio_3",
                                       "Pressure_Ratio_4"};
static_assert(row_count(epr_tokens) == ENGINES && row_count(gauge_names) == ENGINES,
              "one token and one name an engine");

constexpr double BUG_LOWEST = 1.0;
constexpr double BUG_HIGHEST = 2.5;
constexpr double BUG_STEP = 0.01;
// A preset is taken as written, out-of-range values included, up to a size
// the dial and drums can still draw; a number beyond it (a hundred digits,
// 1e308, an overflow to infinity) means the end of the knob on its side.
constexpr double PRESET_REACH = 1000.0;
// The drums turn on during the last step below a carry, so a bug a rounding
// error short of a whole hundredth still shows its digit.
constexpr double DRUM_STEP = 0.01;

enum DrumIndex { UNITS, TENTHS, HUNDREDTHS, DRUM_COUNT };

// ORDER: DrumIndex.
// clang-format off
//                             place  band
constexpr DrumRule drum_rules[] = {{1.0,  DRUM_STEP},
                                   {0.1,  DRUM_STEP},
                                   {0.01, DRUM_STEP}};
// clang-format on
static_assert(row_count(drum_rules) == DRUM_COUNT, "one rule per drum");

// Each gauge's bug, shared by its placements; 1.0 at load.
template <int E>
double epr_bug = 1.0;

double preset_within_reach(double preset) {
  if (preset > PRESET_REACH) return BUG_HIGHEST;
  if (preset < -PRESET_REACH) return BUG_LOWEST;
  return preset;
}

template <int E>
void GAUGE_CALL epr_callback(GAUGEHDR* gauge, int32_t service_id, uintptr_t) {
  double preset = 0.0;
  if (service_id == SERVICE_INSTALL && param_read_number(gauge, "EPR_BUG_", &preset))
    epr_bug<E> = preset_within_reach(preset);
}

// One knob step of the bug: an increase stops at the highest bug, a decrease
// at the lowest.
template <int E, int DIRECTION>
int32_t GAUGE_CALL bug_step(MOUSE_POINT*, uint32_t) {
  double& bug = epr_bug<E>;
  bug += DIRECTION * BUG_STEP;
  if (DIRECTION > 0 && bug > BUG_HIGHEST) bug = BUG_HIGHEST;
  if (DIRECTION < 0 && bug < BUG_LOWEST) bug = BUG_LOWEST;
  return 1;
}

template <int E>
double GAUGE_CALL bug_shown(ELEMENT_HEADER*) {
  return epr_bug<E>;
}

template <int E, DrumIndex D>
double GAUGE_CALL drum_shown(ELEMENT_HEADER*) {
  return drum_reading(epr_bug<E>, drum_rules[D]);
}

// A drum's horizontal range words carry its place value and band as data:
// with no horizontal source they move nothing. Its vertical axis reads the bug.
template <DrumIndex D>
constexpr MOVING_AXIS drum_constants = moving_axis(NO_AXIS, drum_rules[D].place,
                                                   drum_rules[D].band);
template <int E, DrumIndex D>
constexpr MOVING_AXIS bug_drum = drum_axis(NO_VAR, drum_shown<E, D>, drum_rules[D]);

// clang-format off
//                      point       EPR  angle
SCALE_POINT epr_dial[] = {{{267, 151}, 1.0, 0},
                          {{40, 151},  1.8, 0},
                          {{65, 68},   2.0, 0},
                          {{144, 35},  2.2, 0},
                          {{256, 93},  2.5, 0}};
// Half a turn per 0.06; the slope carries on beyond both rows.
//                       point       EPR   angle
SCALE_POINT knob_dial[] = {{{32, 252}, 1.00, 0},
                           {{32, 272}, 1.06, 0}};
// clang-format on

const FAILURE_RECORD pointer_failures[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_FREEZE),
                                           on_failure(FAILURE_ENGINE, FAIL_ACTION_NONE),
                                           FAILURE_END};

// One gauge's elements, each the only child of the one below it, so they are
// written from the top of the drawing (the knob) down to the face.
// clang-format off
//                                                        bitmap pivot       hub       layers               failure           flags             source                   callback      scale
template <int E> ELEMENT_NEEDLE_T bug_knob =       needle(1490,  {32, 262},  {29, 29}, nullptr,             nullptr,          FILTERED_PICTURE, NO_VAR,                  bug_shown<E>, scale_of(knob_dial));
//                                                              bitmap position layers              failure  flags
template <int E> ELEMENT_STATIC_IMAGE_T cover = static_image(1420,  ORIGIN,  chain<bug_knob<E>>, nullptr, PLAIN_PICTURE);
//                                                        bitmap pivot       hub       layers               failure           flags             source                   callback      scale
template <int E> ELEMENT_NEEDLE_T epr_pointer =    needle(1470,  {150, 150}, {34, 34}, chain<cover<E>>,     pointer_failures, GLOWING_FILTERED, token_var(epr_tokens[E]), nullptr,      scale_of(epr_dial));
template <int E> ELEMENT_NEEDLE_T bug_pointer =    needle(1480,  {150, 150}, {0, 11},  chain<epr_pointer<E>>, nullptr,        GLOWING_FILTERED, NO_VAR,                  bug_shown<E>, scale_of(epr_dial));
//                                                                     bitmap position    layers                     failure  flags             horizontal             vertical
template <int E> ELEMENT_MOVING_IMAGE_T units_drum =      moving_image(1430,  {152, 194}, chain<bug_pointer<E>>,     nullptr, GLOWING_FILTERED, drum_constants<UNITS>,      bug_drum<E, UNITS>);
template <int E> ELEMENT_MOVING_IMAGE_T tenths_drum =     moving_image(1440,  {172, 194}, chain<units_drum<E>>,      nullptr, GLOWING_FILTERED, drum_constants<TENTHS>,     bug_drum<E, TENTHS>);
template <int E> ELEMENT_MOVING_IMAGE_T hundredths_drum = moving_image(1450,  {186, 194}, chain<tenths_drum<E>>,     nullptr, GLOWING_FILTERED, drum_constants<HUNDREDTHS>, bug_drum<E, HUNDREDTHS>);
//                                                            bitmap position layers                    failure  flags
template <int E> ELEMENT_STATIC_IMAGE_T face = static_image(1410,  ORIGIN,  chain<hundredths_drum<E>>, nullptr, GLOWING_PICTURE);
// clang-format on

// The knob's halves inside its own area over the knob: left decreases, right
// increases, both repeating while held. No tooltip.
// clang-format off
template <int E>
MOUSERECT epr_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_parent({3, 233, 58, 58}, 0),
    mouse_child({.box = {0, 0, 29, 58},  .cursor = CURSOR_DOWNARROW, .flags = MOUSE_STEPPING, .function = bug_step<E, -1>}),
    mouse_child({.box = {29, 0, 29, 58}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_STEPPING, .function = bug_step<E, +1>}),
    MOUSE_END_PARENT,
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

template <int E>
constexpr GAUGEHDR epr_gauge = gauge_320(gauge_names[E], 100, &face<E>.header, epr_mouse<E>,
                                         epr_callback<E>);

}  // namespace

GAUGEHDR gauge_Pressure_Ratio_1 = epr_gauge<0>;
GAUGEHDR gauge_Pressure_Ratio_2 = epr_gauge<1>;
GAUGEHDR gauge_Pressure_Ratio_3 = epr_gauge<2>;
GAUGEHDR gauge_Pressure_Ratio_4 = epr_gauge<3>;
