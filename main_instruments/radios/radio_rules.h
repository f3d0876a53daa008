// The radio stack's rules apart from its panel: which tuning steps the band
// limits allow and the events they send, and how the transponder and ADF
// mode knobs move between their positions.
#pragma once

#include <stdint.h>

// ---------------------------------------------------------------------------
// COM tuning.

enum ComStep { COM_MHZ_UP, COM_MHZ_DOWN, COM_TENS_UP, COM_TENS_DOWN, COM_KHZ_UP, COM_KHZ_DOWN };

// Sent while the selected radio's whole MHz lie within lowest .. highest; the
// tens steps send the one-MHz event ten times.
struct ComTuning {
  ComStep step;
  uint32_t com1_event;
  uint32_t com2_event;
  int times;
  double lowest_mhz;
  double highest_mhz;
};

const ComTuning& com_tuning(ComStep step);

// ---------------------------------------------------------------------------
// NAV tuning: the band 108.00 .. 117.95 MHz.

enum NavStep { NAV_MHZ_UP, NAV_MHZ_DOWN, NAV_KHZ_UP, NAV_KHZ_DOWN, NAV_STEPS };

bool nav_step_allowed(NavStep step, int32_t mhz, int32_t hundredths);

// ---------------------------------------------------------------------------
// ADF tuning: 200.0 .. 1799.9 kHz.

enum AdfStep {
  ADF_HUNDREDS_UP,
  ADF_HUNDREDS_DOWN,
  ADF_TENS_UP,
  ADF_TENS_DOWN,
  ADF_UNITS_UP,
  ADF_UNITS_DOWN,
  ADF_TENTHS_UP,
  ADF_TENTHS_DOWN,
};

// The event a step sends at whole_khz and tenths (0 .. 9), or 0 where the
// band ends.
uint32_t adf_step_event(AdfStep step, int32_t whole_khz, int32_t tenths);

// ---------------------------------------------------------------------------
// Mode knobs. A move reports whether the knob clicks and the identifier
// event it sends (0 for none).

struct TransponderKnob {
  uint32_t power;
  uint32_t mode;  // 0 .. 4, the knob's picture
};

// Position 0 switches off; 3 and 4 switch on from off and swap with each
// other while on. A move clicks when it changes the knob.
TransponderKnob transponder_knob_to(TransponderKnob knob, uint32_t position, bool* click);

enum AdfPosition : uint32_t { ADF_OFF = 0, ADF_ON = 1, ADF_IDENT = 2 };

struct AdfKnob {
  uint32_t power;
  uint32_t mode;      // the knob's picture
  uint32_t ident_on;  // set while position 2 has switched the identifier on
};

constexpr uint32_t EVENT_ADF_IDENT_OFF = 0x1012C;
constexpr uint32_t EVENT_ADF_IDENT_ON = 0x10131;

// Switching on from off and off again click; moves between 1 and 2 are
// silent and switch the identifier.
AdfKnob adf_knob_to(AdfKnob knob, AdfPosition position, bool* click, uint32_t* event);
