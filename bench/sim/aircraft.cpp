// The aircraft's step: engines spool toward what their levers, fuel and
// starters ask, gear, flaps and speedbrake move at their rates, and the
// flight follows bank, pitch and thrust.
#include "bench/sim/aircraft.h"

#include <algorithm>
#include <cmath>

#include "bench/sim/aircraft_model.h"
#include "bench/sim/simulator.h"

namespace panelbench {

namespace {

constexpr double kGravity = 9.80665;                               // m/s²
constexpr double kKnotsPerMetreSecond = 1.943844;                  // kt per m/s
constexpr double kGravityKnots = kGravity * kKnotsPerMetreSecond;  // kt per second

// Engines.
constexpr double kIdleN2 = 62, kIdleN1 = 20;
constexpr double kStarterN2 = 28;   // what the starter alone spins N2 to
constexpr double kLightOffN2 = 15;  // with fuel from here on the engine lights
constexpr double kStarterCutOut = 50;

// Gear legs travel in these many seconds; flaps take this long per detent.
constexpr double kGearSeconds[3] = {7, 8, 8};
constexpr double kFlapSecondsPerDetent = 5;

// A first-order lag with time constant `tau` seconds.
double lag(double value, double target, double tau, double seconds) {
  return value + (target - value) * std::min(1.0, seconds / tau);
}

bool running(const Engine& e) { return e.fuel_on && e.n2 >= kLightOffN2; }

void step_engine(Engine& e, bool on_ground, double seconds) {
  if (e.starter && (e.n2 >= kStarterCutOut)) e.starter = false;
  double lever = e.reverser > 0.5 ? e.reverse_lever : e.lever;
  double n2_target = running(e) ? kIdleN2 + (100 - kIdleN2) * lever : e.starter ? kStarterN2 : 0;
  double tau = running(e) ? (n2_target > e.n2 ? 3.0 : 2.5) : (e.starter ? 5.0 : 8.0);
  e.n2 = lag(e.n2, n2_target, tau, seconds);
  double n1_target = e.n2 < kIdleN2
                         ? e.n2 * kIdleN1 / kIdleN2
                         : kIdleN1 + (e.n2 - kIdleN2) * (100 - kIdleN1) / (100 - kIdleN2);
  e.n1 = lag(e.n1, n1_target, 1.5, seconds);
  double power = std::max(0.0, (e.n1 - kIdleN1) / (100 - kIdleN1));
  double egt_target = running(e) ? 400 + 300 * power : 15 + e.n2 * 1.5;
  e.egt_c = lag(e.egt_c, egt_target, 4.0, seconds);
  e.fuel_flow_pph = running(e) ? 1100 + 9000 * std::pow(power, 1.5) : 0;
  e.oil_psi = lag(e.oil_psi, e.n2 * 0.7, 1.0, seconds);
  e.hydraulic_psi = lag(e.hydraulic_psi, std::min(1.0, e.n2 / 30) * 3000, 1.0, seconds);
  e.epr = running(e) ? 1.0 + 0.9 * std::pow(power, 1.3) : 1.0;
  bool reverse = on_ground && e.reverse_lever > 0.05;
  e.reverser = toward(e.reverser, reverse ? 1 : 0, seconds / 2);
}

void step_systems(AircraftState& a, double seconds) {
  for (int leg = 0; leg < 3; ++leg)
    a.gear[leg] = toward(a.gear[leg], a.gear_down_selected ? 1 : 0, seconds / kGearSeconds[leg]);
  a.flaps = toward(a.flaps, a.flap_detent / 4.0, seconds / (4 * kFlapSecondsPerDetent));
  a.time_of_day_s = std::fmod(a.time_of_day_s + seconds, 86400.0);
  a.running_s += seconds;
  ++a.ticks;
}

// The pitch the simulator's autopilot flies: a climb or descent toward the
// altitude held, at most 2500 ft/min.
double autopilot_pitch(const AircraftState& a) {
  double vs_fpm = std::clamp(4 * (a.autopilot.altitude_ref - a.altitude_ft), -2500.0, 2500.0);
  double tas_fpm = std::max(true_airspeed_kt(a), 100.0) * 101.269;
  return degrees(std::asin(std::clamp(vs_fpm / tas_fpm, -0.3, 0.3))) + angle_of_attack_deg(a);
}

// The simulator's Mach hold moves all four levers toward the speed held.
void mach_hold(AircraftState& a, double seconds) {
  double change = std::clamp((a.autopilot.mach_ref - mach_number(a)) * 4, -0.1, 0.1) * seconds;
  for (Engine& e : a.engines) e.lever = std::clamp(e.lever + change, 0.0, 1.0);
}

void step_attitude(AircraftState& a, double seconds) {
  const Autopilot& ap = a.autopilot;
  if (ap.master && ap.heading_hold) {
    double error = std::remainder(ap.heading_ref - a.heading_deg, 360.0);
    a.bank_deg = toward(a.bank_deg, std::clamp(-2 * error, -25.0, 25.0), 3 * seconds);
  } else {
    // The aileron sets the roll rate; the yoke springs back unless held,
    // so a command lasts the frame it was given in.
    a.bank_deg = std::clamp(a.bank_deg + a.aileron * 40 * seconds, -60.0, 60.0);
  }
  a.aileron = 0;
  if (ap.master) {
    double target = ap.altitude_hold ? autopilot_pitch(a) : ap.pitch_held_deg;
    a.pitch_deg = toward(a.pitch_deg, target, 2 * seconds);
  }
  if (ap.master && ap.mach_hold) mach_hold(a, seconds);
}

void touch_down(AircraftState& a) {
  a.on_ground = true;
  a.altitude_ft = airport_elevation_ft();
  a.vs_fpm = 0;
}

void step_flight(AircraftState& a, double seconds) {
  if (a.on_ground) {
    a.bank_deg = 0;
    a.pitch_deg = toward(a.pitch_deg, 0, 2 * seconds);
  }
  double gamma = a.on_ground ? 0 : radians(a.pitch_deg - angle_of_attack_deg(a));
  double accel =
      kFullThrustAccel * (thrust_index(a) - drag_index(a)) - kGravityKnots * std::sin(gamma);
  if (a.on_ground) accel -= braking_decel(a);
  a.ias_kt = std::max(0.0, a.ias_kt + accel * seconds);
  double tas_mps = true_airspeed_kt(a) / kKnotsPerMetreSecond;
  if (!a.on_ground && tas_mps > 1) {
    double turn = degrees(kGravity * std::tan(radians(a.bank_deg)) / tas_mps);
    a.heading_deg = std::fmod(a.heading_deg - turn * seconds + 360, 360.0);
  }
  a.vs_fpm = a.on_ground ? 0 : tas_mps * std::sin(gamma) * 196.85;
  a.altitude_ft += a.vs_fpm / 60 * seconds;
  double ground_mps = tas_mps * std::cos(gamma);
  a.east_m += ground_mps * std::sin(radians(a.heading_deg)) * seconds;
  a.north_m += ground_mps * std::cos(radians(a.heading_deg)) * seconds;
  if (!a.on_ground && a.altitude_ft <= airport_elevation_ft()) touch_down(a);
}

}  // namespace

double thrust_index(const AircraftState& a) {
  // Thrust falls with the thinner air: a quarter less at 15000 ft.
  double lapse = std::max(0.3, 1 - a.altitude_ft / 60000);
  double sum = 0;
  for (const Engine& e : a.engines) {
    double n1 = e.n1 / 100;
    sum += n1 * n1 * (1 - 1.6 * e.reverser);
  }
  return sum / kEngines * lapse;
}

double drag_index(const AircraftState& a) {
  double gear = (a.gear[0] + a.gear[1] + a.gear[2]) / 3;
  double shape = 0.45 + 1.5 * a.flaps + 0.5 * gear + 0.6 * a.speedbrake;
  double q = a.ias_kt / 300;
  return q * q * shape;
}

// Brakes hold a stopped aircraft against idle thrust; rolling, the tyres drag.
double braking_decel(const AircraftState& a) {
  bool braking = a.parking_brake || a.pilot != Pilot::none;
  return braking ? 5.0 : 0.3;
}

double density_ratio(double altitude_ft) {
  return std::pow(std::max(0.1, 1 - 6.8756e-6 * altitude_ft), 4.2559);
}

double speed_of_sound_kt(double altitude_ft) {
  double kelvin = std::max(216.65, 288.15 - 0.0019812 * altitude_ft);
  return 661.47 * std::sqrt(kelvin / 288.15);
}

double true_airspeed_kt(const AircraftState& a) {
  return a.ias_kt / std::sqrt(density_ratio(a.altitude_ft));
}

double mach_number(const AircraftState& a) {
  return true_airspeed_kt(a) / speed_of_sound_kt(a.altitude_ft);
}

double ias_for_mach(double mach, double altitude_ft) {
  return mach * speed_of_sound_kt(altitude_ft) * std::sqrt(density_ratio(altitude_ft));
}

double angle_of_attack_deg(const AircraftState& a) {
  if (a.on_ground) return 0;
  double speed = std::max(a.ias_kt, 80.0);
  return std::min(15.0, 2.5 * (270 / speed) * (270 / speed) * (1 - 0.4 * a.flaps));
}

double turn_rate_deg_s(const AircraftState& a) {
  double tas_mps = true_airspeed_kt(a) / kKnotsPerMetreSecond;
  if (a.on_ground || tas_mps < 1) return 0;
  return -degrees(kGravity * std::tan(radians(a.bank_deg)) / tas_mps);
}

double indicated_altitude_ft(const AircraftState& a) {
  return a.altitude_ft + (a.altimeter_inhg - 29.92) * 1000;
}

double lever_for_level_flight(const AircraftState& a, double gamma_deg) {
  double lapse = std::max(0.3, 1 - a.altitude_ft / 60000);
  double needed = drag_index(a) + kGravityKnots * std::sin(radians(gamma_deg)) / kFullThrustAccel;
  double n1 = 100 * std::sqrt(std::max(0.0, needed / lapse));
  return std::clamp((n1 - kIdleN1) / (100 - kIdleN1), 0.0, 1.0);
}

void settle_engines(AircraftState& a) {
  for (Engine& e : a.engines) {
    if (!e.fuel_on) continue;
    e.n2 = kIdleN2;  // running, then a minute at the lever
    for (int i = 0; i < 60 * 18; ++i) step_engine(e, a.on_ground, 1.0 / 18);
  }
}

bool bus_powered(const AircraftState& a) {
  if (a.battery) return true;
  return std::any_of(a.engines.begin(), a.engines.end(), running);
}

void step_aircraft(AircraftState& a, double seconds, Simulator& sim) {
  fly_pilot(a, seconds, sim);
  step_attitude(a, seconds);
  for (Engine& e : a.engines) step_engine(e, a.on_ground, seconds);
  step_systems(a, seconds);
  step_flight(a, seconds);
}

}  // namespace panelbench
