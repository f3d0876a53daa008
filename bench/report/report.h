// What the bench knows, as fields (bench/report/fields.h) for `--json` and as
// prose: the elements of a placement with their whole records, a module's
// gauges, its bitmap and wave resources, and a placement's mouse areas.
#pragma once

#include <iosfwd>

#include "bench/bench.h"
#include "bench/report/fields.h"

namespace panelbench {

// What `show` prints of each element, one line each: index, kind, bitmap,
// hidden, tokens and what the kind shows. With records, each line is
// followed by an indented line with the element's record.
void print_elements(const Host& host, const Placement& placement, std::ostream& out,
                    bool records = false);

// An element's record as the module wrote it and the host installed it: the
// parent's index, position, the picture drawn and its size, image flags,
// failure records, then the kind's own part.
Fields element_record(const ElementState& state);
// The placement with every element: what `show` prints and the record.
Fields placement_fields(const Host& host, const Placement& placement);
// The module's gauges in catalogue order, as `list` prints them.
Fields gauge_list(const Module& module);

// The module's bitmaps (id, width, height, bits per pixel) and waves (id,
// channels, rate, bits, frames), in id order, each with its size in bytes.
Fields module_resources(const Module& module);
void print_resources(const Fields& resources, std::ostream& out);

// A placement's registered mouse areas in list order, each area inside its
// parent's "areas"; empty when it has none registered.
Fields mouse_areas(const Host& host, const Placement& placement);
void print_mouse_areas(const Fields& areas, std::ostream& out);
// The areas and tooltip records, nested ones included.
size_t count_mouse_areas(const Fields& areas);

}  // namespace panelbench
