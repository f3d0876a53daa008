// A string window's text made once per value. Formatting through printf
// costs about a thousand instructions; while the value holds, the text made
// for it last time is copied instead. Copying rather than leaving the window
// alone keeps every copy of a gauge right, whatever its buffer held.
#pragma once

#include <stdint.h>
#include <string.h>

#include "host/table_shapes.h"

enum : size_t { REMEMBERED_TEXT_CAPACITY = 24 };

// One per window, as module state starting as {}.
struct RememberedText {
  uint64_t value_key;
  const char* format;  // the window's format and width it was made for
  uint32_t char_count;
  bool made;
  char text[REMEMBERED_TEXT_CAPACITY];
};

// The bits that decide a value's text: -0 and 0 differ, and so may their text.
inline uint64_t text_key(double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline uint64_t text_key(uint32_t value) { return value; }
inline uint64_t text_key(const char* value) { return uint64_t(uintptr_t(value)); }

// Writes the window's text for the value keyed `key`: make(out, room) writes
// it (0-ended, room bytes at most) when it is not remembered yet.
template <typename Make>
void write_remembered(RememberedText& memory, ELEMENT_STRING_T& window, uint64_t key, Make make) {
  if (!window.string) return;
  size_t room = size_t{window.char_count} + 1;
  if (room > REMEMBERED_TEXT_CAPACITY) {
    make(window.string, room);
    return;
  }
  if (!memory.made || memory.value_key != key || memory.format != window.format ||
      memory.char_count != window.char_count) {
    memory.value_key = key;
    memory.format = window.format;
    memory.char_count = window.char_count;
    memory.made = true;
    make(memory.text, room);
  }
  memcpy(window.string, memory.text, strlen(memory.text) + 1);
}
