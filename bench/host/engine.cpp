// The element engine: installs element trees and, each frame, runs every
// element through its kind's steps (bench/host/element_kinds.cpp): read the
// sources, apply the failure record, interpret the value.
#include <cstring>

#include "bench/bench.h"
#include "bench/host/bench_text.h"
#include "bench/host/element_kinds.h"

namespace panelbench {

ElementState& Host::state_of(ELEMENT_HEADER* element) {
  return *static_cast<ElementState*>(element->host_state);
}

ELEMENT_HEADER* Host::copy_tree(Placement& p, const ELEMENT_HEADER* element) {
  if (!element) return nullptr;
  size_t size = element_kind(element->element_type)->record_size;
  p.arena_.push_back(std::make_unique<unsigned char[]>(size));
  auto* copy = reinterpret_cast<ELEMENT_HEADER*>(p.arena_.back().get());
  std::memcpy(static_cast<void*>(copy), element, size);
  copy->host_state = nullptr;
  copy->image = nullptr;
  if (element->next_element) {
    size_t n = 0;
    while (element->next_element[n]) ++n;
    p.arena_.push_back(std::make_unique<unsigned char[]>((n + 1) * sizeof(ELEMENT_HEADER*)));
    auto** children = reinterpret_cast<ELEMENT_HEADER**>(p.arena_.back().get());
    for (size_t i = 0; i < n; ++i) children[i] = copy_tree(p, element->next_element[i]);
    children[n] = nullptr;
    copy->next_element = children;
  }
  return copy;
}

MOUSERECT* Host::copy_mouse_list(Placement& p, const MOUSERECT* list) {
  if (!list) return nullptr;
  size_t n = 0;
  while (list[n].rect_type != MOUSE_RECT_EOL) ++n;
  p.arena_.push_back(std::make_unique<unsigned char[]>((n + 1) * sizeof(MOUSERECT)));
  auto* copy = reinterpret_cast<MOUSERECT*>(p.arena_.back().get());
  std::memcpy(static_cast<void*>(copy), list, (n + 1) * sizeof(MOUSERECT));
  return copy;
}

void Host::element_list_install(ELEMENT_HEADER* element, void*) {
  Placement* owner = servicing_;
  install_tree(owner, element, nullptr, owner ? &owner->header() : nullptr);
}

void Host::install_tree(Placement* owner, ELEMENT_HEADER* element, ELEMENT_HEADER* parent,
                        GAUGEHDR* gauge) {
  if (!element) return;
  // A gauge's own tree was checked before its code ran; one its code installs
  // from elsewhere leaves out an element of unknown kind, with its children.
  const ElementKind* kind = element_kind(element->element_type);
  if (!kind) return;
  ElementState* state = nullptr;
  if (owner && owner->header().gauge_header_version >= GAUGE_HEADER_VERSION_320) {
    state = &owner->states_.emplace_back();
  } else {
    auto& slot = in_place_states_[element];
    slot = std::make_unique<ElementState>();
    state = slot.get();
  }
  state->element = element;
  state->kind = kind;
  state->placement = owner;
  element->host_state = state;
  element->gauge_header = gauge;
  element->previous_element = parent;
  if (owner) {
    state->index = owner->elements_.size();
    owner->elements_.push_back(state);
  }
  load_picture_sizes(*state);
  if ((element->image_flags & IMAGE_DRAWING_SURFACE) &&
      !bench_platform_->fails_now(PlatformOp::bitmap_memory)) {
    state->surface = make_element_surface(state->image.dim.x, state->image.dim.y);
    if (state->surface) state->image.device_context = surface_device_context(*state->surface);
  }
  element->image = &state->image;
  if (kind->prepare) kind->prepare(*state);
  if (element->next_element)
    for (size_t i = 0; element->next_element[i]; ++i)
      install_tree(owner, element->next_element[i], element, gauge);
}

void Host::element_list_update(ELEMENT_HEADER* element) {
  if (!element || !element->host_state) return;
  update_element(state_of(element));
  if (element->next_element)
    for (size_t i = 0; element->next_element[i]; ++i) element_list_update(element->next_element[i]);
}

// The sizes of the element's bitmap and of the one after it (a moving
// image's mask), looked up when the bitmap id is set, not every frame.
void Host::load_picture_sizes(ElementState& s) {
  uint32_t id = s.element->resource_id;
  s.image.id = id;
  s.image.dim = PIXPOINT{};
  s.mask = PIXPOINT{};
  if (!s.placement) return;
  if (auto dim = s.placement->module().bitmap_size(id)) s.image.dim = *dim;
  if (auto dim = s.placement->module().bitmap_size(id + 1)) s.mask = *dim;
}

// The action of the first failure record entry whose key is set.
uint32_t Host::failure_action(ElementState& s) const {
  s.failed = false;
  for (const FAILURE_RECORD* r = s.element->failure_systems; r && r->key != 0; ++r)
    if (sim_.failed(r->key)) {
      s.failed = true;
      return r->action;
    }
  return FAIL_ACTION_NONE;
}

// Inline: the flat list below runs it for every element of every gauge
// each frame, where a call of its own would cost as much as its shortcuts.
inline void Host::update_element(ElementState& s) {
  ELEMENT_HEADER& element = *s.element;
  // The picture follows the element's bitmap id, which its code may change.
  if (s.image.id != element.resource_id) load_picture_sizes(s);
  // A static image without a failure record reads nothing and means nothing
  // beyond its picture and its hidden flag.
  if (s.kind->number == ELEMENT_STATIC_IMAGE && !element.failure_systems) {
    s.bitmap = element.resource_id;
    s.failed = false;
    s.updated = true;
    s.visible = !(element.image_flags & IMAGE_HIDDEN);
    return;
  }
  uint32_t action = FAIL_ACTION_NONE;
  if (!sim_.any_failure()) {
    // Nothing to freeze or zero: the sources are read straight into the
    // state (each kind writes the same values every time).
    s.failed = false;
    s.kind->read_sources(*this, s, s.value);
  } else {
    double values[ELEMENT_VALUES] = {};
    s.kind->read_sources(*this, s, values);
    action = failure_action(s);
    if (action == FAIL_ACTION_FREEZE && s.updated) {
      s.visible = !(element.image_flags & IMAGE_HIDDEN);
      return;
    }
    for (int i = 0; i < ELEMENT_VALUES; ++i)
      s.value[i] = action == FAIL_ACTION_ZERO ? 0 : values[i];
  }
  // Read after the sources: a callback may hide or show its element.
  bool hidden = element.image_flags & IMAGE_HIDDEN;
  s.bitmap = element.resource_id;
  bool drawn = s.kind->interpret(s);
  s.updated = true;
  s.visible = drawn && !hidden && action != FAIL_ACTION_NO_DRAW;
}

void Host::update_placement(Placement& p) {
  // The list is looked up again for each element: a callback may install
  // elements, which moves it.
  for (size_t i = 0; i < p.tree_elements_; ++i) {
    ElementState& s = *p.elements_[i];
    if (s.element->host_state) update_element(s);
  }
}

void Host::element_list_kill(ELEMENT_HEADER* element) { kill_tree(element); }

void Host::kill_tree(ELEMENT_HEADER* element) {
  if (!element) return;
  if (element->next_element)
    for (size_t i = 0; element->next_element[i]; ++i) kill_tree(element->next_element[i]);
  if (element->element_type == ELEMENT_STRING)
    reinterpret_cast<ELEMENT_STRING_T*>(element)->string = nullptr;
  if (element->host_state) {
    ElementState& state = state_of(element);
    state.surface.reset();
    state.image.device_context = nullptr;
  }
  element->image = nullptr;
  element->host_state = nullptr;
  in_place_states_.erase(element);
}

SurfacePixels surface_pixels(const ElementState& state) {
  return state.surface ? read_surface(*state.surface) : SurfacePixels{};
}

std::vector<bool> Host::highlighted(const ElementState& state) const {
  std::vector<bool> marks;
  if (state.element->element_type != ELEMENT_STRING) return marks;
  const auto& t = *reinterpret_cast<const ELEMENT_STRING_T*>(state.element);
  marks.assign(t.char_count, false);
  const uint32_t selection = sim_.radio_selection();
  if (selection == 0) return marks;
  for (const SEQ_RECORD* r = t.highlight; r && r->id != 0; ++r)
    if (r->id == selection)
      for (uint32_t c = r->first; c <= r->last && c < t.char_count; ++c) marks[c] = true;
  return marks;
}

}  // namespace panelbench
