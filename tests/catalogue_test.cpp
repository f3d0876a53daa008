// The main module's catalogue: every gauge in its published place, with its
// default size and the help id a catalogue shows (0: none), in the tanker's
// build and in the transport's, which has neither the g-meter nor the oil
// pressure alert and shows its own help over the vertical speed indicator.
#include <cstring>

#include "tests/support.h"

namespace {

// Parametrised by a main module's name, which selects the module file, whether it is the
// transport's build, and which gauges it has.
class Catalogue : public ::testing::TestWithParam<const char*> {};

TEST_P(Catalogue, EveryGaugeInItsPlace) {
  struct Entry {
    size_t number;  // the tanker's
    const char* name;
    uint32_t size_mm, help;
  };
  // clang-format off
  const Entry entries[] = {
      // number name                       size  help
      { 1, "Kneeboard_Toggle",          19, 43923},
      { 2, "ATC_Toggle",                19, 43924},
      { 3, "Map_Toggle",                19, 43919},
      { 4, "Invisible_Toggle",          19,     0},
      { 5, "Fuel_Zoom",                 19, 43914},
      { 6, "Close_Subpanel",            19,     0},
      { 7, "Radios_Toggle",             19, 43910},
      { 8, "Show_Yoke",                 19,     0},
      { 9, "Landing_View_Toggle",       19,     0},
      {10, "Nav_Instruments_Toggle",    19,     0},
      {11, "GPS_Toggle",                19, 43911},
      {12, "Throttle_Toggle",           19, 43912},
      {13, "Overhead_Toggle",           19, 43925},
      {14, "Compass_Toggle",            19, 43913},
      {15, "Electricity_Toggle",        19,     0},
      {16, "Gear_Toggle",               19,     0},
      {17, "Starter_Toggle",            19,     0},
      {18, "Radio_Stack",              100, 41255},
      {19, "RMI_1",                    100,     0},
      {20, "RMI_2",                    100,     0},
      {21, "VOR_RMI",                  100,     0},
      {22, "Airspeed",                 100, 43778},
      {23, "Altimeter",                100, 43783},
      {24, "Vertical_Speed",           100, 12441},
      {25, "Radio_Altimeter",          100, 43540},
      {26, "Magnetic_Compass",         100, 43895},
      {27, "Angle_Of_Attack",           50, 41220},
      {28, "HSI",                      120, 43830},
      {29, "OMI_Lights",               100, 43856},
      {30, "Attitude",                 100, 43789},
      {31, "Clock",                    100, 43798},
      {32, "Marker_Light",              50, 43856},
      {33, "Hydr_Press_Indicator",     100, 42011},
      {34, "Oil_Press_Indicator",      100, 43854},
      {35, "Fuel_Flow",                100, 43816},
      {36, "Exhaust_Temp",             100, 43805},
      {37, "Thrust_Reverser_Light",     57, 43557},
      {38, "Pressure_Ratio_1",         100,     0},
      {39, "Pressure_Ratio_2",         100,     0},
      {40, "Pressure_Ratio_3",         100,     0},
      {41, "Pressure_Ratio_4",         100,     0},
      {42, "Machmeter",                100, 41441},
      {43, "Engine_N1",                100, 43809},
      {44, "Engine_N2",                100, 43810},
      {45, "Starter_Board",             30, 43877},
      {46, "Throttle_Levers",          100, 43886},
      {47, "Accelerometer",            100, 42268},
      {48, "Inboard_Flaps",            100, 43812},
      {49, "Outboard_Flaps",           100, 43812},
      {50, "Gear_Lamp_Left",            40, 43825},
      {51, "Gear_Lamp_Right",           40, 43825},
      {52, "Gear_Lamp_Nose",            40, 43825},
      {53, "Gear_Lever",                40, 43824},
      {54, "Speedbrake_Light",          27,     0},
      {55, "Land_Taxi_Lights_Switch",   52,     0},
      {56, "Shut_Down_Engines",         30,     0},
      {57, "Battery_Switch",            31, 43795},
      {58, "Battery_Lamp",              40,     0},
      {59, "Boom_Lamp",                 40,     0},
      {60, "Low_Oil_Press_Light",       60, 42058},
      {61, "Low_Oil_Press_Alert",       60, 42058},
  };
  // clang-format on
  const bool transport = testing_support::is_transport(GetParam());
  panelbench::Host host;
  // Each run loads the module named by the parameter into its own host.
  panelbench::Module& module = host.load(testing_support::module_path(GetParam()));
  const auto& gauges = module.gauges();
  // The transport's build lacks two of the tanker's gauges, so it holds two fewer than the table.
  ASSERT_EQ(gauges.size(), transport ? std::size(entries) - 2 : std::size(entries));
  // place indexes the module's gauges in order and left_out counts table entries this build lacks;
  // after the increment their sum is the entry's number, so once one entry is left out, entry 48
  // sits at index 46, place becomes 47 and 47 + 1 = 48.
  size_t place = 0, left_out = 0;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    // A gauge the build lacks must also be absent from find, and it moves every later gauge one
    // place down.
    if (!testing_support::has_gauge(GetParam(), e.name)) {
      EXPECT_EQ(module.find(e.name), nullptr);
      ++left_out;
      continue;
    }
    // Only entries the build has read a gauge, so place never runs past the module's list.
    const GAUGEHDR& g = *gauges[place++];
    EXPECT_EQ(place + left_out, e.number) << "the others keep their order";
    EXPECT_STREQ(g.gauge_name, e.name);
    EXPECT_EQ(g.size_x_mm, e.size_mm);
    // Only the transport's Vertical_Speed expects a help id other than the table's, 43894 instead
    // of 12441.
    const bool own_help = transport && std::strcmp(e.name, "Vertical_Speed") == 0;
    // catalogue_help_id gives the id a catalogue shows, 0 when there is none, which is what the
    // table's zeros expect.
    EXPECT_EQ(panelbench::catalogue_help_id(g), own_help ? 43894u : e.help);
  }
}

// Instantiates the suite over the main modules' names that GetParam returns.
RUN_ON_MAIN_MODULES(Catalogue);

}  // namespace
