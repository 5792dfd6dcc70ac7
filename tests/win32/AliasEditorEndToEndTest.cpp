// The alias editor page of the real program, driven by messages as an accessibility tool would:
// the list chosen, fields typed into, keys sent to the list and the search box, the buttons
// clicked; Config.ini read back afterwards.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "console/ConsoleModel.h"
#include "win32/AppDriver.h"
#include "win32/SettingsDialogDriver.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

constexpr int kEditConfig = 16;
constexpr char kAliases[] =
    "calc|calc.exe\r\n"
    "nc|nc.exe|||1|2|1\r\n"
    "notepad|notepad.exe|x.txt\r\n"
    "nslookup|nslookup.exe\r\n";

class AliasEditor : public SettingsDialog {
 protected:
  static int Selected(const Dialog& d) { return d.Selected("lstConfig", false); }
  static void Keys(const Dialog& d, std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) SendMessageA(d.Item("lstConfig"), WM_KEYDOWN, key, 1);
  }
  // The upper or lower half of the position arrows clicked.
  static void Arrow(const Dialog& d, bool upper) {
    HWND arrows = d.Item("spnConfig");
    RECT r;
    GetClientRect(arrows, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, upper ? r.bottom / 4 : r.bottom * 3 / 4);
    SendMessageA(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(arrows, WM_LBUTTONUP, 0, at);
  }
  void Ok(const Dialog& d, const std::string& before) {
    d.Click("btnOK");
    ASSERT_TRUE(Gone(d));
    ASSERT_TRUE(WaitFor([&] { return dir.Read("Config.ini") != before; }));
  }
};

TEST_F(AliasEditor, EditsReachConfigOnlyThroughOk) {
  CopyLanguage(dir);
  dir.Write("Config.ini", kAliases);
  Running& r = Start("");

  // Cancel discards every change.
  Dialog first = OpenEditor(r);
  EXPECT_EQ(first.Count("lstConfig", false), 4);
  EXPECT_EQ(Selected(first), 0);
  EXPECT_EQ(first.Text("txtAliasName"), "calc");
  EXPECT_EQ(FocusOf(first.hwnd()), first.Item("lstConfig"));
  first.Type("txtAliasAction", "changed.exe");
  first.Click("btnDeleteAlias");
  EXPECT_EQ(first.Count("lstConfig", false), 3);
  first.Click("btnCancel");
  ASSERT_TRUE(Gone(first));

  // A field, a pasted bar, a combo, both kinds of move, an add and a delete; then OK.
  Dialog d = OpenEditor(r);
  EXPECT_EQ(d.Count("lstConfig", false), 4);
  d.Choose("lstConfig", 1, false);
  EXPECT_EQ(d.Text("txtAliasName"), "nc");
  EXPECT_EQ(d.Selected("boxAliasHistory", true), 2);
  d.Choose("boxAliasPriori", 3, true);
  EXPECT_EQ(d.Text("txtFullAlias"), "nc|nc.exe||||2|1|2");
  d.Type("txtAliasParams", "a|b");
  EXPECT_EQ(d.Text("txtAliasParams"),
            "a\u00A6"
            "b");
  d.Type("txtAliasComment", "net|cat");
  EXPECT_EQ(d.Text("txtAliasComment"), "netcat");
  {
    // Ctrl+Down moves nc below notepad; Ctrl released, Down only moves the selection.
    HeldKeys ctrl(d.hwnd(), {VK_CONTROL});
    Keys(d, {VK_CONTROL, VK_DOWN});
    EXPECT_EQ(Selected(d), 2);
    EXPECT_EQ(d.Text("txtAliasName"), "nc");
  }
  SendMessageA(d.Item("lstConfig"), WM_KEYUP, VK_CONTROL, 1);
  // The lower arrow moves it to the end; the upper arrow moves nothing past the top.
  Arrow(d, false);
  EXPECT_EQ(Selected(d), 3);
  EXPECT_EQ(d.Text("txtAliasName"), "nc");
  d.Choose("lstConfig", 0, false);
  Arrow(d, true);
  EXPECT_EQ(Selected(d), 0);
  EXPECT_EQ(d.Text("txtAliasName"), "calc");
  d.Choose("lstConfig", 2, false);
  Arrow(d, true);
  EXPECT_EQ(Selected(d), 1);
  EXPECT_EQ(d.Text("txtAliasName"), "nslookup");
  // Delete by its key, add by the button.
  d.Choose("lstConfig", 0, false);
  Keys(d, {VK_DELETE});
  EXPECT_EQ(d.Count("lstConfig", false), 3);
  EXPECT_EQ(d.Text("txtAliasName"), "nslookup");
  d.Click("btnAddAlias");
  EXPECT_EQ(d.Count("lstConfig", false), 4);
  EXPECT_EQ(Selected(d), 3);
  EXPECT_EQ(d.Text("txtAliasName"), "alias_name");
  EXPECT_EQ(FocusOf(d.hwnd()), d.Item("txtAliasName"));
  d.Type("txtAliasName", "mine");
  Ok(d, kAliases);
  EXPECT_EQ(dir.Read("Config.ini"),
            "nslookup|nslookup.exe\r\n"
            "notepad|notepad.exe|x.txt\r\n"
            "nc|nc.exe|a\xA6"
            "b|||2|1|2|netcat\r\n"
            "mine|C:\\Path\\To\\Document.exe\r\n");
  Close(r);
}

