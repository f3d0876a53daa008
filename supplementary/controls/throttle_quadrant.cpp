// RT_THROTTLE_QUAD: the four throttle levers, the speedbrake and parking-brake
// levers, the flap handle, the pitch-trim wheel and the trim pointer. Each
// lever has an idle detent and a cut-off below it, worked by clicks on the
// lever's foot: while a lever sits in either it ignores drags, and the start
// panel lets fuel in only with the lever in its idle detent.
#include <math.h>

#include "supplementary/controls/engine_events.h"

namespace {

enum : uint32_t {
  HELP_NONE = 0,
  EVENT_SPEEDBRAKE_TOP = 66065,  // the three areas over the speedbrake lever, top to bottom
  EVENT_SPEEDBRAKE_MIDDLE = 65853,
  EVENT_SPEEDBRAKE_BOTTOM = 66064,
  EVENT_PARKING_BRAKE = 65752,
  EVENT_FLAPS_UP = 65759,  // one detent
  EVENT_FLAPS_DOWN = 65758,
};

constexpr double LEVER_FULL = 16383;  // lever token and throttle-set value at full
constexpr double NEAR_IDLE = 250;     // below this a left click takes the idle detent
constexpr double PARKING_BRAKE_SET = 16000;

// The drag area spans y = 20 (full) to 108 (idle) in the gauge's frame.
constexpr double DRAG_TOP = 20;
constexpr double PER_DRAG_PIXEL = 0.011363636363636364;  // 1/88 of full travel

// Slider values of a lever held in a detent; a free lever moves 1 pixel per 409.6.
constexpr double IN_IDLE_DETENT = -50;
constexpr double AT_CUT_OFF = -100;
constexpr double PIXELS_PER_LEVER_UNIT = 0.00244140625;  // 1/409.6

// The trim pointer moves 62 pixels per 0.5236 rad of positive trim and 15 per
// 0.5236 rad of negative trim.
constexpr double TRIM_SCALE = 1.9098548510313218;  // 1/0.5236
constexpr double TRIM_NOSE_UP_PIXELS = 62;
constexpr double TRIM_NOSE_DOWN_PIXELS = 15;

// Elements of the chain.
enum : uint32_t {
  SPEEDBRAKE_STOWED = 1,
  SPEEDBRAKE_OUT = 2,
  FLAP_HANDLE_FIRST = 7,  // at detents 0, 4096, 8192, 12288, then any other value
  FLAP_HANDLE_OTHER = 11,
  PARKING_BRAKE_SET_ELEMENT = 12,
  PARKING_BRAKE_RELEASED = 13,
  WHEEL_FRAME_14 = 14,
  WHEEL_FRAME_15,
  WHEEL_FRAME_16,
  WHEEL_FRAME_17,
  WHEEL_FRAME_18,
  WHEEL_FRAME_19,
  // What a trim interval does besides showing one frame.
  WHEEL_NONE = 100,  // hide all six
  WHEEL_KEEP = 101,  // leave the wheel as it is
};

// ORDER: the flap handle's pictures from FLAP_HANDLE_FIRST.
constexpr double flap_detents[] = {0, 4096, 8192, 12288};
constexpr uint32_t FLAP_DETENT_COUNT = sizeof flap_detents / sizeof flap_detents[0];
static_assert(FLAP_DETENT_COUNT == FLAP_HANDLE_OTHER - FLAP_HANDLE_FIRST, "one picture per detent");

// ---------------------------------------------------------------------------
// Trim wheel: a cycle of seven pictures (none and frames 14 to 19) per 0.07
// rad of trim, one per hundredth, with a short band just above each hundredth
// where the wheel keeps its picture.

struct TrimInterval {
  double from;  // included
  double to;    // excluded
  uint32_t wheel;
};

// ORDER: by trim, each interval starting where the one before it ends, from
// minus to plus infinity.
// clang-format off
//   from       to        wheel
constexpr TrimInterval trim_wheel_intervals[] = {
    {-HUGE_VAL, -0.2301,  WHEEL_FRAME_16},
    {-0.2301,   -0.22,    WHEEL_FRAME_14},
    {-0.22,     -0.2,     WHEEL_FRAME_16},
    {-0.2,      -0.19,    WHEEL_FRAME_17},
    {-0.19,     -0.18,    WHEEL_FRAME_18},
    {-0.18,     -0.1701,  WHEEL_FRAME_19},
    {-0.1701,   -0.16,    WHEEL_NONE},
    {-0.16,     -0.15,    WHEEL_FRAME_14},
    {-0.15,     -0.14,    WHEEL_FRAME_15},
    {-0.14,     -0.13,    WHEEL_FRAME_16},
    {-0.13,     -0.12,    WHEEL_FRAME_17},
    {-0.12,     -0.11,    WHEEL_FRAME_18},
    {-0.11,     -0.1001,  WHEEL_FRAME_19},
    {-0.1001,   -0.09,    WHEEL_NONE},
    {-0.09,     -0.08,    WHEEL_FRAME_14},
    {-0.08,     -0.0701,  WHEEL_KEEP},
    {-0.0701,   -0.06,    WHEEL_FRAME_16},
    {-0.06,     -0.05,    WHEEL_FRAME_17},
    {-0.05,     -0.04,    WHEEL_FRAME_18},
    {-0.04,     -0.0301,  WHEEL_FRAME_19},
    {-0.0301,   -0.02,    WHEEL_NONE},
    {-0.02,     -0.01,    WHEEL_FRAME_14},
    {-0.01,     0,        WHEEL_FRAME_15},
    {0.00,      0.0001,   WHEEL_KEEP},
    {0.0001,    0.01,     WHEEL_FRAME_16},
    {0.01,      0.0101,   WHEEL_KEEP},
    {0.0101,    0.02,     WHEEL_FRAME_17},
    {0.02,      0.0201,   WHEEL_KEEP},
    {0.0201,    0.03,     WHEEL_FRAME_18},
    {0.03,      0.0301,   WHEEL_KEEP},
    {0.0301,    0.04,     WHEEL_FRAME_19},
    {0.04,      0.0401,   WHEEL_KEEP},
    {0.0401,    0.05,     WHEEL_NONE},
    {0.05,      0.0501,   WHEEL_KEEP},
    {0.0501,    0.06,     WHEEL_FRAME_14},
    {0.06,      0.0601,   WHEEL_KEEP},
    {0.0601,    0.07,     WHEEL_FRAME_15},
    {0.07,      0.0701,   WHEEL_KEEP},
    {0.0701,    0.08,     WHEEL_FRAME_16},
    {0.08,      0.0801,   WHEEL_KEEP},
    {0.0801,    0.09,     WHEEL_FRAME_17},
    {0.09,      0.0901,   WHEEL_KEEP},
    {0.0901,    0.1,      WHEEL_FRAME_18},
    {0.10,      0.1001,   WHEEL_KEEP},
    {0.1001,    0.11,     WHEEL_FRAME_19},
    {0.11,      0.1101,   WHEEL_KEEP},
    {0.1101,    0.12,     WHEEL_NONE},
    {0.12,      0.1201,   WHEEL_KEEP},
    {0.1201,    0.13,     WHEEL_FRAME_14},
    {0.13,      0.1301,   WHEEL_KEEP},
    {0.1301,    0.14,     WHEEL_FRAME_15},
    {0.14,      0.1401,   WHEEL_KEEP},
    {0.1401,    0.15,     WHEEL_FRAME_16},
    {0.15,      0.1501,   WHEEL_KEEP},
    {0.1501,    0.16,     WHEEL_FRAME_17},
    {0.16,      0.1601,   WHEEL_KEEP},
    {0.1601,    0.17,     WHEEL_FRAME_18},
    {0.17,      0.1701,   WHEEL_KEEP},
    {0.1701,    0.18,     WHEEL_FRAME_19},
    {0.18,      0.1801,   WHEEL_KEEP},
    {0.1801,    0.19,     WHEEL_NONE},
    {0.19,      0.1901,   WHEEL_KEEP},
    {0.1901,    0.2,      WHEEL_NONE},
    {0.20,      0.2001,   WHEEL_KEEP},
    {0.2001,    0.21,     WHEEL_FRAME_14},
    {0.21,      0.2101,   WHEEL_KEEP},
    {0.2101,    0.22,     WHEEL_FRAME_15},
    {0.22,      0.2201,   WHEEL_KEEP},
    {0.2201,    0.23,     WHEEL_FRAME_16},
    {0.23,      0.2301,   WHEEL_KEEP},
    {0.2301,    0.24,     WHEEL_FRAME_17},
    {0.24,      0.2401,   WHEEL_KEEP},
    {0.2401,    0.25,     WHEEL_FRAME_18},
    {0.25,      0.2501,   WHEEL_KEEP},
    {0.2501,    0.26,     WHEEL_FRAME_19},
    {0.26,      0.2601,   WHEEL_KEEP},
    {0.2601,    0.27,     WHEEL_NONE},
    {0.27,      0.2701,   WHEEL_KEEP},
    {0.2701,    0.28,     WHEEL_FRAME_14},
    {0.28,      0.2801,   WHEEL_KEEP},
    {0.2801,    0.29,     WHEEL_FRAME_15},
    {0.29,      0.2901,   WHEEL_KEEP},
    {0.2901,    0.3,      WHEEL_FRAME_16},
    {0.30,      0.3001,   WHEEL_KEEP},
    {0.3001,    0.31,     WHEEL_FRAME_17},
    {0.31,      0.3101,   WHEEL_KEEP},
    {0.3101,    0.32,     WHEEL_FRAME_18},
    {0.32,      0.3201,   WHEEL_KEEP},
    {0.3201,    0.33,     WHEEL_FRAME_19},
    {0.33,      0.3301,   WHEEL_KEEP},
    {0.3301,    0.34,     WHEEL_NONE},
    {0.34,      0.3401,   WHEEL_KEEP},
    {0.3401,    0.35,     WHEEL_FRAME_14},
    {0.35,      0.3501,   WHEEL_KEEP},
    {0.3501,    0.36,     WHEEL_FRAME_15},
    {0.36,      0.3601,   WHEEL_KEEP},
    {0.3601,    0.37,     WHEEL_FRAME_16},
    {0.37,      0.3701,   WHEEL_KEEP},
    {0.3701,    0.38,     WHEEL_FRAME_17},
    {0.38,      0.3801,   WHEEL_KEEP},
    {0.3801,    0.39,     WHEEL_FRAME_18},
    {0.39,      0.3901,   WHEEL_KEEP},
    {0.3901,    0.4,      WHEEL_FRAME_19},
    {0.40,      0.4001,   WHEEL_KEEP},
    {0.4001,    0.41,     WHEEL_NONE},
    {0.41,      0.4101,   WHEEL_KEEP},
    {0.4101,    0.42,     WHEEL_FRAME_14},
    {0.42,      0.4201,   WHEEL_KEEP},
    {0.4201,    0.43,     WHEEL_FRAME_15},
    {0.43,      0.4301,   WHEEL_KEEP},
    {0.4301,    0.44,     WHEEL_FRAME_16},
    {0.44,      0.4401,   WHEEL_KEEP},
    {0.4401,    0.45,     WHEEL_FRAME_17},
    {0.45,      0.4501,   WHEEL_KEEP},
    {0.4501,    0.46,     WHEEL_FRAME_18},
    {0.46,      0.4601,   WHEEL_KEEP},
    {0.4601,    0.47,     WHEEL_FRAME_19},
    {0.47,      0.4701,   WHEEL_KEEP},
    {0.4701,    0.48,     WHEEL_NONE},
    {0.48,      0.4801,   WHEEL_KEEP},
    {0.4801,    0.49,     WHEEL_FRAME_14},
    {0.49,      0.4901,   WHEEL_KEEP},
    {0.4901,    0.5,      WHEEL_FRAME_15},
    {0.50,      0.5001,   WHEEL_KEEP},
    {0.5001,    0.51,     WHEEL_FRAME_16},
    {0.51,      0.5101,   WHEEL_KEEP},
    {0.5101,    0.52,     WHEEL_FRAME_17},
    {0.52,      0.5201,   WHEEL_KEEP},
    {0.5201,    HUGE_VAL, WHEEL_FRAME_18},
};
// clang-format on

constexpr bool intervals_in_trim_order() {
  const TrimInterval* rows = trim_wheel_intervals;
  uint32_t count = sizeof trim_wheel_intervals / sizeof trim_wheel_intervals[0];
  if (rows[0].from != -HUGE_VAL || rows[count - 1].to != HUGE_VAL) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!(rows[i].from < rows[i].to) || (i > 0 && rows[i].from != rows[i - 1].to)) return false;
  return true;
}
static_assert(intervals_in_trim_order(), "trim wheel intervals out of order or apart");

