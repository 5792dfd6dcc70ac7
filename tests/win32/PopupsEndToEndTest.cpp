// The dropdown list and the hint popup of the running program, driven through its input field.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/ConsoleModel.h"
#include "win32/AppDriver.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

constexpr int kLeft = 100;
constexpr int kWidth = 400;
constexpr int kHeight = 21;  // with a 1-pixel frame: lines of 19 pixels
constexpr int kLineHeight = 19;

RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

std::pair<DWORD, DWORD> Selection(HWND console) {
  DWORD start = 0, end = 0;
  SendMessageA(EditOf(console), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// The lines as a reader of the screen finds them: the list draws them from the program's own
// model and shows the selected one as its text. Each is selected in turn without a notification,
// so the console's line stays as it is, and the selection is put back. Read as wide text: Wine
// hands the ANSI form of text messages across processes unconverted.
std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> items;
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    std::wstring wide(static_cast<std::size_t>(SendMessageW(list, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    const LRESULT n =
        SendMessageW(list, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::string text(wide.size() * 2 + 1, '\0');
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(wide.size()), text.data(),
                            static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
    items.push_back(text);
  }
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  return items;
}

COLORREF ScreenPixel(int x, int y) {
  const HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

// Alt+Down as the keyboard delivers it: a system key with Alt in its context bit.
void AltDown(HWND console) {
  SendMessageA(EditOf(console), WM_SYSKEYDOWN, VK_DOWN, 1 | (1 << 29));
}

void CtrlDown(HWND console) {
  HeldKeys ctrl(console, {VK_CONTROL});
  Key(console, VK_DOWN);
}

class Popups : public App {
 protected:
  // The console is 400 x 21 at (100, top); `more` continues the Show section. Aliases calc,
  // calendar and cam01..cam10 run the recorder, as does rec, which has a comment.
  Running& StartWithConsoleAt(int top, const std::string& more = "") {
    dir.Write("Korvex.ini",
              "[Show]\r\nShowConsoleOnStart=0\r\nConsoleWidthPercent=0\r\nConsoleWidth=" +
                  std::to_string(kWidth) + "\r\nConsoleHeight=" + std::to_string(kHeight) +
                  "\r\nBorderSize=1\r\nCenterScreenX=0\r\nCenterScreenY=0\r\nConsoleX=" +
                  std::to_string(kLeft) + "\r\nConsoleY=" + std::to_string(top) + "\r\n" + more);
    std::string aliases =
        "calc|" + Recorder() + "|calc\r\ncalendar|" + Recorder() + "|calendar\r\n";
    for (int i = 1; i <= 10; ++i) {
      aliases += "cam" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "|x.exe\r\n";
    }
    aliases += "rec|" + Recorder() + "|%1 tail||||||records its line\r\n";
    dir.Write("Config.ini", aliases);
    Running& r = Start("");
    Show(r);
    return r;
  }
  static std::string Recorder() { return TestProgramFolder() + "recorder.exe"; }
  // The hotkey shows the console with an empty line.
  void Show(Running& r) {
    PostMessageA(r.console, WM_HOTKEY, 666, 0);
    EXPECT_TRUE(WaitVisible(r.console, true));
    EXPECT_TRUE(WaitFor([&] { return EditContent(r.console).empty(); }));
  }
  HWND DropDown(const Running& r) {
    return FindProcessWindow(r.pi.dwProcessId, "TfrmTypeDropDown");
  }
  HWND Hint(const Running& r) { return FindProcessWindow(r.pi.dwProcessId, "TfrmHint"); }
  static HWND ListOf(HWND dropDown) { return FindWindowExA(dropDown, nullptr, "ListBox", nullptr); }
};

TEST_F(Popups, DropDownPutsThePickedItemIntoTheLine) {
  Running& r = StartWithConsoleAt(300);
  // Typed characters complete inline once the edit control has them.
  Type(r.console, "cal");
  ASSERT_TRUE(WaitFor([&] { return EditContent(r.console) == "calc"; }));
  EXPECT_EQ(Selection(r.console), (std::pair<DWORD, DWORD>{3, 4}));

  AltDown(r.console);
  const HWND drop = DropDown(r);
  ASSERT_NE(drop, nullptr);
  ASSERT_TRUE(WaitVisible(drop, true));
  const HWND list = ListOf(drop);
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{"calc", "calendar"}));
  // Below the console, as wide, each line as high as the input field, inside a 1-pixel frame.
  const RECT d = RectOf(drop);
  EXPECT_EQ(d.left, kLeft);
  EXPECT_EQ(d.top, 300 + kHeight);
  EXPECT_EQ(d.right - d.left, kWidth);
  EXPECT_EQ(d.bottom - d.top, 2 * kLineHeight + 2);
  EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), kLineHeight);
  // The list has the focus; the line is unchanged until the selection moves.
  EXPECT_EQ(FocusOf(r.console), list);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(EditContent(r.console), "calc");
  // The settings' alpha (180 by default) on a layered window.
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(drop, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 180);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

  // A click on the second item puts it into the line; Enter gives the line back with the typed
  // head before the caret and the rest selected, and closes the list.
  const LPARAM second = MAKELPARAM(10, kLineHeight + kLineHeight / 2);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, second);
  SendMessageA(list, WM_LBUTTONUP, 0, second);
  EXPECT_EQ(EditContent(r.console), "calendar");
  SendMessageA(list, WM_CHAR, '\r', 1);
  EXPECT_TRUE(WaitVisible(drop, false));
  EXPECT_EQ(EditContent(r.console), "calendar");
  EXPECT_EQ(Selection(r.console), (std::pair<DWORD, DWORD>{3, 8}));
  EXPECT_EQ(FocusOf(r.console), EditOf(r.console));

  // The keys move the selection; Esc keeps what the last move put into the line.
  AltDown(r.console);
  ASSERT_TRUE(WaitVisible(drop, true));
  EXPECT_EQ(DropDown(r), drop);  // merely hidden in between
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
  SendMessageA(list, WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(EditContent(r.console), "calc");
  // A letter moves to the next line that begins with it, in any letter case, wrapping round.
  SendMessageA(list, WM_CHAR, 'C', 1);
  EXPECT_EQ(EditContent(r.console), "calendar");
  SendMessageA(list, WM_CHAR, 'c', 1);
  EXPECT_EQ(EditContent(r.console), "calc");
  SendMessageA(list, WM_CHAR, 'x', 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  SendMessageA(list, WM_CHAR, 27, 1);
  EXPECT_TRUE(WaitVisible(drop, false));
  EXPECT_EQ(EditContent(r.console), "calc");
  EXPECT_EQ(Selection(r.console), (std::pair<DWORD, DWORD>{3, 4}));
  EXPECT_TRUE(IsWindowVisible(r.console));
  // The list left the typing's candidates alone: Tab goes on with the cycle typing began.
  Type(r.console, "\t");
  EXPECT_EQ(EditContent(r.console), "calendar");
  EXPECT_EQ(Selection(r.console), (std::pair<DWORD, DWORD>{3, 8}));

  // Ctrl+Enter also runs the line; running it hides the console and the list.
  AltDown(r.console);
  ASSERT_TRUE(WaitVisible(drop, true));
  SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
  {
    HeldKeys ctrl(r.console, {VK_CONTROL});
    SendMessageA(list, WM_KEYDOWN, VK_CONTROL, 1);
    SendMessageA(list, WM_CHAR, '\n', 1);
  }
  const auto lines = Records(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("calendar"), std::string::npos) << lines[0];
  EXPECT_TRUE(WaitVisible(r.console, false));
  EXPECT_FALSE(IsWindowVisible(drop));
  Close(r);
}

// Typing that matches nothing by its start lists what it matches otherwise, under the console,
// which keeps the focus: here the names a catalog of programs offers as a plug-in.
TEST_F(Popups, TypingThatMatchesNoStartListsTheNamesItFindsOtherwise) {
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "testplugins\\ProgramNames.dll").c_str(),
                        (dir / "Plugins\\ProgramNames.dll").c_str(), FALSE));
  dir.Write("Plugins.ini", "[ProgramNames]\r\nPath=ProgramNames.dll\r\nLoad=1\r\n");
  const std::string log = dir / "runs.log";
  SetEnvironmentVariableA("KVX_PLUGIN_LOG", log.c_str());
  Running& r = StartWithConsoleAt(300, "HideConsole=0\r\n");
  SetEnvironmentVariableA("KVX_PLUGIN_LOG", nullptr);
  const auto shown = [&] {
    const HWND d = DropDown(r);
    return d && IsWindowVisible(d);
  };

  // A later word: the list opens by itself, nothing selected, the typed text left as it is.
  Type(r.console, "builder");
  ASSERT_TRUE(WaitFor(shown));
  const HWND drop = DropDown(r);
  const HWND list = ListOf(drop);
  ASSERT_TRUE(WaitFor([&] {
    return ListItems(list) == std::vector<std::string>{"Report Builder"};
  })) << ListItems(list).size();
  EXPECT_EQ(RectOf(drop).top, 300 + kHeight);
  EXPECT_EQ(EditContent(r.console), "builder");
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(FocusOf(r.console), EditOf(r.console));
  EXPECT_EQ(ActiveOf(r.console), r.console);

  // Down selects in it and puts the line into the console; Enter runs it.
  Key(r.console, VK_DOWN);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(EditContent(r.console), "Report Builder");
  Key(r.console, VK_RETURN);
  EXPECT_TRUE(WaitFor([&] { return dir.Read("runs.log") == "run Report Builder\n"; }))
      << dir.Read("runs.log");
  EXPECT_FALSE(IsWindowVisible(drop));

  // Initials; Up from the first line gives the typed text back; Esc closes the list and keeps it.
  // (The "z" completed inline to the name, whose capital stays as "ct" is typed over its tail.)
  Type(r.console, "zct");
  ASSERT_TRUE(WaitFor(
      [&] { return shown() && ListItems(list) == std::vector<std::string>{"Zeta Common Tool"}; }));
  Key(r.console, VK_DOWN);
  EXPECT_EQ(EditContent(r.console), "Zeta Common Tool");
  Key(r.console, VK_UP);
  EXPECT_EQ(EditContent(r.console), "Zct");
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
  Key(r.console, VK_DOWN);
  Key(r.console, VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(drop));
  EXPECT_EQ(EditContent(r.console), "Zct");
  EXPECT_TRUE(IsWindowVisible(r.console));
  // The hotkey's empty line has none; typing on to a text that matches by its start closes it,
  // and the line completes.
  SetLine(r.console, "");
  Type(r.console, "vsc");
  ASSERT_TRUE(WaitFor(shown));
  SendMessageA(r.console, WM_HOTKEY, 666, 0);
  EXPECT_EQ(EditContent(r.console), "");
  EXPECT_FALSE(IsWindowVisible(drop));
  Type(r.console, "vsc");
  ASSERT_TRUE(WaitFor(shown));
  Type(r.console, "\b\b\bca");
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "calc"; }));
  EXPECT_FALSE(IsWindowVisible(drop));

  // Off by its setting: nothing opens.
  Close(r);
  dir.Write("Plugins.ini", "[ProgramNames]\r\nPath=ProgramNames.dll\r\nLoad=1\r\n");
  Running& off = StartWithConsoleAt(300, "[Type]\r\nOtherMatches=0\r\n");
  Type(off.console, "builder");
  Type(off.console, "\t");  // the Tab runs the pass the characters owe first
  EXPECT_EQ(EditContent(off.console), "builder");
  const HWND none = DropDown(off);
  EXPECT_TRUE(none == nullptr || !IsWindowVisible(none));
  Close(off);
}

