// SERVER: an invisible gauge that runs the module's sound work every update:
// the flight values the callouts read, the sound player's tick and the gear
// sounds, and the key-event listener while it is connected.
#include "supplementary/frame/module.h"

namespace {

// A radio altimeter reads 5 ft above the wheels on the ground.
constexpr double RADIO_ALTITUDE_OFFSET = 5.0;  // feet

void GAUGE_CALL server_callback(GAUGEHDR*, int32_t service, uintptr_t) {
  if (service == SERVICE_PRE_UPDATE) RA = read_var(TOKEN_RADIO_ALTITUDE) - RADIO_ALTITUDE_OFFSET;
}

// clang-format off
//                                           bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T nothing = static_image(0,     ORIGIN,  nullptr, nullptr, 0);
// clang-format on

}  // namespace

GAUGEHDR gauge_SERVER = tarnel_gauge("SERVER", 300, &nothing.header, nullptr, server_callback);
