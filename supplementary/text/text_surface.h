// Text drawn onto a gauge's element 1, the text surface (image flags 0x24):
// the host gives that element a drawing surface, and the text gauges write
// their numbers on it with the platform's text service (GDI+ on Windows)
// every draw. Both text gauges share one start-up of the text service.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "supplementary/frame/module.h"

// How a gauge's text surface is laid out: positions are in design units,
// which the surface's bitmap fills whatever its pixel size.
struct TextSurfaceDesign {
  float width;
  float height;
  uint32_t clear_argb;  // the surface is cleared to this before each drawing
};

// Writes the gauge's strings on the canvas.
typedef void (*TextLayout)(PlatformCanvas* canvas);

// The part of a text gauge's callback that the two text gauges share:
// connect and disconnect start and stop the text service, draw writes the
// layout onto element 1. Other services are left to the gauge.
void text_surface_service(GAUGEHDR* gauge, int32_t service, const TextSurfaceDesign& design,
                          TextLayout layout);

// One number's text, cut to its capacity.
enum : size_t { TEXT_NUMBER_CAPACITY = 32 };
struct TextNumber {
  char text[TEXT_NUMBER_CAPACITY];
  size_t length;
};

// A number a text gauge shows every draw with a printf format ("%.0f" for
// doubles, "%d" for integers), formatted again only when its value changes
// (to the last bit: -0 and 0 differ, and so may their text). A gauge keeps
// one per number as module state, starting as {format}.
struct RememberedNumber {
  const char* format;
  uint64_t value_bits = 0;
  bool formatted = false;
  TextNumber number = {};
};
const TextNumber& remembered_number(RememberedNumber& memory, double value);
const TextNumber& remembered_number(RememberedNumber& memory, int32_t value);
