// The console window seen from outside: colours, transparency, history keys and wheel, menu
// commands posted as another program would, move mode, timers, the hotkey, internal commands.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/ConsoleModel.h"
#include "dialogs/frmAboutUnit.h"
#include "win32/AppDriver.h"
#include "win32/ProgramRecords.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

std::string Recorder() {
  return "\"" + TestProgramFolder() + "recorder.exe\"";
}

// A screen pixel as a colour value 0x00BBGGRR, like the settings hold them.
int PixelAt(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return static_cast<int>(c);
}

// Waits until the console's frame and field show these colours.
bool ShowsColours(HWND console, int border, int borderColour, int backColour) {
  return WaitFor([&] {
    RECT r;
    GetWindowRect(console, &r);
    const int frame = PixelAt(r.left + border / 2, r.top + border / 2);
    // The right end of the field is past any text.
    const int field = PixelAt(r.right - border - 3, (r.top + r.bottom) / 2);
    return frame == borderColour && field == backColour;
  });
}

constexpr char kOpaque[] =
    "[Show]\r\nShowConsoleOnStart=0\r\nTransparent=255\r\nBorderSize=4\r\nConsoleWidthPercent=0\r\n"
    "ConsoleWidth=400\r\nConsoleHeight=30\r\n";

TEST_F(App, ConsoleColoursFollowTheEasyTypeMode) {
  // Set 2 gets colours of its own; sets 0 and 1 keep their defaults.
  dir.Write("Korvex.ini", std::string(kOpaque) +
                              "[Type]\r\nEasyType=2\r\nEnableET=0\r\n"
                              "[Color]\r\nBackColorLinux=8421376\r\nBorderColorLinux=32896\r\n"
                              "FontColorLinux=16777215\r\n");
  Running& r = Start("");
  ShowByHotKey(r.console);
  struct Step {
    const char* what;
    int border, back;
  };
  const Step steps[] = {
      {"Linux model at start", 32896, 8421376},
      {"toggled from the Linux model: off", 255, 65280},
      {"toggled again: the standard model", 12615680, 5832704},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(ShowsColours(r.console, 4, step.border, step.back)) << step.what;
    Command(r.console, kMenuToggleEasyType);
  }
  // Off again now; the mode reaches the settings file at exit.
  EXPECT_TRUE(ShowsColours(r.console, 4, 255, 65280));
  Close(r);
  EXPECT_NE(dir.Read("Korvex.ini").find("EasyType=0"), std::string::npos);
}

