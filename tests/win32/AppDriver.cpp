#include "win32/AppDriver.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include "console/Startup.h"
#include "platform/win32/TrayIcon.h"
#include "platform/win32/WideText.h"
#include "win32/ProgramRecords.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {

void App::SetUp() {
  ASSERT_TRUE(
      CopyFileA((TestProgramFolder() + "korvex.exe").c_str(), (dir / "korvex.exe").c_str(), FALSE));
  CreateDirectoryA((dir / "records").c_str(), nullptr);
  // A child process inherits the environment as it is at its creation, so this has to be set
  // before Start.
  SetEnvironmentVariableA("KVX_RECORD_DIR", (dir / "records").c_str());
  // No console shown at start: the tests do not need the foreground.
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n");
}

void App::TearDown() {
  for (Running& r : started) {
    // A zero wait only asks whether the process still runs. One without a known console gets no
    // close message, so it is given the 15 seconds and then terminated.
    if (WaitForSingleObject(r.pi.hProcess, 0) == WAIT_TIMEOUT) {
      if (r.console) PostMessageA(r.console, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(r.pi.hProcess, 15000) != WAIT_OBJECT_0) {
        TerminateProcess(r.pi.hProcess, 1);
      }
    }
    CloseHandle(r.pi.hProcess);
    CloseHandle(r.pi.hThread);
  }
}

Running& App::Start(const std::string& args, bool waitForConsole) {
  // The start-up dead alias check would take away every alias of a test that points nowhere: it
  // runs only where a test's settings ask for it.
  if (GetFileAttributesA((dir / "Korvex.ini").c_str()) != INVALID_FILE_ATTRIBUTES) {
    const std::string settings = dir.Read("Korvex.ini");
    if (settings.find("CDA_Startup") == std::string::npos) {
      dir.Write("Korvex.ini", settings + "\r\n[Config]\r\nCDA_Startup=0\r\n");
    }
  }
  // A command line of any script, as the shell starts the program with it.
  std::wstring line = Wide("\"" + (dir / "korvex.exe") + "\" " + args);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  Running& r = started.emplace_back();
  // Suspended until it is in its job, so that every program it starts is counted.
  EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                             nullptr, Wide(dir.path()).c_str(), &si, &r.pi));
  r.programs = std::make_unique<StartedPrograms>(r.pi.hProcess);
  ResumeThread(r.pi.hThread);
  if (waitForConsole) {
    r.console = WaitForProcessWindow(r.pi.dwProcessId, "TfrmKVXConsole", 15000);
    EXPECT_NE(r.console, nullptr) << "no console for " << args;
    // The window appears before its input field does; a sent message is answered once the
    // program waits for messages, with the console complete.
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(r.console, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result) != 0);
  }
  return r;
}

// Unlike TearDown, this reports a program that does not end by itself as a test failure. The
// handles stay open until TearDown closes them.
void App::Close(Running& r) {
  PostMessageA(r.console, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(r.pi.hProcess, 20000), WAIT_OBJECT_0);
}

std::vector<std::string> App::Records(std::size_t count) {
  std::vector<std::string> lines;
  for (const ProgramRecord& record : WaitForProgramRecords(dir / "records", count, 10000)) {
    lines.push_back(record.at("cmd"));
  }
  return lines;
}

void App::WriteAlias() {
  dir.Write("Config.ini", "rec|" + TestProgramFolder() + "recorder.exe|%1 tail\r\n");
}

// Needs the alias from WriteAlias. The recorder's record for the marker shows that the console has
// got past the line sent before it. The count then grows by 2 if the line started one program, and
// by 1 if it started none and just the recorder ran. A line that starts two programs gives 3 and
// also returns false.
bool App::StartsAProgram(Running& r, const std::string& line) {
  static int markers = 0;
  const std::string marker = "marker" + std::to_string(++markers);
  const std::size_t before = r.programs->Count();
  SendLine(r.console, line);
  SendLine(r.console, "rec " + marker);
  EXPECT_TRUE(TakeProgramRecordWith(dir / "records", marker + " tail", 10000)) << marker;
  return r.programs->Count() - before == 2;
}

