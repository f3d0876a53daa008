// Module-wide state with its start values, the variable conversions and the
// element chain walk.
#include "supplementary/frame/module.h"

char SoundFolder[SOUND_FOLDER_CAPACITY] = "";
uint32_t SoundReady = 0;
int32_t PendingSound = 0;
double T_ALT = 0;
double MDA_ALT = 200;
int32_t AltSelector = 1;
double RA = 0;
int32_t mda_alt_flash = 0;
int32_t snd_appr_min_fl = 0;
int32_t Volume = 100;
int32_t LeverState[ENGINE_COUNT] = {LEVER_FREE, LEVER_FREE, LEVER_FREE, LEVER_FREE};

namespace {

struct Conversion {
  uint32_t token;
  double factor;  // module units per simulator unit
};

// clang-format off
// token  factor                 read as
constexpr Conversion conversions[] = {
    {64,  3.2 / 65536},          // Mach number
    {65,  0.7689468503937007},   // vertical speed, feet per minute
    {551, 0.5924837511331251},   // airspeed, knots (from feet per second)
    {562, 0.006944444444444444}, // oil pressure of engine 1, psi
    {572, 0.006944444444444444}, // engine 2
    {582, 0.006944444444444444}, // engine 3
    {592, 0.006944444444444444}, // engine 4
    {614, 3.2808399},            // radio altitude, feet (from metres)
};
// clang-format on

double factor_of(uint32_t token) {
  for (const Conversion& c : conversions)
    if (c.token == token) return c.factor;
  return 1.0;
}

}  // namespace

void fill_sound_folder() {
  if (SoundFolder[0] != '\0') return;
  if (!platform().current_directory(SoundFolder, SOUND_FOLDER_CAPACITY)) SoundFolder[0] = '\0';
  SoundFolder[SOUND_FOLDER_CAPACITY - 1] = '\0';
}

double read_var(uint32_t token) {
  MODULE_VAR var = token_var(token);
  host().lookup_var(&var);
  // Stored as a double, so that a converted reading compares the same
  // whatever precision the host's x87 unit works at: 1584 reads as exactly 11 psi.
  volatile double value = var.var_value.n * factor_of(token);
  return value;
}

int32_t truncated(double value) {
  if (!(value > -2147483648.0)) return value < 0 ? INT32_MIN : 0;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

void send_event(uint32_t event_id, uint32_t value) { host().trigger_key_event(event_id, value); }

ELEMENT_HEADER* chain_element(GAUGEHDR* gauge, uint32_t n) {
  ELEMENT_HEADER* element = gauge ? gauge->elements_list : nullptr;
  for (uint32_t step = 0; element && step < n; ++step)
    element = element->next_element ? element->next_element[0] : nullptr;
  return element;
}

void ShowElementIf(GAUGEHDR* gauge, uint32_t n, bool shown) {
  show_element_if(chain_element(gauge, n), shown);
}

void chain_elements(GAUGEHDR* gauge, ELEMENT_HEADER** elements, uint32_t count) {
  ELEMENT_HEADER* element = gauge ? gauge->elements_list : nullptr;
  for (uint32_t n = 0; n < count; ++n) {
    elements[n] = element;
    element = element && element->next_element ? element->next_element[0] : nullptr;
  }
}

void show_element_if(ELEMENT_HEADER* element, bool shown) {
  if (!element) return;
  if (shown)
    element->image_flags &= ~IMAGE_HIDDEN;
  else
    element->image_flags |= IMAGE_HIDDEN;
}
