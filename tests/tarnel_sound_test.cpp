// tarnel's sound work, run by its SERVER gauge: the radio-altitude callouts
// on a descent, the effect sounds the key listener and the gear logic ask
// for, and the player under them, which reads wave files from the
// simulator's folder (a folder each test fills with small waves of its own).
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "bench/host/bench_platform.h"
#include "tests/sound_folder.h"
#include "tests/support.h"

using panelbench::SoundCall;
using panelbench::SoundOp;
using sound_files::Bytes;
using sound_files::SoundFolder;
using sound_files::wave;
namespace fs = std::filesystem;

namespace {

enum : uint32_t {
  TOKEN_ON_GROUND = 60,
  TOKEN_VERTICAL_SPEED = 65,
  TOKEN_FLAP_HANDLE = 328,
  TOKEN_LEFT_GEAR = 333,
  TOKEN_AIRSPEED = 551,
  TOKEN_RADIO_ALTITUDE = 614,
};
constexpr double kFeetPerMetre = 3.2808399;
constexpr double kFeetPerMinutePerUnit = 0.7689468503937007;
constexpr double kKnotsPerFootPerSecond = 0.5924837511331251;
constexpr double kRadioAltitudeOffset = 5;  // feet

// The simulator value whose conversion gives exactly `wanted`, when there is
// one, so that edges are met on the dot.
std::optional<double> exact_raw(double wanted, double factor, double offset = 0) {
  double up = (wanted + offset) / factor, down = up;
  for (int step = 0; step < 64; ++step) {
    if (up * factor - offset == wanted) return up;
    if (down * factor - offset == wanted) return down;
    up = std::nextafter(up, INFINITY);
    down = std::nextafter(down, -INFINITY);
  }
  return std::nullopt;
}
double raw_for(double wanted, double factor, double offset = 0) {
  return exact_raw(wanted, factor, offset).value_or((wanted + offset) / factor);
}

// A panel with SERVER on it, its module loaded in the folder given (the
// module takes the current directory as the simulator's folder at load). One
// at a time: a second load of the module would share the first one's state.
// Sounds that start are noted with the update they started in. In the run
// without a sound device it ends having read no wave and played nothing.
class Cockpit {
 public:
  struct Start {
    std::string file;  // name inside Sound\tarnel
    int update;
    bool operator==(const Start&) const = default;
  };

  explicit Cockpit(const std::string& folder,
                   const std::function<void(panelbench::BenchPlatform&)>& before_load = {}) {
    std::string module = fs::absolute(testing_support::module_path("tarnel")).string();
    host.bench_platform().set_current_directory(folder);
    if (before_load) before_load(host.bench_platform());
    module_ = &host.load(module);
    server = &host.add(*module_, "SERVER");
    host.bench_platform().on_file_sound_start = [this](const std::string& path) {
      starts.push_back({path.substr(path.find_last_of('\\') + 1), updates});
    };
  }
  ~Cockpit() {
    testing_support::expect_silent_run(host.bench_platform());
    EXPECT_TRUE(testing_support::sound_device_opens() || host.bench_platform().file_opens().empty())
        << "without a device no wave is read";
  }
  Cockpit(const Cockpit&) = delete;
  Cockpit& operator=(const Cockpit&) = delete;

  // One update at radio altitude (ft, as the module reads it), vertical speed
  // (ft/min) and airspeed (kt).
  void fly(double ra, double vs, double ias = 140) {
    host.sim().set(TOKEN_RADIO_ALTITUDE, raw_for(ra, kFeetPerMetre, kRadioAltitudeOffset));
    host.sim().set(TOKEN_VERTICAL_SPEED, raw_for(vs, kFeetPerMinutePerUnit));
    host.sim().set(TOKEN_AIRSPEED, ias / kKnotsPerFootPerSecond);
    update();
  }
  // Steady flight from one height to another, one foot per update.
  void descend(double from, double to, double vs = -900) {
    for (double ra = from; ra >= to; --ra) fly(ra, vs);
  }
  void update() {
    ++updates;
    host.frame();
  }
  // A key event, then the update that hears it.
  void key_event(uint32_t event) {
    host.sim().trigger_key_event(event, 0);
    update();
  }
  std::vector<std::string> started_files() const {
    std::vector<std::string> files;
    for (const Start& s : starts) files.push_back(s.file);
    return files;
  }
  // Starts since the last call.
  std::vector<std::string> take_started() {
    std::vector<std::string> files = started_files();
    starts.clear();
    return files;
  }
  panelbench::BenchPlatform& bench() { return host.bench_platform(); }
  panelbench::Module& module() { return *module_; }