// Values no interval holds (not a number) leave the wheel as it is.
uint32_t trim_wheel_frame(double trim) {
  for (const TrimInterval& interval : trim_wheel_intervals)
    if (trim >= interval.from && trim < interval.to) return interval.wheel;
  return WHEEL_KEEP;
}

void draw_trim_wheel(GAUGEHDR* gauge, double trim) {
  uint32_t wheel = trim_wheel_frame(trim);
  if (wheel == WHEEL_KEEP) return;
  for (uint32_t frame = WHEEL_FRAME_14; frame <= WHEEL_FRAME_19; ++frame)
    ShowElementIf(gauge, frame, frame == wheel);
}

// ---------------------------------------------------------------------------
// Element callbacks.

template <uint32_t ENGINE>
double GAUGE_CALL lever_position(ELEMENT_HEADER* element) {
  if (LeverState[ENGINE] == LEVER_IDLE_DETENT) return IN_IDLE_DETENT;
  if (LeverState[ENGINE] == LEVER_CUT_OFF) return AT_CUT_OFF;
  return element_as<ELEMENT_SLIDER_T>(element).y.source_var.var_value.n * PIXELS_PER_LEVER_UNIT;
}

double GAUGE_CALL trim_pointer(ELEMENT_HEADER*) {
  double trim = read_var(TOKEN_PITCH_TRIM);
  double pixels = trim >= 0 ? TRIM_NOSE_UP_PIXELS : TRIM_NOSE_DOWN_PIXELS;
  return -(trim * TRIM_SCALE * pixels);
}

