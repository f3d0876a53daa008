// G-meter: the load factor needle and two memory needles holding the lowest
// and highest load factor since the last reset (or since load).
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/shaping.h"

// The tanker's only: the transport build has no g-meter and none of its state.
#if !defined(PANEL_TRANSPORT)

namespace {

enum : uint32_t {
  TOKEN_LOAD_FACTOR = 0x15F,  // g x 624
  HELP_ACCELEROMETER = 42268,
  HELP_RESET = 42279,
};

// Module state: the memories, in the load factor's units; both 0 g at load.
double lowest_load_factor = 0.0;
double highest_load_factor = 0.0;

// The dial's span (-5 .. +5 g) beyond either end of it. A reading outside is
// no load factor: it changes neither memory (a huge one would pin a memory to
// its stop until reset, a NaN one taken at a reset would stop both memories
// for good).
constexpr Reach LOAD_FACTOR_REACH = {-9360.0, 9360.0};

void remember(double load_factor) {
  if (!within(load_factor, LOAD_FACTOR_REACH)) return;
  if (load_factor < lowest_load_factor) lowest_load_factor = load_factor;
  if (load_factor > highest_load_factor) highest_load_factor = load_factor;
}

void GAUGE_CALL accelerometer_callback(GAUGEHDR*, int32_t service_id, uintptr_t) {
  if (service_id == SERVICE_PRE_UPDATE) remember(token_value(TOKEN_LOAD_FACTOR));
}

double GAUGE_CALL lowest_shown(ELEMENT_HEADER*) { return lowest_load_factor; }
double GAUGE_CALL highest_shown(ELEMENT_HEADER*) { return highest_load_factor; }

int32_t GAUGE_CALL reset_memories(MOUSE_POINT*, uint32_t) {
  double load_factor = token_value(TOKEN_LOAD_FACTOR);
  if (within(load_factor, LOAD_FACTOR_REACH))
    lowest_load_factor = highest_load_factor = load_factor;
  return 0;
}

// One dial for the three needles on one pivot, -2 g to +4 g, with stops at
// -2 g and +4 g (the end rows repeat their points).
// clang-format off
//                     point       g x 624  angle   g
SCALE_POINT g_dial[] = {{{266, 188}, -3120, 0},  // -5
                        {{266, 188}, -1248, 0},  // -2
                        {{113, 256}, 0,     0},  // 0
                        {{70, 165},  624,   0},  // 1
                        {{116, 82},  1248,  0},  // 2
                        {{267, 163}, 2496,  0},  // 4
                        {{267, 163}, 3120,  0}}; // 5
// clang-format on

// The record names no action: a failed g-meter reads on.
const FAILURE_RECORD needle_failure[] = {on_failure(FAILURE_ENGINE, FAIL_ACTION_NONE), FAILURE_END};

// Layers over the face, in drawing order.
// clang-format off
//                                       bitmap pivot       hub       layers   failure         flags             source                        callback       scale
ELEMENT_NEEDLE_T load_needle =    needle(5010,  {166, 171}, {42, 15}, nullptr, needle_failure, GLOWING_FILTERED, token_var(TOKEN_LOAD_FACTOR), nullptr,       scale_of(g_dial));
ELEMENT_NEEDLE_T lowest_needle =  needle(5020,  {166, 171}, {43, 15}, nullptr, needle_failure, GLOWING_FILTERED, NO_VAR,                       lowest_shown,  scale_of(g_dial));
ELEMENT_NEEDLE_T highest_needle = needle(5020,  {166, 171}, {43, 15}, nullptr, needle_failure, GLOWING_FILTERED, NO_VAR,                       highest_shown, scale_of(g_dial));
//                                          bitmap position layers   failure  flags
ELEMENT_STATIC_IMAGE_T glass = static_image(5030,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
// clang-format on

// clang-format off
constexpr ELEMENT_HEADER** face_layers = chain<load_needle, lowest_needle, highest_needle, glass>;
//                                         bitmap position layers       failure  flags
ELEMENT_STATIC_IMAGE_T face = static_image(5000,  ORIGIN,  face_layers, nullptr, GLOWING_PICTURE);
// clang-format on

// clang-format off
MOUSERECT accelerometer_mouse[] = {
    mouse_parent({0, 0, 323, 270}, HELP_ACCELEROMETER),
    MOUSE_END_PARENT,
    mouse_parent({0, 270, 67, 50}, HELP_RESET),
    mouse_child({.box = {0, 0, 67, 50}, .cursor = CURSOR_HAND, .flags = MOUSE_STEPPING, .function = reset_memories}),
    MOUSE_END_PARENT,
    MOUSE_END_LIST,
};
// clang-format on

}  // namespace

GAUGEHDR gauge_Accelerometer =
    gauge_320("Accelerometer", 100, &face.header, accelerometer_mouse, accelerometer_callback);
#endif
