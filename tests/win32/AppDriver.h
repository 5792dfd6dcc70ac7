// korvex.exe started from a temporary folder and driven from outside, as other programs and the
// user would drive it: the fixture for the end-to-end tests of the program.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "win32/ProcessWindows.h"
#include "win32/StartedPrograms.h"
#include "win32/TempFolder.h"

namespace kvx::test {

struct Running {
  PROCESS_INFORMATION pi{};
  HWND console = nullptr;
  // Every program the launcher has started since it was started.
  std::unique_ptr<StartedPrograms> programs;
};

// Copies korvex.exe into a fresh folder with a settings file that keeps the console hidden at
// start; every program started is closed (or ended) after the test.
class App : public ::testing::Test {
 protected:
  TempFolder dir;
  std::deque<Running> started;  // references stay valid as it grows

  void SetUp() override;
  void TearDown() override;

  // Starts korvex.exe with the arguments; waits for its console when `waitForConsole`, until
  // the program handles messages.
  Running& Start(const std::string& args, bool waitForConsole = true);
  // Closes the console as the tray menu's Exit does and waits for the process to end.
  void Close(Running& r);
  // Waits for `count` recorder runs and returns the command lines of all so far.
  std::vector<std::string> Records(std::size_t count);
  // An alias "rec" that starts the recorder program with "%1 tail".
  void WriteAlias();
  // Whether a line sent now starts a program: "rec" with a marker, sent after it, runs after it,
  // so once the marker's program has started, the line's has too if it was going to. Needs the
  // "rec" alias, and a console that stays when a line runs.
  bool StartsAProgram(Running& r, const std::string& line);
  static bool Responds(HWND hwnd);
};

// Asks until the condition holds; false only after `timeoutMs`, which only a broken program
// reaches.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
// The same while this thread's messages are read: X hands a key or the keyboard focus to a window
// of this process, which its thread learns from the X server while it reads its messages.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

HWND EditOf(HWND console);
// The input field's text, read across processes; texts are UTF-8 here as in the program.
std::string EditContent(HWND console);
void SetLine(HWND console, const std::string& text);
// Characters and keys as the input field receives them from the keyboard.
void Type(HWND console, const std::string& text);
void Key(HWND console, WPARAM key);
bool WaitVisible(HWND hwnd, bool visible);
// A line sent by WM_COPYDATA, as another program would: in the ANSI code page, as programs have
// always sent them, or in UTF-16 marked as such. It runs once the message that brought it has been
// answered.
void SendLine(HWND console, const std::string& bytes);
void SendUnicodeLine(HWND console, const std::string& text);

// A top-level window of the process with the class (FindProcessWindow), waited for.
HWND WaitForProcessWindow(DWORD processId, const char* className, int timeoutMs = 5000);
// A menu command sent to the console, as the tray menu gives it.
void Command(HWND console, int id);
// Sent, not posted: a key sent after it must find the console already shown.
void ShowByHotKey(HWND console);
// The shipped English texts beside the program copy.
void CopyLanguage(const TempFolder& dir);
// The window with the keyboard focus and the active window of the window's thread.
HWND FocusOf(HWND window);
HWND ActiveOf(HWND window);
std::string TextOf(HWND window);

// The text of a message box of the process, which is then closed with OK; empty when none came
// within `timeoutMs`.
std::string TakeMessageBox(DWORD processId, int timeoutMs = 5000);
// The message of a message box as it shows it now (empty while it fills itself in), and once the
// box shows it.
std::string MessageText(HWND box);
std::string MessageBoxText(HWND box);

// The hint's text.
std::string HintText(HWND hint);

// Whether the process has loaded the DLL of that file name.
bool ModuleLoaded(DWORD processId, const char* name);

// Whether the console's icon is in the notification area, asked of the taskbar itself.
bool TrayIconShown(HWND console);
// Takes the console's icon out of the notification area, as a new taskbar starts without it.
void RemoveTrayIcon(HWND console);

// A file that another program holds open without sharing while this lives: it exists, and
// cannot be read or written. `appended` is written to its end first, through the same handle, so
// the program sees a changed file it cannot read (an unchanged one it need not read again).
class LockedFile {
 public:
  explicit LockedFile(const std::string& path, const std::string& appended = "");
  ~LockedFile() { Release(); }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  void Release();

 private:
  HANDLE file_;
};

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
