// The scenario runner's commands for modules, gauges, the mouse, variables,
// frames, panels and pictures, and the check of what they print.
#include "bench/scenario/runner.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <utility>

#include "bench/scenario/scenario.h"
#if defined(PANELBENCH_DRAWS)
#include "bench/panelcfg/window_picture.h"
#include "bench/render/render.h"
#endif

namespace panelbench {

// Reads an integer and checks it against the inclusive range; unreadable and out-of-range text
// give the same message, e.g. "0" with low 1 throws "not a call number (1 or more): ...".
int64_t parse_whole(const std::string& text, const char* what, int64_t low, int64_t high) {
  auto v = read_integer(text);
  if (!v || *v < low || *v > high)
    throw ScriptError(std::string("not ") + what + ": " + in_quotes(text));
  return *v;
}

uint32_t parse_u32(const std::string& text) {
  return static_cast<uint32_t>(parse_whole(text, "a number", 0, UINT32_MAX));
}

// Uppercase and unpadded: 255 gives "0xFF".
std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", v);
  return text;
}

namespace {

int32_t parse_i32(const std::string& text) {
  return static_cast<int32_t>(parse_whole(text, "an integer", INT32_MIN, INT32_MAX));
}

// An integer variable's 32 bits: signed, or a pattern up to 0xFFFFFFFF.
int32_t parse_bits(const std::string& text) {
  // Accepts -2147483648 to 4294967295; going through uint32_t makes 0xFFFFFFFF and -1 the same
  // bits.
  return static_cast<int32_t>(
      static_cast<uint32_t>(parse_whole(text, "a 32-bit integer", INT32_MIN, UINT32_MAX)));
}

int32_t parse_frame_count(const std::string& text) {
  return static_cast<int32_t>(parse_whole(text, "a frame count (0 to 1000000)", 0, kMaxFrames));
}

double parse_real(const std::string& text) {
  if (auto value = read_real(text)) return *value;
  throw ScriptError("not a number: " + in_quotes(text));
}

Variable parse_variable(const std::string& word) {
  if (auto v = read_variable(word)) return *v;
  throw ScriptError("not a number: " + in_quotes(word));
}

// Ten significant digits, so a stored 0.1 prints as 0.1 rather than its full binary expansion.
std::string real(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

std::string point_text(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", x, y);
  return text;
}

// A printed or expected line in a message: whole, so that no difference is
// cut off.
std::string whole_line(const std::string& text) {
  std::string quoted = "'";
  quoted.append(text);
  quoted.append("'");
  return quoted;
}

// Any cursor not listed prints as "?".
const char* cursor_name(uint32_t cursor) {
  switch (cursor) {
    case CURSOR_NONE: return "none";
    case CURSOR_UPARROW: return "up arrow";
    case CURSOR_DOWNARROW: return "down arrow";
    case CURSOR_HAND: return "hand";
    default: return "?";
  }
}

}  // namespace

// Every say goes through out_ into printed_, whose lines are stamped with the host's frame count
// when each line ends.
Runner::Runner(Host& host, const std::string& module_dir, std::filesystem::path scenario_dir,
               std::ostream& out, LogFormat format)
    : host_(host),
      module_dir_(module_dir),
      scenario_dir_(std::move(scenario_dir)),
      printed_(out, format, [&host] { return host.frame_count(); }),
      printed_out_(&printed_),
      out_(&printed_out_) {
  host_.sim().on_key_event = [this](const KeyEvent& e) {
    const char* name = key_event_name(e.id);
    int engine = key_event_engine(e.id);
    std::string named =
        name ? std::string(" (") + name + (engine ? ", engine " + std::to_string(engine) : "") + ")"
             : "";
    // Decides whether " (name, engine N)" follows the id or the value: "key event 0x10 (X) value
    // 3" or "key event 0x10 value 3 (X)"; an engine of 0 is left out, and an unnamed event gets
    // neither.
    bool before = key_event_named_before_value(e.id);
    auto value = static_cast<int32_t>(e.value);  // the simulator's are signed
    say("key event " + hex(e.id) + (before ? named : "") + " value " + std::to_string(value) +
            (before ? "" : named),
        "key event",
        {{"id", e.id},
         {"name", name ? LogFields(name) : nullptr},
         {"engine", engine},
         {"value", value}});
  };
  host_.sim().on_window_change = [this](uint32_t ident, bool open) {
    say("window " + std::to_string(ident) + (open ? " opened" : " closed"), "window",
        {{"window", ident}, {"open", open}});
  };
}

// The host's callbacks capture this, so they are cleared here; left set, the host would call into
// a destroyed runner.
Runner::~Runner() {
  host_.sim().on_key_event = nullptr;
  host_.sim().on_window_change = nullptr;
  host_.bench_platform().on_call = nullptr;
  host_.bench_platform().on_sound_start = nullptr;
  host_.bench_platform().on_file_sound_start = nullptr;
}

void Runner::load_module(const Line& l) {
  if (modules_.count(l.args[0]))
    throw ScriptError("module " + in_quotes(l.args[0]) + " exists already");
  std::string path = l.args[1];
  // A path not starting with '/' is taken inside module_dir_ when one is given; otherwise it is
  // used as written.
  if (!path.empty() && path[0] != '/' && !module_dir_.empty()) path = module_dir_ + "/" + path;
  modules_[l.args[0]] = &host_.load(path);
}

void Runner::define_window(const Line& l) {
  // The optional second word must be exactly "open".
  bool open = l.args.size() > 1;
  if (open && l.args[1] != "open") throw UsageError();
  host_.sim().add_window(parse_u32(l.args[0]), open);
}

void Runner::place(const Line& l) {
  const std::string& id = l.args[0];
  // Both the id and the module are checked before host_.place, so a bad line places nothing.
  if (placements_.count(id)) throw ScriptError("placement " + in_quotes(id) + " exists already");
  auto m = modules_.find(l.args[1]);
  if (m == modules_.end()) throw ScriptError("unknown module " + in_quotes(l.args[1]));
  // The parameters are everything after the third word, inner spacing kept.
  std::string parameters = after_words(l.rest, 3);
  Placement& p = host_.place(*m->second, l.args[2], parameters);
  placements_[id] = &p;
  say("placed " + l.args[2] + (parameters.empty() ? "" : " \"" + parameters + "\"") + " as " + id,
      "placed", {{"gauge", l.args[2]}, {"parameters", parameters}, {"placement", id}});
  // Installing comes after the "placed" line, so whatever installing prints follows it.
  host_.install(p);
}

void Runner::remove(const Line& l) { host_.remove(placement(l.args[0])); }

void Runner::install(const Line& l) { host_.install(placement(l.args[0])); }

void Runner::click(const Line& l) {
  Point at = point_on(l);
  // Only the command "click" is a left click; the other command that reaches here is a right
  // click.
  uint32_t action = l.command == "click" ? MOUSE_LEFTSINGLE : MOUSE_RIGHTSINGLE;
  mouse(l.command + " " + l.args[0] + " at " + point_text(at.x, at.y), "nothing there",
        [&] { return host_.click(at.placement, at.x, at.y, action); });
}

void Runner::press(const Line& l) {
  Point at = point_on(l);
  mouse("press " + l.args[0] + " at " + point_text(at.x, at.y), "nothing there",
        [&] { return host_.press(at.placement, at.x, at.y); });
}

// Moves a button held on the placement; with none held there, presses one
// for a left drag at the point.
void Runner::drag(const Line& l) {
  Point at = point_on(l);
  std::string what = "drag " + l.args[0] + " to " + point_text(at.x, at.y);
  // A held button on this very placement is moved; otherwise the drag starts as a left-drag press
  // at the point.
  if (host_.held_placement() == &at.placement)
    mouse(what, "the held area takes no drags", [&] { return host_.drag(at.x, at.y); });
  else
    mouse(what, "nothing there takes drags",
          [&] { return host_.press(at.placement, at.x, at.y, MOUSE_LEFTDRAG); });
}

void Runner::release(const Line&) {
  // The line comes first so what releasing prints follows it.
  say("release");
  host_.release();
}

void Runner::tooltip(const Line& l) {
  Point at = point_on(l);
  // A help id of 0 is shown as none.
  uint32_t help = host_.tooltip_at(at.placement, at.x, at.y);
  say("tooltip " + l.args[0] + " at " + point_text(at.x, at.y) + ": " +
          (help ? std::to_string(help) : "none"),
      "tooltip",
      {{"placement", l.args[0]},
       {"x", at.x},
       {"y", at.y},
       {"help", help ? LogFields(help) : nullptr}});
}

void Runner::cursor(const Line& l) {
  Point at = point_on(l);
  uint32_t c = host_.cursor_at(at.placement, at.x, at.y);
  say("cursor " + l.args[0] + " at " + point_text(at.x, at.y) + ": " + std::to_string(c) + " (" +
          cursor_name(c) + ")",
      "cursor",
      {{"placement", l.args[0]},
       {"x", at.x},
       {"y", at.y},
       {"cursor", c},
       {"name", cursor_name(c)}});
}

void Runner::set(const Line& l) {
  Variable v = parse_variable(l.args[0]);
  // "set" stores a real; the other command stores 32 integer bits.
  if (l.command == "set")
    store(host_, v, parse_real(l.args[1]));
  else
    store_integer(v, parse_bits(l.args[1]));
}

void Runner::aircraft(const Line& l) {
  std::optional<AircraftState> state = aircraft_state(l.args[0]);
  if (!state)
    throw ScriptError("no aircraft state " + in_quotes(l.args[0]) + " (" + aircraft_state_names() +
                      ")");
  host_.sim().start_aircraft(*state);
}

void Runner::get(const Line& l) {
  Variable v = parse_variable(l.args[0]);
  // A variable without a name is read by token; a named one by its name.
  VAR_VALUE value = v.name.empty() ? host_.sim().raw(v.token) : host_.sim().named(v.name);
  auto low_bits = static_cast<uint32_t>(value.bits);
  // get reads all the bits as a double; the other command shows the low 32 bits as signed.
  std::string shown = l.command == "get" ? real(std::bit_cast<double>(value.bits))
                                         : std::to_string(static_cast<int32_t>(low_bits));
  const auto& bound = host_.sim().named_bindings();
  // A named variable absent from the simulator's bindings is marked "(not bound)".
  bool unbound = !v.name.empty() && std::find(bound.begin(), bound.end(), v.name) == bound.end();
  std::string variable = v.name.empty() ? hex(v.token) : v.name;
  LogFields number = l.command == "get" ? LogFields(std::bit_cast<double>(value.bits))
                                        : LogFields(static_cast<int32_t>(low_bits));
  say(variable + " = " + shown + (unbound ? " (not bound)" : ""), "value",
      {{"variable", variable}, {"value", number}, {"bound", !unbound}});
}

void Runner::ramp(const Line& l) {
  Variable v = parse_variable(l.args[0]);
  double from = parse_real(l.args[1]);
  double to = parse_real(l.args[2]);
  int32_t n = parse_frame_count(l.args[3]);
  // Steps start at 1, so the first frame already moves and the last stores exactly to: from 0 to
  // 10 over 4 frames stores 2.5, 5, 7.5 and 10. A count of 0 stores nothing.
  for (int32_t i = 1; i <= n; ++i) {
    store(host_, v, from + (to - from) * i / n);
    host_.frame();
  }
}

void Runner::frames(const Line& l) { host_.frames(parse_frame_count(l.args[0])); }

void Runner::fail(const Line& l) {
  // "fail" sets the failure; the other command clears it.
  host_.sim().set_failure(parse_u32(l.args[0]), l.command == "fail");
}

void Runner::select(const Line& l) { host_.sim().set_radio_selection(parse_u32(l.args[0])); }

// show ID [records]: with "records", each element's record follows its line.
void Runner::show(const Line& l) {
  bool records = l.args.size() > 1;
  if (records && l.args[1] != "records") throw UsageError();
  print_elements(host_, placement(l.args[0]), *out_, records);
}

// mouse ID: the placement's mouse areas, a line each, children indented.
void Runner::mouse_map(const Line& l) {
  Placement& p = placement(l.args[0]);
  Fields areas = mouse_areas(host_, p);
  say("mouse " + l.args[0] + ": " + std::to_string(count_mouse_areas(areas)) + " records");
  print_mouse_areas(areas, *out_);
}

// panel PANEL.cfg: a panel configuration loaded into the host, its modules
// from --module-dir; its placements are named WindowNN.gaugeNN.
void Runner::panel(const Line& l) {
  // Only one panel can be loaded.
  if (panel_) throw ScriptError("a panel is loaded already");
  std::filesystem::path file = scenario_dir_ / after_words(l.rest, 0);
  auto loaded = std::make_unique<LoadedPanel>(load_panel(host_, file.string(), module_dir_));
  // Every name is checked before panel_ or placements_ change, so a clash leaves the runner's
  // tables as they were.
  for (const PanelPlacement& p : loaded->placements)
    if (placements_.count(p.name()))
      throw ScriptError("placement " + in_quotes(p.name()) + " exists already");
  panel_ = std::move(loaded);
  for (const std::string& warning : panel_->config.warnings)
    say("warning: " + warning, "warning", {{"message", warning}});
  for (const PanelPlacement& p : panel_->placements) placements_[p.name()] = p.placement;
  size_t windows = panel_->config.windows.size(), gauges = panel_->placements.size();
  say("panel " + file.string() + ": " + std::to_string(windows) + " windows, " +
          std::to_string(gauges) + " gauges",
      "panel", {{"file", file.string()}, {"windows", windows}, {"gauges", gauges}});
}

// render ID FILE.png: the placement at its natural size; render window
// IDENT FILE.png: a window of the loaded panel at its design size. The file
// is taken relative to the scenario file's folder, like wave files.
void Runner::render(const Line& l) {
  // Either "render ID FILE" or "render window IDENT FILE"; any other shape is a usage error.
  bool window = l.args.size() == 3 && l.args[0] == "window";
  if (l.args.size() != 2 && !window) throw UsageError();
  std::filesystem::path file = scenario_dir_ / l.args.back();
#if defined(PANELBENCH_DRAWS)
  std::vector<MissingBitmap> missing;
  Surface picture;
  if (window) {
    if (!panel_) throw ScriptError("no panel loaded (panel PANEL.cfg)");
    const PanelWindow* w = find_window(*panel_, l.args[1]);
    if (!w) throw ScriptError("the panel has no window " + in_quotes(l.args[1]));
    picture = render_window(host_, *panel_, *w, 1, &missing);
  } else {
    picture = render_placement(host_, placement(l.args[0]), &missing);
  }
  write_png(picture.get(), file.string());
  say("rendered " + l.args[window ? 1 : 0] + " to " + l.args.back(), "rendered",
      {{"what", l.args[window ? 1 : 0]}, {"file", l.args.back()}});
  for (const MissingBitmap& m : missing)
    say("missing bitmap " + std::to_string(m.bitmap) + " of element " + std::to_string(m.element) +
            " of " + m.gauge,
        "missing bitmap", {{"bitmap", m.bitmap}, {"element", m.element}, {"gauge", m.gauge}});
#else
  // An unknown placement is reported before the no-drawing error.
  if (!window) placement(l.args[0]);
  (void)file;
  throw ScriptError("this build of panelbench does not draw (no renderer on Windows)");
#endif
}

void Runner::echo(const Line& l) {
  std::string text = after_words(l.rest, 0);
  // No frame stamp: echo prints the text exactly as written, under kind echo.
  printed_.set_fields("echo", {{"text", text}});
  *out_ << text << "\n";
}

// "> TEXT": the next line printed must be TEXT, as written after "> ".
void Runner::expect(const Line& l) {
  // Drops one space after ">", so "> x" expects "x" and ">  x" expects " x"; a trailing carriage
  // return from CRLF scripts is removed too.
  std::string text = l.rest.substr(l.rest.empty() || l.rest[0] != ' ' ? 0 : 1);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  // expects_ makes finish check for unexpected lines at the end of the script.
  expects_ = in_expected_ = true;
  auto& unchecked = printed_.unchecked();
  if (unchecked.empty())
    throw ScriptError("expected " + whole_line(text) + ", printed nothing more");
  if (unchecked.front().text != text)
    throw ScriptError("expected " + whole_line(text) + ", printed " +
                      whole_line(unchecked.front().text));
  // Matched lines are consumed, so each '>' checks the next printed line in order.
  unchecked.pop_front();
}

// Any printed line still unchecked when a block of '>' lines ends is an error, reported at the
// script line that printed it.
void Runner::end_expected_block() {
  in_expected_ = false;
  auto& unchecked = printed_.unchecked();
  if (!unchecked.empty())
    throw ScriptError(
        "printed " + whole_line(unchecked.front().text) + ", which no '>' line expects",
        unchecked.front().script_line);
}

void Runner::finish() {
  if (expects_) end_expected_block();
}

// Skips n words, then trims; after_words("a b  c d", 2) gives "c d", and a text with n words or
// fewer gives "".
std::string Runner::after_words(const std::string& text, int n) {
  size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = text.find_first_not_of(" \t", pos);
    pos = text.find_first_of(" \t", pos);
    if (pos == std::string::npos) return {};
  }
  return std::string(trim(std::string_view(text).substr(pos)));
}

