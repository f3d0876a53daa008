// Helpers of the main instrument module on top of the shared table
// vocabulary (host/table_shapes.h): reading other simulator variables from
// inside a callback, icon values, showing and hiding.
#pragma once

#include "host/table_shapes.h"
#include "main_instruments/frame/module.h"

// Another simulator variable, looked up now.
inline VAR_VALUE token_lookup(uint32_t token) {
  MODULE_VAR var = token_var(token);
  host().lookup_var(&var);
  return var.var_value;
}
inline double token_value(uint32_t token) { return token_lookup(token).n; }
// The integer an integer-valued variable delivers in its low 32 bits.
inline int32_t token_integer(uint32_t token) { return token_lookup(token).o; }

// Icon values: the one picture, or none.
constexpr double ICON_SHOWN = 0.0;
constexpr double ICON_NONE = -1.0;
inline double icon_shown_if(bool shown) { return shown ? ICON_SHOWN : ICON_NONE; }
// The value of an icon's own variable, looked up by the host for this update.
inline double icon_source_value(ELEMENT_HEADER* element) {
  return element_as<ELEMENT_ICON_T>(element).source_var.var_value.n;
}

inline void set_hidden(ELEMENT_HEADER* element, bool hidden) {
  if (hidden)
    element->image_flags |= IMAGE_HIDDEN;
  else
    element->image_flags &= ~IMAGE_HIDDEN;
}

// A compass card's texture: centred on `centre` and turned by the heading
// token's degrees, neither shifted nor scaled.
constexpr SpriteTexture card_texture(PIXPOINT centre, uint32_t heading_token) {
  return {.center = centre,
          .x = NO_AXIS,
          .y = NO_AXIS,
          .rotation = axis(token_var(heading_token), nullptr, 1.0),
          .scale_x = 1.0,
          .scale_y = 1.0};
}
