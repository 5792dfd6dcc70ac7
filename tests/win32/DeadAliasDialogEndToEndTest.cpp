// The Config page's "Check dead aliases!" and "Get back all dead aliases" of the real program,
// driven by messages: Config.ini and the dead alias file read back, the page's report and the
// alias editor looked at; closing the dialog and clicking again while a check waits for an answer.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/AppDriver.h"
#include "win32/SettingsDialogDriver.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

constexpr int kConfigPage = 15;
constexpr int kEditConfigPage = 16;
constexpr char kDeadFile[] = "~Config.ini";

// No check at start; the disks are not searched (drive Z: is the whole Linux tree).
constexpr char kSettings[] =
    "[Show]\r\nShowConsoleOnStart=0\r\n[Config]\r\nCDA_Startup=0\r\nCDA_SearchFile=0\r\n";
constexpr char kAskingSettings[] =
    "[Show]\r\nShowConsoleOnStart=0\r\n[Config]\r\nCDA_Startup=0\r\nCDA_SearchFile=0\r\n"
    "CDA_Confirmation=1\r\n";

struct BoxCount {
  DWORD pid;
  int count = 0;
};

BOOL CALLBACK CountBox(HWND hwnd, LPARAM lp) {
  auto* c = reinterpret_cast<BoxCount*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[16] = {};
  if (pid == c->pid && IsWindowVisible(hwnd) && GetClassNameA(hwnd, cls, sizeof(cls)) &&
      std::string(cls) == "#32770") {
    ++c->count;
  }
  return TRUE;
}

