// Element records, placements and gauge lists as fields, and `show`'s lines.
#include <iterator>
#include <ostream>

#include "bench/host/element_kinds.h"
#include "bench/report/report.h"

namespace panelbench {

namespace {

// clang-format off
constexpr NamedBit kImageFlags[] = {
    // bit                  name
    {IMAGE_TRANSPARENT,     "IMAGE_TRANSPARENT"},
    {IMAGE_ERASE,           "IMAGE_ERASE"},
    {IMAGE_NIGHT_LIT,       "IMAGE_NIGHT_LIT"},
    {IMAGE_BLENDED,         "IMAGE_BLENDED"},
    {IMAGE_DRAWING_SURFACE, "IMAGE_DRAWING_SURFACE"},
    {IMAGE_FILTERED,        "IMAGE_FILTERED"},
    {IMAGE_GLOWING,         "IMAGE_GLOWING"},
    {IMAGE_HIDDEN,          "IMAGE_HIDDEN"},
    {IMAGE_ON_SCREEN,       "IMAGE_ON_SCREEN"},
};

// ORDER: row n is failure action n.
constexpr const char* kFailureActions[] = {
    "FAIL_ACTION_NONE", "FAIL_ACTION_FREEZE", "FAIL_ACTION_ZERO", "FAIL_ACTION_NO_DRAW",
};
// clang-format on
static_assert(std::size(kFailureActions) == FAIL_ACTION_NO_DRAW + 1, "one name per action");

// The simulator variables an element reads, by token, in source order.
std::vector<uint32_t> element_tokens(const ElementState& s) {
  // Zero-initialised so that only the first `count` entries, the ones the kind's sources fills,
  // are read below.
  const MODULE_VAR* vars[ELEMENT_VALUES] = {};
  size_t count = s.kind->sources(s, vars);
  std::vector<uint32_t> tokens;
  for (size_t i = 0; i < count; ++i)
    if (vars[i]->id != 0) tokens.push_back(vars[i]->id);
  return tokens;
}

// " token 662", " tokens 870, 871"; nothing when it reads none.
void print_tokens(const ElementState& s, std::ostream& out) {
  std::vector<uint32_t> tokens = element_tokens(s);
  if (tokens.empty()) return;
  // One token prints " token 662" and two print " tokens 870, 871".
  out << (tokens.size() == 1 ? " token " : " tokens ");
  for (size_t i = 0; i < tokens.size(); ++i) out << (i ? ", " : "") << tokens[i];
}

Fields failure_fields(const FAILURE_RECORD* records) {
  Fields list = Fields::array();
  // The list ends at the first record whose key is 0. A null pointer gives an empty list. An
  // action past the table is reported as its number.
  for (const FAILURE_RECORD* r = records; r && r->key != 0; ++r)
    list.push_back(
        {{"key", r->key},
         {"action", r->action < std::size(kFailureActions) ? Fields(kFailureActions[r->action])
                                                           : Fields(r->action)}});
  return list;
}

// The bitmap an element draws now (an icon's current picture); its own
// until the first update.
uint32_t picture(const ElementState& s) { return s.updated ? s.bitmap : s.element->resource_id; }

Fields picture_size(const ElementState& s) {
  std::optional<PIXPOINT> size;
  // Null when the element has no placement or the module gives no size for that bitmap.
  if (s.placement) size = s.placement->module().bitmap_size(picture(s));
  return size ? point_fields(*size) : Fields(nullptr);
}

Fields parent_index(const ElementState& s) {
  const ELEMENT_HEADER* parent = s.element->previous_element;
  // The parent's host_state is read as the ElementState installed for it. A missing parent, or one
  // without host state, yields null.
  if (!parent || !parent->host_state) return nullptr;
  return static_cast<const ElementState*>(parent->host_state)->index;
}

// What `show` prints of an element, as fields.
Fields element_fields(const Host& host, const ElementState& s) {
  // ordered_json keeps insertion order, so these keys always come first and the kind's own fields
  // follow them in JSON and in prose.
  Fields fields = {{"index", s.index},
                   {"kind", s.kind->name},
                   {"bitmap", s.element->resource_id},
                   {"visible", s.visible},
                   {"tokens", element_tokens(s)}};
  s.kind->describe(host, s, fields);
  return fields;
}

}  // namespace

void print_elements(const Host& host, const Placement& p, std::ostream& out, bool records) {
  for (const ElementState* s : p.elements()) {
    // Each line opens with two spaces, and " hidden" appears only for an invisible element. The
    // index, kind, bitmap and tokens are printed directly here, while only the kind's part goes
    // through print_fields.
    out << "  " << s->index << " " << s->kind->name << " " << s->element->resource_id
        << (s->visible ? "" : " hidden");
    print_tokens(*s, out);
    // A fresh object for each element, so nothing one kind describes carries over to the next
    // line.
    Fields shown = Fields::object();
    s->kind->describe(host, *s, shown);
    print_fields(shown, out);
    out << "\n";
    if (!records) continue;
    // The record line is indented five spaces, and print_fields adds the space before its first
    // key.
    out << "     ";
    print_fields(element_record(*s), out);
    out << "\n";
  }
}

Fields element_record(const ElementState& s) {
  const ELEMENT_HEADER& e = *s.element;
  Fields fields = {{"parent", parent_index(s)},
                   {"position", point_fields(e.position)},
                   {"picture", picture(s)},
                   {"picture_size", picture_size(s)},
                   {"image_flags", hex_word(e.image_flags)},
                   {"image_flag_names", bit_names(e.image_flags, kImageFlags)},
                   {"failures", failure_fields(e.failure_systems)}};
  // The kind appends its own fields after the common ones listed above.
  s.kind->record(s, fields);
  return fields;
}

Fields placement_fields(const Host& host, const Placement& p) {
  const GAUGEHDR& h = p.header();
  Fields elements = Fields::array();
  for (const ElementState* s : p.elements()) {
    elements.push_back(element_fields(host, *s));
    // The record is nested under "record" inside each element's fields, unlike prose, where it is
    // a separate line.
    elements.back()["record"] = element_record(*s);
  }
  return {{"module", p.module().path()},
          {"gauge", std::string(p.name())},
          {"parameters",
           text_field(h.gauge_header_version >= GAUGE_HEADER_VERSION_320 ? h.parameters : nullptr)},
          {"header_version", hex_word(h.gauge_header_version)},
          {"size_mm", h.size_x_mm},
          {"size", point_fields(p.size())},
          {"elements", elements}};
}

Fields gauge_list(const Module& module) {
  Fields gauges = Fields::array();
  int number = 0;
  for (const GAUGEHDR* g : module.gauges()) {
    uint32_t help = catalogue_help_id(*g);
    // Numbers count from 1 in the order module.gauges() gives. A help id of 0 is reported as null.
    gauges.push_back({{"number", ++number},
                      {"name", text_field(g->gauge_name)},
                      {"size_mm", g->size_x_mm},
                      {"help", help ? Fields(help) : Fields(nullptr)}});
  }
  return {{"module", module.path()}, {"gauges", gauges}};
}

}  // namespace panelbench
