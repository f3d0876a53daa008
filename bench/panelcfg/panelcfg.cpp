// Panel configurations: reading panel.cfg and loading it into a host.
#include "bench/panelcfg/panelcfg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "bench/input/input.h"

namespace panelbench {

namespace {

// Panel names and idents, as panel configurations and the window toggles
// write them.
// clang-format off
struct NamedIdent {
  const char* name;
  uint32_t ident;
};
// Both panel_ident and panel_ident_name scan this table in order. Each name and each ident appears
// once, so a lookup either way finds at most one entry.
constexpr NamedIdent kPanelIdents[] = {
  // name                  ident
  {"MAIN_PANEL",             0},
  {"THROTTLE_PANEL",        10},
  {"RADIO_STACK_PANEL",     50},
  {"COMPASS_PANEL",         75},
  {"MINI_CONTROLS_PANEL",  100},
  {"ANNUNCIATOR_PANEL",    125},
  {"ANNUNCIATOR2_PANEL",   150},
  {"IFR_MAIN_PANEL",       175},
  {"COLLECTIVE_PANEL",     200},
  {"GPS_PANEL",            225},
  {"OVERHEAD_PANEL",       250},
};
// clang-format on

// Coordinates and sizes stay within this many design units either way, so
// that no picture or box runs away.
constexpr double kMaxUnits = 100000;

// The number behind a name prefix ("window07" -> 7), for names that are the
// prefix and digits only.
std::optional<int> numbered(std::string_view name, std::string_view prefix) {
  // The prefix is matched in any case and followed by one to four characters. "Window07" with
  // "window" gives 7, while "window" alone and "window12345" give none.
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 4 ||
      !same_text(name.substr(0, prefix.size()), prefix))
    return std::nullopt;
  return read_decimal<int>(name.substr(prefix.size()));
}

// A single '+' is stripped because read_decimal rejects it. from_chars accepts "inf" and "nan",
// which the finiteness check then drops. " +12.5 " gives 12.5, and "1e6" is none because it is
// beyond kMaxUnits.
std::optional<double> number(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  auto value = read_decimal<double>(text);
  if (!value || !std::isfinite(*value) || std::fabs(*value) > kMaxUnits) return std::nullopt;
  return value;
}

std::optional<double> positive(std::string_view text) {
  auto value = number(text);
  return value && *value > 0 ? value : std::nullopt;
}

// The text up to a comment: `//` or `;`.
std::string_view without_comment(std::string_view text) {
  // A missing marker is npos, the largest size_t, so min picks the earlier marker that is present.
  // The cut applies anywhere, even inside a value: "file=a;b" leaves "file=a".
  size_t end = std::min(text.find("//"), text.find(';'));
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// Fed one line at a time through line(), then finish() once. Entries go to the current window, to
// the titles, or to the last section in config_.other, as the flags set by section() say.
class Reader {
 public:
  explicit Reader(const std::string& path) { config_.path = path; }

  // line_ is set first so that every warning raised for this text carries its number.
  void line(std::string_view text, int number) {
    line_ = number;
    text = trim(without_comment(text));
    if (text.empty()) return;
    if (text[0] == '[') return section(text);
    size_t equals = text.find('=');
    if (equals == std::string_view::npos || trim(text.substr(0, equals)).empty())
      return warn("expected key=value or [section]: " + in_quotes(text));
    // Keys are lower-cased, so "File" and "file" clash as duplicates. Values keep their case and
    // lose only the blanks around them.
    PanelEntry entry{lower(trim(text.substr(0, equals))),
                     std::string(trim(text.substr(equals + 1))), line_};
    if (!in_section_) return warn("a key outside any section: " + in_quotes(entry.key));
    // The duplicate check runs even in a skipped section, because section() clears the key set
    // before any early return.
    if (!section_keys_.insert(entry.key).second)
      return warn(in_quotes(entry.key) + " given twice in this section; the first counts");
    if (skipping_) return;
    if (window_)
      window_entry(entry);
    else if (titles_)
      title(entry);
    else
      config_.other.back().entries.push_back(std::move(entry));
  }

  void warn(const std::string& message) { config_.warn(line_, message); }

  // Titles attach by window number, whatever order the sections came in. std::sort is not stable,
  // so windows sharing a number, as [window1] and [window01] do, keep no set order.
  PanelConfig finish() {
    for (PanelWindow& w : config_.windows) {
      auto t = titles_by_number_.find(w.number);
      if (t != titles_by_number_.end()) w.title = t->second;
    }
    std::sort(config_.windows.begin(), config_.windows.end(),
              [](const PanelWindow& a, const PanelWindow& b) { return a.number < b.number; });
    return std::move(config_);
  }

 private:
  // State is reset before the header is checked, so the entries under a bad header are skipped
  // rather than added to the previous section.
  void section(std::string_view text) {
    window_ = nullptr;
    titles_ = false;
    skipping_ = true;  // until the header is good
    in_section_ = true;
    section_keys_.clear();
    // text starts with '[', so it is not empty and back() is defined. A lone "[" fails this check.
    if (text.back() != ']') return warn("a section header without ']': " + in_quotes(text));
    std::string_view name = trim(text.substr(1, text.size() - 2));
    std::string key = lower(name);
    // Sections are compared lower-cased, so [WINDOW00] after [Window00] is a repeat and its
    // entries are skipped.
    if (!sections_seen_.insert(key).second)
      return warn("section [" + std::string(name) + "] given twice; the second is ignored");
    skipping_ = false;
    if (key == "window titles") {
      titles_ = true;
    } else if (auto n = numbered(name, "window")) {
      PanelWindow& w = config_.windows.emplace_back();
      w.number = *n;
      w.section = std::string(name);
      w.line = line_;
      window_ = &w;
    } else {
      config_.other.push_back({std::string(name), line_, {}});
    }
  }

  void title(const PanelEntry& entry) {
    if (auto n = numbered(entry.key, "window"))
      titles_by_number_[*n] = entry.value;
    else
      warn("not a window title: " + in_quotes(entry.key));
  }

  void window_entry(PanelEntry& entry) {
    PanelWindow& w = *window_;
    if (entry.key == "file") {
      w.file = entry.value;
    } else if (entry.key == "size_mm") {
      size_mm(w, entry.value);
    } else if (entry.key == "ident") {
      // A failed read assigns none, which also clears an ident set earlier in this section.
      w.ident = panel_ident(entry.value);
      if (!w.ident)
        warn("not a window ident (a number or a panel name): " + in_quotes(entry.value));
    } else if (entry.key == "visible") {
      if (entry.value != "0" && entry.value != "1")
        return warn("visible takes 0 or 1: " + in_quotes(entry.value));
      w.visible = entry.value == "1";
    } else if (numbered(entry.key, "gauge")) {
      gauge(w, entry);
    } else {
      w.other.push_back(std::move(entry));
    }
  }

  // Without a comma the height 1 only lets the check pass: w.height stays unset, and the loader
  // later takes the height from the background's aspect. "200" sets the width alone, "200,100"
  // sets both, and "200," is refused because its height is empty.
  void size_mm(PanelWindow& w, std::string_view value) {
    size_t comma = value.find(',');
    auto width = positive(value.substr(0, comma));
    auto height = comma == std::string_view::npos ? std::optional<double>(1)
                                                  : positive(value.substr(comma + 1));
    if (!width || !height)
      return warn(
          "size_mm takes a width and an optional height, each above 0 and at most 100000: " +
          in_quotes(value));
    w.width = width;
    if (comma != std::string_view::npos) w.height = height;
  }

  // module!gauge, x, y[, w[, h]][, parameters]
  void gauge(PanelWindow& w, const PanelEntry& entry) {
    std::string_view rest = entry.value;
    std::vector<std::string_view> fields;
    // At most five fields are split on commas; everything after the fifth comma is kept whole as
    // parameters. "m!g, 1, 2, , , a,b" gives "m!g", "1", "2", "", "" and "a,b".
    for (int i = 0; i < 5; ++i) {
      size_t comma = rest.find(',');
      fields.push_back(trim(rest.substr(0, comma)));
      if (comma == std::string_view::npos) {
        rest = {};
        break;
      }
      rest = rest.substr(comma + 1);
      if (i == 4) fields.push_back(trim(rest));
    }
    PanelGauge g;
    g.key = entry.key;
    g.line = line_;
    size_t bang = fields[0].find('!');
    // The split is at the first '!'. A '!' first or last would leave the module or the gauge
    // empty.
    if (bang == std::string_view::npos || bang == 0 || bang + 1 == fields[0].size())
      return warn("a gauge is module!gauge: " + in_quotes(fields[0]));
    g.module = std::string(fields[0].substr(0, bang));
    g.gauge = std::string(fields[0].substr(bang + 1));
    // The module name must stay a plain file name, because the loader looks it up in the module
    // folder with ".gau" appended.
    if (g.module.find_first_of("/\\:") != std::string::npos || g.module == "." || g.module == "..")
      return warn("not a module file name: " + in_quotes(g.module));
    if (fields.size() < 3) return warn(entry.key + " needs a position: module!gauge, x, y");
    auto x = number(fields[1]), y = number(fields[2]);
    if (!x || !y)
      return warn("a position is two numbers of at most 100000: " + in_quotes(fields[1]) + ", " +
                  in_quotes(fields[2]));
    g.x = *x;
    g.y = *y;
    // An empty width or height field is skipped, not refused. "m!g,1,2,,50" sets h only, and the
    // loader then takes the width from the gauge header.
    for (size_t i : {3u, 4u}) {
      if (fields.size() <= i || fields[i].empty()) continue;
      auto size = positive(fields[i]);
      if (!size)
        return warn(std::string(i == 3 ? "a width" : "a height") +
                    " is a number above 0 and at most 100000: " + in_quotes(fields[i]));
      (i == 3 ? g.w : g.h) = size;
    }
    if (fields.size() > 5) g.parameters = std::string(fields[5]);
    w.gauges.push_back(std::move(g));
  }

  PanelConfig config_;
  int line_ = 0;
  bool in_section_ = false;
  bool skipping_ = false;
  bool titles_ = false;
  PanelWindow* window_ = nullptr;  // stays valid: a window is only added before its own entries
  std::set<std::string> sections_seen_;
  std::set<std::string> section_keys_;
  std::map<int, std::string> titles_by_number_;
};

}  // namespace

// Names are matched in any case before digits. Otherwise only plain decimal counts: "MAIN_PANEL"
// and "main_panel" both match a name, while "0x10" and "+5" are none.
std::optional<uint32_t> panel_ident(std::string_view word) {
  word = trim(word);
  for (const NamedIdent& n : kPanelIdents)
    if (same_text(word, n.name)) return n.ident;
  return read_decimal<uint32_t>(word);
}

// Null for an ident that has no name in the table.
const char* panel_ident_name(uint32_t ident) {
  for (const NamedIdent& n : kPanelIdents)
    if (n.ident == ident) return n.name;
  return nullptr;
}

// Warnings take the form path:line: message, the same form load_panel's errors use.
void PanelConfig::warn(int line, const std::string& message) {
  warnings.push_back(path + ":" + std::to_string(line) + ": " + message);
}

// Returns the first match in stored order; windows with no ident never match.
PanelWindow* PanelConfig::window(uint32_t ident) {
  for (PanelWindow& w : windows)
    if (w.ident == ident) return &w;
  return nullptr;
}

namespace {

// Comma-separated numbers, exactly `count` of them, each within [low, high].
std::optional<std::vector<double>> numbers_within(std::string_view text, size_t count, double low,
                                                  double high) {
  std::vector<double> values;
  // Each value must lie within [low, high]. "1,2" with a count of 3 stops after two values and is
  // none.
  while (values.size() < count) {
    size_t comma = text.find(',');
    auto value = number(text.substr(0, comma));
    if (!value || *value < low || *value > high) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (values.size() != count || text.find(',') != std::string_view::npos) return std::nullopt;
  return values;
}

}  // namespace

// Only the keys below are read from window.other; any other key is ignored here. A bad value gets
// a warning and leaves its field unset.
WindowLayout window_layout(PanelConfig& config, const PanelWindow& window) {
  WindowLayout layout;
  for (const PanelEntry& e : window.other) {
    auto bad = [&](const char* takes) {
      config.warn(e.line, e.key + " takes " + takes + ": " + in_quotes(e.value));
    };
    if (e.key == "background_color") {
      // "255, 128, 0" becomes 0xFF8000. A fractional part is dropped by the conversion to
      // uint32_t, so 12.7 counts as 12.
      auto rgb = numbers_within(e.value, 3, 0, 255);
      if (!rgb)
        bad("three numbers 0 .. 255 (red, green, blue)");
      else
        layout.background_rgb =
            uint32_t((*rgb)[0]) << 16 | uint32_t((*rgb)[1]) << 8 | uint32_t((*rgb)[2]);
    } else if (e.key == "window_size" || e.key == "window_pos") {
      auto pair = numbers_within(e.value, 2, 0, 1);
      if (!pair)
        bad("two fractions of the screen, 0 .. 1");
      else
        (e.key == "window_size" ? layout.size : layout.pos) = std::pair{(*pair)[0], (*pair)[1]};
    } else if (e.key == "position") {
      auto place = numbers_within(e.value, 1, 0, 8);
      // The value must be a whole number: "2.5" fails the floor comparison and is refused.
      if (!place || *place != std::vector<double>{std::floor((*place)[0])})
        bad("a place on the screen's grid, 0 .. 8");
      else
        layout.position = int((*place)[0]);
    }
  }
  // A zero in either half of window_size drops the whole size; a window_pos of zero is kept.
  if (layout.size && !(layout.size->first > 0 && layout.size->second > 0)) {
    config.warn(window.line, "[" + window.section + "] window_size is empty; ignored");
    layout.size.reset();
  }
  return layout;
}

PanelConfig parse_panel(std::istream& in, const std::string& path) {
  Reader reader(path);
  std::string text;
  // Every line counts one number, an overlong one included, so later warnings still point at the
  // right line.
  for (int number = 1;; ++number) {
    LineRead read = read_line(in.rdbuf(), text);
    if (read == LineRead::end) break;
    if (read == LineRead::line) {
      // A byte-order mark some editors put before the first line.
      if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
      reader.line(text, number);
      continue;
    }
    // The rest of the overlong line is passed over. The empty line() call only sets the reader's
    // line number, so the warning below carries this line.
    skip_line(in.rdbuf());
    reader.line("", number);
    reader.warn("line longer than " + std::to_string(kMaxLine) + " characters; ignored");
  }
  return reader.finish();
}

PanelConfig read_panel(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw BenchError(path + ": no such panel configuration file");
  // Binary mode keeps a '\r' at line ends, which trim removes in Reader::line.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BenchError(path + ": cannot open the panel configuration");
  return parse_panel(in, path);
}

}  // namespace panelbench
