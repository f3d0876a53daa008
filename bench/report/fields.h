// What the bench reports, as fields: one ordered JSON object per record, which
// `--json` writes as it is and the prose forms print as " key value" pairs.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "host/gauges.h"

namespace panelbench {

using Fields = nlohmann::ordered_json;

// A named bit of a flag word, as host/gauges.h spells it.
struct NamedBit {
  uint32_t bit;
  const char* name;
};

// A 32-bit word as eight hex digits: "0x00000083".
std::string hex_word(uint32_t word);
// The names of the word's named bits, lowest first; bits without a name are
// in the hex word alone.
Fields bit_names(uint32_t word, std::span<const NamedBit> names);
Fields point_fields(PIXPOINT point);
// A string from a module's record: null stays null.
Fields text_field(const char* text);

// Prints the fields as " key value" pairs: numbers as a stream prints them,
// free text (the keys text, highlight, format, font, name, parameters,
// tooltip, module) in double quotes, other strings bare, null as "-", true
// and false as yes and no, an empty list as "-", a list of numbers as
// "a, b", a list of names as "A|B", a record inside as "(key value ...)" and
// a list of records as "(...) (...)".
void print_fields(const Fields& fields, std::ostream& out);

// One line of JSON; bytes that are not UTF-8 (a module's text) become U+FFFD.
std::string json_line(const Fields& fields);

}  // namespace panelbench
