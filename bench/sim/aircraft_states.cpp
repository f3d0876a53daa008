// The states a pilot knows, each built from a parked aircraft: where it is,
// what is switched on and set, and the engines settled at their levers.
#include <iterator>

#include "bench/sim/aircraft_model.h"

namespace panelbench {

namespace {

// The radios every flying state has tuned: NAV 1 on the ILS, NAV 2 on the
// VOR-DME, the ADF on the NDB, COM on tower and approach.
Radios tuned_radios() {
  Radios r;
  r.com_khz = {118300, 119450};
  r.nav_khz = {110300, 113900};
  r.course_deg = {270, 270};
  r.adf_tenths = 3450;
  r.transponder = {4, 5, 2, 1};
  return r;
}

void start_engines(AircraftState& a, double lever) {
  for (Engine& e : a.engines) {
    e.fuel_on = true;
    e.lever = lever;
  }
}

// Everything off, at the gate east of the runway's far end.
AircraftState cold_and_dark() {
  AircraftState a;
  a.east_m = -1500;
  a.north_m = -300;
  a.altitude_ft = airport_elevation_ft();
  a.heading_deg = 90;
  a.parking_brake = true;
  a.time_of_day_s = 6 * 3600 + 30 * 60;
  return a;
}

AircraftState ready_for_takeoff() {
  AircraftState a = cold_and_dark();
  a.east_m = a.north_m = 0;
  a.heading_deg = a.selected_heading = runway_heading_deg();
  a.battery = a.landing_lights = a.taxi_lights = true;
  a.flap_detent = 1;
  a.flaps = 0.25;
  a.trim_rad = 0.05;
  a.radios = tuned_radios();
  a.selected_speed_kt = 150;
  start_engines(a, 0);
  return a;
}

AircraftState cruise() {
  AircraftState a = ready_for_takeoff();
  a.on_ground = a.parking_brake = a.landing_lights = a.taxi_lights = false;
  a.east_m = 100 * kMetresPerNm;
  a.altitude_ft = 33000;
  a.ias_kt = ias_for_mach(0.78, a.altitude_ft);
  a.gear_down_selected = false;
  a.gear = {0, 0, 0};
  a.flap_detent = 0;
  a.flaps = 0;
  a.trim_rad = 0;
  a.selected_speed_kt = a.ias_kt;
  a.autopilot = {.master = true,
                 .altitude_hold = true,
                 .mach_hold = true,
                 .heading_ref = a.heading_deg,
                 .altitude_ref = a.altitude_ft,
                 .mach_ref = 0.78};
  a.pitch_deg = a.autopilot.pitch_held_deg = angle_of_attack_deg(a);
  start_engines(a, lever_for_level_flight(a, 0));
  a.time_of_day_s = 14 * 3600 + 5 * 60;
  return a;
}

// Ten miles out on the localiser at 3000 ft, below the glideslope, gear up
// and flaps 2, flown by the bench's pilot down to the runway.
AircraftState approach() {
  AircraftState a = cruise();
  a.autopilot = {};
  a.east_m = 10 * kMetresPerNm;
  a.altitude_ft = 3000;
  a.ias_kt = a.selected_speed_kt = 160;
  a.flap_detent = 2;
  a.flaps = 0.5;
  a.landing_lights = true;
  a.pitch_deg = angle_of_attack_deg(a);
  start_engines(a, lever_for_level_flight(a, 0));
  a.pilot = Pilot::ils_approach;
  return a;
}

struct NamedState {
  const char* name;
  AircraftState (*build)();
};

// clang-format off
const NamedState kStates[] = {
    // name                 builder
    {"cold-and-dark",       cold_and_dark},
    {"ready-for-takeoff",   ready_for_takeoff},
    {"cruise",              cruise},
    {"approach",            approach},
};
// clang-format on

}  // namespace

std::optional<AircraftState> aircraft_state(const std::string& name) {
  for (const NamedState& s : kStates) {
    if (name != s.name) continue;
    AircraftState a = s.build();
    settle_engines(a);
    return a;
  }
  return std::nullopt;
}

std::string aircraft_state_names() {
  std::string names;
  for (const NamedState& s : kStates) names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

}  // namespace panelbench
