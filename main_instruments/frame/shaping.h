// Shaping of a simulator reading before a gauge shows it: limits and lags.
#pragma once

#include <math.h>

inline double limited(double value, double low, double high) {
  return value < low ? low : (value > high ? high : value);
}

// The two weights of a first-order lag: what each update keeps of the value
// shown and what it takes from the new reading.
struct LagWeights {
  double kept;
  double taken;
};

// Weights that keep `kept` of the value shown and take the rest.
constexpr LagWeights lag_keeping(double kept) { return {kept, 1.0 - kept}; }

// The readings an instrument takes in: everything its dial can draw, with
// room beyond both ends. A value outside (NaN, infinity, 1e308) is no
// reading: kept in a gauge's state it would hold it wrong long after the
// simulator sends sense again.
struct Reach {
  double lowest;
  double highest;
};

// False for NaN too.
inline bool within(double value, Reach reach) {
  return value >= reach.lowest && value <= reach.highest;
}

// Moves `shown` one update along a first-order lag towards `reading` and
// returns it. A reading outside the reach leaves `shown` as it was.
inline double lag_towards(double& shown, double reading, LagWeights weights, Reach reach) {
  if (within(reading, reach)) shown = weights.kept * shown + weights.taken * reading;
  return shown;
}
