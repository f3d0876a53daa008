// ALT_ALERT: the altitude alerter. The crew sets a target altitude and a
// minimum descent altitude with two knobs and a selector; the gauge writes
// both as digits on its text surface, asks for the Altitude call within
// 1000 ft of the target, the Approaching call within 200 ft and the
// Deviation call when the aircraft strays more than 300 ft after capture,
// and lights the minimums lamp on the approach to the minimum descent
// altitude and flashes it after the minimums call. Its calls wait in
// PendingSound until the SERVER gauge plays them.
#include "supplementary/frame/module.h"
#include "supplementary/sound/sound_player.h"
#include "supplementary/text/text_surface.h"

namespace {

enum : uint32_t {
  MINIMUMS_LIGHT_ELEMENT = 2,
  ALERTER_WINDOW = 4000,  // the panel window the face's left button opens and closes
};

// Feet.
constexpr double T_ALT_MAX = 50000;
constexpr double MDA_ALT_MAX = 15000;
constexpr double ARMING_FLOOR = 1000;        // below it the alerter does not arm
constexpr double ALERT_BAND = 1000;          // the Altitude call, either side of the target
constexpr double CAPTURE_BAND = 200;         // the Approaching call; a deviation ends inside it
constexpr double DEVIATION_BAND = 300;       // after capture, further than this is a deviation
constexpr double DEVIATION_GIVE_UP = 1100;   // a deviation this far no longer counts
constexpr double MINIMUMS_LIGHT_BAND = 210;  // the light burns this far above minimums
// Nose gear position above which the gear counts as extended.
constexpr double NOSE_GEAR_DOWN = 16000;

// Knob steps by the click that made them: exactly a left or a right click;
// repeats and drags carry other bits and change nothing.
constexpr double SMALL_STEP = 100;   // left click
constexpr double LARGE_STEP = 1000;  // right click

constexpr int32_t ALERT_STATES = 4;
int32_t AltAlertState = 0;  // 0 armed, 1 Altitude called, 2 captured, 3 deviated
int32_t FlashPhase = 0;     // 0..17, one step per simulator tick
double last_tick = -999;
constexpr int32_t FLASH_PHASES = 18;

// What the state machine looks at in one update.
struct Flight {
  double altitude;   // feet
  double nose_gear;  // 0 up .. 16383 down
  double target;     // T_ALT, feet
};

bool arms(const Flight& f) {
  return f.nose_gear == 0 && f.altitude >= ARMING_FLOOR && f.altitude > f.target - ALERT_BAND &&
         f.altitude < f.target + ALERT_BAND;
}
bool below_floor(const Flight& f) { return f.altitude < ARMING_FLOOR; }
bool gear_not_up(const Flight& f) { return f.nose_gear > 0; }
bool within_capture(const Flight& f) {
  return f.altitude > f.target - CAPTURE_BAND && f.altitude < f.target + CAPTURE_BAND;
}
bool captures(const Flight& f) { return within_capture(f) && f.nose_gear == 0; }
bool deviates(const Flight& f) {
  return f.altitude < f.target - DEVIATION_BAND || f.altitude > f.target + DEVIATION_BAND;
}
bool strays_far(const Flight& f) {
  return f.altitude < f.target - DEVIATION_GIVE_UP || f.altitude > f.target + DEVIATION_GIVE_UP;
}

struct AlertRule {
  int32_t state;
  bool (*holds)(const Flight&);
  int32_t next;
  int32_t sound;
};

// ORDER: within a state, the order its conditions are tested in; the first
// that holds moves the alerter.
// clang-format off
// state condition       next sound
constexpr AlertRule alert_rules[] = {
    {0,    arms,           1,   SOUND_ALTITUDE},
    {1,    below_floor,    0,   SOUND_NONE},
    {1,    gear_not_up,    0,   SOUND_NONE},
    {1,    captures,       2,   SOUND_APPROACHING},
    {2,    deviates,       3,   SOUND_DEVIATION},
    {3,    within_capture, 0,   SOUND_NONE},
    {3,    strays_far,     0,   SOUND_NONE},
};
// clang-format on

constexpr bool rules_grouped_by_state() {
  int32_t previous = 0;
  for (const AlertRule& rule : alert_rules) {
    if (rule.state < previous || rule.next < 0 || rule.next >= ALERT_STATES) return false;
    previous = rule.state;
  }
  return previous < ALERT_STATES;
}
static_assert(rules_grouped_by_state(), "rules in state order, moving to known states");

void step_alerter(const Flight& flight) {
  for (const AlertRule& rule : alert_rules) {
    if (rule.state != AltAlertState || !rule.holds(flight)) continue;
    AltAlertState = rule.next;
    if (rule.sound != SOUND_NONE) PendingSound = rule.sound;
    break;
  }
  // With the gear extended every alert is over; the alerter arms again.
  if (AltAlertState != 0 && flight.nose_gear > NOSE_GEAR_DOWN) AltAlertState = 0;
}

void advance_flash_phase() {
  double tick = read_var(TOKEN_TICK);
  if (tick == last_tick) return;
  last_tick = tick;
  FlashPhase = (FlashPhase + 1) % FLASH_PHASES;
}

// Steady from 210 ft above minimums until the 100-above call; after the
// minimums call, shown in the updates on every fourth phase until the
// flashes are used up. Each flash shown is used up.
bool show_minimums_light() {
  if (snd_appr_min_fl == 0 && RA >= MDA_ALT && RA <= MDA_ALT + MINIMUMS_LIGHT_BAND) return true;
  bool flash_phase = FlashPhase == 0 || FlashPhase == 4 || FlashPhase == 8 || FlashPhase == 12;
  if (mda_alt_flash > 0 && flash_phase) {
    --mda_alt_flash;
    return true;
  }
  return false;
}

void update_alerter(GAUGEHDR* gauge) {
  advance_flash_phase();
  Flight flight{read_var(TOKEN_ALTITUDE), read_var(TOKEN_NOSE_GEAR), T_ALT};
  step_alerter(flight);
  ShowElementIf(gauge, MINIMUMS_LIGHT_ELEMENT, show_minimums_light());
}

// The value the knobs set now, or null when the selector is in neither place.
double* selected_altitude() {
  if (AltSelector == 1) return &T_ALT;
  if (AltSelector == 2) return &MDA_ALT;
  return nullptr;
}

double knob_step(uint32_t mouse_flags) {
  if (mouse_flags == MOUSE_LEFTSINGLE) return SMALL_STEP;
  if (mouse_flags == MOUSE_RIGHTSINGLE) return LARGE_STEP;
  return 0;
}

// Both knobs clamp on every call, whether the click changed the value or not.
void turn_knob(double delta) {
  double* altitude = selected_altitude();
  if (!altitude) return;
  *altitude += delta;
  if (*altitude < 0) *altitude = 0;
  if (T_ALT > T_ALT_MAX) T_ALT = T_ALT_MAX;
  if (MDA_ALT > MDA_ALT_MAX) MDA_ALT = MDA_ALT_MAX;
}

int32_t GAUGE_CALL decrease_knob(MOUSE_POINT*, uint32_t mouse_flags) {
  turn_knob(-knob_step(mouse_flags));
  return 0;
}

int32_t GAUGE_CALL increase_knob(MOUSE_POINT*, uint32_t mouse_flags) {
  turn_knob(knob_step(mouse_flags));
  return 0;
}

int32_t GAUGE_CALL switch_selector(MOUSE_POINT*, uint32_t) {
  AltSelector = AltSelector == 1 ? 2 : 1;
  return 0;
}

int32_t GAUGE_CALL toggle_alerter_window(MOUSE_POINT*, uint32_t) {
  return host().panel_window_toggle(ALERTER_WINDOW);
}

// The digits: the target altitude with "FT" after it on the top line, the
// minimum descent altitude below, labelled "MDA" while the knobs set it.
// Numbers sit against the right edge of boxes that grow leftwards with each
// character.
constexpr TextSurfaceDesign alerter_design = {190, 90, 0x00000000};
constexpr uint32_t ALERTER_INK = 0xffb3b0a2;
constexpr PlatformTextStyle digits = {"Quartz", 30, ALERTER_INK, true};
constexpr PlatformTextStyle label = {"Arial", 20, ALERTER_INK, false};
// Right edges and widths per character, design units.
constexpr float TARGET_RIGHT = 165, TARGET_CHAR = 25, TARGET_HEIGHT = 30;
constexpr float MDA_RIGHT = 175, MDA_CHAR = 30, MDA_TOP = 40, MDA_HEIGHT = 40;

// The two numbers as last written, each formatted again only when it changes.
RememberedNumber target_digits = {"%.0f"};
RememberedNumber minimums_digits = {"%.0f"};

void write_alerter(PlatformCanvas* canvas) {
  const TextNumber& target = remembered_number(target_digits, T_ALT);
  float target_width = TARGET_CHAR * float(target.length);
  platform().canvas_text(canvas, target.text, &digits,
                         {TARGET_RIGHT - target_width, 0, target_width, TARGET_HEIGHT});
  platform().canvas_text(canvas, "FT", &label, {160, 10, 0, 0});
  if (AltSelector == 2) platform().canvas_text(canvas, "MDA", &label, {40, 45, 0, 0});
  const TextNumber& minimums = remembered_number(minimums_digits, MDA_ALT);
  float minimums_width = MDA_CHAR * float(minimums.length);
  platform().canvas_text(canvas, minimums.text, &digits,
                         {MDA_RIGHT - minimums_width, MDA_TOP, minimums_width, MDA_HEIGHT});
}

void GAUGE_CALL alt_alert_callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
  if (service == SERVICE_PRE_UPDATE)
    update_alerter(gauge);
  else
    text_surface_service(gauge, service, alerter_design, write_alerter);
}

