// SERVER: an invisible gauge that runs the module's sound work every update:
// the flight values the callouts read, the sound player's effect tick, the
// callouts and the gear sounds, and the key-event listener while it is
// connected.
#include "supplementary/alerts/callouts.h"
#include "supplementary/frame/module.h"
#include "supplementary/sound/sound_player.h"

namespace {

// A radio altimeter reads 5 ft above the wheels on the ground.
constexpr double RADIO_ALTITUDE_OFFSET = 5.0;  // feet

// ORDER: the readings first. Then, once the sound set-up has run, the effect
// the other gauges requested since the last update plays before a callout is
// looked for, and the callouts re-arm after it. The gear sounds come last:
// what they request plays at the next update.
void update() {
  FlightReadings flight = {};
  flight.vertical_speed = read_var(TOKEN_VERTICAL_SPEED);
  RA = read_var(TOKEN_RADIO_ALTITUDE) - RADIO_ALTITUDE_OFFSET;
  flight.airspeed = read_var(TOKEN_AIRSPEED);
  if (SoundReady) {
    effect_tick();
    callout_tick(flight.vertical_speed);
    callout_rearm(flight.airspeed);
  }
  gear_sounds(flight);
}

void GAUGE_CALL server_callback(GAUGEHDR*, int32_t service, uintptr_t) {
  switch (service) {
    case SERVICE_PRE_UPDATE: update(); break;
    case SERVICE_CONNECT_TO_WINDOW: key_listener_on(); break;
    case SERVICE_DISCONNECT: key_listener_off(); break;
    default: break;
  }
}

// clang-format off
//                                           bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T nothing = static_image(0,     ORIGIN,  nullptr, nullptr, NO_IMAGE_FLAGS);
// clang-format on

}  // namespace

GAUGEHDR gauge_SERVER = tarnel_gauge("SERVER", 300, &nothing.header, nullptr, server_callback);