// ---------------------------------------------------------------------------
// Levers.

// A point dragged beyond the area holds the lever at the end of its travel.
uint32_t lever_setting(int32_t y) {
  double setting = (1 - (y - DRAG_TOP) * PER_DRAG_PIXEL) * LEVER_FULL;
  if (!(setting > 0)) return 0;
  if (setting > LEVER_FULL) return uint32_t(LEVER_FULL);
  return uint32_t(setting);
}

template <uint32_t ENGINE>
int32_t GAUGE_CALL lever_drag(MOUSE_POINT* point, uint32_t) {
  if (!point || LeverState[ENGINE] != LEVER_FREE) return 0;
  send_event(ENGINE_EVENTS[ENGINE].throttle_set, lever_setting(point->y));
  return 0;
}

// A left click puts a lever near idle into its idle detent, or one in the
// detent to cut-off; a right click brings it back from cut-off to the
// detent, or frees it from the detent.
template <uint32_t ENGINE>
int32_t GAUGE_CALL lever_detent(MOUSE_POINT*, uint32_t flags) {
  int32_t& state = LeverState[ENGINE];
  if (flags == MOUSE_LEFTSINGLE) {
    if (state == LEVER_IDLE_DETENT) {
      state = LEVER_CUT_OFF;
      send_event(ENGINE_EVENTS[ENGINE].fuel_cut_off);
    } else if (read_var(TOKEN_THROTTLE_LEVER[ENGINE]) < NEAR_IDLE) {
      state = LEVER_IDLE_DETENT;
      send_event(ENGINE_EVENTS[ENGINE].throttle_set, 0);
    }
  } else if (flags == MOUSE_RIGHTSINGLE) {
    if (state == LEVER_CUT_OFF) {
      state = LEVER_IDLE_DETENT;
      send_event(ENGINE_EVENTS[ENGINE].fuel_on);
    } else if (state == LEVER_IDLE_DETENT) {
      state = LEVER_FREE;
    }
  }
  return 0;
}

