// The scenario's platform trace, key events sent from a scenario, and the
// run's JSON log read back against its prose.
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench/scenario/runner.h"
#include "tests/sound_folder.h"
#include "tests/support.h"

namespace {

using Json = nlohmann::json;
using Strings = std::vector<std::string>;

std::string module_dir() {
  std::string path = testing_support::module_path("Tarnel_Instr");
  return path.substr(0, path.rfind('/'));
}

struct Outcome {
  int status;
  std::string out, err;
};

// The scenario is named `name`: files it names are beside it.
Outcome run(const std::string& script, panelbench::LogFormat format = panelbench::LogFormat::prose,
            const std::string& name = "s") {
  panelbench::Host host;
  std::istringstream in(script);
  std::ostringstream o, e;
  int status = panelbench::run_scenario(host, in, name, module_dir(), o, e, format);
  return {status, o.str(), e.str()};
}

Strings lines_of(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The calls named in the trace lines, in order ("create device", ...).
Strings traced_calls(const std::string& out) {
  Strings calls;
  for (const std::string& line : lines_of(out)) {
    size_t at = line.find("] trace ");
    if (at != std::string::npos) calls.push_back(line.substr(at + 8, line.find(':') - at - 8));
  }
  return calls;
}

const char* const kGearLever =
    "module main Tarnel_Instr.gau\n"
    "place gear main Gear_Lever\n"
    "frames 1\n"
    "remove gear\n";

std::string traced(const std::string& kinds) {
  return "module main Tarnel_Instr.gau\n"
         "trace " +
         kinds +
         "\n"
         "place gear main Gear_Lever\n"
         "frames 1\n"
         "remove gear\n";
}

// The lever's two sounds: a device, two buffers each loaded from its wave,
// and at removal both buffers and the device released, silent. Without a
// sound device: the device asked for and refused, and nothing more.
TEST(Trace, GearLeverMakesADeviceLoadsTwoBuffersAndReleasesThem) {
  Outcome r = run(traced("all"));
  ASSERT_EQ(r.status, 0) << r.err;
  Strings calls = traced_calls(r.out);
  Strings made;
  for (const std::string& c : calls)
    if (c == "create device" || c == "create buffer" || c == "unlock" || c.starts_with("release"))
      made.push_back(c);
  if (!testing_support::sound_device_opens()) {
    EXPECT_EQ(made, Strings{"create device"}) << r.out;
    EXPECT_NE(r.out.find("[    0] trace create device: device 0, version8 no; failed\n"),
              std::string::npos)
        << r.out;
    return;
  }
  EXPECT_EQ(made, (Strings{"create device", "create buffer", "unlock", "create buffer", "unlock",
                           "release buffer", "release buffer", "release device"}))
      << r.out;
  for (const char* line : {
           "[    0] trace create device: device 1, version8 no; ok\n",
           "[    0] trace cooperative level: device 1, window FS98MAIN, level 1; ok\n",
           ", flags 0x80E0, bytes 19844, format 1, channels 1, rate 22050, bytes_per_second 44100, "
           "block_align 2, bits 16; ok\n",
           "[    0] trace unlock: buffer 2, wave 20, bytes 16318; ok\n",
           "[    1] trace release buffer: buffer 1, wave 30, playing no; ok\n",
           "[    1] trace release device: device 1; ok\n",
       })
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "in:\n" << r.out;
}

// Each kind prints only its own calls; off stops them; kinds add up.
TEST(Trace, KindsChooseTheCallsPrinted) {
  struct Case {
    const char* kinds;
    bool sound_calls;
  };
  for (const Case& c : {Case{"sound", true}, Case{"text files", false}, Case{"all off", false},
                        Case{"files sound", true}}) {
    SCOPED_TRACE(c.kinds);
    Outcome r = run(traced(c.kinds));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(!traced_calls(r.out).empty(), c.sound_calls) << r.out;
  }
  Outcome quiet = run(kGearLever);
  EXPECT_TRUE(traced_calls(quiet.out).empty()) << quiet.out;
  // Turned off halfway: the releases are not printed.
  Outcome halfway =
      run("module main Tarnel_Instr.gau\ntrace sound\nplace gear main Gear_Lever\ntrace off\n"
          "remove gear\n");
  ASSERT_EQ(halfway.status, 0) << halfway.err;
  Strings calls = traced_calls(halfway.out);
  EXPECT_FALSE(calls.empty());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "release buffer"), 0) << halfway.out;
}

