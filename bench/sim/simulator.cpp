// The simulator's variables, named variables, panel windows, failures,
// key-event handlers and the aircraft (what key events do is in
// key_events.cpp, what the aircraft does in aircraft.cpp).
#include "bench/sim/simulator.h"

#include <algorithm>

namespace panelbench {

// Frames log key events into a window reserved once, so they do not allocate.
Simulator::Simulator() : key_events_(kKeptKeyEvents) {}

void Simulator::set(uint32_t token, double value) {
  VAR_VALUE v;
  v.n = value;
  variable(token) = v.bits;
}

void Simulator::set_int(uint32_t token, int32_t value) {
  variable(token) = static_cast<uint32_t>(value);
}

VAR_VALUE Simulator::far_raw(uint32_t token) const {
  VAR_VALUE v;
  auto found = far_variables_.find(token);
  v.bits = found == far_variables_.end() ? 0 : found->second;
  return v;
}

uint64_t& Simulator::variable(uint32_t token) {
  return token < kTableTokens ? table_variables_[token] : far_variables_[token];
}

VAR_VALUE Simulator::named(const std::string& name) const {
  auto found = named_.find(name);
  return found == named_.end() ? VAR_VALUE{} : found->second;
}

void Simulator::initialize_var_by_name(MODULE_VAR* var, const char* name) {
  if (!var || !name) return;
  // A std::map keeps the value where the module's pointer points.
  VAR_VALUE& value = named_.try_emplace(name, VAR_VALUE{}).first->second;
  var->var_ptr = &value;
  var->var_value = value;
  named_bindings_.push_back(name);
}

int32_t Simulator::register_key_event_handler(KEY_EVENT_HANDLER handler, void* user) {
  if (!handler) return 0;
  handlers_.emplace_back(handler, user);
  return 1;
}

int32_t Simulator::unregister_key_event_handler(KEY_EVENT_HANDLER handler, void* user) {
  auto found = std::find(handlers_.begin(), handlers_.end(), std::make_pair(handler, user));
  if (found == handlers_.end()) return 0;
  handlers_.erase(found);
  return 1;
}

bool Simulator::window_open(uint32_t ident) const {
  auto w = windows_.find(ident);
  return w != windows_.end() && w->second;
}

void Simulator::show_window(uint32_t ident, bool open) {
  auto w = windows_.find(ident);
  if (w == windows_.end() || w->second == open) return;
  w->second = open;
  if (on_window_change) on_window_change(ident, open);
}

int32_t Simulator::panel_window_toggle(uint32_t ident) {
  window_toggles_.push_back(ident);
  if (!has_window(ident)) return 0;
  show_window(ident, !window_open(ident));
  return 1;
}

void Simulator::start_aircraft(const AircraftState& state) {
  aircraft_ = state;
  write_aircraft_tokens(*aircraft_, *this);
}

void Simulator::before_frame(double seconds) {
  if (!aircraft_) return;
  // An outside model moves the aircraft itself; the tick still counts frames.
  if (aircraft_->outside)
    ++aircraft_->ticks;
  else
    step_aircraft(*aircraft_, seconds, *this);
  write_aircraft_tokens(*aircraft_, *this);
}

void Simulator::set_failure(uint32_t key, bool is_failed) {
  if (is_failed)
    failures_.insert(key);
  else
    failures_.erase(key);
}

}  // namespace panelbench
