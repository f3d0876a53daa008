// The live windows' loop: events in, gauge frames at the simulator's rate in
// real time, windows opened and closed as the simulator's panel windows
// are, pictures out.
#include "bench/fly/fly.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>

#include "bench/flightgear/flightgear_link.h"
#include "bench/fly/fly_audio.h"
#include "bench/fly/fly_keys.h"
#include "bench/fly/fly_screen.h"
#include "bench/render/window_renderer.h"

namespace panelbench {

namespace {

constexpr double kHoverSeconds = 0.6;  // still this long over an area: its tooltip
constexpr double kMostBehind = 0.5;    // a slower machine drops gauge frames beyond this
constexpr size_t kStatusEvents = 4;
constexpr int kMostPollMs = 5;  // input is looked at at least this often
constexpr uint32_t EVENT_CLOSE_PANEL_WINDOW = 0x103CC;

double now_seconds() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// SDL's video, from the first window to the last.
struct VideoSession {
  VideoSession() {
    // Pictures go to the window's own surface: no renderer behind it, which
    // would make SDL make each window anew for it at its first picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw BenchError(std::string("no screen for the window: ") + SDL_GetError());
    // Without a display SDL falls back on a screen nobody sees; only a user
    // who names it (SDL_VIDEODRIVER) gets it.
    const char* current = SDL_GetCurrentVideoDriver();
    std::string driver = current ? current : "";
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(chosen && driver == chosen)) {
      SDL_Quit();
      throw BenchError(
          "no screen for the window: no X server or Wayland display (DISPLAY, "
          "WAYLAND_DISPLAY)");
    }
  }
  ~VideoSession() { SDL_Quit(); }
};

struct LiveWindow {
  const PanelWindow* panel_window = nullptr;
  SDL_Window* sdl = nullptr;
  WindowPlace place;
  bool dirty = true;
  std::unique_ptr<WindowRenderer> renderer;  // keeps the picture between frames
};

// The aircraft the flight starts with: the state named, else none; under
// FlightGear the state named or a cold and dark one, whose state lines then
// move it instead of the bench's own model.
std::optional<AircraftState> starting_state(const FlyOptions& options) {
  if (options.aircraft.empty() && !options.flightgear) return std::nullopt;
  std::string name = options.aircraft.empty() ? "cold-and-dark" : options.aircraft;
  std::optional<AircraftState> state = aircraft_state(name);
  if (!state)
    throw BenchError("--aircraft: no state '" + name + "' (" + aircraft_state_names() + ")");
  if (options.flightgear) state->outside.emplace();
  return state;
}

// The link to FlightGear when asked for: the controls go to the port above
// the one listened on.
std::unique_ptr<FlightGearLink> flightgear_link(const FlyOptions& options) {
  if (!options.flightgear) return nullptr;
  UdpAddress listen = udp_address(*options.flightgear);
  UdpAddress controls{listen.host, uint16_t(listen.port + 1)};
  auto link = std::make_unique<FlightGearLink>(listen, controls);
  std::printf("fly: FlightGear state lines on %s, controls to %s\n", listen.text().c_str(),
              controls.text().c_str());
  std::fflush(stdout);
  return link;
}

// The host and the panel loaded into it; made anew by a reload.
struct Cockpit {
  Host host;
  LoadedPanel panel;
};

class Flight {
 public:
  explicit Flight(const FlyOptions& options)
      : options_(options), flightgear_(flightgear_link(options)) {
    load(nullptr);
    open_main();
  }
  ~Flight() {
    for (LiveWindow& w : windows_) SDL_DestroyWindow(w.sdl);
  }
  void run();

 private:
  Host& host() { return cockpit_->host; }
  const LoadedPanel& panel() const { return cockpit_->panel; }
  void load(const AircraftState* carried);
  void open_main();
  void sync_windows();
  LiveWindow* window_of(uint32_t sdl_id);
  void handle(const SDL_Event& e);
  void window_event(const SDL_WindowEvent& e);
  void key(const SDL_KeyboardEvent& e);
  void bench_key(BenchKey key);
  void button(const SDL_MouseButtonEvent& e);
  void motion(const SDL_MouseMotionEvent& e);
  void wheel(const SDL_MouseWheelEvent& e);
  void run_gauges();
  void one_frame();
  void hover();
  void draw();
  void screenshot();
  void reload();
  void mark_all_dirty() {
    for (LiveWindow& w : windows_) w.dirty = true;
  }

