#include "platform/win32/Win32Window.h"

#include <new>

#include "platform/CaughtErrors.h"
#include "platform/win32/WideText.h"

namespace kvx {
namespace {

// One per subclassed control, allocated by Subclass and deleted by SubclassProc at WM_NCDESTROY.
struct Subclassed {
  SubclassHandler handler;
  void* receiver;
  WNDPROC original;
  ProcChars chars;
};

// In the user data, which the system's control classes leave to the program: a window property
// would cost a round trip to Wine's server on every message, and the console's field takes a
// dozen messages a keystroke.
Subclassed* SubclassOf(HWND control) {
  return reinterpret_cast<Subclassed*>(GetWindowLongPtrW(control, GWLP_USERDATA));
}

// The old procedure may be a handle that only CallWindowProc understands, so it is never called
// directly. The A or W form has to match the one that installed the subclass.
LRESULT CallProc(WNDPROC proc, ProcChars chars, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return chars == ProcChars::Wide ? CallWindowProcW(proc, hwnd, msg, wp, lp)
                                  : CallWindowProcA(proc, hwnd, msg, wp, lp);
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  Subclassed* s = SubclassOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    const Subclassed last = *s;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    delete s;
    if (last.chars == ProcChars::Wide) {
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(last.original));
    } else {
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(last.original));
    }
    return CallProc(last.original, last.chars, hwnd, msg, wp, lp);
  }
  try {
    return s->handler(s->receiver, hwnd, msg, wp, lp);
  } catch (...) {
    ReportCaught("handling a message of one of its controls");
    return 0;
  }
}

}  // namespace

bool Subclass(HWND control, SubclassHandler handler, void* receiver, ProcChars chars) {
  if (!control || SubclassOf(control)) return false;
  auto* s = new (std::nothrow) Subclassed{handler, receiver, nullptr, chars};
  if (!s) return false;
  SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
  const auto proc = reinterpret_cast<LONG_PTR>(&SubclassProc);
  s->original = reinterpret_cast<WNDPROC>(chars == ProcChars::Wide
                                              ? SetWindowLongPtrW(control, GWLP_WNDPROC, proc)
                                              : SetWindowLongPtrA(control, GWLP_WNDPROC, proc));
  return true;
}

LRESULT CallOriginal(HWND control, UINT msg, WPARAM wp, LPARAM lp) {
  const Subclassed* s = SubclassOf(control);
  if (!s) return DefWindowProcW(control, msg, wp, lp);
  return CallProc(s->original, s->chars, control, msg, wp, lp);
}

HWND Win32Window::CreateRouted(DWORD exStyle, const char* className, const char* title, DWORD style,
                               int x, int y, int width, int height, HWND owner, HINSTANCE instance,
                               HBRUSH background) {
  const std::wstring wideClass = Wide(className), wideTitle = Wide(title ? title : "");
  WNDCLASSW wc{};
  if (!GetClassInfoW(instance, wideClass.c_str(), &wc)) {
    wc.lpfnWndProc = Route;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = background;
    wc.lpszClassName = wideClass.c_str();
    if (!RegisterClassW(&wc)) return nullptr;
  }
  // The base's own address: a class with several bases would hand over another one with `this`.
  Win32Window* receiver = this;
  hwnd_ = CreateWindowExW(exStyle, wideClass.c_str(), wideTitle.c_str(), style, x, y, width, height,
                          owner, nullptr, instance, receiver);
  return hwnd_;
}

LRESULT CALLBACK Win32Window::Route(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  if (msg == WM_NCCREATE) {
    auto* created = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    created->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    try {
      self->OnDestroyed();
    } catch (...) {
      ReportCaught("closing one of its windows");
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  try {
    return self->OnMessage(msg, wp, lp);
  } catch (...) {
    ReportCaught("handling a message of one of its windows");
    return 0;
  }
}

RECT MonitorBoundsOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
    return info.rcMonitor;
  }
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace kvx
