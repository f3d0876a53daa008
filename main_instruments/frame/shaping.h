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

// Moves `shown` one update along a first-order lag towards `reading` and
// returns it. A reading that is not a finite number leaves `shown` as it was:
// taken in, it would hold the value at NaN or infinity until the module
// reloads.
inline double lag_towards(double& shown, double reading, LagWeights weights) {
  if (isfinite(reading)) shown = weights.kept * shown + weights.taken * reading;
  return shown;
}
