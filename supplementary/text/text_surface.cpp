// The text service's start-up and the shared drawing of a text surface.
//
// One start-up serves both text gauges. It is made when the first of them
// connects and given back only when the last of them disconnects, so that
// neither gauge is ever left drawing after the other one shut the service
// down under it. A gauge draws nothing while the service is not running.
#include "supplementary/text/text_surface.h"

#include <stdio.h>
#include <string.h>

namespace {

enum : uint32_t { TEXT_SURFACE_ELEMENT = 1 };

// The text service's start-up token; 0 while it is not running.
uintptr_t GdiplusToken = 0;
// Text gauges connected to a window now.
uint32_t connected_text_gauges = 0;

void connect_text_gauge() {
  ++connected_text_gauges;
  if (GdiplusToken == 0) GdiplusToken = platform().text_startup();
}

void disconnect_text_gauge() {
  if (connected_text_gauges == 0) return;
  if (--connected_text_gauges > 0 || GdiplusToken == 0) return;
  platform().text_shutdown(GdiplusToken);
  GdiplusToken = 0;
}

// Draws on element 1 when it has its surface, then marks the element as not
// on screen in every case, so that the host copies its picture anew.
void draw_text_surface(GAUGEHDR* gauge, const TextSurfaceDesign& design, TextLayout layout) {
  ELEMENT_HEADER* surface = chain_element(gauge, TEXT_SURFACE_ELEMENT);
  if (!surface) return;
  IMAGE* image = surface->image;
  if (GdiplusToken != 0 && image && image->device_context) {
    PlatformCanvas* canvas =
        platform().canvas_begin(image->device_context, image->dim.x, image->dim.y, design.width,
                                design.height, design.clear_argb);
    if (canvas) {
      layout(canvas);
      platform().canvas_end(canvas);
    }
  }
  surface->image_flags &= ~IMAGE_ON_SCREEN;
}

TextNumber finished(int written, TextNumber number) {
  if (written < 0) written = 0;
  number.length =
      size_t(written) < TEXT_NUMBER_CAPACITY ? size_t(written) : TEXT_NUMBER_CAPACITY - 1;
  return number;
}

TextNumber format_number(const char* format, double value) {
  TextNumber number{};
  return finished(snprintf(number.text, TEXT_NUMBER_CAPACITY, format, value), number);
}

TextNumber format_number(const char* format, int32_t value) {
  TextNumber number{};
  return finished(snprintf(number.text, TEXT_NUMBER_CAPACITY, format, value), number);
}

// Whether the memory holds the text of the value with these bits; if not,
// it takes the bits and the caller formats.
bool remembers(RememberedNumber& memory, uint64_t bits) {
  if (memory.formatted && memory.value_bits == bits) return true;
  memory.value_bits = bits;
  memory.formatted = true;
  return false;
}

}  // namespace

void text_surface_service(GAUGEHDR* gauge, int32_t service, const TextSurfaceDesign& design,
                          TextLayout layout) {
  switch (service) {
    case SERVICE_CONNECT_TO_WINDOW: connect_text_gauge(); break;
    case SERVICE_DISCONNECT: disconnect_text_gauge(); break;
    case SERVICE_PRE_DRAW: draw_text_surface(gauge, design, layout); break;
    default: break;
  }
}

const TextNumber& remembered_number(RememberedNumber& memory, double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  if (!remembers(memory, bits)) memory.number = format_number(memory.format, value);
  return memory.number;
}

const TextNumber& remembered_number(RememberedNumber& memory, int32_t value) {
  if (!remembers(memory, uint32_t(value))) memory.number = format_number(memory.format, value);
  return memory.number;
}