// What ran more, and lately, comes first in the dropdown, also after a restart: the use counts
// live in Usage.ini in the data folder.
TEST_F(Popups, TheDropDownRanksByUseAcrossARestart) {
  Running& r = StartWithConsoleAt(300, "HideConsole=0\r\n");
  const auto listFor = [&](Running& run, const std::string& typed) {
    SetLine(run.console, "");
    Type(run.console, typed);
    EXPECT_TRUE(WaitFor([&] { return EditContent(run.console).size() > typed.size(); }));
    AltDown(run.console);
    const HWND d = DropDown(run);
    EXPECT_TRUE(d && WaitVisible(d, true));
    std::vector<std::string> items = d ? ListItems(ListOf(d)) : std::vector<std::string>{};
    if (d) SendMessageA(ListOf(d), WM_CHAR, 27, 1);
    return std::vector<std::string>(items.begin(),
                                    items.begin() + std::min<std::size_t>(3, items.size()));
  };
  EXPECT_EQ(listFor(r, "cam"), (std::vector<std::string>{"cam01", "cam02", "cam03"}));
  // cam07 chosen from the list after typing "cam", then cam05 twice by its whole name.
  SetLine(r.console, "");
  Type(r.console, "cam");
  AltDown(r.console);
  const HWND drop = DropDown(r);
  ASSERT_TRUE(drop && WaitVisible(drop, true));
  for (int i = 0; i < 6; ++i) SendMessageA(ListOf(drop), WM_KEYDOWN, VK_DOWN, 1);
  ASSERT_EQ(EditContent(r.console), "cam07");
  SendMessageA(ListOf(drop), WM_CHAR, '\r', 1);
  Key(r.console, VK_RETURN);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(WaitFor([&] { return EditContent(r.console).empty(); }));
    SetLine(r.console, "cam05");
    Key(r.console, VK_RETURN);
  }
  ASSERT_TRUE(WaitFor([&] {
    return dir.Read("Usage.ini").find("\tcam\tcam07") != std::string::npos;
  })) << dir.Read("Usage.ini");
  Close(r);

  // After "cam" the choice made after it comes first, then what ran more.
  Running& again = StartWithConsoleAt(300, "HideConsole=0\r\n");
  EXPECT_EQ(listFor(again, "cam"), (std::vector<std::string>{"cam07", "cam05", "cam01"}));
  EXPECT_EQ(listFor(again, "ca"), (std::vector<std::string>{"cam05", "cam07", "calc"}));
  Close(again);
}

