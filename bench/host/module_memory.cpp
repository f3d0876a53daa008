// The tables of a module's gauges, checked before the bench walks them.
#include "bench/host/module_memory.h"

#include "bench/host/element_kinds.h"

namespace panelbench {

namespace {

// Limits well above what any gauge has: past them a list is taken to have
// lost its end, or a count to be garbage.
constexpr size_t kMostElements = 4096;
constexpr size_t kMostListRecords = 4096;  // failure, highlight and mouse lists
constexpr uint32_t kMostScaleRows = 4096;
constexpr uint32_t kMostStringChars = 4096;

// Walks one gauge's tables and stops at the first bad record by throwing through
// ModuleMemory::fail, with the message prefixed by the gauge's label. One count_ is shared by
// every recursive element() call, so elements are numbered in visiting order across the whole
// tree.
class GaugeTables {
 public:
  GaugeTables(const GAUGEHDR& gauge, size_t number, const ModuleMemory& memory)
      : memory_(memory),
        gauge_("gauge " + std::to_string(number) +
               (gauge.gauge_name ? std::string(" (") + gauge.gauge_name + ")" : "")) {}

  void element(const ELEMENT_HEADER* e) {
    std::string name = "element " + std::to_string(count_);
    // The name takes the count before the increment, so the first element is "element 0". Because
    // the count runs over the whole tree, it also bounds the recursion depth.
    if (++count_ > kMostElements)
      fail("its element tree has more than " + std::to_string(kMostElements) +
           " elements (does it loop?)");
    // The typed data_at gives 0 for a misaligned header too, so that case is reported as lying
    // outside the module.
    if (memory_.data_at(e) < sizeof(ELEMENT_HEADER)) fail(name + " lies outside the module");
    const ElementKind* kind = element_kind(e->element_type);
    if (!kind) fail(name + " has unknown kind " + std::to_string(e->element_type));
    // Only after this check may the header be cast to its full needle or string record.
    if (memory_.data_at(e) < kind->record_size)
      fail(name + " (" + kind->name + ") runs past the module's end");
    if (e->failure_systems)
      list_ends(e->failure_systems, name + "'s failure list",
                [](const FAILURE_RECORD& r) { return r.key == 0; });
    if (e->element_type == ELEMENT_NEEDLE)
      needle(*reinterpret_cast<const ELEMENT_NEEDLE_T*>(e), name);
    if (e->element_type == ELEMENT_STRING)
      string(*reinterpret_cast<const ELEMENT_STRING_T*>(e), name);
    if (!e->next_element) return;
    std::string over = name + "'s list of elements over it";
    // This check ensures the pointer list has its null end inside the module before the loop below
    // indexes it.
    list_ends(e->next_element, over, [](ELEMENT_HEADER* const& p) { return p == nullptr; });
    for (size_t i = 0; e->next_element[i]; ++i) element(e->next_element[i]);
  }

  void mouse_list(const MOUSERECT* list) {
    list_ends(list, "its mouse list",
              [](const MOUSERECT& r) { return r.rect_type == MOUSE_RECT_EOL; });
  }

 private:
  [[noreturn]] void fail(const std::string& what) const { memory_.fail(gauge_ + ": " + what); }

  // A list of records inside the module that ends, at a record is_end takes,
  // within the limit.
  template <typename Record, typename IsEnd>
  void list_ends(const Record* list, const std::string& what, IsEnd is_end) const {
    for (size_t i = 0; i < kMostListRecords; ++i) {
      // Each record is bounds-checked before is_end reads it.
      if (memory_.data_at(list + i) < sizeof(Record)) fail(what + " runs outside the module");
      if (is_end(list[i])) return;
    }
    fail(what + " has no end within " + std::to_string(kMostListRecords) + " records");
  }

  void needle(const ELEMENT_NEEDLE_T& n, const std::string& name) const {
    if (!n.scale) return;
    // Capping the row count first keeps the multiplication below small.
    if (n.scale_rows > kMostScaleRows)
      fail(name + " (needle) claims " + std::to_string(n.scale_rows) + " scale rows");
    if (memory_.data_at(n.scale) < size_t(n.scale_rows) * sizeof(SCALE_POINT))
      fail(name + " (needle)'s scale runs outside the module");
  }

  void string(const ELEMENT_STRING_T& s, const std::string& name) const {
    if (s.char_count > kMostStringChars)
      fail(name + " (string) claims " + std::to_string(s.char_count) + " characters");
    // A null format or font name is allowed and is not checked.
    if ((s.format && !memory_.holds_text(s.format)) ||
        (s.font_name && !memory_.holds_text(s.font_name)))
      fail(name + " (string)'s format or font name lies outside the module");
    if (s.highlight)
      list_ends(s.highlight, name + "'s highlight list",
                [](const SEQ_RECORD& r) { return r.id == 0; });
  }

  // Held by reference, so the ModuleMemory must outlive this object.
  const ModuleMemory& memory_;
  std::string gauge_;
  size_t count_ = 0;
};

}  // namespace

void check_gauge_tables(const GAUGEHDR& gauge, size_t number, const ModuleMemory& memory) {
  GaugeTables tables(gauge, number, memory);
  if (gauge.elements_list) tables.element(gauge.elements_list);
  // The mouse list is read only from headers of this version onward.
  if (gauge.gauge_header_version >= GAUGE_HEADER_VERSION_2BC && gauge.mouse_rect)
    tables.mouse_list(gauge.mouse_rect);
}

}  // namespace panelbench
