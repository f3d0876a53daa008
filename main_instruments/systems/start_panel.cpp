// Engine start panel and shut-down: one three-position start switch per
// engine and a three-position start selector, interlocked so that one engine
// at a time is started; while the selector is out the panel repeats the
// engine's start command every update until its N2 reaches 25 %. Beside it
// the control-less shut-down gauge, which acts when its window connects.
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/sound/sound_player.h"

namespace {

enum : uint32_t {
  TOKEN_START_CONDITION = 60,  // 0 or exactly 1.0: which start position is allowed
  TOKEN_N2 = 625,              // percent, engine 1
  TOKEN_SWITCHED_ON = 895,     // engine 1's switch-on state, 0 when off
  EVENT_START_SWITCH_OFF = 0x10187,
  EVENT_SWITCH_ON = 0x103BE,
  EVENT_START = 0x102FC,
  EVENT_THRUST_LEVER = 0x1011C,
  HELP_STARTER_BOARD = 43877,
  WAVE_CLICK = 10,
};

// Engine N's token or event is engine 1's plus (N - 1) strides.
constexpr uint32_t N2_STRIDE = 19;
constexpr uint32_t SWITCH_OFF_STRIDE = 6;

constexpr int ENGINES = 4;
// The engine turns on its own from here and needs no more start commands.
constexpr double SELF_SUSTAINING_N2 = 25.0;

// Positions of the switches (reals) and the selector (an integer).
constexpr int32_t POSITION_OFF = 0, POSITION_1 = 1, POSITION_2 = 2;

// Module state, reset at every install of the panel.
double start_switch[ENGINES] = {0, 0, 0, 0};  // ORDER: engines 1 to 4
int32_t start_selector = POSITION_OFF;

GaugeSounds<1> panel_sounds;

void click() { panel_sounds.play(WAVE_CLICK); }

bool every_switch_off() {
  for (double position : start_switch)
    if (position != POSITION_OFF) return false;
  return true;
}

bool any_switch_at(bool (*test)(double)) {
  for (double position : start_switch)
    if (test(position)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Switches and selector.

// A switch leaves 0 only while every switch and the selector are at 0, and
// only to the position the start condition allows (1 at exactly 0, 2 at
// exactly 1.0).
template <int ENGINE, int32_t TO>
int32_t GAUGE_CALL switch_out(MOUSE_POINT*, uint32_t) {
  double allowed_at = TO == POSITION_1 ? 0.0 : 1.0;
  if (token_value(TOKEN_START_CONDITION) != allowed_at) return 0;
  if (!every_switch_off() || start_selector != POSITION_OFF) return 0;
  click();
  start_switch[ENGINE - 1] = TO;
  return 0;
}

template <int ENGINE>
int32_t GAUGE_CALL switch_back(MOUSE_POINT*, uint32_t) {
  if (start_switch[ENGINE - 1] == POSITION_OFF) return 0;
  click();
  start_switch[ENGINE - 1] = POSITION_OFF;
  host().trigger_key_event(EVENT_START_SWITCH_OFF + SWITCH_OFF_STRIDE * (ENGINE - 1), 0);
  return 0;
}

int32_t GAUGE_CALL selector_to_1(MOUSE_POINT*, uint32_t) {
  if (start_selector != POSITION_OFF) return 0;
  if (!any_switch_at([](double position) { return position > POSITION_OFF; })) return 0;
  click();
  start_selector = POSITION_1;
  return 0;
}

int32_t GAUGE_CALL selector_back(MOUSE_POINT*, uint32_t) {
  if (start_selector <= POSITION_OFF) return 0;
  click();
  start_selector = POSITION_OFF;
  return 0;
}

int32_t GAUGE_CALL selector_to_2(MOUSE_POINT*, uint32_t) {
  double condition = token_value(TOKEN_START_CONDITION);
  if (start_selector != POSITION_OFF || condition != 1.0) return 0;
  if (!any_switch_at([](double position) { return position == POSITION_1; })) return 0;
  click();
  start_selector = POSITION_2;
  return 0;
}

// While a switch is out its engine is kept switched on.
template <int ENGINE>
double GAUGE_CALL start_switch_picture(ELEMENT_HEADER*) {
  double position = start_switch[ENGINE - 1];
  if (position > POSITION_OFF && token_value(TOKEN_SWITCHED_ON + (ENGINE - 1)) == 0)
    host().trigger_key_event(EVENT_SWITCH_ON + (ENGINE - 1), 0);
  return position;
}

// While the selector is out, each engine whose switch is out gets its start
// command until its N2 is self-sustaining. ORDER: engines 1 to 4.
double GAUGE_CALL start_selector_picture(ELEMENT_HEADER*) {
  double n2[ENGINES];
  for (int i = 0; i < ENGINES; ++i) n2[i] = token_value(TOKEN_N2 + N2_STRIDE * i);
  if (start_selector > POSITION_OFF) {
    for (int i = 0; i < ENGINES; ++i)
      if (start_switch[i] > POSITION_OFF && n2[i] < SELF_SUSTAINING_N2)
        host().trigger_key_event(EVENT_START + i, 0);
  }
  return start_selector;
}

void GAUGE_CALL starter_board_callback(GAUGEHDR*, int32_t service_id, uintptr_t extra) {
  switch (service_id) {
    case SERVICE_INSTALL:
      for (double& position : start_switch) position = 0;
      start_selector = POSITION_OFF;
      panel_sounds.install(extra, {WAVE_CLICK});
      break;
    case SERVICE_PRE_KILL: panel_sounds.release(); break;
    default: break;
  }
}

const FAILURE_RECORD switch_failures[] = {on_failure(FAILURE_AVIONICS, FAIL_ACTION_ZERO),
                                          on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_ZERO),
                                          FAILURE_END};

// Each element is the only child of the one drawn below it, so they are
// written from the top of the drawing (engine 1's switch) down to the board.
// clang-format off
//                                 bitmap position   layers              failure          flags          source  callback                     pictures
ELEMENT_ICON_T switch_1 =     icon(3440,  {10, 33},  nullptr,            switch_failures, PLAIN_PICTURE, NO_VAR, start_switch_picture<1>,     3);
ELEMENT_ICON_T switch_2 =     icon(3440,  {63, 33},  chain<switch_1>,    switch_failures, PLAIN_PICTURE, NO_VAR, start_switch_picture<2>,     3);
ELEMENT_ICON_T switch_3 =     icon(3440,  {116, 33}, chain<switch_2>,    switch_failures, PLAIN_PICTURE, NO_VAR, start_switch_picture<3>,     3);
ELEMENT_ICON_T switch_4 =     icon(3440,  {169, 33}, chain<switch_3>,    switch_failures, PLAIN_PICTURE, NO_VAR, start_switch_picture<4>,     3);
ELEMENT_ICON_T selector =     icon(3450,  {83, 108}, chain<switch_4>,    switch_failures, PLAIN_PICTURE, NO_VAR, start_selector_picture,      3);
//                                          bitmap position layers           failure  flags
ELEMENT_STATIC_IMAGE_T board = static_image(3430,  ORIGIN,  chain<selector>, nullptr, PLAIN_PICTURE);
// clang-format on

// Each switch: upper area to 1, middle to 0, lower to 2; the selector the same.
// clang-format off
MOUSERECT starter_board_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_STARTER_BOARD),
    mouse_child({.box = {10, 30, 28, 12},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_out<1, POSITION_1>}),
    mouse_child({.box = {10, 42, 28, 12},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_back<1>}),
    mouse_child({.box = {10, 54, 28, 12},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_out<1, POSITION_2>}),
    mouse_child({.box = {63, 30, 28, 12},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_out<2, POSITION_1>}),
    mouse_child({.box = {63, 42, 28, 12},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_back<2>}),
    mouse_child({.box = {63, 54, 28, 12},  .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_out<2, POSITION_2>}),
    mouse_child({.box = {116, 30, 28, 12}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_out<3, POSITION_1>}),
    mouse_child({.box = {116, 42, 28, 12}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_back<3>}),
    mouse_child({.box = {116, 54, 28, 12}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_out<3, POSITION_2>}),
    mouse_child({.box = {169, 30, 28, 12}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_out<4, POSITION_1>}),
    mouse_child({.box = {169, 42, 28, 12}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_back<4>}),
    mouse_child({.box = {169, 54, 28, 12}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = switch_out<4, POSITION_2>}),
    mouse_child({.box = {83, 109, 28, 16}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = selector_to_1}),
    mouse_child({.box = {83, 125, 28, 16}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = selector_back}),
    mouse_child({.box = {83, 141, 28, 16}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = selector_to_2}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

// ---------------------------------------------------------------------------
// Shut-down: when its window connects while the start condition is above 0,
// engines 1 and 2 get their thrust lever event with value 1 and are switched
// over where their switch-on state is on. Engines 3 and 4 are left alone.

constexpr uint32_t ENGINES_SHUT_DOWN = 2;

void GAUGE_CALL shut_down_callback(GAUGEHDR*, int32_t service_id, uintptr_t) {
  if (service_id != SERVICE_CONNECT_TO_WINDOW) return;
  if (!(token_value(TOKEN_START_CONDITION) > 0)) return;
  for (uint32_t i = 0; i < ENGINES_SHUT_DOWN; ++i)
    host().trigger_key_event(EVENT_THRUST_LEVER + i, 1);
  for (uint32_t i = 0; i < ENGINES_SHUT_DOWN; ++i)
    if (token_value(TOKEN_SWITCHED_ON + i) > 0) host().trigger_key_event(EVENT_SWITCH_ON + i, 0);
}

// clang-format off
//                                                  bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T shut_down_spot = static_image(3490,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
// clang-format on

}  // namespace

// clang-format off
//                                             name                 size first element          mouse               callback
GAUGEHDR gauge_Starter_Board =     gauge_320("Starter_Board",     30,  &board.header,          starter_board_mouse, starter_board_callback);
GAUGEHDR gauge_Shut_Down_Engines = gauge_320("Shut_Down_Engines", 30,  &shut_down_spot.header, tooltip_mouse<0>,    shut_down_callback);
// clang-format on
