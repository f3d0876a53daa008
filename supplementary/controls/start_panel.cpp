// RT_START_PANEL: one three-position start switch and one start light per
// engine. With a switch down the starter runs on every update until N2 is
// self-sustaining, and from 20 % N2 the fuel goes in too, but only with the
// engine's throttle lever in its idle detent. A start selected on a stopped
// engine arms it: its light shows until the engine passes 45 % N2, when the
// switch springs back to centre.
#include "supplementary/controls/engine_events.h"
#include "supplementary/sound/sound_player.h"

namespace {

enum : uint32_t { HELP_NONE = 0 };

enum SwitchPosition : int32_t { SWITCH_CENTRE = 0, SWITCH_UP = 1, SWITCH_START = 2 };

constexpr double STARTER_CUTS_OUT = 25.0;  // percent N2
constexpr double FUEL_ON_FROM = 20.0;      // percent N2
constexpr double STOPPED_BELOW = 3.0;      // percent N2: a start here arms
constexpr double DISARM_BELOW = 10.0;      // percent N2
constexpr double RUNNING_ABOVE = 45.0;     // percent N2

// Module state. ORDER: engines 1 to 4.
int32_t StartSwitch[ENGINE_COUNT] = {SWITCH_CENTRE, SWITCH_CENTRE, SWITCH_CENTRE, SWITCH_CENTRE};
uint32_t StartArmed[ENGINE_COUNT] = {0, 0, 0, 0};

// Elements of the chain: engine e's (0..3) light, up and down switch pictures.
constexpr uint32_t light_element(uint32_t engine) { return 1 + engine; }
constexpr uint32_t switch_up_element(uint32_t engine) { return 5 + 2 * engine; }
constexpr uint32_t switch_down_element(uint32_t engine) { return 6 + 2 * engine; }

// ---------------------------------------------------------------------------
// Switches.

template <uint32_t ENGINE>
int32_t GAUGE_CALL switch_up(MOUSE_POINT*, uint32_t) {
  StartSwitch[ENGINE] = SWITCH_UP;
  PendingSound = SOUND_SWITCH_ON;
  return 0;
}

template <uint32_t ENGINE>
int32_t GAUGE_CALL switch_centre(MOUSE_POINT*, uint32_t) {
  StartSwitch[ENGINE] = SWITCH_CENTRE;
  PendingSound = SOUND_SWITCH_OFF;
  return 0;
}

// Engine 4's switch gives the switch-off sound at start.
template <uint32_t ENGINE>
int32_t GAUGE_CALL switch_start(MOUSE_POINT*, uint32_t) {
  StartSwitch[ENGINE] = SWITCH_START;
  if (read_var(TOKEN_N2[ENGINE]) < STOPPED_BELOW) StartArmed[ENGINE] = 1;
  PendingSound = ENGINE == ENGINE_COUNT - 1 ? SOUND_SWITCH_OFF : SOUND_SWITCH_ON;
  return 0;
}

// ORDER: engines 1 to 4.
constexpr int32_t switch_column[] = {10, 88, 162, 238};
static_assert(sizeof switch_column / sizeof switch_column[0] == ENGINE_COUNT,
              "one switch per engine");

// One engine's column of areas: up, centre and start, top to bottom.
// clang-format off
template <uint32_t ENGINE>
constexpr MOUSERECT switch_areas[] = {
    mouse_child({.box = {switch_column[ENGINE], 82, 32, 24},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_up<ENGINE>}),
    mouse_child({.box = {switch_column[ENGINE], 108, 32, 34}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_centre<ENGINE>}),
    mouse_child({.box = {switch_column[ENGINE], 142, 32, 24}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_start<ENGINE>}),
};

MOUSERECT start_panel_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_NONE),
    switch_areas<0>[0], switch_areas<0>[1], switch_areas<0>[2],
    switch_areas<1>[0], switch_areas<1>[1], switch_areas<1>[2],
    switch_areas<2>[0], switch_areas<2>[1], switch_areas<2>[2],
    switch_areas<3>[0], switch_areas<3>[1], switch_areas<3>[2],
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

