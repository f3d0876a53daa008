// The main module's sound player, seen through the radio altimeter's callouts
// (the gauge with the most sounds): the simulator window it looks for, the
// waves it reads, and every failure leaving the module silent for good while
// the instruments go on working.
#include <functional>

#include "tests/radio_altimeter_support.h"

using panelbench::BenchPlatform;
using panelbench::SoundCall;
using panelbench::SoundOp;
using namespace radio_altimeter;
using testing_support::with_device;

namespace {

// kNeedle is the radio altimeter's needle element, read to show the instrument still works.
// kFirstWave and kLastWave are the first and last resources the module looks up, as the rows'
// last_found values show.
constexpr size_t kNeedle = 2;
constexpr uint32_t kFirstWave = 1280, kLastWave = 1270;

using Bytes = std::vector<unsigned char>;

// Writes little-endian, low byte first: 0x1234 becomes 0x34, 0x12.
void put16(Bytes& b, uint32_t v) {
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Copies exactly four characters with no terminator, so name must hold at least four.
Bytes tag(const char* name) { return Bytes(name, name + 4); }

// A chunk with its real size, or the size field given; odd bodies get a pad.
Bytes chunk(const char* name, const Bytes& body, int64_t size_field = -1) {
  // For example, body {1,2,3} gives the tag, a size of 3, the three bytes and a zero pad, 12 bytes
  // in all. The size field leaves the pad out, and size_field lets a row state a size that runs
  // past the end.
  Bytes b = tag(name);
  put32(b, size_field < 0 ? uint32_t(body.size()) : uint32_t(size_field));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
  return b;
}

// A wave format record's fields.
struct Format {
  // The defaults agree with each other: block_align 2 = 1 channel × 16 bits / 8, and byte_rate
  // 44100 = 22050 × 2. The failure rows override one field to break this.
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 22050, byte_rate = 44100;
  uint16_t block_align = 2, bits = 16;
};

// Mono 16-bit PCM at 22050 Hz unless given, cut to `bytes` bytes of the record.
Bytes pcm_format(size_t bytes = 16, uint32_t extra_size = 0, const Format& shape = {}) {
  // The record is 18 bytes before the resize. 16 drops extra_size, 20 keeps it and adds two zero
  // bytes, and 14 also cuts bits_per_sample.
  Bytes f;
  put16(f, shape.tag);
  put16(f, shape.channels);
  put32(f, shape.rate);
  put32(f, shape.byte_rate);
  put16(f, shape.block_align);
  put16(f, shape.bits);
  put16(f, extra_size);
  f.resize(bytes, 0);
  return f;
}

Bytes samples() {
  Bytes s;
  // 882 bytes are 441 whole 16-bit samples. The i*7 pattern wraps modulo 256, so a copied buffer
  // can be compared byte for byte.
  for (int i = 0; i < 882; ++i) s.push_back(static_cast<unsigned char>(i * 7));
  return s;
}

Bytes riff(const std::vector<Bytes>& chunks, int64_t size_adjust = 0) {
  Bytes body = tag("WAVE");
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b = tag("RIFF");
  // The RIFF size counts "WAVE" plus all the chunks; a size_adjust of +2 claims two bytes beyond
  // the end of the file.
  put32(b, uint32_t(int64_t(body.size()) + size_adjust));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The reference wave that every failure row below varies from.
Bytes good_wave() { return riff({chunk("fmt ", pcm_format()), chunk("data", samples())}); }

class MainSoundPlayer : public ::testing::TestWithParam<const char*> {};

// Gives the wave_id of the latest find_resource call, or 0 if none was made; the rows that fail
// before any lookup expect that 0.
uint32_t last_found(const BenchPlatform& sound) {
  uint32_t id = 0;
  for (const SoundCall& c : sound.calls())
    if (c.op == SoundOp::find_resource) id = c.wave_id;
  return id;
}

TEST_P(MainSoundPlayer, LooksForTheSimulatorWindowByExecutableName) {
  struct Row {
    const char* executable;
    const char* window_class;
  } rows[] = {
      {"FS2002", "FS98MAIN"},                        // fourth character '0'
      {"fs9", "FS98MAIN"},                           // shorter than four
      {"", "FS98MAIN"},       {"ab2", "FS98MAIN"},   // '2' third
      {"abc2", "MSCFSMAIN"},                         // '2' fourth
      {"CFS2", "MSCFSMAIN"},  {"Cfs", "MSCFSMAIN"},  // 'C' first
      {"cfs", "FS98MAIN"},                           // only a capital C
  };
  panelbench::Host host;
  BenchPlatform& sound = host.bench_platform();
  // FS98MAIN is present by default (the failure test removes it), so adding MSCFSMAIN lets either
  // lookup find a window.
  sound.add_window_class("MSCFSMAIN");
  panelbench::Module& module = host.load(testing_support::module_path(GetParam()));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.executable);
    // Set before add, since the window lookup happens at install.
    sound.set_executable_name(r.executable);
    panelbench::Placement& p = host.add(module, "Radio_Altimeter", "s1");
    // back() is the lookup made by this row's install.
    ASSERT_FALSE(sound.window_lookups().empty());
    EXPECT_EQ(sound.window_lookups().back(), r.window_class);
    // Without sound, only the window class that was looked up is checked.
    if (testing_support::silent_run(sound)) continue;
    // The newest cooperative_level call belongs to this placement, and its window must be the one
    // made for the expected class.
    SoundCall level = sound.calls_of(SoundOp::cooperative_level).back();
    EXPECT_EQ(level.window, sound.window_of(r.window_class));
    EXPECT_EQ(level.argument, 1) << "normal cooperative level";
    EXPECT_TRUE(level.ok);
    // Removing the placement gives the device back, so the next row and the final live_devices
    // check start from nothing.
    host.remove(p);
  }
  EXPECT_EQ(sound.live_devices(), 0u);
}

TEST_P(MainSoundPlayer, ReadsWavesWithinTheirChunks) {
  struct Row {
    const char* why;
    Bytes wave;
    uint32_t extra_size;
  } rows[] = {
      {"16-byte format: extra size 0, not the next chunk's bytes", good_wave(), 0},
      {"20-byte format with its extra size",
       riff({chunk("fmt ", pcm_format(20, 2)), chunk("data", samples())}), 2},
      {"an odd chunk between format and data is skipped with its pad byte",
       riff({chunk("fmt ", pcm_format()), chunk("LIST", {1, 2, 3}), chunk("data", samples())}), 0},
      {"a chunk before the format is skipped",
       riff({chunk("fact", {0, 0, 0, 0}), chunk("fmt ", pcm_format()), chunk("data", samples())}),
       0},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.why);
    panelbench::Host host;
    BenchPlatform& sound = host.bench_platform();
    // The wave is replaced before the module loads, so the first buffer is built from this row's
    // bytes.
    sound.replace_wave(kFirstWave, r.wave);
    panelbench::Module& module = host.load(testing_support::module_path(GetParam()));
    host.add(module, "Radio_Altimeter", "s1");
    if (testing_support::silent_run(sound)) continue;
    // front() is the first buffer made; it must come from kFirstWave, the row's wave.
    SoundCall made = sound.calls_of(SoundOp::create_buffer).front();
    ASSERT_TRUE(made.ok);
    EXPECT_EQ(made.wave_id, kFirstWave);
    EXPECT_EQ(made.desc.size, 36u);
    EXPECT_EQ(made.desc.flags, 0x80E0u);
    // The buffer holds only the data chunk's 882 bytes, with no pad and none of the other chunks.
    EXPECT_EQ(made.desc.buffer_bytes, samples().size());
    const PlatformWaveFormat& f = made.desc.format;
    EXPECT_EQ(f.format_tag, 1);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.samples_per_sec, 22050u);
    EXPECT_EQ(f.avg_bytes_per_sec, 44100u);
    EXPECT_EQ(f.block_align, 2);
    EXPECT_EQ(f.bits_per_sample, 16);
    // The Windows platform hands DirectSound plain PCM, without extra bytes.
    EXPECT_EQ(f.extra_size, testing_support::kBenchPlatform ? r.extra_size : 0u);
    // An exact copy shows that the reader stopped at the data chunk's end.
    EXPECT_EQ(sound.buffer_contents(kFirstWave), samples());
    EXPECT_EQ(sound.calls_of(SoundOp::set_position).front().argument, 0);
    // The expected count is 13 live buffers, the same figure the second-placement table gives for
    // Radio_Altimeter.
    EXPECT_EQ(sound.live_buffers(), 13u) << "the other callouts load behind it";
  }
}

