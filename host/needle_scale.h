// Where a value stands on a needle's value-to-point table, in the angles the
// host measured for its rows. The host turns needles with it, and a gauge
// that points one needle by another's dial asks it the same way. Inline and
// free of allocation, so a module can use it without linking the host.
#pragma once

#include <stdint.h>

#include "host/gauges.h"

// Rows run by rising value. Between two rows the angle is interpolated;
// beyond either end the end segment carries on. Two rows of one value make a
// step: the angle of the first up to that value, of the second beyond it.
// One row gives its angle whatever the value.
inline double scale_angle(const SCALE_POINT* rows, uint32_t count, double value) {
  if (count == 1) return rows[0].angle;
  uint32_t i = 0;
  while (i + 2 < count && value > rows[i + 1].value) ++i;
  const SCALE_POINT& a = rows[i];
  const SCALE_POINT& b = rows[i + 1];
  if (b.value == a.value) return value <= a.value ? a.angle : b.angle;
  return a.angle + (value - a.value) * (b.angle - a.angle) / (b.value - a.value);
}
