// The bench's pilot for the ILS approach: holds 3000 ft on the localiser,
// captures the glideslope and follows it with the gear and full flaps out,
// flares at 40 ft, and on the ground brakes to a stop with the speedbrake
// out. It flies with the yoke (bank and flight path directly) and the thrust
// levers, and works the gear, flaps and speedbrake with their key events, so
// that the panel hears them as it hears a pilot's clicks.
#include <algorithm>
#include <cmath>

#include "bench/sim/aircraft_model.h"
#include "bench/sim/simulator.h"

namespace panelbench {

namespace {

constexpr uint32_t kGearDown = 0x10220, kFlapsDownStep = 0x100DE, kSpeedbrakeOn = 0x10210;

// The approach's stages, each with its speed and what the pilot does on
// entering it.
enum class Stage { localiser, glideslope, landing_flaps, flare, roll_out };

Stage stage_of(const AircraftState& a, const NavReading& nav) {
  double height = radio_altitude_ft(a);
  if (a.on_ground) return Stage::roll_out;
  if (height < 40 && a.flap_detent == 4) return Stage::flare;
  if (a.gear_down_selected && height < 1500) return Stage::landing_flaps;
  if (a.gear_down_selected || (nav.glideslope && nav.glideslope_dots > -0.05))
    return Stage::glideslope;
  return Stage::localiser;
}

// Bank toward the localiser: a heading off the runway's by up to 30
// degrees for the deviation, and a bank of up to 25 degrees to turn there.
double bank_for(const AircraftState& a, const NavReading& nav) {
  double wanted = runway_heading_deg() - std::clamp(20 * nav.deviation_dots, -30.0, 30.0);
  double error = std::remainder(wanted - a.heading_deg, 360.0);
  double limit = radio_altitude_ft(a) < 100 ? 3 : 25;
  return std::clamp(-2 * error, -limit, limit);
}

// The flight path for each stage, degrees (climb positive).
double path_for(const AircraftState& a, const NavReading& nav, Stage stage, double hold_ft) {
  double tas_fpm = std::max(true_airspeed_kt(a), 100.0) * 101.269;
  switch (stage) {
    case Stage::localiser:
      return degrees(std::asin(std::clamp(4 * (hold_ft - a.altitude_ft) / tas_fpm, -0.1, 0.1)));
    case Stage::glideslope:
    case Stage::landing_flaps: return std::clamp(-3 - 0.8 * nav.glideslope_dots, -5.0, -1.0);
    case Stage::flare: return degrees(std::asin(-150 / tas_fpm));
    case Stage::roll_out: return 0;
  }
  return 0;
}

double speed_for(Stage stage) {
  switch (stage) {
    case Stage::localiser: return 160;
    case Stage::glideslope: return 150;
    case Stage::landing_flaps: return 140;
    case Stage::flare:
    case Stage::roll_out: return 0;
  }
  return 0;
}

void work_controls(AircraftState& a, Stage stage, Simulator& sim) {
  int flaps_wanted = stage == Stage::localiser ? 2 : stage == Stage::glideslope ? 3 : 4;
  if (stage != Stage::localiser && !a.gear_down_selected) sim.trigger_key_event(kGearDown, 0);
  if (a.flap_detent < flaps_wanted) sim.trigger_key_event(kFlapsDownStep, 0);
  if (stage == Stage::roll_out && a.speedbrake == 0) sim.trigger_key_event(kSpeedbrakeOn, 0);
}

void set_levers(AircraftState& a, Stage stage, double gamma) {
  double speed = speed_for(stage);
  double lever = speed == 0 ? 0 : lever_for_level_flight(a, gamma) + 0.03 * (speed - a.ias_kt);
  for (Engine& e : a.engines) e.lever = std::clamp(lever, 0.0, 1.0);
}

}  // namespace

void fly_pilot(AircraftState& a, double seconds, Simulator& sim) {
  if (a.pilot != Pilot::ils_approach) return;
  NavReading nav = nav_reading(a, 0);
  Stage stage = stage_of(a, nav);
  work_controls(a, stage, sim);
  if (stage == Stage::roll_out) {
    set_levers(a, stage, 0);
    return;
  }
  double gamma = path_for(a, nav, stage, 3000);
  a.bank_deg = toward(a.bank_deg, bank_for(a, nav), 5 * seconds);
  a.pitch_deg = toward(a.pitch_deg, gamma + angle_of_attack_deg(a), 3 * seconds);
  set_levers(a, stage, gamma);
}

}  // namespace panelbench
