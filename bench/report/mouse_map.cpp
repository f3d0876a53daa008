// A placement's mouse areas in list order, nested under their parents.
#include <iterator>
#include <ostream>
#include <string>

#include "bench/report/report.h"

namespace panelbench {

namespace {

// clang-format off
constexpr NamedBit kMouseFlags[] = {
    // bit              name
    {MOUSE_DOWN_REPEAT, "MOUSE_DOWN_REPEAT"},
    {MOUSE_LEFTDRAG,    "MOUSE_LEFTDRAG"},
    {MOUSE_LEFTSINGLE,  "MOUSE_LEFTSINGLE"},
    {MOUSE_RIGHTSINGLE, "MOUSE_RIGHTSINGLE"},
};

// ORDER: row n is cursor n; the ones gauges.h does not name are numbers.
constexpr const char* kCursors[] = {
    "CURSOR_NONE", "CURSOR_UPARROW", "CURSOR_DOWNARROW", nullptr, nullptr, "CURSOR_HAND",
};

// ORDER: row n is record type n.
constexpr const char* kRecordTypes[] = {"end of list", "parent", "child", "end of parent",
                                        "tooltip"};
// clang-format on
static_assert(std::size(kCursors) == CURSOR_HAND + 1, "row n is cursor n");
static_assert(std::size(kRecordTypes) == MOUSE_RECT_TOOLTIP + 1, "row n is record type n");

// More records than any mouse list has: a list this long is taken not to end.
constexpr size_t kMostRecords = 4096;

Fields cursor_field(uint32_t cursor) {
  if (cursor < std::size(kCursors) && kCursors[cursor]) return kCursors[cursor];
  return cursor;
}

Fields area_fields(const MOUSERECT& area, size_t index) {
  Fields fields = {{"index", index}, {"type", kRecordTypes[area.rect_type]}};
  if (area.rect_type == MOUSE_RECT_TOOLTIP) {
    fields["help"] = area.help_id;
    return fields;
  }
  const char* event_name = area.event_id ? key_event_name(area.event_id) : nullptr;
  fields["box"] = {area.box.x, area.box.y, area.box.w, area.box.h};
  fields["cursor"] = cursor_field(area.cursor);
  fields["help"] = area.help_id;
  fields["flags"] = hex_word(area.mouse_flags);
  fields["flag_names"] = bit_names(area.mouse_flags, kMouseFlags);
  fields["event"] = area.event_id ? Fields(hex_word(area.event_id)) : Fields(nullptr);
  fields["event_name"] = text_field(event_name);
  fields["function"] = area.mouse_function != nullptr;
  return fields;
}

// Adds the records from `index` to the end of the list or of the current
// parent to `areas`; returns the index after the last one read.
size_t add_areas(const MOUSERECT* list, size_t index, Fields& areas) {
  for (; index < kMostRecords; ++index) {
    const MOUSERECT& area = list[index];
    if (area.rect_type == MOUSE_RECT_EOL || area.rect_type == MOUSE_RECT_END_PARENT) return index;
    if (area.rect_type >= std::size(kRecordTypes)) {
      areas.push_back({{"index", index}, {"type", std::to_string(area.rect_type)}});
      return kMostRecords;  // an unknown record ends what can be read of the list
    }
    areas.push_back(area_fields(area, index));
    if (area.rect_type != MOUSE_RECT_PARENT) continue;
    Fields inner = Fields::array();
    index = add_areas(list, index + 1, inner);
    areas.back()["areas"] = inner;
    if (index >= kMostRecords || list[index].rect_type == MOUSE_RECT_EOL) return index;
  }
  return index;
}

void print_areas(const Fields& areas, const std::string& indent, std::ostream& out) {
  for (const Fields& area : areas) {
    out << indent << area["index"].get<size_t>() << " " << area["type"].get<std::string>();
    Fields rest = area;
    for (const char* key : {"index", "type", "areas"}) rest.erase(key);
    print_fields(rest, out);
    out << "\n";
    if (area.contains("areas")) print_areas(area["areas"], indent + "  ", out);
  }
}

}  // namespace

Fields mouse_areas(const Host& host, const Placement& placement) {
  Fields areas = Fields::array();
  if (const MOUSERECT* list = host.mouse_list(placement)) add_areas(list, 0, areas);
  return areas;
}

void print_mouse_areas(const Fields& areas, std::ostream& out) { print_areas(areas, "  ", out); }

size_t count_mouse_areas(const Fields& areas) {
  size_t count = areas.size();
  for (const Fields& area : areas)
    if (area.contains("areas")) count += count_mouse_areas(area["areas"]);
  return count;
}

}  // namespace panelbench
