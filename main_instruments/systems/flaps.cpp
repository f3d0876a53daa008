// Inboard and outboard flap position indicators: a needle over a dial from
// up to full flap that follows the flap position through a first-order lag,
// one lag per indicator, shared by every placement of it.
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/shaping.h"

namespace {

enum : uint32_t {
  TOKEN_OUTBOARD_FLAPS = 329,  // 0 (up) .. 16383 (full)
  TOKEN_INBOARD_FLAPS = 330,
  HELP_FLAPS = 43812,
};

// Each update takes an eighth of the way to the flap position: half way
// after six updates, 99 % after 35.
constexpr LagWeights NEEDLE_LAG = lag_keeping(0.875);
// The dial's span (0 .. 16383) beyond either end of it.
constexpr Reach NEEDLE_REACH = {-16383.0, 32766.0};

// The value each indicator showed last.
double inboard_shown = 0.0;
double outboard_shown = 0.0;

template <double& SHOWN>
double GAUGE_CALL lagged_flaps(ELEMENT_HEADER* element) {
  return lag_towards(SHOWN, element_as<ELEMENT_NEEDLE_T>(element).source_var.var_value.n,
                     NEEDLE_LAG, NEEDLE_REACH);
}

// Up, 40, 60, 80 % and full of the 0 .. 16383 scale.
// clang-format off
//                         point       position angle
SCALE_POINT flap_dial[] = {{{142, 72},  0,       0},
                           {{245, 141}, 6552,    0},
                           {{243, 208}, 9828,    0},
                           {{204, 262}, 13104,   0},
                           {{141, 285}, 16382,   0}};
// clang-format on

const FAILURE_RECORD marked_on_failure[] = {on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_NONE),
                                            FAILURE_END};

// What tells the two indicators apart.
struct FlapIndicator {
  uint32_t face;
  uint32_t token;
  ELEMENT_CALLBACK lag;
};

// clang-format off
//                                 face  token                 lag
constexpr FlapIndicator inboard =  {2080, TOKEN_INBOARD_FLAPS,  lagged_flaps<inboard_shown>};
constexpr FlapIndicator outboard = {2090, TOKEN_OUTBOARD_FLAPS, lagged_flaps<outboard_shown>};

//                                                                        bitmap position layers   failure  flags
template <const FlapIndicator& F> ELEMENT_STATIC_IMAGE_T cover = static_image(2110,  ORIGIN,  nullptr, nullptr, PLAIN_PICTURE);
//                                                              bitmap pivot       hub       layers           failure            flags             source             callback scale
template <const FlapIndicator& F> ELEMENT_NEEDLE_T pointer = needle(2100,  {141, 175}, {59, 13}, chain<cover<F>>, marked_on_failure, GLOWING_FILTERED, token_var(F.token), F.lag,   scale_of(flap_dial));
//                                                                       bitmap  position layers             failure  flags
template <const FlapIndicator& F> ELEMENT_STATIC_IMAGE_T face = static_image(F.face, ORIGIN,  chain<pointer<F>>, nullptr, GLOWING_PICTURE);
// clang-format on

}  // namespace

// clang-format off
//                                          name              size first element             mouse                      callback
GAUGEHDR gauge_Inboard_Flaps =  gauge_320("Inboard_Flaps",  100, &face<inboard>.header,  tooltip_mouse<HELP_FLAPS>, nullptr);
GAUGEHDR gauge_Outboard_Flaps = gauge_320("Outboard_Flaps", 100, &face<outboard>.header, tooltip_mouse<HELP_FLAPS>, nullptr);
// clang-format on
