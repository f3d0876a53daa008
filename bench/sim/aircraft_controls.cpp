// What each key event does to the aircraft's controls. Lever settings come
// as 0 .. 16384, the trim as -16383 .. 16383 of its travel, references in
// the units their events name.
#include "bench/sim/aircraft_controls.h"

#include <algorithm>
#include <cmath>

#include "bench/sim/aircraft_model.h"

namespace panelbench::controls {

namespace {

// Full travel of a lever event's value: 16384 maps to 1.0 and 8192 to 0.5.
constexpr double kLeverFull = 16384;
// Each nose-up or nose-down event moves the trim by this much; with the 30 degree travel of
// kTrimTravelRad that is 240 events from centre to either stop.
constexpr double kTrimStepRad = 0.002181661564992912;  // an eighth of a degree
// Full deflection of the aileron event's value: 16383 gives 1.0 and -16383 gives -1.0.
constexpr double kAileronFull = 16383;
// Highest flap detent; detents run from 0 (up) to 4 (full).
constexpr int kFlapDetents = 4;

// Scales a lever event to a fraction and clamps it: 8192 gives 0.5, a negative value gives 0, and
// anything at or above 16384 gives 1.
double lever(int32_t value) { return std::clamp(value / kLeverFull, 0.0, 1.0); }
void set_flaps(AircraftState& a, int detent) {
  // Every flap event goes through this clamp, so stepping up from 0 or down from 4 leaves the
  // detent where it is.
  a.flap_detent = std::clamp(detent, 0, kFlapDetents);
}
void set_trim(AircraftState& a, double rad) {
  // Every trim change goes through here, so trim_rad stays within plus or minus kTrimTravelRad.
  a.trim_rad = std::clamp(rad, -kTrimTravelRad, kTrimTravelRad);
}

}  // namespace

void thrust_lever(AircraftState& a, int32_t value, int engine) {
  // Sets only the named engine's forward lever; the reverse lever is held apart in reverse_lever.
  a.engines[engine].lever = lever(value);
}
void reverse_lever(AircraftState& a, int32_t value, int engine) {
  a.engines[engine].reverse_lever = lever(value);
}
// The starter events ignore their value and set or clear the flag outright rather than toggling
// it.
void starter(AircraftState& a, int32_t, int engine) { a.engines[engine].starter = true; }
void starter_off(AircraftState& a, int32_t, int engine) { a.engines[engine].starter = false; }
// Flips the valve, so repeating the event alternates on and off; fuel_on and fuel_off set it
// regardless of its state.
void fuel_toggle(AircraftState& a, int32_t, int engine) {
  a.engines[engine].fuel_on = !a.engines[engine].fuel_on;
}
void fuel_on(AircraftState& a, int32_t, int engine) { a.engines[engine].fuel_on = true; }
void fuel_off(AircraftState& a, int32_t, int engine) { a.engines[engine].fuel_on = false; }

void gear_up(AircraftState& a, int32_t, int) {
  // The squat switch keeps the gear down on the ground.
  if (!a.on_ground) a.gear_down_selected = false;
}
// Selecting the gear down is accepted both on the ground and in the air.
void gear_down(AircraftState& a, int32_t, int) { a.gear_down_selected = true; }
void gear_toggle(AircraftState& a, int32_t value, int engine) {
  // Dispatches on the selected state; with the gear selected down on the ground it calls gear_up,
  // which does nothing, so the toggle leaves the gear down there.
  a.gear_down_selected ? gear_up(a, value, engine) : gear_down(a, value, engine);
}
void flaps_up(AircraftState& a, int32_t, int) { set_flaps(a, 0); }
void flaps_down(AircraftState& a, int32_t, int) { set_flaps(a, kFlapDetents); }
// Steps one detent toward 0; at 0 the clamp keeps it at 0.
void flaps_step_up(AircraftState& a, int32_t, int) { set_flaps(a, a.flap_detent - 1); }
void flaps_step_down(AircraftState& a, int32_t, int) { set_flaps(a, a.flap_detent + 1); }
// Any positive speedbrake counts as out and goes to 0, so a partly deployed 0.4 retracts fully; 0
// or below goes to 1.
void speedbrake_toggle(AircraftState& a, int32_t, int) { a.speedbrake = a.speedbrake > 0 ? 0 : 1; }
void speedbrake_out(AircraftState& a, int32_t, int) { a.speedbrake = 1; }
void speedbrake_in(AircraftState& a, int32_t, int) { a.speedbrake = 0; }
// The parking brake, battery and light events all toggle; this file has no separate on or off
// event for them.
void parking_brake(AircraftState& a, int32_t, int) { a.parking_brake = !a.parking_brake; }
void trim_nose_down(AircraftState& a, int32_t, int) { set_trim(a, a.trim_rad - kTrimStepRad); }
void trim_nose_up(AircraftState& a, int32_t, int) { set_trim(a, a.trim_rad + kTrimStepRad); }
// Maps -16383 .. 16383 onto the whole travel: 16383 gives 30 degrees nose up, 8192 about 15; the
// divisor is 16383, not kLeverFull, and anything beyond is clamped by set_trim.
void trim_set(AircraftState& a, int32_t value, int) {
  set_trim(a, value / 16383.0 * kTrimTravelRad);
}

void battery(AircraftState& a, int32_t, int) { a.battery = !a.battery; }
void landing_lights(AircraftState& a, int32_t, int) { a.landing_lights = !a.landing_lights; }
void taxi_lights(AircraftState& a, int32_t, int) { a.taxi_lights = !a.taxi_lights; }

// Toggles the master; on engaging, the held pitch becomes the current pitch rounded to a whole
// degree (2.6 becomes 3), and on disengaging it is left as it was.
void autopilot_master(AircraftState& a, int32_t, int) {
  Autopilot& ap = a.autopilot;
  ap.master = !ap.master;
  // Engaging takes the pitch it finds.
  if (ap.master) ap.pitch_held_deg = std::round(a.pitch_deg);
}
// Clears only the master; the heading, altitude and Mach holds keep their settings.
void autopilot_off(AircraftState& a, int32_t, int) { a.autopilot.master = false; }
void heading_hold(AircraftState& a, int32_t, int) {
  a.autopilot.heading_hold = !a.autopilot.heading_hold;
}
void heading_reference(AircraftState& a, int32_t value, int) {
  // The value is wrapped into 0 .. 360, so 370 becomes 10 and -90 becomes 270.
  a.autopilot.heading_ref = compass(value);
}
void altitude_hold_on(AircraftState& a, int32_t, int) { a.autopilot.altitude_hold = true; }
void altitude_hold_off(AircraftState& a, int32_t, int) { a.autopilot.altitude_hold = false; }
// Stored as the raw value, with no conversion or clamp.
void altitude_reference(AircraftState& a, int32_t value, int) { a.autopilot.altitude_ref = value; }
void mach_hold(AircraftState& a, int32_t, int) { a.autopilot.mach_hold = !a.autopilot.mach_hold; }
// The value is in hundredths of Mach: 78 gives 0.78.
void mach_reference(AircraftState& a, int32_t value, int) { a.autopilot.mach_ref = value / 100.0; }
void aileron(AircraftState& a, int32_t value, int) {
  a.aileron = std::clamp(value / kAileronFull, -1.0, 1.0);
}
// Both pitch events move the held pitch by one degree with no limit, whether or not the master is
// engaged.
void pitch_down(AircraftState& a, int32_t, int) { a.autopilot.pitch_held_deg -= 1; }
void pitch_up(AircraftState& a, int32_t, int) { a.autopilot.pitch_held_deg += 1; }

void altimeter_up(AircraftState& a, int32_t, int) {
  // Works in hundredths: 29.92 becomes round(2992 + 1) / 100 = 29.93; the rounding keeps repeated
  // steps on the 0.01 grid, and the result never exceeds 31.00.
  a.altimeter_inhg = std::min(31.00, std::round(a.altimeter_inhg * 100 + 1) / 100);
}
void altimeter_down(AircraftState& a, int32_t, int) {
  // The same step downward, never below 28.00: 28.00 stays 28.00.
  a.altimeter_inhg = std::max(28.00, std::round(a.altimeter_inhg * 100 - 1) / 100);
}
void heading_bug_up(AircraftState& a, int32_t, int) {
  // Rounds the bug to a whole degree before stepping and then wraps: 359.6 rounds to 360, plus 1
  // is 361, which compass makes 1.
  a.selected_heading = compass(std::round(a.selected_heading) + 1);
}
void heading_bug_down(AircraftState& a, int32_t, int) {
  // From 0 the step gives -1, which compass wraps to 359.
  a.selected_heading = compass(std::round(a.selected_heading) - 1);
}
void course_up(AircraftState& a, int32_t, int) {
  // Only NAV 1's course, index 0, is stepped; NAV 2's course is untouched.
  a.radios.course_deg[0] = compass(std::round(a.radios.course_deg[0]) + 1);
}
void course_down(AircraftState& a, int32_t, int) {
  a.radios.course_deg[0] = compass(std::round(a.radios.course_deg[0]) - 1);
}
// Steps of 10 ft below 300 ft (the event's value is 1 there), 50 ft above;
// within 0 .. 2500 ft.
void decision_height_up(AircraftState& a, int32_t value, int) {
  // A nonzero value steps 10 ft and zero steps 50 ft; 2480 + 50 is capped at 2500.
  a.decision_height_ft = std::min(2500.0, a.decision_height_ft + (value ? 10 : 50));
}
void decision_height_down(AircraftState& a, int32_t value, int) {
  // Floored at 0 in the same way: 30 - 50 gives 0.
  a.decision_height_ft = std::max(0.0, a.decision_height_ft - (value ? 10 : 50));
}
// The clock keeps its seconds when the hours or minutes are set.
void clock_hours(AircraftState& a, int32_t value, int) {
  // At 6:30:15 (23415 s) within_hour is 1815 s; setting 14 gives 50400 + 1815 = 52215 s, 14:30:15,
  // and hours outside 0 .. 23 are clamped.
  double within_hour = std::fmod(a.time_of_day_s, 3600.0);
  a.time_of_day_s = (std::clamp(value, 0, 23)) * 3600 + within_hour;
}
void clock_minutes(AircraftState& a, int32_t value, int) {
  // The hours come from floor division and the seconds from fmod 60, so the minutes are replaced
  // whole: 6:30:15 with 45 gives 21600 + 2700 + 15 = 24315 s, 6:45:15.
  double hours = std::floor(a.time_of_day_s / 3600), seconds = std::fmod(a.time_of_day_s, 60.0);
  a.time_of_day_s = hours * 3600 + std::clamp(value, 0, 59) * 60 + seconds;
}
// Set or cleared outright; token 20 reports the identifier heard only while the ADF also receives
// a signal.
void adf_ident_on(AircraftState& a, int32_t, int) { a.radios.adf_ident = true; }
void adf_ident_off(AircraftState& a, int32_t, int) { a.radios.adf_ident = false; }

}  // namespace panelbench::controls