// The supplementary module's files: the folder asked for, each wave opened by
// number, read, and closed, with the sound that plays from it; its text-free
// server draws nothing. Without a sound device no wave is even opened.
TEST(Trace, FilesOfTheSoundFolder) {
  sound_files::SoundFolder folder;
  Outcome r =
      run("folder .\nmodule t tarnel.gau"
          "\ntrace files\nplace s t SERVER\nkey 65752\nframes 3\n",
          panelbench::LogFormat::prose, (folder.root() / "s").string());
  ASSERT_EQ(r.status, 0) << r.err;
  if (!testing_support::sound_device_opens()) {
    EXPECT_EQ(r.out.find("trace file"), std::string::npos) << r.out;
    return;
  }
  EXPECT_NE(r.out.find("trace file open: file 1, path \""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("PARKING_BRAKES.wav\"; ok"), std::string::npos) << r.out;
  for (const char* call : {"file read", "file close"})
    EXPECT_NE(r.out.find(std::string("trace ") + call + ": file 1"), std::string::npos)
        << call << " in:\n"
        << r.out;
  EXPECT_EQ(r.out.find("trace create buffer"), std::string::npos) << "sound is not traced";
}

// A key line reaches the supplementary module's listener as the simulator's
// event would: the parking-brake noise plays (where a sound device opens),
// though no gauge sent it.
TEST(KeyCommand, ReachesTheSupplementaryModulesListener) {
  sound_files::SoundFolder folder;
  std::string setup =
      "folder .\nmodule t tarnel.gau"
      "\nplace s t SERVER\nwatch sounds\nframes 2\n";
  std::string name = (folder.root() / "s").string();
  Outcome silent = run(setup + "frames 3\n", panelbench::LogFormat::prose, name);
  ASSERT_EQ(silent.status, 0) << silent.err;
  EXPECT_EQ(silent.out.find("starts"), std::string::npos) << silent.out;
  Outcome keyed = run(setup + "key 65752\nframes 3\n", panelbench::LogFormat::prose, name);
  ASSERT_EQ(keyed.status, 0) << keyed.err;
  EXPECT_NE(keyed.out.find("[    2] key event 0x100D8 value 0 (parking brake)\n"),
            std::string::npos)
      << keyed.out;
  EXPECT_EQ(keyed.out.find("PARKING_BRAKES.wav starts") != std::string::npos,
            testing_support::sound_device_opens())
      << keyed.out;
}

// By name or number, with a value: the simulator's rule for panel-window
// events acts on it.
TEST(KeyCommand, NamesNumbersAndValues) {
  Outcome r =
      run("window 225\nkey toggle panel window 225\nkey 0x103CA 225\nkey kneeboard\n"
          "key 65752 -1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(r.out), (Strings{
                                 "[    0] key event 0x103CA (toggle panel window) value 225",
                                 "[    0] window 225 opened",
                                 "[    0] key event 0x103CA (toggle panel window) value 225",
                                 "[    0] window 225 closed",
                                 "[    0] key event 0x10154 (kneeboard) value 0",
                                 "[    0] key event 0x100D8 value -1 (parking brake)",
                             }));
}

TEST(TraceAndKey, BadLinesSayWhy) {
  struct Case {
    const char* line;
    const char* error;
  };
  for (const Case& c : {
           Case{"trace", "s:1: usage: trace sound|text|files|all|off..."},
           Case{"trace sounds", "s:1: usage: trace sound|text|files|all|off..."},
           Case{"trace none", "s:1: usage: trace sound|text|files|all|off..."},
           Case{"key", "s:1: usage: key EVENT [VALUE]"},
           Case{"key no such event", "s:1: not a key event: 'no such event' (a number or a name)"},
           Case{"key 0x1FFFFFFFF", "s:1: not a key event: '0x1FFFFFFFF' (a number or a name)"},
           Case{"key kneeboard 0x100000000",
                "s:1: not a key event: 'kneeboard 0x100000000' (a number or a name)"},
       }) {
    SCOPED_TRACE(c.line);
    Outcome r = run(c.line);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(c.error) + "\n");
  }
}

