// The FlightGear link over real UDP sockets on the loopback: addresses,
// the connection's states on the status line, malformed datagrams counted
// and skipped, and a controls line out after each key event; then a real
// FlightGear session's recorded lines replayed through it into the gauges.
#include "bench/flightgear/flightgear_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "tests/flightgear_lines.h"
#include "tests/support.h"

using panelbench::AircraftState;
using panelbench::FlightGearLink;
using panelbench::LinkState;
using panelbench::UdpAddress;

namespace {

// A UDP socket of the test's on the loopback, at a port the system picks.
class Peer {
 public:
  Peer() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in in = loopback(0);
    EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&in), sizeof in), 0);
    socklen_t size = sizeof in;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&in), &size);
    port_ = ntohs(in.sin_port);
  }
  ~Peer() { ::close(socket_); }
  uint16_t port() const { return port_; }
  void send(const std::string& datagram, uint16_t to) {
    sockaddr_in in = loopback(to);
    EXPECT_EQ(::sendto(socket_, datagram.data(), datagram.size(), 0,
                       reinterpret_cast<sockaddr*>(&in), sizeof in),
              ssize_t(datagram.size()));
  }
  // The next datagram, or empty after a second without one.
  std::string take() {
    pollfd p{socket_, POLLIN, 0};
    if (::poll(&p, 1, 1000) != 1) return "";
    char buffer[8192];
    ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    return got > 0 ? std::string(buffer, size_t(got)) : "";
  }

 private:
  static sockaddr_in loopback(uint16_t port) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return in;
  }
  int socket_ = -1;
  uint16_t port_ = 0;
};

// A sound state line with the altitude given.
std::string state_line(double altitude_ft) {
  return testing_support::state_line({{"/position/altitude-ft", std::to_string(altitude_ft)}});
}

AircraftState cold() {
  AircraftState a = panelbench::aircraft_state("cold-and-dark").value();
  a.outside.emplace();
  return a;
}

TEST(FlightGearLink, Addresses) {
  struct Case {
    const char* text;
    const char* host;
    uint16_t port;
  } good[] = {{"127.0.0.1:5500", "127.0.0.1", 5500}, {"localhost:6000", "127.0.0.1", 6000}};
  for (const Case& c : good) {
    UdpAddress a = panelbench::udp_address(c.text);
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.port, c.port);
  }
  for (const char* bad : {"5500", "127.0.0.1", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65535",
                          "127.0.0.1:70000", "300.0.0.1:5500", "flightgear.example:5500", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(panelbench::udp_address(bad), panelbench::BenchError);
  }
}

// A port taken is said, not a crash.
TEST(FlightGearLink, PortInUse) {
  Peer taken;
  UdpAddress listen{"127.0.0.1", taken.port()};
  try {
    FlightGearLink link(listen, {"127.0.0.1", 1});
    ADD_FAILURE() << "a second socket on the same port";
  } catch (const panelbench::BenchError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot listen on 127.0.0.1:"), std::string::npos)
        << e.what();
  }
}

class LinkSession : public ::testing::Test {
 protected:
  // Sends the datagrams and lets the link read them at `now`.
  void deliver(const std::vector<std::string>& datagrams, double now, AircraftState& into) {
    for (const std::string& d : datagrams) flightgear_.send(d, link_.listen_port());
    link_.receive(into, now);
  }
  Peer flightgear_;
  FlightGearLink link_{{"127.0.0.1", 0}, {"127.0.0.1", flightgear_.port()}};
  AircraftState a_ = cold();
};

