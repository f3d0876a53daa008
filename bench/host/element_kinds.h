// The element kinds the bench knows, one row each: the name `show` prints, the
// size of the module's record, how the sources are read, what the value means,
// what `show` prints for it and the kind's own part of the element's record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/report/fields.h"
#include "host/gauges.h"

namespace panelbench {

class Host;
struct ElementState;

// Values an element reads: one per source (needle, icon: one; slider, moving
// image: x and y; sprite: x, y and rotation; string: its three sources, or the
// callback's value first when it has one).
enum { ELEMENT_VALUES = 3 };

struct ElementKind {
  uint32_t number;     // ELEMENT_*
  const char* name;    // as `show` prints it
  size_t record_size;  // bytes of the module's record, header included
  // At install, after the common part: what the kind keeps beside its values
  // (needle: the scale's row angles; string: the host-owned text buffer).
  void (*prepare)(ElementState& state);
  // Refreshes the source variables and gives the value on each source (a
  // callback's, when the element has one).
  void (*read_sources)(Host& host, ElementState& state, double values[ELEMENT_VALUES]);
  // What state.value means on the panel: fills the kind's fields of the state.
  // False when the kind itself draws nothing now (an icon without a picture).
  bool (*interpret)(ElementState& state);
  // What `show` prints after the common part (index, kind, bitmap, hidden),
  // as fields; the host gives what depends on the simulator (string highlights).
  void (*describe)(const Host& host, const ElementState& state, Fields& out);
  // The kind's own part of the element's record as the module wrote it
  // (needle pivot, hub and scale; string box, font and colours; ...).
  void (*record)(const ElementState& state, Fields& out);
  // The element's source variables, in source order (none for a static image).
  size_t (*sources)(const ElementState& state, const MODULE_VAR* vars[ELEMENT_VALUES]);
};

// The bearing in 0 .. 360 of a needle turned `degrees` (unwrapped, either
// way): the same to the last bit as fmod(fmod(degrees, 360) + 360, 360),
// without a division for a needle within a turn of up.
double wrapped_degrees(double degrees);

// The row of a kind number, or null for a number the bench does not know.
const ElementKind* element_kind(uint32_t number);

// Throws BenchError when a gauge's element tree holds an element of a kind the
// bench does not know, or does not end.
void check_element_tree(const GAUGEHDR& gauge);

}  // namespace panelbench
