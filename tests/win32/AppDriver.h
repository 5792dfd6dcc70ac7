// korvex.exe started from a temporary folder and driven from outside, as other programs and the
// user would drive it: the fixture for the end-to-end tests of the program.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "win32/ProcessWindows.h"
#include "win32/TempFolder.h"

namespace kvx::test {

struct Running {
  PROCESS_INFORMATION pi{};
  HWND console = nullptr;
};

// Copies korvex.exe into a fresh folder with a settings file that keeps the console hidden at
// start; every program started is closed (or ended) after the test.
class App : public ::testing::Test {
 protected:
  TempFolder dir;
  std::deque<Running> started;  // references stay valid as it grows

  void SetUp() override;
  void TearDown() override;

  // Starts korvex.exe with the arguments; waits for its console when `waitForConsole`.
  Running& Start(const std::string& args, bool waitForConsole = true);
  // Closes the console as the tray menu's Exit does and waits for the process to end.
  void Close(Running& r);
  // Waits for `count` recorder runs and returns the command lines of all so far.
  std::vector<std::string> Records(std::size_t count);
  // An alias "rec" that starts the recorder program with "%1 tail".
  void WriteAlias();
  static bool Responds(HWND hwnd);
};

HWND EditOf(HWND console);
// The input field's text, read across processes.
std::string EditContent(HWND console);
// Characters and keys as the input field receives them from the keyboard.
void Type(HWND console, const std::string& text);
void Key(HWND console, WPARAM key);
bool WaitVisible(HWND hwnd, bool visible);
// A line sent by WM_COPYDATA, as another program would.
void SendLine(HWND console, const std::string& bytes);

// The window with the keyboard focus and the active window of the window's thread.
HWND FocusOf(HWND window);
HWND ActiveOf(HWND window);

// Keys held down as the window's thread sees them (GetKeyState) while this lives: posted and sent
// key messages carry no key state of their own.
class HeldKeys {
 public:
  HeldKeys(HWND window, std::initializer_list<int> keys);
  ~HeldKeys();
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  DWORD own_;
  DWORD other_;
  bool attached_;
};

}  // namespace kvx::test
