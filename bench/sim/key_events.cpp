// What the simulator does with the key events modules send: a readable name
// for the ones the bench knows, and what some of them do to the panel windows.
#include <iterator>

#include "bench/sim/simulator.h"

namespace panelbench {

struct KeyEventRule {
  uint32_t id;
  const char* name;
  void (*effect)(Simulator& sim, uint32_t value);  // null: the event only goes on record

  static void open_window(Simulator& sim, uint32_t ident) { sim.show_window(ident, true); }
  static void close_window(Simulator& sim, uint32_t ident) { sim.show_window(ident, false); }
  static void toggle_window(Simulator& sim, uint32_t ident) {
    sim.show_window(ident, !sim.window_open(ident));
  }
};

namespace {

using Rule = KeyEventRule;

// ORDER: ids strictly increase, so that no event has two rows (checked below).
// clang-format off
constexpr KeyEventRule kKeyEventRules[] = {
    // id     name                      effect
    {0x1001C, "ATC window",             nullptr},
    {0x100C6, "next view",              nullptr},
    {0x100C7, "previous view",          nullptr},
    {0x10153, "view reset",             nullptr},
    {0x10154, "kneeboard",              nullptr},
    {0x1015B, "altimeter setting up",   nullptr},
    {0x1015C, "altimeter setting down", nullptr},
    {0x10380, "map",                    nullptr},
    {0x103CA, "toggle panel window",    Rule::toggle_window},
    {0x103CB, "open panel window",      Rule::open_window},
    {0x103CC, "close panel window",     Rule::close_window},
};
// clang-format on

constexpr bool ids_increase() {
  for (size_t i = 1; i < std::size(kKeyEventRules); ++i)
    if (kKeyEventRules[i - 1].id >= kKeyEventRules[i].id) return false;
  return true;
}
static_assert(ids_increase(), "one row per event, in id order");

const KeyEventRule* rule_of(uint32_t event_id) {
  for (const KeyEventRule& rule : kKeyEventRules)
    if (rule.id == event_id) return &rule;
  return nullptr;
}

}  // namespace

const char* key_event_name(uint32_t event_id) {
  const KeyEventRule* rule = rule_of(event_id);
  return rule ? rule->name : nullptr;
}

std::optional<uint32_t> key_event_id(std::string_view name) {
  for (const KeyEventRule& rule : kKeyEventRules)
    if (name == rule.name) return rule.id;
  return std::nullopt;
}

int32_t Simulator::trigger_key_event(uint32_t event_id, uint32_t value) {
  KeyEvent event{event_id, value};
  key_events_.push_back(event);
  if (on_key_event) on_key_event(event);
  // By index: a handler may register or unregister handlers.
  for (size_t i = 0; i < handlers_.size(); ++i)
    handlers_[i].first(event_id, value, handlers_[i].second);
  const KeyEventRule* rule = rule_of(event_id);
  if (rule && rule->effect) rule->effect(*this, value);
  return 0;
}

}  // namespace panelbench
