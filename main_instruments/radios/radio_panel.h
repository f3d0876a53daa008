// What the radio stack's sections share: the stack's click and key events,
// lamps and covers that follow a section's power, window text, the text
// styles and failure records of the windows, and the compile-time assembly of
// the mouse list from per-section pieces. The sections (radio_com.h,
// radio_nav.h, radio_transponder.h, radio_adf.h) and this file are read by
// radio_stack.cpp alone: the gauge is one translation unit, so that its
// element chain and mouse list are put together at compile time.
#pragma once

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "host/remembered_text.h"
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/table_order.h"
#include "main_instruments/radios/radio_bcd.h"
#include "main_instruments/radios/radio_rules.h"
#include "main_instruments/sound/sound_player.h"

// The channel selector is a tanker fitting; the transport build leaves its
// elements, areas, functions and state out.
#if defined(PANEL_TRANSPORT)
#define WITH_CHANNEL(...)
#else
#define WITH_CHANNEL(...) __VA_ARGS__
#endif

namespace {

constexpr uint32_t CLICK = MOUSE_LEFTSINGLE;
constexpr uint32_t STEPPING = MOUSE_STEPPING;
constexpr uint32_t WAVE_CLICK = 10;

// A frequency split into whole MHz and hundredths, as the windows show it.
struct Decoded {
  double mhz;
  double hundredths;
};

GaugeSounds<1> stack_sounds;

void click() { stack_sounds.play(WAVE_CLICK); }
void send(uint32_t event) { host().trigger_key_event(event, 0); }

// The token's value as the unsigned integer its BCD digits are packed in.
uint32_t token_bits(uint32_t token) { return token_lookup(token).d; }

// A section's lamp and cover follow its power (the COM section's, its
// selector: off at 0).
template <const uint32_t& POWER>
double GAUGE_CALL lamp_while_on(ELEMENT_HEADER*) {
  return icon_shown_if(POWER != 0);
}

template <const uint32_t& POWER>
double GAUGE_CALL cover_while_off(ELEMENT_HEADER*) {
  return icon_shown_if(POWER == 0);
}

// The conversion is spelled out: clang 19 crashes converting a member
// template argument implicitly.
template <const uint32_t& STATE>
double GAUGE_CALL picture_of(ELEMENT_HEADER*) {
  return static_cast<double>(STATE);
}

// Writes the window's text with its own format, formatted again only when
// the value changed; the string is host-owned.
template <typename Value>
void format_window(RememberedText& memory, ELEMENT_STRING_T& window, Value value) {
  write_remembered(memory, window, text_key(value),
                   [&](char* text, size_t room) { snprintf(text, room, window.format, value); });
}

// Writes characters laid out already, cut at the window's characters as
// format_window cuts them. The windows redraw every update, and their fixed
// digit layouts are written digit by digit rather than through printf.
void write_window(ELEMENT_STRING_T& window, const char* text, size_t length) {
  if (!window.string) return;
  size_t shown = length < window.char_count ? length : window.char_count;
  memcpy(window.string, text, shown);
  window.string[shown] = 0;
}

// The frequency windows' layout: the BCD digits behind the leading 1, 0x1830
// as 118.30.
constexpr const char* VHF_LAYOUT = "1%02x.%02x";

double show_vhf(ELEMENT_HEADER* element) {
  ELEMENT_STRING_T& window = element_as<ELEMENT_STRING_T>(element);
  uint32_t v = window.source_var[0].var_value.d;
  constexpr char hex[] = "0123456789abcdef";
  const char text[] = {'1', hex[(v >> 12) & 0xF], hex[(v >> 8) & 0xF],
                       '.', hex[(v >> 4) & 0xF],  hex[v & 0xF]};
  write_window(window, text, sizeof text);
  return window.source_var[0].var_value.n;
}

// Frequencies and the channel in bold, the selector and mode labels plain.
// clang-format off
constexpr TextStyle FREQUENCY_STYLE = {.foreground = 0x006CFF00, .background = 0x00000000, .highlight = 0x00FFFFFF, .font = "Quartz", .weight = 600, .char_set = 1, .draw_text_flags = 0x25};
constexpr TextStyle LABEL_STYLE =     {.foreground = 0x006CFF00, .background = 0x00000000, .highlight = 0x00FFFFFF, .font = "Quartz", .weight = 400, .char_set = 1, .draw_text_flags = 0x25};
// clang-format on

// Every window goes dark without avionics; a radio's own failure empties it.
const FAILURE_RECORD avionics_failure[] = {on_failure(FAILURE_AVIONICS, FAIL_ACTION_NO_DRAW),
                                           FAILURE_END};
template <FailureKey RADIO>
const FAILURE_RECORD radio_window_failure[] = {on_failure(FAILURE_AVIONICS, FAIL_ACTION_NO_DRAW),
                                               on_failure(RADIO, FAIL_ACTION_NONE), FAILURE_END};

// A mouse list made of pieces, one after the other.
template <size_t N>
struct MouseList {
  MOUSERECT rows[N];
};

template <size_t... Sizes>
constexpr MouseList<(Sizes + ...)> mouse_list(const MOUSERECT (&... pieces)[Sizes]) {
  MouseList<(Sizes + ...)> list = {};
  size_t next = 0;
  auto append = [&](const MOUSERECT* piece, size_t size) {
    for (size_t i = 0; i < size; ++i) list.rows[next++] = piece[i];
  };
  (append(pieces, Sizes), ...);
  return list;
}

}  // namespace