// Elements from the top of the chain down to the face.
// clang-format off
//                                   bitmap position    layers   failure  flags        source  callback pictures
ELEMENT_ICON_T minimums_light = icon(10040, {690, 119}, nullptr, nullptr, HIDDEN_LAMP, NO_VAR, nullptr, 1);
//                                                   bitmap position    layers                 failure  flags
ELEMENT_STATIC_IMAGE_T digits_surface = static_image(10038, {449, 100}, chain<minimums_light>, nullptr, IMAGE_DRAWING_SURFACE | IMAGE_NIGHT_LIT);
ELEMENT_STATIC_IMAGE_T face =           static_image(10036, ORIGIN,     chain<digits_surface>, nullptr, PLAIN_PICTURE);
// clang-format on

// The selector's area lies over the minimums light.
constexpr uint32_t KNOB_FLAGS = MOUSE_RIGHTSINGLE | MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT;
// clang-format off
MOUSERECT alerter_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_child({.box = {350, 108, 38, 76},  .cursor = CURSOR_DOWNARROW, .flags = KNOB_FLAGS,       .function = decrease_knob}),
    mouse_child({.box = {389, 108, 38, 76},  .cursor = CURSOR_UPARROW,   .flags = KNOB_FLAGS,       .function = increase_knob}),
    mouse_child({.box = {691, 113, 60, 67},  .cursor = CURSOR_HAND,      .flags = KNOB_FLAGS,       .function = switch_selector}),
    mouse_child({.box = {117, 120, 131, 68}, .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .function = toggle_alerter_window}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_ALT_ALERT =
    tarnel_gauge("ALT_ALERT", 300, &face.header, alerter_mouse, alt_alert_callback);
