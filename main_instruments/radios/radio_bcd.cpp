#include "main_instruments/radios/radio_bcd.h"

namespace {

// The simulator's flag for frequencies of 1000 kHz and above.
constexpr uint32_t ADF_THOUSANDS = 0x100;

}  // namespace

int32_t bcd_byte_value(uint32_t byte) {
  byte &= 0xFF;
  return int32_t(10 * (byte >> 4) + (byte & 0xF));
}

int32_t bcd_digits_value(uint32_t v) {
  int32_t value = 0;
  for (int shift = 28; shift >= 0; shift -= 4) value = value * 10 + int32_t((v >> shift) & 0xF);
  return value;
}

// The band's hundreds of kHz live in the top digit: 0x1_ is 11x MHz, 0x2_ 12x, 0x3_ 13x.
int32_t com_mhz(uint32_t v) {
  int32_t high = int32_t(v >> 8);
  if (v < 0x2000) return 110 + high - 0x10;
  if (v < 0x3000) return 120 + high - 0x20;
  return 130 + high - 0x30;
}

int32_t nav_mhz(uint32_t v) {
  if (v < 0x1000) return 100 + int32_t(v >> 8);
  return 110 + int32_t((v - 0x1000) >> 8);
}

int32_t vhf_hundredths(uint32_t v) { return bcd_byte_value(v); }

int32_t adf_khz(uint32_t frequency, uint32_t tenths) {
  return (tenths >= ADF_THOUSANDS ? 1000 : 0) + bcd_digits_value(frequency & 0xFFF);
}

int32_t adf_tenths(uint32_t tenths) {
  return int32_t(tenths >= ADF_THOUSANDS ? tenths - ADF_THOUSANDS : tenths);
}

int32_t transponder_code(uint32_t v) { return bcd_digits_value(v & 0xFFFF); }
