// The radio stack's ADF: a frequency window whose digits tune, a mode knob
// (off, on, identifier) and four knobs from the hundreds to the tenths. Read
// by radio_stack.cpp alone (see radio_panel.h).
#pragma once

#include "main_instruments/radios/radio_panel.h"

namespace {

enum : uint32_t {
  TOKEN_ADF_FREQUENCY = 16,  // BCD whole kHz, three digits
  TOKEN_ADF_SIGNAL = 17,     // listed with the window's sources; the text does not use it
  TOKEN_ADF_TENTHS = 18,     // tenths of a kHz, + 0x100 from 1000 kHz on
  TOKEN_ADF_IDENT = 20,      // above 0 while the ADF's identifier is heard
};

AdfKnob adf_knob = {0, ADF_OFF, 0};
double adf_khz_whole = 0;
double adf_khz_tenths = 0;

void decode_adf() {
  uint32_t tenths = token_bits(TOKEN_ADF_TENTHS);
  adf_khz_whole = adf_khz(token_bits(TOKEN_ADF_FREQUENCY), tenths);
  adf_khz_tenths = adf_tenths(tenths);
}

void reset_adf() { adf_knob = {0, ADF_OFF, 0}; }

RememberedText adf_window_memory = {};

// "%4.1f" from 1000 kHz on, below it a leading 0 first: always six characters.
double GAUGE_CALL adf_text(ELEMENT_HEADER* element) {
  ELEMENT_STRING_T& window = element_as<ELEMENT_STRING_T>(element);
  uint32_t tenths = window.source_var[1].var_value.d;
  double khz = adf_khz(window.source_var[0].var_value.d, tenths) + adf_tenths(tenths) / 10.0;
  if (window.char_count == 0) return khz;
  write_remembered(adf_window_memory, window, text_key(khz), [&](char* text, size_t room) {
    if (khz < 1000) {
      *text++ = '0';
      --room;
    }
    snprintf(text, room, window.format, khz);
  });
  return khz;
}

// 1350 kHz: hundreds knob 13, tens 5, units 0.
double GAUGE_CALL adf_hundreds_knob(ELEMENT_HEADER*) {
  return 10 * floor(adf_khz_whole / 1000) + floor(fmod(adf_khz_whole, 1000) / 100);
}
double GAUGE_CALL adf_tens_knob(ELEMENT_HEADER*) { return floor(fmod(adf_khz_whole, 100) / 10); }
double GAUGE_CALL adf_units_knob(ELEMENT_HEADER*) { return fmod(adf_khz_whole, 10); }
double GAUGE_CALL adf_tenths_knob(ELEMENT_HEADER*) { return adf_khz_tenths; }

template <AdfPosition POSITION>
int32_t GAUGE_CALL adf_to(MOUSE_POINT*, uint32_t) {
  bool clicks = false;
  uint32_t event = 0;
  adf_knob = adf_knob_to(adf_knob, POSITION, &clicks, &event);
  if (clicks) click();
  if (event) send(event);
  return 0;
}

template <AdfStep STEP>
int32_t GAUGE_CALL adf_tune(MOUSE_POINT*, uint32_t) {
  if (!adf_knob.power) return 0;
  decode_adf();
  uint32_t event = adf_step_event(STEP, int32_t(adf_khz_whole), int32_t(adf_khz_tenths));
  if (event) send(event);
  return 0;
}

// clang-format off
//                                  id  first last
const SEQ_RECORD adf_highlight[] = {{19, 1,   1}, {20, 2, 2}, {21, 3, 3}, {29, 5, 5}, HIGHLIGHT_END};

// Knob tables: the value that points straight up, then the one straight down.
//                                point       value  angle
SCALE_POINT adf_tenths_dial[] =   {{{287, 685}, 0, 0}, {{287, 711}, 5, 0}};
SCALE_POINT adf_units_dial[] =    {{{242, 685}, 0, 0}, {{242, 711}, 5, 0}};
SCALE_POINT adf_tens_dial[] =     {{{197, 685}, 0, 0}, {{197, 711}, 5, 0}};
SCALE_POINT adf_hundreds_dial[] = {{{152, 685}, 0, 0}, {{152, 711}, 5, 0}};

// The section's elements in drawing order.
//                                     bitmap  pivot       hub       layers   failure  flags             source  callback           scale
ELEMENT_NEEDLE_T adf_tenths   = needle(4330,   {287, 698}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, adf_tenths_knob,   scale_of(adf_tenths_dial));
ELEMENT_NEEDLE_T adf_units    = needle(4330,   {242, 698}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, adf_units_knob,    scale_of(adf_units_dial));
ELEMENT_NEEDLE_T adf_tens     = needle(4330,   {197, 698}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, adf_tens_knob,     scale_of(adf_tens_dial));
ELEMENT_NEEDLE_T adf_hundreds = needle(4330,   {152, 698}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, adf_hundreds_knob, scale_of(adf_hundreds_dial));
//                                           position    layers   failure                            flags         sources                                                                                       callback  text                                   style
ELEMENT_STRING_T adf_window = string_element({182, 643}, nullptr, radio_window_failure<FAILURE_ADF>, LAMP_PICTURE, {{token_var(TOKEN_ADF_FREQUENCY), token_var(TOKEN_ADF_TENTHS), token_var(TOKEN_ADF_SIGNAL)}}, adf_text, {{72, 18}, 6, "%4.1f", adf_highlight}, FREQUENCY_STYLE);
//                                  bitmap  position    layers   failure           flags          source  callback                         pictures
ELEMENT_ICON_T adf_mode_knob = icon(4400,   {80, 654},  nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, picture_of<adf_knob.mode>,       3);
ELEMENT_ICON_T adf_lamp      = icon(4340,   {215, 721}, nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, lamp_while_on<adf_knob.power>,   1);
ELEMENT_ICON_T adf_cover     = icon(4380,   {178, 642}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<adf_knob.power>, 0);

// Mode knob, window digits, knobs.
constexpr MOUSERECT adf_mouse[] = {
    mouse_child({.box = {50, 672, 30, 20},  .cursor = CURSOR_HAND,      .flags = CLICK,    .function = adf_to<ADF_OFF>}),
    mouse_child({.box = {50, 637, 30, 20},  .cursor = CURSOR_HAND,      .flags = CLICK,    .function = adf_to<ADF_ON>}),
    mouse_child({.box = {104, 656, 30, 20}, .cursor = CURSOR_HAND,      .flags = CLICK,    .function = adf_to<ADF_IDENT>}),
    mouse_parent({182, 634, 72, 36}, 0),
        mouse_child({.box = {12, 0, 12, 18},  .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = adf_tune<ADF_HUNDREDS_UP>}),
        mouse_child({.box = {12, 18, 12, 18}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = adf_tune<ADF_HUNDREDS_DOWN>}),
        mouse_child({.box = {24, 0, 12, 18},  .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = adf_tune<ADF_TENS_UP>}),
        mouse_child({.box = {24, 18, 12, 18}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = adf_tune<ADF_TENS_DOWN>}),
        mouse_child({.box = {36, 0, 12, 18},  .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = adf_tune<ADF_UNITS_UP>}),
        mouse_child({.box = {36, 18, 12, 18}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = adf_tune<ADF_UNITS_DOWN>}),
        mouse_child({.box = {60, 0, 12, 18},  .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = adf_tune<ADF_TENTHS_UP>}),
        mouse_child({.box = {60, 18, 12, 18}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = adf_tune<ADF_TENTHS_DOWN>}),
    MOUSE_END_PARENT,
    mouse_child({.box = {152, 685, 20, 26}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = adf_tune<ADF_HUNDREDS_UP>}),
    mouse_child({.box = {132, 685, 20, 26}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = adf_tune<ADF_HUNDREDS_DOWN>}),
    mouse_child({.box = {197, 685, 20, 26}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = adf_tune<ADF_TENS_UP>}),
    mouse_child({.box = {177, 685, 20, 26}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = adf_tune<ADF_TENS_DOWN>}),
    mouse_child({.box = {242, 685, 20, 26}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = adf_tune<ADF_UNITS_UP>}),
    mouse_child({.box = {222, 685, 20, 26}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = adf_tune<ADF_UNITS_DOWN>}),
    mouse_child({.box = {287, 685, 20, 26}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = adf_tune<ADF_TENTHS_UP>}),
    mouse_child({.box = {267, 685, 20, 26}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = adf_tune<ADF_TENTHS_DOWN>}),
};
// clang-format on

}  // namespace
