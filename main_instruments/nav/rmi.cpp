// Radio magnetic indicators: a compass card turning with the heading and two
// bearing pointers over it. RMI_1 and RMI_2 are one instrument behind two
// different face and bezel pictures; VOR_RMI is a smaller card with its own
// pair of pointers. A pointer whose receiver reports no bearing (bit 0x80 of
// its flags word) parks across the dial at 90 instead of showing a stale one.
// The RMIs have no mouse areas.
#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_BEARING_2 = 0x27,        // degrees, relative; never parks
  TOKEN_BEARING_3_FLAGS = 0x2E,  // bit 0x80: no bearing 3
  TOKEN_BEARING_1_FLAGS = 0x37,  // bit 0x80: no bearing 1
  TOKEN_BEARING_1 = 0x3B,        // degrees, relative
  TOKEN_HEADING = 0x54,          // degrees
  TOKEN_BEARING_3 = 0x226,       // degrees, relative
};

constexpr uint32_t NO_BEARING_BIT = 0x80;
constexpr double PARKED = 90.0;  // degrees: across to the right

// A pointer tied to a flags word: parked while the word says no bearing.
template <uint32_t FLAGS_TOKEN>
double GAUGE_CALL bearing_or_parked(ELEMENT_HEADER* element) {
  if (token_lookup(FLAGS_TOKEN).d & NO_BEARING_BIT) return PARKED;
  return element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n;
}

const FAILURE_RECORD freeze_on_power_failure[] = {
    on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_FREEZE), FAILURE_END};

// ---------------------------------------------------------------------------
// RMI_1 and RMI_2 (300 x 300). The host keeps each element's state in its
// record, so each gauge has its own copy of the card and pointers, told
// apart by its face picture.

constexpr PIXPOINT RMI_CENTRE = {149, 156};

// Both pointers: straight up at 0, down at 180, one turn per 360.
// clang-format off
//                             point       degrees angle
SCALE_POINT rmi_bearing_dial[] = {{{149, 56},  0,   0},
                                  {{149, 256}, 180, 0}};
// clang-format on

// clang-format off
template <uint32_t FACE>
//                                 bitmap position layers  failure                  flags             texture
ELEMENT_SPRITE_T rmi_card = sprite(170, {22, 23}, nullptr, freeze_on_power_failure, GLOWING_FILTERED, card_texture(RMI_CENTRE, TOKEN_HEADING));
//                                                bitmap pivot       hub        layers   failure                  flags   source                                callback                                  scale
template <uint32_t FACE> ELEMENT_NEEDLE_T rmi_bearing_2 = needle(190, RMI_CENTRE, {104, 17}, nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_BEARING_2), nullptr,                                  scale_of(rmi_bearing_dial));
template <uint32_t FACE> ELEMENT_NEEDLE_T rmi_bearing_3 = needle(180, RMI_CENTRE, {104, 10}, nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_BEARING_3), bearing_or_parked<TOKEN_BEARING_3_FLAGS>, scale_of(rmi_bearing_dial));
//                                                       bitmap position layers   failure  flags
template <uint32_t BEZEL> ELEMENT_STATIC_IMAGE_T rmi_bezel = static_image(BEZEL, ORIGIN, nullptr, nullptr, PLAIN_PICTURE);
template <uint32_t FACE, uint32_t BEZEL>
ELEMENT_STATIC_IMAGE_T rmi_face = static_image(FACE, ORIGIN, chain<rmi_card<FACE>, rmi_bearing_2<FACE>, rmi_bearing_3<FACE>, rmi_bezel<BEZEL>>, nullptr, GLOWING_PICTURE);
// clang-format on

// ---------------------------------------------------------------------------
// VOR_RMI (270 x 270).

constexpr PIXPOINT VOR_RMI_CENTRE = {136, 135};

// clang-format off
//                             point       degrees angle
SCALE_POINT vor_bearing_dial[] = {{{136, 35},  0,   0},
                                  {{136, 235}, 180, 0}};
// clang-format on

// clang-format off
//                                 bitmap position layers  failure                  flags             texture
ELEMENT_SPRITE_T vor_card = sprite(310, {12, 11}, nullptr, freeze_on_power_failure, GLOWING_FILTERED, card_texture(VOR_RMI_CENTRE, TOKEN_HEADING));
//                                      bitmap pivot           hub        layers   failure                  flags             source                      callback                                  scale
ELEMENT_NEEDLE_T vor_bearing_1 = needle(330,   VOR_RMI_CENTRE, {100, 15}, nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_BEARING_1), bearing_or_parked<TOKEN_BEARING_1_FLAGS>, scale_of(vor_bearing_dial));
ELEMENT_NEEDLE_T vor_bearing_3 = needle(320,   VOR_RMI_CENTRE, {100, 7},  nullptr, freeze_on_power_failure, GLOWING_FILTERED, token_var(TOKEN_BEARING_3), bearing_or_parked<TOKEN_BEARING_3_FLAGS>, scale_of(vor_bearing_dial));
//                                              bitmap position layers                                                 failure  flags
ELEMENT_STATIC_IMAGE_T vor_bezel = static_image(340,   ORIGIN,  nullptr,                                               nullptr, PLAIN_PICTURE);
ELEMENT_STATIC_IMAGE_T vor_face =  static_image(300,   ORIGIN,  chain<vor_card, vor_bearing_1, vor_bearing_3, vor_bezel>, nullptr, GLOWING_PICTURE);
// clang-format on

}  // namespace

// clang-format off
GAUGEHDR gauge_RMI_1 =   gauge_320("RMI_1",   100, &rmi_face<160, 200>.header, nullptr, nullptr);
GAUGEHDR gauge_RMI_2 =   gauge_320("RMI_2",   100, &rmi_face<210, 220>.header, nullptr, nullptr);
GAUGEHDR gauge_VOR_RMI = gauge_320("VOR_RMI", 100, &vor_face.header,           nullptr, nullptr);
// clang-format on