  panelbench::Host host;
  panelbench::Placement* server = nullptr;
  std::vector<Start> starts;
  int updates = 0;

 private:
  panelbench::Module* module_ = nullptr;
};

// Most cases read what the platform recorded.
class TarnelSound : public ::testing::Test {
 protected:
  SoundFolder folder_;
};

using Strings = std::vector<std::string>;

// The files expected to start where a sound device opens; none without one.
Strings heard(Strings files) { return testing_support::with_device(std::move(files)); }
Strings heard(const char* file) { return heard(file ? Strings{file} : Strings{}); }

// ---------------------------------------------------------------------------
// Callouts

TEST_F(TarnelSound, CalloutWindowsAtTheirEdges) {
  struct Case {
    double ra;
    double vs;
    const char* heard;  // nullptr: nothing
  };
  // MDA_ALT is 200 at load.
  // clang-format off
  const Case cases[] = {
      {2520,   -1500, nullptr},                    // windows of fixed heights exclude both ends
      {2519.9, -1500, "Corvo_A330_2500FT.wav"},
      {2490.1, -1500, "Corvo_A330_2500FT.wav"},
      {2490,   -1500, nullptr},
      {310,    -1500, "100 Above.wav"},            // MDA_ALT + 110 is inside
      {310.1,  -1500, "Corvo_A330_300FT.wav"},
      {200,    -1500, "100 Above.wav"},            // and so is MDA_ALT itself
      {199.9,  -1500, "Corvo_A330_200FT.wav"},
      {5,      -1500, nullptr},
      {2500,   -20,   nullptr},                    // only while descending faster than 20 ft/min
      {2500,   -20.1, "Corvo_A330_2500FT.wav"},
      {2500,   1500,  nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "RA " << c.ra << " VS " << c.vs);
    ASSERT_TRUE(exact_raw(c.ra, kFeetPerMetre, kRadioAltitudeOffset));
    ASSERT_TRUE(exact_raw(c.vs, kFeetPerMinutePerUnit));
    Cockpit cockpit(folder_.root().string());
    cockpit.fly(c.ra, c.vs);
    EXPECT_EQ(cockpit.started_files(), heard(c.heard));
  }
}

TEST_F(TarnelSound, DescentCallsEachCallOnceInOrderAndOverlapsThem) {
  Cockpit cockpit(folder_.root().string());
  std::vector<std::pair<std::string, double>> heard;
  double ra = 2600;
  cockpit.bench().on_file_sound_start = [&](const std::string& path) {
    heard.push_back({path.substr(path.find_last_of('\\') + 1), ra});
  };
  bool overlapped = false;
  for (; ra >= 0; --ra) {
    cockpit.fly(ra, -900);
    if (ra == 214) {
      overlapped =
          cockpit.bench().file_playing(folder_.root().string() + "\\Sound\\tarnel\\Minimums.wav") &&
          cockpit.bench().file_playing(folder_.root().string() +
                                       "\\Sound\\tarnel\\Corvo_A330_200FT.wav");
    }
  }
  // clang-format off
  const std::vector<std::pair<std::string, double>> expected = {
      {"Corvo_A330_2500FT.wav", 2519}, {"Corvo_A330_1000FT.wav", 1014},
      {"Corvo_A330_500FT.wav",  514},  {"Corvo_A330_400FT.wav",  414},
      {"Corvo_A330_300FT.wav",  314},  {"100 Above.wav",         310},
      {"Minimums.wav",          215},  {"Corvo_A330_200FT.wav",  214},
      {"Corvo_A330_100FT.wav",  107},  {"Corvo_A330_60FT.wav",   67},
      {"Corvo_A330_50FT.wav",   57},   {"Corvo_A330_40FT.wav",   47},
      {"Corvo_A330_30FT.wav",   37},   {"Corvo_A330_20FT.wav",   25},
      {"Corvo_A330_10FT.wav",   12},
  };
  // clang-format on
  EXPECT_EQ(heard, testing_support::with_device(expected));
  EXPECT_EQ(overlapped, testing_support::sound_device_opens())
      << "the minimums call is still heard under the 200 ft call";
  for (const SoundCall& c : cockpit.bench().calls_of(SoundOp::set_volume))
    EXPECT_EQ(c.argument, 0) << "callouts at Volume 100 play at full level";
}

TEST_F(TarnelSound, SlowDescentIsSilent) {
  Cockpit cockpit(folder_.root().string());
  cockpit.descend(2600, 0, -20);
  EXPECT_EQ(cockpit.started_files(), Strings{});
  EXPECT_EQ(cockpit.bench().file_opens().size(), 0u);
}

TEST_F(TarnelSound, CalloutsRearmOnClimbsAndAfterLanding) {
  struct Leg {
    double climb_to;  // then a descent from there to the ground at -900 ft/min
    Strings heard;
  };
  const Strings approach = {"Corvo_A330_500FT.wav", "Corvo_A330_400FT.wav", "Corvo_A330_300FT.wav",
                            "100 Above.wav",        "Minimums.wav",         "Corvo_A330_200FT.wav",
                            "Corvo_A330_100FT.wav", "Corvo_A330_60FT.wav",  "Corvo_A330_50FT.wav",
                            "Corvo_A330_40FT.wav",  "Corvo_A330_30FT.wav",  "Corvo_A330_20FT.wav",
                            "Corvo_A330_10FT.wav"};
  auto with = [&](Strings first) {
    first.insert(first.end(), approach.begin(), approach.end());
    return first;
  };
  // clang-format off
  const Leg legs[] = {
      {2600, with({"Corvo_A330_2500FT.wav", "Corvo_A330_1000FT.wav"})},
      {1200, {}},                                   // not above MDA_ALT + 1000: nothing re-armed
      {1201, approach},                             // the approach calls, not 1000 ft
      {2900, with({"Corvo_A330_1000FT.wav"})},      // above 1500: 1000 ft, not 2500
      {3001, with({"Corvo_A330_2500FT.wav", "Corvo_A330_1000FT.wav"})},
  };
  // clang-format on
  Cockpit cockpit(folder_.root().string());
  for (const Leg& leg : legs) {
    SCOPED_TRACE(testing::Message() << "climb to " << leg.climb_to);
    cockpit.fly(leg.climb_to, 150);  // too slow a climb for the gear-up call
    cockpit.descend(leg.climb_to, 0);
    EXPECT_EQ(cockpit.take_started(), heard(leg.heard));
  }
  // Rolling out below 30 kt after landing re-arms the approach calls too.
  cockpit.fly(0, 0, 29);
  cockpit.fly(500, -900);
  cockpit.fly(400, -900);
  EXPECT_EQ(cockpit.take_started(), heard({"Corvo_A330_500FT.wav", "Corvo_A330_400FT.wav"}));
}

// ---------------------------------------------------------------------------
// Effects

TEST_F(TarnelSound, KeyEventsAskForTheirNoises) {
  struct Case {
    uint32_t event;
    double flap_handle_before;  // flap handle at an earlier flap event; < 0: none
    double gear;
    const char* heard;
  };
  // clang-format off
  const Case cases[] = {
      {65759, -1,    16383, nullptr},               // flaps up: the handle counts as up until a flap event
      {65595, 4096,  16383, "FLAPS_HANDLE.wav"},
      {65759, 0,     16383, nullptr},
      {65758, -1,    16383, "FLAPS_HANDLE.wav"},
      {65603, 15999, 16383, "FLAPS_HANDLE.wav"},
      {65758, 16000, 16383, nullptr},               // fully down already
      {65589, -1,    16383, "SPEEDBRAKES.wav"},
      {66064, -1,    16383, "SPEEDBRAKES.wav"},
      {66065, -1,    16383, "SPEEDBRAKES.wav"},
      {65752, -1,    16383, "PARKING_BRAKES.wav"},
      {65607, -1,    16383, "737 trim_wheel.wav"},
      {65615, -1,    16383, "737 trim_wheel.wav"},
      {65706, -1,    16383, "737 trim_wheel.wav"},
      {65766, -1,    16383, "737 trim_wheel.wav"},
      {66080, -1,    16383, "GearGoingUp.wav"},
      {65570, -1,    9.9,   "GearGoingDown.wav"},   // gear toggle with the gear up
      {65570, -1,    15980.1, "GearGoingUp.wav"},   // and down
      {65570, -1,    10,    nullptr},               // in transit
      {65570, -1,    15980, nullptr},
      {65571, -1,    16383, nullptr},               // any other event
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << " handle " << c.flap_handle_before
                                    << " gear " << c.gear);
    Cockpit cockpit(folder_.root().string());
    cockpit.host.sim().set(TOKEN_LEFT_GEAR, c.gear);
    if (c.flap_handle_before >= 0) {
      cockpit.host.sim().set(TOKEN_FLAP_HANDLE, c.flap_handle_before);
      cockpit.host.sim().trigger_key_event(65603, 0);
      cockpit.update();
      cockpit.take_started();
    }
    cockpit.host.sim().set(TOKEN_FLAP_HANDLE, 8192);
    cockpit.host.sim().trigger_key_event(c.event, 0);
    cockpit.update();
    EXPECT_EQ(cockpit.started_files(), heard(c.heard));
  }
}

