// The one way every module spells its records: element heads and bodies of
// the seven kinds, element chains, failure records, mouse areas, gauge
// headers, and the host's services. Each maker is a constexpr function over
// plain values, so a table written with them is still constant-initialised
// static data (no code runs at load, nothing is allocated); the tables stay
// mutable because the host writes into some of their fields.
//
// A gauge's tables read one record per row under an aligned column header.
// Where a record has several values of one type that could swap unnoticed
// (a string element's colours, font weight, character set and text flags; a
// mouse area's cursor, help, flags and event; a sprite's texture axes), the
// maker takes a struct written with designated initialisers.
#pragma once

#include "host/gauges.h"

// The host's service table, written by the host before any gauge code runs.
inline PANELS& host() { return *ImportTable.panels; }

// The element record of the kind the callback was named in.
template <typename Kind>
Kind& element_as(ELEMENT_HEADER* element) {
  return *reinterpret_cast<Kind*>(element);
}

// ---------------------------------------------------------------------------
// Variables and axes.

// A variable record the host looks up by token before the element's callback runs.
constexpr MODULE_VAR token_var(uint32_t token) { return {token, {}, nullptr, 0, 0}; }
// A variable record without a token: the module owns its value.
constexpr MODULE_VAR NO_VAR = token_var(0);

// One axis of a slider, moving image or sprite.
constexpr AXIS_SOURCE axis(MODULE_VAR source, ELEMENT_CALLBACK callback, double scale) {
  return {source, callback, scale};
}
constexpr AXIS_SOURCE NO_AXIS = axis(NO_VAR, nullptr, 0);

// A moving image's axis: the value range min .. max spans the strip's travel.
constexpr MOVING_AXIS moving_axis(AXIS_SOURCE source, double min, double max) {
  return {source, min, max};
}
constexpr MOVING_AXIS NO_MOVING_AXIS = moving_axis(NO_AXIS, 0, 0);

// A needle's value-to-point table with its row count taken from the table.
struct Scale {
  SCALE_POINT* rows;
  uint32_t count;
};
template <size_t N>
constexpr Scale scale_of(SCALE_POINT (&rows)[N]) {
  return {rows, uint32_t{N}};
}
// No table: the needle's value is its angle in degrees.
constexpr Scale NO_SCALE = {nullptr, 0};

// ---------------------------------------------------------------------------
// Failure records.

// The simulator's failure keys the modules hand to the host.
enum FailureKey : uint32_t {
  FAILURE_ENGINE = 2,  // engine instruments and the g-meter
  FAILURE_ALTIMETER = 3,
  FAILURE_ADF = 5,
  FAILURE_PITOT = 6,
  FAILURE_ATTITUDE = 8,
  FAILURE_COM = 9,
  FAILURE_COMPASS = 12,
  FAILURE_NAV1 = 14,
  FAILURE_NAV2 = 15,
  FAILURE_TRANSPONDER = 17,
  FAILURE_TURN = 18,  // turn needle and angle of attack
  FAILURE_STATIC_PORT = 19,
  FAILURE_PANEL_POWER = 20,  // lit displays, counters and lamps
  FAILURE_AVIONICS = 21,     // navigation pointers and annunciators
};

// One (key, action) row; the key's own type keeps the two from swapping.
constexpr FAILURE_RECORD on_failure(FailureKey key, uint32_t action) { return {key, action}; }
// Ends a list of failure records.
constexpr FAILURE_RECORD FAILURE_END = {0, 0};

// ---------------------------------------------------------------------------
// Elements. Every maker takes the head's columns first, in one order:
//   bitmap, position (a needle's pivot), [hub], layers, failure, flags,
// then the kind's own fields. `layers` is the null-ended list of elements
// drawn over this one (a chain<...> or nullptr); `failure` the failure
// records or nullptr.

constexpr PIXPOINT ORIGIN = {0, 0};

// The image-flag sets the tables use (the bits are in host/gauges.h).
constexpr uint32_t NO_IMAGE_FLAGS = 0;
constexpr uint32_t PLAIN_PICTURE = IMAGE_TRANSPARENT | IMAGE_ERASE;      // 0x3
constexpr uint32_t LAMP_PICTURE = PLAIN_PICTURE | IMAGE_NIGHT_LIT;       // 0x7
constexpr uint32_t FILTERED_PICTURE = PLAIN_PICTURE | IMAGE_FILTERED;    // 0x83
constexpr uint32_t GLOWING_PICTURE = PLAIN_PICTURE | IMAGE_GLOWING;      // 0x4003
constexpr uint32_t GLOWING_FILTERED = GLOWING_PICTURE | IMAGE_FILTERED;  // 0x4083
constexpr uint32_t HIDDEN_PICTURE = PLAIN_PICTURE | IMAGE_HIDDEN;        // 0x40000003
constexpr uint32_t HIDDEN_LAMP = LAMP_PICTURE | IMAGE_HIDDEN;            // 0x40000007

