// Scenario files: what each command prints, and one clear line for each bad
// line or unreadable file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// Folder holding the Tarnel_Instr module, cut at the last '/'; every scenario run gets it as its
// module folder. If the path has no '/', rfind gives npos and the whole path is kept.
std::string module_dir() {
  std::string path = testing_support::module_path("Tarnel_Instr");
  return path.substr(0, path.rfind('/'));
}

// Runs a script on a new Host each time, so placements, variables and frame counts never carry
// between scripts. Output and errors are returned separately, and `name` prefixes each error line,
// e.g. "s:1: ...".
int run(const std::string& script, std::string& out, std::string& err,
        const std::string& name = "s") {
  panelbench::Host host;
  std::istringstream in(script);
  std::ostringstream o, e;
  int status = panelbench::run_scenario(host, in, name, module_dir(), o, e);
  out = o.str();
  err = e.str();
  return status;
}

// Each block of `expected` (blocks are parted by a line "...") must appear
// whole in the output, in order; between blocks anything may come.
void expect_blocks(const std::string& out, const std::string& expected) {
  // `from` moves past each match, so blocks must appear in order. For "a\n...\nb\n" the first
  // block is "a\n", the separator ends at index 6, and the second block is "b\n". The loop
  // condition admits an empty final block when `expected` ends with "...\n"; an empty block always
  // matches.
  size_t from = 0, start = 0;
  while (start <= expected.size()) {
    size_t gap = expected.find("...\n", start);
    // With no further separator, npos as the length takes the rest of `expected` as the last
    // block.
    std::string block = expected.substr(start, gap == std::string::npos ? gap : gap - start);
    size_t at = out.find(block, from);
    ASSERT_NE(at, std::string::npos) << "missing:\n" << block << "\nin:\n" << out;
    from = at + block.size();
    if (gap == std::string::npos) break;
    start = gap + 4;
  }
}