// ORDER: engines 1 to 4.
constexpr int32_t lever_column[] = {102, 150, 206, 246};
static_assert(sizeof lever_column / sizeof lever_column[0] == ENGINE_COUNT, "one lever per engine");

constexpr uint32_t MOUSE_CLICK_OR_DRAG = MOUSE_LEFTSINGLE | MOUSE_LEFTDRAG;
constexpr uint32_t MOUSE_EITHER_CLICK = MOUSE_LEFTSINGLE | MOUSE_RIGHTSINGLE;

// clang-format off
template <uint32_t ENGINE>
constexpr MOUSERECT lever_drag_area =   mouse_child({.box = {lever_column[ENGINE], 20, 46, 88},  .cursor = CURSOR_HAND, .flags = MOUSE_CLICK_OR_DRAG, .function = lever_drag<ENGINE>});
template <uint32_t ENGINE>
constexpr MOUSERECT lever_detent_area = mouse_child({.box = {lever_column[ENGINE], 274, 46, 60}, .cursor = CURSOR_HAND, .flags = MOUSE_EITHER_CLICK,  .function = lever_detent<ENGINE>});

// ORDER: where the parking brake's area overlaps the speedbrake's, the speedbrake wins.
MOUSERECT quadrant_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_NONE),
    lever_drag_area<0>,   lever_drag_area<1>,   lever_drag_area<2>,   lever_drag_area<3>,
    lever_detent_area<0>, lever_detent_area<1>, lever_detent_area<2>, lever_detent_area<3>,
    mouse_child({.box = {45, 52, 40, 90},    .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .event = EVENT_SPEEDBRAKE_TOP}),
    mouse_child({.box = {45, 137, 40, 66},   .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .event = EVENT_SPEEDBRAKE_MIDDLE}),
    mouse_child({.box = {45, 202, 40, 82},   .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .event = EVENT_SPEEDBRAKE_BOTTOM}),
    mouse_child({.box = {79, 207, 35, 75},   .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .event = EVENT_PARKING_BRAKE}),
    mouse_child({.box = {307, 470, 64, 175}, .cursor = CURSOR_DOWNARROW, .flags = MOUSE_LEFTSINGLE, .event = EVENT_FLAPS_UP}),
    mouse_child({.box = {307, 646, 64, 175}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_LEFTSINGLE, .event = EVENT_FLAPS_DOWN}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

// ---------------------------------------------------------------------------
// Draw.

uint32_t flap_handle_element(double flap_lever) {
  for (uint32_t detent = 0; detent < FLAP_DETENT_COUNT; ++detent)
    if (flap_lever == flap_detents[detent]) return FLAP_HANDLE_FIRST + detent;
  return FLAP_HANDLE_OTHER;
}

void GAUGE_CALL quadrant_callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
  if (service != SERVICE_PRE_DRAW) return;
  uint32_t flap_handle = flap_handle_element(read_var(TOKEN_FLAP_HANDLE));
  for (uint32_t n = FLAP_HANDLE_FIRST; n <= FLAP_HANDLE_OTHER; ++n)
    ShowElementIf(gauge, n, n == flap_handle);
  bool speedbrake_out = read_var(TOKEN_SPEEDBRAKE) != 0;
  ShowElementIf(gauge, SPEEDBRAKE_STOWED, !speedbrake_out);
  ShowElementIf(gauge, SPEEDBRAKE_OUT, speedbrake_out);
  bool parking_brake_set = read_var(TOKEN_PARKING_BRAKE) > PARKING_BRAKE_SET;
  ShowElementIf(gauge, PARKING_BRAKE_SET_ELEMENT, parking_brake_set);
  ShowElementIf(gauge, PARKING_BRAKE_RELEASED, !parking_brake_set);
  draw_trim_wheel(gauge, read_var(TOKEN_PITCH_TRIM));
}

