#include "console/ConsolePlacement.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "settings/Settings.h"

namespace kvx {
namespace {

// 64-bit areas: a hand-edited size times a place far out can leave 32 bits.
using Area = long long;

// Farther than any monitor reaches; hand-edited places and sizes beyond it are taken as it, so
// that no sum of them leaves an int.
constexpr long long kFar = 1 << 24;

int Limited(long long value) {
  return static_cast<int>(std::clamp(value, -kFar, kFar));
}

Area Width(const ScreenEdges& r) {
  return std::max<Area>(0, static_cast<Area>(r.right) - r.left);
}
Area Height(const ScreenEdges& r) {
  return std::max<Area>(0, static_cast<Area>(r.bottom) - r.top);
}

Area Overlap(const ScreenEdges& a, const ScreenEdges& b) {
  const Area w = std::min<Area>(a.right, b.right) - std::max<Area>(a.left, b.left);
  const Area h = std::min<Area>(a.bottom, b.bottom) - std::max<Area>(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// The squared gap between two rectangles; 0 when they touch or overlap.
Area GapSquared(const ScreenEdges& a, const ScreenEdges& b) {
  const Area dx =
      std::max<Area>({0, static_cast<Area>(b.left) - a.right, static_cast<Area>(a.left) - b.right});
  const Area dy =
      std::max<Area>({0, static_cast<Area>(b.top) - a.bottom, static_cast<Area>(a.top) - b.bottom});
  return dx * dx + dy * dy;
}

// The area it overlaps most, else the nearest; `edges` picks the monitor's bounds or work area.
template <typename Edges>
std::size_t Nearest(std::span<const MonitorArea> monitors, const ScreenEdges& rect, Edges edges) {
  std::size_t best = 0;
  Area bestOverlap = 0;
  Area bestGap = std::numeric_limits<Area>::max();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const ScreenEdges& area = edges(monitors[i]);
    const Area overlap = Overlap(rect, area);
    const Area gap = overlap > 0 ? 0 : GapSquared(rect, area);
    if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && gap < bestGap)) {
      best = i;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  return best;
}

const ScreenEdges& BoundsOf(const MonitorArea& m) {
  return m.bounds;
}
const ScreenEdges& WorkOf(const MonitorArea& m) {
  return m.work;
}

// How much of `rect` the work areas show together. The rectangle is cut along every edge of an
// area into cells, each wholly inside or wholly outside every area, so monitors that report the
// same area (mirrored screens) count once.
Area VisibleArea(const ScreenEdges& rect, std::span<const MonitorArea> monitors) {
  std::vector<int> xs{rect.left, rect.right};
  std::vector<int> ys{rect.top, rect.bottom};
  for (const MonitorArea& m : monitors) {
    for (int x : {m.work.left, m.work.right}) {
      if (x > rect.left && x < rect.right) xs.push_back(x);
    }
    for (int y : {m.work.top, m.work.bottom}) {
      if (y > rect.top && y < rect.bottom) ys.push_back(y);
    }
  }
  std::ranges::sort(xs);
  std::ranges::sort(ys);
  Area shown = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const ScreenEdges cell{xs[i], ys[j], xs[i + 1], ys[j + 1]};
      const bool inside = std::ranges::any_of(monitors, [&](const MonitorArea& m) {
        return m.work.left <= cell.left && cell.right <= m.work.right && m.work.top <= cell.top &&
               cell.bottom <= m.work.bottom;
      });
      if (inside) shown += Width(cell) * Height(cell);
    }
  }
  return shown;
}

// The start of a span of `size` moved inside [low, high): its low end stays in sight when it does
// not fit.
int Inside(int start, int size, int low, int high) {
  const long long last = static_cast<long long>(high) - size;
  if (last < low) return low;
  return static_cast<int>(std::clamp<long long>(start, low, last));
}

}  // namespace

ConsoleMonitor ConsoleMonitorOf(int setting) {
  switch (setting) {
    case 1:
      return ConsoleMonitor::Pointer;
    case 2:
      return ConsoleMonitor::ActiveWindow;
    default:
      return ConsoleMonitor::Primary;
  }
}

