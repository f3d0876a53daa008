// Panel configurations: reading panel.cfg line by line, and loading a panel
// (the sample Tarnel panel and small ones written here) into a host.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support.h"

using panelbench::BenchError;
using panelbench::Host;
using panelbench::LoadedPanel;
using panelbench::PanelConfig;
using testing_support::module_path;

namespace {

// Parses the text under the file name "p.cfg", so every warning a test expects starts with
// "p.cfg:" and the 1-based line number.
PanelConfig parse(const std::string& text) {
  std::istringstream in(text);
  return panelbench::parse_panel(in, "p.cfg");
}

// The folder that holds the Tarnel_Instr module, which the loading tests pass to load_panel as the
// folder to find modules in.
std::string module_dir() {
  return std::filesystem::path(module_path("Tarnel_Instr")).parent_path().string();
}

// Section names and keys match in any case, CRLF endings and "//" lines are accepted, and ";
// comment" is cut from a value. window00 comes first in windows although its section follows
// [Window01].
TEST(PanelConfig, ReadsWindowsTitlesAndKeepsWhatItDoesNotUse) {
  PanelConfig c = parse(
      "// a comment line\r\n"
      "[Window Titles]\r\n"
      "Window01=Overhead\r\n"
      "WINDOW00=Main ; comment\r\n"
      "[Views]\r\n"
      "VIEW_FORWARD_DIR=5.0, 0.0, 0.0\r\n"
      "[Window01]\r\n"
      "IDENT=overhead_panel\r\n"
      "visible=0\r\n"
      "size_mm=800,400\r\n"
      "[window00]\r\n"
      "File=main.bmp\r\n"
      "size_mm=1024\r\n"
      "position=7\r\n"
      "ident=43\r\n");
  // The streamed message is built only when the check fails, so front() is read only when there is
  // a warning.
  EXPECT_TRUE(c.warnings.empty()) << c.warnings.front();
  ASSERT_EQ(c.windows.size(), 2u);
  const auto& main = c.windows[0];
  EXPECT_EQ(main.section, "window00");
  EXPECT_EQ(main.title, "Main");
  EXPECT_EQ(main.file, "main.bmp");
  EXPECT_EQ(main.width, 1024);
  // size_mm with a single number sets the width and leaves the optional height empty.
  EXPECT_FALSE(main.height);
  EXPECT_EQ(main.ident, 43u);
  // visible was never given for this window, so it stays true.
  EXPECT_TRUE(main.visible);
  // file, size_mm and ident are taken into their own fields, so only the unknown key "position"
  // lands in other.
  ASSERT_EQ(main.other.size(), 1u);
  EXPECT_EQ(main.other[0].key, "position");
  const auto& overhead = c.windows[1];
  EXPECT_EQ(overhead.title, "Overhead");
  // The ident name matches in any case: overhead_panel gives 250, the same ident OVERHEAD_PANEL
  // gives in the loading test.
  EXPECT_EQ(overhead.ident, 250u);
  EXPECT_FALSE(overhead.visible);
  EXPECT_EQ(overhead.height, 400);
  // [Window Titles] is read into the titles, so only [Views] is kept as an unused section.
  ASSERT_EQ(c.other.size(), 1u);
  EXPECT_EQ(c.other[0].name, "Views");
  ASSERT_EQ(c.other[0].entries.size(), 1u);
  // The value keeps its inner commas and spaces.
  EXPECT_EQ(c.other[0].entries[0].value, "5.0, 0.0, 0.0");
}

TEST(PanelConfig, GaugeLines) {
  // clang-format off
  struct Case {
    const char* line;
    const char* module;
    const char* gauge;
    double x, y;
    // Empty when the line leaves the field out or blank.
    std::optional<double> w, h;
    const char* parameters;
    const char* why;
  } cases[] = {
      {"gauge00=Mod!G, 10, 20", "Mod", "G", 10, 20, {}, {}, "", "position only"},
      {"Gauge00 = Mod!G , 10.5 , -20 , 30", "Mod", "G", 10.5, -20, 30, {}, "", "width only"},
      {"gauge00=Mod!G, 1, 2, , 40, ", "Mod", "G", 1, 2, {}, 40, "", "an empty width is the default"},
      {"gauge00=Mod!G, 1, 2, 3, 4, b1030 hX t50 # c, not this", "Mod", "G", 1, 2, 3, 4,
       "b1030 hX t50 # c, not this", "parameters keep their commas and the module's comments"},
      {"gauge00=Mod!G,1,2,3,4,oMAIN_PANEL // ours", "Mod", "G", 1, 2, 3, 4, "oMAIN_PANEL",
       "'//' ends the line"},
      {"gauge07=a!b!c, 0, 0 ; ours", "a", "b!c", 0, 0, {}, {}, "", "the first '!' splits"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Names the case in any failure message.
    SCOPED_TRACE(c.why);
    // The gauge line is the document's second line, which is why the check on g.line expects 2.
    PanelConfig config = parse(std::string("[Window00]\n") + c.line + "\n");
    ASSERT_TRUE(config.warnings.empty()) << config.warnings.front();
    ASSERT_EQ(config.windows.size(), 1u);
    ASSERT_EQ(config.windows[0].gauges.size(), 1u);
    const auto& g = config.windows[0].gauges[0];
    EXPECT_EQ(g.module, c.module);
    EXPECT_EQ(g.gauge, c.gauge);
    // Exact comparison holds because every expected coordinate, such as 10.5, is exactly
    // representable as a double.
    EXPECT_EQ(g.x, c.x);
    EXPECT_EQ(g.y, c.y);
    // Optionals compare equal when both are empty, or when both hold equal values.
    EXPECT_EQ(g.w, c.w);
    EXPECT_EQ(g.h, c.h);
    EXPECT_EQ(g.parameters, c.parameters);
    EXPECT_EQ(g.line, 2);
  }
}

// Each document has one bad line; the warning names it, and the good lines
// around it still count (every document ends with a good gauge line).
TEST(PanelConfig, BadLinesWarnAndTheRestLoads) {
  // clang-format off
  struct Case {
    const char* text;
    const char* warning;
  } cases[] = {
      {"key=1\n[Window00]\n", "p.cfg:1: a key outside any section: 'key'"},
      {"[Window00]\njunk\n", "p.cfg:2: expected key=value or [section]: 'junk'"},
      {"[Window00]\n=5\n", "p.cfg:2: expected key=value or [section]: '=5'"},
      {"[Window00]\nsize_mm=0\n",
       "p.cfg:2: size_mm takes a width and an optional height, each above 0 and at most 100000: '0'"},
      {"[Window00]\nsize_mm=100,abc\n",
       "p.cfg:2: size_mm takes a width and an optional height, each above 0 and at most 100000: "
       "'100,abc'"},
      {"[Window00]\nident=NOT_A_PANEL\n",
       "p.cfg:2: not a window ident (a number or a panel name): 'NOT_A_PANEL'"},
      {"[Window00]\nident=-1\n", "p.cfg:2: not a window ident (a number or a panel name): '-1'"},
      {"[Window00]\nvisible=yes\n", "p.cfg:2: visible takes 0 or 1: 'yes'"},
      {"[Window00]\ngauge01=Tarnel_Instr Airspeed, 1, 2\n",
       "p.cfg:2: a gauge is module!gauge: 'Tarnel_Instr Airspeed'"},
      {"[Window00]\ngauge01=a!, 1, 2\n", "p.cfg:2: a gauge is module!gauge: 'a!'"},
      {"[Window00]\ngauge01=a!b, 1\n", "p.cfg:2: gauge01 needs a position: module!gauge, x, y"},
      {"[Window00]\ngauge01=a!b, 1, x\n",
       "p.cfg:2: a position is two numbers of at most 100000: '1', 'x'"},
      {"[Window00]\ngauge01=a!b, 1e9, 2\n",
       "p.cfg:2: a position is two numbers of at most 100000: '1e9', '2'"},
      {"[Window00]\ngauge01=a!b, 1, 2, -5\n",
       "p.cfg:2: a width is a number above 0 and at most 100000: '-5'"},
      {"[Window00]\ngauge01=a!b, 1, 2, 5, 0\n",
       "p.cfg:2: a height is a number above 0 and at most 100000: '0'"},
      {"[Window00]\ngauge01=../a!b, 1, 2\n", "p.cfg:2: not a module file name: '../a'"},
      {"[Window00]\ngauge01=c:a!b, 1, 2\n", "p.cfg:2: not a module file name: 'c:a'"},
      {"[Window00\nfile=x.bmp\n[Window00]\n",
       "p.cfg:1: a section header without ']': '[Window00'"},
      {"[Window Titles]\nTitle=x\n[Window00]\n", "p.cfg:2: not a window title: 'title'"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Shows the bad document in the failure output.
    SCOPED_TRACE(c.text);
    // The appended good gauge line comes last, so it can be taken only if the lines after the bad
    // one are still read.
    PanelConfig config = parse(std::string(c.text) + "gauge00=Mod!G, 1, 2\n");
    // Exactly one warning, carrying the line number of the bad line in c.text.
    EXPECT_EQ(config.warnings, std::vector<std::string>{c.warning});
    // A bad line does not drop its window. In the case with the unclosed "[Window00", the window
    // comes from the good header two lines later.
    ASSERT_EQ(config.windows.size(), 1u);
    ASSERT_EQ(config.windows[0].gauges.size(), 1u);
    EXPECT_EQ(config.windows[0].gauges[0].gauge, "G");
    // In the unclosed-header case the file= line follows a bad header. It is skipped without a
    // second warning, so file stays empty.
    EXPECT_TRUE(config.windows[0].file.empty()) << "a line of a bad section was taken";
  }
}

// As the simulator reads it, the first of a repeated key or section counts.
TEST(PanelConfig, RepeatsCountOnce) {
  PanelConfig c = parse(
      "[Window00]\nident=0\ngauge00=a!b, 1, 2\nGAUGE00=a!other, 1, 2\n[WINDOW00]\nident=50\n");
  EXPECT_EQ(c.warnings, (std::vector<std::string>{
                            "p.cfg:4: 'gauge00' given twice in this section; the first counts",
                            "p.cfg:5: section [WINDOW00] given twice; the second is ignored"}));
  ASSERT_EQ(c.windows.size(), 1u);
  // The first section's ident=0 stands, since the repeated section's ident=50 is dropped.
  EXPECT_EQ(c.windows[0].ident, 0u);
  ASSERT_EQ(c.windows[0].gauges.size(), 1u);
  EXPECT_EQ(c.windows[0].gauges[0].gauge, "b");
}

TEST(PanelConfig, OverlongLineWarnsOnce) {
  PanelConfig c = parse("[Window00]\nx=" + std::string(70000, 'a') + "\ngauge00=Mod!G, 1, 2\n");
  EXPECT_EQ(c.warnings,
            std::vector<std::string>{"p.cfg:2: line longer than 65536 characters; ignored"});
  ASSERT_EQ(c.windows.size(), 1u);
  EXPECT_EQ(c.windows[0].gauges.size(), 1u);
}

// A folder of its own with a panel.cfg (and, when asked, a background) for
// the loading tests.
class PanelFolder : public ::testing::Test {
 protected:
  // The folder is named after the running test, so each test gets a folder of its own. Anything
  // left there by an earlier run is removed before use.
  PanelFolder() {
    folder_ = std::filesystem::temp_directory_path() /
              ("panelcfg_test_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  // Deletes the folder and everything written into it.
  ~PanelFolder() override { std::filesystem::remove_all(folder_); }

  // Writes in binary mode so "\n" is not turned into CRLF. Each call replaces panel.cfg, which
  // lets one test write several documents in turn.
  std::string write(const std::string& text) {
    std::ofstream(folder_ / "panel.cfg", std::ios::binary) << text;
    return (folder_ / "panel.cfg").string();
  }
  // A 24-bit BMP's headers for a width x height picture (the loader reads
  // only the size).
  void background(const std::string& name, int32_t width, int32_t height) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header. Apart from the "BM"
    // signature and the fields set below, every byte is zero.
    unsigned char head[54] = {'B', 'M'};
    // Stores v little-endian at byte offset at. For example, 640 (0x280) becomes 0x80, 0x02, 0, 0.
    auto put = [&](int at, uint32_t v) {
      for (int i = 0; i < 4; ++i) head[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    // BMP fields: the info header size at 14, the width at 18, the height at 22, one plane at 26
    // and 24 bits per pixel at 28.
    put(14, 40);
    put(18, static_cast<uint32_t>(width));
    put(22, static_cast<uint32_t>(height));
    head[26] = 1;
    head[28] = 24;
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<char*>(head), sizeof head);
  }

  std::filesystem::path folder_;
  // The host every load_panel call of the test loads into and that the window checks query.
  Host host_;
};

TEST_F(PanelFolder, BoxesAndWindowSizes) {
  // Written as Main.BMP but named main.bmp in the panel, so the background is found without
  // matching case.
  background("Main.BMP", 640, 200);
  // Window00 gives only a width, so its height comes from the background's aspect: 1280 × 200 /
  // 640 = 400. Window02 has no size_mm and takes the background's own 640 × 200.
  std::string path = write(
      "[Window00]\nfile=main.bmp\nsize_mm=1280\nident=MAIN_PANEL\n"
      "gauge00=Tarnel_Instr!Airspeed, 10, 20\n"     // default width, natural aspect
      "gauge01=tarnel_instr!Attitude, 0, 0, 165\n"  // aspect 330 x 346; any case
      "gauge02=Tarnel_Instr!Altimeter, 5, 6, 50, 70\n"
      "gauge03=Tarnel_Instr!No_Such_Gauge, 0, 0\n"
      "[Window01]\nsize_mm=300,100\nident=OVERHEAD_PANEL\nvisible=0\n"
      "[Window02]\nfile=main.bmp\n");
  LoadedPanel panel = panelbench::load_panel(host_, path, module_dir());
  EXPECT_EQ(panel.config.warnings,
            std::vector<std::string>{path + ":8: no gauge 'No_Such_Gauge' in Tarnel_Instr"});
  ASSERT_EQ(panel.placements.size(), 3u);
  struct Box {
    double x, y, w, h;
  } boxes[] = {{10, 20, 100, 100}, {0, 0, 165, 165.0 * 346 / 330}, {5, 6, 50, 70}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(panel.placements[i].name());
    EXPECT_TRUE(panel.placements[i].placement->installed());
    EXPECT_DOUBLE_EQ(panel.placements[i].x, boxes[i].x);
    EXPECT_DOUBLE_EQ(panel.placements[i].y, boxes[i].y);
    EXPECT_DOUBLE_EQ(panel.placements[i].w, boxes[i].w);
    EXPECT_DOUBLE_EQ(panel.placements[i].h, boxes[i].h);
  }
  // find matches the window and gauge keys in any case. A gauge line that was not placed gives
  // nullptr.
  EXPECT_EQ(panel.find("WINDOW00.GAUGE01"), &panel.placements[1]);
  EXPECT_EQ(panel.find("Window00.gauge03"), nullptr);
  using Size = std::pair<double, double>;
  EXPECT_EQ(panel.sizes, (std::vector<Size>{{1280, 400}, {300, 100}, {640, 200}}));
  // MAIN_PANEL is ident 0 and opens. OVERHEAD_PANEL is ident 250; its window exists but is closed,
  // because of visible=0.
  EXPECT_TRUE(host_.sim().window_open(0));
  EXPECT_TRUE(host_.sim().has_window(250));
  EXPECT_FALSE(host_.sim().window_open(250));
  // The lines spell the module Tarnel_Instr and tarnel_instr, yet it is loaded once.
  EXPECT_EQ(host_.modules().size(), 1u) << "one module, loaded once";
}

TEST_F(PanelFolder, MissingFilesAreErrors) {
  // clang-format off
  struct Case {
    const char* text;
    // The module folder passed to load_panel; empty means no folder is given.
    std::string gauges;
    // The start of the error message after the panel path. The folder named after "in" is left
    // out.
    const char* message;
  } cases[] = {
      {"[Window00]\ngauge00=No_Such_Module!G, 0, 0\n", module_dir(),
       ":2: module 'No_Such_Module.gau' not found in "},
      {"[Window00]\ngauge00=No_Such_Module!G, 0, 0\n", "",
       ":2: module 'No_Such_Module.gau' not found in the current folder (no module folder given)"},
      {"[Window00]\nfile=none.bmp\n", module_dir(), ":1: [Window00] background 'none.bmp' not found in "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = write(c.text);
    try {
      panelbench::load_panel(host_, path, c.gauges);
      // Reached only if load_panel returns instead of throwing.
      ADD_FAILURE() << "loaded";
    } catch (const BenchError& e) {
      // rfind with a start of 0 looks for a match only at position 0, so this checks that the
      // message starts with the path and c.message.
      EXPECT_EQ(std::string(e.what()).rfind(path + c.message, 0), 0u) << e.what();
    }
  }
  // A panel.cfg that does not exist throws.
  EXPECT_THROW(panelbench::load_panel(host_, (folder_ / "absent.cfg").string(), module_dir()),
               BenchError);
  // A folder given as the panel path also throws.
  EXPECT_THROW(panelbench::load_panel(host_, folder_.string(), module_dir()), BenchError);
}

// A byte-order mark before the first line is not part of the first section's
// name.
TEST(PanelConfig, ByteOrderMarkBeforeTheFirstSection) {
  // "\xEF\xBB\xBF" is the UTF-8 byte-order mark. It must be dropped, or the section would read as
  // a name other than "Window00".
  PanelConfig c = parse("\xEF\xBB\xBF[Window00]\r\nfile=main.bmp\r\ngauge00=m!g, 1, 2\r\n");
  EXPECT_TRUE(c.warnings.empty()) << c.warnings.front();
  ASSERT_EQ(c.windows.size(), 1u);
  EXPECT_EQ(c.windows[0].section, "Window00");
  EXPECT_EQ(c.windows[0].file, "main.bmp");
  EXPECT_EQ(c.windows[0].gauges.size(), 1u);
}

// With neither a background nor a height the window's size is incomplete. Loading still warns
// rather than fails, and the window with ident 0 is created.
TEST_F(PanelFolder, WindowWithoutBackgroundOrHeightWarns) {
  std::string path = write("[Window00]\nsize_mm=300\nident=0\n");
  LoadedPanel panel = panelbench::load_panel(host_, path, module_dir());
  EXPECT_EQ(panel.config.warnings,
            std::vector<std::string>{
                path + ":1: [Window00] has no background; its size_mm needs a height"});
  EXPECT_TRUE(host_.sim().has_window(0));
}

// The panel names are the ones the window toggles know: an "o" entry with
// each name opens the ident the bench gives that name.
TEST(PanelIdents, MatchTheToggles) {
  Host host;
  // Each toggle placed below is made from this one loaded module.
  panelbench::Module& module = host.load(module_path("Tarnel_Instr"));
  for (const char* name :
       {"MAIN_PANEL", "RADIO_STACK_PANEL", "COMPASS_PANEL", "ANNUNCIATOR_PANEL",
        "ANNUNCIATOR2_PANEL", "COLLECTIVE_PANEL", "THROTTLE_PANEL", "MINI_CONTROLS_PANEL",
        "IFR_MAIN_PANEL", "GPS_PANEL", "OVERHEAD_PANEL"}) {
    SCOPED_TRACE(name);
    // Every name must map to an ident, and panel_ident_name must map that ident back to the same
    // name.
    auto ident = panelbench::panel_ident(name);
    ASSERT_TRUE(ident);
    EXPECT_STREQ(panelbench::panel_ident_name(*ident), name);
    // A GPS_Toggle placed with the parameter "o" followed by the panel name.
    panelbench::Placement& toggle = host.add(module, "GPS_Toggle", std::string("o") + name);
    // Cleared first so that only the events of this click are compared.
    host.sim().clear_key_events();
    host.click(toggle, 8, 8);
    // The click must send exactly one key event, carrying the ident as its value.
    EXPECT_EQ(host.sim().key_events(), (std::vector<panelbench::KeyEvent>{{0x103CB, *ident}}));
    // Removed so that each name is tried with only its own toggle in the host.
    host.remove(toggle);
  }
  // Surrounding spaces are trimmed and a decimal number is its own ident. Hex is not read, and a
  // number with no panel name has no name.
  EXPECT_EQ(panelbench::panel_ident(" 43 "), 43u);
  EXPECT_FALSE(panelbench::panel_ident("0x10"));
  EXPECT_EQ(panelbench::panel_ident_name(43), nullptr);
}

// The sample panel as users install it.
class SamplePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sample path is fixed when the tests are built; if the file is not there, the test is
    // skipped rather than failed.
    if (!std::filesystem::exists(kPath)) GTEST_SKIP() << "sample panel out of reach: " << kPath;
    panel_ = panelbench::load_panel(host_, kPath, module_dir());
  }
  // PANEL_SAMPLE_DIR is joined with "/panel.cfg" as adjacent string literals at compile time.
  static constexpr const char* kPath = PANEL_SAMPLE_DIR "/panel.cfg";
  Host host_;
  LoadedPanel panel_;
};

TEST_F(SamplePanel, LoadsWithoutWarningAndPlacesEveryGauge) {
  EXPECT_TRUE(panel_.config.warnings.empty()) << panel_.config.warnings.front();
  size_t lines = 0;
  for (const auto& w : panel_.config.windows) lines += w.gauges.size();
  // One placement for each gauge line of every window, so no line was dropped.
  EXPECT_EQ(panel_.placements.size(), lines);
  for (const auto& p : panel_.placements) {
    SCOPED_TRACE(p.name());
    EXPECT_TRUE(p.placement->installed());
    // Every gauge shows a picture but the invisible sound gauge.
    if (p.placement->name() != "SERVER") {
      EXPECT_GT(p.placement->size().x, 0);
    }
    // Inside its window, and clear of every other gauge of the window.
    auto [width, height] = panel_.sizes[size_t(p.window - panel_.config.windows.data())];
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= width && p.y + p.h <= height);
    for (const auto& other : panel_.placements) {
      if (&other == &p || other.window != p.window) continue;
      // Two boxes overlap when each starts before the other ends on both axes. Boxes that only
      // touch at an edge do not count.
      EXPECT_FALSE(p.x < other.x + other.w && other.x < p.x + p.w && p.y < other.y + other.h &&
                   other.y < p.y + p.h)
          << "overlaps " << other.name();
    }
  }
  // Every module's every gauge that a panel of this aircraft takes is there.
  std::set<std::string> placed;
  // Placements are collected by gauge name, so a gauge placed more than once counts once.
  for (const auto& p : panel_.placements) placed.insert(std::string(p.placement->name()));
  for (const char* gauge : {"Airspeed",
                            "Altimeter",
                            "Vertical_Speed",
                            "Radio_Altimeter",
                            "Magnetic_Compass",
                            "Angle_Of_Attack",
                            "Attitude",
                            "Clock",
                            "Machmeter",
                            "Accelerometer",
                            "RMI_1",
                            "RMI_2",
                            "VOR_RMI",
                            "Marker_Light",
                            "OMI_Lights",
                            "N1_1",
                            "N2_4",
                            "EGT_3",
                            "WISPFLAPS",
                            "tarnelrad",
                            "quillon",
                            "asi",
                            "Pressure_Ratio_1",
                            "Pressure_Ratio_4",
                            "Engine_N1",
                            "Engine_N2",
                            "Exhaust_Temp",
                            "Fuel_Flow",
                            "Oil_Press_Indicator",
                            "Hydr_Press_Indicator",
                            "Thrust_Reverser_Light",
                            "Speedbrake_Light",
                            "Land_Taxi_Lights_Switch",
                            "Battery_Switch",
                            "Battery_Lamp",
                            "Boom_Lamp",
                            "Low_Oil_Press_Light",
                            "Low_Oil_Press_Alert",
                            "Inboard_Flaps",
                            "Outboard_Flaps",
                            "Gear_Lamp_Left",
                            "Gear_Lamp_Right",
                            "Gear_Lamp_Nose",
                            "Gear_Lever",
                            "SERVER",
                            "AP",
                            "AP_OPEN",
                            "AP_ENGAGED",
                            "AP_YOKE_TOGGLE",
                            "GPS_OPEN",
                            "PILOT_TOGGLE",
                            "RT_START_PANEL",
                            "RT_THROTTLE_QUAD",
                            "LOW_OIL_PRESS",
                            "ALT_ALERT",
                            "DEBUG"})
    EXPECT_TRUE(placed.count(gauge)) << gauge;
  // Only windows 0 and 251 are open after loading; each window listed next starts closed.
  for (uint32_t open : {0u, 251u}) EXPECT_TRUE(host_.sim().window_open(open)) << open;
  for (uint32_t closed : {10u, 43u, 50u, 225u, 250u, 4000u, 5001u, 5002u})
    EXPECT_FALSE(host_.sim().window_open(closed)) << closed;
}

TEST_F(SamplePanel, WindowButtonsOpenAndCloseTheirWindows) {
  // Runs one frame before the first click.
  host_.frame();
  // clang-format off
  struct Case {
    const char* button;
    int x, y;  // a point of the button, in gauge pixels
    uint32_t window;
    bool open_after;
  } cases[] = {
      {"Window00.gauge30", 8, 8, 50, true},   {"Window02.gauge01", 8, 8, 50, false},
      {"Window00.gauge31", 8, 8, 250, true},  {"Window01.gauge00", 8, 8, 250, false},
      {"Window00.gauge32", 8, 8, 10, true},   {"Window03.gauge00", 8, 8, 10, false},
      {"Window00.gauge24", 60, 56, 43, true}, {"Window04.gauge01", 8, 8, 43, false},
      {"Window00.gauge36", 8, 8, 5002, true}, {"Window09.gauge00", 8, 8, 5002, false},
      {"Window00.gauge91", 10, 10, 5001, true}, {"Window05.gauge00", 8, 8, 5001, false},
      {"Window00.gauge92", 10, 10, 225, true},  {"Window06.gauge00", 8, 8, 225, false},
      // The pilot button swaps the yoke (open at start) for the overhead and back.
      {"Window00.gauge93", 10, 10, 251, false}, {"Window00.gauge93", 10, 10, 250, false},
      // The alerter's placard opens its data window.
      {"Window00.gauge95", 150, 150, 4000, true}, {"Window08.gauge00", 8, 8, 4000, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Buttons are named "WindowNN.gaugeMM" after their window section and gauge key.
    const panelbench::PanelPlacement* button = panel_.find(c.button);
    ASSERT_NE(button, nullptr);
    // click returns whether the click was taken; the cases run in order and share the windows'
    // state.
    EXPECT_TRUE(host_.click(*button->placement, c.x, c.y));
    EXPECT_EQ(host_.sim().window_open(c.window), c.open_after);
  }
}

}  // namespace

// The gauges of one main module a panel places, by name.
std::set<std::string> placed_from(const LoadedPanel& panel, const std::string& module_file) {
  // Compares only the file name of each placement's module, so the module folder does not matter.
  std::set<std::string> names;
  for (const auto& p : panel.placements)
    if (std::filesystem::path(p.placement->module().path()).filename() == module_file)
      names.insert(std::string(p.placement->name()));
  return names;
}

// The transport's panel: the tanker's layout on the transport's module (never
// the tanker's), with every gauge the tanker's panel places that the transport
// has, and no warning.
TEST(TransportPanel, TheTankersLayoutOnTheTransportsModule) {
  // The transport's panel sits in a folder beside the sample panel's.
  const std::string path = PANEL_SAMPLE_DIR "/../Vessik/panel.cfg";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "transport panel out of reach: " << path;
  // Two separate hosts, so modules loaded for one panel cannot serve the other.
  Host transport_host, tanker_host;
  LoadedPanel transport = panelbench::load_panel(transport_host, path, module_dir());
  LoadedPanel tanker =
      panelbench::load_panel(tanker_host, PANEL_SAMPLE_DIR "/panel.cfg", module_dir());
  EXPECT_TRUE(transport.config.warnings.empty()) << transport.config.warnings.front();
  for (const auto& p : transport.placements) EXPECT_TRUE(p.placement->installed()) << p.name();
  // No gauge of the transport panel comes from the tanker's module.
  EXPECT_TRUE(placed_from(transport, "Tarnel_Instr.gau").empty());
  std::set<std::string> expected = placed_from(tanker, "Tarnel_Instr.gau");
  // These two gauges of the tanker's panel are not expected on the transport's.
  expected.erase("Accelerometer");
  expected.erase("Low_Oil_Press_Alert");
  EXPECT_EQ(placed_from(transport, "Vessik_Instr.gau"), expected);
}
