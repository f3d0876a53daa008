// FlightGear's state lines: the input is one datagram as the link reads it,
// its lines read into an aircraft one after another.
#include <string_view>

#include "bench/sim/flightgear_protocol.h"
#include "bench/sim/simulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view datagram(reinterpret_cast<const char*>(data), size);
  panelbench::AircraftState a;
  while (!datagram.empty()) {
    size_t end = datagram.find('\n');
    panelbench::flightgear::read_state_line(datagram.substr(0, end), a);
    datagram.remove_prefix(end == std::string_view::npos ? datagram.size() : end + 1);
  }
  panelbench::Simulator sim;
  sim.start_aircraft(a);  // whatever was read, the tokens are written from it
  return 0;
}