// Waiting until the first sound line, connected while lines come, stale
// when they stop; what is malformed is counted and skipped.
TEST_F(LinkSession, StatesOfTheConnection) {
  std::string listening = "127.0.0.1:" + std::to_string(link_.listen_port());
  link_.receive(a_, 0);
  EXPECT_EQ(panelbench::link_text(link_.status(0), link_.listen_address()),
            "FlightGear: waiting on " + listening);

  std::vector<std::string> second;
  for (int i = 0; i < 20; ++i) second.push_back(state_line(1000 + i));
  deliver(second, 1.0, a_);
  EXPECT_EQ(a_.altitude_ft, 1019) << "the newest line last";
  EXPECT_EQ(panelbench::link_text(link_.status(1.0), link_.listen_address()),
            "FlightGear: connected, 20 lines/s");

  deliver({"garbage\n", std::string(panelbench::flightgear::kLongestStateLine + 100, '1'),
           state_line(-5000)},
          1.5, a_);
  EXPECT_EQ(a_.altitude_ft, 1019) << "malformed lines fill nothing";
  panelbench::LinkStatus status = link_.status(1.5);
  EXPECT_EQ(status.state, LinkState::connected);
  EXPECT_EQ(status.lines, 20u);
  EXPECT_EQ(status.malformed, 3u);

  link_.receive(a_, 5.2);
  EXPECT_EQ(panelbench::link_text(link_.status(5.2), link_.listen_address()),
            "FlightGear: stale, no line for 4 s, 3 malformed (out of range)");
  deliver({state_line(2000)}, 5.3, a_);
  EXPECT_EQ(link_.status(5.3).state, LinkState::connected);
  EXPECT_EQ(a_.altitude_ft, 2000);
}

// Each key event sends one controls line with the controls as it left them;
// nothing before FlightGear's first line, and the same line again only
// after a second (a gauge may set a switch every frame).
TEST_F(LinkSession, KeyEventsSendTheControls) {
  panelbench::Simulator sim;
  AircraftState cruise = panelbench::aircraft_state("cruise").value();
  cruise.outside.emplace();
  sim.start_aircraft(cruise);
  link_.attach(sim);
  sim.trigger_key_event(0x10220, 0);  // gear down
  EXPECT_EQ(flightgear_.take(), "") << "before FlightGear's first line";
  deliver({state_line(1000)}, 1.0, *sim.aircraft());
  sim.trigger_key_event(0x10220, 0);
  std::string down = flightgear_.take();
  sim.trigger_key_event(0x1021F, 0);  // gear up
  std::string up = flightgear_.take();
  sim.trigger_key_event(0x1021F, 0);
  EXPECT_EQ(flightgear_.take(), "") << "the same line within a second";
  link_.receive(*sim.aircraft(), 2.5);
  sim.trigger_key_event(0x1021F, 0);
  EXPECT_EQ(flightgear_.take(), up) << "the same line a second on";
  ASSERT_FALSE(down.empty());
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(down.substr(0, 2), "1,");
  EXPECT_EQ(up.substr(0, 2), "0,");
  EXPECT_EQ(down.substr(1), up.substr(1)) << "nothing else moved";
}

// ---------------------------------------------------------------------------
// A real FlightGear approach (tests/data/flightgear/README.md), its lines
// sent as FlightGear sent them through the link into the tanker's gauges.

class Replay : public LinkSession {
 protected:
  Replay() : module_(host_.load(testing_support::module_path(testing_support::kTankerModule))) {
    host_.sim().start_aircraft(cold());
    link_.attach(host_.sim());
    std::ifstream in(PANEL_FLIGHTGEAR_RECORDING);
    for (std::string line; std::getline(in, line);) recorded_.push_back(line + "\n");
  }
  double field(size_t line, const char* node) const {
    return std::stod(testing_support::line_field(recorded_[line], state_, node));
  }
  std::string control(const std::string& line, const char* node) const {
    return testing_support::line_field(line, panelbench::flightgear::control_chunks(), node);
  }
  panelbench::Host host_;
  panelbench::Module& module_;
  std::vector<std::string> recorded_;
  std::vector<panelbench::flightgear::Chunk> state_ = panelbench::flightgear::state_chunks();
};

