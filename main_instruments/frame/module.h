// Module state of the main instrument module that crosses gauges. The
// catalogue is frame/linkage.cpp; each gauge's tables sit beside its logic.
#pragma once

#include <stdint.h>

// Radio altimeter power: toggled by the radio altimeter's button, read by its
// display and callouts and by the attitude director. Off at load.
extern uint32_t radio_altimeter_power;

// NAV 1 receiver power of the radio stack: set by its NAV 1 power switch, read
// by the marker lights (dark while NAV 1 is off). Off at load.
extern uint32_t nav1_power;