TEST_F(App, RereadAppliesTransparencyColourKeyAndAlignment) {
  struct Case {
    const char* show;  // added to [Show]
    const char* font;  // added to [Font]
    bool layered;
    DWORD flags;
    BYTE alpha;
    LONG align;
  };
  const Case cases[] = {
      {"Transparent=255", "", false, 0, 0, ES_LEFT},
      {"Transparent=254", "Alignment=1", true, LWA_ALPHA, 254, ES_CENTER},
      // Out of range, as a hand-edited file may have it.
      {"Transparent=300", "Alignment=7", false, 0, 0, ES_LEFT},
      {"Transparent=-5", "Alignment=2", true, LWA_ALPHA, 0, ES_RIGHT},
      {"Transparent=255\r\nDestroyForm=1", "", true, LWA_COLORKEY, 0, ES_LEFT},
      {"Transparent=100\r\nDestroyForm=1", "", true, LWA_COLORKEY | LWA_ALPHA, 100, ES_LEFT},
  };
  WriteAlias();
  Running& r = Start("");
  // A reread finds the alias file gone and writes it again from the aliases in memory.
  DeleteFileA((dir / "Config.ini").c_str());
  bool viaMenu = true;
  for (const Case& c : cases) {
    dir.Write("Korvex.ini", std::string("[Show]\r\nShowConsoleOnStart=0\r\nHideConsole=0\r\n") +
                                c.show + "\r\n[Font]\r\n" + c.font + "\r\n");
    // The menu's "Reread configs" and "/reread" do the same.
    if (viaMenu) {
      Command(r.console, kMenuReread);
    } else {
      SendLine(r.console, "/reread");
      EXPECT_TRUE(Responds(r.console));
    }
    if (viaMenu) {
      EXPECT_NE(dir.Read("Config.ini").find("rec|"), std::string::npos);
    }
    viaMenu = !viaMenu;
    // A line waits in the queue behind the message that brought it.
    auto applied = [&] {
      const bool layered = (GetWindowLongPtrA(r.console, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
      COLORREF key = 0;
      BYTE alpha = 0;
      DWORD flags = 0;
      if (layered) GetLayeredWindowAttributes(r.console, &key, &alpha, &flags);
      const HWND edit = EditOf(r.console);
      return layered == c.layered && flags == c.flags &&
             (!(flags & LWA_ALPHA) || alpha == c.alpha) && edit &&
             (GetWindowLongPtrA(edit, GWL_STYLE) & (ES_CENTER | ES_RIGHT)) == c.align;
    };
    WaitFor(applied);
    const LONG_PTR ex = GetWindowLongPtrA(r.console, GWL_EXSTYLE);
    EXPECT_EQ((ex & WS_EX_LAYERED) != 0, c.layered) << c.show;
    if (c.layered) {
      COLORREF key = 0;
      BYTE alpha = 0;
      DWORD flags = 0;
      ASSERT_TRUE(GetLayeredWindowAttributes(r.console, &key, &alpha, &flags)) << c.show;
      EXPECT_EQ(flags, c.flags) << c.show;
      if (flags & LWA_ALPHA) {
        EXPECT_EQ(alpha, c.alpha) << c.show;
      }
      // The field's background of the standard set is the key.
      if (flags & LWA_COLORKEY) {
        EXPECT_EQ(key, 5832704u) << c.show;
      }
    }
    int edits = 0;
    for (HWND e = EditOf(r.console); e; e = FindWindowExA(r.console, e, "Edit", nullptr)) ++edits;
    EXPECT_EQ(edits, 1);
    const LONG_PTR style = GetWindowLongPtrA(EditOf(r.console), GWL_STYLE);
    EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), c.align) << c.show << " " << c.font << " " << style;
  }
  Close(r);
}

TEST_F(App, HotKeyIsRegisteredOnceAndAFailureIsSaid) {
  CopyLanguage(dir);
  // Ctrl+Alt+F12 for the launcher; applying its settings twice more must not lose or double it.
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n"
            "[HotKey]\r\nKey=123\r\nCtrlKey=1\r\nAltKey=1\r\n");
  Running& r = Start("");
  Command(r.console, kMenuReread);
  Command(r.console, kMenuReread);
  EXPECT_EQ(TakeMessageBox(r.pi.dwProcessId, 1000), "");
  EXPECT_FALSE(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_F12));
  Close(r);

  // Held by another program: the launcher says so in a message box and shows its tray icon.
  ASSERT_TRUE(RegisterHotKey(nullptr, 2, MOD_CONTROL | MOD_ALT, VK_F11));
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\nTrayIcon=0\r\n"
            "[HotKey]\r\nKey=122\r\nCtrlKey=1\r\nAltKey=1\r\n");
  Running& held = Start("", false);
  const std::string message = TakeMessageBox(held.pi.dwProcessId, 15000);
  EXPECT_NE(message.find("Korvex cannot use its hotkey"), std::string::npos) << message;
  held.console = WaitForProcessWindow(held.pi.dwProcessId, "TfrmKVXConsole");
  EXPECT_TRUE(WaitFor([&] { return TrayIconShown(held.console); }));
  Close(held);
  UnregisterHotKey(nullptr, 2);
  // The icon showed for the failed hotkey; the user's setting is theirs.
  EXPECT_NE(dir.Read("Korvex.ini").find("TrayIcon=0"), std::string::npos);
}

