// LOW_OIL_PRESS: one lamp per engine, lit while its oil pressure is below 11 psi.
#include "supplementary/frame/module.h"

namespace {

constexpr double LOW_OIL_PRESSURE = 11.0;  // psi; exactly 11 is not low

// Engine e's (0..3) lamp is element e + 1 of the chain.
constexpr uint32_t lamp_element(uint32_t engine) { return 1 + engine; }

void GAUGE_CALL low_oil_callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
  if (service != SERVICE_PRE_UPDATE) return;
  for (uint32_t e = 0; e < ENGINE_COUNT; ++e)
    ShowElementIf(gauge, lamp_element(e), read_var(TOKEN_OIL_PRESSURE[e]) < LOW_OIL_PRESSURE);
}

// One chain, written from the top (engine 4's lamp) down to the panel.
// clang-format off
//                           bitmap  position  layers         failure  flags           source  callback  pictures
ELEMENT_ICON_T lamp_4 = icon(9984,   {69, 3},  nullptr,       nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T lamp_3 = icon(9984,   {48, 3},  chain<lamp_4>, nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T lamp_2 = icon(9984,   {22, 3},  chain<lamp_3>, nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
ELEMENT_ICON_T lamp_1 = icon(9984,   {1, 3},   chain<lamp_2>, nullptr, HIDDEN_PICTURE, NO_VAR, nullptr,  1);
//                                          bitmap  position  layers         failure  flags
ELEMENT_STATIC_IMAGE_T panel = static_image(9864,   ORIGIN,   chain<lamp_1>, nullptr, NO_IMAGE_FLAGS);
// clang-format on

}  // namespace

GAUGEHDR gauge_LOW_OIL_PRESS =
    tarnel_gauge("LOW_OIL_PRESS", 300, &panel.header, nullptr, low_oil_callback);