// Each recorded line is one datagram and one gauge frame. At a few points of
// the approach the tokens and the gauges show what that line says: the
// altimeter's pointer, the ILS needles' deviations, the DME, the gear lamps
// (the aircraft's fixed gear is down throughout), the flap handle's detent.
TEST_F(Replay, RecordedApproachDrivesTheGauges) {
  ASSERT_GT(recorded_.size(), 200u) << PANEL_FLIGHTGEAR_RECORDING;
  panelbench::Placement& altimeter = host_.add(module_, "Altimeter");
  panelbench::Placement& nose_lamp = host_.add(module_, "Gear_Lamp_Nose");
  panelbench::Simulator& sim = host_.sim();
  size_t checks[] = {0, recorded_.size() / 2, recorded_.size() - 1};
  for (size_t i = 0; i < recorded_.size(); ++i) {
    deliver({recorded_[i]}, field(i, "/sim/time/elapsed-sec"), *sim.aircraft());
    host_.frame();
    if (std::find(std::begin(checks), std::end(checks), i) == std::end(checks)) continue;
    SCOPED_TRACE("line " + std::to_string(i + 1));
    double indicated = field(i, "/position/altitude-ft") +
                       (field(i, "/instrumentation/altimeter/setting-inhg") - 29.92) * 1000;
    EXPECT_NEAR(sim.get(74), indicated, 0.01);
    EXPECT_NEAR(altimeter.element_by_bitmap(420).turn, indicated * 0.36, 0.01);
    EXPECT_NEAR(sim.get(849),
                -2.5 * field(i, "/instrumentation/nav[0]/heading-needle-deflection-norm"), 1e-9);
    EXPECT_NEAR(sim.get(850), -2.5 * field(i, "/instrumentation/nav[0]/gs-needle-deflection-norm"),
                1e-9);
    EXPECT_EQ(sim.get(851), field(i, "/instrumentation/nav[0]/in-range"));
    EXPECT_NEAR(sim.get(372), field(i, "/instrumentation/dme/indicated-distance-nm"), 1e-9);
    EXPECT_EQ(sim.get(332), 16383);
    EXPECT_EQ(nose_lamp.element(1).value[0], 2) << "down and locked";
    EXPECT_EQ(sim.get(328),
              std::round(std::lround(field(i, "/controls/flight/flaps") * 4) * 16383.0 / 4));
  }
  panelbench::LinkStatus status =
      link_.status(field(recorded_.size() - 1, "/sim/time/elapsed-sec"));
  EXPECT_EQ(status.lines, recorded_.size());
  EXPECT_EQ(status.malformed, 0u);
  EXPECT_EQ(status.state, LinkState::connected);
  EXPECT_GT(field(recorded_.size() / 4, "/instrumentation/dme/indicated-distance-nm") -
                field(recorded_.size() - 1, "/instrumentation/dme/indicated-distance-nm"),
            2)
      << "the recording flies towards the station";
}

// After the recording, the panel's key events go back as controls lines:
// each carries the control moved and FlightGear's own values for the rest.
TEST_F(Replay, KeyEventsAfterTheApproachGoBackAsControls) {
  for (size_t i = 0; i < recorded_.size(); ++i)
    deliver({recorded_[i]}, double(i), *host_.sim().aircraft());
  const std::string& last = recorded_.back();
  char flaps_a_step_up[16];
  std::snprintf(flaps_a_step_up, sizeof flaps_a_step_up, "%.3f",
                (std::lround(field(recorded_.size() - 1, "/controls/flight/flaps") * 4) - 1) / 4.0);
  struct Case {
    const char* what;
    uint32_t event, value;
    const char* node;
    std::string expected;
  } cases[] = {
      {"gear up in flight", 0x1021F, 0, "/controls/gear/gear-down", "0"},
      {"flaps a step up", 0x100DF, 0, "/controls/flight/flaps", flaps_a_step_up},
      {"engine 1 full thrust", 0x1011C, 16384, "/controls/engines/engine[0]/throttle", "1.000"},
      {"NAV 1 stays where FlightGear has it", 0x1011C, 8192,
       "/instrumentation/nav[0]/frequencies/selected-mhz",
       testing_support::line_field(last, state_,
                                   "/instrumentation/nav[0]/frequencies/selected-mhz")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.sim().trigger_key_event(c.event, c.value);
    std::string sent = flightgear_.take();
    ASSERT_FALSE(sent.empty()) << "no controls line";
    EXPECT_EQ(control(sent, c.node), c.expected) << sent;
  }
}

}  // namespace
