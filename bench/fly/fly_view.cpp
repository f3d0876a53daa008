// What the live windows show and where, worked out without a window: each
// window's place on the screen, the gauge under a point, the status line.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/fly/fly.h"

namespace panelbench {

namespace {

size_t index_of(const LoadedPanel& panel, const PanelWindow& window) {
  return size_t(&window - panel.config.windows.data());
}

// The offset of a box of `size` placed at a grid place (0, 1, 2 across) of
// a screen side.
int grid_offset(int place, int screen, int size) { return place * (screen - size) / 2; }

}  // namespace

const PanelWindow& main_window(const LoadedPanel& panel) {
  for (const PanelWindow& w : panel.config.windows)
    if (w.ident == 0u) return w;
  if (panel.config.windows.empty()) throw BenchError(panel.config.path + ": no window to show");
  return panel.config.windows.front();
}

WindowPlace window_place(const LoadedPanel& panel, const PanelWindow& window, double main_scale,
                         ScreenBox screen) {
  size_t index = index_of(panel, window);
  auto [width, height] = panel.sizes[index];
  const WindowLayout& layout = panel.layouts[index];
  WindowPlace place;
  place.scale = main_scale;
  // The picture keeps its aspect inside the fractions of the screen given.
  if (layout.size && width > 0 && height > 0)
    place.scale =
        std::min(layout.size->first * screen.w / width, layout.size->second * screen.h / height);
  place.box.w = std::max(1, int(std::ceil(width * place.scale)));
  place.box.h = std::max(1, int(std::ceil(height * place.scale)));
  place.box.x = screen.x;
  place.box.y = screen.y;
  if (layout.pos) {
    place.box.x += int(std::lround(layout.pos->first * screen.w));
    place.box.y += int(std::lround(layout.pos->second * screen.h));
  } else if (layout.position) {
    place.box.x += grid_offset(*layout.position % 3, screen.w, place.box.w);
    place.box.y += grid_offset(*layout.position / 3, screen.h, place.box.h);
  }
  return place;
}

GaugePoint point_on(const PanelPlacement& where, double scale, double x, double y) {
  PIXPOINT natural = where.placement->size();
  double across = natural.x > 0 ? natural.x / where.w : 1;
  double down = natural.y > 0 ? natural.y / where.h : 1;
  return {&where, int(std::floor((x / scale - where.x) * across)),
          int(std::floor((y / scale - where.y) * down))};
}

std::optional<GaugePoint> gauge_under(const LoadedPanel& panel, const PanelWindow& window,
                                      double scale, double x, double y) {
  double ux = x / scale, uy = y / scale;
  for (auto p = panel.placements.rbegin(); p != panel.placements.rend(); ++p)
    if (p->window == &window && p->placement->installed() && ux >= p->x && uy >= p->y &&
        ux < p->x + p->w && uy < p->y + p->h)
      return point_on(*p, scale, x, y);
  return std::nullopt;
}

std::string status_text(const FlyStatus& status) {
  char head[96];
  std::snprintf(head, sizeof head, "t %.1f s  %.0f fps", status.sim_seconds,
                status.frames_per_second);
  std::string text = head;
  if (!status.aircraft.empty()) text += "  " + status.aircraft;
  if (status.paused) text += "  PAUSED";
  if (!status.link.empty()) text.append("  ").append(status.link);
  for (size_t i = 0; i < status.last_events.size(); ++i) {
    const KeyEvent& e = status.last_events[i];
    const char* name = key_event_name(e.id);
    char event[64];
    if (name)
      std::snprintf(event, sizeof event, "%s", name);
    else
      std::snprintf(event, sizeof event, "0x%X", e.id);
    text += i == 0 ? "  | " : ", ";
    text += event;
    // Appended piece by piece: GCC 12 at -O3 takes `" " + std::string` for an
    // overlapping copy (a false -Wrestrict).
    if (int engine = key_event_engine(e.id)) text.append(" ").append(std::to_string(engine));
    if (e.value) text.append(" (").append(std::to_string(int32_t(e.value))).append(")");
  }
  return text;
}

std::string tooltip_text(const Placement& placement, uint32_t help_id) {
  return std::string(placement.name()) + ": help " + std::to_string(help_id);
}

}  // namespace panelbench
