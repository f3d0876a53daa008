// The module's exported records and its catalogue: the one place that names
// the supplementary module's gauges, in the order panel files know them by.
#include "host/element_routines.h"
#include "host/module_records.h"
#include "supplementary/frame/module.h"
#include "supplementary/sound/sound_player.h"

// ORDER: the published catalogue order.
// clang-format off
#define TARNEL_CATALOGUE(GAUGE) \
  GAUGE(AP)                     \
  GAUGE(AP_OPEN)                \
  GAUGE(AP_ENGAGED)             \
  GAUGE(AP_YOKE_TOGGLE)         \
  GAUGE(GPS_OPEN)               \
  GAUGE(PILOT_TOGGLE)           \
  GAUGE(RT_START_PANEL)         \
  GAUGE(RT_THROTTLE_QUAD)       \
  GAUGE(LOW_OIL_PRESS)          \
  GAUGE(SERVER)                 \
  GAUGE(ALT_ALERT)              \
  GAUGE(DEBUG)
// clang-format on

// Each gauge's header is defined in its own file as gauge_<NAME>.
#define DECLARE_GAUGE(NAME) extern GAUGEHDR gauge_##NAME;
#define LIST_GAUGE(NAME) &gauge_##NAME,
TARNEL_CATALOGUE(DECLARE_GAUGE)

namespace {

// The simulator loads the module from its own folder, so the current
// directory at load is where the sound folder lies.
void GAUGE_CALL module_init() {
  fill_sound_folder();
  if (SoundReady) return;
  sound_set_up();
}

void GAUGE_CALL module_deinit() {
  if (SoundReady) sound_shut_down();
}

}  // namespace

extern "C" {
GAUGE_EXPORT constinit IMPORT_TABLE ImportTable = {IMPORT_TABLE_KEYWORD, nullptr, 0, nullptr};
GAUGE_EXPORT constinit auto Linkage =
    gauges_linkage(0x900, module_init, module_deinit, {TARNEL_CATALOGUE(LIST_GAUGE)});
}

#undef DECLARE_GAUGE
#undef LIST_GAUGE

// The seven shared service routines work on the first catalogued gauge's elements.
ELEMENT_ROUTINES(tarnel, Linkage.gauges[0]->elements_list)
