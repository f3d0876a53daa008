// DEBUG: a readout for tuning the alerter and the callouts: the minimum
// descent altitude, the radio altitude, the target altitude, the minimums
// light's remaining flashes and the 100-above latch, one per line in yellow
// on the panel's text surface.
#include "supplementary/frame/module.h"
#include "supplementary/text/text_surface.h"

namespace {

constexpr TextSurfaceDesign readout_design = {330, 310, 0x0072bd61};
constexpr PlatformTextStyle readout_style = {"Arial", 14, 0xffffff00, false};

// Each line starts at x = 0 of the design, this far below the previous one.
constexpr float LINE_PITCH = 15;

// The lines as last written, each formatted again only when its value changes.
RememberedNumber mda_line = {"MDA_ALT=%.0f"};
RememberedNumber radio_altitude_line = {"RA=%.0f"};
RememberedNumber target_line = {"T_ALT=%.0f"};
RememberedNumber flashes_line = {"mda_alt_flash=%d"};
RememberedNumber latch_line = {"snd_appr_min_fl=%d"};

void write_readout(PlatformCanvas* canvas) {
  const TextNumber* lines[] = {
      &remembered_number(mda_line, MDA_ALT),
      &remembered_number(radio_altitude_line, RA),
      &remembered_number(target_line, T_ALT),
      &remembered_number(flashes_line, mda_alt_flash),
      &remembered_number(latch_line, snd_appr_min_fl),
  };
  float y = 0;
  for (const TextNumber* line : lines) {
    platform().canvas_text(canvas, line->text, &readout_style, {0, y, 0, 0});
    y += LINE_PITCH;
  }
}

void GAUGE_CALL debug_callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
  text_surface_service(gauge, service, readout_design, write_readout);
}

// The readout's one area does nothing but show the hand.
int32_t GAUGE_CALL ignore_click(MOUSE_POINT*, uint32_t) { return 0; }

// clang-format off
//                                                    bitmap position  layers                  failure  flags
ELEMENT_STATIC_IMAGE_T readout_surface = static_image(4374,  {20, 38}, nullptr,                nullptr, IMAGE_DRAWING_SURFACE | IMAGE_NIGHT_LIT);
ELEMENT_STATIC_IMAGE_T panel =           static_image(4372,  ORIGIN,   chain<readout_surface>, nullptr, IMAGE_TRANSPARENT);
// clang-format on

// clang-format off
MOUSERECT readout_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_child({.box = {130, 130, 100, 100}, .cursor = CURSOR_HAND, .flags = MOUSE_LEFTSINGLE, .function = ignore_click}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_DEBUG = tarnel_gauge("DEBUG", 312, &panel.header, readout_mouse, debug_callback);
