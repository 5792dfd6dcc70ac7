// Start-up, data files, lines from other programs, typing and exit, seen from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/TrayIcons.h"
#include "win32/AppDriver.h"
#include "win32/ProgramRecords.h"
#include "win32/RealInput.h"
#include "win32/TempFolder.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

TEST_F(App, DataFilesAppearWherePathResolutionSays) {
  struct Case {
    std::string args;
    std::vector<std::string> files;  // relative to the temporary folder
  };
  CreateDirectoryA((dir / "sub").c_str(), nullptr);
  CreateDirectoryA((dir / "appdata").c_str(), nullptr);
  const std::vector<Case> cases = {
      {"", {"Korvex.ini", "Config.ini", "History.ini", "Plugins.ini"}},
      {"--config=MyAliases.ini --history=\"" + (dir / "sub\\h.ini") + "\"",
       {"MyAliases.ini", "sub\\h.ini"}},
      {"--ADD=C:\\x --settings=sub\\s.ini", {"sub\\s.ini"}},
      {"--multiusers=1", {"appdata\\Korvex\\Config.ini", "appdata\\Korvex\\Korvex.ini"}},
  };
  SetEnvironmentVariableA("APPDATA", (dir / "appdata").c_str());
  for (const Case& c : cases) {
    Running& r = Start(c.args);
    Close(r);
    for (const std::string& f : c.files) {
      EXPECT_NE(GetFileAttributesA((dir / f).c_str()), INVALID_FILE_ATTRIBUTES)
          << f << " for " << c.args;
    }
  }
  // A saved settings file holds every section, with what the program does not know kept.
  EXPECT_NE(dir.Read("sub\\s.ini").find("[Coordinates]"), std::string::npos);
}

