// The sound player: wave files from the simulator's folder played through
// DirectSound 8 on two channels, callouts and effects. Sounds are requested
// by effect code in PendingSound (any gauge, the key listener, the gear
// logic) or by file (the callouts), and all of them start in SERVER's update.
#pragma once

#include <stdint.h>

#include "host/gauges.h"

// Module init: finds the simulator's window, opens the sound device on it and
// sets SoundReady, whatever the device's result. Runs once per load.
void sound_set_up();
// Module deinit: releases every buffer still held (playing or not), then the
// sound device, and clears SoundReady.
void sound_shut_down();

// Effect codes of PendingSound, 1..14.
enum EffectSound : int32_t {
  SOUND_NONE = 0,
  SOUND_SWITCH_ON = 1,
  SOUND_SWITCH_OFF = 2,
  SOUND_FLAPS_HANDLE = 3,
  SOUND_SPEEDBRAKES = 4,
  SOUND_PARKING_BRAKES = 5,
  SOUND_TRIM_WHEEL = 6,
  SOUND_GEAR_GOING_UP = 7,
  SOUND_GEAR_GOING_DOWN = 8,
  SOUND_GEAR_UP_LOCKED = 9,
  SOUND_GEAR_DOWN_OK = 10,
  SOUND_GEAR_UP_CALL = 11,
  SOUND_ALTITUDE = 12,
  SOUND_APPROACHING = 13,
  SOUND_DEVIATION = 14,
};

// Plays SoundFolder + relative_path ("\Sound\tarnel\...") on the callout
// channel at the callout volume.
void play_callout(const char* relative_path);

// What SERVER reads at the start of its update, besides RA.
struct FlightReadings {
  double vertical_speed;  // feet per minute
  double airspeed;        // knots
};

// SERVER's update, first while SoundReady is set: frees the buffers that have
// finished, plays the pending effect unless the holdoff runs, and counts the
// holdoff down.
void effect_tick();
// SERVER's update after the sound work: the gear-up call, its re-arm on the ground
// and the two gear watches, all by effect request.
void gear_sounds(const FlightReadings& flight);

// The key-event listener: cockpit noises for whoever caused the event.
// Registered while SERVER is connected.
void key_listener_on();
void key_listener_off();