void Runner::say(const std::string& text) { *out_ << stamp() << text << "\n"; }

void Runner::say(const std::string& text, std::string kind, LogFields fields) {
  printed_.set_fields(std::move(kind), std::move(fields));
  say(text);
}

// A mouse action's line tells its outcome: nothing took it, or what the
// area's mouse function returned (an area that only sends a key event
// returns nothing). What the action caused follows it.
template <typename Act>
void Runner::mouse(const std::string& what, const char* missed, Act act) {
  // Lines printed during the action are held, so the outcome line comes first and they follow; on
  // an exception they are released before rethrowing, so none are lost.
  printed_.hold();
  uint64_t calls = host_.mouse_calls();
  bool acted = false;
  try {
    acted = act();
  } catch (...) {
    for (const Printed::Entry& e : printed_.take_held()) printed_.put(e);
    throw;
  }
  std::vector<Printed::Entry> caused = printed_.take_held();
  std::string outcome;
  // Returned only when the mouse function was called; an area taken without a call, such as one
  // that only sends a key event, shows no result.
  bool returned = acted && host_.mouse_calls() != calls;
  if (!acted)
    outcome = std::string(": ") + missed;
  else if (returned)
    outcome = ": returned " + std::to_string(host_.last_mouse_result());
  say(what + outcome, "mouse",
      {{"action", what.substr(0, what.find(' '))},
       {"taken", acted},
       {"returned", returned ? LogFields(host_.last_mouse_result()) : nullptr}});
  for (const Printed::Entry& e : caused) printed_.put(e);
}