TEST_F(TarnelSound, OneRequestPlaysPerUpdateTheLatest) {
  Cockpit cockpit(folder_.root().string());
  cockpit.host.sim().trigger_key_event(65752, 0);
  cockpit.host.sim().trigger_key_event(65589, 0);
  cockpit.update();
  cockpit.update();
  EXPECT_EQ(cockpit.started_files(), heard("SPEEDBRAKES.wav"));
  for (const SoundCall& c : cockpit.bench().calls_of(SoundOp::set_volume)) EXPECT_EQ(c.argument, 0);
}

TEST_F(TarnelSound, TrimSoundHoldsOtherEffectsOffForTwentyUpdates) {
  {
    Cockpit trimming(folder_.root().string());
    for (int i = 0; i < 60; ++i) {
      trimming.host.sim().trigger_key_event(65607, 0);
      trimming.update();
    }
    int first = trimming.starts.empty() ? 0 : trimming.starts[0].update;
    EXPECT_EQ(trimming.starts, testing_support::with_device(std::vector<Cockpit::Start>{
                                   {"737 trim_wheel.wav", first},
                                   {"737 trim_wheel.wav", first + 20},
                                   {"737 trim_wheel.wav", first + 40}}));
  }
  // Requests made meanwhile wait; the latest of them plays on the 20th update.
  Cockpit waiting(folder_.root().string());
  waiting.host.sim().trigger_key_event(65607, 0);
  waiting.update();
  int trim = waiting.updates;
  for (int i = 1; i < 20; ++i) {
    if (i == 5) waiting.host.sim().trigger_key_event(65752, 0);
    if (i == 10) waiting.host.sim().trigger_key_event(65589, 0);
    waiting.update();
  }
  EXPECT_EQ(waiting.starts.size(), testing_support::with_device(1u))
      << "nothing but the trim within the holdoff";
  waiting.update();
  EXPECT_EQ(waiting.starts, testing_support::with_device(std::vector<Cockpit::Start>{
                                {"737 trim_wheel.wav", trim}, {"SPEEDBRAKES.wav", trim + 20}}));
}

