// The radio stack's transponder: a four-digit code window, a mode knob with
// five positions, and a knob a digit; the window's digits tune as well. Read
// by radio_stack.cpp alone (see radio_panel.h).
#pragma once

#include "main_instruments/radios/radio_panel.h"

namespace {

// Token and event ids used by this section; the token's bits hold the code in BCD, and
// decode_transponder turns them into a plain number.
enum : uint32_t {
  TOKEN_TRANSPONDER = 38,  // BCD code
  EVENT_XPDR_THOUSANDS_UP = 0x10073,
  EVENT_XPDR_HUNDREDS_UP = 0x10074,
  EVENT_XPDR_TENS_UP = 0x10075,
  EVENT_XPDR_UNITS_UP = 0x10076,
  EVENT_XPDR_THOUSANDS_DOWN = 0x10397,
  EVENT_XPDR_HUNDREDS_DOWN = 0x10398,
  EVENT_XPDR_TENS_DOWN = 0x10399,
  EVENT_XPDR_UNITS_DOWN = 0x1039A,
};

// Power and mode picture of the mode knob. It starts off and is put back to {0, 0} by
// reset_transponder at each install.
TransponderKnob transponder_knob = {0, 0};
// The code as a number, refreshed from the token by decode_transponder; the window text and the
// four digit knobs all read this one value.
double transponder = 0;  // the four-digit code

void decode_transponder() { transponder = transponder_code(token_bits(TOKEN_TRANSPONDER)); }

// Only the knob is reset; the code need not be, since every pre-update refresh decodes it again.
void reset_transponder() { transponder_knob = {0, 0}; }

// digit_place is indexed by these; DIGITS counts them, and the static_assert keeps the table at
// one row per digit.
enum TransponderDigit { THOUSANDS, HUNDREDS, TENS, UNITS, DIGITS };
constexpr double digit_place[] = {1000, 100, 10, 1};  // ORDER: TransponderDigit
static_assert(row_count(digit_place) == DIGITS, "one place a digit");

// Text state handed to format_window, used on the fallback path only.
RememberedText transponder_memory = {};

// "%04.0f": a code of four whole digits is written digit by digit.
double GAUGE_CALL transponder_text(ELEMENT_HEADER* element) {
  ELEMENT_STRING_T& window = element_as<ELEMENT_STRING_T>(element);
  // Only a value in 0 .. 9999 converts; anything else gives 0, so the test below fails. NaN fails
  // transponder >= 0 and 12000 fails the range, and both then differ from 0.
  uint32_t code = transponder >= 0 && transponder < 10000 ? uint32_t(transponder) : 0;
  // Any value that is not a whole number in 0 .. 9999 goes through format_window. For example,
  // 1200.5 converts to 1200, which differs from it; negative zero equals 0 but is caught by
  // signbit.
  if (double(code) != transponder || signbit(transponder)) {
    format_window(transponder_memory, window, transponder);
    return transponder;
  }
  // Four characters with no terminator. For 1234: '1', then '2' from 1234 / 100 % 10 = 2, then '3'
  // and '4'. write_window gets the length from sizeof text.
  const char text[] = {char('0' + code / 1000), char('0' + code / 100 % 10),
                       char('0' + code / 10 % 10), char('0' + code % 10)};
  write_window(window, text, sizeof text);
  return transponder;
}

// The digit shown by one knob's pointer, 0 .. 9. For 1234 and HUNDREDS, fmod(1234, 1000) = 234,
// divided by 100 is 2.34, floored to 2.
template <TransponderDigit DIGIT>
double GAUGE_CALL transponder_digit_knob(ELEMENT_HEADER*) {
  return floor(fmod(transponder, 10 * digit_place[DIGIT]) / digit_place[DIGIT]);
}

// POSITION is fixed per mouse area. The knob moves through transponder_knob_to and clicks only
// when that reports a change.
template <uint32_t POSITION>
int32_t GAUGE_CALL transponder_to(MOUSE_POINT*, uint32_t) {
  bool clicks = false;
  transponder_knob = transponder_knob_to(transponder_knob, POSITION, &clicks);
  if (clicks) click();
  return 0;
}

// Tuning reaches the simulator only while the knob is on, so an off section ignores its window
// halves and digit knobs. Window and pointers follow once the next refresh decodes the new code.
template <uint32_t EVENT>
int32_t GAUGE_CALL transponder_tune(MOUSE_POINT*, uint32_t) {
  if (transponder_knob.power) send(EVENT);
  return 0;
}

// clang-format off
//                                          id  first last
const SEQ_RECORD transponder_highlight[] = {{10, 0,   0}, {11, 1, 1}, {12, 2, 2}, {13, 3, 3}, HIGHLIGHT_END};

// Knob tables: the value that points straight up, then the one straight down.
//                                        point       value  angle
SCALE_POINT transponder_units_dial[] =     {{{236, 553}, 0, 0}, {{236, 579}, 4, 0}};
SCALE_POINT transponder_tens_dial[] =      {{{191, 553}, 0, 0}, {{191, 579}, 4, 0}};
SCALE_POINT transponder_hundreds_dial[] =  {{{146, 553}, 0, 0}, {{146, 579}, 4, 0}};
SCALE_POINT transponder_thousands_dial[] = {{{101, 553}, 0, 0}, {{101, 579}, 4, 0}};

// The section's elements in drawing order.
//                                              bitmap  pivot       hub       layers   failure  flags             source  callback                           scale
ELEMENT_NEEDLE_T transponder_units     = needle(4330,   {236, 566}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, transponder_digit_knob<UNITS>,     scale_of(transponder_units_dial));
// Each needle pivots at its knob's centre on the same vertical as its dial points, 13 pixels below
// the top point and 13 above the bottom point. Its value comes from the callback, not from a
// variable.
ELEMENT_NEEDLE_T transponder_tens      = needle(4330,   {191, 566}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, transponder_digit_knob<TENS>,      scale_of(transponder_tens_dial));
ELEMENT_NEEDLE_T transponder_hundreds  = needle(4330,   {146, 566}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, transponder_digit_knob<HUNDREDS>,  scale_of(transponder_hundreds_dial));
ELEMENT_NEEDLE_T transponder_thousands = needle(4330,   {101, 566}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, transponder_digit_knob<THOUSANDS>, scale_of(transponder_thousands_dial));
//                                                   position    layers   failure                                    flags         sources                           callback          text                                            style
ELEMENT_STRING_T transponder_window = string_element({143, 510}, nullptr, radio_window_failure<FAILURE_TRANSPONDER>, LAMP_PICTURE, {{token_var(TOKEN_TRANSPONDER)}}, transponder_text, {{48, 18}, 4, "%04.0f", transponder_highlight}, FREQUENCY_STYLE);
//                                          bitmap  position    layers   failure           flags          source  callback                                 pictures
ELEMENT_ICON_T transponder_mode_knob = icon(4390,   {288, 513}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, picture_of<transponder_knob.mode>,       5);
// The lamp is drawn from the knob's power, and avionics_failure is its failure condition.
ELEMENT_ICON_T transponder_lamp      = icon(4340,   {118, 590}, nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, lamp_while_on<transponder_knob.power>,   1);
// The cover hangs on the knob's power and hides the code window while the transponder is off.
ELEMENT_ICON_T transponder_cover     = icon(4370,   {137, 509}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<transponder_knob.power>, 0);

// Mode knob (positions 1 and 2 do nothing), window digits, digit knobs.
constexpr MOUSERECT transponder_mouse[] = {
    mouse_child({.box = {265, 559, 33, 17}, .cursor = CURSOR_HAND,      .flags = CLICK,    .function = transponder_to<0>}),
    mouse_child({.box = {256, 532, 33, 17}, .cursor = CURSOR_HAND,      .flags = CLICK}),
    mouse_child({.box = {271, 508, 33, 17}, .cursor = CURSOR_HAND,      .flags = CLICK}),
    mouse_child({.box = {304, 496, 33, 17}, .cursor = CURSOR_HAND,      .flags = CLICK,    .function = transponder_to<3>}),
    mouse_child({.box = {337, 508, 33, 17}, .cursor = CURSOR_HAND,      .flags = CLICK,    .function = transponder_to<4>}),
    mouse_child({.box = {143, 501, 12, 18}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_THOUSANDS_UP>}),
    mouse_child({.box = {143, 519, 12, 18}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_THOUSANDS_DOWN>}),
    mouse_child({.box = {155, 501, 12, 18}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_HUNDREDS_UP>}),
    mouse_child({.box = {155, 519, 12, 18}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_HUNDREDS_DOWN>}),
    mouse_child({.box = {167, 501, 12, 18}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_TENS_UP>}),
    mouse_child({.box = {167, 519, 12, 18}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_TENS_DOWN>}),
    mouse_child({.box = {179, 501, 12, 18}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_UNITS_UP>}),
    mouse_child({.box = {179, 519, 12, 18}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_UNITS_DOWN>}),
    mouse_child({.box = {81, 553, 20, 26},  .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_THOUSANDS_DOWN>}),
    mouse_child({.box = {101, 553, 20, 26}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_THOUSANDS_UP>}),
    mouse_child({.box = {126, 553, 20, 26}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_HUNDREDS_DOWN>}),
    mouse_child({.box = {146, 553, 20, 26}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_HUNDREDS_UP>}),
    mouse_child({.box = {171, 553, 20, 26}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_TENS_DOWN>}),
    mouse_child({.box = {191, 553, 20, 26}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_TENS_UP>}),
    mouse_child({.box = {216, 553, 20, 26}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_UNITS_DOWN>}),
    mouse_child({.box = {236, 553, 20, 26}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = transponder_tune<EVENT_XPDR_UNITS_UP>}),
};
// clang-format on

}  // namespace
