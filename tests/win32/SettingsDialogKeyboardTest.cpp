// The settings dialog of the real program as a keyboard user meets it: keys pressed on the X
// display reach the managed dialog window through the program's message loop and the dialog's own
// key handling, as a user's keys do; what has the focus is asked of the program's thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings/SettingsPages.h"
#include "win32/AppDriver.h"
#include "win32/RealInput.h"
#include "win32/SettingsDialogDriver.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

constexpr int kPageCount = static_cast<int>(kSettingsPageCount);

// A radio button stands for its group: Tab enters a group at one of its buttons.
HWND GroupOf(HWND control) {
  char cls[16] = {};
  GetClassNameA(control, cls, sizeof(cls));
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  const LONG type = style & BS_TYPEMASK;
  if (lstrcmpiA(cls, "Button") != 0 || (type != BS_AUTORADIOBUTTON && type != BS_RADIOBUTTON)) {
    return control;
  }
  while (!(GetWindowLongA(control, GWL_STYLE) & WS_GROUP)) {
    HWND previous = GetWindow(control, GW_HWNDPREV);
    if (!previous) break;
    control = previous;
  }
  return control;
}

class DialogKeys : public SettingsDialog {
 protected:
  // The window with the focus once it is no longer `from`; `from` when the key did not move it.
  static HWND FocusMovedFrom(const Dialog& d, HWND from) {
    HWND now = nullptr;
    WaitFor(
        [&] {
          now = FocusOf(d.hwnd());
          return now != from;
        },
        30000);
    return now;
  }
  // Presses the key until the focus is back at `start`, and returns where it was on the way (the
  // radio buttons of a group as their group); empty when a key did not move the focus.
  static std::vector<HWND> Walk(const Dialog& d, const RealInput& input, const char* key,
                                HWND start) {
    std::vector<HWND> walk;
    HWND at = start;
    do {
      input.Keys(key);
      const HWND next = FocusMovedFrom(d, at);
      if (next == at) return {};
      at = next;
      walk.push_back(GroupOf(at));
    } while (at != start && walk.size() < 60);
    return walk;
  }
};

TEST_F(DialogKeys, KeysOnAnotherPageNeverReachTheAliasEditor) {
  struct Opener {
    const char* name;
    bool trayMenu;
  };
  for (const Opener& opener : {Opener{"/settings", false}, Opener{"tray menu", true}}) {
    SCOPED_TRACE(opener.name);
    const std::string aliases = "a|notepad.exe\r\nb|calc.exe\r\n";
    dir.Write("Config.ini", aliases);
    Running& r = Start("");
    Dialog d = opener.trayMenu ? OpenFromTrayMenu(r) : Open(r);
    ASSERT_TRUE(IsWindowVisible(d.hwnd()));
    ASSERT_TRUE(d.EditorOpened());
    EXPECT_EQ(FocusOf(d.hwnd()), d.Item("lstSettings"));
    RealInput input(d.hwnd());
    // Delete goes to the page list, which ignores it; Enter is OK.
    input.Keys("Delete Return");
    ASSERT_TRUE(Gone(d));
    EXPECT_EQ(dir.Read("Config.ini"), aliases);
    Close(r);
  }
}

struct Stops {
  HWND dialog;
  std::vector<HWND> frame;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTabStop(HWND child, LPARAM lp) {
  auto* s = reinterpret_cast<Stops*>(lp);
  if (GetParent(child) != s->dialog || !IsWindowVisible(child) || !IsWindowEnabled(child) ||
      !(GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP)) {
    return TRUE;
  }
  if (std::find(s->frame.begin(), s->frame.end(), child) == s->frame.end()) {
    s->found.push_back(GroupOf(child));
  }
  return TRUE;
}

// The controls of the page shown that Tab must reach: every visible, enabled tab stop.
std::vector<HWND> PageTabStops(const Dialog& d) {
  Stops stops{d.hwnd(), {}, {}};
  for (const char* name : {"lstSettings", "btnOK", "btnCancel", "btnApply"}) {
    stops.frame.push_back(d.Item(name));
  }
  EnumChildWindows(d.hwnd(), CollectTabStop, reinterpret_cast<LPARAM>(&stops));
  std::sort(stops.found.begin(), stops.found.end());
  stops.found.erase(std::unique(stops.found.begin(), stops.found.end()), stops.found.end());
  return stops.found;
}

// `b` follows `a` in reading order: on the same line or below it, or at the top of a column to
// its right.
bool ReadsAfter(HWND a, HWND b) {
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  const int sameLine = (ra.bottom - ra.top) / 2;
  return rb.top + sameLine >= ra.top || rb.left >= ra.right;
}

TEST_F(DialogKeys, TabWalksEveryPageInReadingOrderAndShiftTabBack) {
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\WebSearch.dll").c_str(),
                        (dir / "Plugins\\WebSearch.dll").c_str(), FALSE));
  dir.Write("Plugins.ini", "[WebSearch]\r\nPath=WebSearch.dll\r\nLoad=1\r\n");
  dir.Write("Config.ini", "calc|calc.exe\r\nnotepad|notepad.exe\r\n");
  Running& r = Start("");
  Dialog d = Open(r);
  ASSERT_TRUE(d.EditorOpened());
  const HWND pages = d.Item("lstSettings");
  const std::vector<HWND> buttons = {d.Item("btnOK"), d.Item("btnCancel"), d.Item("btnApply")};
  RealInput input(d.hwnd());
  ASSERT_EQ(FocusOf(d.hwnd()), pages);
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    ASSERT_EQ(d.Selected("lstSettings", false), page);
    const std::vector<HWND> expected = PageTabStops(d);
    std::vector<HWND> walk = Walk(d, input, "Tab", pages);
    ASSERT_FALSE(walk.empty()) << "a Tab did not move the focus";
    ASSERT_EQ(walk.back(), pages);
    walk.pop_back();
    ASSERT_GE(walk.size(), 3u);
    EXPECT_EQ(std::vector<HWND>(walk.end() - 3, walk.end()), buttons);
    std::vector<HWND> onPage(walk.begin(), walk.end() - 3);
    for (std::size_t i = 1; i < onPage.size(); ++i) {
      EXPECT_TRUE(ReadsAfter(onPage[i - 1], onPage[i]))
          << "control " << GetDlgCtrlID(onPage[i]) << " after " << GetDlgCtrlID(onPage[i - 1]);
    }
    std::vector<HWND> reached = onPage;
    std::sort(reached.begin(), reached.end());
    EXPECT_EQ(reached, expected) << "Tab reached " << onPage.size() << " of the page's "
                                 << expected.size() << " controls, or one twice";
    // Shift+Tab goes the same way back.
    std::vector<HWND> back = Walk(d, input, "shift+Tab", pages);
    ASSERT_FALSE(back.empty()) << "a Shift+Tab did not move the focus";
    back.pop_back();
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, walk);
    // The next page, as the page list's own Down key shows it.
    if (page + 1 < kPageCount) {
      input.Keys("Down");
      ASSERT_TRUE(WaitFor([&] { return d.Selected("lstSettings", false) == page + 1; }));
    }
  }
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

