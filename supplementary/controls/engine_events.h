// Key events of each engine's start and fuel controls, shared by the start
// panel and the throttle quadrant.
#pragma once

#include "supplementary/frame/module.h"

struct EngineEvents {
  uint32_t starter;
  uint32_t fuel_on;
  uint32_t fuel_cut_off;
  uint32_t throttle_set;  // value 0..16383
};

// ORDER: engines 1 to 4.
// clang-format off
//   starter fuel on  cut-off  throttle set
inline constexpr EngineEvents ENGINE_EVENTS[] = {
    {66300,  65983,   65987,   65820},
    {66301,  65988,   65992,   65821},
    {66302,  65993,   65997,   65822},
    {66303,  65998,   66002,   65823},
};
// clang-format on
static_assert(sizeof ENGINE_EVENTS / sizeof ENGINE_EVENTS[0] == ENGINE_COUNT, "one row per engine");
