// Airspeed indicator: a lagging speed needle, a second needle for a speed the
// simulator gives in 1/128 kt, and a drum window with the last two digits.
#include <math.h>

#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/shaping.h"

namespace {

enum : uint32_t {
  TOKEN_AIRSPEED = 0x3D,      // knots
  TOKEN_SECOND_SPEED = 0x3F,  // 1/128 knot
  HELP_AIRSPEED = 43778,
};

// The needle follows the airspeed through a first-order lag: each update
// keeps e^(-1/3) of the shown speed and takes the rest from the airspeed.
constexpr LagWeights NEEDLE_LAG = {.kept = 0.7165313105737893, .taken = 0.28346868942621073};
// The dial runs from 0 to 700 kt; the lag takes in a dial's span beyond
// either end, so it comes back from the farthest reading within a hundred
// updates.
constexpr Reach NEEDLE_REACH = {-700.0, 1400.0};
constexpr double SECOND_SPEED_UNITS_PER_KNOT = 128.0;
// The drum shows the speed within its hundred; exactly 100 kt shows 100.
constexpr double DRUM_SPAN = 100.0;

// Module state: the lagging needle's speed, 0 at load.
double lagged_airspeed = 0.0;

double GAUGE_CALL lagged_speed(ELEMENT_HEADER* element) {
  return lag_towards(lagged_airspeed, element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n,
                     NEEDLE_LAG, NEEDLE_REACH);
}

double GAUGE_CALL second_speed(ELEMENT_HEADER* element) {
  return element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n / SECOND_SPEED_UNITS_PER_KNOT;
}

double GAUGE_CALL drum_speed(ELEMENT_HEADER* element) {
  double airspeed = element_as<ELEMENT_MOVING_IMAGE_T>(element).x.source.source_var.var_value.n;
  if (airspeed > DRUM_SPAN) return airspeed - DRUM_SPAN * floor(airspeed / DRUM_SPAN);
  return airspeed;
}

// Both needles share one dial (and pivot); 650 and 700 kt share a point: the stop.
// clang-format off
//                             point      knots angle
SCALE_POINT airspeed_dial[] = {{{149, 43},  0,   0},
                               {{173, 44},  50,  0},
                               {{149, 270}, 350, 0},
                               {{126, 45},  650, 0},
                               {{126, 45},  700, 0}};
// clang-format on

const FAILURE_RECORD zero_on_pitot_failure[] = {on_failure(FAILURE_PITOT, FAIL_ACTION_ZERO),
                                                FAILURE_END};

// Layers over the face, in drawing order.
// clang-format off
//                                         bitmap position   layers   failure                flags             horizontal                                                                 vertical
ELEMENT_MOVING_IMAGE_T drum = moving_image(380,   {104, 85}, nullptr, zero_on_pitot_failure, GLOWING_FILTERED, moving_axis(axis(token_var(TOKEN_AIRSPEED), drum_speed, 0), 0, DRUM_SPAN), NO_MOVING_AXIS);
//                                      bitmap pivot       hub       layers   failure                flags             source                         callback      scale
ELEMENT_NEEDLE_T second_needle = needle(370,   {149, 153}, {35, 13}, nullptr, nullptr,               GLOWING_FILTERED, token_var(TOKEN_SECOND_SPEED), second_speed, scale_of(airspeed_dial));
ELEMENT_NEEDLE_T speed_needle =  needle(360,   {149, 153}, {35, 13}, nullptr, zero_on_pitot_failure, GLOWING_FILTERED, token_var(TOKEN_AIRSPEED),     lagged_speed, scale_of(airspeed_dial));
//                                          bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T glass = static_image(390,   ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
// clang-format on

// clang-format off
constexpr ELEMENT_HEADER** face_layers = chain<drum, second_needle, speed_needle, glass>;
//                                         bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(350,   ORIGIN,  face_layers, nullptr, GLOWING_PICTURE);
// clang-format on

}  // namespace

GAUGEHDR gauge_Airspeed =
    gauge_320("Airspeed", 100, &face.header, tooltip_mouse<HELP_AIRSPEED>, nullptr);