TEST_F(TarnelSound, GearWatchesAnnounceTheGearLocked) {
  struct Case {
    uint32_t event;
    std::vector<double> gear;  // per update, the event sent before the first
    Strings heard;
  };
  // clang-format off
  const Case cases[] = {
      {66080, {16383, 8000, 10, 9.9, 0},         {"GearGoingUp.wav", "GearUpLocked.wav"}},
      {65570, {0, 8000, 15990, 15990.1, 16383},  {"GearGoingDown.wav", "GearDownOk.wav"}},
      {65570, {16383, 8000, 0, 0},               {"GearGoingUp.wav", "GearUpLocked.wav"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << " from gear " << c.gear[0]);
    Cockpit cockpit(folder_.root().string());
    cockpit.host.sim().set(TOKEN_LEFT_GEAR, c.gear[0]);
    cockpit.host.sim().trigger_key_event(c.event, 0);
    for (double gear : c.gear) {
      cockpit.host.sim().set(TOKEN_LEFT_GEAR, gear);
      cockpit.update();
    }
    cockpit.update();
    EXPECT_EQ(cockpit.started_files(), heard(c.heard));
  }
}

TEST_F(TarnelSound, GearUpCallOncePerTakeOff) {
  Cockpit cockpit(folder_.root().string());
  cockpit.host.sim().set(TOKEN_LEFT_GEAR, 16383);
  cockpit.fly(200, 1000);  // not above 200 ft
  cockpit.fly(250, 200);   // not climbing faster than 200 ft/min
  EXPECT_EQ(cockpit.take_started(), Strings{});
  for (double ra = 250; ra < 400; ra += 10) cockpit.fly(ra, 1000);
  EXPECT_EQ(cockpit.take_started(), heard("GearUpCall.wav"));
  // Landing (on the ground for one update) arms it for the next climb-out.
  cockpit.host.sim().set(TOKEN_ON_GROUND, 1);
  cockpit.fly(0, 0);
  cockpit.host.sim().set(TOKEN_ON_GROUND, 0);
  for (double ra = 250; ra < 400; ra += 10) cockpit.fly(ra, 1000);
  EXPECT_EQ(cockpit.take_started(), heard("GearUpCall.wav"));
}

// ---------------------------------------------------------------------------
// The player

TEST_F(TarnelSound, WaveHeaderGivesTheBuffer) {
  Cockpit cockpit(folder_.root().string());
  // The header's format tag, byte rate and block alignment are not read: the
  // player makes PCM from the channels, rate and bits.
  Bytes stereo = wave({2, 22050, 16, 4000});
  stereo[20] = 3;     // format tag
  stereo[28] = 0x11;  // byte rate
  stereo[32] = 9;     // block alignment
  folder_.write("PARKING_BRAKES.wav", stereo);
  cockpit.host.sim().trigger_key_event(65752, 0);
  cockpit.update();
  if (testing_support::silent_run(cockpit.bench())) return;
  auto created = cockpit.bench().calls_of(SoundOp::create_buffer);
  ASSERT_EQ(created.size(), 1u);
  const PlatformBufferDesc& d = created[0].desc;
  EXPECT_EQ(d.size, 36u);
  EXPECT_EQ(d.flags, 0x80u);
  EXPECT_EQ(d.buffer_bytes, 4000u);
  EXPECT_EQ(d.format.format_tag, 1);
  EXPECT_EQ(d.format.channels, 2);
  EXPECT_EQ(d.format.samples_per_sec, 22050u);
  EXPECT_EQ(d.format.bits_per_sample, 16);
  EXPECT_EQ(d.format.block_align, 4);
  EXPECT_EQ(d.format.avg_bytes_per_sec, 88200u);
  EXPECT_EQ(d.format.extra_size, 0);
  auto locks = cockpit.bench().calls_of(SoundOp::lock);
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(locks[0].argument, 4000);
  EXPECT_EQ(cockpit.bench().calls_of(SoundOp::buffer8).size(), 1u);
  auto plays = cockpit.bench().calls_of(SoundOp::play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].argument, 0) << "once, no looping";
  EXPECT_TRUE(plays[0].started);
}