TEST_F(Popups, CharactersQueuedAheadOfTheirCompletionCompleteAsWhenTypedOneByOne) {
  Running& r = StartWithConsoleAt(300);
  const HWND edit = EditOf(r.console);
  // Queued at once, as a fast hand or another program queues them: sent without waiting, they
  // come before anything posted.
  const auto queue = [&](std::initializer_list<char> keys) {
    for (char c : keys) SendNotifyMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
  };
  // Everything queued before has been handled once a posted End has put the caret at the end.
  const auto drained = [&] {
    PostMessageA(edit, WM_KEYDOWN, VK_END, 1);
    return WaitFor([&] {
      const auto [start, end] = Selection(r.console);
      return start == end && end == EditContent(r.console).size();
    });
  };
  // A Tab behind the characters cycles through the candidates of the whole typed head: the
  // characters' pass runs before it.
  queue({'c', 'a', '\t'});
  ASSERT_TRUE(WaitFor([&] { return EditContent(r.console) == "calendar"; }));
  EXPECT_EQ(Selection(r.console), (std::pair<DWORD, DWORD>{2, 8}));
  ASSERT_TRUE(drained());
  EXPECT_EQ(EditContent(r.console), "calendar");

  // Each character's pass runs once: a second pass for the same line would go on to calendar.
  Show(r);
  queue({'c', 'a'});
  ASSERT_TRUE(WaitFor([&] { return EditContent(r.console) == "calc"; }));
  ASSERT_TRUE(drained());
  EXPECT_EQ(EditContent(r.console), "calc");
  Close(r);
}