TEST_F(AliasEditor, EmptyListShowsOnlyNewAndAddsFromThere) {
  CopyLanguage(dir);
  Running& r = Start("");
  Dialog d = OpenEditor(r);
  EXPECT_TRUE(d.Shown("btnAddAlias"));
  for (const char* hidden : {"lstConfig", "txtAliasName", "btnDeleteAlias", "spnConfig",
                             "txtFullAlias", "txtQuickSearch", "treePluginStrings"}) {
    EXPECT_FALSE(d.Shown(hidden)) << hidden;
  }
  d.Click("btnAddAlias");
  EXPECT_TRUE(d.Shown("lstConfig"));
  EXPECT_TRUE(d.Shown("txtAliasName"));
  EXPECT_FALSE(d.Enabled("spnConfig"));
  d.Click("btnDeleteAlias");
  EXPECT_FALSE(d.Shown("lstConfig"));
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

TEST_F(AliasEditor, AddSwitchMakesAnAliasOfAFileOrFolder) {
  CopyLanguage(dir);
  dir.Write("Config.ini", "calc|calc.exe\r\n");
  dir.Write("read me.txt", "x");
  CreateDirectoryA((dir / "My Docs").c_str(), nullptr);
  const std::string file = dir / "read me.txt";
  const std::string folder = dir / "My Docs";

  // As the shell's "Send to" starts it: the path after an empty switch.
  Running& r = Start("--add= \"" + file + "\"");
  Dialog d = Shown(r);
  EXPECT_EQ(d.Selected("lstSettings", false), kEditConfig);
  EXPECT_TRUE(WaitFor([&] { return d.Count("lstConfig", false) == 2; }));
  EXPECT_EQ(d.Text("txtAliasName"), "read_me");
  EXPECT_EQ(d.Text("txtAliasAction"), file);

  // A path handed over while the dialog shows waits for the next New Alias.
  Running& second = Start("--add=" + folder, false);
  ASSERT_EQ(WaitForSingleObject(second.pi.hProcess, 15000), WAIT_OBJECT_0);
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(d.Count("lstConfig", false), 2);
  d.Click("btnAddAlias");
  EXPECT_EQ(d.Text("txtAliasName"), "My_Docs");
  Ok(d, "calc|calc.exe\r\n");
  EXPECT_EQ(dir.Read("Config.ini"),
            "calc|calc.exe\r\nread_me|" + file + "\r\nMy_Docs|explorer.exe|" + folder + "\r\n");

  // Cancelled, an added alias is not written.
  const std::string saved = dir.Read("Config.ini");
  Running& third = Start("--add=" + file, false);
  ASSERT_EQ(WaitForSingleObject(third.pi.hProcess, 15000), WAIT_OBJECT_0);
  Dialog again = Shown(r);
  // The dialog shows first, then its page takes the add text.
  EXPECT_TRUE(WaitFor([&] { return again.Count("lstConfig", false) == 4; }));
  again.Click("btnCancel");
  ASSERT_TRUE(Gone(again));
  // Anything written by the dialog would be there before the console answers a later line.
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(dir.Read("Config.ini"), saved);
  Close(r);
}

TEST_F(AliasEditor, QuickSearchAndTheExactNameOfTheConsole) {
  CopyLanguage(dir);
  dir.Write("Config.ini", kAliases);
  Running& r = Start("");
  // "Config Editor..." with the console's text selects the alias of exactly that name.
  SetLine(r.console, "notepad");
  Command(r.console, kMenuEditor);
  Dialog d = Shown(r);
  EXPECT_EQ(Selected(d), 2);
  EXPECT_EQ(d.Text("txtAliasName"), "notepad");

  // A character typed into the list opens the search with it.
  SendMessageA(d.Item("lstConfig"), WM_CHAR, 'N', 1);
  EXPECT_TRUE(d.Shown("txtQuickSearch"));
  EXPECT_EQ(d.Text("txtQuickSearch"), "N");
  EXPECT_EQ(FocusOf(d.hwnd()), d.Item("txtQuickSearch"));
  EXPECT_EQ(Selected(d), 1);
  HWND search = d.Item("txtQuickSearch");
  SendMessageA(search, WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(Selected(d), 2);
  SendMessageA(search, WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(Selected(d), 3);
  SendMessageA(search, WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(Selected(d), 2);
  d.Type("txtQuickSearch", "NS");
  EXPECT_EQ(Selected(d), 3);
  EXPECT_EQ(d.Text("txtAliasName"), "nslookup");

  // Esc through the program's own loop closes the search, not the dialog.
  PostMessageA(search, WM_KEYDOWN, VK_ESCAPE, 1);
  ASSERT_TRUE(WaitVisible(search, false));
  EXPECT_EQ(FocusOf(d.hwnd()), d.Item("lstConfig"));
  EXPECT_TRUE(Responds(d.hwnd()));
  EXPECT_TRUE(IsWindow(d.hwnd()));
  // With the search closed, Esc cancels.
  PostMessageA(d.Item("lstConfig"), WM_KEYDOWN, VK_ESCAPE, 1);
  ASSERT_TRUE(Gone(d));
  EXPECT_EQ(dir.Read("Config.ini"), kAliases);
  Close(r);
}

TEST_F(AliasEditor, ApplyPickersDragAndPluginStrings) {
  CopyLanguage(dir);
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n[Config]\r\nAutoSort=1\r\n");
  dir.Write("Config.ini", "b|b.exe\r\na|a.exe\r\nc|c.exe\r\n");
  dir.Write("0 Tool.exe", "x");
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "testplugins\\A.dll").c_str(),
                        (dir / "Plugins\\A.dll").c_str(), FALSE));
  dir.Write("Plugins.ini", "[A]\r\nPath=A.dll\r\nLoad=1\r\n");
  Running& r = Start("");
  Dialog d = OpenEditor(r);

  // A drag with the mouse carries b from the top to the end.
  HWND list = d.Item("lstConfig");
  RECT row;
  SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  const int x = (row.left + row.right) / 2;
  auto y = [&](int index) { return row.top + (row.bottom - row.top) * index + 2; };
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y(0)));
  SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y(2)));
  SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y(2)));
  EXPECT_EQ(Selected(d), 2);
  EXPECT_EQ(d.Text("txtAliasName"), "b");
  d.Choose("lstConfig", 0, false);
  EXPECT_EQ(d.Text("txtAliasName"), "a");

  // The action picker: the placeholder name follows the picked file.
  d.Click("btnAddAlias");
  d.ClickLater("btnAliasAction");
  ChooseFile(r.pi.dwProcessId, dir / "0 Tool.exe");
  ASSERT_TRUE(WaitFor([&] { return d.Text("txtAliasName") == "0_Tool"; }));
  EXPECT_EQ(d.Text("txtAliasAction"), dir / "0 Tool.exe");

  // "&P" shows the loaded plug-in with its fixed strings; Enter on one is the action, not OK.
  ASSERT_TRUE(d.Enabled("btnSelectPlugin"));
  d.Click("btnSelectPlugin");
  HWND tree = d.Item("treePluginStrings");
  ASSERT_TRUE(d.Shown("treePluginStrings"));
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 3);
  const LRESULT plugin = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
  const LRESULT second = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                      SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, plugin));
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, second);
  PostMessageA(tree, WM_KEYDOWN, VK_RETURN, 1);
  ASSERT_TRUE(WaitVisible(tree, false));
  EXPECT_EQ(d.Text("txtAliasAction"), "A-fixed1");
  EXPECT_EQ(FocusOf(d.hwnd()), d.Item("txtAliasAction"));
  EXPECT_TRUE(IsWindow(d.hwnd()));

  // Apply writes the file sorted and selects the same position again, now another alias.
  d.Choose("lstConfig", 3, false);
  EXPECT_EQ(d.Text("txtAliasName"), "0_Tool");
  d.Click("btnApply");
  ASSERT_TRUE(WaitFor([&] {
    return dir.Read("Config.ini") == "0_Tool|A-fixed1\r\na|a.exe\r\nb|b.exe\r\nc|c.exe\r\n";
  })) << dir.Read("Config.ini");
  EXPECT_EQ(Selected(d), 3);
  EXPECT_EQ(d.Text("txtAliasName"), "c");
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