  FlyOptions options_;
  // Before the screen (a bad address is told first) and the cockpit (it
  // outlives the cockpit's key events).
  std::unique_ptr<FlightGearLink> flightgear_;
  VideoSession video_;
  std::unique_ptr<Cockpit> cockpit_;
  std::vector<LiveWindow> windows_;  // the main window first
  Cursors cursors_;
  FlyAudio audio_;  // after the cockpit: goes first
  double main_scale_ = 1;
  bool paused_ = false, overlay_ = true, quit_ = false;
  double last_tick_ = 0, owed_ = 0;
  std::deque<KeyEvent> last_events_;
  // The pointer standing still: since when, where; a tooltip once shown.
  struct Hover {
    uint32_t window = 0;
    int x = 0, y = 0;
    double since = 0;
    bool asked = true;
  } hover_;
  std::optional<Tooltip> tooltip_;
  uint32_t tooltip_window_ = 0;
  // Where the left button went down, and in which window.
  const PanelPlacement* pressed_ = nullptr;
  uint32_t pressed_window_ = 0;
  int drawn_ = 0, screenshots_ = 0;
  double fps_ = 0, fps_since_ = 0;
};

void Flight::load(const AircraftState* carried) {
  cockpit_ = std::make_unique<Cockpit>();
  std::optional<AircraftState> state = carried ? *carried : starting_state(options_);
  if (state) host().sim().start_aircraft(*state);
  if (flightgear_) flightgear_->attach(host().sim());
  cockpit_->panel = load_panel(host(), options_.panel_path, options_.gauges_dir);
  for (const std::string& warning : panel().config.warnings)
    std::fprintf(stderr, "panelbench: %s\n", warning.c_str());
  audio_.follow(host());
}

void Flight::open_main() {
  const PanelWindow& main = main_window(panel());
  auto [width, height] = panel().sizes[size_t(&main - panel().config.windows.data())];
  if (!(width > 0 && height > 0)) throw BenchError("[" + main.section + "] has no size to show");
  SDL_Rect usable{0, 0, int(width), int(height)};
  SDL_GetDisplayUsableBounds(0, &usable);
  main_scale_ = options_.scale.value_or(std::min({1.0, usable.w / width, usable.h / height}));
  WindowPlace place{
      {0, 0, int(std::ceil(width * main_scale_)), int(std::ceil(height * main_scale_))},
      main_scale_};
  std::string title = main.title.empty() ? main.section : main.title;
  SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     place.box.w, place.box.h, SDL_WINDOW_SHOWN);
  if (!sdl) throw BenchError(std::string("cannot open the window: ") + SDL_GetError());
  windows_.push_back({&main, sdl, place, true,
                      std::make_unique<WindowRenderer>(host(), panel(), main, place.scale)});
  std::printf("fly: window \"%s\" open, %d x %d at scale %g\n", title.c_str(), place.box.w,
              place.box.h, main_scale_);
  std::fflush(stdout);
}

// Opens each window the simulator has open and closes each it has closed.
// A window without an ident opens when the configuration makes it visible.
void Flight::sync_windows() {
  ScreenBox screen;
  SDL_GetWindowPosition(windows_[0].sdl, &screen.x, &screen.y);
  screen.w = windows_[0].place.box.w;
  screen.h = windows_[0].place.box.h;
  for (const PanelWindow& w : panel().config.windows) {
    if (&w == windows_[0].panel_window) continue;
    bool open = w.ident ? host().sim().window_open(*w.ident) : w.visible;
    auto live = std::find_if(windows_.begin(), windows_.end(),
                             [&](const LiveWindow& l) { return l.panel_window == &w; });
    std::string title = w.title.empty() ? w.section : w.title;
    if (!open && live != windows_.end()) {
      SDL_DestroyWindow(live->sdl);
      windows_.erase(live);
      std::printf("fly: window \"%s\" closed\n", title.c_str());
    } else if (open && live == windows_.end()) {
      auto [width, height] = panel().sizes[size_t(&w - panel().config.windows.data())];
      if (!(width > 0 && height > 0)) continue;
      WindowPlace place = window_place(panel(), w, main_scale_, screen);
      SDL_Window* sdl = SDL_CreateWindow(title.c_str(), place.box.x, place.box.y, place.box.w,
                                         place.box.h, SDL_WINDOW_SHOWN);
      if (!sdl) throw BenchError(std::string("cannot open a window: ") + SDL_GetError());
      windows_.push_back({&w, sdl, place, true,
                          std::make_unique<WindowRenderer>(host(), panel(), w, place.scale)});
      std::printf("fly: window \"%s\" opened\n", title.c_str());
    } else {
      continue;
    }
    std::fflush(stdout);
    pressed_ = nullptr;  // a window gone may have held the press
    pressed_window_ = 0;
    host().release();
  }
}

LiveWindow* Flight::window_of(uint32_t sdl_id) {
  for (LiveWindow& w : windows_)
    if (SDL_GetWindowID(w.sdl) == sdl_id) return &w;
  return nullptr;
}