bool App::Responds(HWND hwnd) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// The condition is checked once more after the last sleep, so a timeout of 0 still checks once.
// With 50 it is checked at about 0, 20, 40 and 60 ms. Time spent inside the condition is not
// counted.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (condition()) return true;
    Sleep(20);
  }
  return condition();
}

// Handles the calling thread's own messages before each check, since windows owned by the test
// thread get no posted messages while it sleeps.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  return WaitFor(
      [&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return condition();
      },
      timeoutMs);
}

HWND EditOf(HWND console) {
  return FindWindowExA(console, nullptr, "Edit", nullptr);
}

std::string EditContent(HWND console) {
  return TextOf(EditOf(console));
}

void SetLine(HWND console, const std::string& text) {
  SendMessageW(EditOf(console), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

void Type(HWND console, const std::string& text) {
  const HWND edit = EditOf(console);
  // As the keyboard gives them: UTF-16 units, a character beyond the first 65,536 in two.
  for (const wchar_t unit : Wide(text)) SendMessageW(edit, WM_CHAR, unit, 1);
}

// A sent key down is not translated, so no WM_CHAR follows, and it does not change the key state.
// Modifiers need HeldKeys.
void Key(HWND console, WPARAM key) {
  SendMessageA(EditOf(console), WM_KEYDOWN, key, 1);
}

bool WaitVisible(HWND hwnd, bool visible) {
  return WaitFor([&] { return (IsWindowVisible(hwnd) != 0) == visible; }, 5000);
}

void SendUnicodeLine(HWND console, const std::string& text) {
  std::wstring wide = Wide(text);
  COPYDATASTRUCT data{};
  data.dwData = kUnicodeLineTag;
  data.cbData = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  data.lpData = wide.data();
  DWORD_PTR result = 0;
  SendMessageTimeoutW(console, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                      5000, &result);
}

void SendLine(HWND console, const std::string& bytes) {
  COPYDATASTRUCT data{};
  // The terminating null is not counted, so the receiver has to go by the length.
  data.cbData = static_cast<DWORD>(bytes.size());
  data.lpData = const_cast<char*>(bytes.data());
  DWORD_PTR result = 0;
  SendMessageTimeoutA(console, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                      5000, &result);
}

HWND WaitForProcessWindow(DWORD processId, const char* className, int timeoutMs) {
  HWND found = nullptr;
  WaitFor([&] { return (found = FindProcessWindow(processId, className)) != nullptr; }, timeoutMs);
  return found;
}

void Command(HWND console, int id) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(console, WM_COMMAND, static_cast<WPARAM>(id), 0, SMTO_NORMAL, 10000, &result);
}

void ShowByHotKey(HWND console) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(console, WM_HOTKEY, 666, 0, SMTO_NORMAL, 10000, &result);
  // A failed assertion leaves just this function; the calling test runs on.
  ASSERT_TRUE(WaitVisible(console, true));
}

void CopyLanguage(const TempFolder& dir) {
  CreateDirectoryA((dir / "Lang").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Lang\\English.lng").c_str(),
                        (dir / "Lang\\English.lng").c_str(), FALSE));
}

// GetFocus knows just the calling thread's windows, so the thread that owns the window is asked
// instead.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus
                                                                            : nullptr;
}

HWND ActiveOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndActive
                                                                            : nullptr;
}

std::string TextOf(HWND window) {
  // WM_GETTEXT, not GetWindowText: that would read another process's caption store, not an
  // edit control's buffer.
  wchar_t text[2048] = {};
  SendMessageW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
  return Utf8(text);
}

