// Where the console shows when there are several monitors: on the primary, on the one holding the
// mouse pointer or on the one of the window the user works in; where within that monitor; and
// never where no monitor shows it. The Win32 side only reports the monitors, the pointer and the
// foreground window.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "console/ConsoleModel.h"

namespace kvx {

struct TSettingsShow;

// One monitor, in virtual-screen coordinates: the primary's top-left corner is 0,0, so a monitor
// left of or above it has negative coordinates.
struct MonitorArea {
  ScreenEdges bounds;  // the whole monitor
  ScreenEdges work;    // less the taskbar and the bars docked to its edges
  bool primary = false;
};

// Show/Monitor.
enum class ConsoleMonitor {
  Primary,       // 0, and any value the program does not know
  Pointer,       // 1: the monitor holding the mouse pointer
  ActiveWindow,  // 2: the monitor of the window that had the foreground
};
ConsoleMonitor ConsoleMonitorOf(int setting);

// What the system says when the console is placed.
struct ShowContext {
  std::span<const MonitorArea> monitors;  // the console is placed only when there is one
  ScreenPoint pointer;
  // The foreground window's rectangle; none when no window of a program has the foreground.
  std::optional<ScreenEdges> activeWindow;
};

// The primary monitor: the one marked so, else the one holding 0,0, else the first.
std::size_t PrimaryMonitor(std::span<const MonitorArea> monitors);
// The monitor holding the point, else the nearest one.
std::size_t MonitorAtPoint(std::span<const MonitorArea> monitors, ScreenPoint point);
// The monitor a rectangle overlaps most, else the nearest one; ties go to the earlier monitor.
std::size_t MonitorOfRect(std::span<const MonitorArea> monitors, const ScreenEdges& rect);
// The monitor the setting asks for. Without a foreground window the pointer tells where the user
// is.
std::size_t ChooseConsoleMonitor(ConsoleMonitor mode, const ShowContext& context);

struct ConsolePlace {
  ConsoleGeometry geometry;
  std::size_t monitor = 0;  // the monitor chosen
  bool rescued = false;     // its own place would have been out of sight
  // This place as Show/ConsoleX and Show/ConsoleY hold it: what a key release in the console
  // stores while the console has not moved (unless it was rescued: then the stored place stays).
  ScreenPoint stored;
};

// Size and place of the console. On the primary (mode 0) every rule stays as it always was: the
// width in percent of the screen's, centred on the screen, a stored place in screen coordinates.
// On the pointer's or the active window's monitor the same rules apply within that monitor's
// work area, and a stored place counts from its top-left corner. Either way a console that would
// be more than half out of sight (of every monitor on the primary, of its own monitor otherwise)
// is pulled inside the nearest one.
ConsolePlace PlaceConsoleOnMonitor(const TSettingsShow& show, ConsoleMonitor mode,
                                   const ShowContext& context);

// Where a window at `rect` must go to be seen: none when at least half of it lies within the
// monitors' work areas; otherwise the nearest place inside the work area nearest to it (its
// top-left corner kept in sight when it is larger than that area).
std::optional<ScreenPoint> KeepInSight(const ScreenEdges& rect,
                                       std::span<const MonitorArea> monitors);

// The Show/ConsoleX and Show/ConsoleY a console at `rect` stores: on the primary its place on the
// screen, otherwise its place within the work area of the monitor it is on now.
ScreenPoint StoredConsolePosition(ConsoleMonitor mode, const ScreenEdges& rect,
                                  std::span<const MonitorArea> monitors);

}  // namespace kvx
