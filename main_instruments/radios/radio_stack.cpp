// The radio stack: one panel with, top to bottom, the COM radio (serving COM 1
// or COM 2 by its selector, with a mode and a channel number), NAV 1 and NAV 2,
// the transponder and the ADF. Windows show the simulator's own frequencies as
// text; tuning knobs and window halves send the simulator's tuning events
// within the band limits (radio_rules.h), and the knob pointers follow the
// tuned values. Each section keeps its own power or selector state: a section
// that is off covers its window and ignores its tuning controls. The
// simulator's radios themselves are never switched. Knobs and switches click
// through the stack's own sound device; without sound they work silently.
//
// Each section's state, callbacks, elements and mouse areas sit together in
// its own file; this one starts the sections, draws them in one chain and
// puts their areas in one mouse list.
#include "main_instruments/radios/radio_adf.h"
#include "main_instruments/radios/radio_com.h"
#include "main_instruments/radios/radio_nav.h"
#include "main_instruments/radios/radio_panel.h"
#include "main_instruments/radios/radio_transponder.h"

namespace {

enum : uint32_t {
  HELP_COM = 41255,
  HELP_NAV1 = 42752,
  HELP_NAV2 = 42754,
  HELP_TRANSPONDER = 42762,
  HELP_ADF = 42761,
};

void refresh_decoded() {
  decode_com(com1, TOKEN_COM1);
  decode_nav(NAV1);
  decode_nav(NAV2);
  decode_transponder();
  decode_adf();
  decode_com(com2, TOKEN_COM2);
}

// The simulator starts from known identifier settings: both NAV identifiers
// off, the ADF's off while it is heard, then both NAV identifiers off once
// more. The simulator sees exactly this order and count at every install.
void send_identifiers_off() {
  send_nav_identifiers_off();
  if (token_value(TOKEN_ADF_IDENT) > 0) send(EVENT_ADF_IDENT_OFF);
  send_nav_identifiers_off();
}

void install(uintptr_t resources) {
  reset_nav();
  reset_transponder();
  reset_adf();
  reset_com();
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

// Each element is drawn over the one before it, from the COM section's
// channel window up to NAV 1's cover; the background is the gauge's first
// element and holds them all. The covers have one picture.
constexpr ELEMENT_HEADER** background_layers =
    chain<WITH_CHANNEL(channel_window, channel_knob_needle, ) com_khz, com_units, com_tens,
          fixed_knob_needle, mode_window, selector_window, com2_window, com1_window, selector_knob,
          mode_knob, com_lamp_icon, WITH_CHANNEL(channel_cover, ) frequency_cover, adf_tenths,
          adf_units, adf_tens, adf_hundreds, adf_window, adf_mode_knob, adf_lamp, adf_cover,
          transponder_units, transponder_tens, transponder_hundreds, transponder_thousands,
          transponder_window, transponder_mode_knob, transponder_lamp, transponder_cover,
          nav_khz_needle<NAV2>, nav_mhz_needle<NAV2>, nav_window<NAV2>, nav_switch<NAV2>,
          nav_lamp<NAV2>, nav_cover<NAV2>, nav_khz_needle<NAV1>, nav_mhz_needle<NAV1>,
          nav_window<NAV1>, nav_switch<NAV1>, nav_lamp<NAV1>, nav_cover<NAV1>>;
// clang-format off
//                                               bitmap position layers             failure  flags
ELEMENT_STATIC_IMAGE_T background = static_image(4280,  ORIGIN,  background_layers, nullptr, PLAIN_PICTURE);
// clang-format on

// The section help areas come first so that their help shows over every
// control of the section; controls are in gauge pixels. The whole-gauge
// parent that opens the list holds them all.
// clang-format off
constexpr MOUSERECT help_areas[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_parent({0, 0, 400, 310}, HELP_COM),           MOUSE_END_PARENT,
    mouse_parent({0, 314, 200, 165}, HELP_NAV1),        MOUSE_END_PARENT,
    mouse_parent({200, 314, 200, 165}, HELP_NAV2),      MOUSE_END_PARENT,
    mouse_parent({0, 482, 400, 130}, HELP_TRANSPONDER), MOUSE_END_PARENT,
    mouse_parent({0, 615, 400, 125}, HELP_ADF),         MOUSE_END_PARENT,
};
// clang-format on
constexpr MOUSERECT list_end[] = {MOUSE_END_PARENT, MOUSE_END_LIST};

auto radio_stack_mouse =
    mouse_list(help_areas, com_mouse, nav_mouse<NAV1>, nav_mouse<NAV2>, transponder_mouse,
               adf_mouse, WITH_CHANNEL(channel_mouse, ) list_end);

}  // namespace

GAUGEHDR gauge_Radio_Stack =
    gauge_320("Radio_Stack", 100, &background.header, radio_stack_mouse.rows, radio_stack_callback);

#undef WITH_CHANNEL
