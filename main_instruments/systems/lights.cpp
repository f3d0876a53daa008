// Switches and lamps of the lighting and electrical panel: the three-position
// battery switch with its lamp, the refuelling-boom lamp, the landing/taxi
// light switch that keeps the simulator's lights in step with it, the
// speedbrake lamp and the thrust reverser lamp (one definition per engine).
// Both switches click through their own sound device; without sound they
// work silently.
#include "main_instruments/engines/engine_instance.h"
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/sound/sound_player.h"

namespace {

enum : uint32_t {
  TOKEN_LANDING_LIGHTS = 14,      // 1.0 when on
  TOKEN_SPEEDBRAKE_HANDLE = 326,  // 0 .. 16383
  TOKEN_BATTERY = 364,            // above 0 while the simulator's battery is on
  TOKEN_TAXI_LIGHTS = 369,        // 1.0 when on
  TOKEN_REVERSER = 641,           // engine 1; the engine digit moves it
  TOKEN_BOOM = 806,               // refuelling boom
  EVENT_LANDING_LIGHTS_TOGGLE = 0x100D7,
  EVENT_TAXI_LIGHTS_TOGGLE = 0x102C0,
  EVENT_BATTERY_TOGGLE = 0x102C1,
  HELP_BATTERY_SWITCH = 43795,
  HELP_REVERSER = 43557,
  WAVE_SWITCH_CLICK = 10,
};

// Positions of both three-position switches: the picture shown is the first
// picture plus the position.
enum SwitchPosition : int32_t {
  SWITCH_CENTRE = 0,  // battery off; landing and taxi lights off
  SWITCH_UP = 1,      // battery on; landing lights
  SWITCH_DOWN = 2,    // battery down position (its lamp lit); taxi lights
};

constexpr double SPEEDBRAKE_LAMP_FROM = 10000.0;  // handle position
constexpr double REVERSER_LAMP_FROM = 0.5;
constexpr double BOOM_LAMP_FROM = 0.05;

// Taken from the simulator at each install of the battery switch.
int32_t battery_position = SWITCH_CENTRE;
// Never read from the simulator: the lights are driven to match it.
int32_t light_position = SWITCH_CENTRE;

// Each switch owns its sounds: a device and the click.
GaugeSounds<1> battery_click;
GaugeSounds<1> light_click;

void click_service(GaugeSounds<1>& click, int32_t service_id, uintptr_t resources) {
  switch (service_id) {
    case SERVICE_INSTALL: click.install(resources, {WAVE_SWITCH_CLICK}); break;
    case SERVICE_PRE_KILL: click.release(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Battery switch and lamp.

void GAUGE_CALL battery_switch_callback(GAUGEHDR*, int32_t service_id, uintptr_t extra) {
  if (service_id == SERVICE_INSTALL)
    battery_position = token_value(TOKEN_BATTERY) == 0 ? SWITCH_CENTRE : SWITCH_UP;
  click_service(battery_click, service_id, extra);
}

// While the switch is off and the simulator's battery still reads on, the
// toggle goes out on every update until the battery reads off.
double GAUGE_CALL battery_switch_picture(ELEMENT_HEADER* element) {
  double battery = icon_source_value(element);
  if (battery > 0 && battery_position == SWITCH_CENTRE)
    host().trigger_key_event(EVENT_BATTERY_TOGGLE, 0);
  return battery_position;
}

// The lever moves between up and down only through the centre; a click that
// changes nothing is silent.
template <SwitchPosition TO>
int32_t GAUGE_CALL battery_switch_to(MOUSE_POINT*, uint32_t) {
  if (battery_position == TO) return 0;
  if (TO != SWITCH_CENTRE && battery_position != SWITCH_CENTRE) return 0;
  battery_position = TO;
  battery_click.play(WAVE_SWITCH_CLICK);
  return 0;
}

double GAUGE_CALL battery_lamp_picture(ELEMENT_HEADER*) {
  return battery_position == SWITCH_DOWN ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Landing and taxi lights.

void GAUGE_CALL light_switch_callback(GAUGEHDR*, int32_t service_id, uintptr_t extra) {
  click_service(light_click, service_id, extra);
}

// The simulator only toggles its lights, so each update toggles those that
// differ from the switch. ORDER: the light the position asks for first, then
// the other one off; both tests use the values read at the start.
void synchronise_lights() {
  double landing = token_value(TOKEN_LANDING_LIGHTS);
  double taxi = token_value(TOKEN_TAXI_LIGHTS);
  auto toggle = [](uint32_t event) { host().trigger_key_event(event, 0); };
  if (light_position == SWITCH_UP && landing == 0) {
    toggle(EVENT_LANDING_LIGHTS_TOGGLE);
    if (taxi == 1.0) toggle(EVENT_TAXI_LIGHTS_TOGGLE);
  }
  if (light_position == SWITCH_DOWN && taxi == 0) {
    toggle(EVENT_TAXI_LIGHTS_TOGGLE);
    if (landing == 1.0) toggle(EVENT_LANDING_LIGHTS_TOGGLE);
  }
  if (light_position == SWITCH_CENTRE) {
    if (landing == 1.0) toggle(EVENT_LANDING_LIGHTS_TOGGLE);
    if (taxi == 1.0) toggle(EVENT_TAXI_LIGHTS_TOGGLE);
  }
}

double GAUGE_CALL light_switch_picture(ELEMENT_HEADER*) {
  synchronise_lights();
  return light_position;
}

// Every click clicks, even one on the position already set.
template <SwitchPosition TO>
int32_t GAUGE_CALL light_switch_to(MOUSE_POINT*, uint32_t) {
  light_position = TO;
  light_click.play(WAVE_SWITCH_CLICK);
  return 0;
}

// ---------------------------------------------------------------------------
// Lamps.

double GAUGE_CALL boom_lamp_picture(ELEMENT_HEADER* element) {
  return icon_source_value(element) >= BOOM_LAMP_FROM ? 1 : 0;
}

double GAUGE_CALL speedbrake_lamp(ELEMENT_HEADER* element) {
  return icon_shown_if(icon_source_value(element) >= SPEEDBRAKE_LAMP_FROM);
}

double GAUGE_CALL reverser_lamp(ELEMENT_HEADER* element) {
  return icon_shown_if(icon_source_value(element) >= REVERSER_LAMP_FROM);
}

// ---------------------------------------------------------------------------
// Tables.

const FAILURE_RECORD dark_without_power[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_NO_DRAW),
                                             FAILURE_END};
// An engine failure only marks the lamp; without panel power it reads 0.
const FAILURE_RECORD engine_lamp_failures[] = {on_failure(FAILURE_ENGINE, FAIL_ACTION_NONE),
                                               on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_ZERO),
                                               FAILURE_END};

// Each gauge: a plate and one icon over it, the same size.
// clang-format off
//                                          bitmap position layers   failure                        flags source                              callback                pictures
ELEMENT_ICON_T battery_lever =        icon(4200,  ORIGIN,  nullptr, nullptr,              PLAIN_PICTURE, token_var(TOKEN_BATTERY),           battery_switch_picture, 3);
ELEMENT_ICON_T battery_lamp =         icon(4210,  ORIGIN,  nullptr, dark_without_power,   LAMP_PICTURE,  NO_VAR,                             battery_lamp_picture,   2);
ELEMENT_ICON_T boom_lamp =            icon(4220,  ORIGIN,  nullptr, dark_without_power,   LAMP_PICTURE,  token_var(TOKEN_BOOM),              boom_lamp_picture,      2);
ELEMENT_ICON_T light_lever =          icon(3400,  ORIGIN,  nullptr, nullptr,              PLAIN_PICTURE, NO_VAR,                             light_switch_picture,   3);
ELEMENT_ICON_T speedbrake_lamp_lens = icon(2491,  ORIGIN,  nullptr, engine_lamp_failures, LAMP_PICTURE,  token_var(TOKEN_SPEEDBRAKE_HANDLE), speedbrake_lamp,        1);
ELEMENT_ICON_T reverser_lamp_lens =   icon(1380,  ORIGIN,  nullptr, engine_lamp_failures, LAMP_PICTURE,  token_var(TOKEN_REVERSER),          reverser_lamp,          1);
//                                                         bitmap position layers                       failure  flags
ELEMENT_STATIC_IMAGE_T battery_switch_plate = static_image(4200,  ORIGIN,  chain<battery_lever>,        nullptr, PLAIN_PICTURE);
ELEMENT_STATIC_IMAGE_T battery_lamp_plate =   static_image(4210,  ORIGIN,  chain<battery_lamp>,         nullptr, PLAIN_PICTURE);
ELEMENT_STATIC_IMAGE_T boom_lamp_plate =      static_image(4220,  ORIGIN,  chain<boom_lamp>,            nullptr, PLAIN_PICTURE);
ELEMENT_STATIC_IMAGE_T light_switch_plate =   static_image(3390,  ORIGIN,  chain<light_lever>,          nullptr, PLAIN_PICTURE);
ELEMENT_STATIC_IMAGE_T speedbrake_plate =     static_image(2490,  ORIGIN,  chain<speedbrake_lamp_lens>, nullptr, PLAIN_PICTURE);
ELEMENT_STATIC_IMAGE_T reverser_plate =       static_image(1370,  ORIGIN,  chain<reverser_lamp_lens>,   nullptr, PLAIN_PICTURE);
// clang-format on

// Top, middle and bottom thirds of each switch.
// clang-format off
MOUSERECT battery_switch_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_BATTERY_SWITCH),
    mouse_child({.box = {0, 0, 31, 16},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = battery_switch_to<SWITCH_UP>}),
    mouse_child({.box = {0, 16, 31, 16}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = battery_switch_to<SWITCH_CENTRE>}),
    mouse_child({.box = {0, 32, 31, 16}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = battery_switch_to<SWITCH_DOWN>}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
MOUSERECT light_switch_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_child({.box = {0, 0, 44, 19},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = light_switch_to<SWITCH_UP>}),
    mouse_child({.box = {0, 19, 44, 19}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = light_switch_to<SWITCH_CENTRE>}),
    mouse_child({.box = {0, 38, 44, 19}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = light_switch_to<SWITCH_DOWN>}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

// clang-format off
//                                                 name                       size first element                 mouse                         callback
GAUGEHDR gauge_Thrust_Reverser_Light =   gauge_320("Thrust_Reverser_Light",   57, &reverser_plate.header,       tooltip_mouse<HELP_REVERSER>, engine_instance_callback);
GAUGEHDR gauge_Speedbrake_Light =        gauge_320("Speedbrake_Light",        27, &speedbrake_plate.header,     tooltip_mouse<0>,             nullptr);
GAUGEHDR gauge_Land_Taxi_Lights_Switch = gauge_320("Land_Taxi_Lights_Switch", 52, &light_switch_plate.header,   light_switch_mouse,           light_switch_callback);
GAUGEHDR gauge_Battery_Switch =          gauge_320("Battery_Switch",          31, &battery_switch_plate.header, battery_switch_mouse,         battery_switch_callback);
GAUGEHDR gauge_Battery_Lamp =            gauge_320("Battery_Lamp",            40, &battery_lamp_plate.header,   tooltip_mouse<0>,             nullptr);
GAUGEHDR gauge_Boom_Lamp =               gauge_320("Boom_Lamp",               40, &boom_lamp_plate.header,      tooltip_mouse<0>,             nullptr);
// clang-format on