TEST_F(App, KeysAndWheelWalkTheHistory) {
  dir.Write("History.ini", "one\r\ntwo\r\nthree\r\n");
  Running& r = Start("");
  ShowByHotKey(r.console);
  auto wheel = [&](int delta) {
    SendMessageA(EditOf(r.console), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
  };
  Key(r.console, VK_UP);
  EXPECT_EQ(EditContent(r.console), "three");
  wheel(WHEEL_DELTA);  // away from the user: older
  EXPECT_EQ(EditContent(r.console), "two");
  Key(r.console, VK_DOWN);
  EXPECT_EQ(EditContent(r.console), "three");
  wheel(-WHEEL_DELTA);  // toward the user: newer, past the newest to an empty line
  EXPECT_EQ(EditContent(r.console), "");

  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n[History]\r\nInvertScroll=1\r\n");
  Command(r.console, kMenuReread);
  ShowByHotKey(r.console);
  Key(r.console, VK_DOWN);  // inverted: older
  EXPECT_EQ(EditContent(r.console), "three");
  wheel(-WHEEL_DELTA);  // inverted: older
  EXPECT_EQ(EditContent(r.console), "two");
  Key(r.console, VK_UP);  // inverted: newer
  EXPECT_EQ(EditContent(r.console), "three");
  Close(r);
}

TEST_F(App, DeleteThisStringRemovesTheAliasAndItsHistory) {
  dir.Write("Config.ini", "calc|c.exe\r\nCalc|d.exe\r\nother|x.exe\r\n");
  dir.Write("History.ini", "first\r\ncalc\r\nlast\r\ncalc\r\n");
  Running& r = Start("");
  ShowByHotKey(r.console);
  SetLine(r.console, "calc ");
  Command(r.console, kMenuDeleteString);
  EXPECT_EQ(dir.Read("Config.ini"), "Calc|d.exe\r\nother|x.exe\r\n");
  EXPECT_EQ(dir.Read("History.ini"), "first\r\nlast\r\n");

  // An empty line deletes nothing.
  Command(r.console, kMenuClear);
  Command(r.console, kMenuDeleteString);
  EXPECT_EQ(dir.Read("Config.ini"), "Calc|d.exe\r\nother|x.exe\r\n");
  Close(r);
}

TEST_F(App, OpenAliasFolderAndFolderCommandsUseTheFileManager) {
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\n[Path]\r\nFileManager=" + Recorder() + "\r\n");
  dir.Write(
      "Config.ini",
      "np|C:\\Tools\\np.exe\r\nNP|D:\\Other\\np.exe\r\nnp|bare.exe\r\nother|E:\\x\\o.exe\r\n");
  Running& r = Start("");
  ShowByHotKey(r.console);
  SetLine(r.console, "np readme.txt");
  Command(r.console, kMenuOpenFolder);
  // Letter case is free by default: both np and NP open their folders, in list order.
  auto records = TakeProgramRecords(dir / "records", 2, 10000);
  ASSERT_EQ(records.size(), 2u);
  std::vector<std::string> lines = {records[0].at("cmd"), records[1].at("cmd")};
  std::sort(lines.begin(), lines.end());
  EXPECT_NE(lines[0].find(" \"C:\\Tools\\\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" \"D:\\Other\\\""), std::string::npos) << lines[1];
  // The console was prepared: hidden after Enter's rule, line emptied.
  EXPECT_TRUE(WaitVisible(r.console, false));
  EXPECT_EQ(EditContent(r.console), "");

  // The program's own folder, then the alias file's folder (here the same one).
  SendLine(r.console, "/homedir");
  SendLine(r.console, "/inidir");
  records = TakeProgramRecords(dir / "records", 2, 10000);
  ASSERT_EQ(records.size(), 2u);
  for (const ProgramRecord& record : records) {
    EXPECT_NE(record.at("cmd").find(" \"" + dir.path() + "\""), std::string::npos)
        << record.at("cmd");
  }
  Close(r);
}

TEST_F(App, MoveModeSnapsToTheEdgesAndKeepsThePlace) {
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nCenterScreenX=0\r\nCenterScreenY=0\r\n"
            "ConsoleX=300\r\nConsoleY=300\r\nConsoleWidthPercent=0\r\nConsoleWidth=200\r\n"
            "ConsoleHeight=20\r\n");
  Running& r = Start("");
  ShowByHotKey(r.console);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);

  // Shift, Alt and Ctrl held, as the console's thread sees the keyboard.
  const DWORD own = GetCurrentThreadId();
  const DWORD theirs = GetWindowThreadProcessId(r.console, nullptr);
  ASSERT_TRUE(AttachThreadInput(own, theirs, TRUE));
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // Ctrl alone: a shortcut, here Ctrl+W, whose item the menu need not show.
  for (int k : {VK_CONTROL, VK_LCONTROL}) keys[k] = 0x80;
  SetKeyboardState(keys);
  SetLine(r.console, "abc");
  SendMessageA(EditOf(r.console), WM_KEYDOWN, 'W', 1);
  EXPECT_EQ(EditContent(r.console), "");
  // With Shift and Alt too it is move mode, and no shortcut.
  for (int k : {VK_SHIFT, VK_LSHIFT, VK_MENU, VK_LMENU}) keys[k] = 0x80;
  SetKeyboardState(keys);
  SetLine(r.console, "abc");
  SendMessageA(EditOf(r.console), WM_KEYDOWN, 'W', 1);
  EXPECT_EQ(EditContent(r.console), "abc");
  RECT field, window;
  GetWindowRect(EditOf(r.console), &field);
  GetWindowRect(r.console, &window);
  EXPECT_LT(field.bottom, window.top + 2) << "the field leaves the window in move mode";

  auto moveTo = [&](int x, int y) {
    SetWindowPos(r.console, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT now;
    GetWindowRect(r.console, &now);
    return POINT{now.left, now.top};
  };
  POINT p = moveTo(400, work.top + 5);
  EXPECT_EQ(p.y, work.top);
  p = moveTo(400, work.top + 7);
  EXPECT_EQ(p.y, work.top + 7);
  p = moveTo(work.right - 200 + 4, 500);
  EXPECT_EQ(p.x, work.right - 200);
  p = moveTo(work.left + 3, 501);
  EXPECT_EQ(p.x, work.left);
  EXPECT_EQ(p.y, 501);

  // Letting go ends move mode and keeps the place for the next show.
  for (int k : {VK_SHIFT, VK_LSHIFT, VK_CONTROL, VK_LCONTROL, VK_MENU, VK_LMENU}) keys[k] = 0;
  SetKeyboardState(keys);
  SendMessageA(EditOf(r.console), WM_KEYUP, VK_MENU, 0xC0000001);
  AttachThreadInput(own, theirs, FALSE);
  GetWindowRect(EditOf(r.console), &field);
  GetWindowRect(r.console, &window);
  EXPECT_GT(field.top, window.top) << "the field is back inside the window";
  // Every move so far ended where the console is now: under Wine with openbox the report of a
  // move may come after a later move and put the window back, so no other place comes between.
  moveTo(work.left, 501);
  Key(r.console, VK_ESCAPE);
  ASSERT_TRUE(WaitVisible(r.console, false));
  SendMessageA(EditOf(r.console), WM_KEYUP, 'A', 0xC0000001);  // stores where it is now
  ShowByHotKey(r.console);
  GetWindowRect(r.console, &window);
  EXPECT_EQ(window.left, work.left);
  EXPECT_EQ(window.top, 501);
  p = moveTo(5, 5);  // no snapping outside move mode
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);
  Close(r);
}