TEST_F(App, ProgramCarriesBothBuiltInTrayPictures) {
  HMODULE program = LoadLibraryExA((dir / "korvex.exe").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  for (int id : {KVX_ICON_TRAY, KVX_ICON_TRAY_XP}) {
    HICON icon = static_cast<HICON>(
        LoadImageA(program, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    EXPECT_NE(icon, nullptr) << id;
    if (icon) DestroyIcon(icon);
  }
  FreeLibrary(program);
}

TEST_F(App, ExecRunsItsLineAtStart) {
  WriteAlias();
  Running& r = Start("--exec=\"rec first\" --exec=notthere");
  const auto lines = Records(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("first tail"), std::string::npos) << lines[0];
  Close(r);
}

TEST_F(App, SecondStartForwardsItsArgumentsAndEnds) {
  WriteAlias();
  Running& first = Start("");
  Running& second = Start("--exec=rec forwarded", false);
  EXPECT_EQ(WaitForSingleObject(second.pi.hProcess, 20000), WAIT_OBJECT_0);
  const auto lines = Records(1);
  ASSERT_EQ(lines.size(), 1u);
  // Both arguments reach the running launcher as one line.
  EXPECT_NE(lines[0].find("forwarded tail"), std::string::npos) << lines[0];

  // A second start without arguments ends at once and sends nothing.
  Running& third = Start("", false);
  EXPECT_EQ(WaitForSingleObject(third.pi.hProcess, 20000), WAIT_OBJECT_0);
  // Lines run in the order they came: a line sent after it runs after anything it sent.
  SendLine(first.console, "rec after");
  EXPECT_EQ(Records(2).size(), 2u);
  EXPECT_EQ(first.programs->Count(), 2u);
  EXPECT_FALSE(IsWindowVisible(first.console));
  Close(first);
}

TEST_F(App, DataFilesThatCannotBeReadAtStartAreNotWrittenOver) {
  const std::string aliases = "a|a.exe\r\nb|b.exe\r\nc|c.exe\r\n";
  dir.Write("Config.ini", aliases);
  dir.Write("History.ini", "one\r\ntwo\r\n");
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n[Mine]\r\nKeep=1\r\n");
  dir.Write("Plugins.ini", "[Calc]\r\nPath=Calc.dll\r\nLoad=0\r\n");
  // Held open by another program while the launcher starts, as happens at logon.
  LockedFile settings(dir / "Korvex.ini"), config(dir / "Config.ini"), history(dir / "History.ini"),
      plugins(dir / "Plugins.ini");
  Running& r = Start("");
  const DWORD pid = r.pi.dwProcessId;
  // Each file that could not be read is named to the user once.
  std::string said;
  for (int i = 0; i < 4; ++i) said += TakeMessageBox(pid, 15000) + "\n";
  for (const char* file : {"Korvex.ini", "Config.ini", "History.ini", "Plugins.ini"}) {
    EXPECT_NE(said.find(dir / file), std::string::npos) << file << " in " << said;
  }
  ASSERT_TRUE(Responds(r.console));
  // Meanwhile the settings are their defaults, not zeros: a console that can be seen.
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(r.console, &key, &alpha, &flags));
  EXPECT_EQ(alpha, 180);

  // The history can be read by the next line: the line joins the user's history. The defaults
  // show the console once start-up is through, and a show empties the line: the line is typed
  // after it.
  ASSERT_TRUE(WaitVisible(r.console, true));
  history.Release();
  SetLine(r.console, "/hide now");
  Key(r.console, VK_RETURN);
  // The history is saved soon after a line, not during it.
  EXPECT_TRUE(WaitFor([&] { return dir.Read("History.ini") == "one\r\ntwo\r\n/hide now\r\n"; }))
      << dir.Read("History.ini");
  // The settings and the plug-in list can be read by the exit, the alias file cannot.
  settings.Release();
  plugins.Release();
  Close(r);
  config.Release();
  EXPECT_EQ(dir.Read("Config.ini"), aliases);
  const std::string saved = dir.Read("Korvex.ini");
  EXPECT_NE(saved.find("Balloon=0"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[Mine]\r\nKeep=1"), std::string::npos) << saved;
  EXPECT_NE(dir.Read("Plugins.ini").find("[Calc]"), std::string::npos);
}

TEST_F(App, ALineSentWhileALineHoldsAMessageBoxRunsWhenTheBoxCloses) {
  struct Case {
    const char* what;
    const char* args;
    bool typed;  // the line that shows the box is typed into the console
  };
  const Case cases[] = {
      {"the start-up's line", "--exec=/inifiles", false},
      {"a typed line", "", true},
  };
  for (const Case& c : cases) {
    WriteAlias();
    Running& r = Start(c.args);
    if (c.typed) {
      SetLine(r.console, "/inifiles");
      // Posted: the box holds the key's handling until it closes.
      PostMessageA(EditOf(r.console), WM_KEYDOWN, VK_RETURN, 1);
    }
    ASSERT_NE(WaitForProcessWindow(r.pi.dwProcessId, "#32770", 15000), nullptr) << c.what;
    SendLine(r.console, "rec sent");
    EXPECT_NE(TakeMessageBox(r.pi.dwProcessId).find("Settings: ["), std::string::npos) << c.what;
    const auto records = TakeProgramRecords(dir / "records", 1, 10000);
    ASSERT_EQ(records.size(), 1u) << c.what;
    EXPECT_NE(records[0].at("cmd").find("sent tail"), std::string::npos) << c.what;
    Close(r);
  }
}

TEST_F(App, TrayIconComesBackWithANewTaskbar) {
  Running& r = Start("");
  ASSERT_TRUE(WaitFor([&] { return TrayIconShown(r.console); }));
  // Explorer started again: its new taskbar has no icons, and it tells every top-level window.
  RemoveTrayIcon(r.console);
  ASSERT_FALSE(TrayIconShown(r.console));
  DWORD_PTR result = 0;
  SendMessageTimeoutA(r.console, RegisterWindowMessageA("TaskbarCreated"), 0, 0, SMTO_NORMAL, 10000,
                      &result);
  EXPECT_TRUE(WaitFor([&] { return TrayIconShown(r.console); }));
  Close(r);
}

TEST_F(App, CopyDataLinesAreReadUpToTheirLengthAndFirstZero) {
  WriteAlias();
  Running& r = Start("");
  auto send = [&](const std::string& bytes) {
    COPYDATASTRUCT data{};
    data.dwData = 0;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = const_cast<char*>(bytes.data());
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(r.console, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                    SMTO_ABORTIFHUNG, 5000, &result));
  };
  send(std::string("", 0));
  send("   \r\n");
  send(std::string("\0rec hidden", 11));
  send(std::string("  rec copied\0 junk after", 24));
  // Lines run in the order they came: once the last has run, so has anything sent before it.
  send("rec last");
  const auto lines = Records(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(r.programs->Count(), 2u);
  const std::string& copied = lines[0].find("copied") != std::string::npos ? lines[0] : lines[1];
  EXPECT_NE(copied.find("copied tail"), std::string::npos) << copied;
  EXPECT_EQ(copied.find("junk"), std::string::npos);

  // The registered open message with a global atom is still understood.
  const UINT open = RegisterWindowMessageA("WM_SendFileNameToOpen");
  const ATOM atom = GlobalAddAtomA("--exec=rec atom ");
  SendMessageA(r.console, open, 0, static_cast<LPARAM>(atom));
  GlobalDeleteAtom(atom);
  // An atom that cannot be read yields nothing. (A number below 0xC000 would read as "#" and
  // the number: an integer atom.)
  const ATOM gone = GlobalAddAtomA("kvx atom gone");
  GlobalDeleteAtom(gone);
  SendMessageA(r.console, open, 0, gone);
  send("rec after atoms");
  EXPECT_EQ(Records(4).size(), 4u);
  EXPECT_EQ(r.programs->Count(), 4u);
  Close(r);

  // History kept the message lines only as the settings say: off by default.
  EXPECT_EQ(dir.Read("History.ini").find("rec copied"), std::string::npos);
}

// Sends the line from another program: the sender built for the other bitness.
void SendLineFrom(const std::string& sender, HWND console, const TempFolder& dir,
                  const std::string& line) {
  dir.Write("line.txt", line);
  std::string command = "\"" + sender + "\" " +
                        std::to_string(reinterpret_cast<std::uintptr_t>(console)) + " \"" +
                        (dir / "line.txt") + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi))
      << command;
  DWORD code = 99;
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u) << sender;
}

// A program at a path as long as a plain path may be (MAX_PATH less its terminating zero), and a
// line that makes a command line as long as Windows allows one (32,767 characters with its zero),
// each sent by WM_COPYDATA from this test program and, to the 32-bit program that ships, from the
// 64-bit build's sender too: the message's record is 12 bytes from a 32-bit sender and 24 from a
// 64-bit one, and the system translates between them.
TEST_F(App, LongestPathAndLineArriveWholeFromSendersOfEitherBitness) {
  std::vector<std::string> senders = {"this test"};
#if defined(KORVEX_TWIN_SENDER)
  std::string twin = KORVEX_TWIN_SENDER;
  std::replace(twin.begin(), twin.end(), '/', '\\');
  ASSERT_NE(GetFileAttributesA(twin.c_str()), INVALID_FILE_ATTRIBUTES)
      << twin << " is missing: the build of the other bitness makes it";
  senders.push_back(twin);
#endif
  const std::string recorder = TestProgramFolder() + "recorder.exe";
  // The folder takes the path to 200 characters, the program's name the rest.
  ASSERT_LT(dir.path().size(), 190u);
  const std::string folder = dir / std::string(200 - dir.path().size(), 'f');
  const std::string longPath =
      folder + "\\" + std::string(MAX_PATH - 1 - folder.size() - 5, 'p') + ".exe";
  ASSERT_EQ(longPath.size(), MAX_PATH - 1u);
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  ASSERT_TRUE(CopyFileA(recorder.c_str(), longPath.c_str(), FALSE));
  // An alias that hands the typed words on as they are.
  dir.Write("Config.ini", "whole|" + recorder + "|\r\n");
  const std::string program =
      recorder.find(' ') == std::string::npos ? recorder : "\"" + recorder + "\"";
  constexpr std::size_t kLongestCommandLine = 32767 - 1;

  Running& r = Start("");
  for (std::size_t i = 0; i < senders.size(); ++i) {
    SCOPED_TRACE(senders[i]);
    const std::string mark = "sender" + std::to_string(i);
    std::string words = mark + "-";
    while (program.size() + 1 + words.size() < kLongestCommandLine) {
      words += static_cast<char>('a' + words.size() % 26);
    }
    for (const std::string& line : {longPath + " " + mark, "whole " + words}) {
      if (i == 0) {
        SendLine(r.console, line);
      } else {
        SendLineFrom(senders[i], r.console, dir, line);
      }
    }
    auto records = TakeProgramRecords(dir / "records", 2, 15000);
    ASSERT_EQ(records.size(), 2u);
    if (records[0].at("exe") != longPath) std::swap(records[0], records[1]);
    EXPECT_EQ(records[0].at("exe"), longPath);
    EXPECT_EQ(records[0].at("arg1"), mark);
    EXPECT_EQ(records[1].at("cmd").size(), kLongestCommandLine);
    EXPECT_TRUE(records[1].at("cmd") == program + " " + words);
  }
  Close(r);
}

TEST_F(App, HotKeyShowsTheConsoleWhereTheSettingsSay) {
  struct Case {
    const char* show;
    int width, height;
  };
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const Case cases[] = {
      {"ConsoleWidth=50\r\nConsoleHeight=19", screenW * 50 / 100, 19},
      {"ConsoleWidthPercent=0\r\nConsoleWidth=301\r\nConsoleHeight=25", 301, 25},
      {"ConsoleWidthPercent=0\r\nConsoleWidth=300\r\nCenterScreenX=0\r\nConsoleX=7", 300, 19},
  };
  for (const Case& c : cases) {
    dir.Write("Korvex.ini", std::string("[Show]\r\nShowConsoleOnStart=0\r\n") + c.show + "\r\n");
    Running& r = Start("");
    PostMessageA(r.console, WM_HOTKEY, 666, 0);
    ASSERT_TRUE(WaitVisible(r.console, true)) << c.show;
    RECT rect;
    GetWindowRect(r.console, &rect);
    EXPECT_EQ(rect.right - rect.left, c.width) << c.show;
    EXPECT_EQ(rect.bottom - rect.top, c.height) << c.show;
    const bool centred = std::string(c.show).find("CenterScreenX=0") == std::string::npos;
    EXPECT_EQ(rect.left, centred ? screenW / 2 - c.width / 2 : 7) << c.show;
    EXPECT_EQ(rect.top, screenH / 2 - c.height / 2) << c.show;
    // Another id is not ours; a second press keeps the console without TriggerShow.
    PostMessageA(r.console, WM_HOTKEY, 665, 0);
    PostMessageA(r.console, WM_HOTKEY, 666, 0);
    EXPECT_TRUE(Responds(r.console));
    EXPECT_TRUE(IsWindowVisible(r.console));
    Close(r);
  }

  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nTriggerShow=1\r\n");
  Running& r = Start("");
  PostMessageA(r.console, WM_HOTKEY, 666, 0);
  ASSERT_TRUE(WaitVisible(r.console, true));
  PostMessageA(r.console, WM_HOTKEY, 666, 0);
  EXPECT_TRUE(WaitVisible(r.console, false));
  Close(r);
}

// Whether `by` lies above `window` in the Z order.
bool Covered(HWND window, HWND by) {
  for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    if (above == by) return true;
  }
  return false;
}

