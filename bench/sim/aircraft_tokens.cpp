// From the aircraft to the tokens the gauges read: one row a token (or, with
// an engine stride, engine 1's token, engine N's lying N - 1 strides on),
// with the quantity, its unit and encoding, and how it is written: a real,
// or an integer in the low 32 bits (BCD frequencies, flag words).
#include <algorithm>
#include <cmath>
#include <iterator>

#include "bench/sim/aircraft_model.h"
#include "bench/sim/simulator.h"

namespace panelbench {

namespace {

// Knots to feet per second, used by the airspeed row: 100 kt writes about 168.8.
constexpr double kFeetPerSecondPerKnot = 1.6878099;
// Square inches in a square foot; oil and hydraulic pressures held in psi are written times 144,
// so 40 psi writes 5760.
constexpr double kPsfPerPsi = 144;
// Fractions are written times 16383, so a full lever of 1.0 reads back as 16383 even though the
// lever events scale by 16384.
constexpr double kLever = 16383;  // a lever's or surface's full travel
// The flag bit the NAV flag rows write when their receiver gives no bearing; 0 is written
// otherwise.
constexpr uint32_t kNoBearing = 0x80;

// What a row reads: the aircraft and its receivers, read once a frame;
// from the outside model where one flies the aircraft.
struct Readings {
  // Held by reference, so a Readings must not outlive the aircraft it was built from;
  // write_aircraft_tokens builds and uses one within a single call.
  const AircraftState& a;
  // Index 0 is NAV 1 and index 1 is NAV 2.
  NavReading nav[2];
  // ADF relative bearing in degrees, empty when no station is received; the rows then write 90 for
  // the bearing and 0 for the signal.
  std::optional<double> adf;
  // The marker heard, as row 354 writes it: 0 none, 1 outer, 2 middle, 3 inner.
  int marker;
  // 28 or 0 when computed here; the outside model passes its own figure.
  double bus_volts;
  // Both builders fill Readings by position, so reordering or adding a field here needs the same
  // change in own_readings and outside_readings.
  double mach, angle_of_attack_deg, radio_altitude_ft, turn_rate_deg_s, load_factor_g;
};

// Volts written while bus_powered reports power.
constexpr double kBusVolts = 28;

// Computes each derived reading once, so every row written in one call sees the same values.
Readings own_readings(const AircraftState& a) {
  // The list follows Readings' field order; the load factor is that of a level turn, 1 /
  // cos(bank): 1 g wings level, 2 g at 60 degrees of bank.
  return {a,
          {nav_reading(a, 0), nav_reading(a, 1)},
          adf_relative_bearing(a),
          marker_received(a),
          bus_powered(a) ? kBusVolts : 0,
          mach_number(a),
          angle_of_attack_deg(a),
          radio_altitude_ft(a),
          turn_rate_deg_s(a),
          1 / std::cos(radians(a.bank_deg))};
}

// Takes the receivers and derived values from the outside model instead of computing them; the
// aircraft's own fields still come from a.
Readings outside_readings(const AircraftState& a, const OutsideReadings& o) {
  return {a,      {o.nav[0], o.nav[1]},  o.adf_bearing_deg,   o.marker,          o.bus_volts,
          o.mach, o.angle_of_attack_deg, o.radio_altitude_ft, o.turn_rate_deg_s, o.load_factor_g};
}

using Value = double (*)(const Readings& r, int engine);

// Real rows go to Simulator::set as doubles; integer rows are cast to int32_t and go to set_int.
enum class Written { real, integer };

struct TokenRow {
  // The row's token, or engine index 0's token for a stride row.
  uint32_t token;
  // Distance between consecutive engines' tokens: N1 at 624 with stride 19 puts engine index 1 at
  // 643.
  uint32_t stride;  // 0: one token; else engines 1 to 4
  // The quantity and unit describe the row for readers of the table; write_aircraft_tokens does
  // not use them.
  const char* quantity;
  const char* unit;
  Written written;
  // Called with the call's readings and the engine index, which is 0 for a single row.
  Value value;
};

// Turns a boolean into 1.0 or 0.0 for the real-valued flag rows.
double yes(bool b) { return b ? 1 : 0; }

// Decimal digits as hexadecimal digits: 1830 as 0x1830.
uint32_t bcd(uint32_t decimal) {
  // out collects the hexadecimal digits; vhf feeds it kHz / 10 % 10000, so 118300 kHz becomes 1830
  // and then 0x1830, and 110300 becomes 0x1030.
  uint32_t out = 0;
  // Each pass takes the lowest decimal digit and places it four bits above the one before: 1830
  // gives 0, 3, 8, 1 at shifts 0, 4, 8, 12, so 0x1830. Zero skips the loop and returns 0.
  for (int shift = 0; decimal; shift += 4, decimal /= 10) out |= (decimal % 10) << shift;
  return out;
}
// A VHF frequency without its leading 1: 118.30 MHz as 0x1830.
double vhf(uint32_t khz) { return bcd(khz / 10 % 10000); }

// The station's bearing from the nose: bearing 10 on heading 350 gives -340, which compass turns
// into 20.
double relative(const Readings& r, const NavReading& nav) {
  return compass(nav.bearing_deg - r.a.heading_deg);
}
// A localiser gives no bearing, so only a received, non-localiser station counts; the NAV flag
// rows write kNoBearing for anything else.
bool gives_bearing(const NavReading& nav) { return nav.received && !nav.localiser; }

// The course the NAV 1 pointer shows: the localiser's own, else the selected one.
double nav1_course(const Readings& r) {
  // With a localiser received, the pointer shows the runway heading whatever course_deg[0] holds.
  return r.nav[0].localiser ? runway_heading_deg() : r.a.radios.course_deg[0];
}

double max_operating_kt(const AircraftState& a) {
  // Whichever is lower at the present altitude: 350 kt or the indicated speed for Mach 0.86.
  return std::min(350.0, ias_for_mach(0.86, a.altitude_ft));
}

// Integer-valued rows hold whole numbers; the casts below are exact.
const Engine& engine_of(const Readings& r, int e) { return r.a.engines[e]; }

// ORDER: tokens increase (checked below).
// clang-format off
constexpr TokenRow kTokenRows[] = {
    // token stride quantity                          unit and encoding                         written           value
    {1,    0,  "simulator tick",                      "count",                                  Written::real,    [](const Readings& r, int) { return double(r.a.ticks); }},
    {14,   0,  "landing lights",                      "1 on, 0 off",                            Written::real,    [](const Readings& r, int) { return yes(r.a.landing_lights); }},
    {16,   0,  "ADF frequency",                       "BCD whole kHz, three digits",            Written::integer, [](const Readings& r, int) { return double(bcd(r.a.radios.adf_tenths / 10 % 1000)); }},
    {17,   0,  "ADF signal",                          "1 received, 0 none",                     Written::real,    [](const Readings& r, int) { return yes(r.adf.has_value()); }},
    {18,   0,  "ADF tenths",                          "tenths of a kHz, + 0x100 from 1000 kHz", Written::integer, [](const Readings& r, int) { return double(r.a.radios.adf_tenths % 10 + (r.a.radios.adf_tenths >= 10000 ? 0x100 : 0)); }},
    {20,   0,  "ADF identifier heard",                "1 heard, 0 not",                         Written::real,    [](const Readings& r, int) { return yes(r.a.radios.adf_ident && r.adf); }},
    {23,   0,  "COM 1 frequency",                     "BCD without the leading 1",              Written::integer, [](const Readings& r, int) { return vhf(r.a.radios.com_khz[0]); }},
    {24,   0,  "NAV 1 frequency",                     "BCD without the leading 1",              Written::integer, [](const Readings& r, int) { return vhf(r.a.radios.nav_khz[0]); }},
    {27,   0,  "NAV 2 frequency",                     "BCD without the leading 1",              Written::integer, [](const Readings& r, int) { return vhf(r.a.radios.nav_khz[1]); }},
    {32,   0,  "NAV 1 DME distance",                  "nautical miles, -1 none",                Written::real,    [](const Readings& r, int) { return r.nav[0].distance_nm.value_or(-1); }},
    {38,   0,  "transponder code",                    "BCD, four octal digits",                 Written::integer, [](const Readings& r, int) { auto& t = r.a.radios.transponder; return double(t[0] << 12 | t[1] << 8 | t[2] << 4 | t[3]); }},
    {39,   0,  "ADF bearing",                         "degrees relative, 90 none",              Written::real,    [](const Readings& r, int) { return r.adf.value_or(90); }},
    {45,   0,  "NAV 1 selected course",               "degrees",                                Written::real,    [](const Readings& r, int) { return r.a.radios.course_deg[0]; }},
    {46,   0,  "NAV 2 flags",                         "bit 0x80: no bearing",                   Written::integer, [](const Readings& r, int) { return double(gives_bearing(r.nav[1]) ? 0 : kNoBearing); }},
    {55,   0,  "NAV 1 flags",                         "bit 0x80: no bearing",                   Written::integer, [](const Readings& r, int) { return double(gives_bearing(r.nav[0]) ? 0 : kNoBearing); }},
    {59,   0,  "NAV 1 bearing",                       "degrees relative",                       Written::real,    [](const Readings& r, int) { return relative(r, r.nav[0]); }},
    {60,   0,  "on the ground",                       "1 on the ground, 0 flying",              Written::real,    [](const Readings& r, int) { return yes(r.a.on_ground); }},
    {61,   0,  "indicated airspeed",                  "knots",                                  Written::real,    [](const Readings& r, int) { return r.a.ias_kt; }},
    {63,   0,  "maximum operating speed",             "knots x 128",                            Written::real,    [](const Readings& r, int) { return max_operating_kt(r.a) * 128; }},
    {64,   0,  "Mach number",                         "Mach x 20480",                           Written::real,    [](const Readings& r, int) { return r.mach * 20480; }},
    {65,   0,  "vertical speed",                      "metres per second x 256",                Written::real,    [](const Readings& r, int) { return r.a.vs_fpm * kMetresPerFoot / 60 * 256; }},
    {69,   0,  "inclinometer ball",                   "0 centred (flight is coordinated)",      Written::real,    [](const Readings&, int) { return 0.0; }},
    {70,   0,  "turn rate",                           "degrees per second x 256, right +",      Written::real,    [](const Readings& r, int) { return r.turn_rate_deg_s * 256; }},
    {74,   0,  "indicated altitude",                  "feet",                                   Written::real,    [](const Readings& r, int) { return indicated_altitude_ft(r.a); }},
    {76,   0,  "altimeter setting",                   "inches of mercury",                      Written::real,    [](const Readings& r, int) { return r.a.altimeter_inhg; }},
    {77,   0,  "autopilot pitch held",                "degrees, nose up +",                     Written::real,    [](const Readings& r, int) { return r.a.autopilot.pitch_held_deg; }},
    {78,   0,  "pitch",                               "degrees, nose down +",                   Written::real,    [](const Readings& r, int) { return -r.a.pitch_deg; }},
    {80,   0,  "bank",                                "degrees, left wing down +",              Written::real,    [](const Readings& r, int) { return r.a.bank_deg; }},
    {81,   0,  "heading (autopilot's)",               "degrees",                                Written::real,    [](const Readings& r, int) { return r.a.heading_deg; }},
    {83,   0,  "compass heading",                     "degrees",                                Written::real,    [](const Readings& r, int) { return r.a.heading_deg; }},
    {84,   0,  "heading",                             "degrees",                                Written::real,    [](const Readings& r, int) { return r.a.heading_deg; }},
    {103,  0,  "autopilot engaged",                   "1 engaged, 0 off",                       Written::real,    [](const Readings& r, int) { return yes(r.a.autopilot.master); }},
    {106,  0,  "autopilot heading hold",              "1 on, 0 off",                            Written::real,    [](const Readings& r, int) { return yes(r.a.autopilot.heading_hold); }},
    {108,  0,  "autopilot altitude hold",             "1 on, 0 off",                            Written::real,    [](const Readings& r, int) { return yes(r.a.autopilot.altitude_hold); }},
    {116,  0,  "selected speed",                      "knots",                                  Written::real,    [](const Readings& r, int) { return r.a.selected_speed_kt; }},
    {117,  0,  "autopilot Mach hold",                 "1 on, 0 off",                            Written::real,    [](const Readings& r, int) { return yes(r.a.autopilot.mach_hold); }},
    {128,  35, "thrust lever",                        "0 .. 16383",                             Written::real,    [](const Readings& r, int e) { return engine_of(r, e).lever * kLever; }},
    {323,  0,  "parking brake",                       "0 off, 16383 set",                       Written::real,    [](const Readings& r, int) { return r.a.parking_brake ? kLever : 0; }},
    {325,  0,  "speedbrake",                          "0 .. 16383",                             Written::real,    [](const Readings& r, int) { return r.a.speedbrake * kLever; }},
    {326,  0,  "speedbrake handle",                   "0 .. 16383",                             Written::real,    [](const Readings& r, int) { return r.a.speedbrake * kLever; }},
    {328,  0,  "flap handle",                         "0 .. 16383, four equal detents",         Written::real,    [](const Readings& r, int) { return std::round(r.a.flap_detent * kLever / 4); }},
    {329,  0,  "outboard flaps",                      "0 up .. 16383 full",                     Written::real,    [](const Readings& r, int) { return r.a.flaps * kLever; }},
    {330,  0,  "inboard flaps",                       "0 up .. 16383 full",                     Written::real,    [](const Readings& r, int) { return r.a.flaps * kLever; }},
    {331,  0,  "gear handle",                         "0 up, 16383 down",                       Written::real,    [](const Readings& r, int) { return r.a.gear_down_selected ? kLever : 0; }},
    {332,  0,  "nose gear",                           "0 up .. 16383 down",                     Written::real,    [](const Readings& r, int) { return std::round(r.a.gear[0] * kLever); }},
    {333,  0,  "left gear",                           "0 up .. 16383 down",                     Written::real,    [](const Readings& r, int) { return std::round(r.a.gear[1] * kLever); }},
    {334,  0,  "right gear",                          "0 up .. 16383 down",                     Written::real,    [](const Readings& r, int) { return std::round(r.a.gear[2] * kLever); }},
    {336,  0,  "clock window",                        "hours.minutes",                          Written::real,    [](const Readings& r, int) { double m = std::floor(r.a.time_of_day_s / 60); return std::floor(m / 60) + std::fmod(m, 60) / 100; }},
    {349,  0,  "angle of attack",                     "0 .. 32767 for 0 .. 25 degrees",         Written::real,    [](const Readings& r, int) { return std::round(std::clamp(r.angle_of_attack_deg / 25, 0.0, 1.0) * 32767); }},
    {351,  0,  "load factor",                         "g x 624",                                Written::real,    [](const Readings& r, int) { return r.load_factor_g * 624; }},
    {354,  0,  "marker beacon",                       "0 none, 1 outer, 2 middle, 3 inner",     Written::real,    [](const Readings& r, int) { return double(r.marker); }},
    {364,  0,  "battery",                             "1 on, 0 off",                            Written::real,    [](const Readings& r, int) { return yes(r.a.battery); }},
    {369,  0,  "taxi lights",                         "1 on, 0 off",                            Written::real,    [](const Readings& r, int) { return yes(r.a.taxi_lights); }},
    {372,  0,  "NAV 1 DME distance",                  "nautical miles, 0 none",                 Written::real,    [](const Readings& r, int) { return r.nav[0].distance_nm.value_or(0); }},
    {550,  0,  "NAV 2 bearing",                       "degrees relative",                       Written::real,    [](const Readings& r, int) { return relative(r, r.nav[1]); }},
    {551,  0,  "airspeed",                            "feet per second",                        Written::real,    [](const Readings& r, int) { return r.a.ias_kt * kFeetPerSecondPerKnot; }},
    {557,  0,  "time of day",                         "seconds",                                Written::real,    [](const Readings& r, int) { return r.a.time_of_day_s; }},
    {558,  10, "thrust lever",                        "fraction, negative in reverse",          Written::real,    [](const Readings& r, int e) { auto& n = engine_of(r, e); return n.reverser > 0 ? -n.reverse_lever : n.lever; }},
    {560,  10, "reverse lever",                       "fraction",                               Written::real,    [](const Readings& r, int e) { return engine_of(r, e).reverse_lever; }},
    {562,  10, "oil pressure",                        "pounds per square foot",                 Written::real,    [](const Readings& r, int e) { return engine_of(r, e).oil_psi * kPsfPerPsi; }},
    {567,  10, "exhaust gas temperature",             "degrees Rankine",                        Written::real,    [](const Readings& r, int e) { return (engine_of(r, e).egt_c + 273.15) * 1.8; }},
    {604,  0,  "running time",                        "seconds",                                Written::real,    [](const Readings& r, int) { return r.a.running_s; }},
    {614,  0,  "radio altitude",                      "metres",                                 Written::real,    [](const Readings& r, int) { return r.radio_altitude_ft * kMetresPerFoot; }},
    {615,  0,  "decision height",                     "metres",                                 Written::real,    [](const Readings& r, int) { return r.a.decision_height_ft * kMetresPerFoot; }},
    {616,  0,  "at or below decision height",         "1 yes, 0 no",                            Written::real,    [](const Readings& r, int) { return yes(!r.a.on_ground && r.radio_altitude_ft <= r.a.decision_height_ft); }},
    {624,  19, "N1",                                  "percent",                                Written::real,    [](const Readings& r, int e) { return engine_of(r, e).n1; }},
    {625,  19, "N2",                                  "percent",                                Written::real,    [](const Readings& r, int e) { return engine_of(r, e).n2; }},
    {630,  19, "engine pressure ratio",               "ratio",                                  Written::real,    [](const Readings& r, int e) { return engine_of(r, e).epr; }},
    {638,  19, "fuel flow",                           "pounds per hour",                        Written::real,    [](const Readings& r, int e) { return engine_of(r, e).fuel_flow_pph; }},
    {641,  19, "reverser",                            "fraction deployed",                      Written::real,    [](const Readings& r, int e) { return engine_of(r, e).reverser; }},
    {732,  2,  "hydraulic pressure",                  "pounds per square foot",                 Written::real,    [](const Readings& r, int e) { return engine_of(r, e).hydraulic_psi * kPsfPerPsi; }},
    {755,  0,  "electrical bus",                      "volts (28 powered, 0 dead)",             Written::real,    [](const Readings& r, int) { return r.bus_volts; }},
    {783,  0,  "pitch trim",                          "radians, nose down negative",            Written::real,    [](const Readings& r, int) { return r.a.trim_rad; }},
    {849,  0,  "NAV 1 course deviation",              "dots, right of course +",                Written::real,    [](const Readings& r, int) { return r.nav[0].deviation_dots; }},
    {850,  0,  "glideslope deviation",                "dots, above the path +",                 Written::real,    [](const Readings& r, int) { return r.nav[0].glideslope ? r.nav[0].glideslope_dots : 0; }},
    {851,  0,  "NAV 1 signal valid",                  "1 valid, 0 flag",                        Written::real,    [](const Readings& r, int) { return yes(r.nav[0].received); }},
    {852,  0,  "glideslope valid",                    "1 valid, 0 flag",                        Written::real,    [](const Readings& r, int) { return yes(r.nav[0].glideslope); }},
    {853,  0,  "NAV 1 TO/FROM",                       "1 to, -1 from, 0 none",                  Written::real,    [](const Readings& r, int) { return double(r.nav[0].to_from); }},
    {854,  0,  "NAV 1 course pointer",                "degrees",                                Written::real,    [](const Readings& r, int) { return nav1_course(r); }},
    {855,  0,  "selected heading",                    "degrees",                                Written::real,    [](const Readings& r, int) { return r.a.selected_heading; }},
    {870,  0,  "COM 2 frequency",                     "BCD without the leading 1",              Written::integer, [](const Readings& r, int) { return vhf(r.a.radios.com_khz[1]); }},
    {895,  1,  "engine switched on",                  "1 on, 0 off",                            Written::real,    [](const Readings& r, int e) { return yes(engine_of(r, e).fuel_on); }},
};
// clang-format on

constexpr bool tokens_increase() {
  // Compares each neighbouring pair; a duplicated token or an out-of-order row makes it return
  // false.
  for (size_t i = 1; i < std::size(kTokenRows); ++i)
    if (kTokenRows[i - 1].token >= kTokenRows[i].token) return false;
  // Reached only if every token exceeds the one before it.
  return true;
}
// Evaluated at compile time, so a misplaced row stops the build; it compares base tokens only, not
// the later engines' tokens that a stride row covers.
static_assert(tokens_increase(), "one row a token, in token order");

}  // namespace

// Writes every row on each call; the row functions only read r, so the rows' order affects the
// write order but not the values.
void write_aircraft_tokens(const AircraftState& a, Simulator& sim) {
  // With an outside model set, receivers and derived values come from it; otherwise they are
  // computed from a.
  Readings r = a.outside ? outside_readings(a, *a.outside) : own_readings(a);
  for (const TokenRow& row : kTokenRows)
    for (int e = 0; e < (row.stride ? kEngines : 1); ++e) {
      // For the reverse lever at 560, stride 10, engine index 0 writes 560 and index 2 writes 580.
      uint32_t token = row.token + row.stride * uint32_t(e);
      // For example, the clock window turns 6:30:15 into 6.30 (390 minutes: 6 hours plus 30/100),
      // the flap handle at detent 2 writes round(8191.5) = 8192, and a transponder set to 4, 5, 2,
      // 1 writes 0x4521.
      double value = row.value(r, e);
      // Integer rows hold whole numbers, so the cast keeps them exactly: an ADF on 1023.5 kHz
      // (10235 tenths) writes 0x23 to token 16 and 5 + 0x100 = 0x105 to token 18.
      if (row.written == Written::integer)
        sim.set_int(token, static_cast<int32_t>(value));
      else
        sim.set(token, value);
    }
}

}  // namespace panelbench
