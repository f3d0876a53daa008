// AP: the autopilot control panel. Three mode switches (heading, altitude and
// Mach hold) and an engage switch drive the simulator's own autopilot through
// key events; a turn knob and two pitch wheels with seven detents each feed
// two loops of the panel's own: a bank hold that sends an aileron command on
// every update, and a pitch hold that nudges the pitch value once in 18
// updates. Switch clicks ask the sound player for their click.
#include "supplementary/frame/module.h"
#include "supplementary/sound/sound_player.h"

namespace {

enum : uint32_t {
  TOKEN_KNOB_STEP_CONDITION = 104,   // reads 1: a knob step also sends EVENT_KNOB_STEP
  TOKEN_WHEEL_DOWN_CONDITION = 110,  // reads 0: a wheel-down step also sends EVENT_WHEEL_DOWN
  TOKEN_ENGAGE_CONDITION = 123,      // reads 0: engaging also sends EVENT_ENGAGE_COMPANION
};

enum : uint32_t {
  EVENT_MASTER = 65580,               // toggles the autopilot
  EVENT_DISENGAGE_COMPANION = 65812,  // follows the master when disengaging
  EVENT_ENGAGE_COMPANION = 65860,     // follows the master when engaging
  EVENT_HEADING_HOLD = 65798,         // toggles heading hold
  EVENT_HEADING_REFERENCE = 66042,    // value: heading, whole degrees
  EVENT_ALTITUDE_HOLD_ON = 66103,
  EVENT_ALTITUDE_HOLD_OFF = 66104,
  EVENT_ALTITUDE_REFERENCE = 66124,  // value: altitude, whole feet
  EVENT_MACH_HOLD = 65915,           // toggles Mach hold
  EVENT_MACH_REFERENCE = 66038,      // value: Mach x 100
  EVENT_WHEEL_DOWN = 65804,
  EVENT_KNOB_STEP = 65817,
  EVENT_KNOB_HEADING_RELEASE = 65815,  // a knob step while heading hold is on
  EVENT_AILERON = 65695,               // value: aileron command
  EVENT_PITCH_DOWN = 66583,
  EVENT_PITCH_UP = 66584,
};

// The pitch hold acts on one update in this many.
constexpr int32_t PITCH_HOLD_PERIOD = 18;
// The pitch hold leaves the pitch value alone within this of its target.
constexpr double PITCH_TOLERANCE = 1.0;

constexpr int32_t DETENT_LIMIT = 3;  // knob and wheels: -3 .. +3

// Module state, from these values at every load.
int32_t UpdateCycle = 1;    // 1 .. PITCH_HOLD_PERIOD, advanced by every update
int32_t TurnKnob = 0;       // detent
int32_t TurnDirection = 0;  // +1 after a step to the left, -1 after a step to the right
int32_t PitchWheel = 0;     // detent of both wheels
bool first_draw_done = false;

bool on(uint32_t token) { return read_var(token) > 0; }

// A reference value for a key event: the integer an event carries.
uint32_t event_value(double value) { return static_cast<uint32_t>(truncated(value)); }
bool engaged() { return on(TOKEN_AUTOPILOT_MASTER); }

// ---------------------------------------------------------------------------
// Detents of the knob and the wheels: the picture each shows and what the two
// holds steer to there.

struct Detent {
  int32_t position;
  double bank_target;      // knob, degrees
  int32_t bank_direction;  // knob; KEEP_DIRECTION: the last knob step's
  double pitch_target;     // wheels
};
constexpr int32_t KEEP_DIRECTION = 0;

// ORDER: the pictures of each control in the chain.
// clang-format off
// position bank  direction       pitch
constexpr Detent detents[] = {
    { 0,     0,   KEEP_DIRECTION,  0},
    {-1,    10,   +1,             -10},
    {-2,    20,   +1,             -15},
    {-3,    35,   +1,             -20},
    {+1,   -10,   -1,              10},
    {+2,   -20,   -1,              15},
    {+3,   -35,   -1,              20},
};
// clang-format on
constexpr uint32_t DETENT_COUNT = sizeof detents / sizeof detents[0];

// Row 0 is the centre, then the detents to one side, then to the other.
constexpr bool detents_in_picture_order() {
  for (int32_t row = 0; row < int32_t(DETENT_COUNT); ++row) {
    int32_t position = row <= DETENT_LIMIT ? -row : row - DETENT_LIMIT;
    if (detents[row].position != position) return false;
  }
  return true;
}
static_assert(DETENT_COUNT == 2 * DETENT_LIMIT + 1, "one row per detent");
static_assert(detents_in_picture_order(), "rows in the order of each control's pictures");

const Detent& detent_at(int32_t position) {
  for (const Detent& d : detents)
    if (d.position == position) return d;
  return detents[0];
}

// Element n of the chain (see the tables at the end).
enum : uint32_t {
  KNOB_PICTURES = 9,
  LEFT_WHEEL_PICTURES = 16,
  RIGHT_WHEEL_PICTURES = 23,
  CHAIN_LENGTH = 30,
};
static_assert(LEFT_WHEEL_PICTURES == KNOB_PICTURES + DETENT_COUNT &&
                  RIGHT_WHEEL_PICTURES == LEFT_WHEEL_PICTURES + DETENT_COUNT &&
                  CHAIN_LENGTH == RIGHT_WHEEL_PICTURES + DETENT_COUNT,
              "each control's pictures follow the one before it");

// Shows the picture of `position` among a control's detent pictures and hides the rest.
void show_detent(ELEMENT_HEADER* const* chain, uint32_t first, int32_t position) {
  for (uint32_t i = 0; i < DETENT_COUNT; ++i)
    show_element_if(chain[first + i], detents[i].position == position);
}

// ---------------------------------------------------------------------------
// Bank hold: an aileron command toward the knob's bank target, every update.
// The first rule whose comparison holds gives the command; each comparison
// reads the bank afresh.

enum class Compare { ABOVE, BELOW, AT_OR_ABOVE, AT_OR_BELOW, OTHERWISE };

struct BankRule {
  Compare compare;
  double offset;  // from the target
  int32_t aileron;
};

// Inside the dead band the command pushes against the direction of the turn;
// past the target it eases back toward it.
// ORDER: first match wins.
// clang-format off
//                                      compare               offset  aileron
constexpr BankRule bank_rules_rightward[] = {{Compare::ABOVE,       +2,     -4000},
                                             {Compare::BELOW,       -2,      4000},
                                             {Compare::ABOVE,       +0.1,   -2500},
                                             {Compare::ABOVE,       +0.01,   -500},
                                             {Compare::AT_OR_ABOVE, -0.01,   2500},
                                             {Compare::OTHERWISE,    0,       500}};
constexpr BankRule bank_rules_leftward[] =  {{Compare::BELOW,       -2,      4000},
                                             {Compare::ABOVE,       +2,     -4000},
                                             {Compare::BELOW,       -0.1,    2500},
                                             {Compare::BELOW,       -0.01,    500},
                                             {Compare::AT_OR_BELOW, +0.01,  -2500},
                                             {Compare::OTHERWISE,    0,      -500}};
// clang-format on

// The search stops at the first rule that holds: the last one always does.
template <size_t N>
constexpr bool ends_otherwise(const BankRule (&rules)[N]) {
  return rules[N - 1].compare == Compare::OTHERWISE;
}
static_assert(ends_otherwise(bank_rules_rightward) && ends_otherwise(bank_rules_leftward),
              "every bank rule list ends with a rule that always holds");

bool holds(const BankRule& rule, double target) {
  double limit = target + rule.offset;
  switch (rule.compare) {
    case Compare::ABOVE: return read_var(TOKEN_BANK) > limit;
    case Compare::BELOW: return read_var(TOKEN_BANK) < limit;
    case Compare::AT_OR_ABOVE: return read_var(TOKEN_BANK) >= limit;
    case Compare::AT_OR_BELOW: return read_var(TOKEN_BANK) <= limit;
    case Compare::OTHERWISE: return true;
  }
  return true;
}

// Direction -1 (the knob turned right) has its own rules; any other uses the leftward ones.
void bank_hold(double target, int32_t direction) {
  if (read_var(TOKEN_AUTOPILOT_MASTER) == 0 || on(TOKEN_HEADING_HOLD)) return;
  const BankRule* rules = direction == -1 ? bank_rules_rightward : bank_rules_leftward;
  const BankRule* rule = rules;
  while (!holds(*rule, target)) ++rule;
  send_event(EVENT_AILERON, static_cast<uint32_t>(rule->aileron));
}

// ---------------------------------------------------------------------------
// Pitch hold: once per cycle, one nudge of the pitch value toward the wheels' target.

void pitch_hold(double target) {
  if (read_var(TOKEN_AUTOPILOT_MASTER) == 0 || on(TOKEN_ALTITUDE_HOLD)) return;
  if (UpdateCycle != 1) return;
  double pitch = read_var(TOKEN_PITCH_HOLD);
  if (pitch > target + PITCH_TOLERANCE)
    send_event(EVENT_PITCH_DOWN);
  else if (pitch < target - PITCH_TOLERANCE)
    send_event(EVENT_PITCH_UP);
}

// ---------------------------------------------------------------------------
// Update.

// Each switch shows its off picture, and the next element its on picture.
struct SwitchPicture {
  uint32_t token;
  uint32_t off_element;
};
// clang-format off
// token                    off element
constexpr SwitchPicture switch_pictures[] = {
    {TOKEN_HEADING_HOLD,     1},
    {TOKEN_ALTITUDE_HOLD,    3},
    {TOKEN_MACH_HOLD,        5},
    {TOKEN_AUTOPILOT_MASTER, 7},
};
// clang-format on

// ORDER: cycle, switches, knob and bank hold, pitch hold and wheels. The
// chain is walked once, before anything is shown or hidden.
void update(GAUGEHDR* gauge) {
  if (++UpdateCycle > PITCH_HOLD_PERIOD) UpdateCycle = 1;
  ELEMENT_HEADER* chain[CHAIN_LENGTH];
  chain_elements(gauge, chain, CHAIN_LENGTH);

  for (const SwitchPicture& s : switch_pictures) {
    bool is_on = on(s.token);
    show_element_if(chain[s.off_element], !is_on);
    show_element_if(chain[s.off_element + 1], is_on);
  }

  const Detent& knob = detent_at(TurnKnob);
  show_detent(chain, KNOB_PICTURES, TurnKnob);
  bank_hold(knob.bank_target,
            knob.bank_direction == KEEP_DIRECTION ? TurnDirection : knob.bank_direction);

  pitch_hold(detent_at(PitchWheel).pitch_target);
  show_detent(chain, LEFT_WHEEL_PICTURES, PitchWheel);
  show_detent(chain, RIGHT_WHEEL_PICTURES, PitchWheel);
}

// An autopilot found engaged when the panel is first drawn is switched off.
void after_draw() {
  if (first_draw_done) return;
  if (engaged()) send_event(EVENT_MASTER);
  first_draw_done = true;
}

void GAUGE_CALL autopilot_callback(GAUGEHDR* gauge, int32_t service, uintptr_t) {
  if (service == SERVICE_PRE_UPDATE) update(gauge);
  if (service == SERVICE_POST_DRAW) after_draw();
}

// ---------------------------------------------------------------------------
// Mouse. Everything but the engage switch acts only while engaged.

// A hold switch turns its hold off when it is on. Off, it sends the
// aircraft's present value as the hold's reference, turns the hold on and
// puts the control that steers instead of it back to centre.
struct HoldSwitch {
  uint32_t hold;  // token: above 0 while on
  uint32_t off_event;
  uint32_t reference_event;
  uint32_t reference;  // token whose value becomes the reference
  double reference_scale;
  uint32_t on_event;
  int32_t* centred;  // detent put back to 0, or null
};

// clang-format off
//                                        hold                 off event                reference event           reference       scale  on event                centred
constexpr HoldSwitch heading_hold =     {TOKEN_HEADING_HOLD,  EVENT_HEADING_HOLD,      EVENT_HEADING_REFERENCE,  TOKEN_HEADING,  1,     EVENT_HEADING_HOLD,     &TurnKnob};
constexpr HoldSwitch altitude_hold =    {TOKEN_ALTITUDE_HOLD, EVENT_ALTITUDE_HOLD_OFF, EVENT_ALTITUDE_REFERENCE, TOKEN_ALTITUDE, 1,     EVENT_ALTITUDE_HOLD_ON, &PitchWheel};
constexpr HoldSwitch mach_hold =        {TOKEN_MACH_HOLD,     EVENT_MACH_HOLD,         EVENT_MACH_REFERENCE,     TOKEN_MACH,     100,   EVENT_MACH_HOLD,        nullptr};
// clang-format on

template <const HoldSwitch& SWITCH>
int32_t GAUGE_CALL hold_switch(MOUSE_POINT*, uint32_t) {
  if (!engaged()) return 0;
  if (on(SWITCH.hold)) {
    PendingSound = SOUND_SWITCH_OFF;
    send_event(SWITCH.off_event);
    return 0;
  }
  PendingSound = SOUND_SWITCH_ON;
  send_event(SWITCH.reference_event,
             event_value(read_var(SWITCH.reference) * SWITCH.reference_scale));
  send_event(SWITCH.on_event);
  if constexpr (SWITCH.centred != nullptr) *SWITCH.centred = 0;
  return 0;
}

// Disengaging also releases every hold that is on.
int32_t GAUGE_CALL engage_switch(MOUSE_POINT*, uint32_t) {
  if (!engaged()) {
    PendingSound = SOUND_SWITCH_ON;
    send_event(EVENT_MASTER);
    PitchWheel = 0;
    TurnKnob = 0;
    if (read_var(TOKEN_ENGAGE_CONDITION) == 0) send_event(EVENT_ENGAGE_COMPANION);
    return 0;
  }
  PendingSound = SOUND_SWITCH_OFF;
  send_event(EVENT_MASTER);
  send_event(EVENT_DISENGAGE_COMPANION);
  if (on(TOKEN_HEADING_HOLD)) send_event(EVENT_HEADING_HOLD);
  if (on(TOKEN_ALTITUDE_HOLD)) send_event(EVENT_ALTITUDE_HOLD_OFF);
  if (on(TOKEN_MACH_HOLD)) send_event(EVENT_MACH_HOLD);
  PitchWheel = 0;
  TurnKnob = 0;
  return 0;
}

// A wheel step while altitude hold is on releases it.
void release_altitude_hold() {
  if (!on(TOKEN_ALTITUDE_HOLD)) return;
  PendingSound = SOUND_SWITCH_OFF;
  send_event(EVENT_ALTITUDE_HOLD_OFF);
}

int32_t GAUGE_CALL wheel_up(MOUSE_POINT*, uint32_t) {
  if (!engaged()) return 0;
  if (PitchWheel < DETENT_LIMIT) ++PitchWheel;
  release_altitude_hold();
  return 0;
}

int32_t GAUGE_CALL wheel_down(MOUSE_POINT*, uint32_t) {
  if (!engaged()) return 0;
  if (read_var(TOKEN_WHEEL_DOWN_CONDITION) == 0) send_event(EVENT_WHEEL_DOWN);
  if (PitchWheel > -DETENT_LIMIT) --PitchWheel;
  release_altitude_hold();
  return 0;
}

// One knob step: `step` -1 to the left, +1 to the right. A step while heading
// hold is on releases it.
void knob_step(int32_t step) {
  if (read_var(TOKEN_KNOB_STEP_CONDITION) == 1) send_event(EVENT_KNOB_STEP);
  if (TurnKnob + step >= -DETENT_LIMIT && TurnKnob + step <= DETENT_LIMIT) {
    TurnKnob += step;
    TurnDirection = -step;
  }
  if (on(TOKEN_HEADING_HOLD)) {
    PendingSound = SOUND_SWITCH_OFF;
    send_event(EVENT_KNOB_HEADING_RELEASE);
  }
}

int32_t GAUGE_CALL knob_left(MOUSE_POINT*, uint32_t) {
  if (engaged()) knob_step(-1);
  return 0;
}

int32_t GAUGE_CALL knob_right(MOUSE_POINT*, uint32_t) {
  if (engaged()) knob_step(+1);
  return 0;
}

// ---------------------------------------------------------------------------
// Tables. One chain from the right pitch wheel's last picture (top) down to
// the panel (element 0). Every picture starts hidden; the update shows them.

// clang-format off
//                                        bitmap position    layers                       failure  flags           source  callback pictures
ELEMENT_ICON_T right_wheel_plus_3 =  icon(9816,  {203, 250}, nullptr,                     nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T right_wheel_plus_2 =  icon(9814,  {203, 250}, chain<right_wheel_plus_3>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T right_wheel_plus_1 =  icon(9812,  {203, 250}, chain<right_wheel_plus_2>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T right_wheel_minus_3 = icon(9810,  {203, 250}, chain<right_wheel_plus_1>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T right_wheel_minus_2 = icon(9808,  {203, 250}, chain<right_wheel_minus_3>,  nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T right_wheel_minus_1 = icon(9800,  {203, 250}, chain<right_wheel_minus_2>,  nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T right_wheel_0 =       icon(9798,  {203, 250}, chain<right_wheel_minus_1>,  nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T left_wheel_plus_3 =   icon(9796,  {92, 250},  chain<right_wheel_0>,        nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T left_wheel_plus_2 =   icon(9794,  {92, 250},  chain<left_wheel_plus_3>,    nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T left_wheel_plus_1 =   icon(9792,  {92, 250},  chain<left_wheel_plus_2>,    nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T left_wheel_minus_3 =  icon(9784,  {92, 250},  chain<left_wheel_plus_1>,    nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T left_wheel_minus_2 =  icon(9782,  {92, 250},  chain<left_wheel_minus_3>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T left_wheel_minus_1 =  icon(9780,  {92, 250},  chain<left_wheel_minus_2>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T left_wheel_0 =        icon(9778,  {92, 250},  chain<left_wheel_minus_1>,   nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T knob_plus_3 =         icon(9776,  {123, 205}, chain<left_wheel_0>,         nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T knob_plus_2 =         icon(9768,  {123, 205}, chain<knob_plus_3>,          nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T knob_plus_1 =         icon(9766,  {123, 205}, chain<knob_plus_2>,          nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T knob_minus_3 =        icon(9764,  {123, 205}, chain<knob_plus_1>,          nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T knob_minus_2 =        icon(9762,  {123, 205}, chain<knob_minus_3>,         nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T knob_minus_1 =        icon(9760,  {123, 205}, chain<knob_minus_2>,         nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T knob_0 =              icon(9752,  {123, 205}, chain<knob_minus_1>,         nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T engage_on =           icon(9750,  {87, 118},  chain<knob_0>,               nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T engage_off =          icon(9748,  {87, 99},   chain<engage_on>,            nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T mach_on =             icon(9746,  {220, 56},  chain<engage_off>,           nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T mach_off =            icon(9744,  {220, 34},  chain<mach_on>,              nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T altitude_on =         icon(9736,  {139, 56},  chain<mach_off>,             nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T altitude_off =        icon(9734,  {139, 34},  chain<altitude_on>,          nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T heading_on =          icon(9732,  {55, 55},   chain<altitude_off>,         nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
ELEMENT_ICON_T heading_off =         icon(9730,  {55, 34},   chain<heading_on>,           nullptr, HIDDEN_PICTURE, NO_VAR, nullptr, 1);
//                                          bitmap position layers              failure  flags
ELEMENT_STATIC_IMAGE_T panel = static_image(9728,  ORIGIN,  chain<heading_off>, nullptr, NO_IMAGE_FLAGS);
// clang-format on

// Each wheel's upper half turns it up, its lower half down; the knob's left
// half turns it left. The cursors are the panel's own.
// clang-format off
MOUSERECT autopilot_mouse[] = {
    mouse_parent(WHOLE_GAUGE, 0),
    mouse_child({.box = {55, 31, 25, 47},   .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .function = hold_switch<heading_hold>}),
    mouse_child({.box = {137, 32, 25, 47},  .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .function = hold_switch<altitude_hold>}),
    mouse_child({.box = {220, 32, 25, 47},  .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .function = hold_switch<mach_hold>}),
    mouse_child({.box = {90, 110, 25, 47},  .cursor = CURSOR_HAND,      .flags = MOUSE_LEFTSINGLE, .function = engage_switch}),
    mouse_child({.box = {89, 247, 16, 33},  .cursor = CURSOR_DOWNARROW, .flags = MOUSE_LEFTSINGLE, .function = wheel_up}),
    mouse_child({.box = {89, 281, 16, 33},  .cursor = CURSOR_UPARROW,   .flags = MOUSE_LEFTSINGLE, .function = wheel_down}),
    mouse_child({.box = {198, 247, 16, 33}, .cursor = CURSOR_DOWNARROW, .flags = MOUSE_LEFTSINGLE, .function = wheel_up}),
    mouse_child({.box = {198, 281, 16, 33}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_LEFTSINGLE, .function = wheel_down}),
    mouse_child({.box = {123, 205, 31, 60}, .cursor = CURSOR_DOWNARROW, .flags = MOUSE_LEFTSINGLE, .function = knob_left}),
    mouse_child({.box = {155, 205, 31, 60}, .cursor = CURSOR_UPARROW,   .flags = MOUSE_LEFTSINGLE, .function = knob_right}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_AP = tarnel_gauge("AP", 100, &panel.header, autopilot_mouse, autopilot_callback);