TEST_F(App, HotKeyBringsTheConsoleAboveAnotherAlwaysOnTopWindow) {
  Running& r = Start("");
  // Another program's always-on-top window lies over the console's place.
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const HWND other =
      CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "on top", WS_POPUP, 0,
                      screenH / 2 - 50, screenW, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ShowWindow(other, SW_SHOWNOACTIVATE);
  ShowByHotKey(r.console);
  ASSERT_TRUE(WaitVisible(r.console, true));
  EXPECT_FALSE(Covered(r.console, other));
  // It comes up over the shown console; the hotkey brings the console above it again.
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_TRUE(Covered(r.console, other));
  ShowByHotKey(r.console);
  EXPECT_FALSE(Covered(r.console, other));
  DestroyWindow(other);
  Close(r);
}

// xdotool, a Linux program, gives the X window the keyboard focus and presses the key through the
// X server's test extension.
void PressScrollLockIn(std::uintptr_t xWindow) {
  EXPECT_TRUE(RunXdotool("windowfocus --sync " + std::to_string(xWindow) + " key Scroll_Lock"));
}

TEST_F(App, ScrollLockOnTheKeyboardShowsTheConsole) {
  Running& r = Start("");
  // The hotkey is registered once start-up has applied the settings; then the program waits.
  ASSERT_TRUE(Responds(r.console));
  // The user works in another program, which has the keyboard, and presses Scroll Lock.
  const HWND other = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW, 100, 100,
                                     300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ShowWindow(other, SW_SHOW);
  SetForegroundWindow(other);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other; }));
  const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropA(other, "__wine_x11_whole_window"));
  ASSERT_NE(xWindow, 0u) << "no X window behind the program's window";
  // The window's X window may be mapped a moment after it shows: a press that found no focus
  // to land in is made again.
  bool shown = false;
  for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
    PressScrollLockIn(xWindow);
    shown = PumpUntil([&] { return IsWindowVisible(r.console) != 0; }, 3000);
  }
  EXPECT_TRUE(shown);
  DestroyWindow(other);
  Close(r);
}