std::string MessageText(HWND box) {
  std::string text;
  for (HWND child = FindWindowExA(box, nullptr, "Static", nullptr); child;
       child = FindWindowExA(box, child, "Static", nullptr)) {
    // An icon in the box is a Static child too, so the control id tells the message apart.
    if (GetDlgCtrlID(child) == 0xFFFF) text = TextOf(child);
  }
  return text;
}

std::string MessageBoxText(HWND box) {
  // Found while the box may still be filling itself in.
  std::string text;
  WaitFor([&] {
    text = MessageText(box);
    return !text.empty() && IsWindowVisible(box);
  });
  return text;
}

// Returns an empty string if no box appears in time. Waiting until the box is gone keeps the next
// call from finding the same one again.
std::string TakeMessageBox(DWORD processId, int timeoutMs) {
  const HWND box = WaitForProcessWindow(processId, "#32770", timeoutMs);
  if (!box) return {};
  const std::string text = MessageBoxText(box);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  WaitFor([&] { return !IsWindow(box); });
  return text;
}

std::string HintText(HWND hint) {
  return TextOf(FindWindowExA(hint, nullptr, "Static", nullptr));
}

namespace {

// The taskbar knows an icon by its window and id together. The flags stay zero, which is what
// makes NIM_MODIFY change nothing.
NOTIFYICONDATAA TrayIconOf(HWND console) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof(data);
  data.hWnd = console;
  data.uID = kTrayIconId;
  return data;
}

}  // namespace

bool ModuleLoaded(DWORD processId, const char* name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Module32First(snapshot, &entry); more && !found;
       more = Module32Next(snapshot, &entry)) {
    // szModule holds the file name without its folder, so the name is passed the same way, in any
    // letter case.
    found = lstrcmpiA(entry.szModule, name) == 0;
  }
  CloseHandle(snapshot);
  return found;
}

bool TrayIconShown(HWND console) {
  // Changing nothing of an icon succeeds exactly when the taskbar has it.
  NOTIFYICONDATAA data = TrayIconOf(console);
  return Shell_NotifyIconA(NIM_MODIFY, &data) != 0;
}

void RemoveTrayIcon(HWND console) {
  NOTIFYICONDATAA data = TrayIconOf(console);
  Shell_NotifyIconA(NIM_DELETE, &data);
}

LockedFile::LockedFile(const std::string& path, const std::string& appended)
    : file_(INVALID_HANDLE_VALUE) {
  // The program may be reading the file at this moment: then the lock waits for it.
  EXPECT_TRUE(WaitFor([&] {
    // Share mode 0 keeps others from opening the file, and makes this call fail while someone else
    // has it open.
    file_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr);
    return file_ != INVALID_HANDLE_VALUE;
  })) << path;
  if (file_ == INVALID_HANDLE_VALUE || appended.empty()) return;
  SetFilePointer(file_, 0, nullptr, FILE_END);
  DWORD written = 0;
  EXPECT_TRUE(
      WriteFile(file_, appended.data(), static_cast<DWORD>(appended.size()), &written, nullptr));
}

void LockedFile::Release() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  // Resetting the handle makes a second Release do nothing.
  file_ = INVALID_HANDLE_VALUE;
}

HeldKeys::HeldKeys(HWND window, std::initializer_list<int> keys)
    : own_(GetCurrentThreadId()), other_(GetWindowThreadProcessId(window, nullptr)) {
  // Attached threads share one key state, so setting ours sets theirs.
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // a thread needs a queue to attach
  attached_ = AttachThreadInput(own_, other_, TRUE) != 0;
  BYTE state[256];
  GetKeyboardState(state);
  // The high bit of a key's byte means that it is down.
  for (int key : keys) state[key] = 0x80;
  SetKeyboardState(state);
}

HeldKeys::~HeldKeys() {
  BYTE state[256] = {};
  // The keys have to be let go before detaching, while the state is still shared with the window's
  // thread.
  SetKeyboardState(state);
  if (attached_) AttachThreadInput(own_, other_, FALSE);
}

}  // namespace kvx::test