class DeadAliasDialog : public SettingsDialog {
 protected:
  void SetUp() override {
    SettingsDialog::SetUp();
    CopyLanguage(dir);
    // A folder that exists, as an alias's action.
    folder = dir.path().substr(0, dir.path().size() - 1);
  }
  bool Exists(const char* name) const {
    return GetFileAttributesA((dir / name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // The editor's alias names, each selected in turn (its list keeps no texts of its own);
  // the first is selected again afterwards.
  static std::vector<std::string> EditorItems(const Dialog& d) {
    std::vector<std::string> items;
    for (int i = 0; i < d.Count("lstConfig", false); ++i) {
      d.Choose("lstConfig", i, false);
      items.push_back(d.Text("txtAliasName"));
    }
    d.Choose("lstConfig", 0, false);
    return items;
  }
  // The confirmation box the check shows, once it has its text.
  static HWND Question(DWORD pid, std::string& text) {
    HWND box = nullptr;
    WaitFor([&] {
      box = FindProcessWindow(pid, "#32770");
      if (!box || !IsWindowVisible(box)) return false;
      text = MessageText(box);
      return !text.empty();
    });
    return box;
  }
  static void Answer(HWND box, int id) {
    PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(id), 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  }
  static int Boxes(DWORD pid) {
    BoxCount c{pid};
    EnumWindows(CountBox, reinterpret_cast<LPARAM>(&c));
    return c.count;
  }
  // A click as another program may send it, to a button that may be disabled.
  static bool ClickAnyway(const Dialog& d, const char* button) {
    const int id = GetDlgCtrlID(d.Item(button));
    DWORD_PTR result = 0;
    // Answered at once unless the click started a second check, which would wait on a box.
    return SendMessageTimeoutA(d.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(d.Item(button)), SMTO_NORMAL, 10000,
                               &result) != 0;
  }

  std::string folder;
};

TEST_F(DeadAliasDialog, CheckMovesDeadAliasesAsideAndGetBackReturnsThem) {
  dir.Write("Korvex.ini", kSettings);
  const std::string recorder = TestProgramFolder() + "recorder.exe";
  dir.Write("Config.ini",
            "gone|C:\\nowhere\\gone.exe|x\r\n"
            "rec|" +
                recorder +
                "\r\n"
                "gone2|C:\\nowhere\\gone2.exe\r\n"
                "gone3|%WINDIR%\\nowhere\\gone3.exe\r\n"
                "here|" +
                folder +
                "\r\n"
                "web|http://example.com/\r\n"
                "shell|cmd.exe\r\n");
  Running& r = Start("");
  Dialog d = Open(r, "/config");
  ASSERT_TRUE(WaitFor([&] { return d.Selected("lstSettings", false) == kEditConfigPage; }));
  ASSERT_TRUE(d.EditorOpened());
  // An action changed in the editor only: the check sees it, as the button stores the editor
  // first.
  d.Choose("lstConfig", 5, false);
  ASSERT_EQ(d.Text("txtAliasName"), "web");
  d.Type("txtAliasAction", "C:\\nowhere\\web.exe");

  d.Page(kConfigPage);
  EXPECT_TRUE(d.Enabled("btnCheckDeadAliases"));
  EXPECT_FALSE(d.Enabled("btnBackAllDA"));
  EXPECT_FALSE(d.Shown("lblChecking"));
  EXPECT_FALSE(d.Shown("pbrCheckDA"));
  d.Click("btnCheckDeadAliases");

  EXPECT_EQ(dir.Read("Config.ini"),
            "rec|" + recorder + "\r\nhere|" + folder + "\r\nshell|cmd.exe\r\n");
  EXPECT_EQ(dir.Read(kDeadFile),
            "gone|C:\\nowhere\\gone.exe|x\r\n"
            "gone2|C:\\nowhere\\gone2.exe\r\n"
            "gone3|%WINDIR%\\nowhere\\gone3.exe\r\n"
            "web|C:\\nowhere\\web.exe\r\n");
  EXPECT_EQ(d.Selected("lstSettings", false), kConfigPage);
  EXPECT_TRUE(d.Shown("lblChecking"));
  EXPECT_EQ(d.Text("lblChecking"), "Dead alias check complete");
  EXPECT_FALSE(d.Shown("pbrCheckDA"));
  EXPECT_TRUE(d.Enabled("btnCheckDeadAliases"));
  EXPECT_TRUE(d.Enabled("btnBackAllDA"));

  // The editor shows the checked list, and OK does not bring a removed alias back.
  d.Page(kEditConfigPage);
  EXPECT_TRUE(d.Shown("lstConfig"));
  EXPECT_EQ(d.Selected("lstConfig", false), 0);
  EXPECT_EQ(d.Text("txtAliasName"), "rec");
  EXPECT_EQ(EditorItems(d), (std::vector<std::string>{"rec", "here", "shell"}));
  d.Click("btnOK");
  ASSERT_TRUE(Gone(d));
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(dir.Read("Config.ini"),
            "rec|" + recorder + "\r\nhere|" + folder + "\r\nshell|cmd.exe\r\n");

  // Get back: an alias added in the editor is stored first, the dead lines follow it.
  Dialog again = Open(r, "/config");
  ASSERT_TRUE(WaitFor([&] { return again.Selected("lstSettings", false) == kEditConfigPage; }));
  ASSERT_TRUE(again.EditorOpened());
  again.Click("btnAddAlias");
  again.Type("txtAliasName", "mine");
  again.Page(kConfigPage);
  ASSERT_TRUE(again.Enabled("btnBackAllDA"));
  again.Click("btnBackAllDA");
  EXPECT_FALSE(Exists(kDeadFile));
  EXPECT_EQ(dir.Read("Config.ini"), "rec|" + recorder + "\r\nhere|" + folder +
                                        "\r\nshell|cmd.exe\r\n"
                                        "mine|C:\\Path\\To\\Document.exe\r\n"
                                        "gone|C:\\nowhere\\gone.exe|x\r\n"
                                        "gone2|C:\\nowhere\\gone2.exe\r\n"
                                        "gone3|%WINDIR%\\nowhere\\gone3.exe\r\n"
                                        "web|C:\\nowhere\\web.exe\r\n");
  EXPECT_EQ(again.Selected("lstSettings", false), kConfigPage);
  EXPECT_FALSE(again.Enabled("btnBackAllDA"));
  again.Page(kEditConfigPage);
  EXPECT_EQ(again.Count("lstConfig", false), 8);
  EXPECT_EQ(again.Text("txtAliasName"), "rec");
  again.Click("btnCancel");
  ASSERT_TRUE(Gone(again));
  Close(r);
}

TEST_F(DeadAliasDialog, ClicksAndClosingWhileACheckAsksLeaveTheListsWhole) {
  dir.Write("Korvex.ini", kAskingSettings);
  dir.Write("Config.ini", "shell|cmd.exe\r\ngone|C:\\nowhere\\gone.exe\r\nhere|" + folder + "\r\n");
  dir.Write(kDeadFile, "old|C:\\nowhere\\old.exe\r\n");
  Running& r = Start("");
  const DWORD pid = r.pi.dwProcessId;
  Dialog d = Open(r);
  d.Page(kConfigPage);
  d.ClickLater("btnCheckDeadAliases");
  std::string asked;
  const HWND box = Question(pid, asked);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(asked.find("gone|C:\\nowhere\\gone.exe"), std::string::npos) << asked;

  // While it asks: the report shows, both buttons are disabled, the editor stays away.
  EXPECT_TRUE(d.Shown("lblChecking"));
  EXPECT_EQ(d.Text("lblChecking"), "Checking alias gone");
  EXPECT_TRUE(d.Shown("pbrCheckDA"));
  EXPECT_FALSE(d.Enabled("btnCheckDeadAliases"));
  EXPECT_FALSE(d.Enabled("btnBackAllDA"));
  d.Page(kEditConfigPage);
  EXPECT_FALSE(d.Shown("lstConfig"));
  EXPECT_FALSE(d.Shown("btnAddAlias"));
  // Clicks that reach the buttons anyway start nothing: no second check, no get-back.
  EXPECT_TRUE(ClickAnyway(d, "btnCheckDeadAliases"));
  EXPECT_TRUE(ClickAnyway(d, "btnBackAllDA"));
  EXPECT_EQ(Boxes(pid), 1);
  EXPECT_EQ(dir.Read(kDeadFile), "old|C:\\nowhere\\old.exe\r\n");

  // Closed meanwhile, the dialog goes out of sight; opened again it shows, filled afresh.
  PostMessageA(d.hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitVisible(d.hwnd(), false));
  EXPECT_TRUE(IsWindow(d.hwnd()));
  SendLine(r.console, "/settings");
  ASSERT_TRUE(WaitVisible(d.hwnd(), true));
  EXPECT_EQ(WaitForProcessWindow(pid, "TfrmSettings"), d.hwnd());
  EXPECT_EQ(d.Selected("lstSettings", false), 0);
  d.Page(kConfigPage);
  EXPECT_EQ(d.Text("lblChecking"), "Checking alias gone");
  EXPECT_FALSE(d.Enabled("btnCheckDeadAliases"));
  // Cancel closes it again; once the check has its answer the dialog is gone.
  PostMessageA(d.hwnd(), WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitVisible(d.hwnd(), false));
  Answer(box, IDYES);
  ASSERT_TRUE(Gone(d));
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(dir.Read("Config.ini"), "shell|cmd.exe\r\nhere|" + folder + "\r\n");
  EXPECT_EQ(dir.Read(kDeadFile), "old|C:\\nowhere\\old.exe\r\ngone|C:\\nowhere\\gone.exe\r\n");

  // A new dialog starts from the checked list.
  Dialog fresh = Open(r, "/config");
  ASSERT_TRUE(WaitFor([&] { return fresh.Selected("lstSettings", false) == kEditConfigPage; }));
  ASSERT_TRUE(fresh.EditorOpened());
  EXPECT_EQ(EditorItems(fresh), (std::vector<std::string>{"shell", "here"}));
  fresh.Page(kConfigPage);
  EXPECT_TRUE(fresh.Enabled("btnBackAllDA"));
  EXPECT_FALSE(fresh.Shown("pbrCheckDA"));
  fresh.Click("btnCancel");
  ASSERT_TRUE(Gone(fresh));
  Close(r);
}

TEST_F(DeadAliasDialog, OkAndExitWhileACheckAsksWaitForItsEnd) {
  dir.Write("Korvex.ini", kAskingSettings);
  const std::string aliases =
      "shell|cmd.exe\r\ngone|C:\\nowhere\\gone.exe\r\ngone2|C:\\nowhere\\gone2.exe\r\n";
  dir.Write("Config.ini", aliases);
  Running& r = Start("");
  const DWORD pid = r.pi.dwProcessId;
  Dialog d = Open(r);
  d.Type("txtTransValue", "99");
  d.Page(kConfigPage);
  d.ClickLater("btnCheckDeadAliases");
  std::string asked;
  const HWND box = Question(pid, asked);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(asked.find("gone|C:\\nowhere\\gone.exe"), std::string::npos) << asked;

  // OK stores and writes the settings, leaves the aliases to the check and closes the dialog
  // once the check has ended.
  PostMessageA(d.hwnd(), WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitVisible(d.hwnd(), false));
  ASSERT_TRUE(
      WaitFor([&] { return dir.Read("Korvex.ini").find("Transparent=99") != std::string::npos; }));
  EXPECT_TRUE(IsWindow(d.hwnd()));
  EXPECT_EQ(dir.Read("Config.ini"), aliases);

  // Exit: the program stays while the question is open ...
  DWORD_PTR result = 0;
  SendMessageTimeoutA(r.console, WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &result);
  EXPECT_TRUE(IsWindow(box));
  EXPECT_EQ(WaitForSingleObject(r.pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // ... and ends once it is answered, the check stopping there with its work written down.
  Answer(box, IDYES);
  ASSERT_EQ(WaitForSingleObject(r.pi.hProcess, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(dir.Read("Config.ini"), "shell|cmd.exe\r\ngone2|C:\\nowhere\\gone2.exe\r\n");
  EXPECT_EQ(dir.Read(kDeadFile), "gone|C:\\nowhere\\gone.exe\r\n");
  EXPECT_NE(dir.Read("Korvex.ini").find("Transparent=99"), std::string::npos);
}

TEST_F(DeadAliasDialog, ADialogOpenedWhileTheStartCheckAsksTakesTheCheckedList) {
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\n[Config]\r\nCDA_Startup=1\r\n"
            "CDA_SearchFile=0\r\nCDA_Confirmation=1\r\n");
  dir.Write("Config.ini", "shell|cmd.exe\r\ngone|C:\\nowhere\\gone.exe\r\nhere|" + folder + "\r\n");
  Running& r = Start("");
  const DWORD pid = r.pi.dwProcessId;
  std::string asked;
  const HWND box = Question(pid, asked);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(asked.find("gone|C:\\nowhere\\gone.exe"), std::string::npos) << asked;

  // Opened for the editor while the check asks: the editor stays away.
  Dialog d = Open(r, "/config");
  EXPECT_EQ(d.Selected("lstSettings", false), 0);
  d.Page(kEditConfigPage);
  EXPECT_FALSE(d.Shown("lstConfig"));
  Answer(box, IDYES);
  // The check made the dead alias file when it began; it ends by writing it and the alias file.
  ASSERT_TRUE(WaitFor([&] { return dir.Read(kDeadFile) == "gone|C:\\nowhere\\gone.exe\r\n"; }));
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(dir.Read("Config.ini"), "shell|cmd.exe\r\nhere|" + folder + "\r\n");

  // The next step in the dialog finds the check ended: the editor shows the checked list and
  // OK keeps it.
  d.Page(kEditConfigPage);
  EXPECT_TRUE(d.Shown("lstConfig"));
  EXPECT_EQ(EditorItems(d), (std::vector<std::string>{"shell", "here"}));
  d.Page(kConfigPage);
  EXPECT_TRUE(d.Enabled("btnCheckDeadAliases"));
  EXPECT_TRUE(d.Enabled("btnBackAllDA"));
  d.Click("btnOK");
  ASSERT_TRUE(Gone(d));
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(dir.Read("Config.ini"), "shell|cmd.exe\r\nhere|" + folder + "\r\n");
  Close(r);
}

// The lines given at start act before the start-up check: "--exec=" has run when the check asks
// its first question, and the editor that "--add=" opened keeps its new alias through the check.
TEST_F(DeadAliasDialog, StartLinesActBeforeTheStartCheck) {
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\n[Config]\r\nCDA_Startup=1\r\n"
            "CDA_SearchFile=0\r\nCDA_Confirmation=1\r\n");
  const std::string rec = "rec|" + TestProgramFolder() + "recorder.exe|%1 tail";
  dir.Write("Config.ini", rec + "\r\ngone|C:\\nowhere\\gone.exe\r\n");
  Running& r = Start("\"--add=" + folder + "\" \"--exec=rec first\"");
  Dialog d = Shown(r);
  std::string asked;
  const HWND box = Question(r.pi.dwProcessId, asked);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(asked.find("gone|C:\\nowhere\\gone.exe"), std::string::npos) << asked;
  // Asked, and not yet answered: the line has run.
  const std::vector<std::string> records = Records(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].ends_with(" first tail")) << records[0];
  Answer(box, IDYES);
  ASSERT_TRUE(WaitFor([&] { return dir.Read(kDeadFile) == "gone|C:\\nowhere\\gone.exe\r\n"; }));
  // The check kept the editor's new alias, and the editor shows the checked list with it.
  const std::string added = dir.Read("Config.ini");
  EXPECT_EQ(added.find("gone|"), std::string::npos) << added;
  EXPECT_NE(added.find(folder), std::string::npos) << added;
  d.Page(kEditConfigPage);
  EXPECT_TRUE(d.Shown("lstConfig"));
  const std::vector<std::string> items = EditorItems(d);
  ASSERT_EQ(items.size(), 2u) << testing::PrintToString(items);
  EXPECT_EQ(items[0], "rec");
  d.Click("btnOK");
  ASSERT_TRUE(Gone(d));
  EXPECT_EQ(dir.Read("Config.ini"), added);
  Close(r);
}

// A dead alias file that cannot be read (another program holds it) ends the check before it
// changes anything: the reason is told, and stands, and the page says that the check did not
// complete.
TEST_F(DeadAliasDialog, ACheckThatCannotReadItsFileSaysItDidNotComplete) {
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n[Config]\r\nCDA_Startup=0\r\n"
            "CDA_SearchFile=0\r\n");
  const std::string aliases = "gone|C:\\nowhere\\gone.exe\r\nshell|cmd.exe\r\n";
  dir.Write("Config.ini", aliases);
  dir.Write(kDeadFile, "old|C:\\old.exe\r\n");
  LockedFile locked(dir / kDeadFile);
  Running& r = Start("");
  Dialog d = Open(r);
  d.Page(kConfigPage);
  d.ClickLater("btnCheckDeadAliases");
  EXPECT_NE(TakeMessageBox(r.pi.dwProcessId).find("Cannot read the dead alias file"),
            std::string::npos);
  EXPECT_TRUE(WaitFor([&] { return d.Enabled("btnCheckDeadAliases") && !d.Shown("pbrCheckDA"); }));
  EXPECT_EQ(d.Text("lblChecking"), "Dead alias check not completed");
  EXPECT_EQ(dir.Read("Config.ini"), aliases);
  locked.Release();
  EXPECT_EQ(dir.Read(kDeadFile), "old|C:\\old.exe\r\n");
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

}  // namespace
}  // namespace kvx::test
