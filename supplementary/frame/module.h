// The supplementary module `tarnel`: the state its gauges share, how they read
// simulator variables, and how they show and hide elements. The catalogue is
// frame/linkage.cpp; each gauge's tables sit beside its logic.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "host/table_shapes.h"
#include "platform/platform.h"

// ---------------------------------------------------------------------------
// Module-wide state, with its start values in frame/module_state.cpp. It lives
// until the module is unloaded.

enum : size_t { SOUND_FOLDER_CAPACITY = 260 };  // characters, terminator included
enum : uint32_t { ENGINE_COUNT = 4 };

// The simulator's folder; relative wave paths are appended to it. Empty at load.
extern char SoundFolder[SOUND_FOLDER_CAPACITY];
// Set once the sound device set-up has run, whether or not it found a device.
extern uint32_t SoundReady;
// Effect code the sound player plays at the next SERVER update; 0 = none.
extern int32_t PendingSound;
// Alerter target altitude (0..50000 ft) and minimum descent altitude (0..15000 ft).
extern double T_ALT;
extern double MDA_ALT;
// 1: the alerter's knobs set T_ALT; 2: they set MDA_ALT.
extern int32_t AltSelector;
// Radio altitude in feet less 5 ft, worked out at the start of every SERVER update.
extern double RA;
// Showings of the minimums light still to come after the minimums call.
extern int32_t mda_alt_flash;
// Latch of the 100-above call; the minimums light reads it too.
extern int32_t snd_appr_min_fl;
// Callout volume, 1..100.
extern int32_t Volume;
// Throttle lever of each engine: 2 idle detent, 3 free, 4 cut-off.
enum LeverPosition : int32_t { LEVER_IDLE_DETENT = 2, LEVER_FREE = 3, LEVER_CUT_OFF = 4 };
extern int32_t LeverState[ENGINE_COUNT];

// Fills SoundFolder with the current directory when it is empty; a directory
// that does not fit leaves it empty.
void fill_sound_folder();

// ---------------------------------------------------------------------------
// Simulator variables. Every read builds a fresh variable record; the tokens
// of the conversion table (frame/module_state.cpp) come back in the module's
// units, every other token as the simulator gives it. Gauges name their own
// tokens beside their logic; these are the ones several of them read.
enum : uint32_t {
  TOKEN_TICK = 1,                // changes every simulator tick
  TOKEN_ON_GROUND = 60,          // non-zero on the ground
  TOKEN_MACH = 64,               // read as Mach number
  TOKEN_VERTICAL_SPEED = 65,     // read as feet per minute
  TOKEN_ALTITUDE = 74,           // feet
  TOKEN_PITCH_HOLD = 77,         // pitch value held by the pitch wheels
  TOKEN_BANK = 80,               // bank value held by the turn knob
  TOKEN_HEADING = 81,            // heading, sent as heading reference
  TOKEN_AUTOPILOT_MASTER = 103,  // non-zero: engaged
  TOKEN_HEADING_HOLD = 106,      // above 0: on
  TOKEN_ALTITUDE_HOLD = 108,     // above 0: on
  TOKEN_MACH_HOLD = 117,         // above 0: on
  TOKEN_PARKING_BRAKE = 323,     // above 16000: set
  TOKEN_SPEEDBRAKE = 325,        // 0..16383, non-zero: out
  TOKEN_FLAP_HANDLE = 328,       // 0..16383
  TOKEN_NOSE_GEAR = 332,         // 0 up, above 16000 down
  TOKEN_LEFT_GEAR = 333,         // below 10 up, above 15980 down
  TOKEN_AIRSPEED = 551,          // read as knots
  TOKEN_RADIO_ALTITUDE = 614,    // read as feet
  TOKEN_PITCH_TRIM = 783,        // radians
};
// Per engine, engines 1 to 4.
inline constexpr uint32_t TOKEN_THROTTLE_LEVER[ENGINE_COUNT] = {128, 163, 198, 233};  // 0..16383
inline constexpr uint32_t TOKEN_OIL_PRESSURE[ENGINE_COUNT] = {562, 572, 582, 592};    // read as psi
inline constexpr uint32_t TOKEN_N2[ENGINE_COUNT] = {625, 644, 663, 682};              // percent

double read_var(uint32_t token);

// A reading cut toward zero and kept inside the integer range (not a number: 0).
int32_t truncated(double value);

// Sends a key event with its value (0 unless given).
void send_event(uint32_t event_id, uint32_t value = 0);

// ---------------------------------------------------------------------------
// Elements. Every gauge of the module builds its elements as one chain;
// element n is reached from the root in n steps. Showing and hiding are the
// only way the module changes what is visible; an index beyond the chain
// changes nothing.
// Element n of a gauge's chain, or null.
ELEMENT_HEADER* chain_element(GAUGEHDR* gauge, uint32_t n);
// Shows element n when `shown`, hides it otherwise.
void ShowElementIf(GAUGEHDR* gauge, uint32_t n, bool shown);
// For a gauge that shows and hides many of its elements in one update:
// elements 0 .. count - 1 of its chain in one walk (null beyond the chain),
// and the same choice for one of them (null changes nothing).
void chain_elements(GAUGEHDR* gauge, ELEMENT_HEADER** elements, uint32_t count);
void show_element_if(ELEMENT_HEADER* element, bool shown);

// Every header names the module's seven service routines, which hand the
// first catalogued gauge's elements to the host (frame/linkage.cpp).
void GAUGE_CALL tarnel_query();
void GAUGE_CALL tarnel_install(void* resources);
void GAUGE_CALL tarnel_initialize();
void GAUGE_CALL tarnel_update();
void GAUGE_CALL tarnel_generate(uint32_t phase);
void GAUGE_CALL tarnel_draw();
void GAUGE_CALL tarnel_kill();

constexpr GAUGEHDR tarnel_gauge(const char* name, uint32_t size_mm, ELEMENT_HEADER* first_element,
                                MOUSERECT* mouse, GAUGE_CALLBACK callback) {
  return gauge_header(GAUGE_HEADER_VERSION_320, name, size_mm, first_element, mouse, callback,
                      ServiceRoutines{tarnel_query, tarnel_install, tarnel_initialize,
                                      tarnel_update, tarnel_generate, tarnel_draw, tarnel_kill});
}
