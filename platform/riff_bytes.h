// The fields of a RIFF wave as they lie in memory: little-endian words and
// four-character tags. Both modules' sound players read their wave headers
// with these.
#pragma once

#include <stdint.h>
#include <string.h>

inline uint16_t read_u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t read_u32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline bool is_tag(const unsigned char* p, const char* tag) { return memcmp(p, tag, 4) == 0; }
