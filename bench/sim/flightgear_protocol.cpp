// The two FlightGear lines as tables: one row a chunk, in the order of the
// protocol files' chunks (a test reads the files against these tables), with
// the property, its type and format, the values a sound line holds, and
// where the value goes in the aircraft (state) or comes from (controls).
// The autopilot's properties are those of FlightGear's generic autopilot;
// its speed hold holds an airspeed, the Mach held as an airspeed here.
#include "bench/sim/flightgear_protocol.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "bench/input/input.h"
#include "bench/sim/aircraft_model.h"

namespace panelbench::flightgear {

namespace {

using T = ChunkType;

// Converts FlightGear's fuel flow from gallons to pounds per hour in fuel_flow, so 100 gph becomes
// 670 pph.
constexpr double kPoundsPerGallon = 6.7;  // jet fuel
// A normalised needle deflection is scaled by this to give dots, so a reading of 0.4 becomes 1 dot
// (with its sign flipped).
constexpr double kFullScaleDots = 2.5;    // a deviation needle's full travel
// Flap detents run from 0 to 4. The state line maps 0..1 to a detent by rounding: 0.6 gives
// lround(2.4) = 2. The controls line sends the detent back as detent / 4, so 2 goes out as 0.5,
// not the 0.6 that came in.
constexpr double kFlapDetents = 4;
// A reverse lever at or below this counts as not reversing. At 0.03 the engine's forward lever
// goes out as the throttle and the reverser goes out as 0.
constexpr double kReversing = 0.05;      // a reverse lever beyond this asks for reverse
// Hydraulic pressure rises linearly with N2 up to this value and is clamped above it. N2 15 gives
// 0.5 × 3000 = 1500 psi; N2 45 still gives 3000.
constexpr double kFullHydraulicN2 = 30;  // engine-driven pumps give full pressure from here
constexpr double kHydraulicPsi = 3000;

// Booleans arrive as 0 or 1, and the parking brake as 0.0 or 1.0. Any value above one half counts
// as set.
bool on(double v) { return v > 0.5; }

// ---------------------------------------------------------------------------
// The state line: FlightGear's values into the aircraft. `n` is the row's
// engine, gear leg or receiver.

using Setter = void (*)(AircraftState& a, OutsideReadings& o, double v, int n);

// One row for each comma-separated field of the state line, in field order. `lowest` and `highest`
// are checked in read_state_line before any setter runs. `n` is handed unchanged to `set` as the
// index of the engine, leg or receiver.
struct StateRow {
  const char* node;
  ChunkType type;
  const char* format;
  double lowest, highest;  // a value beyond these is no reading
  int n;
  Setter set;
};

// `n` is 0, 1 or 2 in the table, one per gear leg row.
void gear_leg(AircraftState& a, OutsideReadings&, double v, int n) { a.gear[n] = v; }
// Stores the raw throttle. For this to work, each engine's throttle row must precede its reverser
// row, because reverser reads `lever` back from here.
void throttle(AircraftState& a, OutsideReadings&, double v, int n) { a.engines[n].lever = v; }
// The throttle read before it is the reverse lever's while reversed.
void reverser(AircraftState& a, OutsideReadings&, double v, int n) {
  // The reverse lever must be taken from `lever` before `lever` is zeroed. Throttle 0.7 with the
  // reverser set gives reverse_lever 0.7 and lever 0. Swapping the last two steps would make the
  // reverse lever 0.
  Engine& e = a.engines[n];
  e.reverser = on(v) ? 1 : 0;
  e.reverse_lever = on(v) ? e.lever : 0;
  if (on(v)) e.lever = 0;
}
// The controls line sends this back inverted, as the engine's cutoff.
void running(AircraftState& a, OutsideReadings&, double v, int n) { a.engines[n].fuel_on = on(v); }
void n1(AircraftState& a, OutsideReadings&, double v, int n) { a.engines[n].n1 = v; }
// The engine-driven pumps follow N2, as the bench's own engines' do.
void n2(AircraftState& a, OutsideReadings&, double v, int n) {
  // Example: N2 at 15 gives 15 / 30 = 0.5, so 1500 psi. Negative N2 cannot reach here because the
  // row's lowest value is 0.
  a.engines[n].n2 = v;
  a.engines[n].hydraulic_psi = std::clamp(v / kFullHydraulicN2, 0.0, 1.0) * kHydraulicPsi;
}
void egt(AircraftState& a, OutsideReadings&, double v, int n) {
  // Fahrenheit to Celsius: 932°F gives (932 − 32) / 1.8 = 500°C.
  a.engines[n].egt_c = (v - 32) / 1.8;
}
void fuel_flow(AircraftState& a, OutsideReadings&, double v, int n) {
  // Pounds per hour are gallons per hour times the jet-fuel density above.
  a.engines[n].fuel_flow_pph = v * kPoundsPerGallon;
}
void oil(AircraftState& a, OutsideReadings&, double v, int n) { a.engines[n].oil_psi = v; }
void epr(AircraftState& a, OutsideReadings&, double v, int n) { a.engines[n].epr = v; }
void com(AircraftState& a, OutsideReadings&, double v, int n) {
  // MHz to kHz, rounded rather than truncated, so that 118.275 printed with three decimals becomes
  // 118275 even if the product lands just below it.
  a.radios.com_khz[n] = uint32_t(std::lround(v * 1000));
}
void nav(AircraftState& a, OutsideReadings&, double v, int n) {
  // Same conversion as com; com_mhz and nav_mhz divide by 1000 on the way back out.
  a.radios.nav_khz[n] = uint32_t(std::lround(v * 1000));
}
void course(AircraftState& a, OutsideReadings&, double v, int n) {
  // The row allows −360 to 720 degrees, and the value is passed through compass before it is
  // stored.
  a.radios.course_deg[n] = compass(v);
}
void transponder(AircraftState& a, OutsideReadings&, double v, int) {
  // int(v) drops any fraction. The row's range of 0 to 7777 has already been checked by the time
  // this runs.
  int code = int(v);
  // Peels off decimal digits from the last to the first, each capped at 7. 1200 gives 1,2,0,0;
  // 1289 gives 1,2,7,7. The controls line recombines the digits, so 1289 goes back out as 1277.
  for (int digit = 3; digit >= 0; --digit, code /= 10)
    a.radios.transponder[digit] = uint8_t(std::min(code % 10, 7));
}
// Receiver n's in-range flag; n is 0 or 1 in the table.
void in_range(AircraftState&, OutsideReadings& o, double v, int n) { o.nav[n].received = on(v); }
void localiser(AircraftState&, OutsideReadings& o, double v, int n) { o.nav[n].localiser = on(v); }
// The needle points to the course: right when the aircraft is left of it.
void course_needle(AircraftState&, OutsideReadings& o, double v, int n) {
  // The sign flips and the value scales to dots. A deflection of 0.4 becomes −1.0 dot, and the row
  // allows up to ±10, that is ±25 dots.
  o.nav[n].deviation_dots = -v * kFullScaleDots;
}
void has_glideslope(AircraftState&, OutsideReadings& o, double v, int n) {
  // Whether receiver n has a glideslope at all, separate from the needle row that follows it.
  o.nav[n].glideslope = on(v);
}
// Up when the aircraft is below the path.
void glideslope_needle(AircraftState&, OutsideReadings& o, double v, int n) {
  // Same scaling and sign flip as the course needle: −0.2 gives +0.5 dot.
  o.nav[n].glideslope_dots = -v * kFullScaleDots;
}
// Writes to_from on every line: 1 when the TO flag is set, 0 when it is not. This clears any −1
// left by a previous line.
void to_flag(AircraftState&, OutsideReadings& o, double v, int n) { o.nav[n].to_from = on(v); }
// Relies on following to_flag in the table. It only overwrites with −1 when FROM is set, so with
// neither flag set to_from stays 0 from to_flag.
void from_flag(AircraftState&, OutsideReadings& o, double v, int n) {
  if (on(v)) o.nav[n].to_from = -1;
}
// FlightGear gives the bearing to the station true, the heading magnetic:
// the bearing pointers read off by the local variation.
void bearing(AircraftState&, OutsideReadings& o, double v, int n) {
  // The value is stored through compass with no variation applied here.
  o.nav[n].bearing_deg = compass(v);
}
// Marker lamps: the innermost lit wins.
void marker(AircraftState&, OutsideReadings& o, double v, int n) {
  // Works only because the outer-marker row before it writes `marker` unconditionally (1 or 0).
  // Middle (n 2) and inner (n 3) then overwrite it only when lit, so inner beats middle, which
  // beats outer.
  if (on(v)) o.marker = n;
}

// kBig leaves elapsed time effectively unbounded above. Several rows in the table below convert
// units or signs on the way in. Roll is negated into bank, vertical speed goes from feet per
// second to feet per minute (10 fps gives 600 fpm), and airspeed, Mach and height above ground are
// floored at 0. The DME and ADF in-range rows reset their optional to 0 or empty, and the
// following distance or bearing row fills it only if it is present, so each pair must stay in that
// order.
constexpr double kBig = 1e9;

// ORDER: the chunks of tools/flightgear/panelbench-state.xml, in its order
// (a test checks). Never reorder: recorded lines follow it.
// clang-format off
constexpr StateRow kStateRows[] = {
    // node                                                   type       format   lowest  highest  n  set
    {"/sim/time/elapsed-sec",                                 T::real,    "%.2f",  0,      kBig,    0, [](AircraftState& a, OutsideReadings&, double v, int) { a.running_s = v; }},
    {"/sim/time/local-day-seconds",                           T::integer, "%d",    0,      86400,   0, [](AircraftState& a, OutsideReadings&, double v, int) { a.time_of_day_s = std::fmod(v, 86400.0); }},
    {"/position/latitude-deg",                                T::real,    "%.5f",  -90,    90,      0, [](AircraftState&, OutsideReadings& o, double v, int) { o.latitude_deg = v; }},
    {"/position/longitude-deg",                               T::real,    "%.5f",  -180,   180,     0, [](AircraftState&, OutsideReadings& o, double v, int) { o.longitude_deg = v; }},
    {"/position/altitude-ft",                                 T::real,    "%.1f",  -2000,  100000,  0, [](AircraftState& a, OutsideReadings&, double v, int) { a.altitude_ft = v; }},
    {"/position/altitude-agl-ft",                             T::real,    "%.1f",  -2000,  100000,  0, [](AircraftState&, OutsideReadings& o, double v, int) { o.radio_altitude_ft = std::max(0.0, v); }},
    {"/orientation/heading-magnetic-deg",                     T::real,    "%.2f",  -360,   720,     0, [](AircraftState& a, OutsideReadings&, double v, int) { a.heading_deg = compass(v); }},
    {"/orientation/pitch-deg",                                T::real,    "%.2f",  -90,    90,      0, [](AircraftState& a, OutsideReadings&, double v, int) { a.pitch_deg = v; }},
    {"/orientation/roll-deg",                                 T::real,    "%.2f",  -180,   180,     0, [](AircraftState& a, OutsideReadings&, double v, int) { a.bank_deg = -v; }},
    {"/velocities/airspeed-kt",                               T::real,    "%.1f",  -100,   2000,    0, [](AircraftState& a, OutsideReadings&, double v, int) { a.ias_kt = std::max(0.0, v); }},
    {"/velocities/mach",                                      T::real,    "%.3f",  -1,     10,      0, [](AircraftState&, OutsideReadings& o, double v, int) { o.mach = std::max(0.0, v); }},
    {"/velocities/vertical-speed-fps",                        T::real,    "%.2f",  -2000,  2000,    0, [](AircraftState& a, OutsideReadings&, double v, int) { a.vs_fpm = v * 60; }},
    {"/orientation/alpha-deg",                                T::real,    "%.2f",  -180,   180,     0, [](AircraftState&, OutsideReadings& o, double v, int) { o.angle_of_attack_deg = v; }},
    {"/accelerations/pilot-g",                                T::real,    "%.3f",  -50,    50,      0, [](AircraftState&, OutsideReadings& o, double v, int) { o.load_factor_g = v; }},
    {"/orientation/yaw-rate-degps",                           T::real,    "%.2f",  -1000,  1000,    0, [](AircraftState&, OutsideReadings& o, double v, int) { o.turn_rate_deg_s = v; }},
    {"/gear/gear[0]/wow",                                     T::boolean, "%d",    0,      1,       0, [](AircraftState& a, OutsideReadings&, double v, int) { a.on_ground = on(v); }},
    {"/gear/gear[0]/position-norm",                           T::real,    "%.3f",  0,      1,       0, gear_leg},
    {"/gear/gear[1]/position-norm",                           T::real,    "%.3f",  0,      1,       1, gear_leg},
    {"/gear/gear[2]/position-norm",                           T::real,    "%.3f",  0,      1,       2, gear_leg},
    {"/controls/gear/gear-down",                              T::boolean, "%d",    0,      1,       0, [](AircraftState& a, OutsideReadings&, double v, int) { a.gear_down_selected = on(v); }},
    {"/controls/flight/flaps",                                T::real,    "%.3f",  0,      1,       0, [](AircraftState& a, OutsideReadings&, double v, int) { a.flap_detent = int(std::lround(v * kFlapDetents)); }},
    {"/surface-positions/flap-pos-norm",                      T::real,    "%.3f",  0,      1,       0, [](AircraftState& a, OutsideReadings&, double v, int) { a.flaps = v; }},
    {"/surface-positions/speedbrake-pos-norm",                T::real,    "%.3f",  0,      1,       0, [](AircraftState& a, OutsideReadings&, double v, int) { a.speedbrake = v; }},
    {"/controls/gear/brake-parking",                          T::real,    "%.1f",  0,      1,       0, [](AircraftState& a, OutsideReadings&, double v, int) { a.parking_brake = on(v); }},
    {"/controls/flight/elevator-trim",                        T::real,    "%.3f",  -1,     1,       0, [](AircraftState& a, OutsideReadings&, double v, int) { a.trim_rad = v * kTrimTravelRad; }},
    {"/controls/electric/battery-switch",                     T::boolean, "%d",    0,      1,       0, [](AircraftState& a, OutsideReadings&, double v, int) { a.battery = on(v); }},
    {"/systems/electrical/volts",                             T::real,    "%.1f",  0,      1000,    0, [](AircraftState&, OutsideReadings& o, double v, int) { o.bus_volts = v; }},
    {"/controls/engines/engine[0]/throttle",                  T::real,    "%.3f",  0,      1,       0, throttle},
    {"/controls/engines/engine[0]/reverser",                  T::boolean, "%d",    0,      1,       0, reverser},
    {"/engines/engine[0]/running",                            T::boolean, "%d",    0,      1,       0, running},
    {"/engines/engine[0]/n1",                                 T::real,    "%.1f",  0,      200,     0, n1},
    {"/engines/engine[0]/n2",                                 T::real,    "%.1f",  0,      200,     0, n2},
    {"/engines/engine[0]/egt-degf",                           T::real,    "%.0f",  -200,   5000,    0, egt},
    {"/engines/engine[0]/fuel-flow-gph",                      T::real,    "%.1f",  0,      100000,  0, fuel_flow},
    {"/engines/engine[0]/oil-pressure-psi",                   T::real,    "%.1f",  0,      1000,    0, oil},
    {"/engines/engine[0]/epr",                                T::real,    "%.3f",  0,      10,      0, epr},
    {"/controls/engines/engine[1]/throttle",                  T::real,    "%.3f",  0,      1,       1, throttle},
    {"/controls/engines/engine[1]/reverser",                  T::boolean, "%d",    0,      1,       1, reverser},
    {"/engines/engine[1]/running",                            T::boolean, "%d",    0,      1,       1, running},
    {"/engines/engine[1]/n1",                                 T::real,    "%.1f",  0,      200,     1, n1},
    {"/engines/engine[1]/n2",                                 T::real,    "%.1f",  0,      200,     1, n2},
    {"/engines/engine[1]/egt-degf",                           T::real,    "%.0f",  -200,   5000,    1, egt},
    {"/engines/engine[1]/fuel-flow-gph",                      T::real,    "%.1f",  0,      100000,  1, fuel_flow},
    {"/engines/engine[1]/oil-pressure-psi",                   T::real,    "%.1f",  0,      1000,    1, oil},
    {"/engines/engine[1]/epr",                                T::real,    "%.3f",  0,      10,      1, epr},
    {"/controls/engines/engine[2]/throttle",                  T::real,    "%.3f",  0,      1,       2, throttle},
    {"/controls/engines/engine[2]/reverser",                  T::boolean, "%d",    0,      1,       2, reverser},
    {"/engines/engine[2]/running",                            T::boolean, "%d",    0,      1,       2, running},
    {"/engines/engine[2]/n1",                                 T::real,    "%.1f",  0,      200,     2, n1},
    {"/engines/engine[2]/n2",                                 T::real,    "%.1f",  0,      200,     2, n2},
    {"/engines/engine[2]/egt-degf",                           T::real,    "%.0f",  -200,   5000,    2, egt},
    {"/engines/engine[2]/fuel-flow-gph",                      T::real,    "%.1f",  0,      100000,  2, fuel_flow},
    {"/engines/engine[2]/oil-pressure-psi",                   T::real,    "%.1f",  0,      1000,    2, oil},
    {"/engines/engine[2]/epr",                                T::real,    "%.3f",  0,      10,      2, epr},
    {"/controls/engines/engine[3]/throttle",                  T::real,    "%.3f",  0,      1,       3, throttle},
    {"/controls/engines/engine[3]/reverser",                  T::boolean, "%d",    0,      1,       3, reverser},
    {"/engines/engine[3]/running",                            T::boolean, "%d",    0,      1,       3, running},
    {"/engines/engine[3]/n1",                                 T::real,    "%.1f",  0,      200,     3, n1},
    {"/engines/engine[3]/n2",                                 T::real,    "%.1f",  0,      200,     3, n2},
    {"/engines/engine[3]/egt-degf",                           T::real,    "%.0f",  -200,   5000,    3, egt},
    {"/engines/engine[3]/fuel-flow-gph",                      T::real,    "%.1f",  0,      100000,  3, fuel_flow},
    {"/engines/engine[3]/oil-pressure-psi",                   T::real,    "%.1f",  0,      1000,    3, oil},
    {"/engines/engine[3]/epr",                                T::real,    "%.3f",  0,      10,      3, epr},
    {"/instrumentation/comm[0]/frequencies/selected-mhz",     T::real,    "%.3f",  0,      1000,    0, com},
    {"/instrumentation/comm[1]/frequencies/selected-mhz",     T::real,    "%.3f",  0,      1000,    1, com},
    {"/instrumentation/nav[0]/frequencies/selected-mhz",      T::real,    "%.3f",  0,      1000,    0, nav},
    {"/instrumentation/nav[1]/frequencies/selected-mhz",      T::real,    "%.3f",  0,      1000,    1, nav},
    {"/instrumentation/nav[0]/radials/selected-deg",          T::real,    "%.1f",  -360,   720,     0, course},
    {"/instrumentation/nav[1]/radials/selected-deg",          T::real,    "%.1f",  -360,   720,     1, course},
    {"/instrumentation/adf/frequencies/selected-khz",         T::real,    "%.1f",  0,      10000,   0, [](AircraftState& a, OutsideReadings&, double v, int) { a.radios.adf_tenths = uint32_t(std::lround(v * 10)); }},
    {"/instrumentation/transponder/id-code",                  T::integer, "%d",    0,      7777,    0, transponder},
    {"/instrumentation/nav[0]/in-range",                      T::boolean, "%d",    0,      1,       0, in_range},
    {"/instrumentation/nav[0]/nav-loc",                       T::boolean, "%d",    0,      1,       0, localiser},
    {"/instrumentation/nav[0]/heading-needle-deflection-norm", T::real,   "%.3f",  -10,    10,      0, course_needle},
    {"/instrumentation/nav[0]/has-gs",                        T::boolean, "%d",    0,      1,       0, has_glideslope},
    {"/instrumentation/nav[0]/gs-needle-deflection-norm",     T::real,    "%.3f",  -10,    10,      0, glideslope_needle},
    {"/instrumentation/nav[0]/to-flag",                       T::boolean, "%d",    0,      1,       0, to_flag},
    {"/instrumentation/nav[0]/from-flag",                     T::boolean, "%d",    0,      1,       0, from_flag},
    {"/instrumentation/nav[0]/heading-deg",                   T::real,    "%.1f",  -360,   720,     0, bearing},
    {"/instrumentation/nav[1]/in-range",                      T::boolean, "%d",    0,      1,       1, in_range},
    {"/instrumentation/nav[1]/nav-loc",                       T::boolean, "%d",    0,      1,       1, localiser},
    {"/instrumentation/nav[1]/heading-needle-deflection-norm", T::real,   "%.3f",  -10,    10,      1, course_needle},
    {"/instrumentation/nav[1]/has-gs",                        T::boolean, "%d",    0,      1,       1, has_glideslope},
    {"/instrumentation/nav[1]/gs-needle-deflection-norm",     T::real,    "%.3f",  -10,    10,      1, glideslope_needle},
    {"/instrumentation/nav[1]/to-flag",                       T::boolean, "%d",    0,      1,       1, to_flag},
    {"/instrumentation/nav[1]/from-flag",                     T::boolean, "%d",    0,      1,       1, from_flag},
    {"/instrumentation/nav[1]/heading-deg",                   T::real,    "%.1f",  -360,   720,     1, bearing},
    {"/instrumentation/dme/in-range",                         T::boolean, "%d",    0,      1,       0, [](AircraftState&, OutsideReadings& o, double v, int) { o.nav[0].distance_nm = on(v) ? std::optional(0.0) : std::nullopt; }},
    {"/instrumentation/dme/indicated-distance-nm",            T::real,    "%.2f",  -1,     10000,   0, [](AircraftState&, OutsideReadings& o, double v, int) { if (o.nav[0].distance_nm) o.nav[0].distance_nm = std::max(0.0, v); }},
    {"/instrumentation/adf/in-range",                         T::boolean, "%d",    0,      1,       0, [](AircraftState&, OutsideReadings& o, double v, int) { o.adf_bearing_deg = on(v) ? std::optional(0.0) : std::nullopt; }},
    {"/instrumentation/adf/indicated-bearing-deg",            T::real,    "%.1f",  -360,   720,     0, [](AircraftState&, OutsideReadings& o, double v, int) { if (o.adf_bearing_deg) o.adf_bearing_deg = compass(v); }},
    {"/instrumentation/marker-beacon/outer",                  T::boolean, "%d",    0,      1,       1, [](AircraftState&, OutsideReadings& o, double v, int) { o.marker = on(v) ? 1 : 0; }},
    {"/instrumentation/marker-beacon/middle",                 T::boolean, "%d",    0,      1,       2, marker},
    {"/instrumentation/marker-beacon/inner",                  T::boolean, "%d",    0,      1,       3, marker},
    {"/instrumentation/altimeter/setting-inhg",               T::real,    "%.2f",  25,     35,      0, [](AircraftState& a, OutsideReadings&, double v, int) { a.altimeter_inhg = v; }},
};
// clang-format on

constexpr size_t kStateFields = std::size(kStateRows);

// ---------------------------------------------------------------------------
// The controls line: the aircraft's controls out to FlightGear. A text row
// sends its `engaged` text when its value is set, else an empty field.

using Getter = double (*)(const AircraftState& a, int n);

// One row per field of the controls line. `value` returns a number for every row. For text rows,
// nonzero means the lock is engaged. For boolean and integer rows, control_field prints with "%d"
// itself, so `format` reaches only control_chunks for those. For real rows, `format` prints the
// value.
struct ControlRow {
  const char* node;
  ChunkType type;
  const char* format;
  const char* engaged;
  int n;
  Getter value;
};

// Turns a flag into the 0 or 1 that boolean fields carry.
double yes(bool b) { return b ? 1 : 0; }
// Strictly greater, so a reverse lever of exactly 0.05 does not count as reversing.
bool reversing(const Engine& e) { return e.reverse_lever > kReversing; }
// While reversed FlightGear's throttle sets the reverse thrust.
double thrust(const AircraftState& a, int n) {
  // Example: lever 0, reverse_lever 0.7 sends throttle 0.7 with the reverser at 1. With
  // reverse_lever 0.03, the forward lever goes out and the reverser is 0.
  const Engine& e = a.engines[n];
  return reversing(e) ? e.reverse_lever : e.lever;
}
double reverse(const AircraftState& a, int n) { return yes(reversing(a.engines[n])); }
double starter(const AircraftState& a, int n) { return yes(a.engines[n].starter); }
// Inverted: an engine with fuel on sends cutoff 0.
double cutoff(const AircraftState& a, int n) { return yes(!a.engines[n].fuel_on); }
// Back from kHz to MHz: 118275 goes out as 118.275.
double com_mhz(const AircraftState& a, int n) { return a.radios.com_khz[n] / 1000.0; }
double nav_mhz(const AircraftState& a, int n) { return a.radios.nav_khz[n] / 1000.0; }
// In the table below, trim goes back out as trim_rad / kTrimTravelRad, undoing the state row's
// scaling. The transponder digits are recombined as a decimal number. Target speed comes from
// ias_for_mach, given the Mach reference and the current altitude. Each autopilot lock returns 1
// only when the master and that hold are both on; control_field then writes the row's engaged
// text, and otherwise an empty field.
double course_deg(const AircraftState& a, int n) { return a.radios.course_deg[n]; }

// ORDER: the chunks of tools/flightgear/panelbench-controls.xml, in its order
// (a test checks).
// clang-format off
constexpr ControlRow kControlRows[] = {
    // node                                                  type        format   engaged               n  value
    {"/controls/gear/gear-down",                             T::boolean, "%d",    "",                   0, [](const AircraftState& a, int) { return yes(a.gear_down_selected); }},
    {"/controls/flight/flaps",                               T::real,    "%.3f",  "",                   0, [](const AircraftState& a, int) { return a.flap_detent / kFlapDetents; }},
    {"/controls/engines/engine[0]/throttle",                 T::real,    "%.3f",  "",                   0, thrust},
    {"/controls/engines/engine[1]/throttle",                 T::real,    "%.3f",  "",                   1, thrust},
    {"/controls/engines/engine[2]/throttle",                 T::real,    "%.3f",  "",                   2, thrust},
    {"/controls/engines/engine[3]/throttle",                 T::real,    "%.3f",  "",                   3, thrust},
    {"/controls/engines/engine[0]/reverser",                 T::boolean, "%d",    "",                   0, reverse},
    {"/controls/engines/engine[1]/reverser",                 T::boolean, "%d",    "",                   1, reverse},
    {"/controls/engines/engine[2]/reverser",                 T::boolean, "%d",    "",                   2, reverse},
    {"/controls/engines/engine[3]/reverser",                 T::boolean, "%d",    "",                   3, reverse},
    {"/controls/flight/speedbrake",                          T::real,    "%.3f",  "",                   0, [](const AircraftState& a, int) { return a.speedbrake; }},
    {"/controls/gear/brake-parking",                         T::real,    "%.1f",  "",                   0, [](const AircraftState& a, int) { return yes(a.parking_brake); }},
    {"/controls/flight/elevator-trim",                       T::real,    "%.3f",  "",                   0, [](const AircraftState& a, int) { return a.trim_rad / kTrimTravelRad; }},
    {"/controls/engines/engine[0]/starter",                  T::boolean, "%d",    "",                   0, starter},
    {"/controls/engines/engine[1]/starter",                  T::boolean, "%d",    "",                   1, starter},
    {"/controls/engines/engine[2]/starter",                  T::boolean, "%d",    "",                   2, starter},
    {"/controls/engines/engine[3]/starter",                  T::boolean, "%d",    "",                   3, starter},
    {"/controls/engines/engine[0]/cutoff",                   T::boolean, "%d",    "",                   0, cutoff},
    {"/controls/engines/engine[1]/cutoff",                   T::boolean, "%d",    "",                   1, cutoff},
    {"/controls/engines/engine[2]/cutoff",                   T::boolean, "%d",    "",                   2, cutoff},
    {"/controls/engines/engine[3]/cutoff",                   T::boolean, "%d",    "",                   3, cutoff},
    {"/controls/electric/battery-switch",                    T::boolean, "%d",    "",                   0, [](const AircraftState& a, int) { return yes(a.battery); }},
    {"/controls/lighting/landing-lights",                    T::boolean, "%d",    "",                   0, [](const AircraftState& a, int) { return yes(a.landing_lights); }},
    {"/controls/lighting/taxi-light",                        T::boolean, "%d",    "",                   0, [](const AircraftState& a, int) { return yes(a.taxi_lights); }},
    {"/instrumentation/comm[0]/frequencies/selected-mhz",    T::real,    "%.3f",  "",                   0, com_mhz},
    {"/instrumentation/comm[1]/frequencies/selected-mhz",    T::real,    "%.3f",  "",                   1, com_mhz},
    {"/instrumentation/nav[0]/frequencies/selected-mhz",     T::real,    "%.3f",  "",                   0, nav_mhz},
    {"/instrumentation/nav[1]/frequencies/selected-mhz",     T::real,    "%.3f",  "",                   1, nav_mhz},
    {"/instrumentation/nav[0]/radials/selected-deg",         T::real,    "%.1f",  "",                   0, course_deg},
    {"/instrumentation/nav[1]/radials/selected-deg",         T::real,    "%.1f",  "",                   1, course_deg},
    {"/instrumentation/adf/frequencies/selected-khz",        T::real,    "%.1f",  "",                   0, [](const AircraftState& a, int) { return a.radios.adf_tenths / 10.0; }},
    {"/instrumentation/transponder/id-code",                 T::integer, "%d",    "",                   0, [](const AircraftState& a, int) { auto& t = a.radios.transponder; return double(t[0] * 1000 + t[1] * 100 + t[2] * 10 + t[3]); }},
    {"/instrumentation/altimeter/setting-inhg",              T::real,    "%.2f",  "",                   0, [](const AircraftState& a, int) { return a.altimeter_inhg; }},
    {"/autopilot/settings/heading-bug-deg",                  T::real,    "%.1f",  "",                   0, [](const AircraftState& a, int) { return a.autopilot.heading_ref; }},
    {"/autopilot/settings/target-altitude-ft",               T::real,    "%.0f",  "",                   0, [](const AircraftState& a, int) { return a.autopilot.altitude_ref; }},
    {"/autopilot/settings/target-speed-kt",                  T::real,    "%.0f",  "",                   0, [](const AircraftState& a, int) { return ias_for_mach(a.autopilot.mach_ref, a.altitude_ft); }},
    {"/autopilot/locks/heading",                             T::text,    "%s",    "dg-heading-hold",    0, [](const AircraftState& a, int) { return yes(a.autopilot.master && a.autopilot.heading_hold); }},
    {"/autopilot/locks/altitude",                            T::text,    "%s",    "altitude-hold",      0, [](const AircraftState& a, int) { return yes(a.autopilot.master && a.autopilot.altitude_hold); }},
    {"/autopilot/locks/speed",                               T::text,    "%s",    "speed-with-throttle", 0, [](const AircraftState& a, int) { return yes(a.autopilot.master && a.autopilot.mach_hold); }},
};
// clang-format on

const char* type_name(ChunkType type) {
  // The type names written into each Chunk for the protocol files.
  switch (type) {
    case T::boolean: return "bool";
    case T::integer: return "int";
    case T::real: return "float";
    case T::text: return "string";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

// Boolean and integer fields are printed as whole numbers.
bool whole(ChunkType type) { return type == T::boolean || type == T::integer; }

// The field as the row's format writes it.
std::string control_field(const ControlRow& row, const AircraftState& a) {
  // The getter gets the row's own `n`, so one function serves all four engines or both radios.
  double value = row.value(a, row.n);
  // 64 characters is room for any of these fields; snprintf would truncate anything longer rather
  // than overrun the buffer.
  char field[64];
  // Any nonzero value selects the engaged text, such as "altitude-hold"; zero gives an empty field
  // between the commas.
  if (row.type == T::text)
    std::snprintf(field, sizeof field, "%s", value ? row.engaged : "");
  else if (whole(row.type))
    std::snprintf(field, sizeof field, "%d", int(std::lround(value)));
  else
    std::snprintf(field, sizeof field, row.format, value);
  // The buffer is copied into the returned string.
  return field;
}

// Splits the line at the commas into at most `fields.size()` fields; the
// count found, one more than the room when there are too many.
size_t split(std::string_view line, std::array<std::string_view, kStateFields>& fields) {
  // Example with room for 3: "a,b,c" fills a, b and c and returns 3. "a,b,c,d" reaches the room
  // check with count 3 and returns 4. An empty line yields one empty field and returns 1.
  size_t count = 0;
  for (size_t start = 0;; ++count) {
    size_t comma = line.find(',', start);
    // The room check comes before the store, so a line with too many commas never writes past the
    // array.
    if (count == fields.size()) return count + 1;
    // For the last field, comma is npos; substr clamps the too-large length, so the field runs to
    // the end of the line.
    fields[count] = line.substr(start, comma - start);
    if (comma == std::string_view::npos) return count + 1;
    start = comma + 1;
  }
}

}  // namespace

// One Chunk per state row, in table order, for the test that compares them against the protocol
// file.
std::vector<Chunk> state_chunks() {
  std::vector<Chunk> chunks;
  for (const StateRow& row : kStateRows)
    chunks.push_back({row.node, type_name(row.type), row.format});
  return chunks;
}

// Same as state_chunks, for the controls rows.
std::vector<Chunk> control_chunks() {
  std::vector<Chunk> chunks;
  for (const ControlRow& row : kControlRows)
    chunks.push_back({row.node, type_name(row.type), row.format});
  return chunks;
}

// The text printed for a verdict; an unknown value gives an empty string.
const char* verdict_text(LineVerdict verdict) {
  switch (verdict) {
    case LineVerdict::read: return "read";
    case LineVerdict::too_long: return "too long";
    case LineVerdict::wrong_field_count: return "wrong field count";
    case LineVerdict::not_a_number: return "not a number";
    case LineVerdict::out_of_range: return "out of range";
  }
  return "";
}

// The line is fully parsed and range-checked before anything is written, so any rejected line
// leaves `a` and its outside readings as they were.
LineVerdict read_state_line(std::string_view line, AircraftState& a) {
  // The length limit is checked before the line endings are stripped, so it counts the newline
  // too.
  if (line.size() > kLongestStateLine) return LineVerdict::too_long;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::array<std::string_view, kStateFields> fields;
  // The line must split into exactly one field per state row; fewer or more gives
  // wrong_field_count.
  if (split(line, fields) != kStateFields) return LineVerdict::wrong_field_count;
  std::array<double, kStateFields> values;
  for (size_t i = 0; i < kStateFields; ++i) {
    // Every field, boolean ones included, is read as a decimal. An unreadable field, infinity or
    // NaN gives not_a_number; for a boolean field, only the range check then limits it to 0..1.
    std::optional<double> value = read_decimal<double>(fields[i]);
    if (!value || !std::isfinite(*value)) return LineVerdict::not_a_number;
    if (*value < kStateRows[i].lowest || *value > kStateRows[i].highest)
      return LineVerdict::out_of_range;
    values[i] = *value;
  }
  // The outside readings are created on the first accepted line; on later lines the existing ones
  // are updated in place.
  OutsideReadings& outside = a.outside ? *a.outside : a.outside.emplace();
  // Setters run in table order, which the reverser, FROM flag, DME, ADF and marker rows depend on.
  for (size_t i = 0; i < kStateFields; ++i)
    kStateRows[i].set(a, outside, values[i], kStateRows[i].n);
  return LineVerdict::read;
}

// The fields are joined with commas in table order and the line ends with a newline. No field is
// ever skipped, so the field count always matches the controls file.
std::string controls_line(const AircraftState& a) {
  std::string line;
  for (const ControlRow& row : kControlRows) {
    // Compares addresses with the first row, so a comma goes before every field except the first.
    if (&row != kControlRows) line += ',';
    line += control_field(row, a);
  }
  return line + "\n";
}

}  // namespace panelbench::flightgear