TEST_F(TarnelSound, OnlyTheCanonicalHeaderIsPlayed) {
  auto with_tag = [](size_t at, const char* tag) {
    Bytes b = wave();
    std::copy(tag, tag + 4, b.begin() + long(at));
    return b;
  };
  Bytes canonical = wave();
  Bytes extra_chunk = canonical;
  const Bytes list = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd'};
  extra_chunk.insert(extra_chunk.begin() + 36, list.begin(), list.end());
  struct Case {
    const char* name;
    Bytes bytes;
    bool plays;
  };
  const Case cases[] = {
      {"canonical", wave(), true},
      {"samples short of the count", wave({}, 10), true},
      {"RIFX", with_tag(0, "RIFX"), false},
      {"WAVX", with_tag(8, "WAVX"), false},
      {"JUNK for fmt", with_tag(12, "JUNK"), false},
      {"extra chunk before data", extra_chunk, false},
      {"header cut at 43 bytes", Bytes(canonical.begin(), canonical.begin() + 43), false},
      {"more samples stated than a device holds", wave({.stated_bytes = 0xFFFFFFF0u}, 64), false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.write("SPEEDBRAKES.wav", c.bytes);
    Cockpit cockpit(folder_.root().string());
    cockpit.host.sim().trigger_key_event(65589, 0);
    cockpit.update();
    cockpit.update();  // a refused request is dropped, not retried
    if (testing_support::silent_run(cockpit.bench())) continue;
    ASSERT_EQ(cockpit.bench().file_opens().size(), 1u);
    EXPECT_TRUE(cockpit.bench().file_opens()[0].ok);
    EXPECT_EQ(cockpit.started_files(), c.plays ? Strings{"SPEEDBRAKES.wav"} : Strings{});
    EXPECT_EQ(cockpit.bench().live_buffers(), c.plays ? 1u : 0u);
  }
}

// The buffer holds the samples the file really has, in whole frames, however
// many its header states.
TEST_F(TarnelSound, BufferHoldsTheSamplesTheFileHas) {
  struct Case {
    const char* name;
    Bytes bytes;
    uint32_t buffer_bytes;
  };
  const Case cases[] = {
      {"as stated", wave(), 800},
      {"short of the count", wave({}, 10), 10},
      {"255 MiB stated over 64 samples", wave({.stated_bytes = 0x0FF00000}, 64), 64},
      {"more samples than stated", wave({}, 900), 800},
      {"stereo 16-bit cut inside a frame", wave({2, 22050, 16, 4000}, 4003), 4000},
      {"stereo 16-bit count inside a frame", wave({2, 22050, 16, 4003}), 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.write("SPEEDBRAKES.wav", c.bytes);
    Cockpit cockpit(folder_.root().string());
    cockpit.key_event(65589);
    if (testing_support::silent_run(cockpit.bench())) continue;
    auto created = cockpit.bench().calls_of(SoundOp::create_buffer);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].desc.buffer_bytes, c.buffer_bytes);
    auto locks = cockpit.bench().calls_of(SoundOp::lock);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].argument, c.buffer_bytes);
    EXPECT_EQ(cockpit.started_files(), Strings{"SPEEDBRAKES.wav"});
  }
}

