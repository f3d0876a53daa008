// FlightGear's two lines without a socket: the protocol files in the tree
// against the bench's tables, a state line read into the aircraft as the
// gauges' tokens then show it, lines with anything wrong skipped whole, and
// the controls line after the panel's key events.
#include <fstream>
#include <regex>
#include <sstream>

#include "bench/sim/flightgear_protocol.h"
#include "tests/flightgear_lines.h"
#include "tests/support.h"

namespace fg = panelbench::flightgear;
using panelbench::AircraftState;
using testing_support::state_line;

namespace {

// Reads the whole file through its stream buffer. A file that does not open is reported by the
// expectation, but the test goes on with an empty string, so the chunk comparison then fails as
// well and shows what is missing.
std::string file_text(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns the text of the first <name>…</name> in the text, or an empty string when there is none.
// The pattern allows no '<' inside, so a tag holding nested markup does not match. The name goes
// into the regex unescaped, and the names passed here contain only letters and underscores.
std::string tag(const std::string& text, const std::string& name) {
  std::smatch m;
  return std::regex_search(text, m, std::regex("<" + name + ">([^<]*)</" + name + ">")) ? m[1].str()
                                                                                        : "";
}

// The chunks of a protocol file, in its order.
std::vector<fg::Chunk> file_chunks(const std::string& text) {
  std::vector<fg::Chunk> chunks;
  // The lazy [\s\S]*? ends each match at its own closing tag and, unlike '.', crosses newlines, so
  // a chunk laid out over several lines is still one match.
  std::regex chunk("<chunk>([\\s\\S]*?)</chunk>");
  for (std::sregex_iterator i(text.begin(), text.end(), chunk), end; i != end; ++i) {
    std::string body = (*i)[1].str();
    // The fields go in as node, type, format. A missing tag gives an empty string, which then
    // differs from a table entry that has a value.
    chunks.push_back({tag(body, "node"), tag(body, "type"), tag(body, "format")});
  }
  return chunks;
}

// Both files name the properties the tables read and write, in the same
// order, types and formats; FlightGear reads them (no "--" in a comment,
// which its XML parser refuses), with the separators the lines use.
TEST(FlightGearProtocol, FilesMatchTheTables) {
  // Each protocol file is paired with the direction tag it must hold and with the table the bench
  // builds for it, so the file and the code cannot drift apart unnoticed.
  struct Case {
    const char* file;
    const char* direction;
    std::vector<fg::Chunk> table;
  } cases[] = {
      {"panelbench-state.xml", "output", fg::state_chunks()},
      {"panelbench-controls.xml", "input", fg::control_chunks()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string text = file_text(std::string(PANEL_FLIGHTGEAR_DIR) + "/" + c.file);
    // Compares the whole list, so an extra, missing or reordered chunk fails, not only a wrong
    // field.
    EXPECT_EQ(file_chunks(text), c.table);
    // Only checks that <output> or <input> appears somewhere in the file.
    EXPECT_NE(text.find(std::string("<") + c.direction + ">"), std::string::npos);
    EXPECT_EQ(tag(text, "var_separator"), ",");
    EXPECT_EQ(tag(text, "line_separator"), "newline");
    // XML forbids "--" inside a comment. Each comment body is searched, and on failure the whole
    // comment is printed.
    std::regex comment("<!--([\\s\\S]*?)-->");
    for (std::sregex_iterator i(text.begin(), text.end(), comment), end; i != end; ++i)
      EXPECT_EQ((*i)[1].str().find("--"), std::string::npos) << (*i)[0].str();
  }
}

// Each call returns its own state, so a case that reads a line into one leaves the next case's
// state untouched.
AircraftState cold() { return panelbench::aircraft_state("cold-and-dark").value(); }

// What a state line's values become in the tokens the gauges read.
TEST(FlightGearState, LineReadsIntoTheGaugesTokens) {
  // Several expected values go from feet to metres: climbing at 10 ft/s is 3.048 m/s, which at 256
  // per m/s reads 780.288, and 150 ft above ground is 45.72 m.
  constexpr double kMetresPerFoot = 0.3048;
  struct Case {
    const char* what;
    std::map<std::string, std::string> values;
    uint32_t token;
    // Where a scale is involved it is written out as the arithmetic: Mach 0.78 is 0.78 × 20480 =
    // 15974.4, a 1.5 g load is 936, and 3 °/s of turn is 768. 932 °F is 500 °C, so the EGT
    // expected is 773.15 K × 1.8 ≈ 1391.67 °R.
    double expected;
    bool integer = false;  // compared as the integer in the low 32 bits
  } cases[] = {
      {"roll right is bank left negative", {{"/orientation/roll-deg", "10.00"}}, 80, -10},
      {"vertical speed in m/s x 256",
       {{"/velocities/vertical-speed-fps", "10.00"}},
       65,
       10 * kMetresPerFoot * 256},
      {"indicated altitude with the setting",
       {{"/position/altitude-ft", "3000.0"}, {"/instrumentation/altimeter/setting-inhg", "30.12"}},
       74,
       3200},
      {"magnetic heading wraps", {{"/orientation/heading-magnetic-deg", "365.00"}}, 84, 5},
      {"Mach", {{"/velocities/mach", "0.780"}}, 64, 0.78 * 20480},
      {"angle of attack", {{"/orientation/alpha-deg", "5.00"}}, 349, 6553},
      {"load factor", {{"/accelerations/pilot-g", "1.500"}}, 351, 1.5 * 624},
      {"turn rate", {{"/orientation/yaw-rate-degps", "3.00"}}, 70, 3 * 256},
      {"height above ground is the radio altitude",
       {{"/position/altitude-agl-ft", "150.0"}},
       614,
       150 * kMetresPerFoot},
      {"on the ground", {{"/gear/gear[0]/wow", "1"}}, 60, 1},
      {"nose gear half way", {{"/gear/gear[0]/position-norm", "0.500"}}, 332, 8192},
      {"flap handle at half is the second detent",
       {{"/controls/flight/flaps", "0.500"}},
       328,
       8192},
      {"trim", {{"/controls/flight/elevator-trim", "0.500"}}, 783, 0.5 * 0.5235987755982988},
      {"bus volts", {{"/systems/electrical/volts", "27.5"}}, 755, 27.5},
      {"time of day", {{"/sim/time/local-day-seconds", "45000"}}, 557, 45000},
      {"EGT of engine 3 in Rankine",
       {{"/engines/engine[2]/egt-degf", "932"}},
       587,
       (500 + 273.15) * 1.8},
      {"fuel flow of engine 2 in pounds",
       {{"/engines/engine[1]/fuel-flow-gph", "1000.0"}},
       657,
       6700},
      {"engine 4 in reverse",
       {{"/controls/engines/engine[3]/throttle", "0.600"},
        {"/controls/engines/engine[3]/reverser", "1"}},
       588,
       -0.6},
      {"engine 4's reverser doors", {{"/controls/engines/engine[3]/reverser", "1"}}, 698, 1},
      {"COM 1",
       {{"/instrumentation/comm[0]/frequencies/selected-mhz", "118.300"}},
       23,
       0x1830,
       true},
      {"NAV 2",
       {{"/instrumentation/nav[1]/frequencies/selected-mhz", "113.900"}},
       27,
       0x1390,
       true},
      {"ADF", {{"/instrumentation/adf/frequencies/selected-khz", "345.0"}}, 16, 0x345, true},
      {"transponder", {{"/instrumentation/transponder/id-code", "4521"}}, 38, 0x4521, true},
      {"needle right: left of the course",
       {{"/instrumentation/nav[0]/heading-needle-deflection-norm", "0.400"}},
       849,
       -1.0},
      {"needle down: above the path",
       {{"/instrumentation/nav[0]/has-gs", "1"},
        {"/instrumentation/nav[0]/gs-needle-deflection-norm", "-0.200"}},
       850,
       0.5},
      {"glideslope received", {{"/instrumentation/nav[0]/has-gs", "1"}}, 852, 1},
      {"localiser received", {{"/instrumentation/nav[0]/in-range", "1"}}, 851, 1},
      {"from", {{"/instrumentation/nav[0]/from-flag", "1"}}, 853, -1},
      {"to", {{"/instrumentation/nav[0]/to-flag", "1"}}, 853, 1},
      {"a VOR gives a bearing", {{"/instrumentation/nav[1]/in-range", "1"}}, 46, 0, true},
      {"a localiser gives none",
       {{"/instrumentation/nav[0]/in-range", "1"}, {"/instrumentation/nav[0]/nav-loc", "1"}},
       55,
       0x80,
       true},
      {"DME in range",
       {{"/instrumentation/dme/in-range", "1"},
        {"/instrumentation/dme/indicated-distance-nm", "12.50"}},
       32,
       12.5},
      {"DME out of range", {{"/instrumentation/dme/indicated-distance-nm", "12.50"}}, 32, -1},
      {"ADF bearing",
       {{"/instrumentation/adf/in-range", "1"},
        {"/instrumentation/adf/indicated-bearing-deg", "45.0"}},
       39,
       45},
      {"ADF out of range", {{"/instrumentation/adf/indicated-bearing-deg", "45.0"}}, 39, 90},
      {"middle marker", {{"/instrumentation/marker-beacon/middle", "1"}}, 354, 2},
      {"the inner marker outshines the outer",
       {{"/instrumentation/marker-beacon/outer", "1"},
        {"/instrumentation/marker-beacon/inner", "1"}},
       354,
       3},
  };
  // Each case starts over from cold and dark with a new simulator, so values read in one case
  // never reach another case's token.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AircraftState a = cold();
    // The line must read before its tokens mean anything. ASSERT stops the whole test at the first
    // line that does not read.
    ASSERT_EQ(fg::read_state_line(state_line(c.values), a), fg::LineVerdict::read);
    panelbench::Simulator sim;
    // The tokens come from the state the simulator is started with, not from the line directly, so
    // this tests the reading and the simulator's conversion together.
    sim.start_aircraft(a);
    // Radio and transponder tokens are compared as bit patterns whose hex digits spell the digits
    // shown: 118.300 MHz gives 0x1830, 113.900 gives 0x1390 and code 4521 gives 0x4521.
    if (c.integer)
      EXPECT_EQ(sim.raw(c.token).d, uint32_t(c.expected));
    else
      EXPECT_NEAR(sim.get(c.token), c.expected, 1e-6);
  }
}

// A line with anything wrong is skipped whole: the aircraft stays as it
// was, and the verdict names the fault.
TEST(FlightGearState, MalformedLinesLeaveTheAircraftAlone) {
  // A line that reads, with the altitude at 5000 ft. Each bad case is cut from it or has its first
  // field swapped, so the only fault in it is the one named.
  std::string sound = state_line({{"/position/altitude-ft", "5000.0"}});
  std::string first_field = sound.substr(0, sound.find(','));
  auto replace_first = [&](const std::string& field) {
    // Keeps everything from the first comma on, so only the first field changes:
    // replace_first("abc") gives "abc" followed by the rest of the sound line.
    return field + sound.substr(first_field.size());
  };
  struct Case {
    std::string what, line;
    fg::LineVerdict verdict;
  } cases[] = {
      {"a field short", sound.substr(0, sound.rfind(',')), fg::LineVerdict::wrong_field_count},
      {"a field over", "0," + sound, fg::LineVerdict::wrong_field_count},
      {"empty", "", fg::LineVerdict::wrong_field_count},
      {"a word", replace_first("abc"), fg::LineVerdict::not_a_number},
      {"an empty field", replace_first(""), fg::LineVerdict::not_a_number},
      {"NaN", replace_first("nan"), fg::LineVerdict::not_a_number},
      {"infinity", replace_first("-inf"), fg::LineVerdict::not_a_number},
      {"beyond a double", replace_first("1e999"), fg::LineVerdict::not_a_number},
      {"a number and more", replace_first("12x"), fg::LineVerdict::not_a_number},
      {"a negative time", replace_first("-1"), fg::LineVerdict::out_of_range},
      {"latitude 91", state_line({{"/position/latitude-deg", "91.00000"}}),
       fg::LineVerdict::out_of_range},
      {"a switch at 2", state_line({{"/gear/gear[0]/wow", "2"}}), fg::LineVerdict::out_of_range},
      {"over-long", std::string(fg::kLongestStateLine + 1, '0'), fg::LineVerdict::too_long},
  };
  // Each case starts from cold and dark. After the verdict nothing from the line may have landed:
  // outside stays unset, and the altitude keeps the cold-and-dark value even where the rest of the
  // line carries 5000 ft.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AircraftState a = cold();
    EXPECT_EQ(fg::read_state_line(c.line, a), c.verdict);
    EXPECT_FALSE(a.outside.has_value());
    EXPECT_EQ(a.altitude_ft, cold().altitude_ft);
  }
  AircraftState a = cold();
  // Swaps the line's last character for "\r\n", so a line ending in a carriage return and a
  // newline must still read.
  std::string crlf = sound.substr(0, sound.size() - 1) + "\r\n";
  EXPECT_EQ(fg::read_state_line(crlf, a), fg::LineVerdict::read);
  // Reading is not enough: the altitude from the line must also take effect.
  EXPECT_EQ(a.altitude_ft, 5000);
}

// Finds the node's field in a controls line by the node's place in the controls table.
std::string control_field(const std::string& line, const std::string& node) {
  return testing_support::line_field(line, fg::control_chunks(), node);
}

// After the panel's key events the controls line carries the controls as
// they moved, in FlightGear's units. Cruise flies with the autopilot's
// altitude and Mach holds.
TEST(FlightGearControls, LineFollowsTheKeyEvents) {
  // Each case sends its key events in order to a cruise aircraft and compares one node's field as
  // text. The exact format therefore matters: "0.500" and "0.5" would not match, and "1.0" and "1"
  // would not either.
  struct Case {
    const char* what;
    std::vector<panelbench::KeyEvent> events;
    const char* node;
    const char* field;
  } cases[] = {
      {"gear up", {{0x1021F, 0}}, "/controls/gear/gear-down", "0"},
      {"two flap steps", {{0x100DE, 0}, {0x100DE, 0}}, "/controls/flight/flaps", "0.500"},
      {"engine 3's lever", {{0x1011E, 8192}}, "/controls/engines/engine[2]/throttle", "0.500"},
      {"engine 1 in reverse", {{0x1017F, 16384}}, "/controls/engines/engine[0]/reverser", "1"},
      {"reverse thrust on the throttle",
       {{0x1017F, 8192}},
       "/controls/engines/engine[0]/throttle",
       "0.500"},
      {"engine 2's fuel cut off", {{0x101C8, 0}}, "/controls/engines/engine[1]/cutoff", "1"},
      {"engine 3 keeps its fuel", {{0x101C8, 0}}, "/controls/engines/engine[2]/cutoff", "0"},
      {"engine 4's starter", {{0x102FF, 0}}, "/controls/engines/engine[3]/starter", "1"},
      {"speedbrake out", {{0x10210, 0}}, "/controls/flight/speedbrake", "1.000"},
      {"parking brake", {{0x100D8, 0}}, "/controls/gear/brake-parking", "1.0"},
      {"COM 1 a MHz up",
       {{0x10065, 0}},
       "/instrumentation/comm[0]/frequencies/selected-mhz",
       "119.300"},
      {"NAV 2 a step down",
       {{0x1006E, 0}},
       "/instrumentation/nav[1]/frequencies/selected-mhz",
       "113.850"},
      {"transponder units up", {{0x10076, 0}}, "/instrumentation/transponder/id-code", "4522"},
      {"ADF tens up", {{0x10071, 0}}, "/instrumentation/adf/frequencies/selected-khz", "355.0"},
      {"altimeter a step up", {{0x1015B, 0}}, "/instrumentation/altimeter/setting-inhg", "29.93"},
      {"NAV 1 course up", {{0x1007F, 0}}, "/instrumentation/nav[0]/radials/selected-deg", "271.0"},
      {"heading reference", {{0x101FA, 90}}, "/autopilot/settings/heading-bug-deg", "90.0"},
      {"altitude reference", {{0x1024C, 12000}}, "/autopilot/settings/target-altitude-ft", "12000"},
      {"heading hold on", {{0x10106, 0}}, "/autopilot/locks/heading", "dg-heading-hold"},
      {"cruise's Mach hold holds the speed",
       {{0x1024C, 33000}},
       "/autopilot/locks/speed",
       "speed-with-throttle"},
      {"Mach 0.78 at 33000 ft", {{0x1024C, 33000}}, "/autopilot/settings/target-speed-kt", "262"},
      {"altitude hold off", {{0x10238, 0}}, "/autopilot/locks/altitude", ""},
      {"disconnected, no lock holds", {{0x100FF, 0}}, "/autopilot/locks/altitude", ""},
      {"engaged again", {{0x100FF, 0}, {0x1002C, 0}}, "/autopilot/locks/altitude", "altitude-hold"},
      {"trim a step nose down", {{0x10047, 0}}, "/controls/flight/elevator-trim", "-0.004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new simulator per case, so one case's levers, frequencies and locks never carry over to
    // the next.
    panelbench::Simulator sim;
    sim.start_aircraft(panelbench::aircraft_state("cruise").value());
    std::string line;
    // The line is rebuilt after every key event, so the line checked is the one after the last
    // event. A case whose events never reach the hook leaves the line empty, and the assertion
    // below catches that.
    sim.after_key_event = [&](const panelbench::KeyEvent&) {
      line = fg::controls_line(*sim.aircraft());
    };
    for (const panelbench::KeyEvent& e : c.events) sim.trigger_key_event(e.id, e.value);
    ASSERT_FALSE(line.empty());
    // A controls line ends with a newline, the line separator the protocol files declare.
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(control_field(line, c.node), c.field) << line;
  }
}

}  // namespace
