// The radio stack's two NAV receivers: each a frequency window whose halves
// tune, a power switch with its lamp and cover, and a MHz and a kHz knob.
// Both are built from one set of rows, each receiver with its own tokens,
// events and places. Read by radio_stack.cpp alone (see radio_panel.h).
#pragma once

#include "main_instruments/radios/radio_panel.h"

namespace {

enum NavIndex { NAV1, NAV2, NAV_RECEIVERS };

enum : uint32_t {
  TOKEN_NAV1 = 24,  // BCD, without the leading 1
  TOKEN_NAV2 = 27,
  EVENT_NAV1_IDENT_OFF = 0x10128,
  EVENT_NAV2_IDENT_OFF = 0x10129,
  EVENT_NAV1_MHZ_DOWN = 0x10068,
  EVENT_NAV1_MHZ_UP = 0x10069,
  EVENT_NAV1_KHZ_DOWN = 0x1006A,
  EVENT_NAV1_KHZ_UP = 0x1006B,
  EVENT_NAV2_MHZ_DOWN = 0x1006C,
  EVENT_NAV2_MHZ_UP = 0x1006D,
  EVENT_NAV2_KHZ_DOWN = 0x1006E,
  EVENT_NAV2_KHZ_UP = 0x1006F,
};

// What a receiver is tuned and failed by; the window highlights its MHz
// while the simulator's tuning selection is mhz_selection, its kHz at
// khz_selection.
struct NavSetup {
  NavIndex receiver;
  uint32_t token;
  FailureKey failure;
  uint32_t ident_off;
  uint32_t mhz_selection;
  uint32_t khz_selection;
  uint32_t events[NAV_STEPS];  // ORDER: NavStep
};

// ORDER: NavIndex.
// clang-format off
//                                 receiver token       failure       identifier off        selection    MHz up             MHz down             kHz up             kHz down
constexpr NavSetup nav_setup[] = {{NAV1,    TOKEN_NAV1, FAILURE_NAV1, EVENT_NAV1_IDENT_OFF, 6, 7,       {EVENT_NAV1_MHZ_UP, EVENT_NAV1_MHZ_DOWN, EVENT_NAV1_KHZ_UP, EVENT_NAV1_KHZ_DOWN}},
                                  {NAV2,    TOKEN_NAV2, FAILURE_NAV2, EVENT_NAV2_IDENT_OFF, 8, 9,       {EVENT_NAV2_MHZ_UP, EVENT_NAV2_MHZ_DOWN, EVENT_NAV2_KHZ_UP, EVENT_NAV2_KHZ_DOWN}}};
// clang-format on
static_assert(row_count(nav_setup) == NAV_RECEIVERS, "one row a receiver");
static_assert(rows_keyed_in_order(nav_setup, &NavSetup::receiver), "rows in NavIndex order");

// Where a receiver's parts sit. The power switch's off box is at switch_x,
// its on box to the right of it and a little higher. The window's tuning boxes stand over it in two
// columns (MHz, kHz) of two rows (up, down). Each knob is a 44-pixel square
// round its centre on the knob row: its left half turns it down, its right
// half up.
struct NavLayout {
  PIXPOINT window;
  PIXPOINT power_switch;
  PIXPOINT lamp;
  PIXPOINT cover;
  int32_t switch_x;
  int32_t mhz_knob_x;
  int32_t khz_knob_x;
};

// ORDER: NavIndex.
// clang-format off
//                                   window      switch      lamp        cover       switch_x MHz knob kHz knob
constexpr NavLayout nav_layout[] = {{{70, 348},  {38, 397},  {103, 458}, {69, 347},  6,       57,      155},
                                    {{255, 348}, {229, 397}, {294, 458}, {254, 347}, 198,     247,     346}};
// clang-format on
static_assert(row_count(nav_layout) == NAV_RECEIVERS, "one layout a receiver");

constexpr int32_t KNOB_TOP = 408, KNOB_CENTRE = 430, KNOB_BOTTOM = 452, KNOB_HALF = 22;

constexpr bool tunes_mhz(NavStep step) { return step == NAV_MHZ_UP || step == NAV_MHZ_DOWN; }
constexpr bool tunes_up(NavStep step) { return step == NAV_MHZ_UP || step == NAV_KHZ_UP; }

constexpr PIXBOX switch_box(NavIndex n, uint32_t on) {
  int32_t x = nav_layout[n].switch_x;
  return on ? PIXBOX{x + 34, 379, 34, 20} : PIXBOX{x, 387, 34, 20};
}

constexpr PIXBOX window_box(NavIndex n, NavStep step) {
  PIXPOINT window = nav_layout[n].window;
  return {window.x + (tunes_mhz(step) ? 6 : 42), window.y + (tunes_up(step) ? -11 : 9), 36, 20};
}

constexpr PIXBOX knob_box(NavIndex n, NavStep step) {
  int32_t centre = tunes_mhz(step) ? nav_layout[n].mhz_knob_x : nav_layout[n].khz_knob_x;
  return {tunes_up(step) ? centre : centre - KNOB_HALF, KNOB_TOP, KNOB_HALF, 2 * KNOB_HALF};
}

// NAV 1's power is module-wide (the marker lights follow it).
uint32_t nav2_power = 0;
constexpr uint32_t* nav_power[] = {&nav1_power, &nav2_power};  // ORDER: NavIndex
static_assert(row_count(nav_power) == NAV_RECEIVERS, "one power a receiver");

struct NavReceiver {
  uint32_t switch_picture;
  Decoded decoded;
};
NavReceiver nav_receivers[NAV_RECEIVERS] = {};

void decode_nav(NavIndex n) {
  uint32_t v = token_bits(nav_setup[n].token);
  nav_receivers[n].decoded.mhz = nav_mhz(v);
  nav_receivers[n].decoded.hundredths = vhf_hundredths(v);
}

void reset_nav() {
  for (int n = NAV1; n < NAV_RECEIVERS; ++n) {
    *nav_power[n] = 0;
    nav_receivers[n].switch_picture = 0;
  }
}

void send_nav_identifiers_off() {
  for (const NavSetup& setup : nav_setup) send(setup.ident_off);
}

template <NavIndex N>
double GAUGE_CALL nav_mhz_knob(ELEMENT_HEADER*) {
  return nav_receivers[N].decoded.mhz;
}

template <NavIndex N>
double GAUGE_CALL nav_khz_knob(ELEMENT_HEADER*) {
  return nav_receivers[N].decoded.hundredths;
}

double GAUGE_CALL nav_window_text(ELEMENT_HEADER* element) { return show_vhf(element); }

template <NavIndex N, uint32_t ON>
int32_t GAUGE_CALL nav_power_to(MOUSE_POINT*, uint32_t) {
  uint32_t& power = *nav_power[N];
  if (power == ON) return 0;
  nav_receivers[N].switch_picture = ON;
  click();
  power = ON;
  return 0;
}

// MHz steps decode the whole MHz at the click; kHz steps decode the
// hundredths and take the whole MHz from the copy of the last update.
template <NavIndex N, NavStep STEP>
int32_t GAUGE_CALL nav_tune(MOUSE_POINT*, uint32_t) {
  if (!*nav_power[N]) return 0;
  uint32_t v = token_bits(nav_setup[N].token);
  Decoded& decoded = nav_receivers[N].decoded;
  if (tunes_mhz(STEP))
    decoded.mhz = nav_mhz(v);
  else
    decoded.hundredths = vhf_hundredths(v);
  if (nav_step_allowed(STEP, int32_t(decoded.mhz), int32_t(decoded.hundredths)))
    send(nav_setup[N].events[STEP]);
  return 0;
}

// clang-format off
//                                                         id                          first last
template <NavIndex N> const SEQ_RECORD nav_highlight[] = {{nav_setup[N].mhz_selection, 0,    2}, {nav_setup[N].khz_selection, 4, 5}, HIGHLIGHT_END};

// Knob tables: the value that points straight up, then the one straight down.
//                                                   point                                 value  angle
template <NavIndex N> SCALE_POINT nav_khz_dial[] = {{{nav_layout[N].khz_knob_x, KNOB_TOP}, 0,     0}, {{nav_layout[N].khz_knob_x, KNOB_BOTTOM}, 50,  0}};
template <NavIndex N> SCALE_POINT nav_mhz_dial[] = {{{nav_layout[N].mhz_knob_x, KNOB_TOP}, 108,   0}, {{nav_layout[N].mhz_knob_x, KNOB_BOTTOM}, 112, 0}};

// A receiver's elements in drawing order.
//                                                             bitmap  pivot                                    hub       layers   failure  flags             source  callback         scale
template <NavIndex N> ELEMENT_NEEDLE_T nav_khz_needle = needle(4320,   {nav_layout[N].khz_knob_x, KNOB_CENTRE}, {22, 22}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, nav_khz_knob<N>, scale_of(nav_khz_dial<N>));
template <NavIndex N> ELEMENT_NEEDLE_T nav_mhz_needle = needle(4320,   {nav_layout[N].mhz_knob_x, KNOB_CENTRE}, {22, 22}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, nav_mhz_knob<N>, scale_of(nav_mhz_dial<N>));
//                                                                 position              layers   failure                                     flags         sources                            callback         text                                           style
template <NavIndex N> ELEMENT_STRING_T nav_window = string_element(nav_layout[N].window, nullptr, radio_window_failure<nav_setup[N].failure>, LAMP_PICTURE, {{token_var(nav_setup[N].token)}}, nav_window_text, {{72, 18}, 6, VHF_LAYOUT, nav_highlight<N>}, FREQUENCY_STYLE);
//                                                     bitmap  position                    layers   failure           flags          source  callback                                     pictures
template <NavIndex N> ELEMENT_ICON_T nav_switch = icon(4300,   nav_layout[N].power_switch, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, picture_of<nav_receivers[N].switch_picture>, 3);
template <NavIndex N> ELEMENT_ICON_T nav_lamp   = icon(4340,   nav_layout[N].lamp,         nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, lamp_while_on<*nav_power[N]>,                1);
template <NavIndex N> ELEMENT_ICON_T nav_cover  = icon(4360,   nav_layout[N].cover,        nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<*nav_power[N]>,              0);

// A receiver's areas: power switch, window halves, knob halves.
template <NavIndex N>
constexpr MOUSERECT nav_mouse[] = {
    mouse_child({.box = switch_box(N, 0),            .cursor = CURSOR_HAND,      .flags = CLICK,    .function = nav_power_to<N, 0>}),
    mouse_child({.box = switch_box(N, 1),            .cursor = CURSOR_HAND,      .flags = CLICK,    .function = nav_power_to<N, 1>}),
    mouse_child({.box = window_box(N, NAV_MHZ_UP),   .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = nav_tune<N, NAV_MHZ_UP>}),
    mouse_child({.box = window_box(N, NAV_MHZ_DOWN), .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = nav_tune<N, NAV_MHZ_DOWN>}),
    mouse_child({.box = window_box(N, NAV_KHZ_UP),   .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = nav_tune<N, NAV_KHZ_UP>}),
    mouse_child({.box = window_box(N, NAV_KHZ_DOWN), .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = nav_tune<N, NAV_KHZ_DOWN>}),
    mouse_child({.box = knob_box(N, NAV_MHZ_UP),     .cursor = CURSOR_UPARROW,   .flags = CLICK,    .function = nav_tune<N, NAV_MHZ_UP>}),
    mouse_child({.box = knob_box(N, NAV_MHZ_DOWN),   .cursor = CURSOR_DOWNARROW, .flags = CLICK,    .function = nav_tune<N, NAV_MHZ_DOWN>}),
    mouse_child({.box = knob_box(N, NAV_KHZ_UP),     .cursor = CURSOR_UPARROW,   .flags = CLICK,    .function = nav_tune<N, NAV_KHZ_UP>}),
    mouse_child({.box = knob_box(N, NAV_KHZ_DOWN),   .cursor = CURSOR_DOWNARROW, .flags = CLICK,    .function = nav_tune<N, NAV_KHZ_DOWN>}),
};
// clang-format on

}  // namespace
