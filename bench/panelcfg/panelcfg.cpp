// Panel configurations: reading panel.cfg and loading it into a host.
#include "bench/panelcfg/panelcfg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace panelbench {

namespace {

// Panel names and idents, as panel configurations and the window toggles
// write them.
// clang-format off
struct NamedIdent {
  const char* name;
  uint32_t ident;
};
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

// Lines are read up to this length; coordinates and sizes stay within this
// many design units either way, so that no picture or box runs away.
constexpr size_t kMaxLine = 64 * 1024;
constexpr double kMaxUnits = 100000;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool same_text(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

std::string_view trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::string in_quotes(std::string_view word) {
  constexpr size_t kShown = 60;
  std::string text = "'";
  text.append(word.substr(0, kShown));
  text.append(word.size() > kShown ? "...'" : "'");
  return text;
}

// The number behind a name prefix ("window07" -> 7), for names that are the
// prefix and digits only.
std::optional<int> numbered(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 4 ||
      !same_text(name.substr(0, prefix.size()), prefix))
    return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<double> number(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      !std::isfinite(value) || std::fabs(value) > kMaxUnits)
    return std::nullopt;
  return value;
}

std::optional<double> positive(std::string_view text) {
  auto value = number(text);
  return value && *value > 0 ? value : std::nullopt;
}

// The text up to a comment: `//` or `;`.
std::string_view without_comment(std::string_view text) {
  size_t end = std::min(text.find("//"), text.find(';'));
  return end == std::string_view::npos ? text : text.substr(0, end);
}

class Reader {
 public:
  explicit Reader(const std::string& path) { config_.path = path; }

