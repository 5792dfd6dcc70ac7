// The monitors, the mouse pointer and the foreground window as the system reports them, for the
// console's placement rules.
#pragma once

#include <windows.h>

#include <vector>

#include "console/ConsolePlacement.h"

namespace kvx {

// Every monitor of the desktop; at least the primary screen.
std::vector<MonitorArea> SystemMonitors();

// What the mode needs to know now (where the pointer is, which window has the foreground), over
// `monitors`, which must outlive the result. Each ask is a round trip to the window system under
// Wine: the primary asks nothing more.
ShowContext CurrentShowContext(const std::vector<MonitorArea>& monitors, ConsoleMonitor mode);

inline ScreenEdges EdgesOf(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace kvx