TEST_F(App, AutoHideAndAutoRereadTimers) {
  const std::string recorder = TestProgramFolder() + "recorder.exe";
  dir.Write(
      "Korvex.ini",
      "[Show]\r\nShowConsoleOnStart=0\r\nHideConsole=0\r\nAutoHide=1\r\nAutoHideValue=50\r\n"
      "[Exec]\r\nShell=0\r\n[Config]\r\nAutoReread=1\r\nAutoRereadValue=400\r\nMoveTop=0\r\n");
  WriteAlias();
  const std::string rec = dir.Read("Config.ini");
  Running& r = Start("");
  ShowByHotKey(r.console);
  Key(r.console, VK_ESCAPE);
  ASSERT_TRUE(WaitVisible(r.console, false));
  ShowByHotKey(r.console);
  // Activated again before the timer fires: the console stays.
  auto activate = [&](BOOL active) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(r.console, WM_ACTIVATEAPP, active, 0, SMTO_NORMAL, 10000, &result);
  };
  activate(FALSE);
  activate(TRUE);
  // The alias file changed behind the launcher's back, in one step: the timer reads it. Two reads
  // later the auto-hide time is long past, and an earlier timer fires before a later one. (The
  // probes run aliases, which stay where they are and write nothing.)
  for (const char* name : {"one", "two"}) {
    dir.Write("Config.new", rec + name + "|" + recorder + "|%1 tail\r\n");
    ASSERT_TRUE(MoveFileExA((dir / "Config.new").c_str(), (dir / "Config.ini").c_str(),
                            MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(WaitFor([&] { return StartsAProgram(r, std::string(name) + " x"); }, 30000))
        << name;
  }
  EXPECT_TRUE(IsWindowVisible(r.console));
  // Another program took the focus: the console goes.
  activate(FALSE);
  EXPECT_TRUE(WaitVisible(r.console, false));

  SendLine(r.console, "rec timer");
  EXPECT_TRUE(TakeProgramRecordWith(dir / "records", "timer tail", 20000));
  Close(r);
}

// A program the system knows by name (an "App Paths" key), there while this lives.
class KnownProgram {
 public:
  KnownProgram(const std::string& name, const std::string& path)
      : key_("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name + ".exe") {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    if (!key) return;
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
  }
  ~KnownProgram() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, key_.c_str()); }
  KnownProgram(const KnownProgram&) = delete;
  KnownProgram& operator=(const KnownProgram&) = delete;

 private:
  std::string key_;
};