TEST_F(DialogKeys, CtrlTabAndCtrlPageKeysSwitchPages) {
  Running& r = Start("");
  Dialog d = Open(r);
  RealInput input(d.hwnd());
  const HWND pages = d.Item("lstSettings");
  ASSERT_EQ(FocusOf(d.hwnd()), pages);
  struct Step {
    const char* keys;
    int page;
  };
  // On the page list the focus stays there.
  for (const Step& step : {Step{"ctrl+Tab", 1}, Step{"ctrl+Tab", 2}, Step{"ctrl+shift+Tab", 1},
                           Step{"ctrl+shift+Tab", 0}, Step{"ctrl+shift+Tab", kPageCount - 1},
                           Step{"ctrl+Next", 0}, Step{"ctrl+Next", 1}, Step{"ctrl+Prior", 0},
                           Step{"ctrl+Prior", kPageCount - 1}, Step{"ctrl+Tab", 0}}) {
    SCOPED_TRACE(step.keys);
    input.Keys(step.keys);
    EXPECT_TRUE(WaitFor([&] { return d.Selected("lstSettings", false) == step.page; }));
    EXPECT_TRUE(d.Shown(SettingsPages()[static_cast<std::size_t>(step.page)].group));
    EXPECT_EQ(FocusOf(d.hwnd()), pages);
  }
  // From a control of a page, the focus goes to the first control of the next one, as a property
  // sheet does: the Appearance page's first box, then the Console look page's.
  input.Keys("Tab");
  ASSERT_EQ(FocusMovedFrom(d, pages), d.Item("chkShowConsoleOnStart"));
  input.Keys("ctrl+Next");
  EXPECT_TRUE(WaitFor([&] { return d.Selected("lstSettings", false) == 1; }));
  EXPECT_EQ(FocusOf(d.hwnd()), d.Item("chkShowCenterX"));
  EXPECT_FALSE(d.Shown("chkShowConsoleOnStart"));
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

TEST_F(DialogKeys, TheFocusComesBackAfterAnotherWindowWasActive) {
  Running& r = Start("");
  Dialog d = Open(r);
  RealInput input(d.hwnd());
  input.Keys("Tab Tab Tab");
  const HWND third = d.Item("chkTriggerShow");
  ASSERT_TRUE(WaitFor([&] { return FocusOf(d.hwnd()) == third; }));
  // Another program's window takes the foreground, then the user comes back to the dialog.
  const HWND other = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW, 100, 100,
                                     300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  ShowWindow(other, SW_SHOW);
  {
    RealInput elsewhere(other);
    EXPECT_NE(FocusOf(d.hwnd()), third);
  }
  ASSERT_TRUE(input.Activate());
  EXPECT_TRUE(WaitFor([&] { return FocusOf(d.hwnd()) == third; }));
  // The key goes to the box that has the focus again.
  const bool before = d.Checked("chkTriggerShow");
  input.Keys("space");
  EXPECT_TRUE(WaitFor([&] { return d.Checked("chkTriggerShow") != before; }));
  DestroyWindow(other);
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

TEST_F(DialogKeys, LeavingThePluginStringsTreePutsTheFocusInTheActionBox) {
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\WebSearch.dll").c_str(),
                        (dir / "Plugins\\WebSearch.dll").c_str(), FALSE));
  dir.Write("Plugins.ini", "[WebSearch]\r\nPath=WebSearch.dll\r\nLoad=1\r\n");
  dir.Write("Config.ini", "calc|calc.exe\r\n");
  Running& r = Start("");
  Dialog d = Open(r, "/config");
  ASSERT_TRUE(d.EditorOpened());
  RealInput input(d.hwnd());
  ASSERT_EQ(FocusOf(d.hwnd()), d.Item("lstConfig"));
  for (const char* leave : {"Tab", "shift+Tab"}) {
    SCOPED_TRACE(leave);
    // "&P" by its mnemonic opens the tree, which takes the focus.
    input.Keys("alt+p");
    ASSERT_TRUE(WaitFor([&] { return FocusOf(d.hwnd()) == d.Item("treePluginStrings"); }));
    input.Keys(leave);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(d.hwnd()) == d.Item("txtAliasAction"); }));
    EXPECT_FALSE(d.Shown("treePluginStrings"));
  }
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

}  // namespace
}  // namespace kvx::test
