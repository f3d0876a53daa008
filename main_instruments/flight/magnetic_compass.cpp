// Standby magnetic compass: a card strip sliding behind its window.
#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_COMPASS_HEADING = 0x53,  // degrees
  HELP_COMPASS = 43895,
};

const FAILURE_RECORD compass_failure[] = {on_failure(FAILURE_COMPASS, FAIL_ACTION_NONE),
                                          FAILURE_END};

// The strip runs from 360 at its start down to 0 at its end.
// clang-format off
//                                         bitmap position  layers   failure          flags             horizontal                                                               vertical
ELEMENT_MOVING_IMAGE_T card = moving_image(1400,  {54, 35}, nullptr, compass_failure, GLOWING_FILTERED, moving_axis(axis(token_var(TOKEN_COMPASS_HEADING), nullptr, 0), 360, 0), NO_MOVING_AXIS);
//                                            bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T housing = static_image(1390,  ORIGIN,  chain<card>, nullptr, PLAIN_PICTURE);
// clang-format on

}  // namespace

GAUGEHDR gauge_Magnetic_Compass =
    gauge_320("Magnetic_Compass", 100, &housing.header, tooltip_mouse<HELP_COMPASS>, nullptr);