TEST_F(Popups, EnterEndsTheTabCycle) {
  Running& r = StartWithConsoleAt(300);
  Type(r.console, "ca");
  ASSERT_TRUE(WaitFor([&] { return EditContent(r.console) == "calc"; }));
  Type(r.console, "\t");
  ASSERT_EQ(EditContent(r.console), "calendar");
  Key(r.console, VK_RETURN);
  ASSERT_EQ(Records(1).size(), 1u);
  // A new line starts a new cycle: Tab takes the first candidate again, not the one after
  // calendar.
  Show(r);
  Type(r.console, "\t");
  EXPECT_EQ(EditContent(r.console), "calc");
  Close(r);
}

TEST_F(Popups, DropDownLinesAndPlaceFollowTheCandidatesAndTheConsole) {
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  // An empty line lists the history, newest first, even with history completion off.
  dir.Write("History.ini", "one\r\ntwo\r\nthree\r\n");
  struct Case {
    int consoleTop;
    const char* typed;
    std::vector<std::string> items;  // first items
    int lines;
    int top;
  };
  const Case cases[] = {
      {300, "ca", {"calc", "calendar", "cam01"}, 10, 300 + kHeight},
      {screenH - 40,
       "ca",
       {"calc", "calendar", "cam01"},
       10,
       screenH - 40 - (10 * kLineHeight + 2)},
      {300, "", {"three", "two", "one"}, 3, 300 + kHeight},
  };
  for (const Case& c : cases) {
    Running& r = StartWithConsoleAt(c.consoleTop,
                                    "[DropDown]\r\nTransparent=255\r\n[Type]\r\nHistory=0\r\n");
    Type(r.console, c.typed);
    if (*c.typed) {
      ASSERT_TRUE(WaitFor([&] { return EditContent(r.console) == "calc"; }));
    }
    AltDown(r.console);
    const HWND drop = DropDown(r);
    ASSERT_NE(drop, nullptr) << c.typed;
    const std::vector<std::string> items = ListItems(ListOf(drop));
    ASSERT_GE(items.size(), c.items.size());
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + c.items.size()), c.items);
    const RECT d = RectOf(drop);
    EXPECT_EQ(d.top, c.top) << c.consoleTop << " " << c.typed;
    EXPECT_EQ(d.bottom - d.top, c.lines * kLineHeight + 2) << c.typed;
    // Opaque: the frame and an unselected line's background in the set's colours.
    EXPECT_FALSE(GetWindowLongPtrA(drop, GWL_EXSTYLE) & WS_EX_LAYERED);
    // The frame shows before the list has painted its lines.
    EXPECT_TRUE(WaitFor([&] { return ScreenPixel(d.left, d.top) == 12615680; }));
    const auto line = [&] {
      return ScreenPixel(d.left + 200, d.top + 1 + kLineHeight + kLineHeight / 2);
    };
    EXPECT_TRUE(WaitFor([&] { return line() == 5832704u; })) << line() << " " << c.typed;

    // A line nothing matches: no empty list, the window goes.
    SendMessageA(ListOf(drop), WM_CHAR, 27, 1);
    Show(r);
    Type(r.console, "zzz");
    AltDown(r.console);
    EXPECT_EQ(DropDown(r), nullptr);
    EXPECT_TRUE(Responds(r.console));
    Close(r);
  }
}

