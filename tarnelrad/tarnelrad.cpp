// tarnelrad: a radio panel showing COM 1 and 2, NAV 1 and 2, the transponder
// and the ADF as text from the simulator's binary-coded-decimal values. The
// tuning areas send the simulator's radio events themselves; the module sends
// only the push button's event.
#include "host/element_routines.h"
#include "host/module_records.h"
#include "host/table_shapes.h"
#include "platform/platform.h"

namespace {

enum : uint32_t {
  COM1_FREQUENCY = 0x17,
  COM2_FREQUENCY = 0x366,
  NAV1_FREQUENCY = 0x18,
  NAV2_FREQUENCY = 0x1b,
  TRANSPONDER_CODE = 0x26,
  ADF_FREQUENCY = 0x10,
  ADF_FRACTION = 0x12,
  EVENT_PUSH_BUTTON = 0x10344,
};

uint32_t source_bits(const ELEMENT_STRING_T& text, int source) {
  return text.source_var[source].var_value.d;
}

// Decimal digit `place` (0 the lowest) of a BCD value. The simulator never
// delivers a group above 9; one shows modulo 10 so the text keeps its width.
int32_t bcd_digit(uint32_t bcd, int place) { return int32_t((bcd >> (4 * place)) & 0xF) % 10; }

// Writes the window's text into the element's host-owned buffer and returns
// the first source as an unsigned number.
double show(ELEMENT_HEADER* element, const int32_t (&digits)[PLATFORM_FORMAT_VALUES]) {
  ELEMENT_STRING_T& text = element_as<ELEMENT_STRING_T>(element);
  if (text.string)
    platform_format_integers(text.string, text.char_count + 1, text.format, digits,
                             PLATFORM_FORMAT_VALUES);
  return source_bits(text, 0);
}

// COM, NAV and the transponder: the four low digits, highest first.
double GAUGE_CALL four_digit_text(ELEMENT_HEADER* element) {
  uint32_t v = source_bits(element_as<ELEMENT_STRING_T>(element), 0);
  return show(element, {bcd_digit(v, 3), bcd_digit(v, 2), bcd_digit(v, 1), bcd_digit(v, 0)});
}

// ADF: hundreds, tens and units of the frequency, then the fraction's digit.
double GAUGE_CALL adf_text(ELEMENT_HEADER* element) {
  const ELEMENT_STRING_T& text = element_as<ELEMENT_STRING_T>(element);
  uint32_t v = source_bits(text, 0);
  uint32_t w = source_bits(text, 1);
  return show(element, {bcd_digit(v, 2), bcd_digit(v, 1), bcd_digit(v, 0), bcd_digit(w, 0)});
}

int32_t GAUGE_CALL push_button(MOUSE_POINT*, uint32_t) {
  host().trigger_key_event(EVENT_PUSH_BUTTON, 0);
  return 0;
}

// Highlight lists: selection id, first and last character lit.
const SEQ_RECORD adf_highlight[] = {{19, 0, 0}, {20, 1, 1}, {21, 2, 4}, HIGHLIGHT_END};
const SEQ_RECORD transponder_highlight[] = {
    {10, 0, 0}, {11, 1, 1}, {12, 2, 2}, {13, 3, 3}, HIGHLIGHT_END};
const SEQ_RECORD nav2_highlight[] = {{8, 0, 2}, {9, 4, 5}, HIGHLIGHT_END};
const SEQ_RECORD nav1_highlight[] = {{6, 0, 2}, {7, 4, 5}, HIGHLIGHT_END};
const SEQ_RECORD com_highlight[] = {{4, 0, 2}, {5, 4, 5}, HIGHLIGHT_END};  // both COM windows

// White Courier New on black, yellow where highlighted, centred on one line.
constexpr TextStyle RADIO_STYLE = {.foreground = 0x00FFFFFF,
                                   .background = 0x00000000,
                                   .highlight = 0x0000FFFF,
                                   .font = "Courier New",
                                   .weight = 400,
                                   .char_set = 1,
                                   .draw_text_flags = 0x25};

// Each window is the only child of the one drawn below it, so they are
// written from the top of the drawing (COM 1) down to the background.
// clang-format off
//                                            position    layers              failure  flags                          sources                                                callback         text                                              style
ELEMENT_STRING_T com1 =        string_element({40, 24},   nullptr,            nullptr, IMAGE_ERASE | IMAGE_NIGHT_LIT, {{token_var(COM1_FREQUENCY)}},                         four_digit_text, {{65, 24}, 6, "1%d%d.%d%d", com_highlight},       RADIO_STYLE);
ELEMENT_STRING_T com2 =        string_element({40, 144},  chain<com1>,        nullptr, IMAGE_ERASE | IMAGE_NIGHT_LIT, {{token_var(COM2_FREQUENCY)}},                         four_digit_text, {{65, 24}, 6, "1%d%d.%d%d", com_highlight},       RADIO_STYLE);
ELEMENT_STRING_T nav1 =        string_element({163, 24},  chain<com2>,        nullptr, IMAGE_ERASE | IMAGE_NIGHT_LIT, {{token_var(NAV1_FREQUENCY)}},                         four_digit_text, {{65, 24}, 6, "1%d%d.%d%d", nav1_highlight},      RADIO_STYLE);
ELEMENT_STRING_T nav2 =        string_element({163, 144}, chain<nav1>,        nullptr, IMAGE_ERASE | IMAGE_NIGHT_LIT, {{token_var(NAV2_FREQUENCY)}},                         four_digit_text, {{65, 24}, 6, "1%d%d.%d%d", nav2_highlight},      RADIO_STYLE);
ELEMENT_STRING_T transponder = string_element({102, 268}, chain<nav2>,        nullptr, IMAGE_ERASE | IMAGE_NIGHT_LIT, {{token_var(TRANSPONDER_CODE)}},                       four_digit_text, {{66, 24}, 4, "%d%d%d%d", transponder_highlight}, RADIO_STYLE);
ELEMENT_STRING_T adf =         string_element({99, 387},  chain<transponder>, nullptr, IMAGE_ERASE | IMAGE_NIGHT_LIT, {{token_var(ADF_FREQUENCY), token_var(ADF_FRACTION)}}, adf_text,        {{66, 23}, 5, "%d%d%d.%d", adf_highlight},        RADIO_STYLE);
//                                               bitmap position layers      failure  flags
ELEMENT_STATIC_IMAGE_T background = static_image(4096,  ORIGIN,  chain<adf>, nullptr, NO_IMAGE_FLAGS);
// clang-format on

// A tuning area: a stepping child at the top of its parent sending its event.
constexpr MOUSERECT tuning_step(int32_t x, int32_t width, int32_t height, uint32_t cursor,
                                uint32_t event) {
  return mouse_child(
      {.box = {x, 0, width, height}, .cursor = cursor, .flags = MOUSE_STEPPING, .event = event});
}

// Child boxes are relative to their parent's. In each frequency window the
// left pair lies over the megahertz digits, the right pair over the fraction;
// the first of a pair lowers, the second raises.
// clang-format off
MOUSERECT radio_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_parent({40, 24, 66, 25}, 43609),  // COM 1
    //          x   width height cursor            event
    tuning_step(0,  14,   25,    CURSOR_DOWNARROW, 0x10064),
    tuning_step(16, 14,   25,    CURSOR_UPARROW,   0x10065),
    tuning_step(36, 14,   25,    CURSOR_DOWNARROW, 0x10066),
    tuning_step(52, 14,   25,    CURSOR_UPARROW,   0x10067),
    MOUSE_END_PARENT,
    mouse_parent({40, 144, 66, 25}, 43610),  // COM 2
    tuning_step(0,  14, 25, CURSOR_DOWNARROW, 0x10384),
    tuning_step(16, 14, 25, CURSOR_UPARROW,   0x10385),
    tuning_step(36, 14, 25, CURSOR_DOWNARROW, 0x10386),
    tuning_step(52, 14, 25, CURSOR_UPARROW,   0x10388),
    MOUSE_END_PARENT,
    mouse_parent({163, 24, 65, 24}, 41256),  // NAV 1
    tuning_step(0,  14, 25, CURSOR_DOWNARROW, 0x10068),
    tuning_step(16, 14, 25, CURSOR_UPARROW,   0x10069),
    tuning_step(36, 14, 25, CURSOR_DOWNARROW, 0x1006a),
    tuning_step(52, 14, 25, CURSOR_UPARROW,   0x1006b),
    MOUSE_END_PARENT,
    mouse_parent({163, 144, 65, 24}, 41257),  // NAV 2
    tuning_step(0,  14, 25, CURSOR_DOWNARROW, 0x1006c),
    tuning_step(16, 14, 25, CURSOR_UPARROW,   0x1006d),
    tuning_step(36, 14, 25, CURSOR_DOWNARROW, 0x1006e),
    tuning_step(52, 14, 25, CURSOR_UPARROW,   0x1006f),
    MOUSE_END_PARENT,
    mouse_parent({102, 268, 66, 24}, 41258),  // transponder, thousands first
    tuning_step(0,  15, 24, CURSOR_UPARROW, 0x10073),
    tuning_step(17, 15, 24, CURSOR_UPARROW, 0x10074),
    tuning_step(34, 15, 24, CURSOR_UPARROW, 0x10075),
    tuning_step(51, 15, 24, CURSOR_UPARROW, 0x10076),
    MOUSE_END_PARENT,
    mouse_parent({99, 387, 67, 24}, 43606),  // ADF: its left end comes before the digits
    mouse_child({.box = {0, 0, 20, 40}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .event = 0x10136}),
    tuning_step(0,  12, 24, CURSOR_UPARROW, 0x10070),
    tuning_step(15, 12, 24, CURSOR_UPARROW, 0x10071),
    tuning_step(31, 36, 24, CURSOR_UPARROW, 0x10072),
    MOUSE_END_PARENT,
    mouse_parent({60, 91, 23, 27}, 43616),  // push button
    mouse_child({.box = {0, 0, 23, 27}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = push_button}),
    MOUSE_END_PARENT,
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

extern GAUGEHDR gauge_tarnelrad;
ELEMENT_AND_MOUSE_ROUTINES(radio, &background.header, radio_mouse, &gauge_tarnelrad)

GAUGEHDR gauge_tarnelrad =
    gauge_header(GAUGE_HEADER_VERSION_262, "tarnelrad", 100, &background.header, nullptr, nullptr,
                 ELEMENT_ROUTINE_NAMES(radio));

}  // namespace

MODULE_RECORDS(0, &gauge_tarnelrad)