Runner::Point Runner::point_on(const Line& l) {
  Placement& p = placement(l.args[0]);
  int x = parse_i32(l.args[1]);
  int y = parse_i32(l.args[2]);
  return {p, x, y};
}

Placement& Runner::placement(const std::string& id) {
  auto p = placements_.find(id);
  if (p == placements_.end()) throw ScriptError("unknown placement " + in_quotes(id));
  return *p->second;
}

void Runner::store_integer(const Variable& v, int32_t value) {
  // Token variables are set directly; a named one gets the value's 32 bits in an otherwise zeroed
  // VAR_VALUE.
  if (v.name.empty()) return host_.sim().set_int(v.token, value);
  VAR_VALUE named{};
  named.bits = static_cast<uint32_t>(value);
  host_.sim().set_named(v.name, named);
}

std::string frame_stamp(uint64_t frame) {
  char text[32];
  // Frames are padded to five: frame 42 gives "[   42] ".
  std::snprintf(text, sizeof text, "[%5" PRIu64 "] ", frame);
  return text;
}

std::string Runner::stamp() const { return frame_stamp(host_.frame_count()); }

// Characters collect until a newline; each newline makes an entry with the current frame, the kind
// given by say or else the current command, and the fields, which are then cleared so they belong
// to that line alone.
Printed::int_type Printed::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char ch = traits_type::to_char_type(c);
  if (ch != '\n') {
    partial_.push_back(ch);
    return c;
  }
  Entry entry{std::move(partial_), frame_(), kind_.empty() ? command_ : std::move(kind_),
              std::move(fields_)};
  partial_.clear();
  kind_.clear();
  fields_ = nullptr;
  // While holding, entries wait in held_ until take_held returns them.
  if (holding_)
    held_.push_back(std::move(entry));
  else
    put(entry);
  return c;
}

std::vector<Printed::Entry> Printed::take_held() {
  holding_ = false;
  return std::exchange(held_, {});
}

// JSON: the frame and kind, the fields, and the prose line without its
// frame stamp.
void Printed::put(const Entry& entry) {
  // Every line put, in either format, waits in unchecked_ with its script line so '>' lines can
  // check it.
  unchecked_.push_back({entry.text, script_line_});
  if (format_ == LogFormat::prose) {
    out_ << entry.text << "\n";
    return;
  }
  LogFields object = {{"frame", entry.frame}, {"kind", entry.kind}};
  if (entry.fields.is_object()) object.update(entry.fields);
  std::string stamp = frame_stamp(entry.frame);
  // The stamp is stripped from the JSON line; echo text is kept as written even if it starts like
  // a stamp.
  bool stamped = entry.kind != "echo" && entry.text.starts_with(stamp);  // echo is as written
  object["line"] = stamped ? entry.text.substr(stamp.size()) : entry.text;
  // The replace handler keeps bytes that are not valid UTF-8 from making the dump throw.
  out_ << object.dump(-1, ' ', false, LogFields::error_handler_t::replace) << "\n";
}

}  // namespace panelbench
