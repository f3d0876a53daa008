// Marker-beacon lamps: Marker_Light, one lamp for any marker received, and
// OMI_Lights, the outer, middle and inner lamps in one picture strip. Both
// flash with the simulator's clock: lit for the second half of each 0.51 s
// period. The OMI lamps take their power from NAV 1 and stay dark while it
// is off.
#include <math.h>

#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_MARKER = 0x162,  // 0 none, 1 outer, 2 middle, 3 inner
  TOKEN_CLOCK = 0x25C,   // running time in seconds
  HELP_MARKER = 43856,
};

constexpr double FLASH_PERIOD = 0.51;       // seconds
constexpr double FLASH_DARK_UNTIL = 0.255;  // seconds into each period

bool flash_lit() { return fmod(token_value(TOKEN_CLOCK), FLASH_PERIOD) > FLASH_DARK_UNTIL; }

// Its one picture while a marker is received and the flash is lit.
double GAUGE_CALL marker_lamp(ELEMENT_HEADER* element) {
  return icon_shown_if(flash_lit() && icon_source_value(element) > 0);
}

// The picture of the marker received (picture 0: all three dark) while the
// flash is lit; nothing at all without NAV 1 power.
double GAUGE_CALL omi_lamps(ELEMENT_HEADER* element) {
  if (nav1_power == 0 || !flash_lit()) return ICON_NONE;
  return icon_source_value(element);
}

const FAILURE_RECORD dark_on_avionics_failure[] = {
    on_failure(FAILURE_AVIONICS, FAIL_ACTION_NO_DRAW), FAILURE_END};

// clang-format off
//                                      bitmap position layers   failure                         flags   source                   callback     pictures
ELEMENT_ICON_T marker_lamp_lens = icon(3420,  ORIGIN,  nullptr, dark_on_avionics_failure, LAMP_PICTURE, token_var(TOKEN_MARKER), marker_lamp, 1);
ELEMENT_ICON_T omi_lamp_lenses =  icon(3340,  ORIGIN,  nullptr, dark_on_avionics_failure, LAMP_PICTURE, token_var(TOKEN_MARKER), omi_lamps,   4);
//                                                bitmap position layers                    failure  flags
ELEMENT_STATIC_IMAGE_T marker_plate = static_image(3410,  ORIGIN,  chain<marker_lamp_lens>, nullptr, PLAIN_PICTURE);
ELEMENT_STATIC_IMAGE_T omi_plate =    static_image(3330,  ORIGIN,  chain<omi_lamp_lenses>,  nullptr, PLAIN_PICTURE);
// clang-format on

constexpr PIXBOX OMI_AREA = {0, 0, 46, 132};

}  // namespace

// clang-format off
GAUGEHDR gauge_OMI_Lights =   gauge_320("OMI_Lights",   100, &omi_plate.header,    tooltip_mouse<HELP_MARKER, OMI_AREA>, nullptr);
GAUGEHDR gauge_Marker_Light = gauge_320("Marker_Light", 50,  &marker_plate.header, tooltip_mouse<HELP_MARKER>,           nullptr);
// clang-format on