// The JSON log has one object per prose line, in order: the line itself
// without its stamp, the stamp's frame, and fields that say what the prose
// says.
TEST(JsonLog, EachObjectMatchesItsProseLine) {
  std::string script =
      "module main Tarnel_Instr.gau\n"
      "window 225\n"
      "trace sound\n"
      "watch sounds 0x2A\n"
      "place gps main GPS_Toggle tGPS_PANEL\n"
      "click gps 8 8\n"
      "click gps 200 200\n"
      "frames 2\n"
      "seti 0x2A 7\n"
      "geti 0x2A\n"
      "key toggle panel window 225\n"
      "echo [    2] an echo that looks stamped\n"
      "show gps\n"
      "place gear main Gear_Lever\n"
      "click gear 10 30\n"
      "frames 1\n"
      "remove gear\n";
  Outcome prose = run(script);
  Outcome json = run(script, panelbench::LogFormat::json);
  ASSERT_EQ(prose.status, 0) << prose.err;
  ASSERT_EQ(json.status, 0) << json.err;
  Strings prose_lines = lines_of(prose.out), json_lines = lines_of(json.out);
  ASSERT_EQ(prose_lines.size(), json_lines.size()) << prose.out << json.out;
  std::map<std::string, int> kinds;
  for (size_t i = 0; i < prose_lines.size(); ++i) {
    const std::string& text = prose_lines[i];
    SCOPED_TRACE(text);
    Json object = Json::parse(json_lines[i]);
    ASSERT_TRUE(object.is_object());
    std::string kind = object.at("kind");
    ++kinds[kind];
    uint64_t frame = object.at("frame");
    std::string stamp = panelbench::frame_stamp(frame);
    std::string line = object.at("line");
    EXPECT_EQ(text, kind == "echo" || kind == "show" ? line : stamp + line);
    if (kind == "key event") {
      EXPECT_TRUE(line.starts_with("key event " + panelbench::hex(object.at("id"))));
      // The value ends the line or comes before the name of an event first
      // named after the old lines were set.
      std::string value = " value " + std::to_string(int32_t(object.at("value")));
      EXPECT_TRUE(line.ends_with(value) || line.find(value + " (") != std::string::npos);
      if (!object.at("name").is_null()) {
        EXPECT_NE(line.find("(" + std::string(object.at("name"))), std::string::npos);
      }
    } else if (kind == "trace") {
      EXPECT_TRUE(line.starts_with("trace " + std::string(object.at("call")) + ": "));
      EXPECT_TRUE(line.ends_with(object.at("ok") ? "; ok" : "; failed"));
      for (const auto& [key, value] : object.at("arguments").items())
        EXPECT_NE(line.find(key + " "), std::string::npos) << key;
      EXPECT_EQ(object.at("group"), "sound");
    } else if (kind == "sound") {
      std::ostringstream value;  // as the prose prints a real
      value << double(object.at("tokens")[0].at("value"));
      EXPECT_EQ(object.at("tokens")[0].at("token"), 0x2A);
      EXPECT_EQ(line, "sound " + std::to_string(int(object.at("wave"))) +
                          " starts; 0x2A = " + value.str());
    } else if (kind == "value") {
      EXPECT_EQ(line, std::string(object.at("variable")) + " = " +
                          std::to_string(int(object.at("value"))));
    } else if (kind == "window") {
      EXPECT_EQ(line, "window " + std::to_string(int(object.at("window"))) +
                          (object.at("open") ? " opened" : " closed"));
    } else if (kind == "echo") {
      EXPECT_EQ(object.at("text"), text);
    } else if (kind == "mouse") {
      EXPECT_TRUE(line.starts_with(std::string(object.at("action")) + " "));
      EXPECT_EQ(object.at("taken"), line.find("nothing there") == std::string::npos);
    }
  }
  for (const char* kind : {"placed", "mouse", "key event", "window", "value", "echo", "show"})
    EXPECT_GT(kinds[kind], 0) << kind;
  if (testing_support::kBenchPlatform) {  // sounds and calls the bench's platform records
    EXPECT_GT(kinds["trace"], 0);
    EXPECT_GT(kinds["sound"], 0);
  }
}

}  // namespace
