// The radio stack: one panel with, top to bottom, the COM radio (serving COM 1
// or COM 2 by its selector, with a mode and a channel number), NAV 1 and NAV 2,
// the transponder and the ADF. Windows show the simulator's own frequencies as
// text; tuning knobs and window halves send the simulator's tuning events
// within the band limits (radio_rules.h), and the knob pointers follow the
// tuned values. Each section keeps its own power or selector state here: a
// section that is off covers its window and ignores its tuning controls. The
// simulator's radios themselves are never switched. Knobs and switches click
// through the stack's own sound device; without sound they work silently.
#include <math.h>
#include <stdio.h>

#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/table_order.h"
#include "main_instruments/radios/radio_bcd.h"
#include "main_instruments/radios/radio_rules.h"
#include "main_instruments/sound/sound_player.h"

// The channel selector is a tanker fitting; the transport build leaves its
// elements, areas, functions and state out.
#if defined(PANEL_TRANSPORT)
#define WITH_CHANNEL(...)
#define WITHOUT_CHANNEL(...) __VA_ARGS__
#else
#define WITH_CHANNEL(...) __VA_ARGS__
#define WITHOUT_CHANNEL(...)
#endif

namespace {

enum : uint32_t {
  TOKEN_ADF_FREQUENCY = 16,  // BCD whole kHz, three digits
  TOKEN_ADF_SIGNAL = 17,     // listed with the window's sources; the text does not use it
  TOKEN_ADF_TENTHS = 18,     // tenths of a kHz, + 0x100 from 1000 kHz on
  TOKEN_ADF_IDENT = 20,      // above 0 while the ADF's identifier is heard
  TOKEN_COM1 = 23,           // BCD, without the leading 1: 0x1830 is 118.30 MHz
  TOKEN_NAV1 = 24,
  TOKEN_NAV2 = 27,
  TOKEN_TRANSPONDER = 38,  // BCD code
  TOKEN_COM2 = 870,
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
  EVENT_XPDR_THOUSANDS_UP = 0x10073,
  EVENT_XPDR_HUNDREDS_UP = 0x10074,
  EVENT_XPDR_TENS_UP = 0x10075,
  EVENT_XPDR_UNITS_UP = 0x10076,
  EVENT_XPDR_THOUSANDS_DOWN = 0x10397,
  EVENT_XPDR_HUNDREDS_DOWN = 0x10398,
  EVENT_XPDR_TENS_DOWN = 0x10399,
  EVENT_XPDR_UNITS_DOWN = 0x1039A,
  HELP_COM = 41255,
  HELP_NAV1 = 42752,
  HELP_NAV2 = 42754,
  HELP_TRANSPONDER = 42762,
  HELP_ADF = 42761,
  WAVE_CLICK = 10,
};

constexpr uint32_t CLICK = MOUSE_LEFTSINGLE;
constexpr uint32_t STEPPING = MOUSE_STEPPING;

// ---------------------------------------------------------------------------
// Module state, reset at every install.

enum ComSelector : uint32_t { SELECTOR_OFF = 0, SELECTOR_COM1 = 1, SELECTOR_COM2 = 2 };
enum ComMode : uint32_t { MODE_FREQUENCY = 0, MODE_CHANNEL = 1, MODE_STORED = 2 };
constexpr uint32_t LAST_SELECTOR = SELECTOR_COM2, LAST_MODE = MODE_STORED;
WITH_CHANNEL(constexpr uint32_t FIRST_CHANNEL = 1, LAST_CHANNEL = 20;)

uint32_t com_selector = SELECTOR_OFF;
uint32_t com_mode = MODE_FREQUENCY;
WITH_CHANNEL(uint32_t channel = FIRST_CHANNEL;)

// A frequency split into whole MHz and hundredths, as the windows show it.
struct Decoded {
  double mhz;
  double hundredths;
};

// One NAV receiver: its token, power (NAV 1's is module-wide), switch picture,
// decoded copy and tuning events.
struct NavReceiver {
  uint32_t token;
  uint32_t* power;
  uint32_t switch_picture;
  Decoded decoded;
  uint32_t events[NAV_STEPS];  // ORDER: NavStep
};
uint32_t nav2_power = 0;

enum NavIndex { NAV1, NAV2, NAV_RECEIVERS };
// ORDER: NavIndex.
// clang-format off
//                              token       power        switch decoded  MHz up             MHz down             kHz up             kHz down
NavReceiver nav_receivers[] = {{TOKEN_NAV1, &nav1_power, 0,     {0, 0}, {EVENT_NAV1_MHZ_UP, EVENT_NAV1_MHZ_DOWN, EVENT_NAV1_KHZ_UP, EVENT_NAV1_KHZ_DOWN}},
                               {TOKEN_NAV2, &nav2_power, 0,     {0, 0}, {EVENT_NAV2_MHZ_UP, EVENT_NAV2_MHZ_DOWN, EVENT_NAV2_KHZ_UP, EVENT_NAV2_KHZ_DOWN}}};
// clang-format on
static_assert(row_count(nav_receivers) == NAV_RECEIVERS, "one row a receiver");

TransponderKnob transponder_knob = {0, 0};
AdfKnob adf_knob = {0, ADF_OFF, 0};

Decoded com1 = {0, 0};
Decoded com2 = {0, 0};
double transponder = 0;  // the four-digit code
double adf_khz_whole = 0;
double adf_khz_tenths = 0;

GaugeSounds<1> stack_sounds;

void click() { stack_sounds.play(WAVE_CLICK); }
void send(uint32_t event) { host().trigger_key_event(event, 0); }

// The token's value as the unsigned integer its BCD digits are packed in.
uint32_t token_bits(uint32_t token) { return token_lookup(token).d; }

void decode_com(Decoded& radio, uint32_t token) {
  uint32_t v = token_bits(token);
  radio.mhz = com_mhz(v);
  radio.hundredths = vhf_hundredths(v);
}

void decode_nav(NavReceiver& receiver) {
  uint32_t v = token_bits(receiver.token);
  receiver.decoded.mhz = nav_mhz(v);
  receiver.decoded.hundredths = vhf_hundredths(v);
}

void decode_adf() {
  uint32_t tenths = token_bits(TOKEN_ADF_TENTHS);
  adf_khz_whole = adf_khz(token_bits(TOKEN_ADF_FREQUENCY), tenths);
  adf_khz_tenths = adf_tenths(tenths);
}

void refresh_decoded() {
  decode_com(com1, TOKEN_COM1);
  decode_nav(nav_receivers[NAV1]);
  decode_nav(nav_receivers[NAV2]);
  transponder = transponder_code(token_bits(TOKEN_TRANSPONDER));
  decode_adf();
  decode_com(com2, TOKEN_COM2);
}

void reset_sections() {
  for (NavReceiver& receiver : nav_receivers) {
    *receiver.power = 0;
    receiver.switch_picture = 0;
  }
  transponder_knob = {0, 0};
  adf_knob = {0, ADF_OFF, 0};
  com_selector = SELECTOR_OFF;
  com_mode = MODE_FREQUENCY;
  WITH_CHANNEL(channel = FIRST_CHANNEL;)
}

// The simulator starts from known identifier settings: both NAV identifiers
// off, the ADF's off while it is heard, then both NAV identifiers off once
// more. The simulator sees exactly this order and count at every install.
void send_identifiers_off() {
  send(EVENT_NAV1_IDENT_OFF);
  send(EVENT_NAV2_IDENT_OFF);
  if (token_value(TOKEN_ADF_IDENT) > 0) send(EVENT_ADF_IDENT_OFF);
  send(EVENT_NAV1_IDENT_OFF);
  send(EVENT_NAV2_IDENT_OFF);
}

void install(uintptr_t resources) {
  reset_sections();
  send_identifiers_off();
  stack_sounds.install(resources, {WAVE_CLICK});
}

void GAUGE_CALL radio_stack_callback(GAUGEHDR*, int32_t service_id, uintptr_t extra) {
  switch (service_id) {
    case SERVICE_INSTALL: install(extra); break;
    case SERVICE_PRE_UPDATE: refresh_decoded(); break;
    case SERVICE_PRE_KILL: stack_sounds.release(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Shared element callbacks.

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

template <const uint32_t& STATE>
double GAUGE_CALL picture_of(ELEMENT_HEADER*) {
  return STATE;
}

// Writes the window's text with its own format; the string is host-owned.
template <typename... Values>
void format_window(ELEMENT_STRING_T& window, Values... values) {
  if (window.string) snprintf(window.string, window.char_count + 1, window.format, values...);
}

// "1%02x.%02x": the BCD digits behind the leading 1, 0x1830 as 118.30.
double show_vhf(ELEMENT_HEADER* element) {
  ELEMENT_STRING_T& window = element_as<ELEMENT_STRING_T>(element);
  uint32_t v = window.source_var[0].var_value.d;
  format_window(window, (v >> 8) & 0xFFu, v & 0xFFu);
  return window.source_var[0].var_value.n;
}

// ---------------------------------------------------------------------------
// COM section.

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
  if (window.string) snprintf(window.string, window.char_count + 1, "%s", "      ");
  return window.source_var[0].var_value.n;
}

// At 0 the text stays as it was: the cover hides it.
double GAUGE_CALL selector_text(ELEMENT_HEADER* element) {
  if (com_selector != SELECTOR_OFF)
    format_window(element_as<ELEMENT_STRING_T>(element), unsigned(com_selector));
  return com_selector;
}

double GAUGE_CALL mode_text(ELEMENT_HEADER* element) {
  static const char* const names[] = {"FR", "CH", "ST"};  // ORDER: ComMode
  static_assert(row_count(names) == LAST_MODE + 1, "one name a mode");
  format_window(element_as<ELEMENT_STRING_T>(element), names[com_mode]);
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
double GAUGE_CALL channel_text(ELEMENT_HEADER* element) {
  format_window(element_as<ELEMENT_STRING_T>(element), double(channel));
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

// ---------------------------------------------------------------------------
// NAV receivers.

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
  NavReceiver& receiver = nav_receivers[N];
  if (*receiver.power == ON) return 0;
  receiver.switch_picture = ON;
  click();
  *receiver.power = ON;
  return 0;
}

// MHz steps decode the whole MHz at the click; kHz steps decode the
// hundredths and take the whole MHz from the copy of the last update.
template <NavIndex N, NavStep STEP>
int32_t GAUGE_CALL nav_tune(MOUSE_POINT*, uint32_t) {
  NavReceiver& receiver = nav_receivers[N];
  if (!*receiver.power) return 0;
  uint32_t v = token_bits(receiver.token);
  Decoded& decoded = receiver.decoded;
  if (STEP == NAV_MHZ_UP || STEP == NAV_MHZ_DOWN)
    decoded.mhz = nav_mhz(v);
  else
    decoded.hundredths = vhf_hundredths(v);
  if (nav_step_allowed(STEP, int32_t(decoded.mhz), int32_t(decoded.hundredths)))
    send(receiver.events[STEP]);
  return 0;
}

// ---------------------------------------------------------------------------
// Transponder.

enum TransponderDigit { THOUSANDS, HUNDREDS, TENS, UNITS, DIGITS };
constexpr double digit_place[] = {1000, 100, 10, 1};  // ORDER: TransponderDigit
static_assert(row_count(digit_place) == DIGITS, "one place a digit");

double GAUGE_CALL transponder_text(ELEMENT_HEADER* element) {
  format_window(element_as<ELEMENT_STRING_T>(element), transponder);
  return transponder;
}

template <TransponderDigit DIGIT>
double GAUGE_CALL transponder_digit_knob(ELEMENT_HEADER*) {
  return floor(fmod(transponder, 10 * digit_place[DIGIT]) / digit_place[DIGIT]);
}

template <uint32_t POSITION>
int32_t GAUGE_CALL transponder_to(MOUSE_POINT*, uint32_t) {
  bool clicks = false;
  transponder_knob = transponder_knob_to(transponder_knob, POSITION, &clicks);
  if (clicks) click();
  return 0;
}

template <uint32_t EVENT>
int32_t GAUGE_CALL transponder_tune(MOUSE_POINT*, uint32_t) {
  if (transponder_knob.power) send(EVENT);
  return 0;
}

// ---------------------------------------------------------------------------
// ADF.

// "%4.1f" from 1000 kHz on, below it a leading 0 first: always six characters.
double GAUGE_CALL adf_text(ELEMENT_HEADER* element) {
  ELEMENT_STRING_T& window = element_as<ELEMENT_STRING_T>(element);
  uint32_t tenths = window.source_var[1].var_value.d;
  double khz = adf_khz(window.source_var[0].var_value.d, tenths) + adf_tenths(tenths) / 10.0;
  if (window.string && window.char_count > 0) {
    char* text = window.string;
    size_t room = window.char_count + 1;
    if (khz < 1000) {
      *text++ = '0';
      --room;
    }
    snprintf(text, room, window.format, khz);
  }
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

// ---------------------------------------------------------------------------
// Elements.

// Highlighted characters while the simulator's radio-tuning selection is id.
// clang-format off
//                                   id  first last
const SEQ_RECORD com1_highlight[] = {{4,  0,    2}, {5,  4, 5}, HIGHLIGHT_END};
const SEQ_RECORD com2_highlight[] = {{27, 0,    2}, {28, 4, 5}, HIGHLIGHT_END};
const SEQ_RECORD nav1_highlight[] = {{6,  0,    2}, {7,  4, 5}, HIGHLIGHT_END};
const SEQ_RECORD nav2_highlight[] = {{8,  0,    2}, {9,  4, 5}, HIGHLIGHT_END};
const SEQ_RECORD transponder_highlight[] = {{10, 0, 0}, {11, 1, 1}, {12, 2, 2}, {13, 3, 3}, HIGHLIGHT_END};
const SEQ_RECORD adf_highlight[] = {{19, 1, 1}, {20, 2, 2}, {21, 3, 3}, {29, 5, 5}, HIGHLIGHT_END};
// clang-format on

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

// Knob tables: the value that points straight up, then the one straight down.
// clang-format off
//                          point       value  angle
SCALE_POINT com_khz_dial[] =   {{{340, 162}, 0,   0}, {{340, 202}, 5,   0}};
SCALE_POINT com_units_dial[] = {{{271, 162}, 0,   0}, {{271, 202}, 5,   0}};
SCALE_POINT com_tens_dial[] =  {{{200, 162}, 0,   0}, {{200, 202}, 20,  0}};
SCALE_POINT fixed_dial[] =     {{{128, 162}, 100, 0}, {{128, 202}, 300, 0}};
SCALE_POINT adf_tenths_dial[] =   {{{287, 685}, 0, 0}, {{287, 711}, 5, 0}};
SCALE_POINT adf_units_dial[] =    {{{242, 685}, 0, 0}, {{242, 711}, 5, 0}};
SCALE_POINT adf_tens_dial[] =     {{{197, 685}, 0, 0}, {{197, 711}, 5, 0}};
SCALE_POINT adf_hundreds_dial[] = {{{152, 685}, 0, 0}, {{152, 711}, 5, 0}};
SCALE_POINT transponder_units_dial[] =     {{{236, 553}, 0, 0}, {{236, 579}, 4, 0}};
SCALE_POINT transponder_tens_dial[] =      {{{191, 553}, 0, 0}, {{191, 579}, 4, 0}};
SCALE_POINT transponder_hundreds_dial[] =  {{{146, 553}, 0, 0}, {{146, 579}, 4, 0}};
SCALE_POINT transponder_thousands_dial[] = {{{101, 553}, 0, 0}, {{101, 579}, 4, 0}};
SCALE_POINT nav2_khz_dial[] = {{{346, 408}, 0,   0}, {{346, 452}, 50,  0}};
SCALE_POINT nav2_mhz_dial[] = {{{247, 408}, 108, 0}, {{247, 452}, 112, 0}};
SCALE_POINT nav1_khz_dial[] = {{{155, 408}, 0,   0}, {{155, 452}, 50,  0}};
SCALE_POINT nav1_mhz_dial[] = {{{57, 408},  108, 0}, {{57, 452},  112, 0}};
WITH_CHANNEL(SCALE_POINT channel_dial[] = {{{340, 34}, 1, 0}, {{340, 84}, 6, 0}};)
// clang-format on

// Each element is drawn over the one before it, from the COM section's
// channel window up to NAV 1's cover; the background is the gauge's first
// element and holds them all. The covers have one picture.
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
ELEMENT_STRING_T com2_window     = string_element({168, 109}, nullptr, radio_window_failure<FAILURE_COM>, LAMP_PICTURE, {{token_var(TOKEN_COM2)}}, com_window_text<SELECTOR_COM2>, {{84, 21}, 6, "1%02x.%02x", com2_highlight}, FREQUENCY_STYLE);
ELEMENT_STRING_T com1_window     = string_element({168, 109}, nullptr, radio_window_failure<FAILURE_COM>, LAMP_PICTURE, {{token_var(TOKEN_COM1)}}, com_window_text<SELECTOR_COM1>, {{84, 21}, 6, "1%02x.%02x", com1_highlight}, FREQUENCY_STYLE);
//                                    bitmap  position    layers   failure           flags          source  callback                       pictures
ELEMENT_ICON_T selector_knob   = icon(4290,   {64, 240},  nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, picture_of<com_selector>,      3);
ELEMENT_ICON_T mode_knob       = icon(4410,   {38, 162},  nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, picture_of<com_mode>,          3);
ELEMENT_ICON_T com_lamp_icon   = icon(4340,   {113, 294}, nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, lamp_while_on<com_selector>,   1);
WITH_CHANNEL(
ELEMENT_ICON_T channel_cover   = icon(4420,   {246, 51},  nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<com_selector>, 0);)
ELEMENT_ICON_T frequency_cover = icon(4350,   {144, 108}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<com_selector>, 0);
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
//                                              bitmap  pivot       hub       layers   failure  flags             source  callback                           scale
ELEMENT_NEEDLE_T transponder_units     = needle(4330,   {236, 566}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, transponder_digit_knob<UNITS>,     scale_of(transponder_units_dial));
ELEMENT_NEEDLE_T transponder_tens      = needle(4330,   {191, 566}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, transponder_digit_knob<TENS>,      scale_of(transponder_tens_dial));
ELEMENT_NEEDLE_T transponder_hundreds  = needle(4330,   {146, 566}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, transponder_digit_knob<HUNDREDS>,  scale_of(transponder_hundreds_dial));
ELEMENT_NEEDLE_T transponder_thousands = needle(4330,   {101, 566}, {13, 13}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, transponder_digit_knob<THOUSANDS>, scale_of(transponder_thousands_dial));
//                                                   position    layers   failure                                    flags         sources                           callback          text                                            style
ELEMENT_STRING_T transponder_window = string_element({143, 510}, nullptr, radio_window_failure<FAILURE_TRANSPONDER>, LAMP_PICTURE, {{token_var(TOKEN_TRANSPONDER)}}, transponder_text, {{48, 18}, 4, "%04.0f", transponder_highlight}, FREQUENCY_STYLE);
//                                          bitmap  position    layers   failure           flags          source  callback                                 pictures
ELEMENT_ICON_T transponder_mode_knob = icon(4390,   {288, 513}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, picture_of<transponder_knob.mode>,       5);
ELEMENT_ICON_T transponder_lamp      = icon(4340,   {118, 590}, nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, lamp_while_on<transponder_knob.power>,   1);
ELEMENT_ICON_T transponder_cover     = icon(4370,   {137, 509}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<transponder_knob.power>, 0);
//                                      bitmap  pivot       hub       layers   failure  flags             source  callback            scale
ELEMENT_NEEDLE_T nav2_khz_knob = needle(4320,   {346, 430}, {22, 22}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, nav_khz_knob<NAV2>, scale_of(nav2_khz_dial));
ELEMENT_NEEDLE_T nav2_mhz_knob = needle(4320,   {247, 430}, {22, 22}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, nav_mhz_knob<NAV2>, scale_of(nav2_mhz_dial));
//                                            position    layers   failure                             flags         sources                    callback         text                                         style
ELEMENT_STRING_T nav2_window = string_element({255, 348}, nullptr, radio_window_failure<FAILURE_NAV2>, LAMP_PICTURE, {{token_var(TOKEN_NAV2)}}, nav_window_text, {{72, 18}, 6, "1%02x.%02x", nav2_highlight}, FREQUENCY_STYLE);
//                                bitmap  position    layers   failure           flags          source  callback                                        pictures
ELEMENT_ICON_T nav2_switch = icon(4300,   {229, 397}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, picture_of<nav_receivers[NAV2].switch_picture>, 3);
ELEMENT_ICON_T nav2_lamp   = icon(4340,   {294, 458}, nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, lamp_while_on<nav2_power>,                      1);
ELEMENT_ICON_T nav2_cover  = icon(4360,   {254, 347}, nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<nav2_power>,                    0);
//                                      bitmap  pivot       hub       layers   failure  flags             source  callback            scale
ELEMENT_NEEDLE_T nav1_khz_knob = needle(4320,   {155, 430}, {22, 22}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, nav_khz_knob<NAV1>, scale_of(nav1_khz_dial));
ELEMENT_NEEDLE_T nav1_mhz_knob = needle(4320,   {57, 430},  {22, 22}, nullptr, nullptr, FILTERED_PICTURE, NO_VAR, nav_mhz_knob<NAV1>, scale_of(nav1_mhz_dial));
//                                            position   layers   failure                             flags         sources                    callback         text                                         style
ELEMENT_STRING_T nav1_window = string_element({70, 348}, nullptr, radio_window_failure<FAILURE_NAV1>, LAMP_PICTURE, {{token_var(TOKEN_NAV1)}}, nav_window_text, {{72, 18}, 6, "1%02x.%02x", nav1_highlight}, FREQUENCY_STYLE);
//                                bitmap  position    layers   failure           flags          source  callback                                        pictures
ELEMENT_ICON_T nav1_switch = icon(4300,   {38, 397},  nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, picture_of<nav_receivers[NAV1].switch_picture>, 3);
ELEMENT_ICON_T nav1_lamp   = icon(4340,   {103, 458}, nullptr, avionics_failure, LAMP_PICTURE,  NO_VAR, lamp_while_on<nav1_power>,                      1);
ELEMENT_ICON_T nav1_cover  = icon(4360,   {69, 347},  nullptr, nullptr,          PLAIN_PICTURE, NO_VAR, cover_while_off<nav1_power>,                    0);

constexpr ELEMENT_HEADER** background_layers =
    chain<WITH_CHANNEL(channel_window, channel_knob_needle,) com_khz, com_units, com_tens,
          fixed_knob_needle, mode_window, selector_window, com2_window, com1_window, selector_knob,
          mode_knob, com_lamp_icon, WITH_CHANNEL(channel_cover,) frequency_cover, adf_tenths,
          adf_units, adf_tens, adf_hundreds, adf_window, adf_mode_knob, adf_lamp, adf_cover,
          transponder_units, transponder_tens, transponder_hundreds, transponder_thousands,
          transponder_window, transponder_mode_knob, transponder_lamp, transponder_cover,
          nav2_khz_knob, nav2_mhz_knob, nav2_window, nav2_switch, nav2_lamp, nav2_cover,
          nav1_khz_knob, nav1_mhz_knob, nav1_window, nav1_switch, nav1_lamp, nav1_cover>;
//                                               bitmap position layers             failure  flags
ELEMENT_STATIC_IMAGE_T background = static_image(4280,  ORIGIN,  background_layers, nullptr, PLAIN_PICTURE);
// clang-format on

// ---------------------------------------------------------------------------
// Mouse areas. The section help areas come first so that their help shows
// over every control of the section; controls are in gauge pixels.

// clang-format off
MOUSERECT radio_stack_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_parent({0, 0, 400, 310}, HELP_COM),           MOUSE_END_PARENT,
    mouse_parent({0, 314, 200, 165}, HELP_NAV1),        MOUSE_END_PARENT,
    mouse_parent({200, 314, 200, 165}, HELP_NAV2),      MOUSE_END_PARENT,
    mouse_parent({0, 482, 400, 130}, HELP_TRANSPONDER), MOUSE_END_PARENT,
    mouse_parent({0, 615, 400, 125}, HELP_ADF),         MOUSE_END_PARENT,
    // COM selector, mode and tuning.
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
    // NAV 1.
    mouse_child({.box = {6, 387, 34, 20},   .cursor = CURSOR_HAND,      .flags = CLICK,    .function = nav_power_to<NAV1, 0>}),
    mouse_child({.box = {40, 379, 34, 20},  .cursor = CURSOR_HAND,      .flags = CLICK,    .function = nav_power_to<NAV1, 1>}),
    mouse_child({.box = {76, 337, 36, 20},  .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = nav_tune<NAV1, NAV_MHZ_UP>}),
    mouse_child({.box = {76, 357, 36, 20},  .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = nav_tune<NAV1, NAV_MHZ_DOWN>}),
    mouse_child({.box = {112, 337, 36, 20}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = nav_tune<NAV1, NAV_KHZ_UP>}),
    mouse_child({.box = {112, 357, 36, 20}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = nav_tune<NAV1, NAV_KHZ_DOWN>}),
    mouse_child({.box = {57, 408, 22, 44},  .cursor = CURSOR_UPARROW,   .flags = CLICK,    .function = nav_tune<NAV1, NAV_MHZ_UP>}),
    mouse_child({.box = {35, 408, 22, 44},  .cursor = CURSOR_DOWNARROW, .flags = CLICK,    .function = nav_tune<NAV1, NAV_MHZ_DOWN>}),
    mouse_child({.box = {155, 408, 22, 44}, .cursor = CURSOR_UPARROW,   .flags = CLICK,    .function = nav_tune<NAV1, NAV_KHZ_UP>}),
    mouse_child({.box = {133, 408, 22, 44}, .cursor = CURSOR_DOWNARROW, .flags = CLICK,    .function = nav_tune<NAV1, NAV_KHZ_DOWN>}),
    // NAV 2.
    mouse_child({.box = {198, 387, 34, 20}, .cursor = CURSOR_HAND,      .flags = CLICK,    .function = nav_power_to<NAV2, 0>}),
    mouse_child({.box = {232, 379, 34, 20}, .cursor = CURSOR_HAND,      .flags = CLICK,    .function = nav_power_to<NAV2, 1>}),
    mouse_child({.box = {261, 337, 36, 20}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = nav_tune<NAV2, NAV_MHZ_UP>}),
    mouse_child({.box = {261, 357, 36, 20}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = nav_tune<NAV2, NAV_MHZ_DOWN>}),
    mouse_child({.box = {297, 337, 36, 20}, .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = nav_tune<NAV2, NAV_KHZ_UP>}),
    mouse_child({.box = {297, 357, 36, 20}, .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = nav_tune<NAV2, NAV_KHZ_DOWN>}),
    mouse_child({.box = {247, 408, 22, 44}, .cursor = CURSOR_UPARROW,   .flags = CLICK,    .function = nav_tune<NAV2, NAV_MHZ_UP>}),
    mouse_child({.box = {225, 408, 22, 44}, .cursor = CURSOR_DOWNARROW, .flags = CLICK,    .function = nav_tune<NAV2, NAV_MHZ_DOWN>}),
    mouse_child({.box = {346, 408, 22, 44}, .cursor = CURSOR_UPARROW,   .flags = CLICK,    .function = nav_tune<NAV2, NAV_KHZ_UP>}),
    mouse_child({.box = {324, 408, 22, 44}, .cursor = CURSOR_DOWNARROW, .flags = CLICK,    .function = nav_tune<NAV2, NAV_KHZ_DOWN>}),
    // Transponder mode knob (positions 1 and 2 do nothing) and digits.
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
    // ADF mode knob and tuning.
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
    // COM channel, last: the transport build has none.
    WITH_CHANNEL(
    mouse_child({.box = {310, 29, 30, 60},  .cursor = CURSOR_DOWNARROW, .flags = STEPPING, .function = channel_step<-1>}),
    mouse_child({.box = {340, 29, 30, 60},  .cursor = CURSOR_UPARROW,   .flags = STEPPING, .function = channel_step<+1>}),)
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_Radio_Stack =
    gauge_320("Radio_Stack", 100, &background.header, radio_stack_mouse, radio_stack_callback);

#undef WITHOUT_CHANNEL
#undef WITH_CHANNEL
