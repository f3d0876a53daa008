// Radio altimeter: height above ground on a non-linear dial with a
// decision-height bug and knob, its own power button (the module-wide radio
// altimeter power that the attitude director also reads), the decision-height
// lamp and, with "s1" in the parameters, spoken callouts during descents.
#include "host/needle_scale.h"
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/params.h"
#include "main_instruments/frame/shaping.h"
#include "main_instruments/sound/sound_player.h"

namespace {

enum : uint32_t {
  TOKEN_ON_GROUND = 0x3C,              // exactly 1 on the ground
  TOKEN_VERTICAL_SPEED = 0x41,         // metres per second x 256
  TOKEN_WARNING_FLAG = 0x117,          // the flag picture shows while 1
  TOKEN_RADIO_ALTITUDE = 0x266,        // metres
  TOKEN_DECISION_HEIGHT = 0x267,       // metres
  TOKEN_DECISION_HEIGHT_LAMP = 0x268,  // 0 or 1
  TOKEN_CALLOUT_READINESS = 0x2F3,     // callouts wait until it reaches 20
  EVENT_DECISION_HEIGHT_UP = 0x10311,
  EVENT_DECISION_HEIGHT_DOWN = 0x10312,
  HELP_RADIO_ALTIMETER = 43540,
};

constexpr double METRES_PER_FOOT = 0.3047999902464003;
constexpr double FEET_PER_METRE = 3.28084;
constexpr double ft(double feet) { return feet * METRES_PER_FOOT; }

// The decision-height knob turns twenty times as far as the bug on the dial.
constexpr double KNOB_TURNS_PER_DIAL_TURN = 20.0;
// Decision height steps carry value 1 below 300 ft, 0 above; it stops at 2500 ft.
constexpr double LOW_DECISION_HEIGHT = ft(300);
constexpr double HIGHEST_DECISION_HEIGHT = ft(2500);
// Vertical speed smoothing: each update keeps nine tenths of the old value.
constexpr LagWeights SPEED_LAG = lag_keeping(0.9);
// The vertical speed dial's span (-7000 .. 7000 ft/min) beyond either end.
constexpr Reach SPEED_REACH = {-21000.0, 21000.0};
constexpr double CALLOUT_READY = 20.0;
constexpr int32_t CALLOUT_VOLUME = -500;  // hundredths of a decibel

// ---------------------------------------------------------------------------
// Callouts.

struct Callout {
  double threshold;  // metres
  uint32_t wave_id;
};

enum { DECISION_HEIGHT_CALLOUT = 0, CALLOUT_COUNT = 13 };

// ORDER: the decision height first, then from the highest threshold down; the
// first record that plays in an update ends the search.
// clang-format off
// threshold (m)  wave
Callout callouts[CALLOUT_COUNT] = {
    {0.0,         1280},  // set each update to the decision height
    {ft(2500),    1160},
    {ft(1000),    1170},
    {ft(500),     1180},
    {ft(400),     1190},
    {ft(300),     1200},
    {ft(200),     1210},
    {ft(100),     1220},
    {ft(50),      1230},
    {ft(40),      1240},
    {ft(30),      1250},
    {ft(20),      1260},
    {ft(10),      1270},
};
// clang-format on

uint32_t callouts_enabled = 0;
// Loaded in table order; the decision height's wave goes back last.
GaugeSounds<CALLOUT_COUNT> callout_sounds = {.released_first = DECISION_HEIGHT_CALLOUT + 1};
// Its value is the previous radio altitude until the next lookup.
MODULE_VAR radio_altitude = token_var(TOKEN_RADIO_ALTITUDE);
double smoothed_vertical_speed = 0.0;  // ft/min

void install_callouts(const GAUGEHDR* gauge, uintptr_t resources) {
  callouts_enabled = param_read_switch(gauge, "s");
  if (!callouts_enabled) return;
  uint32_t waves[CALLOUT_COUNT];
  for (int i = 0; i < CALLOUT_COUNT; ++i) waves[i] = callouts[i].wave_id;
  callout_sounds.install(resources, waves, CALLOUT_VOLUME);
}

// Plays when the descent crossed the threshold since the last update, steeply
// enough (the rate in ft/min at most minus the threshold's metres), and the
// callout is not still playing.
bool try_callout(Callout& callout, double previous, double current) {
  bool crossed = callout.threshold <= previous && callout.threshold >= current;
  if (!crossed || smoothed_vertical_speed > -callout.threshold) return false;
  if (callout_sounds.is_playing(callout.wave_id)) return false;
  callout_sounds.play(callout.wave_id);
  return true;
}

void update_callouts() {
  double previous = radio_altitude.var_value.n;
  host().lookup_var(&radio_altitude);
  double current = radio_altitude.var_value.n;
  callouts[DECISION_HEIGHT_CALLOUT].threshold = token_value(TOKEN_DECISION_HEIGHT);
  lag_towards(smoothed_vertical_speed,
              token_value(TOKEN_VERTICAL_SPEED) / 256 * FEET_PER_METRE * 60, SPEED_LAG,
              SPEED_REACH);
  if (!radio_altimeter_power || !callouts_enabled) return;
  if (token_value(TOKEN_CALLOUT_READINESS) < CALLOUT_READY) return;
  for (Callout& callout : callouts)
    if (try_callout(callout, previous, current)) return;
}

void GAUGE_CALL radio_altimeter_callback(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra) {
  switch (service_id) {
    case SERVICE_INSTALL: install_callouts(gauge, extra); break;
    case SERVICE_CONNECT_TO_WINDOW: host().lookup_var(&radio_altitude); break;
    case SERVICE_PRE_UPDATE: update_callouts(); break;
    case SERVICE_PRE_KILL: callout_sounds.release(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Dial and elements.

// The altitude needle: from the gauge's first element, the first child twice.
const ELEMENT_NEEDLE_T* altitude_needle_of(const ELEMENT_HEADER* element) {
  const ELEMENT_HEADER* at = element->gauge_header ? element->gauge_header->elements_list : nullptr;
  for (int step = 0; step < 2 && at; ++step) at = at->next_element ? at->next_element[0] : nullptr;
  if (!at || at->element_type != ELEMENT_NEEDLE) return nullptr;
  return reinterpret_cast<const ELEMENT_NEEDLE_T*>(at);
}

double GAUGE_CALL warning_flag_picture(ELEMENT_HEADER* element) {
  return static_cast<double>(int64_t{element_as<ELEMENT_ICON_T>(element).source_var.var_value.o} -
                             1);
}

double GAUGE_CALL altitude_shown(ELEMENT_HEADER* element) {
  return radio_altimeter_power ? element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n : 0.0;
}

double GAUGE_CALL power_button_picture(ELEMENT_HEADER*) { return radio_altimeter_power ? 1 : 0; }

double GAUGE_CALL decision_height_lamp(ELEMENT_HEADER* element) {
  if (!radio_altimeter_power || token_value(TOKEN_ON_GROUND) == 1.0) return 0.0;
  return element_as<ELEMENT_ICON_T>(element).source_var.var_value.n;
}

// The knob turns with the bug: through the dial's rows, at the angles the
// host measured for them.
double GAUGE_CALL knob_angle(ELEMENT_HEADER* element) {
  const ELEMENT_NEEDLE_T* dial = altitude_needle_of(element);
  if (!dial || !dial->scale || dial->scale_rows == 0) return 0.0;
  return KNOB_TURNS_PER_DIAL_TURN *
         scale_angle(dial->scale, dial->scale_rows,
                     element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n);
}

// The dial, height -> point, for the altitude needle and the decision-height bug.
// clang-format off
//                             point       height (m)
SCALE_POINT dial_scale[] = {{{104, 56},  ft(-1),    0},
                            {{150, 47},  ft(0),     0},
                            {{150, 267}, ft(500),   0},
                            {{94, 247},  ft(700),   0},
                            {{56, 204},  ft(1000),  0},
                            {{40, 150},  ft(1500),  0},
                            {{48, 103},  ft(2000),  0},
                            {{72, 94},   ft(2500),  0},
                            {{104, 56},  ft(3000),  0},
                            {{104, 56},  ft(99999), 0}};
// clang-format on

const FAILURE_RECORD zero_on_failure[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_ZERO),
                                          FAILURE_END};
const FAILURE_RECORD dark_on_failure[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_NO_DRAW),
                                          FAILURE_END};

// Each element is the only child of the one drawn below it, so they are
// written from the top of the drawing (the knob) down to the face, the
// gauge's first element.
// clang-format off
//                             bitmap pivot       hub       layers   failure  flags             source                            callback    scale
ELEMENT_NEEDLE_T knob = needle(1340,  {258, 268}, {23, 23}, nullptr, nullptr, FILTERED_PICTURE, token_var(TOKEN_DECISION_HEIGHT), knob_angle, NO_SCALE);
//                                 bitmap position   layers       failure          flags          source                                 callback              pictures
ELEMENT_ICON_T lamp =         icon(1320,  {20, 28},  chain<knob>, dark_on_failure, LAMP_PICTURE,  token_var(TOKEN_DECISION_HEIGHT_LAMP), decision_height_lamp, 2);
ELEMENT_ICON_T power_button = icon(1350,  {248, 14}, chain<lamp>, nullptr,         PLAIN_PICTURE, NO_VAR,                                power_button_picture, 2);
//                                          bitmap position layers               failure  flags
ELEMENT_STATIC_IMAGE_T bezel = static_image(1360,  ORIGIN,  chain<power_button>, nullptr, PLAIN_PICTURE);
//                                        bitmap pivot       hub       layers        failure          flags             source                            callback        scale
ELEMENT_NEEDLE_T bug =             needle(1310,  {150, 150}, {0, 11},  chain<bezel>, nullptr,         GLOWING_FILTERED, token_var(TOKEN_DECISION_HEIGHT), nullptr,        scale_of(dial_scale));
ELEMENT_NEEDLE_T altitude_needle = needle(1300,  {150, 150}, {18, 17}, chain<bug>,   zero_on_failure, GLOWING_FILTERED, token_var(TOKEN_RADIO_ALTITUDE),  altitude_shown, scale_of(dial_scale));
//                                 bitmap position   layers                  failure  flags             source                         callback              pictures
ELEMENT_ICON_T warning_flag = icon(1330,  {223, 45}, chain<altitude_needle>, nullptr, GLOWING_FILTERED, token_var(TOKEN_WARNING_FLAG), warning_flag_picture, 1);
//                                         bitmap position layers               failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(1290,  ORIGIN,  chain<warning_flag>, nullptr, GLOWING_PICTURE);
// clang-format on

// ---------------------------------------------------------------------------
// Mouse.

int32_t GAUGE_CALL decision_height_down(MOUSE_POINT*, uint32_t) {
  double height = token_value(TOKEN_DECISION_HEIGHT);
  if (height > 0)
    host().trigger_key_event(EVENT_DECISION_HEIGHT_DOWN, height < LOW_DECISION_HEIGHT);
  return 0;
}

int32_t GAUGE_CALL decision_height_up(MOUSE_POINT*, uint32_t) {
  double height = token_value(TOKEN_DECISION_HEIGHT);
  if (height < HIGHEST_DECISION_HEIGHT)
    host().trigger_key_event(EVENT_DECISION_HEIGHT_UP, height < LOW_DECISION_HEIGHT);
  return 0;
}

int32_t GAUGE_CALL power_click(MOUSE_POINT*, uint32_t) {
  radio_altimeter_power = radio_altimeter_power ? 0 : 1;
  return 0;
}

// clang-format off
MOUSERECT radio_altimeter_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_RADIO_ALTIMETER),
    mouse_child({.box = {235, 245, 23, 46}, .cursor = CURSOR_DOWNARROW, .flags = MOUSE_STEPPING,   .function = decision_height_down}),
    mouse_child({.box = {258, 245, 23, 46}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_STEPPING,   .function = decision_height_up}),
    mouse_child({.box = {248, 14, 32, 37},  .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .function = power_click}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_Radio_Altimeter = gauge_320("Radio_Altimeter", 100, &face.header,
                                           radio_altimeter_mouse, radio_altimeter_callback);