#if !defined(_WIN32)
// Where a wave file should be, something that is not a file: it is refused
// at once instead of being waited on.
TEST_F(TarnelSound, OnlyRegularFilesAreOpened) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a FIFO with no writer", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path target = folder_.sounds() / "SPEEDBRAKES.wav";
    fs::remove_all(target);
    c.make(target);
    Cockpit cockpit(folder_.root().string());
    cockpit.key_event(65589);
    ASSERT_EQ(cockpit.bench().file_opens().size(), 1u);
    EXPECT_FALSE(cockpit.bench().file_opens()[0].ok);
    EXPECT_EQ(cockpit.started_files(), Strings{});
    cockpit.key_event(65752);
    EXPECT_EQ(cockpit.started_files(), Strings{"PARKING_BRAKES.wav"}) << "sound goes on";
  }
}
#endif

TEST_F(TarnelSound, BufferFailuresLeaveNothingBehind) {
  struct Case {
    SoundOp failing;
    bool plays;
  };
  const Case cases[] = {
      {SoundOp::create_buffer, false},
      {SoundOp::buffer8, false},
      {SoundOp::lock, true},  // plays as created
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(panelbench::platform_op_name(c.failing));
    Cockpit cockpit(folder_.root().string());
    cockpit.bench().fail(c.failing);
    cockpit.host.sim().trigger_key_event(65589, 0);
    cockpit.update();
    EXPECT_EQ(cockpit.started_files(), heard(c.plays ? "SPEEDBRAKES.wav" : nullptr));
    EXPECT_EQ(cockpit.bench().live_buffers(), testing_support::with_device(c.plays ? 1u : 0u));
    cockpit.host.unload(cockpit.module());
    EXPECT_EQ(cockpit.bench().live_buffers(), 0u);
  }
}

