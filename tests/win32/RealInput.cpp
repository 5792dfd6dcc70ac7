#include "win32/RealInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "win32/AppDriver.h"

namespace kvx::test {
namespace {

std::string XWindowOf(HWND window) {
  const auto x = reinterpret_cast<std::uintptr_t>(GetPropA(window, "__wine_x11_whole_window"));
  EXPECT_NE(x, 0u) << "no X window behind the window";
  return std::to_string(x);
}

std::string WindowsPath(std::string unixPath) {
  std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
  return "Z:" + unixPath;
}

}  // namespace

bool RunXdotool(const std::string& arguments) {
  // Wine gives no handle to wait for a Linux program's end: a shell around it leaves its exit
  // status in a file, written under another name and renamed when complete.
  // Wine numbers the processes of each prefix alike: the counter's start tells apart the test
  // programs of runs in other prefixes at the same time.
  static int calls = 0;
  static const std::string run = [] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(now.QuadPart);
  }();
  const std::string done = "/tmp/korvex-xdotool-" + run + "-" + std::to_string(++calls);
  std::string line = "/bin/sh -c \"/usr/bin/timeout 10 /usr/bin/xdotool " + arguments +
                     "; echo $? > " + done + ".tmp && mv " + done + ".tmp " + done + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    return false;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  const std::string status = WindowsPath(done);
  // The window manager may ask a window of this process to take the keyboard, which its thread
  // does while it reads its messages.
  if (!PumpUntil([&] { return GetFileAttributesA(status.c_str()) != INVALID_FILE_ATTRIBUTES; },
                 20000)) {
    return false;
  }
  char code[16] = {};
  HANDLE file = CreateFileA(status.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD read = 0;
  if (file != INVALID_HANDLE_VALUE) {
    ReadFile(file, code, sizeof(code) - 1, &read, nullptr);
    CloseHandle(file);
  }
  DeleteFileA(status.c_str());
  return code[0] == '0';
}

RealInput::RealInput(HWND window) : window_(window), xWindow_(XWindowOf(window)) {
  EXPECT_TRUE(Activate());
}

bool RealInput::Activate() {
  // A window mapped a moment ago may not take the activation yet: it is asked again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (RunXdotool("windowactivate --sync " + xWindow_) &&
        PumpUntil([&] { return GetForegroundWindow() == window_; }, 3000)) {
      return true;
    }
  }
  return false;
}

void RealInput::Keys(const std::string& keys) const {
  // The window is made the active one first, in the same run: keys go where X has the keyboard.
  EXPECT_TRUE(RunXdotool("windowactivate --sync " + xWindow_ + " key " + keys)) << keys;
}

void RealInput::PointAt(HWND control, double across, double down) const {
  RECT r;
  GetWindowRect(control, &r);
  const int x = r.left + static_cast<int>((r.right - r.left) * across);
  const int y = r.top + static_cast<int>((r.bottom - r.top) * down);
  EXPECT_TRUE(RunXdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y)));
}

}  // namespace kvx::test