void Flight::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    case SDL_KEYDOWN: key(e.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: button(e.button); break;
    case SDL_MOUSEMOTION: motion(e.motion); break;
    case SDL_MOUSEWHEEL: wheel(e.wheel); break;
    default: break;
  }
}

void Flight::window_event(const SDL_WindowEvent& e) {
  LiveWindow* w = window_of(e.windowID);
  if (!w) return;
  if (e.event == SDL_WINDOWEVENT_CLOSE) {
    // The main window's close button ends the flight; another's closes it
    // as the simulator's would.
    if (w == &windows_[0])
      quit_ = true;
    else if (w->panel_window->ident)
      host().sim().trigger_key_event(EVENT_CLOSE_PANEL_WINDOW, *w->panel_window->ident);
  } else if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    w->dirty = true;
  } else if (e.event == SDL_WINDOWEVENT_LEAVE) {
    hover_.asked = true;
    if (tooltip_) w->dirty = true;
    tooltip_.reset();
  }
}

void Flight::key(const SDL_KeyboardEvent& e) {
  const FlyKey* row = fly_key(e.keysym.sym, e.keysym.mod);
  if (!row) return;
  if (row->action == KeyAction::bench) {
    if (!e.repeat) bench_key(BenchKey(row->argument));
    return;
  }
  press_key(host(), panel(), *row);
}

void Flight::bench_key(BenchKey key) {
  switch (key) {
    case BenchKey::pause:
      paused_ = !paused_;
      audio_.pause(paused_);
      break;
    case BenchKey::step:
      if (paused_) one_frame();
      break;
    case BenchKey::screenshot: screenshot(); break;
    case BenchKey::reload: reload(); break;
    case BenchKey::overlay: overlay_ = !overlay_; break;
    case BenchKey::quit: quit_ = true; break;
  }
  windows_[0].dirty = true;
}

void Flight::button(const SDL_MouseButtonEvent& e) {
  LiveWindow* w = window_of(e.windowID);
  if (!w) return;
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  hover_.asked = true;
  auto under = gauge_under(panel(), *w->panel_window, w->place.scale, e.x, e.y);
  if (e.button == SDL_BUTTON_LEFT && !down) {
    host().release();
    pressed_ = nullptr;
    pressed_window_ = 0;
  } else if (e.button == SDL_BUTTON_LEFT && under) {
    // An area that takes no click may take a drag: the first move presses it.
    pressed_ = under->where;
    pressed_window_ = e.windowID;
    host().press(*under->where->placement, under->x, under->y);
  } else if (e.button == SDL_BUTTON_RIGHT && down && under) {
    host().click(*under->where->placement, under->x, under->y, MOUSE_RIGHTSINGLE);
  }
}

void Flight::motion(const SDL_MouseMotionEvent& e) {
  LiveWindow* w = window_of(e.windowID);
  if (!w) return;
  if (pressed_ && pressed_window_ == e.windowID && (e.state & SDL_BUTTON_LMASK)) {
    GaugePoint at = point_on(*pressed_, w->place.scale, e.x, e.y);
    Placement& placement = *pressed_->placement;
    if (host().held_placement() == &placement)
      host().drag(at.x, at.y);
    else
      host().press(placement, at.x, at.y, MOUSE_LEFTDRAG);
    cursors_.show(CURSOR_GRAB);
    return;
  }
  auto under = gauge_under(panel(), *w->panel_window, w->place.scale, e.x, e.y);
  cursors_.show(under ? host().cursor_at(*under->where->placement, under->x, under->y)
                      : CURSOR_NONE);
  if (LiveWindow* shown = tooltip_ ? window_of(tooltip_window_) : nullptr) shown->dirty = true;
  tooltip_.reset();
  hover_ = {e.windowID, e.x, e.y, now_seconds(), false};
}

// A notch of the wheel over a stepping area (an up or down cursor) is one
// click of it.
void Flight::wheel(const SDL_MouseWheelEvent& e) {
  LiveWindow* w = window_of(e.windowID);
  if (!w) return;
  auto under = gauge_under(panel(), *w->panel_window, w->place.scale, hover_.x, hover_.y);
  if (!under) return;
  Placement& placement = *under->where->placement;
  uint32_t cursor = host().cursor_at(placement, under->x, under->y);
  if (cursor != CURSOR_UPARROW && cursor != CURSOR_DOWNARROW) return;
  for (int notch = 0; notch < std::abs(e.y); ++notch) host().click(placement, under->x, under->y);
}

