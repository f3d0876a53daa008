// Vertical speed indicator: one needle over a dial marked in ft/min from a
// variable in metres per second x 256.
#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_VERTICAL_SPEED = 0x41,  // metres per second x 256
  HELP_VERTICAL_SPEED = 12441,
  HELP_VERTICAL_SPEED_TRANSPORT = 43894,
};

// The dial is marked in ft/min; its rows are in the variable's units
// (1000 ft/min = 1300.48 x 1/256 m/s). It stops at 6000 ft/min either way:
// the end rows repeat their points.
// clang-format off
//                       point       m/s x 256            angle     ft/min
SCALE_POINT vs_dial[] = {{{243, 157}, -9103.35970869249,  0},   // -7000
                         {{243, 157}, -7802.879750307849, 0},   // -6000
                         {{162, 242}, -3901.4398751539243, 0},  // -3000
                         {{107, 241}, -2600.9599167692827, 0},  // -2000
                         {{58, 205},  -1300.4799583846413, 0},  // -1000
                         {{35, 138},  0,                  0},   // 0
                         {{59, 72},   1300.4799583846413, 0},   // 1000
                         {{108, 38},  2600.9599167692827, 0},   // 2000
                         {{162, 38},  3901.4398751539243, 0},   // 3000
                         {{243, 120}, 7802.879750307849,  0},   // 6000
                         {{243, 120}, 9103.35970869249,   0}};  // 7000
// clang-format on

const FAILURE_RECORD freeze_on_static_failure[] = {
    on_failure(FAILURE_STATIC_PORT, FAIL_ACTION_FREEZE), FAILURE_END};

// Layers over the face, in drawing order.
// clang-format off
//                                  bitmap pivot       hub       layers   failure                   flags             source                           callback scale
ELEMENT_NEEDLE_T vs_needle = needle(3470,  {138, 138}, {48, 10}, nullptr, freeze_on_static_failure, GLOWING_FILTERED, token_var(TOKEN_VERTICAL_SPEED), nullptr, scale_of(vs_dial));
//                                          bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T glass = static_image(3480,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
// clang-format on

// clang-format off
constexpr ELEMENT_HEADER** face_layers = chain<vs_needle, glass>;
//                                         bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(3460,  ORIGIN,  face_layers, nullptr, GLOWING_PICTURE);
// clang-format on

// The tanker's tooltip comes from a tooltip record inside the gauge's parent
// area; the transport's parent area carries its own help id instead.
// clang-format off
MOUSERECT vertical_speed_mouse[] = {
#if defined(PANEL_TRANSPORT)
    mouse_parent(WHOLE_GAUGE, HELP_VERTICAL_SPEED_TRANSPORT),
#else
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_tooltip(HELP_VERTICAL_SPEED),
#endif
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_Vertical_Speed =
    gauge_320("Vertical_Speed", 100, &face.header, vertical_speed_mouse, nullptr);
