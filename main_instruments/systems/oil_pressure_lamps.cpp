// The four-engine oil pressure annunciators. Low_Oil_Press_Light lights an
// engine's lamp at low pressure (engine 1's lamp with a band in which it
// keeps its state); Low_Oil_Press_Alert latches an engine's alert when its
// pressure falls to a floor and lets it go when the pressure has recovered or
// the engine has spun down, so a stopped engine shows nothing.
#include "main_instruments/frame/gauge_tables.h"
#include "main_instruments/frame/table_order.h"

namespace {

enum : uint32_t {
  TOKEN_OIL_PRESSURE = 562,  // engine 1, psf; each further engine 10 on
  OIL_PRESSURE_STRIDE = 10,
  TOKEN_N2 = 625,  // engine 1, percent; each further engine 19 on
  N2_STRIDE = 19,
  HELP_LOW_OIL_PRESSURE = 42058,
};

enum Engine : uint32_t { ENGINE_1, ENGINE_2, ENGINE_3, ENGINE_4, ENGINE_COUNT };

constexpr uint32_t oil_pressure_token(Engine engine) {
  return TOKEN_OIL_PRESSURE + OIL_PRESSURE_STRIDE * uint32_t{engine};
}

const FAILURE_RECORD lamp_failures[] = {on_failure(FAILURE_ENGINE, FAIL_ACTION_NONE),
                                        on_failure(FAILURE_PANEL_POWER, FAIL_ACTION_ZERO),
                                        FAILURE_END};

// ---------------------------------------------------------------------------
// Low_Oil_Press_Light.

// Engine 1's lamp goes out only above 7220 psf (about 50 psi); between its
// lighting pressure and that it keeps its state. Dark at load.
constexpr double ENGINE_1_LAMP_OFF = 7220.0;
uint32_t engine_1_low_pressure = 0;

// ORDER: Engine. Each lamp lights at or below its pressure, psf.
constexpr double lamp_pressure[] = {6192, 6170, 6180, 6200};
static_assert(row_count(lamp_pressure) == ENGINE_COUNT, "one pressure an engine");

double GAUGE_CALL engine_1_lamp(ELEMENT_HEADER* element) {
  double pressure = icon_source_value(element);
  if (pressure <= lamp_pressure[ENGINE_1])
    engine_1_low_pressure = 1;
  else if (pressure > ENGINE_1_LAMP_OFF)
    engine_1_low_pressure = 0;
  return icon_shown_if(engine_1_low_pressure);
}

template <Engine ENGINE>
double GAUGE_CALL engine_lamp(ELEMENT_HEADER* element) {
  return icon_shown_if(icon_source_value(element) <= lamp_pressure[ENGINE]);
}

// A plate and four lamps, each lamp drawn over the one before.
// clang-format off
//                           bitmap position  layers         failure        flags         source                                  callback               pictures
ELEMENT_ICON_T lamp_4 = icon(4270,  {65, 88}, nullptr,       lamp_failures, LAMP_PICTURE, token_var(oil_pressure_token(ENGINE_4)), engine_lamp<ENGINE_4>, 1);
ELEMENT_ICON_T lamp_3 = icon(4260,  {10, 88}, chain<lamp_4>, lamp_failures, LAMP_PICTURE, token_var(oil_pressure_token(ENGINE_3)), engine_lamp<ENGINE_3>, 1);
ELEMENT_ICON_T lamp_2 = icon(4250,  {65, 11}, chain<lamp_3>, lamp_failures, LAMP_PICTURE, token_var(oil_pressure_token(ENGINE_2)), engine_lamp<ENGINE_2>, 1);
ELEMENT_ICON_T lamp_1 = icon(4240,  {10, 11}, chain<lamp_2>, lamp_failures, LAMP_PICTURE, token_var(oil_pressure_token(ENGINE_1)), engine_1_lamp,         1);
//                                              bitmap position layers         failure  flags
ELEMENT_STATIC_IMAGE_T lamp_plate = static_image(4230,  ORIGIN,  chain<lamp_1>, nullptr, PLAIN_PICTURE);
// clang-format on

}  // namespace

