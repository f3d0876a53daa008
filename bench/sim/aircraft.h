// A simulated four-engine jet of about 150 t: what its controls are set to,
// how its engines, gear, flaps and radios stand, and where it flies. Honest
// simple kinematics, no aerodynamic tables: bank gives a turn rate, pitch
// less the angle of attack gives the flight path, thrust less drag and the
// slope give the change of speed. The simulator steps it once before every
// frame, by one frame period, and writes its tokens (aircraft_tokens.cpp);
// key events move its controls (key_events.cpp). Nothing in it grows with
// time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace panelbench {

constexpr int kEngines = 4;

struct Engine {
  double lever = 0;          // thrust lever: 0 idle .. 1 full
  double reverse_lever = 0;  // 0 stowed .. 1 full reverse
  double reverser = 0;       // reverser doors: 0 stowed .. 1 deployed
  bool fuel_on = false;      // fuel switched on: it burns and runs
  bool starter = false;      // starter engaged
  double n1 = 0, n2 = 0;     // percent
  double egt_c = 15;         // degrees Celsius
  double fuel_flow_pph = 0;  // pounds per hour
  double oil_psi = 0, hydraulic_psi = 0;
  double epr = 1;  // engine pressure ratio
};

// Frequencies as the pilot reads them: kHz for COM and NAV (118025 is
// 118.025 MHz), tenths of a kHz for the ADF, the transponder's four octal
// digits.
struct Radios {
  std::array<uint32_t, 2> com_khz{118000, 118000};
  std::array<uint32_t, 2> nav_khz{108000, 108000};
  std::array<double, 2> course_deg{0, 0};  // the NAV receivers' selected courses
  uint32_t adf_tenths = 1000;              // 100.0 kHz
  bool adf_ident = false;
  std::array<uint8_t, 4> transponder{1, 2, 0, 0};  // thousands .. units
};

struct Autopilot {
  bool master = false, heading_hold = false, altitude_hold = false, mach_hold = false;
  double heading_ref = 0, altitude_ref = 0, mach_ref = 0;
  double pitch_held_deg = 0;  // the pitch the panel's pitch hold steps (nose up positive)
};

// What a NAV receiver reads.
struct NavReading {
  bool received = false;       // a station on the frequency within range
  bool localiser = false;      // an ILS localiser (no bearing)
  double bearing_deg = 0;      // to the station, magnetic
  double deviation_dots = 0;   // course deviation, aircraft right of course positive
  int to_from = 0;             // 1 to, -1 from, 0 none
  bool glideslope = false;     // a glideslope received
  double glideslope_dots = 0;  // aircraft above the path positive
  std::optional<double> distance_nm;
};

// Readings an outside flight model gives (panelbench fly --flightgear):
// with them the state no longer steps itself, and the tokens take these
// over what the bench would compute from its own small world.
struct OutsideReadings {
  double latitude_deg = 0, longitude_deg = 0;
  double radio_altitude_ft = 0;
  double mach = 0;
  double angle_of_attack_deg = 0;
  double load_factor_g = 1;
  double turn_rate_deg_s = 0;  // right turn positive
  double bus_volts = 0;
  NavReading nav[2];
  std::optional<double> adf_bearing_deg;  // relative, when received
  int marker = 0;                         // 0 none, 1 outer, 2 middle, 3 inner
};

// The pilot the bench flies with where no autopilot acts: from `approach` it
// follows the ILS down to touchdown and stops on the runway.
enum class Pilot { none, ils_approach };

struct AircraftState {
  std::array<Engine, kEngines> engines{};
  // Systems: handles and surfaces are fractions 0 .. 1.
  bool gear_down_selected = true;
  std::array<double, 3> gear{1, 1, 1};  // nose, left, right: 0 up .. 1 down and locked
  int flap_detent = 0;                  // 0 .. 4
  double flaps = 0;                     // surfaces, 0 up .. 1 full
  double speedbrake = 0;
  bool parking_brake = false;
  double trim_rad = 0;  // pitch trim, negative nose down
  bool battery = false, landing_lights = false, taxi_lights = false;
  // Flight, over the airport's runway: east and north of its threshold.
  double east_m = 0, north_m = 0;
  double altitude_ft = 0;  // above sea level
  double heading_deg = 0;  // magnetic and true are one here
  double pitch_deg = 0;    // nose up positive
  double bank_deg = 0;     // left wing down positive, as the simulator counts it
  double ias_kt = 0;
  double vs_fpm = 0;
  double aileron = 0;  // this frame's aileron command, -1 .. 1 (positive rolls to the left)
  bool on_ground = true;
  // Instruments' settings.
  double altimeter_inhg = 29.92;
  double decision_height_ft = 200;
  double selected_heading = 0;
  double selected_speed_kt = 0;
  double time_of_day_s = 12 * 3600;
  double running_s = 0;
  uint32_t ticks = 0;
  Radios radios{};
  Autopilot autopilot{};
  Pilot pilot = Pilot::none;
  std::optional<OutsideReadings> outside;  // set while an outside model flies it
};

// The states a pilot knows, by name: cold-and-dark, ready-for-takeoff,
// cruise, approach. Nothing for another name.
std::optional<AircraftState> aircraft_state(const std::string& name);
// Their names, for messages: "cold-and-dark, ready-for-takeoff, ...".
std::string aircraft_state_names();

class Simulator;

// The quantities the instruments show that follow from the state.
double airport_elevation_ft();
double mach_number(const AircraftState& a);
double true_airspeed_kt(const AircraftState& a);
double angle_of_attack_deg(const AircraftState& a);
double radio_altitude_ft(const AircraftState& a);
double turn_rate_deg_s(const AircraftState& a);  // right turn positive
double indicated_altitude_ft(const AircraftState& a);

// One step of `seconds`: the pilot, the autopilot, the engines, the systems,
// the flight. The pilot's commands that a panel would hear (gear, flaps) go
// through `sim` as key events.
void step_aircraft(AircraftState& a, double seconds, Simulator& sim);

// The radio and navigation receivers (navigation.cpp).
NavReading nav_reading(const AircraftState& a, int receiver);
// The relative bearing to the NDB the ADF is tuned to, when received.
std::optional<double> adf_relative_bearing(const AircraftState& a);
// 0 none, 1 outer, 2 middle, 3 inner.
int marker_received(const AircraftState& a);
// Where the runway's threshold is and where it points.
double runway_heading_deg();

// Writes every token the aircraft feeds (aircraft_tokens.cpp).
void write_aircraft_tokens(const AircraftState& a, Simulator& sim);

}  // namespace panelbench
