// Landing gear: the lever, whose halves send the gear-up and gear-down events
// and whose icon, updated every frame, plays the down-and-locked and up
// sounds once per extension and retraction; and the three position lamps
// (up: dark, in transit, down and locked).
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/sound/sound_player.h"

namespace {

enum : uint32_t {
  TOKEN_GEAR_HANDLE = 331,  // 0 (up) .. 16383 (down)
  TOKEN_GEAR_NOSE = 332,    // 0 (retracted) .. 16383 (extended)
  TOKEN_GEAR_LEFT = 333,
  TOKEN_GEAR_RIGHT = 334,
  EVENT_GEAR_UP = 0x1021F,
  EVENT_GEAR_DOWN = 0x10220,
  WAVE_GEAR_UP = 20,
  WAVE_GEAR_DOWN = 30,
  HELP_GEAR_LEVER = 43824,
  HELP_GEAR_LAMP = 43825,
};

// The handle shows its down picture from the middle of its travel.
constexpr double HANDLE_DOWN = 8000;

// Lamp pictures by gear position: dark up to 10, in transit up to 16300,
// down and locked above.
enum LampPicture { LAMP_UP, LAMP_IN_TRANSIT, LAMP_DOWN };
constexpr double LAMP_IN_TRANSIT_ABOVE = 10;
constexpr double LAMP_DOWN_ABOVE = 16300;

// The sounds play once per travel: the down-and-locked sound when all three
// gears have reached DOWN_AND_LOCKED, and again only after all three have
// gone back below DOWN_REARM; the up sound when all three are at or below
// UP_AND_LOCKED, again only after all three have been above it.
constexpr double DOWN_AND_LOCKED = 16300;
constexpr double DOWN_REARM = 16000;
constexpr double UP_AND_LOCKED = 80;

// ---------------------------------------------------------------------------
// Sounds, owned by the lever.

// Both latches start set: a panel loaded with the gear down or up stays
// silent until the gear has moved.
uint32_t gear_down_played = 1;
uint32_t gear_up_played = 1;

GaugeSounds<2> gear_sounds;

void GAUGE_CALL gear_lever_callback(GAUGEHDR*, int32_t service_id, uintptr_t extra) {
  switch (service_id) {
    case SERVICE_INSTALL: gear_sounds.install(extra, {WAVE_GEAR_DOWN, WAVE_GEAR_UP}); break;
    case SERVICE_PRE_KILL: gear_sounds.release(); break;
    default: break;
  }
}

// ORDER: the down latch is cleared before it is tested, then the up latch.
void run_gear_sound_latches(double left, double nose, double right) {
  if (left < DOWN_REARM && nose < DOWN_REARM && right < DOWN_REARM) gear_down_played = 0;
  if (left >= DOWN_AND_LOCKED && nose >= DOWN_AND_LOCKED && right >= DOWN_AND_LOCKED &&
      !gear_down_played) {
    gear_down_played = 1;
    gear_sounds.play(WAVE_GEAR_DOWN);
  }
  if (left > UP_AND_LOCKED && nose > UP_AND_LOCKED && right > UP_AND_LOCKED) gear_up_played = 0;
  if (left <= UP_AND_LOCKED && nose <= UP_AND_LOCKED && right <= UP_AND_LOCKED && !gear_up_played) {
    gear_up_played = 1;
    gear_sounds.play(WAVE_GEAR_UP);
  }
}

// ---------------------------------------------------------------------------
// Elements.

double GAUGE_CALL handle_picture(ELEMENT_HEADER* element) {
  run_gear_sound_latches(token_value(TOKEN_GEAR_LEFT), token_value(TOKEN_GEAR_NOSE),
                         token_value(TOKEN_GEAR_RIGHT));
  return element_as<ELEMENT_ICON_T>(element).source_var.var_value.n < HANDLE_DOWN ? 0 : 1;
}

double GAUGE_CALL lamp_picture(ELEMENT_HEADER* element) {
  double position = element_as<ELEMENT_ICON_T>(element).source_var.var_value.n;
  if (position > LAMP_DOWN_ABOVE) return LAMP_DOWN;
  if (position > LAMP_IN_TRANSIT_ABOVE) return LAMP_IN_TRANSIT;
  return LAMP_UP;
}

const FAILURE_RECORD dark_on_failure[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_NO_DRAW),
                                          FAILURE_END};

// clang-format off
//                                 bitmap position layers   failure  flags          source                        callback        pictures
ELEMENT_ICON_T handle =       icon(2460,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE, token_var(TOKEN_GEAR_HANDLE), handle_picture, 2);
//                                          bitmap position layers         failure  flags
ELEMENT_STATIC_IMAGE_T slot = static_image(2450,  ORIGIN,  chain<handle>, nullptr, PLAIN_PICTURE);

// One lamp per gear, told apart by the gear position it reads.
//                                                   bitmap position layers   failure          flags         source           callback     pictures
template <uint32_t TOKEN> ELEMENT_ICON_T light = icon(2480,  ORIGIN,  nullptr, dark_on_failure, LAMP_PICTURE, token_var(TOKEN), lamp_picture, 3);
//                                                                 bitmap position layers                failure  flags
template <uint32_t TOKEN> ELEMENT_STATIC_IMAGE_T lamp = static_image(2470,  ORIGIN,  chain<light<TOKEN>>, nullptr, PLAIN_PICTURE);
// clang-format on

// ---------------------------------------------------------------------------
// Mouse: each press, and each repeat while held, sends the event first and
// then plays the lever's sound.

int32_t GAUGE_CALL gear_up(MOUSE_POINT*, uint32_t) {
  host().trigger_key_event(EVENT_GEAR_UP, 0);
  gear_sounds.play(WAVE_GEAR_UP);
  return 0;
}

int32_t GAUGE_CALL gear_down(MOUSE_POINT*, uint32_t) {
  host().trigger_key_event(EVENT_GEAR_DOWN, 0);
  gear_sounds.play(WAVE_GEAR_DOWN);
  return 0;
}

// clang-format off
MOUSERECT gear_lever_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_GEAR_LEVER),
    mouse_child({.box = {2, 2, 25, 100},   .cursor = CURSOR_DOWNARROW, .flags = MOUSE_STEPPING, .function = gear_up}),
    mouse_child({.box = {2, 102, 25, 100}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_STEPPING, .function = gear_down}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

// clang-format off
//                                         name               size first element                   mouse                          callback
GAUGEHDR gauge_Gear_Lever =      gauge_320("Gear_Lever",      40,  &slot.header,                   gear_lever_mouse,              gear_lever_callback);
GAUGEHDR gauge_Gear_Lamp_Left =  gauge_320("Gear_Lamp_Left",  40,  &lamp<TOKEN_GEAR_LEFT>.header,  tooltip_mouse<HELP_GEAR_LAMP>, nullptr);
GAUGEHDR gauge_Gear_Lamp_Right = gauge_320("Gear_Lamp_Right", 40,  &lamp<TOKEN_GEAR_RIGHT>.header, tooltip_mouse<HELP_GEAR_LAMP>, nullptr);
GAUGEHDR gauge_Gear_Lamp_Nose =  gauge_320("Gear_Lamp_Nose",  40,  &lamp<TOKEN_GEAR_NOSE>.header,  tooltip_mouse<HELP_GEAR_LAMP>, nullptr);
// clang-format on
