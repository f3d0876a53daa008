// Drum-pointer altimeter: a pointer turning once per 1000 ft, three rolling
// altitude drums, four barometric-setting drums, a low-altitude flag over the
// ten-thousands drum, and the setting knob.
#include "main_instruments/frame/drum.h"
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/table_order.h"

namespace {

enum : uint32_t {
  TOKEN_ALTITUDE = 0x4A,           // feet
  TOKEN_ALTIMETER_SETTING = 0x4C,  // inches of mercury
  EVENT_SETTING_UP = 0x1015B,
  EVENT_SETTING_DOWN = 0x1015C,
  HELP_ALTIMETER = 43783,
  HELP_SETTING_KNOB = 43834,
};

// Below 10000 ft the flag covers the ten-thousands drum.
constexpr double LOW_ALTITUDE = 10000.0;

enum DrumIndex {
  SETTING_HUNDREDTHS,
  SETTING_TENTHS,
  SETTING_UNITS,
  SETTING_TENS,
  ALTITUDE_HUNDREDS,
  ALTITUDE_THOUSANDS,
  ALTITUDE_TEN_THOUSANDS,
  DRUM_COUNT
};

// ORDER: DrumIndex.
// clang-format off
// place  band
constexpr DrumRule drum_rules[] = {
    {0.01,  0.001},
    {0.1,   0.01},
    {1,     0.01},
    {10,    0.01},
    {100,   10},
    {1000,  10},
    {10000, 10},
};
// clang-format on
static_assert(row_count(drum_rules) == DRUM_COUNT, "one rule per drum");

template <DrumIndex RULE>
double GAUGE_CALL drum_shown(ELEMENT_HEADER* element) {
  double value = element_as<ELEMENT_MOVING_IMAGE_T>(element).y.source.source_var.var_value.n;
  return drum_reading(value, drum_rules[RULE]);
}

double GAUGE_CALL low_altitude_flag(ELEMENT_HEADER* element) {
  return icon_shown_if(element_as<ELEMENT_ICON_T>(element).source_var.var_value.n < LOW_ALTITUDE);
}

// A drum's vertical axis: the token through the drum's rule.
template <uint32_t TOKEN, DrumIndex RULE>
constexpr MOVING_AXIS token_drum = drum_axis(token_var(TOKEN), drum_shown<RULE>, drum_rules[RULE]);

// Straight up at 0 ft and down at 500: with both ends extended, one turn per 1000 ft.
// clang-format off
//                           point       feet  angle
SCALE_POINT pointer_dial[] = {{{150, 108}, 0,   0},
                              {{150, 208}, 500, 0}};
// clang-format on

const FAILURE_RECORD freeze_on_failure[] = {on_failure(FAILURE_ALTIMETER, FAIL_ACTION_FREEZE),
                                            FAILURE_END};

// Layers over the face, in drawing order.
// clang-format off
//                                                       bitmap position    layers   failure            flags             horizontal      vertical
ELEMENT_MOVING_IMAGE_T setting_hundredths = moving_image(440,   {215, 186}, nullptr, nullptr,           GLOWING_FILTERED, NO_MOVING_AXIS, token_drum<TOKEN_ALTIMETER_SETTING, SETTING_HUNDREDTHS>);
ELEMENT_MOVING_IMAGE_T setting_tenths =     moving_image(440,   {202, 186}, nullptr, nullptr,           GLOWING_FILTERED, NO_MOVING_AXIS, token_drum<TOKEN_ALTIMETER_SETTING, SETTING_TENTHS>);
ELEMENT_MOVING_IMAGE_T setting_units =      moving_image(440,   {189, 186}, nullptr, nullptr,           GLOWING_FILTERED, NO_MOVING_AXIS, token_drum<TOKEN_ALTIMETER_SETTING, SETTING_UNITS>);
ELEMENT_MOVING_IMAGE_T setting_tens =       moving_image(440,   {176, 186}, nullptr, nullptr,           GLOWING_FILTERED, NO_MOVING_AXIS, token_drum<TOKEN_ALTIMETER_SETTING, SETTING_TENS>);
ELEMENT_MOVING_IMAGE_T hundreds =           moving_image(450,   {116, 128}, nullptr, freeze_on_failure, GLOWING_FILTERED, NO_MOVING_AXIS, token_drum<TOKEN_ALTITUDE, ALTITUDE_HUNDREDS>);
ELEMENT_MOVING_IMAGE_T thousands =          moving_image(460,   {87, 141},  nullptr, freeze_on_failure, GLOWING_FILTERED, NO_MOVING_AXIS, token_drum<TOKEN_ALTITUDE, ALTITUDE_THOUSANDS>);
ELEMENT_MOVING_IMAGE_T ten_thousands =      moving_image(480,   {63, 141},  nullptr, freeze_on_failure, GLOWING_FILTERED, NO_MOVING_AXIS, token_drum<TOKEN_ALTITUDE, ALTITUDE_TEN_THOUSANDS>);
//                             bitmap position   layers   failure            flags             source                     callback           pictures
ELEMENT_ICON_T low_flag = icon(470,   {63, 141}, nullptr, freeze_on_failure, GLOWING_FILTERED, token_var(TOKEN_ALTITUDE), low_altitude_flag, 1);
//                                bitmap pivot       hub       layers   failure            flags             source                     callback scale
ELEMENT_NEEDLE_T pointer = needle(420,   {150, 158}, {10, 10}, nullptr, freeze_on_failure, GLOWING_FILTERED, token_var(TOKEN_ALTITUDE), nullptr, scale_of(pointer_dial));
//                                          bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T glass = static_image(490,   ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
// clang-format on

// The face is the gauge's first element; everything above hangs from it.
// clang-format off
constexpr ELEMENT_HEADER** face_layers =
    chain<setting_hundredths, setting_tenths, setting_units, setting_tens, hundreds, thousands,
          ten_thousands, low_flag, pointer, glass>;
//                                         bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(410,   ORIGIN,  face_layers, nullptr, GLOWING_PICTURE);
// clang-format on

// The knob's two halves overlap; the decreasing half comes first and wins there.
// clang-format off
MOUSERECT altimeter_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_ALTIMETER),
    mouse_child({.box = {13, 242, 26, 52}, .cursor = CURSOR_DOWNARROW, .help = HELP_SETTING_KNOB, .flags = MOUSE_STEPPING, .event = EVENT_SETTING_DOWN}),
    mouse_child({.box = {26, 242, 26, 52}, .cursor = CURSOR_UPARROW,   .help = HELP_SETTING_KNOB, .flags = MOUSE_STEPPING, .event = EVENT_SETTING_UP}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_Altimeter = gauge_320("Altimeter", 100, &face.header, altimeter_mouse, nullptr);
