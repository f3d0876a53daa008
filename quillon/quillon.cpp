// quillon: a button that toggles panel window 43 and flips its two-state
// picture with each click. The state does not follow the window when
// something else opens or closes it.
#include "host/element_routines.h"
#include "host/module_records.h"
#include "host/table_shapes.h"

namespace {

enum : uint32_t { BUTTON_WINDOW = 43 };

// The button state, 0.0 or 1.0, lives in the icon's own variable: with no
// token the host never refreshes it and shows the module's value.
// clang-format off
//                           bitmap position layers   failure  flags         source  callback pictures
ELEMENT_ICON_T button = icon(8192,  ORIGIN,  nullptr, nullptr, LAMP_PICTURE, NO_VAR, nullptr, 2);
//                                               bitmap position layers         failure  flags
ELEMENT_STATIC_IMAGE_T background = static_image(4096,  ORIGIN,  chain<button>, nullptr, PLAIN_PICTURE);
// clang-format on

int32_t GAUGE_CALL press_button(MOUSE_POINT* point, uint32_t) {
  ELEMENT_HEADER* root = point && point->gauge ? point->gauge->elements_list : nullptr;
  if (root && root->next_element && root->next_element[0]) {
    VAR_VALUE& state = element_as<ELEMENT_ICON_T>(root->next_element[0]).source_var.var_value;
    state.n += 1.0;
    if (state.n == 2.0) state.n = 0.0;
  }
  return host().panel_window_toggle(BUTTON_WINDOW);
}

// clang-format off
MOUSERECT button_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_child({.box = {3, 12, 103, 105}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = press_button}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

extern GAUGEHDR gauge_quillon;
ELEMENT_AND_MOUSE_ROUTINES(button, &background.header, button_mouse, &gauge_quillon)

GAUGEHDR gauge_quillon = gauge_header(GAUGE_HEADER_VERSION_262, "quillon", 100, &background.header,
                                      nullptr, nullptr, ELEMENT_ROUTINE_NAMES(button));

}  // namespace

MODULE_RECORDS(0, &gauge_quillon)
