// Fan and core speed, N1 and N2: one design over two tokens. A vernier needle
// turns once per 10 % for the fine reading; the main needle sweeps the
// percent scale over it, and a cover sits on top. One definition serves
// every engine (see engine_instance.h).
#include "main_instruments/engines/engine_instance.h"
#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_N1 = 624,  // percent, engine 1
  TOKEN_N2 = 625,
  HELP_N1 = 43809,
  HELP_N2 = 43810,
};

// clang-format off
// Half a turn per 5 %: the table's slope carries on beyond its two rows.
//                          point       percent angle
SCALE_POINT vernier_dial[] = {{{92, 81},  0, 0},
                              {{92, 121}, 5, 0}};
// 0 to 110 %.
//                        point       percent angle
SCALE_POINT speed_dial[] = {{{146, 47}, 0,   0},
                            {{223, 239}, 50,  0},
                            {{30, 153},  100, 0},
                            {{36, 112},  110, 0}};
// clang-format on

const FAILURE_RECORD needle_failures[] = {on_failure(FAILURE_ENGINE, FAIL_ACTION_NONE),
                                          on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_ZERO),
                                          FAILURE_END};

// One gauge's elements, drawn face, vernier, main needle, cover.
// clang-format off
//                                                            bitmap position layers   failure  flags
template <uint32_t TOKEN> ELEMENT_STATIC_IMAGE_T cover = static_image(2070, ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
//                                                              bitmap pivot       hub      layers                failure          flags             source           callback scale
template <uint32_t TOKEN> ELEMENT_NEEDLE_T main_needle = needle(2060,  {142, 157}, {47, 7},  chain<cover<TOKEN>>,   needle_failures, GLOWING_FILTERED, token_var(TOKEN), nullptr, scale_of(speed_dial));
template <uint32_t TOKEN> ELEMENT_NEEDLE_T vernier =     needle(2050,  {92, 101},  {26, 10}, chain<main_needle<TOKEN>>, needle_failures, GLOWING_FILTERED, token_var(TOKEN), nullptr, scale_of(vernier_dial));
//                                                           bitmap position layers                 failure  flags
template <uint32_t TOKEN> ELEMENT_STATIC_IMAGE_T face = static_image(2040, ORIGIN,  chain<vernier<TOKEN>>, nullptr, GLOWING_PICTURE);
// clang-format on

}  // namespace

// clang-format off
//                                      name         size first element             mouse                   callback
GAUGEHDR gauge_Engine_N1 = gauge_320("Engine_N1", 100, &face<TOKEN_N1>.header, tooltip_mouse<HELP_N1>, engine_instance_callback);
GAUGEHDR gauge_Engine_N2 = gauge_320("Engine_N2", 100, &face<TOKEN_N2>.header, tooltip_mouse<HELP_N2>, engine_instance_callback);
// clang-format on
