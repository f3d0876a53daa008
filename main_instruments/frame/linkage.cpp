// The module's exported records and its catalogue: the one place that names
// the main module's gauges, in the order panel files and users know them by.
#include "host/module_records.h"

// Marks a gauge of the tanker only; the transport build leaves it out.
#if defined(PANEL_TRANSPORT)
#define TANKER_ONLY(...)
#else
#define TANKER_ONLY(...) __VA_ARGS__
#endif

// ORDER: the published catalogue order.
// clang-format off
#define MAIN_CATALOGUE(GAUGE)   \
  GAUGE(Kneeboard_Toggle)       \
  GAUGE(ATC_Toggle)             \
  GAUGE(Map_Toggle)             \
  GAUGE(Invisible_Toggle)       \
  GAUGE(Fuel_Zoom)              \
  GAUGE(Close_Subpanel)         \
  GAUGE(Radios_Toggle)          \
  GAUGE(Show_Yoke)              \
  GAUGE(Landing_View_Toggle)    \
  GAUGE(Nav_Instruments_Toggle) \
  GAUGE(GPS_Toggle)             \
  GAUGE(Throttle_Toggle)        \
  GAUGE(Overhead_Toggle)        \
  GAUGE(Compass_Toggle)         \
  GAUGE(Electricity_Toggle)     \
  GAUGE(Gear_Toggle)            \
  GAUGE(Starter_Toggle)         \
  GAUGE(Radio_Stack)            \
  GAUGE(RMI_1)                  \
  GAUGE(RMI_2)                  \
  GAUGE(VOR_RMI)                \
  GAUGE(Airspeed)               \
  GAUGE(Altimeter)              \
  GAUGE(Vertical_Speed)         \
  GAUGE(Radio_Altimeter)        \
  GAUGE(Magnetic_Compass)       \
  GAUGE(Angle_Of_Attack)        \
  GAUGE(HSI)                    \
  GAUGE(OMI_Lights)             \
  GAUGE(Attitude)               \
  GAUGE(Clock)                  \
  GAUGE(Marker_Light)           \
  GAUGE(Hydr_Press_Indicator)   \
  GAUGE(Oil_Press_Indicator)    \
  GAUGE(Fuel_Flow)              \
  GAUGE(Exhaust_Temp)           \
  GAUGE(Thrust_Reverser_Light)  \
  GAUGE(Pressure_Ratio_1)       \
  GAUGE(Pressure_Ratio_2)       \
  GAUGE(Pressure_Ratio_3)       \
  GAUGE(Pressure_Ratio_4)       \
  GAUGE(Machmeter)              \
  GAUGE(Engine_N1)              \
  GAUGE(Engine_N2)              \
  GAUGE(Starter_Board)          \
  GAUGE(Throttle_Levers)        \
  TANKER_ONLY(GAUGE(Accelerometer)) \
  GAUGE(Inboard_Flaps)          \
  GAUGE(Outboard_Flaps)         \
  GAUGE(Gear_Lamp_Left)         \
  GAUGE(Gear_Lamp_Right)        \
  GAUGE(Gear_Lamp_Nose)         \
  GAUGE(Gear_Lever)             \
  GAUGE(Speedbrake_Light)       \
  GAUGE(Land_Taxi_Lights_Switch) \
  GAUGE(Shut_Down_Engines)      \
  GAUGE(Battery_Switch)         \
  GAUGE(Battery_Lamp)           \
  GAUGE(Boom_Lamp)              \
  GAUGE(Low_Oil_Press_Light)    \
  TANKER_ONLY(GAUGE(Low_Oil_Press_Alert))
// clang-format on

// Each gauge's header is defined in its own file as gauge_<Name>.
#define DECLARE_GAUGE(NAME) extern GAUGEHDR gauge_##NAME;
#define LIST_GAUGE(NAME) &gauge_##NAME,

MAIN_CATALOGUE(DECLARE_GAUGE)
MODULE_RECORDS(0x900, MAIN_CATALOGUE(LIST_GAUGE))

#undef LIST_GAUGE
#undef DECLARE_GAUGE
#undef MAIN_CATALOGUE
#undef TANKER_ONLY
