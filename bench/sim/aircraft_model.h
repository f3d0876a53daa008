// The aircraft model's own parts, shared by its step, its pilot, its states
// and its controls.
#pragma once

#include <algorithm>
#include <cmath>

#include "bench/sim/aircraft.h"

namespace panelbench {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerNm = 1852;

inline double radians(double degrees) { return degrees * kPi / 180; }
inline double degrees(double radians) { return radians * 180 / kPi; }
// A direction in 0 .. 360.
inline double compass(double degrees) {
  return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
}
// Moves `value` toward `target` by at most `step`.
inline double toward(double value, double target, double step) {
  return value + std::clamp(target - value, -step, step);
}

// The pitch trim's travel each way: 30 degrees.
constexpr double kTrimTravelRad = 0.5235987755982988;

// Full thrust at sea level accelerates the aircraft by this much (kt/s).
constexpr double kFullThrustAccel = 4.8;

// Thrust and drag as fractions of full sea-level thrust.
double thrust_index(const AircraftState& a);
double drag_index(const AircraftState& a);
// Wheel braking on the ground (kt/s).
double braking_decel(const AircraftState& a);

double density_ratio(double altitude_ft);
double ias_for_mach(double mach, double altitude_ft);
// The thrust lever that holds the speed on a flight path of `gamma_deg`.
double lever_for_level_flight(const AircraftState& a, double gamma_deg);
// Engines whose fuel is on run at their levers as after a minute there.
void settle_engines(AircraftState& a);
// The electrical bus has power: the battery or a running engine's generator.
bool bus_powered(const AircraftState& a);

// The built-in pilot's part of a step (aircraft_pilot.cpp).
void fly_pilot(AircraftState& a, double seconds, Simulator& sim);

}  // namespace panelbench
