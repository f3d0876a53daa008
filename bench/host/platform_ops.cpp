// The platform operations by name, with what a failure of each means to a
// module: what panelbench help lists and the scenario commands take.
#include "bench/host/bench_platform.h"

namespace panelbench {

namespace {

// The bool underlying type lets sound_command_op treat a row's flag directly as a truth value.
enum SoundCommand : bool { PLATFORM_ONLY = false, SOUND_TOO = true };

// One row per PlatformOp, found by the op's numeric value as an index into kPlatformOpRows.
struct PlatformOpRow {
  PlatformOp op;
  const char* name;
  SoundCommand sound_command;  // sound-fail takes it too
  TraceKind trace;             // the trace command that prints its calls
  const char* failing;         // what a failure means; null: always works
};

using enum TraceKind;

// ORDER: row n is operation n (checked below).
// clang-format off
constexpr PlatformOpRow kPlatformOpRows[] = {
    // op                           name                 sound-fail     trace  what failing means
    {PlatformOp::find_resource,     "find resource",     SOUND_TOO,     sound, "the resource is not found"},
    {PlatformOp::free_resource,     "free resource",     PLATFORM_ONLY, sound, nullptr},
    {PlatformOp::create_device,     "create device",     SOUND_TOO,     sound, "no sound device is made"},
    {PlatformOp::cooperative_level, "cooperative level", SOUND_TOO,     sound, "the device refuses the window"},
    {PlatformOp::create_buffer,     "create buffer",     SOUND_TOO,     sound, "no sound buffer is made"},
    {PlatformOp::lock,              "lock",              SOUND_TOO,     sound, "the buffer's samples cannot be written"},
    {PlatformOp::unlock,            "unlock",            SOUND_TOO,     sound, "the written samples are refused"},
    {PlatformOp::set_position,      "set position",      SOUND_TOO,     sound, "the play position stays"},
    {PlatformOp::set_volume,        "set volume",        SOUND_TOO,     sound, "the volume stays"},
    {PlatformOp::play,              "play",              SOUND_TOO,     sound, "the sound does not start"},
    {PlatformOp::status,            "status",            SOUND_TOO,     sound, "the buffer's status is unknown"},
    {PlatformOp::release_buffer,    "release buffer",    PLATFORM_ONLY, sound, nullptr},
    {PlatformOp::release_device,    "release device",    PLATFORM_ONLY, sound, nullptr},
    {PlatformOp::buffer8,           "buffer8",           PLATFORM_ONLY, sound, "no version-8 interface: the buffer stays the caller's"},
    {PlatformOp::executable_name,   "executable name",   PLATFORM_ONLY, sound, "the executable's name is unknown"},
    {PlatformOp::find_window,       "find window",       PLATFORM_ONLY, sound, "no window of the class is found"},
    {PlatformOp::current_directory, "current directory", PLATFORM_ONLY, files, "the current directory is unknown"},
    {PlatformOp::file_open,         "file open",         PLATFORM_ONLY, files, "the file does not open"},
    {PlatformOp::file_read,         "file read",         PLATFORM_ONLY, files, "nothing is read"},
    {PlatformOp::file_seek,         "file seek",         PLATFORM_ONLY, files, "the read position stays"},
    {PlatformOp::file_size,         "file size",         PLATFORM_ONLY, files, nullptr},
    {PlatformOp::file_close,        "file close",        PLATFORM_ONLY, files, nullptr},
    {PlatformOp::text_startup,      "text startup",      PLATFORM_ONLY, text,  "the text service does not start"},
    {PlatformOp::text_shutdown,     "text shutdown",     PLATFORM_ONLY, text,  nullptr},
    {PlatformOp::canvas_begin,      "canvas begin",      PLATFORM_ONLY, text,  "no canvas is made on the surface"},
    {PlatformOp::canvas_text,       "canvas text",       PLATFORM_ONLY, text,  "the string is not drawn"},
    {PlatformOp::bitmap_memory,     "bitmap memory",     PLATFORM_ONLY, none,  "an element gets no drawing surface"},
};
// clang-format on

constexpr bool rows_in_op_order() {
  // Each row's op must equal its index. Because this runs at compile time, a misplaced or missing
  // row stops the build through the static_assert below rather than giving a wrong name at run
  // time.
  for (size_t i = 0; i < std::size(kPlatformOpRows); ++i)
    if (size_t(kPlatformOpRows[i].op) != i) return false;
  return true;
}
// Adding a PlatformOp without a row here, or a row too many, fails compilation, since the count
// must match kPlatformOps.
static_assert(std::size(kPlatformOpRows) == kPlatformOps, "one row per operation");
static_assert(rows_in_op_order(), "row n is operation n");

}  // namespace

// These lookups index the table with no range check, so op must be one of the kPlatformOps
// operations; the two static_asserts guarantee that index n holds operation n.
const char* platform_op_name(PlatformOp op) { return kPlatformOpRows[size_t(op)].name; }
// Null for the operations that always work, such as "free resource" and "file close"; callers must
// handle the null.
const char* failure_meaning(PlatformOp op) { return kPlatformOpRows[size_t(op)].failing; }
// For "bitmap memory" this is none, since no trace command prints those calls.
TraceKind trace_kind(PlatformOp op) { return kPlatformOpRows[size_t(op)].trace; }
// Both the row's flag and a failure meaning are needed. For example, "find resource" gives true,
// while "buffer8" (PLATFORM_ONLY) and "free resource" (null meaning) give false.
bool sound_command_op(PlatformOp op) {
  return kPlatformOpRows[size_t(op)].sound_command && failure_meaning(op);
}

}  // namespace panelbench
