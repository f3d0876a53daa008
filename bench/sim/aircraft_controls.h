// What key events do to the aircraft: one function a control, named in the
// key-event table (key_events.cpp). `value` is the event's value read as
// the simulator's signed integer; `engine` is 0 .. 3 for an event with an
// engine stride, 0 otherwise.
#pragma once

#include <cstdint>

#include "bench/sim/aircraft.h"

namespace panelbench::controls {

using Control = void (*)(AircraftState& a, int32_t value, int engine);

// Engines and levers.
void thrust_lever(AircraftState& a, int32_t value, int engine);
// Uses the same 0 .. 16384 scale as the thrust lever but is stored separately from it.
void reverse_lever(AircraftState& a, int32_t value, int engine);
// The starter events ignore the value and only set or clear the engine's starter flag.
void starter(AircraftState& a, int32_t value, int engine);
void starter_off(AircraftState& a, int32_t value, int engine);
// Flips the engine's fuel valve; fuel_on and fuel_off set it whatever its state.
void fuel_toggle(AircraftState& a, int32_t value, int engine);
void fuel_on(AircraftState& a, int32_t value, int engine);
void fuel_off(AircraftState& a, int32_t value, int engine);

// Gear, flaps, speedbrake, brakes, trim.
void gear_up(AircraftState& a, int32_t value, int engine);
void gear_down(AircraftState& a, int32_t value, int engine);
// Goes through gear_up, so on the ground it leaves the gear selected down.
void gear_toggle(AircraftState& a, int32_t value, int engine);
void flaps_up(AircraftState& a, int32_t value, int engine);
void flaps_down(AircraftState& a, int32_t value, int engine);
// The step events move one detent and stop at 0 and 4.
void flaps_step_up(AircraftState& a, int32_t value, int engine);
void flaps_step_down(AircraftState& a, int32_t value, int engine);
// Switches between 0 and 1; any partial extension counts as out.
void speedbrake_toggle(AircraftState& a, int32_t value, int engine);
void speedbrake_out(AircraftState& a, int32_t value, int engine);
void speedbrake_in(AircraftState& a, int32_t value, int engine);
void parking_brake(AircraftState& a, int32_t value, int engine);
void trim_nose_down(AircraftState& a, int32_t value, int engine);
void trim_nose_up(AircraftState& a, int32_t value, int engine);
// Takes -16383 .. 16383 as the trim's whole travel each way.
void trim_set(AircraftState& a, int32_t value, int engine);

// Electrics and lights.
void battery(AircraftState& a, int32_t value, int engine);
void landing_lights(AircraftState& a, int32_t value, int engine);
void taxi_lights(AircraftState& a, int32_t value, int engine);

// Autopilot.
void autopilot_master(AircraftState& a, int32_t value, int engine);
void autopilot_off(AircraftState& a, int32_t value, int engine);
void heading_hold(AircraftState& a, int32_t value, int engine);
// The value is in degrees, wrapped into 0 .. 360.
void heading_reference(AircraftState& a, int32_t value, int engine);
void altitude_hold_on(AircraftState& a, int32_t value, int engine);
void altitude_hold_off(AircraftState& a, int32_t value, int engine);
// The value is stored as it comes.
void altitude_reference(AircraftState& a, int32_t value, int engine);
void mach_hold(AircraftState& a, int32_t value, int engine);
// The value is in hundredths of Mach.
void mach_reference(AircraftState& a, int32_t value, int engine);
// The value runs -16383 .. 16383 and is stored as -1 .. 1.
void aileron(AircraftState& a, int32_t value, int engine);
void pitch_down(AircraftState& a, int32_t value, int engine);
// The pitch events move the held pitch by one degree, with no limit.
void pitch_up(AircraftState& a, int32_t value, int engine);

// Instruments.
void altimeter_up(AircraftState& a, int32_t value, int engine);
// The altimeter events step 0.01 inHg within 28.00 .. 31.00.
void altimeter_down(AircraftState& a, int32_t value, int engine);
void heading_bug_up(AircraftState& a, int32_t value, int engine);
void heading_bug_down(AircraftState& a, int32_t value, int engine);
void course_up(AircraftState& a, int32_t value, int engine);
void course_down(AircraftState& a, int32_t value, int engine);
// A nonzero value steps 10 ft and zero steps 50 ft, within 0 .. 2500.
void decision_height_up(AircraftState& a, int32_t value, int engine);
void decision_height_down(AircraftState& a, int32_t value, int engine);
// The value is the hour, 0 .. 23; the minutes and seconds are kept.
void clock_hours(AircraftState& a, int32_t value, int engine);
// The value is the minute, 0 .. 59; the hours and seconds are kept.
void clock_minutes(AircraftState& a, int32_t value, int engine);
void adf_ident_on(AircraftState& a, int32_t value, int engine);
// Sets the flag outright, as adf_ident_on does.
void adf_ident_off(AircraftState& a, int32_t value, int engine);

}  // namespace panelbench::controls
