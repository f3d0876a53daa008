// A dial face's marks are drawn by tools/make_assets.py where a needle's
// value-to-point table points: the face's manifest line repeats the pivot and
// the table of the needle drawn over it. When the module's table and the
// manifest's drift apart, the needle reads beside its marks. Every placed
// gauge of every built module is checked against the manifests: each needle
// with a table is matched to the nearest dial face drawn under it, and of the
// tables over one face the one closest to the face's own is compared row by
// row (the others, e.g. a clock's minute hand over marks drawn from the hour
// hand's table, have marks of no manifest). Every dial face of a manifest
// must be checked at least once.
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

struct ScaleRow {
  double value;
  double x, y;
};

// One "dial" line of a manifest: the bitmap with marks drawn from a table.
struct DialLine {
  std::string where;  // "<module>.manifest:<line>"
  uint32_t bitmap = 0;
  double pivot_x = 0, pivot_y = 0;
  double at_x = 0, at_y = 0;  // where the bitmap sits on the gauge
  std::vector<ScaleRow> rows;
};

// Words of a manifest line; double quotes hold blanks and are dropped.
std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// "x,y" into two numbers; false when it is not that.
bool read_pair(const std::string& text, double& x, double& y) {
  std::istringstream in(text);
  char comma = 0;
  return (in >> x >> comma >> y) && comma == ',' && (in >> std::ws).eof();
}

// The dial lines of a module's manifest by bitmap id; an error text instead
// when the manifest cannot be read or a dial line is malformed.
std::map<uint32_t, DialLine> read_dials(const std::string& module, std::string& error) {
  std::map<uint32_t, DialLine> dials;
  std::ifstream file(std::string(PANEL_MANIFEST_DIR) + "/" + module + ".manifest");
  if (!file) {
    error = module + ".manifest: cannot be read";
    return dials;
  }
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    std::vector<std::string> words = split_words(line.substr(0, line.find(" | ")));
    if (words.size() < 4 || words[0][0] == '#' || words[3] != "dial") continue;
    DialLine dial;
    dial.where = module + ".manifest:" + std::to_string(number);
    dial.bitmap = uint32_t(std::stoul(words[0]));
    bool has_pivot = false, has_table = false;
    for (size_t i = 4; i < words.size(); ++i) {
      size_t equals = words[i].find('=');
      std::string key = words[i].substr(0, equals);
      std::string value = equals == std::string::npos ? "" : words[i].substr(equals + 1);
      bool good = true;
      if (key == "pivot") {
        good = has_pivot = read_pair(value, dial.pivot_x, dial.pivot_y);
      } else if (key == "at") {
        good = read_pair(value, dial.at_x, dial.at_y);
      } else if (key == "table") {
        std::istringstream items(value);
        for (std::string item; items >> item;) {
          size_t colon = item.find(':');
          ScaleRow row{};
          good =
              good && colon != std::string::npos && read_pair(item.substr(colon + 1), row.x, row.y);
          if (good) row.value = std::stod(item.substr(0, colon));
          dial.rows.push_back(row);
        }
        has_table = good && !dial.rows.empty();
      }
      if (!good) {
        error = dial.where + ": cannot read " + key + "=" + value;
        return dials;
      }
    }
    if (!has_pivot || !has_table) {
      error = dial.where + ": a dial needs pivot= and table=";
      return dials;
    }
    dials[dial.bitmap] = dial;
  }
  return dials;
}

bool same_value(double module, double manifest) {
  return std::fabs(module - manifest) <= 1e-9 * std::fmax(1.0, std::fabs(module));
}

bool same_row(const SCALE_POINT& module, const ScaleRow& manifest) {
  return same_value(module.value, manifest.value) && module.point.x == manifest.x &&
         module.point.y == manifest.y;
}

// Rows of a needle's table equal to the dial's rows at the same place.
size_t rows_alike(const ELEMENT_NEEDLE_T& needle, const DialLine& dial) {
  size_t alike = 0;
  for (size_t i = 0; i < needle.scale_rows && i < dial.rows.size(); ++i)
    alike += same_row(needle.scale[i], dial.rows[i]);
  return alike;
}

// The bitmaps of the needles drawn with one table, e.g. "1040, 1020".
std::string bitmaps_with_table(const std::vector<const ELEMENT_NEEDLE_T*>& needles,
                               const SCALE_POINT* table) {
  std::string text;
  std::set<uint32_t> named;
  for (const ELEMENT_NEEDLE_T* needle : needles)
    if (needle->scale == table && named.insert(needle->header.resource_id).second)
      text += (text.empty() ? "" : ", ") + std::to_string(needle->header.resource_id);
  return text;
}