TEST_F(App, TypedLinesRunAndEscHides) {
  WriteAlias();
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n[History]\r\nSaveAlias=1\r\n");
  Running& r = Start("");
  PostMessageA(r.console, WM_HOTKEY, 666, 0);
  ASSERT_TRUE(WaitVisible(r.console, true));
  Type(r.console, "rec typed");
  Key(r.console, VK_RETURN);
  const auto lines = Records(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("typed tail"), std::string::npos) << lines[0];
  // HideConsole is on by default: the console went away and its line was emptied.
  EXPECT_TRUE(WaitVisible(r.console, false));
  EXPECT_EQ(GetWindowTextLengthA(EditOf(r.console)), 0);
  EXPECT_TRUE(
      WaitFor([&] { return dir.Read("History.ini").find("rec typed") != std::string::npos; }));

  // Up brings the line back from the history; Esc hides the console.
  PostMessageA(r.console, WM_HOTKEY, 666, 0);
  ASSERT_TRUE(WaitVisible(r.console, true));
  Key(r.console, VK_UP);
  EXPECT_EQ(EditContent(r.console), "rec typed");
  Key(r.console, VK_ESCAPE);
  EXPECT_TRUE(WaitVisible(r.console, false));

  // EasyType completes inline once the edit control has the character.
  PostMessageA(r.console, WM_HOTKEY, 666, 0);
  ASSERT_TRUE(WaitVisible(r.console, true));
  Type(r.console, "re");
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "rec"; })) << EditContent(r.console);
  DWORD start = 0, end = 0;
  SendMessageA(EditOf(r.console), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 3u);
  Close(r);
}

