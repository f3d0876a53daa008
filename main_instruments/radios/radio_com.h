// The radio stack's COM section: one radio panel serving COM 1 or COM 2 by
// its selector (0 is off), with a mode knob and, on the tanker, a channel
// number. The selected radio's window shows its frequency; the window halves
// and three knobs tune it. Read by radio_stack.cpp alone (see radio_panel.h).
#pragma once

#include "main_instruments/radios/radio_panel.h"

namespace {

enum : uint32_t {
  TOKEN_COM1 = 23,  // BCD, without the leading 1: 0x1830 is 118.30 MHz
  TOKEN_COM2 = 870,
};

enum ComSelector : uint32_t { SELECTOR_OFF = 0, SELECTOR_COM1 = 1, SELECTOR_COM2 = 2 };
enum ComMode : uint32_t { MODE_FREQUENCY = 0, MODE_CHANNEL = 1, MODE_STORED = 2 };
constexpr uint32_t LAST_SELECTOR = SELECTOR_COM2, LAST_MODE = MODE_STORED;
WITH_CHANNEL(constexpr uint32_t FIRST_CHANNEL = 1, LAST_CHANNEL = 20;)

uint32_t com_selector = SELECTOR_OFF;
uint32_t com_mode = MODE_FREQUENCY;
WITH_CHANNEL(uint32_t channel = FIRST_CHANNEL;)

Decoded com1 = {0, 0};
Decoded com2 = {0, 0};

void decode_com(Decoded& radio, uint32_t token) {
  uint32_t v = token_bits(token);
  radio.mhz = com_mhz(v);
  radio.hundredths = vhf_hundredths(v);
}

void reset_com() {
  com_selector = SELECTOR_OFF;
  com_mode = MODE_FREQUENCY;
  WITH_CHANNEL(channel = FIRST_CHANNEL;)
}

const Decoded* selected_com() {
  if (com_selector == SELECTOR_COM1) return &com1;
  if (com_selector == SELECTOR_COM2) return &com2;
  return nullptr;
}

// Blanks unless the selector serves this radio.
template <ComSelector SELECTOR>
double GAUGE_CALL com_window_text(ELEMENT_HEADER* element) {
  if (com_selector == SELECTOR) return show_vhf(element);
  ELEMENT_STRING_T& window = element_as<ELEMENT_STRING_T>(element);
  write_window(window, "      ", 6);
  return window.source_var[0].var_value.n;
}

RememberedText selector_memory = {};
RememberedText mode_memory = {};

// At 0 the text stays as it was: the cover hides it.
double GAUGE_CALL selector_text(ELEMENT_HEADER* element) {
  if (com_selector != SELECTOR_OFF)
    format_window(selector_memory, element_as<ELEMENT_STRING_T>(element), unsigned(com_selector));
  return com_selector;
}

double GAUGE_CALL mode_text(ELEMENT_HEADER* element) {
  static const char* const names[] = {"FR", "CH", "ST"};  // ORDER: ComMode
  static_assert(row_count(names) == LAST_MODE + 1, "one name a mode");
  format_window(mode_memory, element_as<ELEMENT_STRING_T>(element), names[com_mode]);
  return com_mode;
}

// Knob pointers of the selected radio; all at their zero marks while off.
double GAUGE_CALL com_tens_knob(ELEMENT_HEADER*) {
  const Decoded* radio = selected_com();
  return radio ? floor((radio->mhz - 100) / 10) : 0;
}

double GAUGE_CALL com_units_knob(ELEMENT_HEADER*) {
  const Decoded* radio = selected_com();
  return radio ? radio->mhz - 10 * floor(radio->mhz / 10) : 0;
}

double GAUGE_CALL com_khz_knob(ELEMENT_HEADER*) {
  const Decoded* radio = selected_com();
  return radio ? radio->hundredths : 0;
}

double GAUGE_CALL fixed_knob(ELEMENT_HEADER*) { return 1; }

template <ComSelector TO>
int32_t GAUGE_CALL selector_to(MOUSE_POINT*, uint32_t) {
  if (com_selector == TO) return 0;
  click();
  com_selector = TO;
  return 0;
}

// Steps a knob's state one position within 0 .. last; a step that cannot go
// on is silent.
template <uint32_t& STATE, uint32_t LAST, int STEP>
int32_t GAUGE_CALL knob_step(MOUSE_POINT*, uint32_t) {
  if ((STEP < 0 && STATE == 0) || (STEP > 0 && STATE == LAST)) return 0;
  click();
  STATE += STEP;
  return 0;
}

// The selected radio is decoded afresh at the click.
template <ComStep STEP>
int32_t GAUGE_CALL com_tune(MOUSE_POINT*, uint32_t) {
  const ComTuning& tuning = com_tuning(STEP);
  if (com_selector == SELECTOR_OFF) return 0;
  bool first = com_selector == SELECTOR_COM1;
  Decoded& radio = first ? com1 : com2;
  decode_com(radio, first ? TOKEN_COM1 : TOKEN_COM2);
  if (radio.mhz < tuning.lowest_mhz || radio.mhz > tuning.highest_mhz) return 0;
  for (int i = 0; i < tuning.times; ++i) send(first ? tuning.com1_event : tuning.com2_event);
  return 0;
}

#if !defined(PANEL_TRANSPORT)
RememberedText channel_memory = {};

double GAUGE_CALL channel_text(ELEMENT_HEADER* element) {
  format_window(channel_memory, element_as<ELEMENT_STRING_T>(element), double(channel));
  return channel;
}

double GAUGE_CALL channel_knob(ELEMENT_HEADER*) { return channel; }

// Only in mode "ST"; it wraps round at both ends and tunes nothing.
template <int STEP>
int32_t GAUGE_CALL channel_step(MOUSE_POINT*, uint32_t) {
  if (com_mode != MODE_STORED) return 0;
  if (STEP > 0) channel = channel == LAST_CHANNEL ? FIRST_CHANNEL : channel + 1;
  if (STEP < 0) channel = channel == FIRST_CHANNEL ? LAST_CHANNEL : channel - 1;
  return 0;
}
#endif

// Highlighted characters while the simulator's radio-tuning selection is id.
// clang-format off
//                                   id  first last
const SEQ_RECORD com1_highlight[] = {{4,  0,    2}, {5,  4, 5}, HIGHLIGHT_END};
const SEQ_RECORD com2_highlight[] = {{27, 0,    2}, {28, 4, 5}, HIGHLIGHT_END};
// clang-format on

// Knob tables: the value that points straight up, then the one straight down.
// clang-format off
//                          point       value  angle
SCALE_POINT com_khz_dial[] =   {{{340, 162}, 0,   0}, {{340, 202}, 5,   0}};
SCALE_POINT com_units_dial[] = {{{271, 162}, 0,   0}, {{271, 202}, 5,   0}};
SCALE_POINT com_tens_dial[] =  {{{200, 162}, 0,   0}, {{200, 202}, 20,  0}};
SCALE_POINT fixed_dial[] =     {{{128, 162}, 100, 0}, {{128, 202}, 300, 0}};
WITH_CHANNEL(SCALE_POINT channel_dial[] = {{{340, 34}, 1, 0}, {{340, 84}, 6, 0}};)
// clang-format on

// The section's elements in drawing order; the channel cover comes after the
// lamp, just before the frequency cover (see the chain in radio_stack.cpp).
// clang-format off
//                                               position   layers   failure           flags         sources  callback      text                              style
WITH_CHANNEL(
ELEMENT_STRING_T channel_window = string_element({249, 51}, nullptr, avionics_failure, LAMP_PICTURE, {},      channel_text, {{20, 15}, 2, "%02.0f", nullptr}, FREQUENCY_STYLE);
//                                            bitmap  pivot       hub       layers   failure  flags             source  callback        scale
ELEMENT_NEEDLE_T channel_knob_needle = needle(4430,   {340, 59},  {30, 59}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, channel_knob,   scale_of(channel_dial));)
ELEMENT_NEEDLE_T com_khz             = needle(4310,   {340, 182}, {20, 20}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, com_khz_knob,   scale_of(com_khz_dial));
ELEMENT_NEEDLE_T com_units           = needle(4310,   {271, 182}, {20, 20}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, com_units_knob, scale_of(com_units_dial));
ELEMENT_NEEDLE_T com_tens            = needle(4310,   {200, 182}, {20, 20}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, com_tens_knob,  scale_of(com_tens_dial));
ELEMENT_NEEDLE_T fixed_knob_needle   = needle(4310,   {128, 182}, {20, 20}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, fixed_knob,     scale_of(fixed_dial));
//                                                position    layers   failure                            flags         sources                    callback                        text                                         style
ELEMENT_STRING_T mode_window     = string_element({146, 109}, nullptr, avionics_failure,                  LAMP_PICTURE, {},                        mode_text,                      {{18, 10}, 2, "%s", nullptr},                LABEL_STYLE);
ELEMENT_STRING_T selector_window = string_element({151, 120}, nullptr, avionics_failure,                  LAMP_PICTURE, {},                        selector_text,                  {{8, 10}, 1, "%u", nullptr},                 LABEL_STYLE);
ELEMENT_STRING_T com2_window     = string_element({168, 109}, nullptr, radio_window_failure<FAILURE_COM>, LAMP_PICTURE, {{token_var(TOKEN_COM2)}}, com_window_text<SELECTOR_COM2>, {{84, 21}, 6, VHF_LAYOUT,   com2_highlight}, FREQUENCY_STYLE);
ELEMENT_STRING_T com1_window     = string_element({168, 109}, nullptr, radio_window_failure<FAILURE_COM>, LAMP_PICTURE, {{token_var(TOKEN_COM1)}}, com_window_text<SELECTOR_COM1>, {{84, 21}, 6, VHF_LAYOUT,   com1_highlight}, FREQUENCY_STYLE);
//                                    bitmap  position    layers   failure           flags          source  callback                       pictures
ELEMENT_ICON_T selector_knob   = icon(4290,   {64, 240},  nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, picture_of<com_selector>,      3);
ELEMENT_ICON_T mode_knob       = icon(4410,   {38, 162},  nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, picture_of<com_mode>,          3);
ELEMENT_ICON_T com_lamp_icon   = icon(4340,   {113, 294}, nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, lamp_while_on<com_selector>,   1);
WITH_CHANNEL(
ELEMENT_ICON_T channel_cover   = icon(4420,   {246, 51},  nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<com_selector>, 0);)
ELEMENT_ICON_T frequency_cover = icon(4350,   {144, 108}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<com_selector>, 0);
// clang-format on

// Selector, mode and tuning areas, in gauge pixels.
// clang-format off
constexpr MOUSERECT com_mouse[] = {
    mouse_child({.box = {24, 241, 40, 20},  .cursor = CURSOR_HAND, .flags = CLICK, .function = selector_to<SELECTOR_OFF>}),
    mouse_child({.box = {48, 220, 40, 20},  .cursor = CURSOR_HAND, .flags = CLICK, .function = selector_to<SELECTOR_COM1>}),
    mouse_child({.box = {102, 220, 40, 20}, .cursor = CURSOR_HAND, .flags = CLICK, .function = selector_to<SELECTOR_COM2>}),
    mouse_child({.box = {64, 240, 26, 52},  .cursor = CURSOR_HAND, .flags = CLICK, .function = knob_step<com_selector, LAST_SELECTOR, -1>}),
    mouse_child({.box = {90, 240, 26, 52},  .cursor = CURSOR_HAND, .flags = CLICK, .function = knob_step<com_selector, LAST_SELECTOR, +1>}),
    mouse_child({.box = {38, 162, 20, 40},  .cursor = CURSOR_HAND, .flags = CLICK, .function = knob_step<com_mode, LAST_MODE, +1>}),
    mouse_child({.box = {58, 162, 20, 40},  .cursor = CURSOR_HAND, .flags = CLICK, .function = knob_step<com_mode, LAST_MODE, -1>}),
    mouse_parent({175, 98, 84, 42}, 0),
        mouse_child({.box = {0, 0, 42, 21},   .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = com_tune<COM_MHZ_UP>}),
        mouse_child({.box = {0, 21, 42, 21},  .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = com_tune<COM_MHZ_DOWN>}),
        mouse_child({.box = {42, 0, 42, 21},  .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = com_tune<COM_KHZ_UP>}),
        mouse_child({.box = {42, 21, 42, 21}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = com_tune<COM_KHZ_DOWN>}),
    MOUSE_END_PARENT,
    mouse_child({.box = {180, 162, 20, 40}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = com_tune<COM_TENS_DOWN>}),
    mouse_child({.box = {200, 162, 20, 40}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = com_tune<COM_TENS_UP>}),
    mouse_child({.box = {251, 162, 20, 40}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = com_tune<COM_MHZ_DOWN>}),
    mouse_child({.box = {271, 162, 20, 40}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = com_tune<COM_MHZ_UP>}),
    mouse_child({.box = {320, 162, 20, 40}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = com_tune<COM_KHZ_DOWN>}),
    mouse_child({.box = {340, 162, 20, 40}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = com_tune<COM_KHZ_UP>}),
};

#if !defined(PANEL_TRANSPORT)
// The channel knob's areas come last in the gauge's list.
constexpr MOUSERECT channel_mouse[] = {
    mouse_child({.box = {310, 29, 30, 60},  .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = channel_step<-1>}),
    mouse_child({.box = {340, 29, 30, 60},  .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = channel_step<+1>}),
};
#endif
// clang-format on

}  // namespace