void Flight::one_frame() {
  AircraftState* aircraft = host().sim().aircraft();
  if (flightgear_ && aircraft) flightgear_->receive(*aircraft, now_seconds());
  host().frame();
  // Nothing here reads the records of platform calls; a long flight keeps none.
  host().bench_platform().clear_calls();
  host().bench_platform().clear_text_draws();
  for (const KeyEvent& e : host().sim().key_events()) {
    last_events_.push_back(e);
    if (last_events_.size() > kStatusEvents) last_events_.pop_front();
  }
  host().sim().clear_key_events();
  mark_all_dirty();
}

// Gauge frames owed since the last look at the clock, at the simulator's
// gauge rate.
void Flight::run_gauges() {
  double now = now_seconds();
  double elapsed = now - last_tick_;
  last_tick_ = now;
  if (paused_) return;
  owed_ = std::min(owed_ + elapsed, kMostBehind);
  while (owed_ >= Host::kFramePeriod) {
    one_frame();
    owed_ -= Host::kFramePeriod;
  }
}

void Flight::hover() {
  if (hover_.asked || now_seconds() - hover_.since < kHoverSeconds) return;
  hover_.asked = true;
  LiveWindow* w = window_of(hover_.window);
  if (!w || pressed_) return;
  auto under = gauge_under(panel(), *w->panel_window, w->place.scale, hover_.x, hover_.y);
  if (!under) return;
  uint32_t help = host().tooltip_at(*under->where->placement, under->x, under->y);
  if (!help) return;
  tooltip_ = Tooltip{hover_.x, hover_.y, tooltip_text(*under->where->placement, help)};
  tooltip_window_ = hover_.window;
  w->dirty = true;
}

void Flight::draw() {
  double now = now_seconds();
  if (now - fps_since_ >= 1) {
    fps_ = drawn_ / (now - fps_since_);
    drawn_ = 0;
    fps_since_ = now;
  }
  FlyStatus status{
      host().time(),
      fps_,
      options_.aircraft,
      paused_,
      {last_events_.begin(), last_events_.end()},
      flightgear_ ? link_text(flightgear_->status(now), flightgear_->listen_address()) : ""};
  std::string line = status_text(status);
  for (LiveWindow& w : windows_) {
    if (!w.dirty) continue;
    w.dirty = false;
    bool main = &w == &windows_[0];
    cairo_surface_t* picture = w.renderer->frame();
    bool tooltip_here = tooltip_ && tooltip_window_ == SDL_GetWindowID(w.sdl);
    present(w.sdl, picture, main && overlay_ ? &line : nullptr,
            tooltip_here ? tooltip_ : std::nullopt);
    drawn_ += main;
  }
}

void Flight::screenshot() {
  ++screenshots_;
  for (const LiveWindow& w : windows_) {
    std::string file =
        "panelbench-fly-" + std::to_string(screenshots_) + "-" + w.panel_window->section + ".png";
    write_png(w.renderer->frame(), file);
    std::printf("fly: screenshot %s\n", file.c_str());
  }
  std::fflush(stdout);
}

// The modules and the panel loaded again, from the files as they are now;
// the aircraft flies on as it was.
void Flight::reload() {
  std::optional<AircraftState> aircraft;
  if (const AircraftState* a = host().sim().aircraft()) aircraft = *a;
  while (windows_.size() > 1) {
    SDL_DestroyWindow(windows_.back().sdl);
    windows_.pop_back();
  }
  pressed_ = nullptr;
  pressed_window_ = 0;
  tooltip_.reset();
  audio_.unfollow();
  windows_[0].renderer.reset();
  cockpit_.reset();
  load(aircraft ? &*aircraft : nullptr);
  windows_[0].panel_window = &main_window(panel());
  windows_[0].renderer = std::make_unique<WindowRenderer>(
      host(), panel(), *windows_[0].panel_window, windows_[0].place.scale);
  windows_[0].dirty = true;
  std::printf("fly: reloaded %s\n", options_.panel_path.c_str());
  std::fflush(stdout);
}

// Events are polled, never waited for: while SDL waits, an event that comes
// in makes it send a wake-up message to its newest window over a second X
// connection, and when that window is closed straight after (the overhead's
// toggle, the main window's close button) the X server may take the close
// first, and the message's BadWindow error ends the process through Xlib.
void Flight::run() {
  last_tick_ = fps_since_ = now_seconds();
  while (!quit_) {
    SDL_Event e;
    while (!quit_ && SDL_PollEvent(&e)) handle(e);
    if (quit_) break;
    run_gauges();
    sync_windows();
    hover();
    draw();
    double until_frame = std::max(0.0, Host::kFramePeriod - owed_);
    SDL_Delay(Uint32(std::clamp(int(until_frame * 1000), 1, kMostPollMs)));
  }
}

}  // namespace

int fly(const FlyOptions& options) {
  Flight flight(options);
  flight.run();
  return 0;
}

}  // namespace panelbench
