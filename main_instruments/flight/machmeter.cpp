// Mach indicator: one needle straight from the simulator's Mach number.
#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_MACH = 0x40,  // Mach number x 20480
  HELP_MACHMETER = 41441,
};

// Mach 1.0 and 2.0 share a point: the needle stops at Mach 1.
// clang-format off
//                         point       Mach x 20480  angle   Mach
SCALE_POINT mach_dial[] = {{{153, 33},  0,     0},   // 0
                           {{193, 43},  6144,  0},   // 0.3
                           {{274, 149}, 9216,  0},   // 0.45
                           {{154, 271}, 13312, 0},   // 0.65
                           {{39, 149},  17408, 0},   // 0.85
                           {{113, 42},  20480, 0},   // 1.0
                           {{113, 42},  40960, 0}};  // 2.0
// clang-format on

// clang-format off
//                                    bitmap pivot       hub       layers   failure  flags             source                 callback scale
ELEMENT_NEEDLE_T mach_needle = needle(2010,  {153, 150}, {72, 13}, nullptr, nullptr, GLOWING_FILTERED, token_var(TOKEN_MACH), nullptr, scale_of(mach_dial));
//                                          bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T glass = static_image(2030,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
// clang-format on

// clang-format off
constexpr ELEMENT_HEADER** face_layers = chain<mach_needle, glass>;
//                                         bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(2000,  ORIGIN,  face_layers, nullptr, GLOWING_PICTURE);
// clang-format on

}  // namespace

GAUGEHDR gauge_Machmeter =
    gauge_320("Machmeter", 100, &face.header, tooltip_mouse<HELP_MACHMETER>, nullptr);
