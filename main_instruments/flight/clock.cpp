// Clock: hour, minute and second hands over the time of day, a digital
// window, and knobs that set the simulator's clock a minute at a time (four
// minutes a step while held).
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "host/remembered_text.h"
#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_DIGITAL_WINDOW = 0x150,
  TOKEN_TIME_OF_DAY = 0x22D,  // seconds
  EVENT_SET_HOURS = 0x101FC,
  EVENT_SET_MINUTES = 0x101FD,
  EVENT_WINDOW_UP = 0x100FD,
  EVENT_WINDOW_DOWN = 0x100FE,
  HELP_CLOCK = 43798,
  HELP_DIGITAL_WINDOW = 43872,
};

enum : int64_t { SECONDS_PER_DAY = 86400, STEP_SECONDS = 60, HELD_STEP_SECONDS = 240 };

// Sets the clock to the time of day moved by step seconds, seconds dropped:
// hours first, then minutes.
void set_clock(int64_t step) {
  double now = token_value(TOKEN_TIME_OF_DAY);
  // A time outside the day (or not a number) counts from its place in the day.
  int64_t seconds = isfinite(now) ? static_cast<int64_t>(fmod(now, double{SECONDS_PER_DAY})) : 0;
  seconds = ((seconds + step) % SECONDS_PER_DAY + SECONDS_PER_DAY) % SECONDS_PER_DAY;
  int64_t minutes = seconds / 60;
  host().trigger_key_event(EVENT_SET_HOURS, static_cast<uint32_t>(minutes / 60));
  host().trigger_key_event(EVENT_SET_MINUTES, static_cast<uint32_t>(minutes % 60));
}

int64_t step_for(uint32_t mouse_flags) {
  return (mouse_flags & MOUSE_DOWN_REPEAT) ? HELD_STEP_SECONDS : STEP_SECONDS;
}

int32_t GAUGE_CALL clock_forward(MOUSE_POINT*, uint32_t mouse_flags) {
  set_clock(step_for(mouse_flags));
  return 0;
}

int32_t GAUGE_CALL clock_backward(MOUSE_POINT*, uint32_t mouse_flags) {
  set_clock(-step_for(mouse_flags));
  return 0;
}

RememberedText window_memory = {};

// The window writes its reading itself: one that is not a number, or too
// wide for the window, shows blanks instead of "nan", "inf" or its first
// digits.
double GAUGE_CALL window_text(ELEMENT_HEADER* element) {
  ELEMENT_STRING_T& window = element_as<ELEMENT_STRING_T>(element);
  double reading = window.source_var[0].var_value.n;
  write_remembered(window_memory, window, text_key(reading), [&](char* text, size_t room) {
    int written = isfinite(reading) ? snprintf(text, room, window.format, reading) : -1;
    if (written < 0 || size_t(written) >= room) {
      memset(text, ' ', room - 1);
      text[room - 1] = 0;
    }
  });
  return reading;
}

// Each hand points up at 0 and down half its turn later; both ends extend.
// clang-format off
//                        point       seconds angle
SCALE_POINT hour_dial[] = {{{157, 129}, 0,     0},
                           {{157, 169}, 21600, 0}};   // 6 hours
SCALE_POINT minute_dial[] = {{{157, 129}, 0,    0},
                             {{157, 169}, 1800, 0}};  // 30 minutes
SCALE_POINT second_dial[] = {{{157, 129}, 0,  0},
                             {{157, 169}, 30, 0}};    // 30 seconds
// clang-format on

const FAILURE_RECORD hide_on_failure[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_NO_DRAW),
                                          FAILURE_END};

// Layers over the face, in drawing order.
// clang-format off
constexpr TextStyle RED_QUARTZ = {.foreground = 0x0000FF, .background = 0x000000, .highlight = 0x00FF00,
                                  .font = "Quartz", .weight = 400, .char_set = 1, .draw_text_flags = 0x25};
ELEMENT_STRING_T digital_window =
    string_element({85, 162}, nullptr, hide_on_failure, LAMP_PICTURE, {{token_var(TOKEN_DIGITAL_WINDOW)}},
                   window_text, {{136, 46}, 6, "%6.2f", nullptr}, RED_QUARTZ);
//                                    bitmap pivot       hub       layers   failure  flags             source                        callback scale
ELEMENT_NEEDLE_T hour_hand =   needle(2430,  {157, 149}, {12, 12}, nullptr, nullptr, GLOWING_FILTERED, token_var(TOKEN_TIME_OF_DAY), nullptr, scale_of(hour_dial));
ELEMENT_NEEDLE_T minute_hand = needle(2420,  {157, 149}, {12, 12}, nullptr, nullptr, GLOWING_FILTERED, token_var(TOKEN_TIME_OF_DAY), nullptr, scale_of(minute_dial));
ELEMENT_NEEDLE_T second_hand = needle(2410,  {157, 149}, {53, 8},  nullptr, nullptr, GLOWING_FILTERED, token_var(TOKEN_TIME_OF_DAY), nullptr, scale_of(second_dial));
//                                          bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T glass = static_image(2440,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
// clang-format on

// clang-format off
constexpr ELEMENT_HEADER** face_layers =
    chain<digital_window, hour_hand, minute_hand, second_hand, glass>;
//                                         bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(2400,  ORIGIN,  face_layers, nullptr, GLOWING_PICTURE);
// clang-format on

// The knobs turn the clock; the digital window's halves step what it shows.
// clang-format off
MOUSERECT clock_mouse[] = {
    mouse_parent(WHOLE_GAUGE, HELP_CLOCK),
    mouse_child ({.box = {38, 227, 36, 72}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_STEPPING, .function = clock_forward}),
    mouse_child ({.box = {2, 227, 36, 72},  .cursor = CURSOR_DOWNARROW, .flags = MOUSE_STEPPING, .function = clock_backward}),
    mouse_parent({85, 162, 136, 46},       HELP_DIGITAL_WINDOW),
    mouse_child({.box = {68, 0, 68, 46}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_LEFTSINGLE, .event = EVENT_WINDOW_UP}),
    mouse_child({.box = {0, 0, 68, 46},  .cursor = CURSOR_DOWNARROW, .flags = MOUSE_LEFTSINGLE, .event = EVENT_WINDOW_DOWN}),
    MOUSE_END_PARENT,
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_Clock = gauge_320("Clock", 100, &face.header, clock_mouse, nullptr);
