// The autopilot's small gauges: the engaged light, the disconnect button on
// the yoke, and three buttons that open panel windows (the autopilot panel's,
// the GPS's, and the pilot's pair of views).
#include "supplementary/frame/module.h"

namespace {

enum : uint32_t {
  EVENT_YOKE_DISCONNECT = 65791,
  WINDOW_AUTOPILOT = 5001,
  WINDOW_GPS = 225,
  WINDOW_PILOT_FIRST = 251,  // toggled first, then WINDOW_PILOT_SECOND
  WINDOW_PILOT_SECOND = 250,
};

// Updates the yoke button stays pressed after a click.
constexpr int32_t YOKE_BUTTON_SHOWN = 18;

// Module state, from this value at every load: updates left to show the
// pressed yoke button.
int32_t YokeButtonTimer = 0;

bool engaged() { return read_var(TOKEN_AUTOPILOT_MASTER) > 0; }

void GAUGE_CALL engaged_light_callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
  if (service == SERVICE_PRE_UPDATE) ShowElementIf(gauge, 0, engaged());
}

void GAUGE_CALL yoke_button_callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
  if (service != SERVICE_PRE_UPDATE) return;
  ShowElementIf(gauge, 0, YokeButtonTimer > 0);
  if (YokeButtonTimer > 0) --YokeButtonTimer;
}

int32_t GAUGE_CALL yoke_button(MOUSE_POINT*, uint32_t) {
  if (!engaged()) return 0;
  send_event(EVENT_YOKE_DISCONNECT);
  YokeButtonTimer = YOKE_BUTTON_SHOWN;
  return 0;
}

template <uint32_t WINDOW>
int32_t GAUGE_CALL open_window(MOUSE_POINT*, uint32_t) {
  host().panel_window_toggle(WINDOW);
  return 0;
}

int32_t GAUGE_CALL pilot_windows(MOUSE_POINT*, uint32_t) {
  host().panel_window_toggle(WINDOW_PILOT_FIRST);
  host().panel_window_toggle(WINDOW_PILOT_SECOND);
  return 0;
}

// The light and the pressed button start hidden.

// clang-format off
//                                                  bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T engaged_light = static_image(9826,  ORIGIN,  nullptr, nullptr, HIDDEN_PICTURE);
ELEMENT_STATIC_IMAGE_T yoke_pressed =  static_image(9828,  ORIGIN,  nullptr, nullptr, HIDDEN_PICTURE);
ELEMENT_STATIC_IMAGE_T ap_button =     static_image(9824,  ORIGIN,  nullptr, nullptr, NO_IMAGE_FLAGS);
ELEMENT_STATIC_IMAGE_T gps_button =    static_image(9830,  ORIGIN,  nullptr, nullptr, NO_IMAGE_FLAGS);
ELEMENT_STATIC_IMAGE_T pilot_button =  static_image(9832,  ORIGIN,  nullptr, nullptr, NO_IMAGE_FLAGS);
// clang-format on

// One button area per gauge.
template <MOUSE_FUNCTION FUNCTION, PIXBOX BOX>
MOUSERECT button_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_child(
        {.box = BOX, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = FUNCTION}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};

constexpr PIXBOX YOKE_BUTTON_BOX = {0, 0, 33, 47};
constexpr PIXBOX WINDOW_BUTTON_BOX = {7, 7, 35, 35};

}  // namespace

// clang-format off
GAUGEHDR gauge_AP_OPEN =        tarnel_gauge("AP_OPEN",        200, &ap_button.header,     button_mouse<open_window<WINDOW_AUTOPILOT>, WINDOW_BUTTON_BOX>, nullptr);
GAUGEHDR gauge_AP_ENGAGED =     tarnel_gauge("AP_ENGAGED",     300, &engaged_light.header, nullptr,                                                     engaged_light_callback);
GAUGEHDR gauge_AP_YOKE_TOGGLE = tarnel_gauge("AP_YOKE_TOGGLE", 300, &yoke_pressed.header,  button_mouse<yoke_button, YOKE_BUTTON_BOX>,                  yoke_button_callback);
GAUGEHDR gauge_GPS_OPEN =       tarnel_gauge("GPS_OPEN",       200, &gps_button.header,    button_mouse<open_window<WINDOW_GPS>, WINDOW_BUTTON_BOX>,       nullptr);
GAUGEHDR gauge_PILOT_TOGGLE =   tarnel_gauge("PILOT_TOGGLE",   300, &pilot_button.header,  button_mouse<pilot_windows, WINDOW_BUTTON_BOX>,             nullptr);
// clang-format on
