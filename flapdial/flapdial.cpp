// WISPFLAPS: a flap indicator for a four-position lever. Two pictures slide
// down to the stop of the lever's detent; the upper and lower halves of the
// gauge send the flap step events from their mouse records.
#include <math.h>

#include "host/element_routines.h"
#include "host/module_records.h"
#include "host/table_shapes.h"

namespace {

enum : uint32_t {
  FLAP_LEVER = 328,  // 0 .. 16383, detents at thirds
  EVENT_FLAPS_UP_STEP = 0x100DF,
  EVENT_FLAPS_DOWN_STEP = 0x100DE,
};

// Downward offsets in pixels of one picture at each stop.
struct FlapStops {
  double retracted;      // lever at 0, or not a number
  double first_detent;   // lever inside 5400 .. 5500
  double second_detent;  // lever inside 10900 .. 11000
  double other;          // full flaps, and anywhere between the windows
};

// clang-format off
//                              up  first second other
const FlapStops pointer_stops = {23, 38,   48,    80};
const FlapStops handle_stops = {25, 50,   68,    84};
// clang-format on

double stop_offset(const FlapStops& stops, ELEMENT_HEADER* element) {
  double v = element_as<ELEMENT_SLIDER_T>(element).y.source_var.var_value.n;
  if (v == 0 || isnan(v)) return stops.retracted;
  if (v > 5400 && v < 5500) return stops.first_detent;
  if (v > 10900 && v < 11000) return stops.second_detent;
  return stops.other;
}

double GAUGE_CALL pointer_offset(ELEMENT_HEADER* element) {
  return stop_offset(pointer_stops, element);
}
double GAUGE_CALL handle_offset(ELEMENT_HEADER* element) {
  return stop_offset(handle_stops, element);
}

// A slider moving only down, one pixel per unit its callback returns.
constexpr AXIS_SOURCE lever_axis(ELEMENT_CALLBACK offset) {
  return axis(token_var(FLAP_LEVER), offset, 1.0);
}

// clang-format off
//                                bitmap position layers          failure  flags          horizontal vertical
ELEMENT_SLIDER_T pointer = slider(4128,  ORIGIN,  nullptr,        nullptr, PLAIN_PICTURE, NO_AXIS,   lever_axis(pointer_offset));
ELEMENT_SLIDER_T handle =  slider(4112,  {23, 0}, chain<pointer>, nullptr, PLAIN_PICTURE, NO_AXIS,   lever_axis(handle_offset));
//                                               bitmap position layers         failure  flags
ELEMENT_STATIC_IMAGE_T background = static_image(4096,  ORIGIN,  chain<handle>, nullptr, IMAGE_TRANSPARENT);
// clang-format on

// Both halves answer left and right clicks.
constexpr uint32_t FLAP_CLICKS = MOUSE_RIGHTSINGLE | MOUSE_LEFTSINGLE;

// The upper half raises the flaps a step, the lower half lowers them.
// clang-format off
MOUSERECT flap_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 40981),
    mouse_child({.box = {0, 0, 76, 60},  .cursor = CURSOR_DOWNARROW, .flags = FLAP_CLICKS, .event = EVENT_FLAPS_UP_STEP}),
    mouse_child({.box = {0, 62, 76, 60}, .cursor = CURSOR_UPARROW,   .flags = FLAP_CLICKS, .event = EVENT_FLAPS_DOWN_STEP}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

ELEMENT_ROUTINES(flaps, &background.header)

GAUGEHDR gauge_WISPFLAPS =
    gauge_header(GAUGE_HEADER_VERSION_2BC, "WISPFLAPS", 76, &background.header, flap_mouse, nullptr,
                 ELEMENT_ROUTINE_NAMES(flaps));

}  // namespace

MODULE_RECORDS(0, &gauge_WISPFLAPS)