TEST_F(App, AutoRereadSaysOnceThatTheAliasFileCannotBeRead) {
  WriteAlias();
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n[Exec]\r\nShell=0\r\n"
            "[Config]\r\nAutoReread=1\r\nAutoRereadValue=100\r\nMoveTop=0\r\n");
  Running& r = Start("");
  const DWORD pid = r.pi.dwProcessId;
  const std::string recorder = TestProgramFolder() + "recorder.exe";
  {
    LockedFile config(dir / "Config.ini", "kvxlocked|" + recorder + "\r\n");
    EXPECT_NE(TakeMessageBox(pid, 10000).find(dir / "Config.ini"), std::string::npos);
    // Every reread also takes the system's named programs again: once two added one after the
    // other are known, rereads have failed since the message, and none said it again.
    for (const char* name : {"kvxtickone", "kvxticktwo"}) {
      KnownProgram known(name, recorder);
      EXPECT_TRUE(WaitFor([&] { return StartsAProgram(r, name); }, 30000)) << name;
    }
    EXPECT_EQ(FindProcessWindow(pid, "#32770"), nullptr);
  }
  // Read again (the line added under the lock is there), then changed and locked again: that is
  // news again.
  dir.Write("Config.ini", dir.Read("Config.ini") + "kvxback|" + recorder + "\r\n");
  EXPECT_TRUE(WaitFor([&] { return StartsAProgram(r, "kvxback"); }, 30000));
  EXPECT_TRUE(StartsAProgram(r, "kvxlocked"));
  {
    LockedFile config(dir / "Config.ini", "kvxagain|" + recorder + "\r\n");
    EXPECT_NE(TakeMessageBox(pid, 10000).find(dir / "Config.ini"), std::string::npos);
  }
  Close(r);
}

