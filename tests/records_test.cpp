// What the bench reports: element records checked against the gauges' own
// tables, a module's resources against the bitmap manifests and the elements
// that draw them, mouse areas in list order, and panelbench's JSON against
// what the host knows.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "bench/bench.h"
#include "bench/host/element_kinds.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using panelbench::Fields;
using testing_support::module_path;

// Splits the comma-separated PANEL_MODULE_NAMES list into names, in list order. The modules tests
// walk every module built with the suite through this, so a name added to that list is covered
// with no change here.
std::vector<std::string> built_modules() {
  std::vector<std::string> names;
  std::istringstream list(PANEL_MODULE_NAMES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// Every key of `expected` holds the same value in `actual`.
void expect_fields(const Fields& actual, const Fields& expected) {
  // Only keys named in `expected` are checked, so any other fields `actual` carries are ignored. A
  // key missing from `actual` is compared as a default Fields instead of being looked up directly,
  // so the failure names the key and dumps the whole record.
  for (const auto& [key, value] : expected.items())
    EXPECT_EQ(actual.value(key, Fields()), value) << "field " << key << " of " << actual.dump();
}

// ---------------------------------------------------------------------------
// Element records: the values the gauges' tables give.

struct RecordCase {
  // Module path name given to module_path, then the gauge placed from that module.
  const char* module;
  const char* gauge;
  // Element kind name as the host reports it; together with bitmap and position it picks one
  // element of the gauge.
  const char* kind;
  uint32_t bitmap;
  PIXPOINT position;
  // Only the fields listed here are checked; position is checked separately against `position`, so
  // it is left out of this text.
  const char* expected;  // JSON: fields of the record
};

// clang-format off
const RecordCase kRecordCases[] = {
    // module         gauge               kind      bitmap position    expected fields of the record
    {"Tarnel_Instr", "Pressure_Ratio_1", "needle", 1470,  {150, 150}, R"({"pivot": [150, 150], "hub": [34, 34], "image_flags": "0x00004083",
                                                                          "image_flag_names": ["IMAGE_TRANSPARENT", "IMAGE_ERASE", "IMAGE_FILTERED", "IMAGE_GLOWING"],
                                                                          "failures": [{"key": 20, "action": "FAIL_ACTION_FREEZE"}, {"key": 2, "action": "FAIL_ACTION_NONE"}]})"},
    {"Tarnel_Instr", "Pressure_Ratio_1", "needle", 1490,  {32, 262},  R"({"pivot": [32, 262], "hub": [29, 29], "callback": true, "failures": []})"},
    {"Tarnel_Instr", "Pressure_Ratio_1", "static", 1410,  {0, 0},     R"({"parent": null, "picture_size": [300, 300], "image_flags": "0x00004003"})"},
    {"Tarnel_Instr", "Attitude",         "sprite", 3190,  {40, 60},   R"({"texture_center": [165, 173], "texture_scale": [1.0, 0.7],
                                                                          "y": {"token": 78, "callback": true, "scale": 4.0},
                                                                          "rotation": {"token": 80, "callback": false, "scale": -1.0}})"},
    {"Tarnel_Instr", "Attitude",         "slider", 3130,  {105, 169}, R"({"y": {"token": 793, "callback": true, "scale": 3.0}})"},
    {"tarnelrad",    "tarnelrad",        "string", 0,     {40, 24},   R"({"box": [65, 24], "char_count": 6, "format": "1%d%d.%d%d", "font": "Courier New",
                                                                          "font_weight": 400, "char_set": 1, "fg_color": "0x00FFFFFF", "bg_color": "0x00000000",
                                                                          "hilite_color": "0x0000FFFF", "draw_text_flags": "0x00000025", "picture_size": null,
                                                                          "highlights": [{"id": 4, "first": 0, "last": 2}, {"id": 5, "first": 4, "last": 5}]})"},
};
// clang-format on

