// The single-needle engine dials: exhaust gas temperature, fuel flow, oil and
// hydraulic pressure. Each is a face, one needle turning over it and a cover
// over the needle; the host reads the needle's token and maps it through the
// dial's value-to-point table, so a dial is data only. One definition serves
// every engine: the placement's engine digit moves the token (see
// engine_instance.h).
#include "main_instruments/engines/engine_instance.h"
#include "main_instruments/frame/gauge_tables.h"

namespace {

enum : uint32_t {
  TOKEN_EXHAUST_TEMP = 567,     // degrees Rankine
  TOKEN_FUEL_FLOW = 638,        // pounds per hour
  TOKEN_OIL_PRESSURE = 562,     // pounds per square foot
  TOKEN_HYDRAULIC_PRESS = 732,  // pounds per square foot
  HELP_EXHAUST_TEMP = 43805,
  HELP_FUEL_FLOW = 43816,
  HELP_OIL_PRESSURE = 43854,
  HELP_HYDRAULIC_PRESS = 42011,
};

// Two rows on one point make a stop: the needle rests there beyond them.
// clang-format off
// 0 °C to a stop at 1000 °C; -1 °C sits on the 0 mark.
//                           point       degrees Rankine  angle
SCALE_POINT exhaust_dial[] = {{{214, 127}, 489.87,  0},
                              {{214, 127}, 491.67,  0},
                              {{60, 191},  1391.67, 0},
                              {{98, 27},   2291.67, 0},
                              {{98, 27},   2471.67, 0}};
// Stops at 14000 lb/h.
//                        point       lb/h   angle
SCALE_POINT fuel_dial[] = {{{75, 60},   0,     0},
                           {{96, 47},   500,   0},
                           {{140, 34},  1000,  0},
                           {{163, 266}, 5000,  0},
                           {{77, 239},  6000,  0},
                           {{38, 166},  10000, 0},
                           {{52, 89},   14000, 0},
                           {{52, 89},   15000, 0}};
// Marks at 30, 60, 100 and 200 psi (144 psf a psi).
//                       point       psf    angle
SCALE_POINT oil_dial[] = {{{191, 206}, -1,    0},
                          {{171, 218}, 0,     0},
                          {{46, 155},  4320,  0},
                          {{30, 34},   8640,  0},
                          {{180, 56},  14400, 0},
                          {{201, 71},  28800, 0}};
// Marks at 2000 and 4000 psi, a stop at 4000.
//                             point       psf     angle
SCALE_POINT hydraulic_dial[] = {{{240, 150}, -1,     0},
                                {{235, 168}, 0,      0},
                                {{29, 139},  288000, 0},
                                {{230, 96},  576000, 0},
                                {{230, 96},  720000, 0}};
// clang-format on

// What tells one dial from another.
struct NeedleDial {
  uint32_t face;
  uint32_t pointer;
  uint32_t cover;
  PIXPOINT pivot;  // on the face
  PIXPOINT hub;    // in the pointer's bitmap
  uint32_t token;  // engine 1
  Scale scale;
};

// clang-format off
//                                    face pointer cover pivot       hub       token                  scale
constexpr NeedleDial exhaust_temp =   {260, 270,   280,  {120, 117}, {0, 6},   TOKEN_EXHAUST_TEMP,    scale_of(exhaust_dial)};
constexpr NeedleDial fuel_flow =      {230, 240,   250,  {151, 148}, {22, 28}, TOKEN_FUEL_FLOW,       scale_of(fuel_dial)};
constexpr NeedleDial oil_pressure =   {130, 140,   150,  {123, 123}, {0, 7},   TOKEN_OIL_PRESSURE,    scale_of(oil_dial)};
constexpr NeedleDial hydraulic =      {100, 110,   120,  {134, 135}, {40, 5},  TOKEN_HYDRAULIC_PRESS, scale_of(hydraulic_dial)};
// clang-format on

// One dial's elements: the face, the pointer over it, the cover over both.
// clang-format off
//                                                                     bitmap     position layers               failure  flags
template <const NeedleDial& D> ELEMENT_STATIC_IMAGE_T cover = static_image(D.cover, ORIGIN,  nullptr,             nullptr, PLAIN_PICTURE);
//                                                           bitmap     pivot    hub    layers           failure  flags             source             callback scale
template <const NeedleDial& D> ELEMENT_NEEDLE_T pointer = needle(D.pointer, D.pivot, D.hub, chain<cover<D>>, nullptr, GLOWING_FILTERED, token_var(D.token), nullptr, D.scale);
//                                                                    bitmap  position layers             failure  flags
template <const NeedleDial& D> ELEMENT_STATIC_IMAGE_T face = static_image(D.face, ORIGIN,  chain<pointer<D>>, nullptr, GLOWING_PICTURE);
// clang-format on

}  // namespace

// clang-format off
//                                                  name                   size first element                 mouse                               callback
GAUGEHDR gauge_Hydr_Press_Indicator = gauge_320("Hydr_Press_Indicator", 100, &face<hydraulic>.header,    tooltip_mouse<HELP_HYDRAULIC_PRESS>, engine_instance_callback);
GAUGEHDR gauge_Oil_Press_Indicator =  gauge_320("Oil_Press_Indicator",  100, &face<oil_pressure>.header, tooltip_mouse<HELP_OIL_PRESSURE>,    engine_instance_callback);
GAUGEHDR gauge_Fuel_Flow =            gauge_320("Fuel_Flow",            100, &face<fuel_flow>.header,    tooltip_mouse<HELP_FUEL_FLOW>,       engine_instance_callback);
GAUGEHDR gauge_Exhaust_Temp =         gauge_320("Exhaust_Temp",         100, &face<exhaust_temp>.header, tooltip_mouse<HELP_EXHAUST_TEMP>,    engine_instance_callback);
// clang-format on
