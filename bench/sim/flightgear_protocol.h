// FlightGear's "generic" protocol, both ways, as the two files in
// tools/flightgear/ define it: the state line FlightGear sends every frame
// (panelbench-state.xml) read into the aircraft, and the controls line the
// bench sends after a key event (panelbench-controls.xml) written from it.
// The tables behind both (flightgear_protocol.cpp) name the properties in
// the files' order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bench/sim/aircraft.h"

namespace panelbench::flightgear {

// Where the bench listens for the state lines unless told; the controls go
// to the next port up on the same host, where FlightGear's input listens.
constexpr const char* kDefaultAddress = "127.0.0.1:5500";

enum class ChunkType { boolean, integer, real, text };

// A chunk as the protocol file spells it.
struct Chunk {
  std::string node;  // the property path
  std::string type;  // bool, int, float or string
  std::string format;
  bool operator==(const Chunk&) const = default;
};
std::vector<Chunk> state_chunks();
std::vector<Chunk> control_chunks();

// A state line longer than this is not FlightGear's.
constexpr size_t kLongestStateLine = 4096;

enum class LineVerdict { read, too_long, wrong_field_count, not_a_number, out_of_range };
// What was wrong with a line, for messages: "wrong field count".
const char* verdict_text(LineVerdict verdict);

// Reads one state line (without or with its end of line) into the aircraft:
// its flight, systems and engines, and its outside readings. A line with
// anything wrong leaves the aircraft as it was.
LineVerdict read_state_line(std::string_view line, AircraftState& a);

// The controls line for the aircraft's controls as they stand, with its
// newline.
std::string controls_line(const AircraftState& a);

}  // namespace panelbench::flightgear
