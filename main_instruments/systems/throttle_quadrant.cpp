// Throttle quadrant: four thrust levers (dragged singly or all together, a
// right click at idle steps an engine's lever event), four reverse levers
// with their reverser lamps, the flap lever with its detents, the speedbrake
// lever, the pitch-trim wheel with its two indicators holding the nose-down
// stop, and the parking brake with its sound.
#include <math.h>

#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/shaping.h"
#include "main_instruments/sound/sound_player.h"

namespace {

enum : uint32_t {
  TOKEN_THRUST_LEVER = 558,   // engine 1's lever, a fraction: 1 full, ~0 idle, negative in reverse
  TOKEN_REVERSE_LEVER = 560,  // engine 1's reverse lever, a fraction, read at install
  TOKEN_REVERSER = 641,       // engine 1's reverser position, a fraction
  TOKEN_PARKING_BRAKE = 323,  // picture index
  TOKEN_SPEEDBRAKE = 325,     // 0 .. 16383
  TOKEN_FLAP_LEVER = 328,     // 0 .. 16383, detents at quarter steps
  TOKEN_PITCH_TRIM = 783,     // radians, negative nose down
  EVENT_THRUST_LEVER = 0x1011C,   // value 0 .. 16384
  EVENT_IDLE_STEP = 0x101AE,      // right click on a lever at idle
  EVENT_REVERSE_LEVER = 0x1017F,  // value 0 .. 16384
  EVENT_FLAPS_UP = 0x100DF,
  EVENT_FLAPS_DOWN = 0x100DE,
  EVENT_SPEEDBRAKE_UP = 0x10210,
  EVENT_SPEEDBRAKE_DOWN = 0x10211,
  EVENT_TRIM_UP = 0x10047,
  EVENT_TRIM_DOWN = 0x1004F,
  EVENT_TRIM_SET = 0x100AA,
  EVENT_PARKING_BRAKE = 0x100D8,
  HELP_THRUST_LEVERS = 43886,
  HELP_REVERSE_LEVERS = 43815,
  HELP_FLAP_LEVER = 43813,
  HELP_SPEEDBRAKE = 44162,
  HELP_TRIM_WHEEL = 43859,
  HELP_TRIM_INDICATOR = 43860,
  HELP_PARKING_BRAKE = 43857,
  WAVE_PARKING_BRAKE = 50,
};

// Engine N's token or event is engine 1's plus (N - 1) strides.
constexpr uint32_t LEVER_TOKEN_STRIDE = 10;
constexpr uint32_t REVERSER_TOKEN_STRIDE = 19;
constexpr uint32_t IDLE_STEP_STRIDE = 5;

constexpr int ENGINES = 4;
constexpr int32_t FLAPS_FULL = 4;
// The lever's travel (0 .. 16383) beyond either end of it.
constexpr Reach FLAP_LEVER_REACH = {-16384.0, 32768.0};
constexpr double LEVER_FULL_SCALE = 16384.0;
// A thrust lever at or below this reads as idle.
constexpr double IDLE = 0.05;
constexpr double REVERSER_LAMP_LIT = 0.01;
// The speedbrake lever shows stowed below this, extended from it on.
constexpr double SPEEDBRAKE_STOWED_BELOW = 100;
// Pitch trim's nose-down stop (radians) and the event value that sets it.
constexpr double TRIM_NOSE_DOWN_STOP = -0.200777;
constexpr uint32_t TRIM_STOP_SETTING = uint32_t(-6282);
// The wheel steps through its three pictures once per 0.375 degrees of trim.
constexpr double TRIM_WHEEL_BIAS = 1.9098593171027443;        // 6 / pi
constexpr double TRIM_WHEEL_CYCLE = 0.006544984694978736;     // pi / 480
constexpr double TRIM_WHEEL_STEP = 0.002181661564992912;      // pi / 1440
constexpr double TRIM_PIXELS_PER_RADIAN = 95.49296585513721;  // 300 / pi

// Module state.
double reverse_lever[ENGINES] = {0, 0, 0, 0};  // ORDER: engines 1 to 4, as last commanded
int32_t flap_detent = 0;                       // 0 .. FLAPS_FULL, the lever's picture
// The quadrant's header as its callback last got it: the levers read their
// areas' heights from its mouse list.
GAUGEHDR* saved_quadrant = nullptr;

GaugeSounds<1> brake_sounds;

constexpr uint32_t engine_token(uint32_t first, uint32_t stride, int engine) {
  return first + stride * uint32_t(engine - 1);
}

double lever_token(uint32_t first, uint32_t stride, int engine) {
  return token_value(engine_token(first, stride, engine));
}

// ---------------------------------------------------------------------------
// Element callbacks.

double GAUGE_CALL thrust_lever_shown(ELEMENT_HEADER* element) {
  double position = element_as<ELEMENT_SPRITE_T>(element).y.source_var.var_value.n;
  return position < 0 ? 0 : position;
}

// The reverse lever where this gauge last put it.
template <int ENGINE>
double GAUGE_CALL reverse_lever_shown(ELEMENT_HEADER*) {
  return reverse_lever[ENGINE - 1];
}

// Lit while the reverser is out, and only with the thrust lever at idle.
template <int ENGINE>
double GAUGE_CALL reverser_lamp(ELEMENT_HEADER* element) {
  if (lever_token(TOKEN_THRUST_LEVER, LEVER_TOKEN_STRIDE, ENGINE) > IDLE) return ICON_NONE;
  return icon_shown_if(element_as<ELEMENT_ICON_T>(element).source_var.var_value.n >=
                       REVERSER_LAMP_LIT);
}

// Near a detent (0, 4096, 8192, 12288, 16383) the lever shows it; between
// the bands, and for a reading outside the lever's reach, it keeps its
// picture. ORDER: each test overrides the ones before.
double GAUGE_CALL flap_lever_picture(ELEMENT_HEADER* element) {
  double v = element_as<ELEMENT_ICON_T>(element).source_var.var_value.n;
  if (!within(v, FLAP_LEVER_REACH)) return flap_detent;
  if (v <= 100) flap_detent = 0;
  if (v >= 4000 && v <= 4200) flap_detent = 1;
  if (v >= 8100 && v <= 8300) flap_detent = 2;
  if (v >= 12200 && v <= 12400) flap_detent = 3;
  if (v > 16300) flap_detent = FLAPS_FULL;
  return flap_detent;
}

// Anywhere out of the stowed band the lever shows extended: the spoilers are out.
double GAUGE_CALL speedbrake_picture(ELEMENT_HEADER* element) {
  double v = element_as<ELEMENT_ICON_T>(element).source_var.var_value.n;
  return v < SPEEDBRAKE_STOWED_BELOW ? 0 : 1;
}

double GAUGE_CALL trim_wheel_picture(ELEMENT_HEADER* element) {
  double v = element_as<ELEMENT_ICON_T>(element).source_var.var_value.n;
  if (!(v > TRIM_NOSE_DOWN_STOP)) return 0;
  return fmod(v + TRIM_WHEEL_BIAS, TRIM_WHEEL_CYCLE) / TRIM_WHEEL_STEP;
}

// At or beyond the nose-down stop the trim is pushed back to it, every update.
double GAUGE_CALL trim_indicator(ELEMENT_HEADER* element) {
  double v = element_as<ELEMENT_SLIDER_T>(element).y.source_var.var_value.n;
  if (!(v <= TRIM_NOSE_DOWN_STOP)) return v;
  host().trigger_key_event(EVENT_TRIM_SET, TRIM_STOP_SETTING);
  return TRIM_NOSE_DOWN_STOP;
}

// ---------------------------------------------------------------------------
// Elements: each the only child of the one drawn below it, written from the
// top of the drawing (the parking brake) down to the quadrant.

constexpr SpriteTexture thrust_texture(int32_t center_x, int engine) {
  return {.center = {center_x, 213},
          .x = axis(NO_VAR, nullptr, 1.0),
          .y = axis(token_var(engine_token(TOKEN_THRUST_LEVER, LEVER_TOKEN_STRIDE, engine)),
                    thrust_lever_shown, 92),
          .rotation = axis(NO_VAR, nullptr, 1.0),
          .scale_x = 1.0,
          .scale_y = 1.0};
}

template <int ENGINE>
constexpr MODULE_VAR reverser = token_var(engine_token(TOKEN_REVERSER, REVERSER_TOKEN_STRIDE,
                                                       ENGINE));

template <int ENGINE>
constexpr AXIS_SOURCE reverse_lever_axis = axis(NO_VAR, reverse_lever_shown<ENGINE>, -88);

// clang-format off
//                                  bitmap position   layers                failure  flags          source                          callback               pictures
ELEMENT_ICON_T parking_brake = icon(4180,  {88, 299}, nullptr,              nullptr, PLAIN_PICTURE, token_var(TOKEN_PARKING_BRAKE), nullptr,               2);
ELEMENT_ICON_T flap_lever =    icon(4130,  {284, 94}, chain<parking_brake>, nullptr, PLAIN_PICTURE, token_var(TOKEN_FLAP_LEVER),    flap_lever_picture,    5);
ELEMENT_ICON_T lamp_1 =        icon(4090,  {125, 84}, chain<flap_lever>,    nullptr, PLAIN_PICTURE, reverser<1>,                   reverser_lamp<1>,      1);
ELEMENT_ICON_T lamp_2 =        icon(4100,  {161, 84}, chain<lamp_1>,        nullptr, PLAIN_PICTURE, reverser<2>,                   reverser_lamp<2>,      1);
ELEMENT_ICON_T lamp_3 =        icon(4110,  {212, 84}, chain<lamp_2>,        nullptr, PLAIN_PICTURE, reverser<3>,                   reverser_lamp<3>,      1);
ELEMENT_ICON_T lamp_4 =        icon(4120,  {248, 84}, chain<lamp_3>,        nullptr, PLAIN_PICTURE, reverser<4>,                   reverser_lamp<4>,      1);
//                                       bitmap position   layers          failure  flags          texture
ELEMENT_SPRITE_T thrust_1 =       sprite(4050,  {124, 61}, chain<lamp_4>,   nullptr, PLAIN_PICTURE, thrust_texture(142, 1));
ELEMENT_SPRITE_T thrust_2 =       sprite(4060,  {160, 61}, chain<thrust_1>, nullptr, PLAIN_PICTURE, thrust_texture(178, 2));
ELEMENT_SPRITE_T thrust_3 =       sprite(4070,  {211, 61}, chain<thrust_2>, nullptr, PLAIN_PICTURE, thrust_texture(229, 3));
ELEMENT_SPRITE_T thrust_4 =       sprite(4080,  {247, 61}, chain<thrust_3>, nullptr, PLAIN_PICTURE, thrust_texture(265, 4));
//                                   bitmap position   layers           failure  flags          source                       callback            pictures
ELEMENT_ICON_T speedbrake =     icon(4140,  {80, 78},  chain<thrust_4>, nullptr, PLAIN_PICTURE, token_var(TOKEN_SPEEDBRAKE), speedbrake_picture, 2);
//                                  bitmap position    layers             failure  flags          horizontal vertical
ELEMENT_SLIDER_T reverse_1 = slider(4010,  {136, 352}, chain<speedbrake>, nullptr, PLAIN_PICTURE, NO_AXIS,   reverse_lever_axis<1>);
ELEMENT_SLIDER_T reverse_2 = slider(4020,  {168, 352}, chain<reverse_1>,  nullptr, PLAIN_PICTURE, NO_AXIS,   reverse_lever_axis<2>);
ELEMENT_SLIDER_T reverse_3 = slider(4030,  {212, 352}, chain<reverse_2>,  nullptr, PLAIN_PICTURE, NO_AXIS,   reverse_lever_axis<3>);
ELEMENT_SLIDER_T reverse_4 = slider(4040,  {244, 352}, chain<reverse_3>,  nullptr, PLAIN_PICTURE, NO_AXIS,   reverse_lever_axis<4>);
//                                  bitmap position    layers            failure  flags          source                        callback            pictures
ELEMENT_ICON_T trim_wheel =    icon(4150,  {43, 189},  chain<reverse_4>, nullptr, PLAIN_PICTURE, token_var(TOKEN_PITCH_TRIM), trim_wheel_picture, 3);
//                                        bitmap position    layers                failure  flags          horizontal  vertical
ELEMENT_SLIDER_T right_trim =      slider(4170,  {327, 240}, chain<trim_wheel>,    nullptr, PLAIN_PICTURE, NO_AXIS,    axis(token_var(TOKEN_PITCH_TRIM), trim_indicator, TRIM_PIXELS_PER_RADIAN));
ELEMENT_SLIDER_T left_trim =       slider(4160,  {104, 240}, chain<right_trim>,    nullptr, PLAIN_PICTURE, NO_AXIS,    axis(token_var(TOKEN_PITCH_TRIM), trim_indicator, TRIM_PIXELS_PER_RADIAN));
//                                             bitmap position layers            failure  flags
ELEMENT_STATIC_IMAGE_T quadrant = static_image(4000,  ORIGIN,  chain<left_trim>, nullptr, PLAIN_PICTURE);
// clang-format on

// ---------------------------------------------------------------------------
// Mouse.

// The height of the area in the saved quadrant's mouse list whose function
// is `handler`; 0 when there is no quadrant or no such area.
int32_t area_height(MOUSE_FUNCTION handler) {
  if (!saved_quadrant || !saved_quadrant->mouse_rect) return 0;
  for (const MOUSERECT* area = saved_quadrant->mouse_rect; area->rect_type != MOUSE_RECT_EOL;
       ++area)
    if (area->mouse_function == handler) return area->box.h;
  return 0;
}

// The lever position a point gives in the area of `handler`: 1 at the area's
// top edge, 0 at its bottom, with y in the area's own frame. False without a
// point or when the area has no height.
bool lever_fraction(const MOUSE_POINT* point, MOUSE_FUNCTION handler, double* fraction) {
  if (!point) return false;
  int32_t height = area_height(handler);
  if (height <= 0) return false;
  *fraction = limited(1.0 - double(point->y) / height, 0.0, 1.0);
  return true;
}

uint32_t lever_setting(double fraction) { return uint32_t(LEVER_FULL_SCALE * fraction); }

template <int ENGINE>
int32_t GAUGE_CALL thrust_lever(MOUSE_POINT* point, uint32_t flags) {
  double lever = lever_token(TOKEN_THRUST_LEVER, LEVER_TOKEN_STRIDE, ENGINE);
  double fraction = 0;
  if ((flags & MOUSE_LEFTDRAG) && lever_fraction(point, thrust_lever<ENGINE>, &fraction)) {
    if (lever < 0) fraction = 0;  // in reverse the lever is held at idle
    host().trigger_key_event(EVENT_THRUST_LEVER + (ENGINE - 1), lever_setting(fraction));
  }
  if ((flags & MOUSE_RIGHTSINGLE) && lever <= IDLE)
    host().trigger_key_event(EVENT_IDLE_STEP + IDLE_STEP_STRIDE * (ENGINE - 1), 0);
  return 0;
}

int32_t GAUGE_CALL all_thrust_levers(MOUSE_POINT* point, uint32_t flags) {
  bool any_reverse = false, any_idle = false;
  for (int engine = 1; engine <= ENGINES; ++engine) {
    double lever = lever_token(TOKEN_THRUST_LEVER, LEVER_TOKEN_STRIDE, engine);
    any_reverse = any_reverse || lever < 0;
    any_idle = any_idle || lever <= IDLE;
  }
  double fraction = 0;
  if ((flags & MOUSE_LEFTDRAG) && lever_fraction(point, all_thrust_levers, &fraction)) {
    if (any_reverse) fraction = 0;
    for (uint32_t i = 0; i < ENGINES; ++i)
      host().trigger_key_event(EVENT_THRUST_LEVER + i, lever_setting(fraction));
  }
  if ((flags & MOUSE_RIGHTSINGLE) && any_idle) {
    for (uint32_t i = 0; i < ENGINES; ++i)
      host().trigger_key_event(EVENT_IDLE_STEP + IDLE_STEP_STRIDE * i, 0);
  }
  return 0;
}

// A click or a drag sets the lever where the pointer is.
template <int ENGINE>
int32_t GAUGE_CALL reverse_lever_area(MOUSE_POINT* point, uint32_t) {
  double fraction = 0;
  if (!lever_fraction(point, reverse_lever_area<ENGINE>, &fraction)) return 0;
  reverse_lever[ENGINE - 1] = fraction;
  host().trigger_key_event(EVENT_REVERSE_LEVER + (ENGINE - 1), lever_setting(fraction));
  return 0;
}

int32_t GAUGE_CALL flap_lever_up(MOUSE_POINT*, uint32_t) {
  if (flap_detent <= 0) return 0;
  --flap_detent;
  host().trigger_key_event(EVENT_FLAPS_UP, 0);
  return 0;
}

int32_t GAUGE_CALL flap_lever_down(MOUSE_POINT*, uint32_t) {
  if (flap_detent >= FLAPS_FULL) return 0;
  ++flap_detent;
  host().trigger_key_event(EVENT_FLAPS_DOWN, 0);
  return 0;
}

int32_t GAUGE_CALL parking_brake_area(MOUSE_POINT*, uint32_t) {
  host().trigger_key_event(EVENT_PARKING_BRAKE, 0);
  brake_sounds.play(WAVE_PARKING_BRAKE);
  return 0;
}

// Levers take a left click, a left drag and a right click, repeating while held.
constexpr uint32_t MOUSE_LEVER =
    MOUSE_RIGHTSINGLE | MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG | MOUSE_DOWN_REPEAT;
constexpr uint32_t MOUSE_CLICK_OR_DRAG = MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG;

// clang-format off
MOUSERECT quadrant_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_parent({125, 82, 158, 156}, HELP_THRUST_LEVERS),
    mouse_child({.box = {0, 0, 35, 156},    .cursor = CURSOR_HAND,      .flags = MOUSE_LEVER,         .function = thrust_lever<1>}),
    mouse_child({.box = {36, 0, 35, 156},   .cursor = CURSOR_HAND,      .flags = MOUSE_LEVER,         .function = thrust_lever<2>}),
    mouse_child({.box = {87, 0, 35, 156},   .cursor = CURSOR_HAND,      .flags = MOUSE_LEVER,         .function = thrust_lever<3>}),
    mouse_child({.box = {123, 0, 35, 156},  .cursor = CURSOR_HAND,      .flags = MOUSE_LEVER,         .function = thrust_lever<4>}),
    mouse_child({.box = {71, 0, 16, 156},   .cursor = CURSOR_HAND,      .flags = MOUSE_LEVER,         .function = all_thrust_levers}),
    MOUSE_END_PARENT,
    mouse_parent({136, 264, 138, 121}, HELP_REVERSE_LEVERS),
    mouse_child({.box = {0, 0, 30, 121},    .cursor = CURSOR_HAND,      .flags = MOUSE_CLICK_OR_DRAG, .function = reverse_lever_area<1>}),
    mouse_child({.box = {32, 0, 30, 121},   .cursor = CURSOR_HAND,      .flags = MOUSE_CLICK_OR_DRAG, .function = reverse_lever_area<2>}),
    mouse_child({.box = {76, 0, 30, 121},   .cursor = CURSOR_HAND,      .flags = MOUSE_CLICK_OR_DRAG, .function = reverse_lever_area<3>}),
    mouse_child({.box = {108, 0, 30, 121},  .cursor = CURSOR_HAND,      .flags = MOUSE_CLICK_OR_DRAG, .function = reverse_lever_area<4>}),
    MOUSE_END_PARENT,
    mouse_parent({284, 94, 52, 252}, HELP_FLAP_LEVER),
    mouse_child({.box = {0, 0, 52, 126},    .cursor = CURSOR_UPARROW,   .flags = MOUSE_LEFTSINGLE,    .function = flap_lever_up}),
    mouse_child({.box = {0, 126, 52, 126},  .cursor = CURSOR_DOWNARROW, .flags = MOUSE_LEFTSINGLE,    .function = flap_lever_down}),
    MOUSE_END_PARENT,
    mouse_parent({80, 78, 43, 110}, HELP_SPEEDBRAKE),
    mouse_child({.box = {0, 0, 43, 55},     .cursor = CURSOR_UPARROW,   .flags = MOUSE_LEFTSINGLE,    .event = EVENT_SPEEDBRAKE_UP}),
    mouse_child({.box = {0, 55, 43, 55},    .cursor = CURSOR_DOWNARROW, .flags = MOUSE_LEFTSINGLE,    .event = EVENT_SPEEDBRAKE_DOWN}),
    MOUSE_END_PARENT,
    mouse_parent({43, 189, 37, 240}, HELP_TRIM_WHEEL),
    mouse_child({.box = {0, 0, 37, 120},    .cursor = CURSOR_UPARROW,   .flags = MOUSE_STEPPING,      .event = EVENT_TRIM_UP}),
    mouse_child({.box = {0, 120, 37, 120},  .cursor = CURSOR_DOWNARROW, .flags = MOUSE_STEPPING,      .event = EVENT_TRIM_DOWN}),
    MOUSE_END_PARENT,
    mouse_parent({100, 213, 17, 89}, HELP_TRIM_INDICATOR),
    MOUSE_END_PARENT,
    mouse_parent({323, 213, 17, 89}, HELP_TRIM_INDICATOR),
    MOUSE_END_PARENT,
    mouse_parent({88, 299, 48, 78}, HELP_PARKING_BRAKE),
    mouse_child({.box = {0, 0, 48, 78},     .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE,    .function = parking_brake_area}),
    MOUSE_END_PARENT,
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

void GAUGE_CALL quadrant_callback(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra) {
  saved_quadrant = gauge;
  switch (service_id) {
    case SERVICE_INSTALL:
      for (int engine = 1; engine <= ENGINES; ++engine)
        reverse_lever[engine - 1] = lever_token(TOKEN_REVERSE_LEVER, LEVER_TOKEN_STRIDE, engine);
      brake_sounds.install(extra, {WAVE_PARKING_BRAKE});
      break;
    case SERVICE_PRE_KILL: brake_sounds.release(); break;
    default: break;
  }
}

}  // namespace

GAUGEHDR gauge_Throttle_Levers =
    gauge_320("Throttle_Levers", 100, &quadrant.header, quadrant_mouse, quadrant_callback);