TEST_F(TarnelSound, FolderAndPathMustFitTheirBuffer) {
  const std::string relative = "\\Sound\\tarnel\\SPEEDBRAKES.wav";
  struct Case {
    size_t folder_length;
    bool opened;
  };
  // The path and its terminator fill 260 characters at most.
  const Case cases[] = {
      {259 - relative.size(), true}, {260 - relative.size(), false}, {259, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "folder of " << c.folder_length << " characters");
    std::string folder(c.folder_length, 'f');
    folder[0] = '/';
    Cockpit cockpit(folder);
    cockpit.host.sim().trigger_key_event(65589, 0);
    cockpit.update();
    cockpit.descend(2600, 2400);
    const auto& opens = cockpit.bench().file_opens();
    if (c.opened && testing_support::sound_device_opens()) {
      ASSERT_GE(opens.size(), 1u);
      EXPECT_EQ(opens[0].path, folder + relative);
    } else {
      EXPECT_EQ(opens.size(), 0u);
    }
  }
}

TEST_F(TarnelSound, WithoutADeviceNothingIsOpened) {
  Cockpit cockpit(folder_.root().string(),
                  [](panelbench::BenchPlatform& bench) { bench.fail(SoundOp::create_device); });
  cockpit.host.sim().trigger_key_event(65589, 0);
  cockpit.descend(2600, 0);
  EXPECT_EQ(cockpit.bench().file_opens().size(), 0u);
  EXPECT_EQ(cockpit.started_files(), Strings{});
}

TEST_F(TarnelSound, BuffersAreFreedOnceFinishedAndAtUnload) {
  Cockpit cockpit(folder_.root().string());
  auto released_while_playing = [&] {
    size_t count = 0;
    for (const SoundCall& c : cockpit.bench().calls_of(SoundOp::release_buffer))
      count += c.argument != 0;
    return count;
  };
  // Effects of 0.1 s, two updates: the first one dropped while it plays.
  cockpit.host.sim().trigger_key_event(65589, 0);
  cockpit.update();
  cockpit.host.sim().trigger_key_event(65752, 0);
  cockpit.update();
  if (testing_support::silent_run(cockpit.bench())) return;
  EXPECT_EQ(cockpit.bench().live_buffers(), 2u);
  cockpit.descend(2600, 0);  // one-second callouts, overlapping below 215 ft
  // Under Wine the callouts play in real time: the update after they have
  // ended frees what the channels let go of.
  testing_support::wait_for_real_sounds(cockpit.host);
  cockpit.update();
  EXPECT_EQ(cockpit.bench().live_buffers(), 2u) << "only the two channels' latest sounds are held";
  EXPECT_EQ(released_while_playing(), 0u);

  cockpit.fly(3001, 150);  // re-arms the 2500 ft call
  cockpit.fly(2519, -900);
  ASSERT_TRUE(cockpit.bench().file_playing(folder_.root().string() +
                                           "\\Sound\\tarnel\\Corvo_A330_2500FT.wav"));
  cockpit.host.unload(cockpit.module());
  EXPECT_EQ(cockpit.bench().live_buffers(), 0u);
  EXPECT_EQ(cockpit.bench().live_devices(), 0u);
}

// ---------------------------------------------------------------------------
// Also with the real platform (under Wine with and without a sound device).

class TarnelServer : public ::testing::Test {
 protected:
  SoundFolder folder_;
};

TEST_F(TarnelServer, KeyListenerRegisteredWhileConnected) {
  Cockpit cockpit(folder_.root().string());
  EXPECT_EQ(cockpit.host.sim().key_event_handlers(), 1u);
  cockpit.host.remove(*cockpit.server);
  EXPECT_EQ(cockpit.host.sim().key_event_handlers(), 0u);
  cockpit.host.install(*cockpit.server);
  panelbench::Placement& second = cockpit.host.add(cockpit.module(), "SERVER");
  EXPECT_EQ(cockpit.host.sim().key_event_handlers(), 1u) << "one listener however many are placed";
  // Any SERVER's disconnect removes it.
  cockpit.host.remove(second);
  EXPECT_EQ(cockpit.host.sim().key_event_handlers(), 0u);
}