// Config.ini held by another program when Korvex started: the editor's aliases are not the file's.
// OK keeps the edits and says so, naming the file; the dialog stays open, and nothing is written
// over the file, also when it can be read again by the time of OK.
TEST_F(AliasEditor, EditsOfAnAliasFileThatWasNotReadAreKeptAndSaidSo) {
  for (const bool readableAtOk : {false, true}) {
    SCOPED_TRACE(readableAtOk ? "readable again at OK" : "still held at OK");
    CopyLanguage(dir);
    dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n");
    dir.Write("Config.ini", kAliases);
    LockedFile locked(dir / "Config.ini");
    Running& r = Start("");
    const DWORD pid = r.pi.dwProcessId;
    // Start-up says that it could not read the file.
    EXPECT_NE(TakeMessageBox(pid).find("Config.ini"), std::string::npos);
    Dialog d = OpenEditor(r);
    EXPECT_EQ(d.Count("lstConfig", false), 0);
    d.Click("btnAddAlias");
    d.Type("txtAliasName", "mine");
    if (readableAtOk) locked.Release();
    for (const char* button : {"btnOK", "btnApply"}) {
      SCOPED_TRACE(button);
      d.ClickLater(button);
      const std::string said = TakeMessageBox(pid);
      EXPECT_NE(said.find("The aliases were not saved"), std::string::npos) << said;
      EXPECT_NE(said.find(dir / "Config.ini"), std::string::npos) << said;
      EXPECT_TRUE(IsWindowVisible(d.hwnd()));
      EXPECT_EQ(d.Count("lstConfig", false), 1);
      EXPECT_EQ(d.Text("txtAliasName"), "mine");
    }
    locked.Release();
    EXPECT_EQ(dir.Read("Config.ini"), kAliases);
    d.Click("btnCancel");
    ASSERT_TRUE(Gone(d));
    Close(r);
    EXPECT_EQ(dir.Read("Config.ini"), kAliases);
  }
}

// The names in the list read from another process, as a screen reader reads them, though the
// list keeps no texts of its own.
TEST_F(AliasEditor, AnotherProgramReadsEachRowsText) {
  dir.Write("Config.ini", std::string(kAliases) + "caf\xE9|cafe.exe\r\n");
  Running& r = Start("");
  Dialog d = OpenEditor(r);
  const HWND list = d.Item("lstConfig");
  const char* const names[] = {"calc", "nc", "notepad", "nslookup", "caf\u00E9"};
  ASSERT_EQ(d.Count("lstConfig", false), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    const auto length = static_cast<int>(Wide(names[i]).size());
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0), length);
    EXPECT_EQ(d.ItemText("lstConfig", i), names[i]);
  }
  EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 5, 0), LB_ERR);
  // What it shows follows the working copy.
  d.Choose("lstConfig", 1, false);
  d.Type("txtAliasName", "netcat");
  EXPECT_EQ(d.ItemText("lstConfig", 1), "netcat");
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

}  // namespace
}  // namespace kvx::test
