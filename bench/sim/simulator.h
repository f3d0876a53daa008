// The simulator's side of the panel: its variables by token and by name, the
// key events modules send and the handlers they register, the panel windows
// and the failures, and the aircraft when one flies. The host asks it what a
// variable holds and tells it that a key event happened or a window was
// toggled, and that a frame begins; tests and scenarios set it up and read
// what it saw. Without an aircraft nothing here moves on its own: a value
// changes only when someone sets it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/host/record_window.h"
#include "bench/sim/aircraft.h"
#include "host/gauges.h"

namespace panelbench {

struct KeyEvent {
  uint32_t id;
  uint32_t value;
  bool operator==(const KeyEvent&) const = default;
};

// A readable name of a simulator key event, or null when the bench has none.
const char* key_event_name(uint32_t event_id);
// The engine (1 .. 4) an engine's key event is for; 0 for another event.
int key_event_engine(uint32_t event_id);
// Whether the printed key-event line names the event before its value (a few
// events, as it always has) rather than after it.
bool key_event_named_before_value(uint32_t event_id);
// The key event of that name, if the bench knows one.
std::optional<uint32_t> key_event_id(std::string_view name);

class Simulator {
 public:
  Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Variables by token. set() stores a 64-bit real; set_int() an integer in
  // the low 32 bits, as the simulator delivers integer variables.
  void set(uint32_t token, double value);
  void set_int(uint32_t token, int32_t value);
  double get(uint32_t token) const { return raw(token).n; }
  VAR_VALUE raw(uint32_t token) const {
    if (token >= kTableTokens) return far_raw(token);
    VAR_VALUE v;
    v.bits = table_variables_[token];
    return v;
  }
  // Called with the token before every lookup of a token variable, so a test
  // can move a value between two reads within one update.
  std::function<void(uint32_t token)> on_lookup;

  // Named variables bound with initialize_var_by_name, in binding order.
  const std::vector<std::string>& named_bindings() const { return named_bindings_; }
  // A named variable's value (0 until set or bound); setting one before a
  // module binds it gives the module that value.
  VAR_VALUE named(const std::string& name) const;
  void set_named(const std::string& name, VAR_VALUE value) { named_[name] = value; }

  // Key events sent by modules (and by mouse areas), oldest first: at least
  // the last kKeptKeyEvents of them, so that a long run keeps bounded memory.
  static constexpr size_t kKeptKeyEvents = 65536;
  const std::vector<KeyEvent>& key_events() const { return key_events_.records(); }
  void clear_key_events() { key_events_.clear(); }
  // Key-event handlers registered by modules now.
  size_t key_event_handlers() const { return handlers_.size(); }
  // Called for every key event, before the registered handlers see it.
  std::function<void(const KeyEvent&)> on_key_event;
  // Called for every key event after its effect on the aircraft.
  std::function<void(const KeyEvent&)> after_key_event;

  // Panel windows: idents defined by the panel configuration.
  void add_window(uint32_t ident, bool open = false) { windows_[ident] = open; }
  bool window_open(uint32_t ident) const;
  bool has_window(uint32_t ident) const { return windows_.count(ident) != 0; }
  // Every panel_window_toggle call, in order.
  const std::vector<uint32_t>& window_toggles() const { return window_toggles_; }
  std::function<void(uint32_t ident, bool open)> on_window_change;

  // Failures: a set key makes the elements whose records name it act as their
  // record says.
  void set_failure(uint32_t key, bool failed = true);
  bool failed(uint32_t key) const { return failures_.count(key) != 0; }
  bool any_failure() const { return !failures_.empty(); }

  // The radio-tuning selection; string highlight lists follow it.
  void set_radio_selection(uint32_t id) { radio_selection_ = id; }
  uint32_t radio_selection() const { return radio_selection_; }

  // The aircraft: from start_aircraft on, key events move its controls, and
  // before every frame it is stepped by the frame's period and writes its
  // tokens (over what `set` gave them). Null until started.
  void start_aircraft(const AircraftState& state);
  AircraftState* aircraft() { return aircraft_ ? &*aircraft_ : nullptr; }
  // The host calls this as a frame begins.
  void before_frame(double seconds);

  // The panel services a module calls that the simulator answers.
  // Every element source reads through it every frame, so it is inline.
  void lookup_var(MODULE_VAR* var) {
    if (!var) return;
    if (var->var_ptr) {
      var->var_value = *static_cast<VAR_VALUE*>(var->var_ptr);
      return;
    }
    if (on_lookup) on_lookup(var->id);
    var->var_value = raw(var->id);
  }
  void initialize_var_by_name(MODULE_VAR* var, const char* name);
  int32_t trigger_key_event(uint32_t event_id, uint32_t value);
  int32_t panel_window_toggle(uint32_t ident);
  int32_t register_key_event_handler(KEY_EVENT_HANDLER handler, void* user);
  int32_t unregister_key_event_handler(KEY_EVENT_HANDLER handler, void* user);

 private:
  friend struct KeyEventRule;
  // Opens or closes a defined window; an unknown one stays unknown.
  void show_window(uint32_t ident, bool open);

  // Variables by token, 0 until set: the tokens below kTableTokens (every
  // one the modules read) in a table looked up by index, any other in a map.
  static constexpr uint32_t kTableTokens = 4096;
  uint64_t& variable(uint32_t token);
  VAR_VALUE far_raw(uint32_t token) const;
  std::vector<uint64_t> table_variables_ = std::vector<uint64_t>(kTableTokens);
  std::unordered_map<uint32_t, uint64_t> far_variables_;
  std::map<std::string, VAR_VALUE> named_;
  std::vector<std::string> named_bindings_;
  RecordWindow<KeyEvent> key_events_;
  std::vector<std::pair<KEY_EVENT_HANDLER, void*>> handlers_;
  std::map<uint32_t, bool> windows_;
  std::vector<uint32_t> window_toggles_;
  std::set<uint32_t> failures_;
  uint32_t radio_selection_ = 0;
  std::optional<AircraftState> aircraft_;
};

}  // namespace panelbench
