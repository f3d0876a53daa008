// Angle-of-attack indicator: a needle over the raw angle-of-attack variable
// and a flag while the variable 0x2F1 is at most 20.
#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_FLAG_SOURCE = 0x2F1,
  TOKEN_ANGLE_OF_ATTACK = 0x15D,  // raw 0 .. 32767
  HELP_ANGLE_OF_ATTACK = 41220,
};

constexpr double FLAG_UP_TO = 20.0;
// The flag's value while it shows: the host draws its one picture for it.
constexpr double FLAG_SHOWN = 1.0;

double GAUGE_CALL flag_value(ELEMENT_HEADER* element) {
  return element_as<ELEMENT_ICON_T>(element).source_var.var_value.n <= FLAG_UP_TO ? FLAG_SHOWN
                                                                                  : ICON_NONE;
}

// clang-format off
//                       point       raw    angle
SCALE_POINT aoa_dial[] = {{{92, 22},   1,     0},
                          {{167, 92},  13107, 0},
                          {{38, 146},  32767, 0}};
// clang-format on

const FAILURE_RECORD freeze_on_failure[] = {on_failure(FAILURE_TURN, FAIL_ACTION_FREEZE),
                                            FAILURE_END};

// Layers over the face, in drawing order.
// clang-format off
//                         bitmap position   layers   failure  flags            source                        callback    pictures
ELEMENT_ICON_T flag = icon(2200,  {127, 75}, nullptr, nullptr, GLOWING_PICTURE, token_var(TOKEN_FLAG_SOURCE), flag_value, 1);
//                                   bitmap pivot     hub      layers   failure            flags             source                            callback scale
ELEMENT_NEEDLE_T aoa_needle = needle(2180,  {92, 92}, {10, 9}, nullptr, freeze_on_failure, GLOWING_FILTERED, token_var(TOKEN_ANGLE_OF_ATTACK), nullptr, scale_of(aoa_dial));
//                                          bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T glass = static_image(2190,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
// clang-format on

// clang-format off
constexpr ELEMENT_HEADER** face_layers = chain<flag, aoa_needle, glass>;
//                                         bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(2170,  ORIGIN,  face_layers, nullptr, GLOWING_PICTURE);
// clang-format on

}  // namespace

GAUGEHDR gauge_Angle_Of_Attack =
    gauge_320("Angle_Of_Attack", 50, &face.header, tooltip_mouse<HELP_ANGLE_OF_ATTACK>, nullptr);
