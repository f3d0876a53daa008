// The aircraft's small world and its receivers: one airport whose runway 27
// has an ILS with DME, a VOR-DME and an NDB nearby, and the three marker
// beacons on the approach. Positions are metres east and north of the
// runway's threshold; the ground is flat at the airport's elevation.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "bench/sim/aircraft_model.h"

namespace panelbench {

namespace {

constexpr double kElevationFt = 400;
constexpr double kRunwayHeading = 270;
constexpr double kGlidePathDeg = 3;

// The signed difference to - from, in -180 .. 180.
double turn_between(double from, double to) { return std::remainder(to - from, 360.0); }

enum class Kind { vor, localiser, ndb };

struct Station {
  const char* ident;
  Kind kind;
  uint32_t frequency;  // kHz for VOR and ILS, tenths of a kHz for the NDB
  double east_m, north_m;
  double range_nm;
  bool dme;
};

// clang-format off
constexpr Station kStations[] = {
    // ident  kind              frequency  east     north   range  DME
    {"IBNR",  Kind::localiser,  110300,    -3000,   0,      25,    true},
    {"BNR",   Kind::vor,        113900,    5000,    8000,   130,   true},
    {"BN",    Kind::ndb,        3450,      8334,    0,      60,    false},
};

// ORDER: the marker's number, as the lamp reads it.
struct Marker { int number; double east_m; };
constexpr Marker kMarkers[] = {
    // marker  east of the threshold
    {1,        8334},   // outer, 4.5 nm
    {2,        1050},   // middle
    {3,        300},    // inner
};
// clang-format on

// The localiser's glideslope transmitter stands beside the touchdown zone.
constexpr double kGlideslopeEast = -300;

struct Offset {
  double east, north;
  double ground_m() const { return std::hypot(east, north); }
};

Offset from_station(const AircraftState& a, const Station& s) {
  return {a.east_m - s.east_m, a.north_m - s.north_m};
}

// Bearing from the station to the aircraft.
double radial(Offset p) { return compass(degrees(std::atan2(p.east, p.north))); }

double height_m(const AircraftState& a) { return (a.altitude_ft - kElevationFt) * kMetresPerFoot; }

const Station* tuned(double frequency, Kind first, Kind last, const AircraftState& a) {
  for (const Station& s : kStations) {
    if (s.frequency != frequency || s.kind < first || s.kind > last) continue;
    if (from_station(a, s).ground_m() <= s.range_nm * kMetresPerNm) return &s;
  }
  return nullptr;
}

double dots(double degrees, double per_dot) { return std::clamp(degrees / per_dot, -2.5, 2.5); }

void read_localiser(const AircraftState& a, const Station& s, NavReading& r) {
  Offset p = from_station(a, s);
  // The approach side lies against the runway's direction.
  double off_course = turn_between(compass(kRunwayHeading + 180), radial(p));
  r.localiser = true;
  r.deviation_dots = dots(-off_course, 1.25);
  r.to_from = 0;
  Offset to_glideslope{a.east_m - kGlideslopeEast, a.north_m};
  double elevation = degrees(std::atan2(height_m(a), to_glideslope.ground_m()));
  r.glideslope = std::abs(off_course) < 10 && to_glideslope.east > 0;
  r.glideslope_dots = dots(elevation - kGlidePathDeg, 0.35);
}

void read_vor(const AircraftState& a, const Station& s, double course, NavReading& r) {
  double from = radial(from_station(a, s));
  bool is_from = std::abs(turn_between(course, from)) < 90;
  r.to_from = is_from ? -1 : 1;
  double off = is_from ? turn_between(course, from) : turn_between(compass(from + 180), course);
  r.deviation_dots = dots(off, 2);
}

}  // namespace

double airport_elevation_ft() { return kElevationFt; }
double runway_heading_deg() { return kRunwayHeading; }

double radio_altitude_ft(const AircraftState& a) {
  return std::max(0.0, a.altitude_ft - kElevationFt);
}

NavReading nav_reading(const AircraftState& a, int receiver) {
  NavReading r;
  const Station* s = tuned(a.radios.nav_khz[receiver], Kind::vor, Kind::localiser, a);
  if (!s) return r;
  r.received = true;
  Offset p = from_station(a, *s);
  r.bearing_deg = compass(radial(p) + 180);
  if (s->kind == Kind::localiser)
    read_localiser(a, *s, r);
  else
    read_vor(a, *s, a.radios.course_deg[receiver], r);
  if (s->dme) r.distance_nm = std::hypot(p.ground_m(), height_m(a)) / kMetresPerNm;
  return r;
}

std::optional<double> adf_relative_bearing(const AircraftState& a) {
  const Station* s = tuned(a.radios.adf_tenths, Kind::ndb, Kind::ndb, a);
  if (!s) return std::nullopt;
  return compass(radial(from_station(a, *s)) + 180 - a.heading_deg);
}

int marker_received(const AircraftState& a) {
  // A cone of about 40 degrees each way over the beacon, on the approach's line.
  double radius = std::max(100.0, height_m(a) * 0.84);
  if (std::abs(a.north_m) > 1000) return 0;
  for (const Marker& m : kMarkers)
    if (std::abs(a.east_m - m.east_m) < radius && height_m(a) > 0) return m.number;
  return 0;
}

}  // namespace panelbench