TEST_F(TarnelServer, FilesAreClosedAfterPlaying) {
  if (testing_support::kBenchPlatform)
    GTEST_SKIP() << "open files hold their names on Windows only";
  Cockpit cockpit(folder_.root().string());
  for (uint32_t event : {65589u, 65752u, 65607u}) {
    cockpit.host.sim().trigger_key_event(event, 0);
    cockpit.update();
  }
  cockpit.descend(2600, 0);
  for (const fs::directory_entry& file : fs::directory_iterator(folder_.sounds())) {
    std::error_code error;
    EXPECT_TRUE(fs::remove(file.path(), error)) << file.path() << ": " << error.message();
  }
}

// Waves whose format or size no device should be handed play nothing, and the
// module goes on. Under Wine the real DirectSound sees whatever passes, so a
// wave let through here can take the process down: each is asked for eight
// times, as a sound that never ends would pile up buffers that long. The file
// must also be closed again (Windows keeps an open file from being deleted).
TEST_F(TarnelServer, BadWavesReachNoDevice) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"255 MiB stated at one byte per second, no samples", wave({1, 1, 8, 0x0FF00000}, 0)},
      {"255 MiB stated, no samples", wave({.stated_bytes = 0x0FF00000}, 0)},
      {"more stated than a device holds", wave({.stated_bytes = 0x10000000}, 64)},
      {"no samples stated or present", wave({.stated_bytes = 0})},
      {"half a 16-bit sample", wave({1, 8000, 16, 1})},
      {"no channels", wave({0, 8000, 8, 800})},
      {"three channels", wave({3, 8000, 8, 800})},
      {"0 bits", wave({1, 8000, 0, 800})},
      {"12 bits", wave({1, 8000, 12, 800})},
      {"24 bits", wave({1, 8000, 24, 800})},
      {"rate 0", wave({1, 0, 8, 800})},
      {"rate 99", wave({1, 99, 8, 800})},
      {"rate 200001", wave({1, 200001, 8, 800})},
      {"a rate whose byte rate overflows", wave({2, 0x80000000u, 16, 800})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.write("SPEEDBRAKES.wav", c.bytes);
    {
      Cockpit cockpit(folder_.root().string());
      for (int request = 0; request < 8; ++request) cockpit.key_event(65589);
      cockpit.key_event(65752);
      if (testing_support::sound_device_opens()) {
        EXPECT_EQ(cockpit.bench().calls_of(SoundOp::create_buffer).size(), 1u)
            << "only the good wave behind it";
        EXPECT_EQ(cockpit.started_files(), Strings{"PARKING_BRAKES.wav"});
      }
    }
    std::error_code error;
    EXPECT_TRUE(fs::remove(folder_.sounds() / "SPEEDBRAKES.wav", error)) << error.message();
  }
}

// The start switches ask for the switch noises; engine 4's start position
// plays the switch-off noise where the other three play switch-on.
TEST_F(TarnelSound, StartSwitchesAskForSwitchNoises) {
  struct Row {
    int engine;  // 0..3
    int y;       // upper 90, middle 120, lower (start) 150
    const char* heard;
  };
  // clang-format off
  const Row rows[] = {
      {0, 150, "SWITCH_ON.wav"},  {1, 150, "SWITCH_ON.wav"}, {2, 150, "SWITCH_ON.wav"},
      {3, 150, "SWITCH_OFF.wav"}, {3, 90,  "SWITCH_ON.wav"}, {3, 120, "SWITCH_OFF.wav"},
      {0, 120, "SWITCH_OFF.wav"},
  };
  // clang-format on
  const int column_x[] = {20, 98, 172, 248};
  Cockpit cockpit(folder_.root().string());
  panelbench::Placement& panel = cockpit.host.add(cockpit.module(), "RT_START_PANEL");
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "engine " << row.engine + 1 << " y " << row.y);
    for (int i = 0; i < 30; ++i) cockpit.update();  // the previous noise has played out
    cockpit.take_started();
    ASSERT_TRUE(cockpit.host.click(panel, column_x[row.engine], row.y));
    cockpit.update();
    EXPECT_EQ(cockpit.take_started(), heard(row.heard));
  }
}

}  // namespace
