// The console on a desk of two monitors, driven from outside: where the hotkey opens it for each
// choice of monitor, how a place that no monitor shows comes back, and where its popups go. Runs
// on a display of its own (tools/two-monitor-display.sh) that shows Wine a 1280x1024 primary with
// a 1024x768 monitor to its left, at negative coordinates.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/AppDriver.h"

namespace kvx::test {
namespace {

struct Monitor {
  RECT bounds;
  RECT work;
  bool primary;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoA(monitor, &info);
  reinterpret_cast<std::vector<Monitor>*>(data)->push_back(
      {info.rcMonitor, info.rcWork, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return TRUE;
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Runs a Linux program, as Wine starts one, and waits for it to end.
void RunHostProgram(std::string line) {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(
      CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << line;
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

class Monitors2 : public App {
 protected:
  void SetUp() override {
    App::SetUp();
    const std::vector<Monitor> monitors = Monitors();
    ASSERT_EQ(monitors.size(), 2u) << "this display shows one monitor: run the program with "
                                      "tools/two-monitor-display.sh";
    for (const Monitor& m : monitors) (m.primary ? primary : left) = m;
    ASSERT_TRUE(primary.primary);
    ASSERT_EQ(left.bounds.right, 0) << Text(left.bounds);
    ASSERT_LT(left.bounds.right - left.bounds.left, primary.bounds.right - primary.bounds.left);
  }

  // The mouse pointer moved by the X server's test extension, as a user's mouse moves it. X
  // counts from the virtual screen's top-left corner.
  static void MovePointer(int x, int y) {
    const int rootX = x - GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int rootY = y - GetSystemMetrics(SM_YVIRTUALSCREEN);
    RunHostProgram("/usr/bin/xdotool mousemove --sync " + std::to_string(rootX) + " " +
                   std::to_string(rootY));
    ASSERT_TRUE(WaitFor([&] {
      POINT p{};
      GetCursorPos(&p);
      return p.x == x && p.y == y;
    })) << "the pointer did not reach "
        << x << "," << y;
    // Wine answers GetCursorPos from the server's copy for 100 ms after the pointer last changed
    // there, and this program's question need not have updated that copy: set it, so the launcher
    // asks the place the pointer is at.
    ASSERT_TRUE(SetCursorPos(x, y));
  }
  void PointerOn(const Monitor& m) {
    MovePointer((m.bounds.left + m.bounds.right) / 2, (m.bounds.top + m.bounds.bottom) / 2);
  }

  // A console of the default size centred in `area`: half its width, 19 pixels high.
  static RECT Centred(const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    const int width = w / 2;
    const int left = area.left + w / 2 - width / 2, top = area.top + h / 2 - 19 / 2;
    return {left, top, left + width, top + 19};
  }

  Running& StartWith(const std::string& show) {
    dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n" + show);
    return Start("");
  }

  Monitor primary{};
  Monitor left{};
};

// A key let go in the input field, as after each key the user types.
void KeyUp(HWND console, WPARAM key) {
  SendMessageA(EditOf(console), WM_KEYUP, key, 0xC0000001);
}

void ExpectAt(HWND console, const RECT& expected, const char* what) {
  const RECT r = RectOf(console);
  EXPECT_TRUE(EqualRect(&r, &expected)) << what << ": " << Text(r) << ", not " << Text(expected);
}

TEST_F(Monitors2, OnThePointersMonitorWithinItsWorkArea) {
  Running& r = StartWith("Monitor=1\r\n");
  PointerOn(left);
  ShowByHotKey(r.console);
  ExpectAt(r.console, Centred(left.work), "pointer on the left monitor");
  // The pointer moves to the primary; the next hotkey follows it.
  PointerOn(primary);
  ShowByHotKey(r.console);
  ExpectAt(r.console, Centred(primary.work), "pointer on the primary");
  PointerOn(left);
  ShowByHotKey(r.console);
  ExpectAt(r.console, Centred(left.work), "pointer back on the left monitor");
  Close(r);
}

TEST_F(Monitors2, OnThePrimaryByDefaultWhereverThePointerIs) {
  Running& r = StartWith("");
  PointerOn(left);
  ShowByHotKey(r.console);
  ExpectAt(r.console, Centred(primary.bounds), "the screen's centre");
  Close(r);
}

TEST_F(Monitors2, OnTheMonitorOfTheActiveWindow) {
  Running& r = StartWith("Monitor=2\r\n");
  PointerOn(primary);
  const HWND other =
      CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW, left.bounds.left + 100,
                      100, 400, 300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ShowWindow(other, SW_SHOW);
  SetForegroundWindow(other);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other; }));
  ShowByHotKey(r.console);
  ExpectAt(r.console, Centred(left.work), "the other program on the left monitor");

  // The same program moved to the primary, and in front again.
  SetWindowPos(other, nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(other);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other; }));
  ShowByHotKey(r.console);
  ExpectAt(r.console, Centred(primary.work), "the other program on the primary");
  DestroyWindow(other);
  Close(r);
}

TEST_F(Monitors2, APlaceFarOutsideOpensInsideAndStaysTheUsers) {
  struct Case {
    const char* place;
    int x, y;  // where the 640 x 19 console shows
  };
  const int width = (primary.bounds.right - primary.bounds.left) / 2;
  const Case cases[] = {
      {"ConsoleX=5000\r\nConsoleY=3000", primary.work.right - width, primary.work.bottom - 19},
      {"ConsoleX=-4000\r\nConsoleY=200", left.work.left, 200},
      {"ConsoleX=300\r\nConsoleY=-2000", 300, primary.work.top},
  };
  for (const Case& c : cases) {
    Running& r =
        StartWith("CenterScreenX=0\r\nCenterScreenY=0\r\n" + std::string(c.place) + "\r\n");
    ShowByHotKey(r.console);
    ExpectAt(r.console, {c.x, c.y, c.x + width, c.y + 19}, c.place);
    // Typing ends with key releases, which store the console's place only once it was moved.
    Type(r.console, "x");
    KeyUp(r.console, 'X');
    Key(r.console, VK_ESCAPE);
    ASSERT_TRUE(WaitVisible(r.console, false));
    Close(r);
    EXPECT_NE(dir.Read("Korvex.ini").find(c.place), std::string::npos)
        << c.place << " was not kept:\n"
        << dir.Read("Korvex.ini");
  }
}

TEST_F(Monitors2, AMovedConsoleComesBackToItsSpotOnTheMonitorItOpensOn) {
  Running& r =
      StartWith("Monitor=1\r\nCenterScreenX=0\r\nCenterScreenY=0\r\nConsoleX=0\r\nConsoleY=0\r\n");
  PointerOn(left);
  ShowByHotKey(r.console);
  ExpectAt(r.console, {left.work.left, left.work.top, left.work.left + 512, left.work.top + 19},
           "the stored place on the left monitor");
  // The user drags it, then a key goes up in it: its place within the left monitor is kept.
  SetWindowPos(r.console, nullptr, left.work.left + 124, left.work.top + 100, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  KeyUp(r.console, 'A');
  Key(r.console, VK_ESCAPE);
  ASSERT_TRUE(WaitVisible(r.console, false));
  PointerOn(primary);
  ShowByHotKey(r.console);
  ExpectAt(r.console,
           {primary.work.left + 124, primary.work.top + 100, primary.work.left + 124 + 640,
            primary.work.top + 119},
           "the same spot on the primary");
  Close(r);
  const std::string settings = dir.Read("Korvex.ini");
  EXPECT_NE(settings.find("ConsoleX=124\r\nConsoleY=100\r\n"), std::string::npos) << settings;
}

// Alt+Down as the keyboard delivers it: a system key with Alt in its context bit.
void AltDown(HWND console) {
  SendMessageA(EditOf(console), WM_SYSKEYDOWN, VK_DOWN, 1 | (1 << 29));
}

TEST_F(Monitors2, TheDropdownTurnsAtTheBottomOfTheConsolesMonitor) {
  // 720 pixels down the left monitor, which is 768 high, the list of three lines (59 pixels) has
  // no room below the console; on the primary, 1024 high, it would.
  dir.Write("History.ini", "one\r\ntwo\r\nthree\r\n");
  Running& r = StartWith(
      "Monitor=1\r\nCenterScreenX=0\r\nCenterScreenY=0\r\nConsoleX=100\r\nConsoleY=720\r\n"
      "ConsoleWidthPercent=0\r\nConsoleWidth=400\r\nConsoleHeight=21\r\n");
  PointerOn(left);
  ShowByHotKey(r.console);
  const RECT console = RectOf(r.console);
  ASSERT_EQ(console.top, left.work.top + 720) << Text(console);
  AltDown(r.console);
  HWND list = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    list = FindProcessWindow(r.pi.dwProcessId, "TfrmTypeDropDown");
    return list && IsWindowVisible(list);
  }));
  const RECT d = RectOf(list);
  EXPECT_EQ(d.bottom, console.top) << Text(d);
  EXPECT_EQ(d.left, console.left) << Text(d);
  EXPECT_TRUE(Inside(d, left.bounds)) << Text(d);
  Close(r);
}

TEST_F(Monitors2, ADisplayChangeBringsAShownConsoleBackIntoSight) {
  Running& r = StartWith("");
  ShowByHotKey(r.console);
  const RECT before = RectOf(r.console);
  // Where no monitor shows it, as after a monitor was unplugged.
  SetWindowPos(r.console, nullptr, 5000, 3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(RectOf(r.console).left, 5000);
  DWORD_PTR result = 0;
  SendMessageTimeoutA(r.console, WM_DISPLAYCHANGE, 32, MAKELPARAM(2304, 1024), SMTO_NORMAL, 10000,
                      &result);
  const int width = before.right - before.left;
  ExpectAt(r.console,
           {primary.work.right - width, primary.work.bottom - 19, primary.work.right,
            primary.work.bottom},
           "the nearest corner of the primary");
  Close(r);
}

}  // namespace
}  // namespace kvx::test