TEST_F(Popups, HintShowsTheAliasTargetWithoutTakingTheFocus) {
  // The shipped English texts: the hint's lead text is the interface text `aliashint`.
  CreateDirectoryA((dir / "Lang").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Lang\\English.lng").c_str(),
                        (dir / "Lang\\English.lng").c_str(), FALSE));
  Running& r = StartWithConsoleAt(300, "HideConsole=0\r\n");
  Type(r.console, "rec x");
  HWND hint = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    hint = Hint(r);
    return hint && IsWindowVisible(hint) && HintText(hint).find(" x tail") != std::string::npos;
  }));
  EXPECT_EQ(HintText(hint), "Alias: '" + Recorder() + " x tail'\r\nrecords its line");
  // Directly above the console, from its left edge, no wider than it.
  const RECT h = RectOf(hint);
  EXPECT_EQ(h.left, kLeft);
  EXPECT_EQ(h.bottom, 300);
  EXPECT_LE(h.right - h.left, kWidth);
  EXPECT_GT(h.bottom - h.top, 2 * 2 + 4);
  // Typing goes on in the console: the hint never takes the focus, not even from a click.
  EXPECT_EQ(FocusOf(r.console), EditOf(r.console));
  EXPECT_EQ(ActiveOf(r.console), r.console);
  EXPECT_TRUE(GetWindowLongPtrA(hint, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  EXPECT_EQ(SendMessageA(hint, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(r.console),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  // Opaque by default: not layered at all. The frame and the background in the colours of the
  // set in use (EasyType on: the plain keys' defaults).
  EXPECT_FALSE(GetWindowLongPtrA(hint, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_TRUE(WaitFor([&] { return ScreenPixel(h.left, h.top) == 12615680; }));
  EXPECT_EQ(ScreenPixel(h.left + 1, h.bottom - 2), 5832704u);

  // Ctrl+Down hides a shown hint and shows a hidden one.
  CtrlDown(r.console);
  EXPECT_FALSE(IsWindowVisible(hint));
  CtrlDown(r.console);
  EXPECT_TRUE(IsWindowVisible(hint));
  EXPECT_EQ(FocusOf(r.console), EditOf(r.console));

  // "Reread configs" tells of the alias as the file now has it.
  dir.Write("Config.ini", "rec|" + Recorder() + "|%1 tail||||||now reread\r\n");
  PostMessageA(r.console, WM_COMMAND, kMenuReread, 0);
  EXPECT_TRUE(WaitFor([&] { return HintText(hint).ends_with("\r\nnow reread"); }))
      << HintText(hint);

  // A key that leaves the line empty hides it (Ctrl+W clears the line).
  {
    HeldKeys ctrl(r.console, {VK_CONTROL});
    Key(r.console, 'W');
    SendMessageA(EditOf(r.console), WM_KEYUP, 'W', 1);
  }
  EXPECT_EQ(EditContent(r.console), "");
  EXPECT_FALSE(IsWindowVisible(hint));

  // Running the line hides it even when the console stays.
  Type(r.console, "rec y");
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(hint) != 0; }));
  Key(r.console, VK_RETURN);
  ASSERT_EQ(Records(1).size(), 1u);
  EXPECT_TRUE(IsWindowVisible(r.console));
  EXPECT_FALSE(IsWindowVisible(hint));

  // A line that names nothing shows nothing; Esc hides the console and the hint with it.
  Type(r.console, "zzz");
  CtrlDown(r.console);
  EXPECT_FALSE(IsWindowVisible(hint));
  SetWindowTextA(EditOf(r.console), "");
  Type(r.console, "rec z");
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(hint) != 0; }));
  Key(r.console, VK_ESCAPE);
  EXPECT_TRUE(WaitVisible(r.console, false));
  EXPECT_FALSE(IsWindowVisible(hint));
  Close(r);
}

TEST_F(Popups, HintGoesBelowAConsoleAtTheTopAndFollowsTypingOnlyWhenAsked) {
  Running& r =
      StartWithConsoleAt(0, "[Hint]\r\nShowHint=0\r\nTransparent=200\r\nDestroyForm=1\r\n");
  // The completion pass that fills in "rec" would have shown it.
  Type(r.console, "re");
  ASSERT_TRUE(WaitFor([&] { return EditContent(r.console) == "rec"; }));
  const HWND before = Hint(r);
  EXPECT_TRUE(before == nullptr || !IsWindowVisible(before));

  // Ctrl+Down shows it whatever Hint/ShowHint says.
  CtrlDown(r.console);
  const HWND hint = Hint(r);
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(IsWindowVisible(hint));
  const RECT h = RectOf(hint);
  EXPECT_EQ(h.top, kHeight);
  EXPECT_EQ(h.left, kLeft);
  // Blended, and with its border only: the background colour is the colour key.
  BYTE alpha = 0;
  DWORD flags = 0;
  COLORREF key = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(hint, &key, &alpha, &flags));
  EXPECT_EQ(alpha, 200);
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));
  EXPECT_EQ(key, 5832704u);
  Close(r);
}

}  // namespace
}  // namespace kvx::test
