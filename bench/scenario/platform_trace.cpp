// The scenario commands trace (every platform call of the kinds named, a line
// each as it happens, made from the record the bench platform keeps of it)
// and key (a key event sent as the simulator would). Objects are named by the
// bench's numbers and windows by their class, never by address, so that a
// trace reads the same on every platform.
#include <cinttypes>
#include <cstdio>

#include "bench/scenario/runner.h"

namespace panelbench {

namespace {

// ORDER: as TraceKind.
constexpr const char* kTraceKindNames[] = {"none", "sound", "text", "files"};
// Keeps the names table one entry per TraceKind up to files, so indexing it by size_t(kind) in
// print_trace and print_trace_lines stays in bounds; a kind added without a name stops the build.
static_assert(std::size(kTraceKindNames) == size_t(TraceKind::files) + 1);

// A traced call's arguments, as JSON fields and as prose ("key value, ...").
class TraceArgs {
 public:
  // Each builder records the argument twice, as a JSON field and as "key value" prose, and returns
  // *this so calls chain; number("bytes", 512) adds "bytes 512".
  template <typename Number>
  TraceArgs& number(const char* key, Number value) {
    json_[key] = value;
    return add(key, std::to_string(value));
  }
  // The prose uses %g, so 1.5 reads "1.5" and 100000000 reads "1e+08", while the JSON field keeps
  // the full double.
  TraceArgs& real(const char* key, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    json_[key] = value;
    return add(key, text);
  }
  // Both forms hold the hex text, so in JSON the value is a string such as "0xFF000000", not a
  // number.
  TraceArgs& word(const char* key, uint32_t value) {
    json_[key] = hex(value);
    return add(key, hex(value));
  }
  TraceArgs& yes_no(const char* key, bool value) {
    json_[key] = value;
    return add(key, value ? "yes" : "no");
  }
  TraceArgs& text(const char* key, const std::string& value) {
    json_[key] = value;
    return add(key, "\"" + value + "\"");
  }
  TraceArgs& name(const char* key, const std::string& value) {
    json_[key] = value;
    return add(key, value);
  }
  const LogFields& json() const { return json_; }
  const std::string& prose() const { return prose_; }

