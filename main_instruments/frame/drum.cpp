// Rolling digit drums.
#include "main_instruments/frame/drum.h"

#include <math.h>

double drum_reading(double value, const DrumRule& rule) {
  double place = rule.place, band = rule.band;
  if (!isfinite(value) || !(place > 0) || !(band > 0)) return 0.0;
  double top = 10 * place;
  double base = place * floor(value / place);
  // Roll stays zero until the value enters the band just below base plus place, then climbs
  // place/band times as fast, so 9980 (place 1000, band 10) still reads 9000.
  double roll = (value - base - place + band) * (place / band);
  if (roll <= 0) roll = 0;
  double shown = base + roll;
  // Wrapping by floor rather than fmod also keeps negative values in range: -500 gives shown
  // -1000, which wraps to 9000.
  return shown - top * floor(shown / top);
}
