// A window whose messages go to the C++ object that made it. The object hands itself over at
// creation and every message then reaches OnMessage; no exception crosses into the system.
#pragma once

#include <windows.h>

namespace kvx {

class Win32Window {
 public:
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND Handle() const { return hwnd_; }
  bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
  // Destroys the window, if there is one; a later use may create it anew.
  void Destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
  }

 protected:
  Win32Window() = default;
  ~Win32Window() = default;

  // The window procedure to register for the window's class.
  static LRESULT CALLBACK Route(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  // CreateWindowExW with this object as the receiver of the window's messages; the title is
  // UTF-8. The class is registered, as a wide one, on first use, with the arrow cursor and
  // `background` (none: the window paints).
  HWND CreateRouted(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND owner, HINSTANCE instance,
                    HBRUSH background = nullptr);

  virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) = 0;
  // After the system destroyed the window, also when its owner took it along.
  virtual void OnDestroyed() {}

  HWND hwnd_ = nullptr;
};

// How the subclass procedure is installed: as a wide one, the control hands its texts out as wide
// text to whoever asks, in this process or another, and takes typed characters whole.
enum class ProcChars { Ansi, Wide };

// Receives a subclassed control's messages first; what it does not answer alone it passes on with
// CallOriginal.
using SubclassHandler = LRESULT (*)(void* receiver, HWND control, UINT msg, WPARAM wp, LPARAM lp);

// Gives `control`'s messages to `handler` first, keeping the procedure it had; as in Route, no
// exception crosses into the system. The old procedure comes back when the control is destroyed;
// `receiver` must live until then.
bool Subclass(HWND control, SubclassHandler handler, void* receiver,
              ProcChars chars = ProcChars::Wide);

// The same with a member function of `receiver`: Subclass<&T::OnControlMessage>(control, *this).
template <auto Member, class T>
bool Subclass(HWND control, T& receiver, ProcChars chars = ProcChars::Wide) {
  return Subclass(
      control,
      [](void* r, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        return (static_cast<T*>(r)->*Member)(hwnd, msg, wp, lp);
      },
      &receiver, chars);
}

// A subclassed control's own handling of a message: the procedure it had before.
LRESULT CallOriginal(HWND control, UINT msg, WPARAM wp, LPARAM lp);

// The whole monitor a window is on: the one it overlaps most, else the nearest.
RECT MonitorBoundsOf(HWND window);

}  // namespace kvx
