// asi: an airspeed indicator with a target-speed marker set by a knob at its
// lower right. The target lives in the module only: it steers nothing, and all
// placements share it.
#include "host/element_routines.h"
#include "host/module_records.h"
#include "host/table_shapes.h"

namespace {

enum : uint32_t { INDICATED_AIRSPEED = 0x3d };

const double TARGET_MIN = 80, TARGET_MAX = 400;  // knots
const double SHOWN_MAX = 500;                    // knots
const double KNOB_STEP = 4, KNOB_LAST = 359;     // degrees

double target_speed = 80.0;   // knots, whole
double knob_angle = 0.0;      // degrees, 0 .. 359
double shown_airspeed = 0.0;  // knots, 0 .. 500
MODULE_VAR airspeed = token_var(INDICATED_AIRSPEED);
// Bound to "target_airspeed" at initialise; nothing reads or writes it.
MODULE_VAR target_airspeed = NO_VAR;

double GAUGE_CALL marker_value(ELEMENT_HEADER*) { return target_speed; }

// Above 500 shows 500; below 0 or not a number shows 0.
double GAUGE_CALL pointer_value(ELEMENT_HEADER*) {
  host().lookup_var(&airspeed);
  shown_airspeed = airspeed.var_value.n;
  if (shown_airspeed > SHOWN_MAX) shown_airspeed = SHOWN_MAX;
  if (!(shown_airspeed >= 0)) shown_airspeed = 0;
  return shown_airspeed;
}

double GAUGE_CALL knob_value(ELEMENT_HEADER*) { return knob_angle; }

// The knob's wrap is not a whole turn: left from 0 gives 359, right from 356
// on gives 0.
int32_t GAUGE_CALL knob_left(MOUSE_POINT*, uint32_t) {
  knob_angle = knob_angle - KNOB_STEP < 0 ? KNOB_LAST : knob_angle - KNOB_STEP;
  target_speed = target_speed < TARGET_MAX ? target_speed + 1 : TARGET_MAX;
  return 0;
}

int32_t GAUGE_CALL knob_right(MOUSE_POINT*, uint32_t) {
  knob_angle = knob_angle + KNOB_STEP > KNOB_LAST ? 0 : knob_angle + KNOB_STEP;
  target_speed = target_speed > TARGET_MIN ? target_speed - 1 : TARGET_MIN;
  return 0;
}

void GAUGE_CALL asi_callback(GAUGEHDR*, int32_t service_id, uintptr_t) {
  if (service_id == SERVICE_PRE_INITIALIZE)
    host().initialize_var_by_name(&target_airspeed, "target_airspeed");
}

const FAILURE_RECORD needle_failures[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_ZERO),
                                          FAILURE_END};

// Knots to points about the pivot (139,146); bearings 357.8, 3.2, 30.7, 114.2,
// 333.2 and 349.3 degrees.
// clang-format off
//                          point       knots angle
SCALE_POINT dial_scale[] = {{{134, 16},  0,   0},
                            {{146, 21},  60,  0},
                            {{205, 35},  80,  0},
                            {{248, 195}, 140, 0},
                            {{86, 41},   400, 0},
                            {{116, 24},  500, 0}};
// clang-format on

// Each element is the only child of the one drawn below it, so they are
// written from the top of the drawing (the knob) down to the background.
// clang-format off
//                                bitmap pivot       hub       layers          failure          flags             source  callback       scale
ELEMENT_NEEDLE_T knob =    needle(4102,  {250, 252}, {21, 21}, nullptr,        nullptr,         FILTERED_PICTURE, NO_VAR, knob_value,    NO_SCALE);
ELEMENT_NEEDLE_T pointer = needle(4099,  {139, 146}, {0, 7},   chain<knob>,    needle_failures, GLOWING_FILTERED, NO_VAR, pointer_value, scale_of(dial_scale));
ELEMENT_NEEDLE_T marker =  needle(4100,  {139, 146}, {0, 10},  chain<pointer>, needle_failures, GLOWING_FILTERED, NO_VAR, marker_value,  scale_of(dial_scale));
//                         bitmap position  layers         failure  flags            source  callback pictures
ELEMENT_ICON_T face = icon(4098,  {14, 20}, chain<marker>, nullptr, GLOWING_PICTURE, NO_VAR, nullptr, 1);
//                                               bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T background = static_image(4097,  ORIGIN,  chain<face>, nullptr, FILTERED_PICTURE);
// clang-format on

// clang-format off
MOUSERECT asi_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_child({.box = {229, 231, 21, 42}, .cursor = CURSOR_HAND, .flags = MOUSE_STEPPING, .function = knob_left}),
    mouse_child({.box = {250, 231, 21, 42}, .cursor = CURSOR_HAND, .flags = MOUSE_STEPPING, .function = knob_right}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

ELEMENT_ROUTINES(asi, &background.header)

GAUGEHDR gauge_asi = gauge_header(GAUGE_HEADER_VERSION_320, "asi", 38, &background.header,
                                  asi_mouse, asi_callback, ELEMENT_ROUTINE_NAMES(asi));

}  // namespace

MODULE_RECORDS(0x900, &gauge_asi)
