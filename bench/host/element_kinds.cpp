// One row per element kind: how its sources are read and what its value
// means on the panel (needle angle, offsets, picture, text).
#include "bench/host/element_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "host/needle_scale.h"

namespace panelbench {

namespace {

template <typename Record>
Record& record(ElementState& state) {
  return *reinterpret_cast<Record*>(state.element);
}

// ---------------------------------------------------------------------------
// Reading sources.

// Refreshes a source from the simulator and asks the callback, if any.
double source_value(Host& host, MODULE_VAR& var, ELEMENT_CALLBACK callback,
                    ELEMENT_HEADER* element) {
  if (var.id != 0 || var.var_ptr) host.sim().lookup_var(&var);
  if (callback) return callback(element);
  return var.var_value.n;
}

double axis_value(Host& host, AXIS_SOURCE& axis, ELEMENT_HEADER* element) {
  return source_value(host, axis.source_var, axis.source_callback, element);
}

void read_nothing(Host&, ElementState&, double[ELEMENT_VALUES]) {}

// Needle and icon: one source with its callback.
template <typename Record>
void read_single(Host& host, ElementState& s, double values[ELEMENT_VALUES]) {
  auto& r = record<Record>(s);
  values[0] = source_value(host, r.source_var, r.source_callback, s.element);
}

// Slider, moving image and sprite: an axis source each.
void read_slider(Host& host, ElementState& s, double values[ELEMENT_VALUES]) {
  auto& r = record<ELEMENT_SLIDER_T>(s);
  values[0] = axis_value(host, r.x, s.element);
  values[1] = axis_value(host, r.y, s.element);
}

void read_moving(Host& host, ElementState& s, double values[ELEMENT_VALUES]) {
  auto& r = record<ELEMENT_MOVING_IMAGE_T>(s);
  values[0] = axis_value(host, r.x.source, s.element);
  values[1] = axis_value(host, r.y.source, s.element);
}

void read_sprite(Host& host, ElementState& s, double values[ELEMENT_VALUES]) {
  auto& r = record<ELEMENT_SPRITE_T>(s);
  values[0] = axis_value(host, r.x, s.element);
  values[1] = axis_value(host, r.y, s.element);
  values[2] = axis_value(host, r.rotation, s.element);
}

// A string's callback writes the text itself and gives one value; without one
// the three source values are formatted when the value is interpreted.
void read_string(Host& host, ElementState& s, double values[ELEMENT_VALUES]) {
  auto& t = record<ELEMENT_STRING_T>(s);
  for (int i = 0; i < STRING_MAX_SOURCES; ++i)
    values[i] = source_value(host, t.source_var[i], nullptr, s.element);
  if (!t.source_callback) return;
  values[0] = t.source_callback(s.element);
  values[1] = values[2] = 0;
  // Whatever the callback wrote, the text ends within the element's characters.
  if (t.string) t.string[t.char_count] = 0;
}

// ---------------------------------------------------------------------------
// Needles.

constexpr double kDegreesPerRadian = 57.29577951308232;

// Bearing of a point seen from a pivot: degrees clockwise from straight up.
double bearing(PIXPOINT pivot, PIXPOINT point) {
  double degrees =
      std::atan2(double(point.x - pivot.x), double(pivot.y - point.y)) * kDegreesPerRadian;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

// Rows turn clockwise along the scale: each row's angle is the previous one
// plus the clockwise turn to its point, so a repeated point makes a stop.
void measure_scale(ElementState& s) {
  auto& needle = record<ELEMENT_NEEDLE_T>(s);
  if (!needle.scale) return;
  for (uint32_t i = 0; i < needle.scale_rows; ++i) {
    SCALE_POINT& row = needle.scale[i];
    double a = bearing(needle.header.position, row.point);
    if (i == 0) {
      row.angle = a;
      continue;
    }
    double previous = needle.scale[i - 1].angle;
    double turn = std::fmod(a - std::fmod(previous, 360.0) + 720.0, 360.0);
    row.angle = previous + turn;
  }
}

// Turns up to this many degrees are wrapped with exact arithmetic (360 times
// their whole turns is exact far beyond it); beyond, by the C library.
constexpr double kExactlyWrapped = 1e12;

}  // namespace

double wrapped_degrees(double degrees) {
  // What is left after the whole turns, with the turn's sign: fmod's exact
  // remainder. The quotient can round up to the next whole turn, which
  // leaves the rest a turn too far; every step is exact (the product, the
  // difference of two numbers within a factor of two of each other, and a
  // correction whose result is the representable remainder).
  double rest = degrees;
  if (!(rest > -360.0 && rest < 360.0)) {
    if (!(std::fabs(rest) < kExactlyWrapped))
      return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    rest -= std::trunc(rest / 360.0) * 360.0;
    if (degrees > 0 && rest < 0) rest += 360.0;
    if (degrees < 0 && rest > 0) rest -= 360.0;
  }
  // Then a turn on and the whole turns off again, rounding as that does (to
  // a double here, as fmod's argument is, also where the FPU keeps more bits).
  volatile double up = rest + 360.0;
  if (up >= 720.0) return 0.0;
  return up >= 360.0 ? up - 360.0 : up;
}

namespace {

// Angle for a value: through the needle's table, or the value itself without one.
double needle_angle(const ELEMENT_NEEDLE_T& needle, double value) {
  if (!needle.scale || needle.scale_rows == 0) return value;
  return scale_angle(needle.scale, needle.scale_rows, value);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A needle that reached the angle of its value stays there while the value
// holds (to the last bit): turned again, it would land where it is.
bool interpret_needle(ElementState& s) {
  if (s.at_rest && same_bits(s.value[0], s.rest_value)) return true;
  auto& n = record<ELEMENT_NEEDLE_T>(s);
  double target = needle_angle(n, s.value[0]);
  if (std::isnan(target)) target = s.updated ? s.turn : 0.0;
  bool reached = true;
  if (s.updated && n.max_degrees_per_tick > 0) {
    double step = target - s.turn;
    if (step > n.max_degrees_per_tick) step = n.max_degrees_per_tick;
    if (step < -n.max_degrees_per_tick) step = -n.max_degrees_per_tick;
    reached = s.turn + step == target;
    target = s.turn + step;
  }
  s.turn = target;
  s.angle = wrapped_degrees(target);
  s.at_rest = reached;
  s.rest_value = s.value[0];
  return true;
}

// ---------------------------------------------------------------------------
// Offsets and pictures.

bool interpret_nothing(ElementState&) { return true; }

bool interpret_slider(ElementState& s) {
  auto& sl = record<ELEMENT_SLIDER_T>(s);
  s.offset_x = s.value[0] * sl.x.scale;
  s.offset_y = s.value[1] * sl.y.scale;
  return true;
}

double moving_fraction(const MOVING_AXIS& axis, double value) {
  if (axis.max == axis.min || std::isnan(value)) return 0.0;
  double t = (value - axis.min) / (axis.max - axis.min);
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}

bool interpret_moving(ElementState& s) {
  auto& m = record<ELEMENT_MOVING_IMAGE_T>(s);
  s.fraction_x = moving_fraction(m.x, s.value[0]);
  s.fraction_y = moving_fraction(m.y, s.value[1]);
  PIXPOINT strip = s.image.dim;
  PIXPOINT mask = s.mask;
  s.offset_x = s.fraction_x * (strip.x > mask.x ? strip.x - mask.x : 0);
  s.offset_y = s.fraction_y * (strip.y > mask.y ? strip.y - mask.y : 0);
  return true;
}

bool interpret_sprite(ElementState& s) {
  auto& sp = record<ELEMENT_SPRITE_T>(s);
  s.offset_x = s.value[0] * sp.x.scale;
  s.offset_y = s.value[1] * sp.y.scale;
  s.rotation = s.value[2] * sp.rotation.scale;
  return true;
}

// A value beyond the last picture shows the last one; a negative one none.
bool interpret_icon(ElementState& s) {
  auto& ic = record<ELEMENT_ICON_T>(s);
  double v = s.value[0];
  if (!(v >= 0)) {
    s.picture = -1;
  } else {
    uint32_t last = ic.picture_count ? ic.picture_count - 1 : 0;
    s.picture = v >= double(last) ? int32_t(last) : int32_t(v);
  }
  s.bitmap = s.element->resource_id + uint32_t(s.picture < 0 ? 0 : s.picture);
  return s.picture >= 0;
}

// ---------------------------------------------------------------------------
// Strings.

void prepare_string(ElementState& s) {
  auto& t = record<ELEMENT_STRING_T>(s);
  s.text.assign(t.char_count + 1, 0);
  t.string = s.text.data();
}

// The integer an integer directive shows for a value: truncated toward zero
// and held within the 32-bit range; not a number gives 0.
int32_t directive_integer(double value) {
  if (std::isnan(value)) return 0;
  if (value <= double(INT32_MIN)) return INT32_MIN;
  if (value >= double(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// printf-style text of a string element without a callback: each conversion
// takes the next source value; %d, %i, %u, %x and %c take it as an integer.
void format_sources(char* out, size_t capacity, const char* format, const double* values,
                    size_t count) {
  size_t used = 0;
  size_t next = 0;
  auto put = [&](const char* text) {
    for (; *text && used + 1 < capacity; ++text) out[used++] = *text;
  };
  for (const char* p = format ? format : ""; *p && used + 1 < capacity; ++p) {
    if (*p != '%') {
      out[used++] = *p;
      continue;
    }
    char directive[32] = "%";
    size_t s = 1;
    ++p;
    while (*p && std::strchr("-+ #0123456789.", *p) && s < sizeof directive - 3)
      directive[s++] = *p++;
    if (!*p) break;
    char conversion = *p;
    char piece[64];
    double v = next < count ? values[next] : 0.0;
    if (conversion == '%') {
      put("%");
      continue;
    }
    ++next;
    if (std::strchr("diuxXc", conversion)) {
      directive[s++] = conversion;
      directive[s] = 0;
      std::snprintf(piece, sizeof piece, directive, directive_integer(v));
    } else if (std::strchr("feEgG", conversion)) {
      directive[s++] = conversion;
      directive[s] = 0;
      std::snprintf(piece, sizeof piece, directive, v);
    } else {
      piece[0] = 0;
    }
    put(piece);
  }
  if (capacity) out[used] = 0;
}

bool interpret_string(ElementState& s) {
  auto& t = record<ELEMENT_STRING_T>(s);
  if (!t.source_callback && t.string)
    format_sources(t.string, t.char_count + 1, t.format, s.value, STRING_MAX_SOURCES);
  return true;
}

// ---------------------------------------------------------------------------
// What `show` prints.

void describe_nothing(const Host&, const ElementState&, Fields&) {}

void describe_needle(const Host&, const ElementState& s, Fields& out) {
  out["value"] = s.value[0];
  out["angle"] = s.angle;
}

// The characters drawn in the highlight colour, as a mask under the text
// ('^' lit), when the radio-tuning selection lights any.
void describe_string(const Host& host, const ElementState& s, Fields& out) {
  out["text"] = s.text.data();
  std::vector<bool> lit = host.highlighted(s);
  if (std::find(lit.begin(), lit.end(), true) == lit.end()) return;
  std::string mask;
  for (bool b : lit) mask += b ? '^' : '.';
  out["highlight"] = mask;
}

void describe_offsets(const Host&, const ElementState& s, Fields& out) {
  out["value"] = {s.value[0], s.value[1]};
  out["offset"] = {s.offset_x, s.offset_y};
}

void describe_sprite(const Host& host, const ElementState& s, Fields& out) {
  describe_offsets(host, s, out);
  out["rotation"] = s.rotation;
}

void describe_icon(const Host&, const ElementState& s, Fields& out) { out["picture"] = s.picture; }

// ---------------------------------------------------------------------------
// The kind's own part of the record.

template <typename Record>
const Record& record(const ElementState& state) {
  return *reinterpret_cast<const Record*>(state.element);
}

Fields axis_fields(const AXIS_SOURCE& axis) {
  return {{"token", axis.source_var.id},
          {"callback", axis.source_callback != nullptr},
          {"scale", axis.scale}};
}

void record_nothing(const ElementState&, Fields&) {}

void record_needle(const ElementState& s, Fields& out) {
  const auto& n = record<ELEMENT_NEEDLE_T>(s);
  out["pivot"] = point_fields(n.header.position);
  out["hub"] = point_fields(n.header.hub);
  out["callback"] = n.source_callback != nullptr;
  out["max_degrees_per_tick"] = n.max_degrees_per_tick;
  out["scale"] = Fields::array();
  for (uint32_t i = 0; n.scale && i < n.scale_rows; ++i)
    out["scale"].push_back({{"point", point_fields(n.scale[i].point)},
                            {"value", n.scale[i].value},
                            {"angle", n.scale[i].angle}});
}

void record_string(const ElementState& s, Fields& out) {
  const auto& t = record<ELEMENT_STRING_T>(s);
  out["box"] = point_fields(t.box);
  out["char_count"] = t.char_count;
  out["callback"] = t.source_callback != nullptr;
  out["format"] = text_field(t.format);
  out["font"] = text_field(t.font_name);
  out["font_weight"] = t.font_weight;
  out["char_set"] = t.char_set;
  out["fg_color"] = hex_word(t.fg_color);
  out["bg_color"] = hex_word(t.bg_color);
  out["hilite_color"] = hex_word(t.hilite_color);
  out["draw_text_flags"] = hex_word(t.draw_text_flags);
  out["highlights"] = Fields::array();
  for (const SEQ_RECORD* h = t.highlight; h && h->id != 0; ++h)
    out["highlights"].push_back({{"id", h->id}, {"first", h->first}, {"last", h->last}});
}

void record_slider(const ElementState& s, Fields& out) {
  out["x"] = axis_fields(record<ELEMENT_SLIDER_T>(s).x);
  out["y"] = axis_fields(record<ELEMENT_SLIDER_T>(s).y);
}

void record_icon(const ElementState& s, Fields& out) {
  out["picture_count"] = record<ELEMENT_ICON_T>(s).picture_count;
  out["callback"] = record<ELEMENT_ICON_T>(s).source_callback != nullptr;
}

Fields moving_axis_fields(const MOVING_AXIS& axis) {
  Fields fields = axis_fields(axis.source);
  fields.erase("scale");  // the range, not a scale, moves the strip
  fields["min"] = axis.min;
  fields["max"] = axis.max;
  return fields;
}

void record_moving(const ElementState& s, Fields& out) {
  out["mask_size"] = point_fields(s.mask);
  out["x"] = moving_axis_fields(record<ELEMENT_MOVING_IMAGE_T>(s).x);
  out["y"] = moving_axis_fields(record<ELEMENT_MOVING_IMAGE_T>(s).y);
}

void record_sprite(const ElementState& s, Fields& out) {
  const auto& sp = record<ELEMENT_SPRITE_T>(s);
  out["texture_center"] = point_fields(sp.texture_center);
  out["texture_scale"] = {sp.texture_scale_x, sp.texture_scale_y};
  out["x"] = axis_fields(sp.x);
  out["y"] = axis_fields(sp.y);
  out["rotation"] = axis_fields(sp.rotation);
}

// ---------------------------------------------------------------------------
// Source variables.

size_t no_sources(const ElementState&, const MODULE_VAR* [ELEMENT_VALUES]) { return 0; }

template <typename Record>
size_t single_source(const ElementState& s, const MODULE_VAR* vars[ELEMENT_VALUES]) {
  vars[0] = &record<Record>(s).source_var;
  return 1;
}

size_t string_sources(const ElementState& s, const MODULE_VAR* vars[ELEMENT_VALUES]) {
  for (int i = 0; i < STRING_MAX_SOURCES; ++i) vars[i] = &record<ELEMENT_STRING_T>(s).source_var[i];
  return STRING_MAX_SOURCES;
}

size_t slider_sources(const ElementState& s, const MODULE_VAR* vars[ELEMENT_VALUES]) {
  vars[0] = &record<ELEMENT_SLIDER_T>(s).x.source_var;
  vars[1] = &record<ELEMENT_SLIDER_T>(s).y.source_var;
  return 2;
}

size_t moving_sources(const ElementState& s, const MODULE_VAR* vars[ELEMENT_VALUES]) {
  vars[0] = &record<ELEMENT_MOVING_IMAGE_T>(s).x.source.source_var;
  vars[1] = &record<ELEMENT_MOVING_IMAGE_T>(s).y.source.source_var;
  return 2;
}

size_t sprite_sources(const ElementState& s, const MODULE_VAR* vars[ELEMENT_VALUES]) {
  vars[0] = &record<ELEMENT_SPRITE_T>(s).x.source_var;
  vars[1] = &record<ELEMENT_SPRITE_T>(s).y.source_var;
  vars[2] = &record<ELEMENT_SPRITE_T>(s).rotation.source_var;
  return 3;
}

// ORDER: row n is kind number n (ELEMENT_STATIC_IMAGE 0 .. ELEMENT_SPRITE 6).
// clang-format off
constexpr ElementKind kKinds[] = {
    // number              name      record size                      prepare         read sources                       interpret         describe          record          sources
    {ELEMENT_STATIC_IMAGE, "static", sizeof(ELEMENT_STATIC_IMAGE_T), nullptr,        read_nothing,                      interpret_nothing, describe_nothing, record_nothing, no_sources},
    {ELEMENT_NEEDLE,       "needle", sizeof(ELEMENT_NEEDLE_T),       measure_scale,  read_single<ELEMENT_NEEDLE_T>,     interpret_needle,  describe_needle,  record_needle,  single_source<ELEMENT_NEEDLE_T>},
    {ELEMENT_STRING,       "string", sizeof(ELEMENT_STRING_T),       prepare_string, read_string,                       interpret_string,  describe_string,  record_string,  string_sources},
    {ELEMENT_SLIDER,       "slider", sizeof(ELEMENT_SLIDER_T),       nullptr,        read_slider,                       interpret_slider,  describe_offsets, record_slider,  slider_sources},
    {ELEMENT_ICON,         "icon",   sizeof(ELEMENT_ICON_T),         nullptr,        read_single<ELEMENT_ICON_T>,       interpret_icon,    describe_icon,    record_icon,    single_source<ELEMENT_ICON_T>},
    {ELEMENT_MOVING_IMAGE, "moving", sizeof(ELEMENT_MOVING_IMAGE_T), nullptr,        read_moving,                       interpret_moving,  describe_offsets, record_moving,  moving_sources},
    {ELEMENT_SPRITE,       "sprite", sizeof(ELEMENT_SPRITE_T),       nullptr,        read_sprite,                       interpret_sprite,  describe_sprite,  record_sprite,  sprite_sources},
};
// clang-format on

constexpr bool rows_in_kind_order() {
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].number != i) return false;
  return true;
}
static_assert(std::size(kKinds) == ELEMENT_SPRITE + 1, "one row per element kind");
static_assert(rows_in_kind_order(), "row n is kind number n");

// More elements than any gauge has: a tree this large is taken to loop.
constexpr size_t kMostElements = 4096;

// Walks the tree in drawing order, counting its elements; throws for an
// unknown kind or a tree that does not end.
void check_tree(const ELEMENT_HEADER* element, const std::string& gauge, size_t& count) {
  if (!element) return;
  if (++count > kMostElements)
    throw BenchError(gauge + ": element tree has more than " + std::to_string(kMostElements) +
                     " elements (does it loop?)");
  if (!element_kind(element->element_type))
    throw BenchError(gauge + ": element " + std::to_string(count - 1) + " has unknown kind " +
                     std::to_string(element->element_type));
  if (element->next_element)
    for (size_t i = 0; element->next_element[i]; ++i)
      check_tree(element->next_element[i], gauge, count);
}

}  // namespace

const ElementKind* element_kind(uint32_t number) {
  return number < std::size(kKinds) ? &kKinds[number] : nullptr;
}

void check_element_tree(const GAUGEHDR& gauge) {
  size_t count = 0;
  check_tree(gauge.elements_list, gauge.gauge_name ? gauge.gauge_name : "?", count);
}

}  // namespace panelbench