TEST_F(App, InternalCommandsActOnTheLauncher) {
  CopyLanguage(dir);
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\Calc.dll").c_str(),
                        (dir / "Plugins\\Calc.dll").c_str(), FALSE));
  dir.Write("Plugins.ini", "[Calc]\r\nPath=Calc.dll\r\nLoad=0\r\n");
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nHideConsole=0\r\n[Exec]\r\nShell=0\r\n"
            "[Path]\r\nBrowser=" +
                Recorder() + "\r\n");
  Running& r = Start("");
  const DWORD pid = r.pi.dwProcessId;

  // The about box: created on first use, texts from the language file, hides the console.
  ShowByHotKey(r.console);
  SendLine(r.console, "/about");
  const HWND about = WaitForProcessWindow(pid, "TfrmAbout");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(WaitVisible(about, true));
  EXPECT_TRUE(WaitVisible(r.console, false));
  EXPECT_EQ(TextOf(about), "About Korvex");
  const std::string text = TextOf(GetDlgItem(about, kAboutText));
  EXPECT_EQ(text.find("program name: korvex\r\nversion: 4.7b6\r\n"), 0u) << text;
  EXPECT_EQ(TextOf(GetDlgItem(about, kAboutWebPage)), "Visit the Korvex home page");
  // The page opens through the browser setting.
  SendMessageA(about, WM_COMMAND, MAKEWPARAM(kAboutWebPage, STN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(about, kAboutWebPage)));
  auto records = TakeProgramRecords(dir / "records", 1, 10000);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].at("arg1"), kHomePage);
  SendMessageA(about, WM_COMMAND, kAboutClose, 0);
  EXPECT_TRUE(WaitVisible(about, false));
  Command(r.console, kMenuAbout);  // the same box again
  EXPECT_TRUE(WaitVisible(about, true));
  EXPECT_EQ(WaitForProcessWindow(pid, "TfrmAbout"), about);
  SendMessageA(about, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitVisible(about, false));

  ShowByHotKey(r.console);
  SendLine(r.console, "/hide");
  EXPECT_TRUE(WaitVisible(r.console, false));

  // The five data files, shown even when they do not exist.
  SendLine(r.console, "/inifiles");
  EXPECT_EQ(TakeMessageBox(pid),
            "Settings: [" + (dir / "Korvex.ini") + "]\rConfig: [" + (dir / "Config.ini") +
                "]\rConfigOld: [" + (dir / "~Config.ini") + "]\rHistory: [" +
                (dir / "History.ini") + "]\rPlugins: [" + (dir / "Plugins.ini") + "]");

  // Plug-ins load and unload by their exact name. Typed lines run before Enter returns; a line
  // that nothing claims stays as it was typed.
  auto enter = [&](const std::string& line) {
    SetLine(r.console, line);
    Key(r.console, VK_RETURN);
    return EditContent(r.console);
  };
  EXPECT_EQ(enter("= 1+2"), "= 1+2");
  enter("/load calc");
  enter("/load  Calc");
  EXPECT_EQ(enter("= 1+2"), "= 1+2");
  enter("/load Calc");
  EXPECT_EQ(enter("= 1+2"), "3");
  enter("/unload Calc");
  EXPECT_EQ(enter("= 2+2"), "= 2+2");

  // "/exit" ends the program, saving its files.
  DeleteFileA((dir / "Config.ini").c_str());
  SendLine(r.console, "/exit");
  ASSERT_EQ(WaitForSingleObject(r.pi.hProcess, 20000), WAIT_OBJECT_0);
  EXPECT_NE(GetFileAttributesA((dir / "Config.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace kvx::test