std::string point_text(double value, double x, double y) {
  std::ostringstream out;
  out.precision(17);
  out << value << " at (" << x << "," << y << ")";
  return out.str();
}

// Every difference between the needle over a dial and the dial's line.
void expect_dial_matches(std::string_view gauge, const panelbench::ElementState& face,
                         const ELEMENT_NEEDLE_T& needle, const std::string& needle_bitmaps,
                         const DialLine& dial) {
  std::ostringstream who;
  who << "gauge " << gauge << ", needle bitmap " << needle_bitmaps << " over dial bitmap "
      << dial.bitmap << " (" << dial.where << ")";
  const ELEMENT_HEADER& f = *face.element;
  EXPECT_TRUE(f.position.x == dial.at_x && f.position.y == dial.at_y)
      << who.str() << ": the face sits at (" << f.position.x << "," << f.position.y
      << "), the manifest draws it for (" << dial.at_x << "," << dial.at_y << ")";
  EXPECT_TRUE(needle.header.position.x == dial.pivot_x && needle.header.position.y == dial.pivot_y)
      << who.str() << ": pivot (" << needle.header.position.x << "," << needle.header.position.y
      << "), manifest pivot (" << dial.pivot_x << "," << dial.pivot_y << ")";
  EXPECT_EQ(needle.scale_rows, dial.rows.size()) << who.str() << ": number of rows";
  for (size_t i = 0; i < needle.scale_rows && i < dial.rows.size(); ++i) {
    const SCALE_POINT& row = needle.scale[i];
    const ScaleRow& drawn = dial.rows[i];
    EXPECT_TRUE(same_row(row, drawn)) << who.str() << ", row " << i << ": module "
                                      << point_text(row.value, row.point.x, row.point.y)
                                      << ", manifest " << point_text(drawn.value, drawn.x, drawn.y);
  }
}

std::vector<std::string> built_modules() {
  std::vector<std::string> names;
  std::istringstream list(PANEL_MODULE_NAMES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

TEST(NeedleTables, EveryDialFaceIsDrawnFromTheTableOfItsNeedle) {
  if (!std::ifstream(std::string(PANEL_MANIFEST_DIR) + "/" + built_modules().front() + ".manifest"))
    GTEST_SKIP() << "the manifests are not reachable at " << PANEL_MANIFEST_DIR;
  for (const std::string& module_name : built_modules()) {
    SCOPED_TRACE(module_name);
    std::string error;
    std::map<uint32_t, DialLine> dials = read_dials(module_name, error);
    ASSERT_EQ(error, "");
    std::set<uint32_t> checked;
    panelbench::Host host;
    panelbench::Module& module = host.load(testing_support::module_path(module_name));
    for (GAUGEHDR* gauge : module.gauges()) {
      panelbench::Placement& placement = host.add(module, gauge->gauge_name);
      // The dial faces in drawing order, each with the needles that have a
      // table and are drawn over it before the next face.
      std::vector<std::pair<const panelbench::ElementState*, std::vector<const ELEMENT_NEEDLE_T*>>>
          faces;
      for (const panelbench::ElementState* element : placement.elements()) {
        if (dials.count(element->element->resource_id)) faces.push_back({element, {}});
        if (element->element->element_type != ELEMENT_NEEDLE || faces.empty()) continue;
        auto* needle = reinterpret_cast<const ELEMENT_NEEDLE_T*>(element->element);
        if (needle->scale && needle->scale_rows) faces.back().second.push_back(needle);
      }
      for (const auto& [face_state, needles] : faces) {
        const DialLine& dial = dials.at(face_state->element->resource_id);
        checked.insert(dial.bitmap);
        if (needles.empty()) {
          ADD_FAILURE() << "gauge " << placement.name() << ": dial bitmap " << dial.bitmap << " ("
                        << dial.where << ") has no needle with a table drawn over it";
          continue;
        }
        const ELEMENT_NEEDLE_T* closest = needles.front();
        for (const ELEMENT_NEEDLE_T* needle : needles)
          if (rows_alike(*needle, dial) > rows_alike(*closest, dial)) closest = needle;
        expect_dial_matches(placement.name(), *face_state, *closest,
                            bitmaps_with_table(needles, closest->scale), dial);
      }
    }
    for (const auto& [bitmap, dial] : dials)
      EXPECT_TRUE(checked.count(bitmap))
          << dial.where << ": dial bitmap " << bitmap << " lies under no gauge's needles";
  }
}

}  // namespace