TEST_F(App, MessageHistoryAndExitSaves) {
  WriteAlias();
  dir.Write("Korvex.ini",
            "[Mine]\r\nKeep=yes\r\n[Show]\r\nShowConsoleOnStart=0\r\nUnknownKey=1\r\n"
            "[History]\r\nSaveAlias=1\r\nSaveMessage=1\r\n");
  Running& r = Start("");
  SendLine(r.console, "rec from message");
  ASSERT_EQ(Records(1).size(), 1u);
  // Two close requests in a row: the files are saved, and the second finds nothing to do.
  PostMessageA(r.console, WM_CLOSE, 0, 0);
  PostMessageA(r.console, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(r.pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(r.pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_NE(dir.Read("History.ini").find("rec from message"), std::string::npos);
  const std::string settings = dir.Read("Korvex.ini");
  EXPECT_NE(settings.find("[Mine]\r\nKeep=yes"), std::string::npos);
  EXPECT_NE(settings.find("UnknownKey=1"), std::string::npos);
  EXPECT_NE(settings.find("SaveMessage=1"), std::string::npos);
  EXPECT_NE(dir.Read("Config.ini").find("rec|"), std::string::npos);
}

// The program calls the plug-ins through their exports, the recorder plug-in and the two that ship:
// in the 32-bit build through the 32-bit calling convention and records.
TEST_F(App, PluginsClaimTheirLinesInTheProgram) {
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  for (const char* dll : {"Plugins\\Calc.dll", "Plugins\\WebSearch.dll", "testplugins\\A.dll"}) {
    const std::string name = std::string(dll).substr(std::string(dll).find('\\'));
    ASSERT_TRUE(
        CopyFileA((TestProgramFolder() + dll).c_str(), (dir / "Plugins" + name).c_str(), FALSE));
  }
  dir.Write("Plugins\\WebSearch.ini",
            "[WebSearch]\r\nBrowser=" + TestProgramFolder() + "recorder.exe\r\n");
  dir.Write("Plugins.ini",
            "[Calc]\r\nPath=Calc.dll\r\nLoad=1\r\n[WebSearch]\r\nPath=WebSearch.dll\r\n"
            "[A]\r\nPath=A.dll\r\n");
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n[History]\r\nSavePlugins=1\r\n");
  SetEnvironmentVariableA("KVX_PLUGIN_LOG", (dir / "calls.log").c_str());
  Running& r = Start("");
  SetEnvironmentVariableA("KVX_PLUGIN_LOG", nullptr);
  // Load was given the console's handle, written in hexadecimal digits as wide as a pointer.
  const std::string loaded = dir.Read("calls.log");
  ASSERT_EQ(loaded.rfind("A Load ", 0), 0u) << loaded;
  const std::string handle = loaded.substr(7, loaded.find('\n') - 7);
  EXPECT_EQ(handle.size(), 2 * sizeof(void*)) << handle;
  EXPECT_EQ(std::strtoull(handle.c_str(), nullptr, 16),
            reinterpret_cast<std::uintptr_t>(r.console));

  PostMessageA(r.console, WM_HOTKEY, 666, 0);
  ASSERT_TRUE(WaitVisible(r.console, true));
  const auto selection = [&] {
    DWORD start = 0, end = 0;
    SendMessageA(EditOf(r.console), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return std::to_string(start) + "," + std::to_string(end);
  };
  // The calculator answers in the console, which stays, with the result selected.
  SendLine(r.console, "= 2*(3+4)");
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "14"; })) << EditContent(r.console);
  EXPECT_TRUE(IsWindowVisible(r.console));
  EXPECT_EQ(selection(), "0,2");
  // The recorder plug-in's reply: its text, and the selection from its record.
  SendLine(r.console, "A:2 x");
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "A:A:2 x"; }))
      << EditContent(r.console);
  EXPECT_EQ(selection(), "2,5");
  // The web search opens the browser and hides the console.
  SendLine(r.console, "g two words");
  const auto browser = TakeProgramRecords(dir / "records", 1, 15000);
  ASSERT_EQ(browser.size(), 1u);
  EXPECT_EQ(browser[0].at("arg1"), "https://www.google.com/search?q=two+words");
  EXPECT_TRUE(WaitVisible(r.console, false));
  // The plug-in list is written back at exit, and the plug-ins are unloaded.
  Close(r);
  EXPECT_NE(dir.Read("Plugins.ini").find("[Calc]"), std::string::npos);
  const std::string calls = dir.Read("calls.log");
  EXPECT_EQ(calls.substr(calls.size() - std::string("A Unload\n").size()), "A Unload\n") << calls;
}

}  // namespace
}  // namespace kvx::test
