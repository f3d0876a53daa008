// Engine selection by parameter: the per-engine strides of the simulator's
// tokens, key events and tooltip ids, and the walk that applies them to a
// placement's mouse list and element tree.
#include "main_instruments/engines/engine_instance.h"

#include "main_instruments/frame/params.h"

namespace {

// A run of numbers, first to last both included, whose engine-2 value lies
// `stride` above the engine-1 value (engine 3 twice as far, engine 4 three
// times). Each run is exactly one stride long, so the engines' blocks abut.
struct StrideRange {
  uint32_t first;
  uint32_t last;
  uint32_t stride;
};

// clang-format off
// first  last   stride
constexpr StrideRange token_strides[] = {
    {127,  161,  35},
    {390,  428,  39},
    {558,  567,  10},
    {608,  608,  1},
    {624,  642,  19},
    {700,  707,  8},
    {732,  733,  2},
    {761,  762,  2},
    {801,  801,  1},
    {883,  883,  1},
    {887,  887,  1},
    {891,  891,  1},
    {895,  895,  1},
    {899,  899,  1},
};

// first     last     stride
constexpr StrideRange event_strides[] = {
    {0x10002, 0x10002, 1},
    {0x1011C, 0x1011C, 1},
    {0x1017F, 0x1017F, 1},
    {0x10183, 0x10183, 1},
    {0x10187, 0x1018C, 6},
    {0x101AB, 0x101AF, 5},
    {0x101BF, 0x101C3, 5},
    {0x101D3, 0x101D7, 5},
    {0x10221, 0x10223, 3},
    {0x1024E, 0x1024F, 2},
    {0x102FC, 0x102FC, 1},
    {0x10309, 0x10309, 1},
    {0x10319, 0x1031A, 2},
    {0x10324, 0x10324, 1},
    {0x10329, 0x10329, 1},
    {0x1032D, 0x1032D, 1},
    {0x10337, 0x10337, 1},
    {0x1033B, 0x1033B, 1},
    {0x10360, 0x10360, 1},
    {0x10374, 0x10376, 3},
    {0x103B4, 0x103B4, 1},
    {0x103B8, 0x103B8, 1},
    {0x103BE, 0x103BE, 1},
    {0x103E9, 0x103E9, 1},
    {0x1044B, 0x1044B, 1},
    {0x10450, 0x10450, 1},
    {0x10455, 0x10455, 1},
};

// Tooltip ids of one engine; the next engine's is the next id.
constexpr uint32_t TOOLTIP_STRIDE = 1;
constexpr uint32_t engine_tooltips[] = {
    12449, 12457, 12465, 12481, 12486, 12491, 12497,
    12505, 12513, 12521, 12529, 12537, 12545, 12553,
    12689, 12697, 12705, 12713, 12737, 12742, 12747,
    12753, 12758, 12769, 12777, 12793, 12817, 12851,
    12945, 12960, 12968, 12977, 13016, 13033, 13041,
    13137, 13148, 13150, 13161, 13163, 13200, 13268,
};
// clang-format on

template <size_t N>
uint32_t stride_in(const StrideRange (&ranges)[N], uint32_t value) {
  for (const StrideRange& range : ranges)
    if (value >= range.first && value <= range.last) return range.stride;
  return 0;
}

uint32_t tooltip_stride(uint32_t help) {
  for (uint32_t id : engine_tooltips)
    if (id == help) return TOOLTIP_STRIDE;
  return 0;
}

// Engine steps above engine 1 named by the parameter text. "1" is looked for
// first, so a text holding "1" and another digit stays on engine 1.
uint32_t engine_steps(const GAUGEHDR* gauge) {
  const char* text = param_text(gauge);
  if (!text || param_find(text, "1")) return 0;
  if (param_find(text, "2")) return 1;
  if (param_find(text, "3")) return 2;
  if (param_find(text, "4")) return 3;
  return 0;
}

void shift_token(MODULE_VAR& var, uint32_t steps) {
  var.id += stride_in(token_strides, var.id) * steps;
}

void shift_help(int32_t& word, uint32_t steps) {
  word = int32_t(uint32_t(word) + tooltip_stride(uint32_t(word)) * steps);
}
void shift_help(uint32_t& word, uint32_t steps) { word += tooltip_stride(word) * steps; }

void shift_mouse_list(MOUSERECT* rect, uint32_t steps) {
  for (; rect && rect->rect_type != MOUSE_RECT_EOL; ++rect) {
    if (rect->rect_type == MOUSE_RECT_CHILD) {
      rect->event_id += stride_in(event_strides, rect->event_id) * steps;
    } else if (rect->rect_type == MOUSE_RECT_TOOLTIP) {
      shift_help(rect->box.x, steps);
      shift_help(rect->box.y, steps);
      shift_help(rect->help_id, steps);
    }
  }
}

template <typename Kind>
Kind& as(ELEMENT_HEADER* element) {
  return *reinterpret_cast<Kind*>(element);
}

// Every source token of the element by its kind, then its children's.
void shift_element_tree(ELEMENT_HEADER* element, uint32_t steps) {
  switch (element->element_type) {
    case ELEMENT_NEEDLE: shift_token(as<ELEMENT_NEEDLE_T>(element).source_var, steps); break;
    case ELEMENT_ICON: shift_token(as<ELEMENT_ICON_T>(element).source_var, steps); break;
    case ELEMENT_STRING:
      for (MODULE_VAR& var : as<ELEMENT_STRING_T>(element).source_var) shift_token(var, steps);
      break;
    case ELEMENT_SLIDER:
      shift_token(as<ELEMENT_SLIDER_T>(element).x.source_var, steps);
      shift_token(as<ELEMENT_SLIDER_T>(element).y.source_var, steps);
      break;
    case ELEMENT_MOVING_IMAGE:
      shift_token(as<ELEMENT_MOVING_IMAGE_T>(element).x.source.source_var, steps);
      shift_token(as<ELEMENT_MOVING_IMAGE_T>(element).y.source.source_var, steps);
      break;
    case ELEMENT_SPRITE:
      shift_token(as<ELEMENT_SPRITE_T>(element).x.source_var, steps);
      shift_token(as<ELEMENT_SPRITE_T>(element).y.source_var, steps);
      shift_token(as<ELEMENT_SPRITE_T>(element).rotation.source_var, steps);
      break;
    default:  // static images carry no token
      break;
  }
  if (!element->next_element) return;
  for (ELEMENT_HEADER** child = element->next_element; *child; ++child)
    shift_element_tree(*child, steps);
}

}  // namespace

void GAUGE_CALL engine_instance_callback(GAUGEHDR* gauge, int32_t service_id, uintptr_t) {
  if (service_id != SERVICE_INSTALL || !gauge) return;
  uint32_t steps = engine_steps(gauge);
  if (steps == 0) return;
  shift_mouse_list(gauge->mouse_rect, steps);
  if (gauge->elements_list) shift_element_tree(gauge->elements_list, steps);
}