std::size_t PrimaryMonitor(std::span<const MonitorArea> monitors) {
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (monitors[i].primary) return i;
  }
  return MonitorAtPoint(monitors, {0, 0});
}

std::size_t MonitorAtPoint(std::span<const MonitorArea> monitors, ScreenPoint point) {
  // A one-pixel rectangle: inside a monitor it overlaps only that one.
  return Nearest(monitors, {point.x, point.y, point.x + 1, point.y + 1}, BoundsOf);
}

std::size_t MonitorOfRect(std::span<const MonitorArea> monitors, const ScreenEdges& rect) {
  // An empty rectangle (a window of no size) is judged by its corner.
  const ScreenEdges probe{rect.left, rect.top, std::max(rect.right, rect.left + 1),
                          std::max(rect.bottom, rect.top + 1)};
  return Nearest(monitors, probe, BoundsOf);
}

std::size_t ChooseConsoleMonitor(ConsoleMonitor mode, const ShowContext& context) {
  switch (mode) {
    case ConsoleMonitor::Primary:
      break;
    case ConsoleMonitor::ActiveWindow:
      if (context.activeWindow) return MonitorOfRect(context.monitors, *context.activeWindow);
      [[fallthrough]];
    case ConsoleMonitor::Pointer:
      return MonitorAtPoint(context.monitors, context.pointer);
  }
  return PrimaryMonitor(context.monitors);
}

ConsolePlace PlaceConsoleOnMonitor(const TSettingsShow& show, ConsoleMonitor mode,
                                   const ShowContext& context) {
  ConsolePlace place;
  if (context.monitors.empty()) return place;
  place.monitor = ChooseConsoleMonitor(mode, context);
  const MonitorArea& monitor = context.monitors[place.monitor];
  const bool primary = mode == ConsoleMonitor::Primary;
  const ScreenEdges& frame = primary ? monitor.bounds : monitor.work;
  place.geometry =
      ComputeConsoleGeometry(show, static_cast<int>(Width(frame)), static_cast<int>(Height(frame)));
  ConsoleGeometry& g = place.geometry;
  g.width = Limited(g.width);
  g.height = Limited(g.height);
  g.left = Limited(static_cast<long long>(g.left) + frame.left);
  g.top = Limited(static_cast<long long>(g.top) + frame.top);

  const ScreenEdges rect{g.left, g.top, g.left + g.width, g.top + g.height};
  // On the primary the console may stay on any monitor the user moved it to; elsewhere it
  // belongs on the monitor chosen.
  const auto sight = primary ? context.monitors : context.monitors.subspan(place.monitor, 1);
  place.stored = {g.left - frame.left, g.top - frame.top};
  if (const auto moved = KeepInSight(rect, sight)) {
    g.left = moved->x;
    g.top = moved->y;
    place.rescued = true;
  }
  return place;
}

std::optional<ScreenPoint> KeepInSight(const ScreenEdges& rect,
                                       std::span<const MonitorArea> monitors) {
  if (monitors.empty()) return std::nullopt;
  const Area whole = Width(rect) * Height(rect);
  if (2 * VisibleArea(rect, monitors) >= whole && whole > 0) return std::nullopt;
  const ScreenEdges& work = monitors[Nearest(monitors, rect, WorkOf)].work;
  const int width = static_cast<int>(Width(rect));
  const int height = static_cast<int>(Height(rect));
  const ScreenPoint to{Inside(rect.left, width, work.left, work.right),
                       Inside(rect.top, height, work.top, work.bottom)};
  if (to.x == rect.left && to.y == rect.top) return std::nullopt;
  return to;
}

ScreenPoint StoredConsolePosition(ConsoleMonitor mode, const ScreenEdges& rect,
                                  std::span<const MonitorArea> monitors) {
  if (monitors.empty()) return {rect.left, rect.top};
  if (mode == ConsoleMonitor::Primary) {
    const ScreenEdges& screen = monitors[PrimaryMonitor(monitors)].bounds;
    return {rect.left - screen.left, rect.top - screen.top};
  }
  const ScreenEdges& work = monitors[MonitorOfRect(monitors, rect)].work;
  return {rect.left - work.left, rect.top - work.top};
}

}  // namespace kvx
