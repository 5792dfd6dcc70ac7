#include "console/SystemMonitors.h"

namespace kvx {
namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    reinterpret_cast<std::vector<MonitorArea>*>(data)->push_back(
        {EdgesOf(info.rcMonitor), EdgesOf(info.rcWork),
         (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

// The desktop behind all windows covers every monitor and tells nothing of where the user
// works; a minimised window has no place on any monitor.
bool TellsAPlace(HWND window) {
  if (!window || IsIconic(window) || window == GetShellWindow() || window == GetDesktopWindow()) {
    return false;
  }
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return lstrcmpW(name, L"Progman") != 0 && lstrcmpW(name, L"WorkerW") != 0;
}

}  // namespace

std::vector<MonitorArea> SystemMonitors() {
  std::vector<MonitorArea> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  if (monitors.empty()) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    monitors.push_back({{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                        EdgesOf(work),
                        true});
  }
  return monitors;
}

ShowContext CurrentShowContext(const std::vector<MonitorArea>& monitors, ConsoleMonitor mode) {
  ShowContext context;
  context.monitors = monitors;
  if (mode == ConsoleMonitor::Primary) return context;
  if (mode == ConsoleMonitor::ActiveWindow) {
    const HWND front = GetForegroundWindow();
    RECT r{};
    if (TellsAPlace(front) && GetWindowRect(front, &r)) {
      context.activeWindow = EdgesOf(r);
      return context;
    }
  }
  // Also reached in ActiveWindow mode when the foreground window tells no place or its rectangle
  // cannot be read.
  POINT pointer{};
  GetCursorPos(&pointer);
  context.pointer = {pointer.x, pointer.y};
  return context;
}

}  // namespace kvx
