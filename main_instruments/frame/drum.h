// Rolling digit drums: counters whose wheel rests on a digit and turns on to
// the next one only while the value covers the last few units before it.
#pragma once

#include "host/table_shapes.h"

// A drum's place value (0.01, 1, 100, 1000 ...) and the band below the next
// multiple of it in which the wheel turns through its step.
struct DrumRule {
  double place;
  double band;
};

// The reading of a drum under its rule, wrapped into 0 .. 10 x place: at
// 9995 ft the thousands drum (place 1000, band 10) reads 9500, halfway into
// its turn from 9000 to 10000 (shown as 0). A value that is not a number, or
// a place or band that is not positive, reads 0.
double drum_reading(double value, const DrumRule& rule);

// A drum's vertical axis: the source through the reading callback over
// 0 .. 10 x place, one turn of the wheel.
constexpr MOVING_AXIS drum_axis(MODULE_VAR source, ELEMENT_CALLBACK reading, const DrumRule& rule) {
  return moving_axis(axis(source, reading, 0), 0, 10 * rule.place);
}