  void line(std::string_view text, int number) {
    line_ = number;
    text = trim(without_comment(text));
    if (text.empty()) return;
    if (text[0] == '[') return section(text);
    size_t equals = text.find('=');
    if (equals == std::string_view::npos || trim(text.substr(0, equals)).empty())
      return warn("expected key=value or [section]: " + in_quotes(text));
    PanelEntry entry{lower(trim(text.substr(0, equals))),
                     std::string(trim(text.substr(equals + 1))), line_};
    if (!in_section_) return warn("a key outside any section: " + in_quotes(entry.key));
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

  void warn(const std::string& message) {
    config_.warnings.push_back(config_.path + ":" + std::to_string(line_) + ": " + message);
  }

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
  void section(std::string_view text) {
    window_ = nullptr;
    titles_ = false;
    skipping_ = true;  // until the header is good
    in_section_ = true;
    section_keys_.clear();
    if (text.back() != ']') return warn("a section header without ']': " + in_quotes(text));
    std::string_view name = trim(text.substr(1, text.size() - 2));
    std::string key = lower(name);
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
    if (bang == std::string_view::npos || bang == 0 || bang + 1 == fields[0].size())
      return warn("a gauge is module!gauge: " + in_quotes(fields[0]));
    g.module = std::string(fields[0].substr(0, bang));
    g.gauge = std::string(fields[0].substr(bang + 1));
    if (g.module.find_first_of("/\\:") != std::string::npos || g.module == "." || g.module == "..")
      return warn("not a module file name: " + in_quotes(g.module));
    if (fields.size() < 3) return warn(entry.key + " needs a position: module!gauge, x, y");
    auto x = number(fields[1]), y = number(fields[2]);
    if (!x || !y)
      return warn("a position is two numbers of at most 100000: " + in_quotes(fields[1]) + ", " +
                  in_quotes(fields[2]));
    g.x = *x;
    g.y = *y;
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

std::optional<uint32_t> panel_ident(std::string_view word) {
  word = trim(word);
  for (const NamedIdent& n : kPanelIdents)
    if (same_text(word, n.name)) return n.ident;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

const char* panel_ident_name(uint32_t ident) {
  for (const NamedIdent& n : kPanelIdents)
    if (n.ident == ident) return n.name;
  return nullptr;
}

PanelWindow* PanelConfig::window(uint32_t ident) {
  for (PanelWindow& w : windows)
    if (w.ident == ident) return &w;
  return nullptr;
}

PanelConfig parse_panel(std::istream& in, const std::string& path) {
  Reader reader(path);
  std::string text;
  std::streambuf* buffer = in.rdbuf();
  for (int number = 1; buffer; ++number) {
    text.clear();
    bool any = false, too_long = false;
    int c;
    while ((c = buffer->sbumpc()) != std::char_traits<char>::eof()) {
      any = true;
      if (c == '\n') break;
      if (text.size() == kMaxLine)
        too_long = true;
      else
        text.push_back(static_cast<char>(c));
    }
    if (!any) break;
    if (too_long)
      reader.line("", number),
          reader.warn("line longer than " + std::to_string(kMaxLine) + " characters; ignored");
    else
      reader.line(text, number);
  }
  return reader.finish();
}

PanelConfig read_panel(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw BenchError(path + ": no such panel configuration file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BenchError(path + ": cannot open the panel configuration");
  return parse_panel(in, path);
}

std::string PanelPlacement::name() const { return window->section + "." + gauge->key; }

const PanelPlacement* LoadedPanel::find(std::string_view name) const {
  for (const PanelPlacement& p : placements)
    if (same_text(p.name(), name)) return &p;
  return nullptr;
}

namespace {

// A file in a folder by name, in any case (as the simulator finds it on
// Windows).
std::optional<std::filesystem::path> find_file(const std::filesystem::path& folder,
                                               const std::string& name) {
  std::error_code error;
  std::filesystem::path exact = folder / name;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (same_text(entry.path().filename().string(), name) && entry.is_regular_file(error))
      return entry.path();
  return std::nullopt;
}

std::optional<PIXPOINT> bitmap_file_size(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[64] = {};
  in.read(head, sizeof head);
  return bitmap_dimensions(head, static_cast<uint32_t>(in.gcount()));
}

}  // namespace

LoadedPanel load_panel(Host& host, const std::string& path, const std::string& gauges_dir) {
  LoadedPanel panel;
  panel.config = read_panel(path);
  panel.folder = std::filesystem::path(path).parent_path();
  PanelConfig& config = panel.config;
  auto warn = [&](int line, const std::string& message) {
    config.warnings.push_back(config.path + ":" + std::to_string(line) + ": " + message);
  };

  std::map<std::string, Module*> modules;  // by lower-case name
  std::map<uint32_t, const PanelWindow*> idents;
  for (const PanelWindow& w : config.windows) {
    std::pair<double, double> size{w.width.value_or(0), w.height.value_or(0)};
    std::filesystem::path background;
    if (!w.file.empty()) {
      auto file = find_file(panel.folder, w.file);
      if (!file)
        throw BenchError(config.path + ":" + std::to_string(w.line) + ": [" + w.section +
                         "] background " + in_quotes(w.file) + " not found in " +
                         panel.folder.string());
      auto pixels = bitmap_file_size(*file);
      if (!pixels) throw BenchError(file->string() + ": not a bitmap");
      background = *file;
      if (!w.width) size = {pixels->x, pixels->y};
      if (w.width && !w.height) size.second = *w.width * pixels->y / pixels->x;
    } else if (!w.height) {
      warn(w.line, "[" + w.section + "] has no background; its size_mm needs a height");
      size = {0, 0};
    }
    panel.sizes.push_back(size);
    panel.backgrounds.push_back(background);

    if (w.ident) {
      if (!idents.emplace(*w.ident, &w).second)
        warn(w.line, "[" + w.section + "] has the ident of [" + idents[*w.ident]->section + "]");
      host.sim().add_window(*w.ident, w.visible);
    }

    for (const PanelGauge& g : w.gauges) {
      Module*& module = modules[lower(g.module)];
      if (!module) {
        auto file = find_file(gauges_dir, g.module + ".gau");
        if (!file)
          throw BenchError(config.path + ":" + std::to_string(g.line) + ": module " +
                           in_quotes(g.module + ".gau") + " not found in " + gauges_dir);
        module = &host.load(file->string());
      }
      if (!module->find(g.gauge)) {
        warn(g.line, "no gauge " + in_quotes(g.gauge) + " in " + g.module);
        continue;
      }
      Placement& placement = host.place(*module, g.gauge, g.parameters);
      try {
        host.install(placement);
      } catch (const BenchError& e) {
        warn(g.line, e.what());
        continue;
      }
      PIXPOINT natural = placement.size();
      double width = g.w.value_or(placement.header().size_x_mm);
      double height = g.h ? *g.h : natural.x > 0 ? width * natural.y / natural.x : width;
      panel.placements.push_back({&w, &g, &placement, g.x, g.y, width, height});
    }
  }
  return panel;
}

}  // namespace panelbench