// Each row breaks one thing; the radio altimeter then installs with "s1" and
// flies through 100 ft. Afterwards everything works again, but the module has
// switched its sound off for good: a second install opens a device (that is
// tried regardless) and does nothing else with sound, while the needle goes on.
TEST_P(MainSoundPlayer, AnyFailureSilencesTheModuleForGood) {
  // wave(bytes) makes a breakage that swaps in the first wave, and failing(op, after) makes op
  // fail from zero-based call after on, so after 3 is the fourth call.
  auto wave = [](Bytes bytes) {
    return [bytes](BenchPlatform& s) { s.replace_wave(kFirstWave, bytes); };
  };
  auto failing = [](SoundOp op, uint32_t after = 0) {
    return [op, after](BenchPlatform& s) { s.fail(op, after); };
  };
  Bytes format = chunk("fmt ", pcm_format());
  Bytes data = chunk("data", samples());
  auto with_format = [&](const Format& shape) {
    return wave(riff({chunk("fmt ", pcm_format(16, 0, shape)), data}));
  };
  // Ten bytes keep "RIFF", the size field and only "WA" of the form type.
  Bytes truncated = good_wave();
  truncated.resize(10);
  // breakage runs once on the platform before install, and silent says whether no sound may start.
  struct Row {
    const char* why;
    std::function<void(BenchPlatform&)> breakage;
    uint32_t last_found;  // loading stops at the first failure
    bool silent;
  } rows[] = {
      {"nothing breaks: the check below does see sound", [](BenchPlatform&) {}, kLastWave, false},
      {"no simulator window", [](BenchPlatform& s) { s.remove_window_class("FS98MAIN"); }, 0, true},
      {"no sound device", failing(SoundOp::create_device), 0, true},
      {"cooperative level refused", failing(SoundOp::cooperative_level), 0, true},
      {"first buffer refused", failing(SoundOp::create_buffer), kFirstWave, true},
      {"fourth buffer refused", failing(SoundOp::create_buffer, 3), 1180, true},
      {"lock fails", failing(SoundOp::lock), kFirstWave, true},
      {"unlock fails", failing(SoundOp::unlock), kFirstWave, true},
      {"play position refused", failing(SoundOp::set_position), kFirstWave, true},
      {"volume refused", failing(SoundOp::set_volume), kFirstWave, true},
      {"status query fails at the callout", failing(SoundOp::status), kLastWave, true},
      {"play fails at the callout", failing(SoundOp::play), kLastWave, true},
      {"wave resource missing", [](BenchPlatform& s) { s.remove_wave(kFirstWave); }, kFirstWave,
       true},
      {"header cut short", wave(truncated), kFirstWave, true},
      {"not a WAVE form", wave([&] {
         Bytes b = good_wave();
         // Byte 8 is the first byte of the form type, after "RIFF" and the four-byte size.
         b[8] = 'X';
         return b;
       }()),
       kFirstWave, true},
      {"RIFF size past the end", wave(riff({format, data}, 2)), kFirstWave, true},
      {"format size past the end", wave(riff({chunk("fmt ", pcm_format(), 0xFFFFFFF0), data})),
       kFirstWave, true},
      {"data size past the end", wave(riff({format, chunk("data", samples(), 0x7FFFFFFF)})),
       kFirstWave, true},
      {"data before the format", wave(riff({data, format})), kFirstWave, true},
      {"no data chunk", wave(riff({format})), kFirstWave, true},
      {"format shorter than 16 bytes", wave(riff({chunk("fmt ", pcm_format(14)), data})),
       kFirstWave, true},
      {"no samples", wave(riff({format, chunk("data", {})})), kFirstWave, true},
      {"half a 16-bit sample", wave(riff({format, chunk("data", {7})})), kFirstWave, true},
      {"not PCM", with_format({.tag = 3}), kFirstWave, true},
      {"no channels", with_format({.channels = 0, .byte_rate = 0, .block_align = 0}), kFirstWave,
       true},
      {"24 bits", with_format({.byte_rate = 66150, .block_align = 3, .bits = 24}), kFirstWave,
       true},
      {"one byte per second at rate 1",
       with_format({.rate = 1, .byte_rate = 1, .block_align = 1, .bits = 8}), kFirstWave, true},
      {"block alignment disagrees", with_format({.block_align = 4}), kFirstWave, true},
      {"byte rate disagrees", with_format({.byte_rate = 1}), kFirstWave, true},
      {"a bad wave in the middle",
       [&](BenchPlatform& s) {
         // Only wave 1190 is bad, so lookups stop there, after earlier waves loaded fine.
         s.replace_wave(1190, riff({data, format}));
       },
       1190, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    panelbench::Host host;
    BenchPlatform& sound = host.bench_platform();
    panelbench::Module& module = host.load(testing_support::module_path(GetParam()));
    // Applied after load and before add, so the breakage hits what install and the descent do.
    r.breakage(sound);
    // Starting at 5000 m lets the descent pass through the callout heights.
    host.sim().set(RADIO_ALTITUDE, metres(5000));
    panelbench::Placement& first = host.add(module, "Radio_Altimeter", "s1");
    switch_on(host, first);
    descend(host, 130, 80, -800);
    EXPECT_EQ(last_found(sound), with_device(r.last_found));
    EXPECT_EQ(sound.started_sounds().empty(), with_device(r.silent, true));
    host.remove(first);

    // Repairs every operation whose value is at most release_device, undoing any failing() row.
    for (size_t op = 0; op <= size_t(SoundOp::release_device); ++op) sound.repair(SoundOp(op));
    sound.add_window_class("FS98MAIN");
    sound.restore_wave(kFirstWave);
    sound.restore_wave(1190);
    // Only calls made after this mark, by the second install, are checked below.
    size_t mark = sound.calls().size();
    panelbench::Placement& again = host.add(module, "Radio_Altimeter", "s1");
    descend(host, 130, 80, -800);
    // After descending to 80 m the needle reads 80 m, whether or not sound works.
    EXPECT_DOUBLE_EQ(again.element(kNeedle).value[0], metres(80)) << "the instrument works";
    host.remove(again);
    // only_device stays true only if every later call is a device create, its cooperative level or
    // its release.
    bool only_device = true;
    for (size_t i = mark; i < sound.calls().size(); ++i) {
      SoundOp op = sound.calls()[i].op;
      only_device =
          only_device && (op == SoundOp::create_device || op == SoundOp::cooperative_level ||
                          op == SoundOp::release_device);
    }
    EXPECT_EQ(only_device, with_device(r.silent, true))
        << "after a failure nothing but the device is tried";
    testing_support::expect_silent_run(sound);
    EXPECT_EQ(sound.live_devices(), 0u) << "the device opened after the failure is given back";
    EXPECT_EQ(sound.live_buffers(), 0u);
  }
}

// Every sound-making gauge placed a second time while the first placement is
// still installed gives back what the first one opened: one device and its
// buffers live at a time, and nothing is left once both are killed.
TEST_P(MainSoundPlayer, ASecondPlacementLeavesNothingBehind) {
  // buffers is the count one placement holds, and it is also the count expected while both are
  // installed, since the second gives back what the first opened.
  struct Row {
    const char* gauge;
    const char* params;
    size_t buffers;
  } rows[] = {
      {"Gear_Lever", "", 2},
      {"Starter_Board", "", 1},
      {"Throttle_Levers", "", 1},
      {"Radio_Stack", "", 1},
      {"Radio_Altimeter", "s1", 13},
      {"Battery_Switch", "", 1},
      {"Land_Taxi_Lights_Switch", "", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.gauge);
    panelbench::Host host;
    BenchPlatform& sound = host.bench_platform();
    panelbench::Module& module = host.load(testing_support::module_path(GetParam()));
    panelbench::Placement& first = host.add(module, r.gauge, r.params);
    panelbench::Placement& second = host.add(module, r.gauge, r.params);
    // Two placements, yet only one device is live.
    EXPECT_EQ(sound.live_devices(), with_device(1u));
    EXPECT_EQ(sound.live_buffers(), with_device(r.buffers));
    host.remove(first);
    host.remove(second);
    EXPECT_EQ(sound.live_devices(), 0u);
    EXPECT_EQ(sound.live_buffers(), 0u);
    testing_support::expect_silent_run(sound);
  }
}

// Both builds: under Wine this runs the real DirectSound path, with the null
// sound device and with none.
TEST_P(MainSoundPlayer, CalloutGaugeRunsWhateverTheSound) {
  // One host and module serve both installs, so the second runs after the first placement has been
  // removed.
  panelbench::Host host;
  panelbench::Module& module = host.load(testing_support::module_path(GetParam()));
  host.sim().set(RADIO_ALTITUDE, metres(5000));
  for (int install = 0; install < 2; ++install) {
    SCOPED_TRACE(install);
    panelbench::Placement& p = host.add(module, "Radio_Altimeter", "s1");
    // Only the first install is switched on, and the needle check must hold either way.
    if (install == 0) switch_on(host, p);
    descend(host, 1100, 15, -3000);
    EXPECT_DOUBLE_EQ(p.element(kNeedle).value[0], metres(15));
    host.remove(p);
  }
}

// Runs each test above once for every main module, and GetParam supplies the module name.
RUN_ON_MAIN_MODULES(MainSoundPlayer);

}  // namespace