// clang-format off
constexpr ELEMENT_HEADER element_head(uint32_t kind, uint32_t bitmap, PIXPOINT position,
                                      PIXPOINT hub, ELEMENT_HEADER** layers,
                                      const FAILURE_RECORD* failure, uint32_t flags) {
  return {kind,   bitmap,  position, hub,   nullptr, nullptr, layers,
          failure, flags, nullptr,  nullptr};
}
// clang-format on

// The null-ended list of the elements drawn over another, bottom first.
template <auto&... Elements>
ELEMENT_HEADER* chain[] = {&Elements.header..., nullptr};

constexpr ELEMENT_STATIC_IMAGE_T static_image(uint32_t bitmap, PIXPOINT position,
                                              ELEMENT_HEADER** layers,
                                              const FAILURE_RECORD* failure, uint32_t flags) {
  return {element_head(ELEMENT_STATIC_IMAGE, bitmap, position, ORIGIN, layers, failure, flags)};
}

// max_degrees_per_tick 0: the needle turns as far as it must each update.
constexpr ELEMENT_NEEDLE_T needle(uint32_t bitmap, PIXPOINT pivot, PIXPOINT hub,
                                  ELEMENT_HEADER** layers, const FAILURE_RECORD* failure,
                                  uint32_t flags, MODULE_VAR source, ELEMENT_CALLBACK callback,
                                  Scale scale, double max_degrees_per_tick = 0) {
  return {element_head(ELEMENT_NEEDLE, bitmap, pivot, hub, layers, failure, flags),
          source,
          callback,
          scale.rows,
          scale.count,
          max_degrees_per_tick};
}

// Pictures are bitmap + 0 .. pictures - 1.
constexpr ELEMENT_ICON_T icon(uint32_t bitmap, PIXPOINT position, ELEMENT_HEADER** layers,
                              const FAILURE_RECORD* failure, uint32_t flags, MODULE_VAR source,
                              ELEMENT_CALLBACK callback, uint32_t pictures) {
  return {element_head(ELEMENT_ICON, bitmap, position, ORIGIN, layers, failure, flags), source,
          callback, pictures};
}

constexpr ELEMENT_SLIDER_T slider(uint32_t bitmap, PIXPOINT position, ELEMENT_HEADER** layers,
                                  const FAILURE_RECORD* failure, uint32_t flags, AXIS_SOURCE x,
                                  AXIS_SOURCE y) {
  return {element_head(ELEMENT_SLIDER, bitmap, position, ORIGIN, layers, failure, flags), x, y};
}

constexpr ELEMENT_MOVING_IMAGE_T moving_image(uint32_t bitmap, PIXPOINT position,
                                              ELEMENT_HEADER** layers,
                                              const FAILURE_RECORD* failure, uint32_t flags,
                                              MOVING_AXIS x, MOVING_AXIS y) {
  return {element_head(ELEMENT_MOVING_IMAGE, bitmap, position, ORIGIN, layers, failure, flags), x,
          y};
}

// How a sprite's texture sits and moves: centred on `center`, shifted along
// x and y, turned by rotation (degrees per unit), scaled by scale_x, scale_y.
struct SpriteTexture {
  PIXPOINT center;
  AXIS_SOURCE x;
  AXIS_SOURCE y;
  AXIS_SOURCE rotation;
  double scale_x;
  double scale_y;
};

constexpr ELEMENT_SPRITE_T sprite(uint32_t bitmap, PIXPOINT position, ELEMENT_HEADER** layers,
                                  const FAILURE_RECORD* failure, uint32_t flags,
                                  const SpriteTexture& texture) {
  return {element_head(ELEMENT_SPRITE, bitmap, position, ORIGIN, layers, failure, flags),
          texture.center,
          texture.x,
          texture.y,
          texture.rotation,
          texture.scale_x,
          texture.scale_y};
}

// Ends a string element's highlight list.
constexpr SEQ_RECORD HIGHLIGHT_END = {0, 0, 0};

// A string element's text: its box, length, format and highlight list.
struct StringText {
  PIXPOINT box;  // width, height
  uint32_t chars;
  const char* format;                // used by the host when there is no callback
  const SEQ_RECORD* highlight_list;  // ends at id 0; nullptr for none
};

// How a string element's text looks. Written with designated initialisers;
// colours are Windows colour values 0x00BBGGRR.
struct TextStyle {
  uint32_t foreground;
  uint32_t background;
  uint32_t highlight;
  const char* font;
  uint32_t weight;
  uint32_t char_set;
  uint32_t draw_text_flags;
};