// A folder of its own for files a test writes; removed afterwards.
class TempFolder {
 public:
  // The folder is named after the running test, so two tests never share it, and anything already
  // at that path is removed before it is created again.
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("scenario_test_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // Written in binary mode so the bytes reach the file exactly as given, which the truncated wave
  // file depends on.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  fs::path path_;
};

// The bracketed number is the frame count: the first click at frame 0 opens window 225 through its
// key event, and the second click, after two frames, closes it at frame 2.
TEST(Scenario, PrintsKeyEventsAndWindowChanges) {
  std::string out, err;
  ASSERT_EQ(run("module m Tarnel_Instr.gau\nwindow 225\nplace g m GPS_Toggle tGPS_PANEL\n"
                "click g 8 8\nframes 2\nclick g 8 8\n",
                out, err),
            0)
      << err;
  EXPECT_NE(out.find("[    0] click g at (8, 8): returned 0\n"
                     "[    0] key event 0x103CA (toggle panel window) value 225\n"
                     "[    0] window 225 opened"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("[    2] window 225 closed"), std::string::npos) << out;
}

// clang-format off
TEST(Scenario, CommandsPrintWhatTheyDo) {
  // `expected` may contain "..." lines, which expect_blocks treats as gaps where any output may
  // appear.
  struct Case {
    const char* why;
    const char* script;
    const char* expected;
  } cases[] = {
      {"the altimeter knob held: the press, a repeat every third frame, none after release",
       "module m Tarnel_Instr.gau\nplace alt m Altimeter\n"
       "press alt 15 245\nframes 7\nrelease\nframes 6\necho end\n",
       "[    0] press alt at (15, 245)\n"
       "[    0] key event 0x1015C (altimeter setting down) value 0\n"
       "[    2] key event 0x1015C (altimeter setting down) value 0\n"
       "[    5] key event 0x1015C (altimeter setting down) value 0\n"
       "[    7] release\n"
       "end\n"},
      {"a toggle's tooltip and cursor, and where it has no cursor",
       "module m Tarnel_Instr.gau\nplace r m Radios_Toggle b1030 hTOGGLE_RADIO_WINDOW\n"
       "tooltip r 8 8\ncursor r 8 8\ncursor r 100 100\n",
       "[    0] tooltip r at (8, 8): 43910\n"
       "[    0] cursor r at (8, 8): 5 (hand)\n"
       "[    0] cursor r at (100, 100): 0 (none)\n"},
      {"what a mouse function returns is on the click's line; an area that only sends "
       "its key event returns nothing",
       "module f bench_fixture.gau\nplace a f Areas\n"
       "click a 20 25\nclick a 75 75\nrclick a 85 88\nclick a 5 5\ntooltip a 65 65\n"
       "tooltip a 5 199\ntooltip a 5 300\n",
       "[    0] click a at (20, 25): returned 7\n"
       "[    0] key event 0x70001 value 10\n"
       "[    0] key event 0x70002 value 15\n"
       "[    0] key event 0x70003 value 536870912\n"
       "...\n"
       "[    0] click a at (75, 75)\n"
       "[    0] key event 0x71000 value 0\n"
       "[    0] rclick a at (85, 88): returned 7\n"
       "[    0] key event 0x70001 value 25\n"
       "[    0] key event 0x70002 value 28\n"
       "[    0] key event 0x70003 value -2147483648\n"
       "...\n"
       "[    0] click a at (5, 5): nothing there\n"
       "[    0] tooltip a at (65, 65): 600\n"
       "[    0] tooltip a at (5, 199): 800\n"
       "[    0] tooltip a at (5, 300): none\n"},
      {"a drag starts where nothing is held, then follows; a held area without drags "
       "refuses them",
       "module f bench_fixture.gau\nplace a f Areas\n"
       "drag a 75 75\ndrag a 88 80\nrelease\npress a 75 75\ndrag a 80 80\nrelease\n",
       "[    0] drag a to (75, 75): returned 7\n"
       "[    0] key event 0x70001 value 15\n"
       "[    0] key event 0x70002 value 15\n"
       "[    0] key event 0x70003 value 8388608\n"
       "...\n"
       "[    0] drag a to (88, 80): returned 7\n"
       "[    0] key event 0x70001 value 28\n"
       "[    0] key event 0x70002 value 20\n"
       "[    0] key event 0x70003 value 8388608\n"
       "...\n"
       "[    0] release\n"
       "[    0] press a at (75, 75)\n"
       "[    0] key event 0x71000 value 0\n"
       "[    0] drag a to (80, 80): the held area takes no drags\n"},
      {"variables by token and by name; integers decimal (a leading zero too) or hex",
       "module asi tarnelasi.gau\nplace s asi asi\n"
       "get target_airspeed\nset target_airspeed 250.5\nget target_airspeed\nget speed\n"
       "seti 0x17 010\ngeti 0x17\nseti 0x17 09\ngeti 0x17\nseti 0x17 0xFFFFFFFF\ngeti 0x17\n"
       "set 61 -12.25\nget 0x3D\nseti trim -3\ngeti trim\nset 0x3D 4.9e-324\nget 0x3D\n",
       "[    0] target_airspeed = 0\n"
       "[    0] target_airspeed = 250.5\n"
       "[    0] speed = 0 (not bound)\n"
       "[    0] 0x17 = 10\n"
       "[    0] 0x17 = 9\n"
       "[    0] 0x17 = -1\n"
       "[    0] 0x3D = -12.25\n"
       "[    0] trim = -3 (not bound)\n"
       "[    0] 0x3D = 4.940656458e-324\n"},
      {"a ramp by name ends on its target",
       "ramp flaps 0 30 3\nget flaps\n",
       "[    3] flaps = 30 (not bound)\n"},
      {"show marks the characters the radio-tuning selection lights",
       "module r tarnelrad.gau\nplace p r tarnelrad\nseti 0x17 0x1800\nselect 5\nframes 1\n"
       "show p\nselect 0\nshow p\n",
       "  6 string 0 token 23 text \"118.00\" highlight \"....^^\"\n"
       "...\n"
       "  6 string 0 token 23 text \"118.00\"\n"},
      {"show gives a sprite's rotation",
       "module f bench_fixture.gau\nplace e f Elements\nset 9 5\nset 10 30\nframes 1\nshow e\n",
       "  8 sprite 120 tokens 9, 10 value 0, 5 offset 0, 20 rotation -30\n"},
      {"show names the tokens each element reads, as the engine instance shifted them",
       "module m Tarnel_Instr.gau\nplace n m Engine_N1 3\nframes 1\nshow n\n",
       "  1 needle 2050 token 662 value 0 angle 0\n"},
  };
  // Each script must run to status 0 before its output is matched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string out, err;
    ASSERT_EQ(run(c.script, out, err), 0) << err;
    expect_blocks(out, c.expected);
  }
}
// clang-format on

TEST(Scenario, BadLinesGiveOneClearError) {
  // Cases ending in just "s:N: " check only the line number, since the rest of the message is not
  // fixed by this test.
  struct Case {
    std::string script;
    std::string error;
  } cases[] = {
      {"fly away", "s:1: unknown command 'fly'"},
      {std::string(100, 'x'), "s:1: unknown command '" + std::string(60, 'x') + "...'"},
      {"module m", "s:1: usage: module NAME PATH"},
      {"frames 1 2", "s:1: usage: frames N"},
      {"window 3 opne", "s:1: usage: window IDENT [open]"},
      {"echo\nrelease now", "s:2: usage: release"},
      {"module m nothing.gau", "s:1: "},
      {"module m Tarnel_Instr.gau\nmodule m flapdial.gau", "s:2: module 'm' exists already"},
      {"\nplace g nowhere GPS_Toggle", "s:2: unknown module 'nowhere'"},
      {"module m Tarnel_Instr.gau\nplace g m No_Such_Gauge", "s:2: "},
      {"module m Tarnel_Instr.gau\nplace g m GPS_Toggle\nplace g m Gear_Toggle",
       "s:3: placement 'g' exists already"},
      {"module m Tarnel_Instr.gau\nplace Window00.gauge00 m GPS_Toggle\npanel " PANEL_SAMPLE_DIR
       "/panel.cfg",
       "s:3: placement 'Window00.gauge00' exists already"},
      {"module r tarnelrad.gau\nplace a r tarnelrad\nplace b r tarnelrad",
       "s:3: tarnelrad: works in place and is installed already"},
      {"module r tarnelrad.gau\nplace a r tarnelrad\nremove a\nplace b r tarnelrad\ninstall a",
       "s:5: tarnelrad: works in place and is installed already"},
      {"click g 1 1", "s:1: unknown placement 'g'"},
      {"drag g 1 1", "s:1: unknown placement 'g'"},
      {"set 0x3D fast", "s:1: not a number: 'fast'"},
      {"set 0x3D 1e999", "s:1: not a number: '1e999'"},
      {"get 0x", "s:1: not a number: '0x'"},
      {"get -1", "s:1: not a number: '-1'"},
      {"frames 1e9x", "s:1: not a frame count (0 to 1000000): '1e9x'"},
      {"frames -1", "s:1: not a frame count (0 to 1000000): '-1'"},
      {"frames 1000001", "s:1: not a frame count (0 to 1000000): '1000001'"},
      {"ramp 0x3D 0 1 -5", "s:1: not a frame count (0 to 1000000): '-5'"},
      {"seti 99999999999 1", "s:1: not a number: '99999999999'"},
      {"seti 1 0x100000000", "s:1: not a 32-bit integer: '0x100000000'"},
      {"echo fine\n" + std::string(64 * 1024 + 1, 'a'), "s:2: line longer than 65536 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 80));
    std::string out, err;
    EXPECT_EQ(run(c.script, out, err), 1);
    // rfind at position 0 is a starts-with test: the error must begin with the expected text.
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
    // Exactly one newline means each bad script yields a single error line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  std::string out, err;
  EXPECT_EQ(run("echo " + std::string(64 * 1024 - 5, 'a'), out, err), 0)
      << "a line of exactly 65536 characters is read: " << err.substr(0, 80);
}

// A script's '>' lines state what the commands before them print, line for
// line; the run stops at the first difference, naming the line that shows it.
TEST(Scenario, ExpectedLinesCheckWhatIsPrinted) {
  // An empty error means the script must pass with nothing on the error stream.
  struct Case {
    const char* why;
    std::string script;
    std::string error;  // empty: the run passes
  } cases[] = {
      {"every line as expected, a comment inside a block",
       "echo one\necho two\n> one\n# note\n> two\necho three\n> three\n", ""},
      {"a click's line and what it caused",
       "module m Tarnel_Instr.gau\nwindow 225\nplace g m GPS_Toggle tGPS_PANEL\nclick g 8 8\n"
       "> [    0] placed GPS_Toggle \"tGPS_PANEL\" as g\n"
       "> [    0] click g at (8, 8): returned 0\n"
       "> [    0] key event 0x103CA (toggle panel window) value 225\n"
       "> [    0] window 225 opened\n",
       ""},
      {"the first difference", "echo one\necho two\necho three\n> one\n> too\n> three\n",
       "s:5: expected 'too', printed 'two'\n"},
      {"the text is all after '> ', spaces too", "echo a\n>  a\n",
       "s:2: expected ' a', printed 'a'\n"},
      {"a missing line", "echo one\n> one\n> two\n", "s:3: expected 'two', printed nothing more\n"},
      {"a line printed beyond the block, named where it was printed",
       "echo one\necho two\n> one\necho three\n> three\n",
       "s:2: printed 'two', which no '>' line expects\n"},
      {"a line printed after the last block", "echo one\n> one\necho two\n",
       "s:3: printed 'two', which no '>' line expects\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string out, err;
    // The status is 0 exactly when no error is expected, and the error text is compared whole,
    // newline included.
    EXPECT_EQ(run(c.script, out, err), c.error.empty() ? 0 : 1);
    EXPECT_EQ(err, c.error);
  }
  // The first script is run again to check that '>' lines do not swallow the output they verify.
  std::string out, err;
  ASSERT_EQ(run(cases[0].script, out, err), 0) << err;
  EXPECT_EQ(out, "one\ntwo\nthree\n") << "checked lines are printed all the same";
}

// The folder itself and a missing file inside it; each error is the path followed by the reason.
TEST(Scenario, FilesThatCannotBeRead) {
  TempFolder folder;
  struct Case {
    fs::path path;
    std::string error;
  } cases[] = {
      {folder.path(), ": a folder, not a scenario file\n"},
      {folder.path() / "missing.scenario", ": cannot open the scenario file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    panelbench::Host host;
    std::ostringstream out, err;
    EXPECT_EQ(panelbench::run_scenario_file(host, c.path.string(), module_dir(), out, err), 1);
    EXPECT_EQ(err.str(), c.path.string() + c.error);
  }
}

// The radio altimeter installed with the platform knobs given, switched on
// and flown through its 0 ft decision height: the minimums callout plays
// unless a knob broke the sound (or there is no sound device).
TEST(Scenario, PlatformKnobsReachNativeModules) {
  // The run is named inside this folder, which is what lets the bare names good.wav and cut.wav in
  // the knob lines reach the files written there.
  TempFolder folder;
  // Mono 16-bit PCM at 22050 Hz, 882 bytes of samples.
  std::string wave = std::string("RIFF") + std::string("\x96\x03\x00\x00", 4) + "WAVEfmt " +
                     std::string(
                         "\x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00"
                         "\x44\xAC\x00\x00\x02\x00\x10\x00",
                         20) +
                     "data" + std::string("\x72\x03\x00\x00", 4) + std::string(882, '\x10');
  folder.write("good.wav", wave);
  // cut.wav holds only the first 10 bytes, a file that stops inside its header.
  folder.write("cut.wav", wave.substr(0, 10));
  // Variable 0x266 is set to 1524 before the gauge is placed, and after the click and two frames
  // it drops to 0, taking it through the 0 ft decision height; the callout is detected by the
  // "sound 1280 starts" line.
  const std::string flight =
      "module m Tarnel_Instr.gau\nset 0x266 1524\nplace ra m Radio_Altimeter s1\n"
      "watch sounds\nclick ra 260 30\nset 0x2F3 20\nframes 2\nset 0x266 0\nframes 2\n";
  struct Case {
    const char* knobs;
    bool sound;
  } cases[] = {
      {"", true},
      {"no-window-class FS98MAIN\n", false},
      {"executable CFS2\n", false},  // looks for MSCFSMAIN, which does not exist
      {"executable CFS2\nwindow-class MSCFSMAIN\n", true},
      {"wave 1280 none\n", false},
      {"wave 1280 cut.wav\n", false},
      {"wave 1280 good.wav\n", true},
      {"wave 1280 cut.wav\nwave 1280 module\n", true},
      {"sound-fail create device\n", false},
      {"sound-fail create buffer 4\n", false},
      {"sound-fail create buffer 13\n", false},  // the last of thirteen buffers
      {"sound-fail create buffer 14\n", true},   // there is no fourteenth
      {"sound-fail play\n", false},
      {"sound-fail play\nsound-repair play\n", true},
      {"platform-fail play\n", false},  // any operation, sounds too
      {"platform-fail find window\n", false},
      {"platform-fail find window 2\n", true},  // the one lookup is the first
      {"platform-fail find window\nplatform-repair find window\n", true},
      {"platform-fail executable name\nexecutable CFS2\n", true},  // unknown: not CFS2
  };
  // Each knob set is prepended to the same flight, and the sound line must appear exactly when
  // with_device reports true for the expected outcome.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.knobs);
    std::string out, err;
    ASSERT_EQ(run(std::string(c.knobs) + flight, out, err, (folder.path() / "s").string()), 0)
        << err;
    EXPECT_EQ(out.find("] sound 1280 starts") != std::string::npos,
              testing_support::with_device(c.sound))
        << out;
  }

  struct Bad {
    const char* script;
    const char* error;
  } bad[] = {
      {"wave 1280 nothing.wav", ":1: no such file: '"},
      {"wave 1280 .", ":1: no such file: '"},
      {"folder nowhere", ":1: no folder '"},
      {"sound-fail release buffer", ":1: not a sound operation that can fail: 'release buffer'"},
      {"sound-fail create buffer 0", ":1: not a call number (1 or more): '0'"},
      {"sound-repair crash", ":1: not a sound operation that can fail: 'crash'"},
      {"sound-fail find window", ":1: not a sound operation that can fail: 'find window'"},
      {"platform-fail release device",
       ":1: not a platform operation that can fail: 'release device'"},
      {"platform-fail file open 0", ":1: not a call number (1 or more): '0'"},
      {"platform-repair crash", ":1: not a platform operation that can fail: 'crash'"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.script);
    std::string out, err;
    EXPECT_EQ(run(b.script, out, err), 1);
    EXPECT_EQ(err.rfind(std::string("s") + b.error, 0), 0u) << err;
  }
}

// Help names every operation a scenario can make fail, with what failing
// means, and none that always works.
TEST(ScenarioHelp, ListsEachFailingPlatformOperation) {
  std::ostringstream help;
  panelbench::print_scenario_commands(help);
  std::string text = help.str();
  EXPECT_NE(text.find("\n  platform-fail OPERATION [N]"), std::string::npos) << text;
  size_t platform_ops = text.find("Platform operations that can fail");
  ASSERT_NE(platform_ops, std::string::npos) << text;
  // Walks every platform operation index up to kPlatformOps; an operation with a failure meaning
  // must have a row in the list, and one without must not.
  for (size_t i = 0; i < panelbench::kPlatformOps; ++i) {
    auto op = panelbench::PlatformOp(i);
    // A row starts a line with two spaces of indent and is followed by two spaces, so a name that
    // merely appears inside another row's text does not match.
    std::string name = std::string("\n  ") + panelbench::platform_op_name(op) + "  ";
    size_t row = text.find(name, platform_ops);
    SCOPED_TRACE(name);
    if (const char* meaning = panelbench::failure_meaning(op)) {
      ASSERT_NE(row, std::string::npos) << text;
      // The row's line, from its name to the next newline, must end with that operation's meaning.
      EXPECT_TRUE(text.substr(row + 1, text.find('\n', row + 1) - row - 1).ends_with(meaning));
    } else {
      EXPECT_EQ(row, std::string::npos) << text;
    }
  }
}

}  // namespace