GAUGEHDR gauge_Low_Oil_Press_Light = gauge_320("Low_Oil_Press_Light", 60, &lamp_plate.header,
                                               tooltip_mouse<HELP_LOW_OIL_PRESSURE>, nullptr);

// ---------------------------------------------------------------------------
// Low_Oil_Press_Alert: the tanker's only; the transport build has none of it.

#if !defined(PANEL_TRANSPORT)
namespace {

// An engine's alert latches when its pressure falls to its floor while the
// engine turns, and clears once the pressure is back above 50 psi or N2 has
// fallen below 2 %: a stopped engine has no oil pressure and must not
// annunciate. Starting an engine therefore shows the alert from 2 % N2 until
// the oil pressure has built up.
constexpr double PSF_PER_PSI = 144.0;
constexpr double RECOVERED_PRESSURE = 50 * PSF_PER_PSI;
constexpr double STOPPED_N2 = 2.0;

struct AlertEngine {
  double floor;  // psf
  uint32_t n2_token;
  uint32_t latched;
};

// ORDER: Engine.
// clang-format off
//                             floor N2 token                 latched
AlertEngine alert_engines[] = {{1584, TOKEN_N2,                 0},
                               {1570, TOKEN_N2 + N2_STRIDE,     0},
                               {1590, TOKEN_N2 + 2 * N2_STRIDE, 0},
                               {1580, TOKEN_N2 + 3 * N2_STRIDE, 0}};
// clang-format on
static_assert(row_count(alert_engines) == ENGINE_COUNT, "one row an engine");

template <Engine ENGINE>
double GAUGE_CALL engine_alert(ELEMENT_HEADER* element) {
  AlertEngine& engine = alert_engines[ENGINE];
  double pressure = icon_source_value(element);
  double n2 = token_value(engine.n2_token);
  if (n2 < STOPPED_N2 || pressure > RECOVERED_PRESSURE)
    engine.latched = 0;
  else if (pressure <= engine.floor)
    engine.latched = 1;
  return icon_shown_if(engine.latched);
}

// A plate and four alert lamps in a row, each drawn over the one before.
// clang-format off
//                            bitmap position   layers          failure        flags         source                                  callback                pictures
ELEMENT_ICON_T alert_4 = icon(4480,  {167, 6},  nullptr,        lamp_failures, LAMP_PICTURE, token_var(oil_pressure_token(ENGINE_4)), engine_alert<ENGINE_4>, 1);
ELEMENT_ICON_T alert_3 = icon(4470,  {117, 6},  chain<alert_4>, lamp_failures, LAMP_PICTURE, token_var(oil_pressure_token(ENGINE_3)), engine_alert<ENGINE_3>, 1);
ELEMENT_ICON_T alert_2 = icon(4460,  {56, 6},   chain<alert_3>, lamp_failures, LAMP_PICTURE, token_var(oil_pressure_token(ENGINE_2)), engine_alert<ENGINE_2>, 1);
ELEMENT_ICON_T alert_1 = icon(4450,  {6, 6},    chain<alert_2>, lamp_failures, LAMP_PICTURE, token_var(oil_pressure_token(ENGINE_1)), engine_alert<ENGINE_1>, 1);
//                                               bitmap position layers          failure  flags
ELEMENT_STATIC_IMAGE_T alert_plate = static_image(4440,  ORIGIN,  chain<alert_1>, nullptr, PLAIN_PICTURE);
// clang-format on

}  // namespace

GAUGEHDR gauge_Low_Oil_Press_Alert = gauge_320("Low_Oil_Press_Alert", 60, &alert_plate.header,
                                               tooltip_mouse<HELP_LOW_OIL_PRESSURE>, nullptr);
#endif
