// Decoding of the simulator's radio values. Frequencies and the transponder
// code arrive as binary-coded decimal: each hexadecimal digit of the integer
// is one decimal digit. VHF frequencies leave out their leading "1".
#pragma once

#include <stdint.h>

// 10 x high digit + low digit of one BCD byte (0x95 -> 95).
int32_t bcd_byte_value(uint32_t byte);

// The hexadecimal digits of v read as decimal digits (0x7700 -> 7700).
int32_t bcd_digits_value(uint32_t v);

// COM whole MHz: 0x1830 -> 118, 0x2550 -> 125, 0x3600 -> 136.
int32_t com_mhz(uint32_t v);

// NAV whole MHz: 0x0850 -> 108, 0x1395 -> 113.
int32_t nav_mhz(uint32_t v);

// Hundredths of a MHz of a COM or NAV value: its low byte (0x1395 -> 95).
int32_t vhf_hundredths(uint32_t v);

// ADF whole kHz from the frequency (three digits) and the tenths value, which
// carries the thousands as 0x100: 0x350 with 0x105 -> 1350.
int32_t adf_khz(uint32_t frequency, uint32_t tenths);

// ADF tenths of a kHz: 0x105 -> 5.
int32_t adf_tenths(uint32_t tenths);

// Transponder code: its four digits (0x7700 -> 7700).
int32_t transponder_code(uint32_t v);