TEST(ElementRecords, CarryWhatTheGaugeTablesGive) {
  // Each case gets a fresh host and placement, so no state from an earlier case reaches the next.
  for (const RecordCase& c : kRecordCases) {
    SCOPED_TRACE(std::string(c.gauge) + " " + c.kind + " " + std::to_string(c.bitmap));
    panelbench::Host host;
    panelbench::Placement& p = host.add(host.load(module_path(c.module)), c.gauge);
    // One frame is run before the elements are read, the same way the JSON test builds the state
    // it compares with.
    host.frame();
    const panelbench::ElementState* found = nullptr;
    // An element matches only if its kind, bitmap and position all agree. If several match, the
    // last one in list order is kept.
    for (const panelbench::ElementState* s : p.elements())
      if (std::string(s->kind->name) == c.kind && s->element->resource_id == c.bitmap &&
          s->element->position.x == c.position.x && s->element->position.y == c.position.y)
        found = s;
    ASSERT_NE(found, nullptr);
    Fields record = panelbench::element_record(*found);
    expect_fields(record, Fields::parse(c.expected));
    // The record's position must be the two-element array [x, y] of the element's own position.
    EXPECT_EQ(record["position"], Fields::array({c.position.x, c.position.y}));
  }
}

// `show --records` prints each element's line as before, then its record.
TEST(ElementRecords, ProseFollowsEachElementLine) {
  panelbench::Host host;
  panelbench::Placement& p = host.add(host.load(module_path("Tarnel_Instr")), "Pressure_Ratio_1");
  host.frame();
  std::ostringstream plain, records;
  panelbench::print_elements(host, p, plain);
  // The same placement is printed twice, plain and then with records, so the two outputs can be
  // paired line by line.
  panelbench::print_elements(host, p, records, true);
  std::istringstream plain_lines(plain.str()), record_lines(records.str());
  size_t count = 0;
  // Each plain line must come back as the first of a pair in the records output. The second line
  // of the pair is the record, indented six spaces and starting with its parent.
  for (std::string line, shown, record; std::getline(plain_lines, line); ++count) {
    ASSERT_TRUE(std::getline(record_lines, shown) && std::getline(record_lines, record));
    EXPECT_EQ(shown, line);
    EXPECT_EQ(record.rfind("      parent ", 0), 0u) << record;
  }
  // The loop stops when the plain output ends, so this confirms one printed line per element and
  // no extra or missing lines.
  EXPECT_EQ(count, p.elements().size());
  EXPECT_NE(records.str().find("pivot 150, 150 hub 34, 34 callback no max_degrees_per_tick 0 "
                               "scale (point "),
            std::string::npos)
      << records.str();
  EXPECT_NE(records.str().find("failures (key 20 action FAIL_ACTION_FREEZE) (key 2 action "
                               "FAIL_ACTION_NONE)"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// Resources.

// The bitmaps a module's manifest draws: id -> width, height, depth.
std::map<uint32_t, std::array<int, 3>> manifest_bitmaps(const std::string& module) {
  // A missing or unreadable manifest leaves the stream failed, the loop never runs, and an empty
  // map is returned.
  std::map<uint32_t, std::array<int, 3>> bitmaps;
  std::ifstream in(std::string(PANEL_MANIFEST_DIR) + "/" + module + ".manifest");
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    uint32_t id;
    std::string size;
    int depth;
    char x;
    int width, height;
    // A line must begin with an id, a size word and a depth; anything else, such as a heading or a
    // blank line, is skipped.
    if (!(words >> id >> size >> depth)) continue;
    std::istringstream dims(size);
    // The size word must read as width, 'x', height. For example "12 64x32 8" maps id 12 to {64,
    // 32, 8}. A later line with the same id overwrites an earlier one.
    if (dims >> width >> x >> height && x == 'x') bitmaps[id] = {width, height, depth};
  }
  return bitmaps;
}

// Every bitmap an element of any gauge draws (an icon's every picture, a
// moving image's mask) is listed with its size, and every bitmap the
// module's manifest makes is listed with the manifest's size and depth.
TEST(Resources, ListEveryBitmapTheGaugesDrawAndTheManifestMakes) {
  for (const std::string& name : built_modules()) {
    SCOPED_TRACE(name);
    panelbench::Host host;
    panelbench::Module& module = host.load(module_path(name));
    Fields resources = panelbench::module_resources(module);
    std::map<uint32_t, Fields> listed;
    // Listed bitmaps are keyed by id so each drawn or manifest id can be looked up. A repeated id
    // keeps only its last entry.
    for (const Fields& b : resources["bitmaps"]) listed[b["id"].get<uint32_t>()] = b;
    std::set<uint32_t> drawn;
    // Each gauge is placed on its own and removed before the next, so every element of every gauge
    // is visited once.
    for (GAUGEHDR* gauge : module.gauges()) {
      panelbench::Placement& p = host.add(module, gauge->gauge_name);
      for (const panelbench::ElementState* s : p.elements()) {
        uint32_t id = s->element->resource_id;
        // Strings draw text, and bitmap 0 is no picture (the invisible SERVER gauge).
        if (s->element->element_type == ELEMENT_STRING || id == 0) continue;
        // Icons draw picture_count consecutive ids starting at their own, and moving images draw
        // their id plus the next one as the mask. For example, an icon at 100 with 3 pictures adds
        // 100, 101 and 102.
        uint32_t count = 1;
        if (s->element->element_type == ELEMENT_ICON)
          count = reinterpret_cast<const ELEMENT_ICON_T*>(s->element)->picture_count;
        if (s->element->element_type == ELEMENT_MOVING_IMAGE) count = 2;
        for (uint32_t i = 0; i < count; ++i) drawn.insert(id + i);
      }
      host.remove(p);
    }
    // An empty set would make the loop below pass without checking anything, so at least one drawn
    // bitmap is required.
    ASSERT_FALSE(drawn.empty());
    for (uint32_t id : drawn) {
      SCOPED_TRACE(id);
      // A map holds each key at most once, so this asserts that the id is listed at all.
      ASSERT_EQ(listed.count(id), 1u);
      // The listed size must agree with the size the module itself reports for that bitmap.
      auto size = module.bitmap_size(id);
      ASSERT_TRUE(size.has_value());
      EXPECT_EQ(listed[id]["width"], size->x);
      EXPECT_EQ(listed[id]["height"], size->y);
    }
    auto manifest = manifest_bitmaps(name);
    ASSERT_FALSE(manifest.empty()) << "no bitmaps read from the manifest in " PANEL_MANIFEST_DIR;
    for (const auto& [id, made] : manifest) {
      SCOPED_TRACE(id);
      ASSERT_EQ(listed.count(id), 1u);
      // Manifest bitmaps must be readable and match the manifest's width, height and depth, which
      // are read as bits_per_pixel.
      expect_fields(listed[id], {{"readable", true},
                                 {"width", made[0]},
                                 {"height", made[1]},
                                 {"bits_per_pixel", made[2]}});
    }
  }
}

// Waves: every one the module carries is a PCM format its sound player takes,
// with at least one whole sample frame.
TEST(Resources, ListTheWavesWithTheirFormats) {
  panelbench::Host host;
  Fields waves = panelbench::module_resources(host.load(module_path("Tarnel_Instr")))["waves"];
  ASSERT_FALSE(waves.empty());
  for (const Fields& w : waves) {
    SCOPED_TRACE(w.dump());
    // Format tag 1 is the PCM format.
    expect_fields(w, {{"readable", true}, {"format_tag", 1}});
    EXPECT_TRUE(w["channels"] == 1 || w["channels"] == 2);
    EXPECT_TRUE(w["bits"] == 8 || w["bits"] == 16);
    EXPECT_GT(w["frames"].get<uint32_t>(), 0u);
    // The data length must be whole frames with no partial frame. For example, 2 stereo 16-bit
    // frames give 2 * 2 * 16 / 8 = 8 bytes.
    EXPECT_EQ(w["data_bytes"].get<uint32_t>(), w["frames"].get<uint32_t>() *
                                                   w["channels"].get<uint32_t>() *
                                                   w["bits"].get<uint32_t>() / 8);
  }
}

// The wave reader keeps inside the bytes and the form.
TEST(Resources, WaveInfoRefusesWhatIsNotAWholeWave) {
  // Builds a little-endian RIFF image: a 16-byte PCM fmt chunk (2 channels, 22050 Hz, 16 bits),
  // then a data chunk header and 8 zero bytes, 52 bytes in all. A form size of 44 is exactly what
  // follows the first 8 bytes.
  auto wave = [](uint32_t form, uint32_t format_size, uint32_t data_size) {
    std::vector<unsigned char> b;
    // Writes the low `n` bytes of `v`, least significant first.
    auto word = [&](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF"), word(form, 4), tag("WAVE"), tag("fmt "), word(format_size, 4);
    word(1, 2), word(2, 2), word(22050, 4), word(88200, 4), word(4, 2), word(16, 2);
    tag("data"), word(data_size, 4), word(0, 4), word(0, 4);
    return b;
  };
  auto info = [](const std::vector<unsigned char>& b) {
    return panelbench::wave_info(b.data(), uint32_t(b.size()));
  };
  // The well-formed case: every count agrees with the bytes that are actually present.
  auto good = info(wave(44, 16, 8));
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->channels, 2u);
  EXPECT_EQ(good->samples_per_sec, 22050u);
  EXPECT_EQ(good->bits_per_sample, 16u);
  EXPECT_EQ(good->data_bytes, 8u);
  // In order: data claims 9 bytes where 8 follow; fmt is shorter than the 16 PCM bytes; the form
  // ends at 36 + 8 = 44, before the data's bytes; and fmt claims a size far past the buffer. Each
  // must be refused.
  for (auto bad : {wave(44, 16, 9), wave(44, 14, 8), wave(36, 16, 8), wave(44, 0xFFFFFFF0, 8)})
    EXPECT_FALSE(info(bad).has_value());
  auto whole = wave(44, 16, 8);
  // The headers are intact but the last byte is cut off, so the declared sizes overrun the buffer.
  EXPECT_FALSE(info(std::vector<unsigned char>(whole.begin(), whole.end() - 1)).has_value());
}

// ---------------------------------------------------------------------------
// Mouse areas.

Fields mouse_of(const char* module, const char* gauge) {
  // The host is local, so the returned Fields value is the only thing that outlives it. No frame
  // is run before the areas are read.
  panelbench::Host host;
  panelbench::Placement& p = host.add(host.load(module_path(module)), gauge);
  return panelbench::mouse_areas(host, p);
}

// Indices count depth-first through the nested lists. The outer parent is 0, the knob parent
// inside it is 1, and the knob's two children are 2 and 3.
TEST(MouseAreas, NestInListOrder) {
  Fields areas = mouse_of("Tarnel_Instr", "Pressure_Ratio_1");
  ASSERT_EQ(areas.size(), 1u);
  expect_fields(areas[0], {{"index", 0}, {"type", "parent"}, {"box", {0, 0, 0, 0}}});
  ASSERT_EQ(areas[0]["areas"].size(), 1u);
  const Fields& knob = areas[0]["areas"][0];
  expect_fields(knob, {{"index", 1}, {"type", "parent"}, {"box", {3, 233, 58, 58}}, {"help", 0}});
  ASSERT_EQ(knob["areas"].size(), 2u);
  const char* cursors[] = {"CURSOR_DOWNARROW", "CURSOR_UPARROW"};
  // The children split the 58-wide knob into two 29-wide halves: i = 0 covers x 0 to 28 and i = 1
  // starts at x 29, with down and up cursors respectively.
  for (size_t i = 0; i < 2; ++i)
    expect_fields(knob["areas"][i], {{"index", 2 + i},
                                     {"type", "child"},
                                     {"box", {int(29 * i), 0, 29, 58}},
                                     {"cursor", cursors[i]},
                                     {"flags", "0x20200000"},
                                     {"flag_names", {"MOUSE_DOWN_REPEAT", "MOUSE_LEFTSINGLE"}},
                                     {"event", nullptr},
                                     {"function", true}});
  // The count includes nested areas at every depth, not only the top-level list.
  EXPECT_EQ(panelbench::count_mouse_areas(areas), 4u);

  std::ostringstream prose;
  panelbench::print_mouse_areas(areas, prose);
  // Takes the first two lines only, up to the second newline. Each nesting level indents two more
  // spaces, and absent values print as "-".
  EXPECT_EQ(prose.str().substr(0, prose.str().find('\n', prose.str().find('\n') + 1)),
            "  0 parent box 0, 0, 0, 0 cursor CURSOR_NONE help 0 flags 0x00000000 flag_names - "
            "event - event_name - function no\n"
            "    1 parent box 3, 233, 58, 58 cursor CURSOR_NONE help 0 flags 0x00000000 "
            "flag_names - event - event_name - function no");
}

// A tooltip record and an area that sends a key event; the transport's
// vertical speed list has its help on the parent instead of a tooltip.
TEST(MouseAreas, TooltipsAndKeyEvents) {
  Fields tanker = mouse_of("Tarnel_Instr", "Vertical_Speed");
  // This gauge's one child area is a bare tooltip record: index, type and help only.
  ASSERT_EQ(tanker[0]["areas"].size(), 1u);
  EXPECT_EQ(tanker[0]["areas"][0], Fields({{"index", 1}, {"type", "tooltip"}, {"help", 12441}}));
  Fields transport = mouse_of("Vessik_Instr", "Vertical_Speed");
  // The other module's gauge of the same name puts its help id on the parent and has no child
  // areas.
  expect_fields(transport[0], {{"help", 43894}});
  EXPECT_TRUE(transport[0]["areas"].empty());

  Fields quadrant = mouse_of("Tarnel_Instr", "Throttle_Levers");
  const Fields* speedbrake_up = nullptr;
  // Searches two levels down for the area sending that event. If several send it, the last one
  // wins. The pointer stays valid because `quadrant` lives to the end of the test.
  for (const Fields& parent : quadrant[0]["areas"])
    for (const Fields& area : parent["areas"])
      if (area["event"] == "0x00010210") speedbrake_up = &area;
  ASSERT_NE(speedbrake_up, nullptr);
  expect_fields(*speedbrake_up, {{"function", false},
                                 {"flags", "0x20000000"},
                                 {"flag_names", {"MOUSE_LEFTSINGLE"}},
                                 {"cursor", "CURSOR_UPARROW"},
                                 {"box", {0, 0, 43, 55}}});
}

// ---------------------------------------------------------------------------
// panelbench's JSON, read back.

class Json : public ::testing::Test {
 protected:
  // panelbench's standard output for the arguments, parsed; a failing run
  // fails the test.
  Fields run(const std::string& arguments) {
    // The steady clock count gives each run its own output file in the temp directory.
    fs::path out = fs::temp_directory_path() /
                   ("panelbench_json_" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::ostringstream line;
    // The executable and the output path are quoted so that paths with spaces survive the shell,
    // and standard output is redirected into the file.
    line << '"' << fs::absolute(PANEL_BENCH_EXE).string() << "\" " << arguments << " > \""
         << out.string() << '"';
    std::string command = line.str();
#if defined(_WIN32)
    command = '"' + command + '"';  // cmd strips one pair of outer quotes
#endif
    int status = std::system(command.c_str());
    // The file is read and deleted before the status is checked, so a failing run still leaves no
    // file behind.
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(out);
    EXPECT_EQ(status, 0) << arguments;
    // The output must be exactly one newline-terminated line holding one JSON document.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one document, one line";
    return Fields::parse(text);
  }
  // Module path shared by every test in this fixture.
  std::string module_ = module_path("Tarnel_Instr");
};

TEST_F(Json, ShowCarriesEveryElementWithItsRecord) {
  // The command-line output is compared with an in-process host that has run one frame on the same
  // gauge.
  for (const char* gauge : {"Attitude", "Pressure_Ratio_1", "Radio_Stack"}) {
    SCOPED_TRACE(gauge);
    Fields shown = run("show \"" + module_ + "\" " + gauge + " --json");
    panelbench::Host host;
    panelbench::Placement& p = host.add(host.load(module_), gauge);
    host.frame();
    expect_fields(shown,
                  {{"gauge", gauge},
                   {"size", {p.size().x, p.size().y}},
                   {"size_mm", p.header().size_x_mm},
                   {"header_version", panelbench::hex_word(p.header().gauge_header_version)}});
    ASSERT_EQ(shown["elements"].size(), p.elements().size());
    for (const panelbench::ElementState* s : p.elements()) {
      // Elements are looked up by their own index, so the JSON array must be in index order.
      const Fields& e = shown["elements"][s->index];
      SCOPED_TRACE(e.dump());
      expect_fields(e, {{"index", s->index},
                        {"kind", s->kind->name},
                        {"bitmap", s->element->resource_id},
                        {"visible", s->visible}});
      const Fields& r = e["record"];
      EXPECT_EQ(r["position"], Fields({s->element->position.x, s->element->position.y}));
      EXPECT_EQ(r["image_flags"], panelbench::hex_word(s->element->image_flags));
      // Picture size is checked only when the element has an image width; a zero width skips it.
      if (s->image.dim.x) {
        EXPECT_EQ(r["picture_size"], Fields({s->image.dim.x, s->image.dim.y}));
      }
      if (s->element->element_type == ELEMENT_STRING) {
        // Text is compared only up to the first NUL in the element's buffer.
        EXPECT_EQ(e["text"], std::string(s->text.data()));
      }
      if (s->element->element_type == ELEMENT_NEEDLE) {
        EXPECT_DOUBLE_EQ(e["angle"].get<double>(), s->angle);
      }
    }
  }
}

TEST_F(Json, ListAndResourcesMatchTheModule) {
  panelbench::Host host;
  panelbench::Module& module = host.load(module_);
  Fields list = run("list \"" + module_ + "\" --json");
  ASSERT_EQ(list["gauges"].size(), module.gauges().size());
  for (size_t i = 0; i < module.gauges().size(); ++i) {
    // Gauges are numbered from 1 in module order. A help id of 0 must appear as an empty value
    // rather than as 0.
    uint32_t help = panelbench::catalogue_help_id(*module.gauges()[i]);
    expect_fields(list["gauges"][i], {{"number", i + 1},
                                      {"name", module.gauges()[i]->gauge_name},
                                      {"help", help ? Fields(help) : Fields()}});
  }

  Fields resources = run("resources \"" + module_ + "\" --json");
  size_t bitmaps = 0, waves = 0;
  // Resources of type 1 count as bitmaps and every other type counts as a wave, so the two JSON
  // lists together must cover every named resource.
  for (const auto& r : module.resource_names()) (r.type == 1 ? bitmaps : waves)++;
  ASSERT_EQ(resources["bitmaps"].size(), bitmaps);
  ASSERT_EQ(resources["waves"].size(), waves);
  for (const Fields& b : resources["bitmaps"]) {
    // Every listed bitmap must have a size the module can report, matching the listed width and
    // height.
    auto size = module.bitmap_size(b["id"].get<uint32_t>());
    ASSERT_TRUE(size.has_value()) << b.dump();
    expect_fields(b, {{"width", size->x}, {"height", size->y}});
  }
}

}  // namespace