// ---------------------------------------------------------------------------
// Elements: one chain, written from the top (the trim pointer) down to the quadrant.

constexpr AXIS_SOURCE lever_axis(uint32_t engine, ELEMENT_CALLBACK callback) {
  return axis(token_var(TOKEN_THROTTLE_LEVER[engine]), callback, -1.0);
}

// clang-format off
//                                            bitmap  position    layers   failure  flags          horizontal  vertical
ELEMENT_SLIDER_T trim_pointer_slider = slider(10032,  {313, 272}, nullptr, nullptr, PLAIN_PICTURE, NO_AXIS,    axis(NO_VAR, trim_pointer, -1.0));
//                                   bitmap  position    layers                      failure  flags           source  callback  pictures
ELEMENT_ICON_T wheel_frame_19 = icon(10024,  {11, 172},  chain<trim_pointer_slider>, nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T wheel_frame_18 = icon(10022,  {11, 172},  chain<wheel_frame_19>,      nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T wheel_frame_17 = icon(10020,  {11, 172},  chain<wheel_frame_18>,      nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T wheel_frame_16 = icon(10018,  {11, 172},  chain<wheel_frame_17>,      nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T wheel_frame_15 = icon(10016,  {11, 172},  chain<wheel_frame_16>,      nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T wheel_frame_14 = icon(10008,  {11, 172},  chain<wheel_frame_15>,      nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T brake_released = icon(10006,  {79, 219},  chain<wheel_frame_14>,      nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T brake_set =      icon(10004,  {79, 207},  chain<brake_released>,      nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T flaps_other =    icon(10000,  {323, 753}, chain<brake_set>,           nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T flaps_12288 =    icon(9992,   {323, 695}, chain<flaps_other>,         nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T flaps_8192 =     icon(9990,   {323, 639}, chain<flaps_12288>,         nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T flaps_4096 =     icon(9988,   {323, 577}, chain<flaps_8192>,          nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T flaps_0 =        icon(9986,   {323, 482}, chain<flaps_4096>,          nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
//                                bitmap  position   layers          failure  flags          horizontal  vertical
ELEMENT_SLIDER_T lever_4 = slider(9862,   {246, 56}, chain<flaps_0>, nullptr, PLAIN_PICTURE, NO_AXIS,    lever_axis(3, lever_position<3>));
ELEMENT_SLIDER_T lever_3 = slider(9860,   {206, 49}, chain<lever_4>, nullptr, PLAIN_PICTURE, NO_AXIS,    lever_axis(2, lever_position<2>));
ELEMENT_SLIDER_T lever_2 = slider(9858,   {150, 49}, chain<lever_3>, nullptr, PLAIN_PICTURE, NO_AXIS,    lever_axis(1, lever_position<1>));
ELEMENT_SLIDER_T lever_1 = slider(9856,   {104, 54}, chain<lever_2>, nullptr, PLAIN_PICTURE, NO_AXIS,    lever_axis(0, lever_position<0>));
//                                      bitmap  position  layers                 failure  flags          source  callback  pictures
ELEMENT_ICON_T speedbrake_out =    icon(10034,  {25, 98}, chain<lever_1>,        nullptr, PLAIN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T speedbrake_stowed = icon(10002,  {39, 58}, chain<speedbrake_out>, nullptr, PLAIN_PICTURE, NO_VAR, nullptr,  1);
//                                             bitmap  position  layers                    failure  flags
ELEMENT_STATIC_IMAGE_T quadrant = static_image(9848,   ORIGIN,   chain<speedbrake_stowed>, nullptr, NO_IMAGE_FLAGS);
// clang-format on

}  // namespace

GAUGEHDR gauge_RT_THROTTLE_QUAD =
    tarnel_gauge("RT_THROTTLE_QUAD", 300, &quadrant.header, quadrant_mouse, quadrant_callback);
