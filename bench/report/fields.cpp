// The prose form of the bench's fields and their JSON text.
#include "bench/report/fields.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string_view>

namespace panelbench {

namespace {

// Keys whose strings are free text, quoted in prose.
constexpr std::string_view kFreeText[] = {"text", "highlight",  "format",  "font",
                                          "name", "parameters", "tooltip", "module"};

// A linear scan of the eight keys. Matching is exact, so a key such as "names" or "Name" prints
// its string bare.
bool is_free_text(std::string_view key) {
  return std::find(std::begin(kFreeText), std::end(kFreeText), key) != std::end(kFreeText);
}

// Declared ahead because print_pairs and print_list call back into it for nested values.
void print_value(const Fields& value, bool quoted, std::ostream& out);

// The first gap lets the top level open with a space (" a 1 b 2"), while a record inside
// parentheses starts flush ("(a 1 b 2)"). Every later pair is led by one space.
void print_pairs(const Fields& fields, std::ostream& out, const char* first_gap) {
  const char* gap = first_gap;
  for (const auto& [key, value] : fields.items()) {
    out << gap << key << " ";
    print_value(value, is_free_text(key), out);
    gap = " ";
  }
}

void print_list(const Fields& list, std::ostream& out) {
  // A single nested object or array anywhere makes the whole list space-separated. A string as the
  // first item alone picks "|". So [1, 2] prints "1, 2", ["A", "B"] prints "A|B", and [{"x":1},
  // {"y":2}] prints "(x 1) (y 2)".
  bool records = std::any_of(list.begin(), list.end(),
                             [](const Fields& v) { return v.is_object() || v.is_array(); });
  bool names = !list.empty() && list.front().is_string();
  const char* separator = records ? " " : names ? "|" : ", ";
  bool first = true;
  for (const Fields& item : list) {
    if (!first) out << separator;
    first = false;
    // Objects already get parentheses from print_value, so only arrays are wrapped here: [[1, 2],
    // [3]] prints "(1, 2) (3)".
    bool wrap = item.is_array();  // a record wraps itself
    if (wrap) out << "(";
    print_value(item, false, out);
    if (wrap) out << ")";
  }
  // An empty list writes nothing in the loop, so the dash stands alone.
  if (list.empty()) out << "-";
}

void print_value(const Fields& value, bool quoted, std::ostream& out) {
  switch (value.type()) {
    case Fields::value_t::null: out << "-"; break;
    case Fields::value_t::boolean: out << (value.get<bool>() ? "yes" : "no"); break;
    case Fields::value_t::number_integer: out << value.get<int64_t>(); break;
    case Fields::value_t::number_unsigned: out << value.get<uint64_t>(); break;
    case Fields::value_t::number_float: out << value.get<double>(); break;
    case Fields::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      // Quoting is decided by the key alone. Items of a list are always printed bare, since
      // print_list passes false, while the values of a nested record get their own key check in
      // print_pairs.
      out << (quoted ? "\"" : "") << text << (quoted ? "\"" : "");
      break;
    }
    case Fields::value_t::array: print_list(value, out); break;
    case Fields::value_t::object:
      out << "(";
      print_pairs(value, out, "");
      out << ")";
      break;
    // Reached by the JSON types not listed above, such as binary values.
    default: out << "?"; break;
  }
}

}  // namespace

std::string hex_word(uint32_t word) {
  char text[16];
  // Pads to eight uppercase hex digits, so 0x83 becomes "0x00000083". The ten characters and the
  // terminator fit the buffer.
  std::snprintf(text, sizeof text, "0x%08X", word);
  return text;
}

Fields bit_names(uint32_t word, std::span<const NamedBit> names) {
  Fields list = Fields::array();
  for (const NamedBit& named : names)
    if (word & named.bit) list.push_back(named.name);
  return list;
}

Fields point_fields(PIXPOINT point) { return Fields::array({point.x, point.y}); }

// A null pointer becomes JSON null, which prose prints as "-".
Fields text_field(const char* text) { return text ? Fields(text) : Fields(nullptr); }

void print_fields(const Fields& fields, std::ostream& out) { print_pairs(fields, out, " "); }

std::string json_line(const Fields& fields) {
  // An indent of -1 keeps everything on one line, and ensure_ascii false leaves UTF-8 as it is.
  // With the replace handler, invalid bytes become U+FFFD instead of making dump throw.
  return fields.dump(-1, ' ', false, Fields::error_handler_t::replace);
}

}  // namespace panelbench
