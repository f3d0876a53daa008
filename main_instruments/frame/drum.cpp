// Rolling digit drums.
#include "main_instruments/frame/drum.h"

#include <math.h>

double drum_reading(double value, double place, double band) {
  return drum_reading(value, place, band, 10 * place);
}

double drum_reading(double value, double place, double band, double top) {
  if (!isfinite(value) || !(place > 0) || !(band > 0) || !(top > 0)) return 0.0;
  double base = place * floor(value / place);
  double roll = (value - base - place + band) * (place / band);
  if (roll <= 0) roll = 0;
  double shown = base + roll;
  return shown - top * floor(shown / top);
}
