// Keys and the mouse as the user's hands give them: xdotool, a Linux program, activates a managed
// window's X window and types or moves the pointer through the X server's test extension. Such
// input passes through the program's message loop and a dialog's own key handling (Tab, Enter,
// Esc, mnemonics), which keys posted to a control bypass.
#pragma once

#include <windows.h>

#include <string>

namespace kvx::test {

class RealInput {
 public:
  // Activates the top-level window and waits until it is the foreground window.
  explicit RealInput(HWND window);
  // The window is (again) the foreground window, activated as a user's click activates it.
  bool Activate();
  // Activates the window and presses keys by xdotool's names in it, one after the other ("Tab",
  // "shift+Tab", "ctrl+Next", "Delete Return"). Returns when they are pressed; the program may
  // still be handling them.
  void Keys(const std::string& keys) const;
  // Puts the pointer on a window (a control of another process), at that fraction of its width
  // and height, and leaves it there.
  void PointAt(HWND control, double across = 0.5, double down = 0.5) const;

 private:
  HWND window_;
  std::string xWindow_;
};

// Runs an xdotool command line ("mousedown 1") and waits for its end; false when it failed or
// took longer than 10 seconds.
bool RunXdotool(const std::string& arguments);

}  // namespace kvx::test
