// One gauge definition serving any of the four engines. The panel places the
// gauge once per engine with the engine's digit in the parameter text ("1" to
// "4"); at install the callback moves every simulator token, key event and
// tooltip id of that placement's tables on to the chosen engine.
#pragma once

#include "host/gauges.h"

// Gauge callback: acts at install only. The placement's own copies of its
// element tree and mouse list, reached through the header, start from the
// engine-1 values and are shifted in place; engine 1, no digit and no
// parameter text leave them as they are.
void GAUGE_CALL engine_instance_callback(GAUGEHDR* gauge, int32_t service_id, uintptr_t extra);