// ---------------------------------------------------------------------------
// Update and draw.

// The starter (and from 20 % the fuel) is commanded anew on every update.
void run_starters() {
  for (uint32_t e = 0; e < ENGINE_COUNT; ++e) {
    double n2 = read_var(TOKEN_N2[e]);
    if (n2 < STARTER_CUTS_OUT && StartSwitch[e] == SWITCH_START) {
      if (n2 >= FUEL_ON_FROM && LeverState[e] == LEVER_IDLE_DETENT)
        send_event(ENGINE_EVENTS[e].fuel_on);
      send_event(ENGINE_EVENTS[e].starter);
    }
    if (n2 < DISARM_BELOW && StartSwitch[e] != SWITCH_START && StartArmed[e]) StartArmed[e] = 0;
  }
  // ORDER: switches spring back only after every engine's commands of this update.
  for (uint32_t e = 0; e < ENGINE_COUNT; ++e) {
    if (StartArmed[e] && read_var(TOKEN_N2[e]) > RUNNING_ABOVE) {
      StartArmed[e] = 0;
      StartSwitch[e] = SWITCH_CENTRE;
    }
  }
}

void draw_switches_and_lights(GAUGEHDR* gauge) {
  for (uint32_t e = 0; e < ENGINE_COUNT; ++e) {
    ShowElementIf(gauge, switch_up_element(e), StartSwitch[e] == SWITCH_UP);
    ShowElementIf(gauge, switch_down_element(e), StartSwitch[e] == SWITCH_START);
    ShowElementIf(gauge, light_element(e),
                  StartArmed[e] && !(read_var(TOKEN_N2[e]) > RUNNING_ABOVE));
  }
}

void GAUGE_CALL start_panel_callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
  switch (service) {
    case SERVICE_PRE_UPDATE: run_starters(); break;
    case SERVICE_PRE_DRAW: draw_switches_and_lights(gauge); break;
    // The panel may open before the module's folder is known.
    case SERVICE_CONNECT_TO_WINDOW: fill_sound_folder(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Elements: one chain, written from the top (engine 4's down switch) to the panel.

// clang-format off
//                                  bitmap  position    layers                failure  flags           source  callback  pictures
ELEMENT_ICON_T switch_down_4 = icon(9844,   {249, 115}, nullptr,              nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T switch_up_4 =   icon(9846,   {246, 102}, chain<switch_down_4>, nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T switch_down_3 = icon(9844,   {172, 115}, chain<switch_up_4>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T switch_up_3 =   icon(9846,   {169, 103}, chain<switch_down_3>, nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T switch_down_2 = icon(9844,   {93, 115},  chain<switch_up_3>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T switch_up_2 =   icon(9846,   {93, 103},  chain<switch_down_2>, nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T switch_down_1 = icon(9844,   {20, 115},  chain<switch_up_2>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T switch_up_1 =   icon(9846,   {19, 104},  chain<switch_down_1>, nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T light_4 =       icon(9842,   {242, 30},  chain<switch_up_1>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T light_3 =       icon(9842,   {165, 30},  chain<light_4>,       nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T light_2 =       icon(9842,   {87, 30},   chain<light_3>,       nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T light_1 =       icon(9842,   {15, 30},   chain<light_2>,       nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
//                                          bitmap  position  layers          failure  flags
ELEMENT_STATIC_IMAGE_T panel = static_image(9840,   ORIGIN,   chain<light_1>, nullptr, NO_IMAGE_FLAGS);
// clang-format on

}  // namespace

GAUGEHDR gauge_RT_START_PANEL =
    tarnel_gauge("RT_START_PANEL", 300, &panel.header, start_panel_mouse, start_panel_callback);