 private:
  // Joins pairs with ", ", so device 1 then version8 true gives "device 1, version8 yes".
  TraceArgs& add(const char* key, const std::string& value) {
    prose_ += (prose_.empty() ? "" : ", ") + std::string(key) + " " + value;
    return *this;
  }
  LogFields json_ = LogFields::object();
  std::string prose_;
};

// A buffer's sound: the wave resource or the file it was made from.
void sound_source(TraceArgs& a, const SoundCall& c) {
  // A file number of 0 is taken as no file, and the wave id is shown instead.
  if (c.file != 0)
    a.number("file", c.file);
  else
    a.number("wave", c.wave_id);
}

// The first switch handles the calls that are not about a buffer and returns; every other call
// falls through to the shared buffer-and-source prefix, then the second switch adds its one extra
// argument, and a call in neither switch gets only the prefix.
void sound_args(TraceArgs& a, const SoundCall& c) {
  const PlatformWaveFormat& f = c.desc.format;
  switch (c.op) {
    case PlatformOp::find_resource:
    case PlatformOp::free_resource: a.number("wave", c.wave_id); return;
    case PlatformOp::create_device:
      a.number("device", c.object).yes_no("version8", c.version8);
      return;
    case PlatformOp::release_device: a.number("device", c.object); return;
    case PlatformOp::cooperative_level:
      a.number("device", c.object)
          .name("window", c.window_class.empty() ? "none" : c.window_class)
          .number("level", c.argument);
      return;
    case PlatformOp::create_buffer:
      a.number("buffer", c.object);
      sound_source(a, c);
      a.word("flags", c.desc.flags)
          .number("bytes", c.desc.buffer_bytes)
          .number("format", f.format_tag)
          .number("channels", f.channels)
          .number("rate", f.samples_per_sec)
          .number("bytes_per_second", f.avg_bytes_per_sec)
          .number("block_align", f.block_align)
          .number("bits", f.bits_per_sample);
      return;
    default: break;
  }
  a.number("buffer", c.object);
  sound_source(a, c);
  switch (c.op) {
    case PlatformOp::lock:
    case PlatformOp::unlock: a.number("bytes", c.argument); break;
    case PlatformOp::set_position: a.number("position", c.argument); break;
    case PlatformOp::set_volume: a.number("volume", c.argument); break;
    case PlatformOp::play:
      a.word("flags", uint32_t(c.argument)).yes_no("started", c.started);
      break;
    case PlatformOp::status: a.number("status", c.argument); break;
    // A nonzero argument is shown as the buffer still playing when released.
    case PlatformOp::release_buffer: a.yes_no("playing", c.argument != 0); break;
    default: break;
  }
}

// The one shape each record kind is turned into, so print_trace can filter and print without
// knowing which record it got.
struct Traced {
  PlatformOp op;
  TraceArgs args;
  bool ok;
};

Traced traced(const SoundCall* c) {
  Traced t{c->op, {}, c->ok};
  sound_args(t.args, *c);
  return t;
}

Traced traced(const NameCall* c) {
  Traced t{c->op, {}, c->ok};
  // The single text argument's key follows the call: class for find_window, folder for
  // current_directory, name otherwise.
  const char* key = c->op == PlatformOp::find_window         ? "class"
                    : c->op == PlatformOp::current_directory ? "folder"
                                                             : "name";
  t.args.text(key, c->name);
  return t;
}

Traced traced(const FileOpen* c) {
  Traced t{PlatformOp::file_open, {}, c->ok};
  t.args.number("file", c->number).text("path", c->path);
  return t;
}

Traced traced(const FileCall* c) {
  Traced t{c->op, {}, c->ok};
  t.args.number("file", c->file);
  // Only reads, seeks and sizes add fields beyond the file number.
  if (c->op == PlatformOp::file_read)
    t.args.number("bytes", c->argument).number("read", c->result);
  else if (c->op == PlatformOp::file_seek)
    t.args.number("offset", c->argument);
  else if (c->op == PlatformOp::file_size)
    t.args.number("bytes", c->result);
  return t;
}

Traced traced(const TextServiceCall* c) {
  Traced t{c->op, {}, c->ok};
  t.args.number("token", c->token);
  return t;
}

Traced traced(const CanvasBegin* c) {
  Traced t{PlatformOp::canvas_begin, {}, c->ok};
  t.args.number("width", c->surface.x)
      .number("height", c->surface.y)
      .real("design_width", c->design_width)
      .real("design_height", c->design_height)
      .word("clear", c->clear_argb);
  return t;
}

Traced traced(const TextDraw* c) {
  // For drawn text, the ok shown is whether the text was drawn.
  Traced t{PlatformOp::canvas_text, {}, c->drawn};
  t.args.text("text", c->text)
      .text("family", c->family)
      .real("pixels", c->pixels)
      .number("weight", c->weight)
      .word("colour", c->argb)
      .yes_no("right_to_left", c->right_to_left)
      .real("x", c->box.x)
      .real("y", c->box.y)
      .real("width", c->box.width)
      .real("height", c->box.height)
      .real("design_width", c->design_width)
      .real("design_height", c->design_height);
  return t;
}

}  // namespace

// trace KIND...: the kinds named are traced from now on, the others as they
// were; off stops them all.
void Runner::trace(const Line& l) {
  // Works on a copy, so a bad word throws UsageError with tracing_ as it was.
  std::array<bool, 4> tracing = tracing_;
  for (const std::string& word : l.args) {
    // off and all set every kind at once and later words add to that, so "trace off sound" leaves
    // only sound traced.
    if (word == "off" || word == "all") {
      tracing.fill(word == "all");
      continue;
    }
    // The search starts after "none", so a script cannot name that kind; any word not found is a
    // usage error.
    auto named = std::find(std::begin(kTraceKindNames) + 1, std::end(kTraceKindNames), word);
    if (named == std::end(kTraceKindNames)) throw UsageError();
    tracing[size_t(named - std::begin(kTraceKindNames))] = true;
  }
  // Calls whose kind is none are never printed.
  tracing[size_t(TraceKind::none)] = false;
  tracing_ = tracing;
  // The callback is installed even by "trace off"; filtering happens per call in print_trace, and
  // the runner's destructor clears it.
  host_.bench_platform().on_call = [this](const PlatformCall& call) { print_trace(call); };
}

void Runner::print_trace(const PlatformCall& call) {
  // Each alternative of the call is a record pointer, and visit picks the matching traced
  // overload; the arguments are built before the kind check, so even untraced calls are turned
  // into Traced.
  Traced t = std::visit([](auto* record) { return traced(record); }, call);
  TraceKind kind = trace_kind(t.op);
  if (!tracing_[size_t(kind)]) return;
  const char* name = platform_op_name(t.op);
  say("trace " + std::string(name) + ": " + t.args.prose() + (t.ok ? "; ok" : "; failed"), "trace",
      {{"call", name},
       {"group", kTraceKindNames[size_t(kind)]},
       {"arguments", t.args.json()},
       {"ok", t.ok}});
}

// key EVENT [VALUE]: EVENT a number or a name of several words; a last word
// that is a number, after the event, is the value.
void Runner::key(const Line& l) {
  std::vector<std::string> words = l.args;
  uint32_t value = 0;
  // A trailing number is the value only after another word: "key 5" is event 5 with value 0, "key
  // 5 7" is event 5 with value 7, and -1 is kept as 0xFFFFFFFF.
  if (words.size() > 1 && read_integer(words.back())) {
    value = static_cast<uint32_t>(
        parse_whole(words.back(), "a key event value (32 bits)", INT32_MIN, UINT32_MAX));
    words.pop_back();
  }
  std::string event;
  for (const std::string& w : words) event += (event.empty() ? "" : " ") + w;
  // One numeric word is the id itself; anything else is joined with single spaces and looked up by
  // name, and no id found throws.
  std::optional<uint32_t> id =
      words.size() == 1 && read_integer(event) ? parse_u32(event) : key_event_id(event);
  if (!id) throw ScriptError("not a key event: " + in_quotes(event) + " (a number or a name)");
  host_.sim().trigger_key_event(*id, value);
}

void print_trace_lines(std::ostream& out) {
  out << "trace prints, for every call of the kinds traced, \"[FRAME] trace CALL: ARGUMENTS; "
         "ok|failed\"\n"
         "(docs/trace.md lists each call's arguments). Kinds and their calls:\n";
  // Starts at 1 to skip none, then lists each operation under its kind.
  for (size_t kind = 1; kind < std::size(kTraceKindNames); ++kind) {
    std::string calls;
    for (size_t i = 0; i < kPlatformOps; ++i)
      if (size_t(trace_kind(PlatformOp(i))) == kind)
        calls += (calls.empty() ? "" : ", ") + std::string(platform_op_name(PlatformOp(i)));
    out << "  " << kTraceKindNames[kind] << ": " << calls << "\n";
  }
}

}  // namespace panelbench
