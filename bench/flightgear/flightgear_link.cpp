// The UDP socket under the FlightGear link: one non-blocking socket bound to
// the listening address reads the state lines and sends the controls lines.
#include "bench/flightgear/flightgear_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "bench/bench.h"
#include "bench/input/input.h"

namespace panelbench {

namespace {

sockaddr_in socket_address(const UdpAddress& address) {
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(address.port);
  inet_pton(AF_INET, address.host.c_str(), &in.sin_addr);
  return in;
}

std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

UdpAddress udp_address(std::string_view text) {
  size_t colon = text.rfind(':');
  std::string host(text.substr(0, colon));
  uint16_t port = 0;  // refused below, as a missing or unreadable port is
  if (colon != std::string_view::npos)
    port = read_decimal<uint16_t>(text.substr(colon + 1)).value_or(0);
  if (host == "localhost") host = "127.0.0.1";
  in_addr parsed{};
  if (port == 0 || port == 65535 || inet_pton(AF_INET, host.c_str(), &parsed) != 1)
    throw BenchError("--flightgear: " + in_quotes(text) +
                     " is not HOST:PORT (an IPv4 address or localhost, a port 1 .. 65534)");
  return {host, port};
}

std::string link_text(const LinkStatus& status, const UdpAddress& listen) {
  char text[160];
  switch (status.state) {
    case LinkState::waiting:
      std::snprintf(text, sizeof text, "FlightGear: waiting on %s", listen.text().c_str());
      break;
    case LinkState::connected:
      std::snprintf(text, sizeof text, "FlightGear: connected, %.0f lines/s",
                    status.lines_per_second);
      break;
    case LinkState::stale:
      std::snprintf(text, sizeof text, "FlightGear: stale, no line for %.0f s",
                    std::floor(status.silent_seconds));
      break;
  }
  std::string line = text;
  if (status.malformed)
    line.append(", ")
        .append(std::to_string(status.malformed))
        .append(" malformed (")
        .append(flightgear::verdict_text(status.last_fault))
        .append(")");
  return line;
}

FlightGearLink::FlightGearLink(const UdpAddress& listen, const UdpAddress& controls)
    : listen_(listen), controls_(controls) {
  socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) throw BenchError(system_error("--flightgear: no UDP socket"));
  sockaddr_in in = socket_address(listen);
  if (::bind(socket_, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0) {
    std::string message = system_error("--flightgear: cannot listen on " + listen.text());
    ::close(socket_);
    throw BenchError(message);
  }
  socklen_t size = sizeof in;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&in), &size);
  listen_.port = ntohs(in.sin_port);
}

FlightGearLink::~FlightGearLink() { ::close(socket_); }

void FlightGearLink::receive(AircraftState& a, double now) {
  now_ = now;
  // One byte more than the longest line: a datagram that fills it is too long.
  char buffer[flightgear::kLongestStateLine + 1];
  for (;;) {
    ssize_t got = ::recv(socket_, buffer, sizeof buffer, MSG_TRUNC);
    if (got < 0 && errno == ECONNREFUSED) continue;  // a controls line nobody took
    if (got < 0) break;                              // nothing more waiting
    if (size_t(got) > flightgear::kLongestStateLine) {
      ++counts_.malformed;
      counts_.last_fault = flightgear::LineVerdict::too_long;
    } else {
      read_datagram({buffer, size_t(got)}, a, now);
    }
  }
  if (now - second_start_ >= 1) {
    lines_per_second_ = double(counts_.lines - lines_at_second_start_) / (now - second_start_);
    lines_at_second_start_ = counts_.lines;
    second_start_ = now;
  }
}

// A datagram holds one line as FlightGear sends it; a sender that packs
// several gets each read.
void FlightGearLink::read_datagram(std::string_view datagram, AircraftState& a, double now) {
  while (!datagram.empty()) {
    size_t end = datagram.find('\n');
    std::string_view line = datagram.substr(0, end);
    datagram.remove_prefix(end == std::string_view::npos ? datagram.size() : end + 1);
    if (trim(line).empty()) continue;
    flightgear::LineVerdict verdict = flightgear::read_state_line(line, a);
    if (verdict == flightgear::LineVerdict::read) {
      ++counts_.lines;
      last_line_ = now;
    } else {
      ++counts_.malformed;
      counts_.last_fault = verdict;
    }
  }
}

// Nothing goes out before FlightGear's first line: until then the controls
// are the bench's start state's, not FlightGear's, and would move its own.
void FlightGearLink::attach(Simulator& sim) {
  sim.after_key_event = [this, &sim](const KeyEvent&) {
    const AircraftState* a = sim.aircraft();
    if (a && counts_.lines) send_controls(*a);
  };
}

// A gauge that sets a switch every frame sends the same line every frame:
// it goes out again only after kSameLineSeconds.
void FlightGearLink::send_controls(const AircraftState& a) {
  std::string line = flightgear::controls_line(a);
  if (line == last_sent_ && now_ - last_sent_at_ < kSameLineSeconds) return;
  last_sent_ = line;
  last_sent_at_ = now_;
  sockaddr_in to = socket_address(controls_);
  // UDP: a line FlightGear is not there to take is lost, as the next one
  // carries every control anyway.
  ::sendto(socket_, line.data(), line.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

LinkStatus FlightGearLink::status(double now) const {
  LinkStatus status = counts_;
  status.silent_seconds = counts_.lines ? now - last_line_ : 0;
  status.lines_per_second = lines_per_second_;
  if (counts_.lines == 0)
    status.state = LinkState::waiting;
  else if (status.silent_seconds > kStaleSeconds)
    status.state = LinkState::stale;
  else
    status.state = LinkState::connected;
  return status;
}

}  // namespace panelbench