// Up to three source variables; the ones left out have no token.
struct StringSources {
  MODULE_VAR var[STRING_MAX_SOURCES];
};

// A string element has no bitmap and no hub.
constexpr ELEMENT_STRING_T string_element(PIXPOINT position, ELEMENT_HEADER** layers,
                                          const FAILURE_RECORD* failure, uint32_t flags,
                                          StringSources sources, ELEMENT_CALLBACK callback,
                                          StringText text, const TextStyle& style) {
  return {element_head(ELEMENT_STRING, 0, position, ORIGIN, layers, failure, flags),
          {sources.var[0], sources.var[1], sources.var[2]},
          callback,
          text.box,
          text.chars,
          text.format,
          style.foreground,
          style.background,
          style.highlight,
          style.font,
          style.weight,
          style.char_set,
          style.draw_text_flags,
          text.highlight_list,
          nullptr};
}

// ---------------------------------------------------------------------------
// Mouse areas.

// An empty box: a parent covering the whole gauge.
constexpr PIXBOX WHOLE_GAUGE = {0, 0, 0, 0};

// Areas that act on every click and again on each repeat while held.
constexpr uint32_t MOUSE_STEPPING = MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;

// A parent area; its help id is the tooltip over it.
constexpr MOUSERECT mouse_parent(PIXBOX box, uint32_t help) {
  return {MOUSE_RECT_PARENT, box, CURSOR_NONE, help, 0, 0, nullptr};
}

// A child area, its box relative to its parent's. The host sends `event`
// when there is no function. Written with designated initialisers.
// clang-format off
struct MouseChild {
  PIXBOX box;
  uint32_t cursor = CURSOR_NONE;
  uint32_t help = 0;
  uint32_t flags = 0;
  uint32_t event = 0;
  MOUSE_FUNCTION function = nullptr;
};
constexpr MOUSERECT mouse_child(const MouseChild& child) {
  return {MOUSE_RECT_CHILD, child.box, child.cursor, child.help,
          child.flags,      child.event, child.function};
}
// clang-format on

// A tooltip record right behind a parent gives the parent's tooltip.
constexpr MOUSERECT mouse_tooltip(uint32_t help) {
  return {MOUSE_RECT_TOOLTIP, WHOLE_GAUGE, CURSOR_NONE, help, 0, 0, nullptr};
}

// Closes the innermost open parent area.
constexpr MOUSERECT MOUSE_END_PARENT = {
    MOUSE_RECT_END_PARENT, WHOLE_GAUGE, CURSOR_NONE, 0, 0, 0, nullptr};
// Ends a mouse list.
constexpr MOUSERECT MOUSE_END_LIST = {MOUSE_RECT_EOL, WHOLE_GAUGE, CURSOR_NONE, 0, 0, 0, nullptr};

// A mouse list that only shows a tooltip over the box.
template <uint32_t HELP, PIXBOX BOX = WHOLE_GAUGE>
MOUSERECT tooltip_mouse[] = {mouse_parent(BOX, HELP), MOUSE_END_PARENT, MOUSE_END_LIST};

// ---------------------------------------------------------------------------
// Gauge headers.

// The seven service routines of a header, in GAUGEHDR order (see
// host/element_routines.h); none for a gauge whose elements the host handles.
struct ServiceRoutines {
  QUERY_ROUTINE query = nullptr;
  INSTALL_ROUTINE install = nullptr;
  INITIALIZE_ROUTINE initialize = nullptr;
  UPDATE_ROUTINE update = nullptr;
  GENERATE_ROUTINE generate = nullptr;
  DRAW_ROUTINE draw = nullptr;
  KILL_ROUTINE kill = nullptr;
};

// clang-format off
constexpr GAUGEHDR gauge_header(uint32_t version, const char* name, uint32_t size_mm,
                                ELEMENT_HEADER* first_element, MOUSERECT* mouse,
                                GAUGE_CALLBACK callback, ServiceRoutines routines = {}) {
  return {version,          name,           first_element,    routines.query,
          routines.install, routines.initialize, routines.update, routines.generate,
          routines.draw,    routines.kill,  size_mm,          mouse,
          callback,         0,              nullptr};
}
// clang-format on

// A version 0x320 gauge: the host handles its elements and mouse list.
constexpr GAUGEHDR gauge_320(const char* name, uint32_t size_mm, ELEMENT_HEADER* first_element,
                             MOUSERECT* mouse, GAUGE_CALLBACK callback) {
  return gauge_header(GAUGE_HEADER_VERSION_320, name, size_mm, first_element, mouse, callback);
}
