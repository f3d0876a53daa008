// The bench's end of a FlightGear session over UDP: it listens for the state
// lines FlightGear sends (its output protocol panelbench-state, one line a
// datagram), fills the simulator's aircraft from each sound one, and sends a
// controls line (the input protocol panelbench-controls) after every key
// event. It keeps the connection's health for the status line: waiting for
// the first line, connected at so many lines a second, or stale, and the
// malformed lines skipped. Native builds only (POSIX sockets).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/sim/flightgear_protocol.h"
#include "bench/sim/simulator.h"

namespace panelbench {

struct UdpAddress {
  std::string host;  // an IPv4 address
  uint16_t port = 0;
  std::string text() const { return host + ":" + std::to_string(port); }
};
// "HOST:PORT" with an IPv4 address or "localhost"; BenchError otherwise.
UdpAddress udp_address(std::string_view text);

enum class LinkState { waiting, connected, stale };

struct LinkStatus {
  LinkState state = LinkState::waiting;
  double lines_per_second = 0;  // over the last whole second
  double silent_seconds = 0;    // since the last sound line
  uint64_t lines = 0, malformed = 0;
  flightgear::LineVerdict last_fault = flightgear::LineVerdict::read;
};
// "FlightGear connected, 20 lines/s", "... stale, no line for 4 s", with
// ", 3 malformed (out of range)" when any was skipped.
std::string link_text(const LinkStatus& status, const UdpAddress& listen);

class FlightGearLink {
 public:
  // A link silent this long is stale.
  static constexpr double kStaleSeconds = 2;
  // The same controls line twice within this is sent once.
  static constexpr double kSameLineSeconds = 1;

  FlightGearLink(const UdpAddress& listen, const UdpAddress& controls);
  ~FlightGearLink();
  FlightGearLink(const FlightGearLink&) = delete;
  FlightGearLink& operator=(const FlightGearLink&) = delete;

  // The port it listens on (the one asked for, or the system's pick for 0).
  uint16_t listen_port() const { return listen_.port; }
  const UdpAddress& listen_address() const { return listen_; }

  // Reads every datagram waiting, without blocking: each sound line fills
  // the aircraft (the newest last), each other one is counted and skipped.
  // `now` is in seconds on any steady clock.
  void receive(AircraftState& a, double now);
  // From FlightGear's first line on, every key event the simulator takes
  // sends the controls of its aircraft, after the event moved them.
  void attach(Simulator& sim);
  void send_controls(const AircraftState& a);

  LinkStatus status(double now) const;

 private:
  void read_datagram(std::string_view datagram, AircraftState& a, double now);

  int socket_ = -1;
  UdpAddress listen_, controls_;
  LinkStatus counts_;
  double last_line_ = 0;
  double second_start_ = 0;
  uint64_t lines_at_second_start_ = 0;
  double lines_per_second_ = 0;
  double now_ = 0;  // as the last receive was told
  std::string last_sent_;
  double last_sent_at_ = 0;
};

}  // namespace panelbench
