// The settings dialog of the real program, driven from outside as an accessibility tool would:
// controls found by their ids, clicked, typed into and selected by messages; the settings file,
// the registry, the plug-in list and the console checked afterwards.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "settings/IniFile.h"
#include "settings/SettingsPages.h"
#include "win32/AppDriver.h"
#include "win32/RealInput.h"
#include "win32/SettingsDialogDriver.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Every key of every section of `before` holds the same value in `after`.
void ExpectSameKeys(const std::string& before, const std::string& after) {
  const IniFile a(before), b(after);
  for (const std::string& section : a.SectionNames()) {
    for (const std::string& key : a.KeyNames(section)) {
      EXPECT_EQ(b.ReadString(section, key, "<missing>"), a.ReadString(section, key, ""))
          << section << "/" << key;
    }
  }
}

constexpr char kStartFile[] =
    "[Show]\r\nShowConsoleOnStart=0\r\nTransparent=200\r\nPriority=0\r\nCenterScreenX=0\r\n"
    "ConsoleX=40\r\n[Type]\r\nEasyType=0\r\n[Path]\r\nBrowser=C:\\b.exe\r\n"
    "[Sounds]\r\nExecuteFile=f.wav\r\n[Config]\r\nCDA_Startup=0\r\n[Mine]\r\nKeep=yes\r\n";

TEST_F(SettingsDialog, CancelStoresNothingAndOkWithoutChangesKeepsEveryKey) {
  CopyLanguage(dir);
  dir.Write("Korvex.ini", kStartFile);
  Running& r = Start("");
  Dialog d = Open(r);
  EXPECT_EQ(TextOf(d.hwnd()), "Korvex settings");
  EXPECT_EQ(d.Count("lstSettings", false), 18);
  EXPECT_EQ(d.ItemText("lstSettings", 10), "Pathes");
  EXPECT_EQ(d.Selected("lstSettings", false), 0);
  EXPECT_EQ(d.Text("txtTransValue"), "200");
  EXPECT_EQ(d.Text("txtBrowser"), "C:\\b.exe");
  EXPECT_TRUE(d.Checked("optNoType"));
  // Changed, then cancelled: the file stays as it was, byte for byte.
  d.Type("txtTransValue", "99");
  d.Click("chkTriggerShow");
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  EXPECT_EQ(dir.Read("Korvex.ini"), kStartFile);

  // From the tray menu, a fresh dialog shows the file's values again; OK writes them back.
  Dialog d2 = OpenFromTrayMenu(r);
  ASSERT_TRUE(IsWindowVisible(d2.hwnd()));
  EXPECT_EQ(d2.Text("txtTransValue"), "200");
  EXPECT_FALSE(d2.Checked("chkTriggerShow"));
  // Enter, through the program's own message loop, is OK.
  PostMessageA(d2.Item("lstSettings"), WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(Gone(d2));
  ASSERT_TRUE(WaitFor([&] { return dir.Read("Korvex.ini") != kStartFile; }));
  const std::string saved = dir.Read("Korvex.ini");
  ExpectSameKeys(kStartFile, saved);
  EXPECT_NE(saved.find("[Mine]\r\nKeep=yes"), std::string::npos);
  Close(r);
}

TEST_F(SettingsDialog, EachControlReachesTheFileThroughOk) {
  CopyLanguage(dir);
  dir.Write("Lang\\Deutsch.lng", "author = Hans\r\nversion = 2.0\r\nsettings = Einstellungen\r\n");
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n[Type]\r\nEasyType=1\r\n");
  RegDeleteKeyValueA(HKEY_CURRENT_USER, kRunKey, "Korvex");
  Running& r = Start("");
  const DWORD pid = r.pi.dwProcessId;
  Dialog d = Open(r);

  // The transparency box follows the five steps.
  d.Page(1);
  d.Type("txtTransValue", "300");
  EXPECT_EQ(d.Text("txtTransValue"), "255");
  d.Type("txtTransValue", "12a");
  EXPECT_EQ(d.Text("txtTransValue"), "255");
  d.Type("txtTransValue", "007");
  EXPECT_EQ(d.Text("txtTransValue"), "7");

  d.Page(0);
  d.Click("chkTriggerShow");
  d.Choose("boxPriority", 3, true);
  d.Click("chkAutoHide");
  EXPECT_TRUE(d.Enabled("txtAutoHide"));
  d.Type("txtAutoHide", "2500");
  // Balloon tips take the tray icon along, and lose it with the tray icon.
  d.Click("chkTrayIcon");
  EXPECT_FALSE(d.Checked("chkTrayIcon"));
  d.Click("chkShowBalloonTips");
  EXPECT_TRUE(d.Checked("chkTrayIcon") && d.Checked("chkShowBalloonTips"));
  d.Click("chkTrayIcon");
  EXPECT_FALSE(d.Checked("chkTrayIcon") || d.Checked("chkShowBalloonTips"));
  d.Click("chkTrayIcon");

  d.Page(5);
  d.Click("optAlignRight");
  d.Page(6);
  SendMessageA(d.Item("htkHotkey"), HKM_SETHOTKEY, VK_F11, 0);
  d.Page(7);
  d.Click("optNoType");
  EXPECT_FALSE(d.Enabled("chkETAlias"));
  EXPECT_TRUE(d.Checked("chkETAlias"));  // kept, and stored as it is
  EXPECT_TRUE(d.Enabled("chkCase"));
  d.Click("optLinuxType");
  EXPECT_TRUE(d.Enabled("chkETAlias"));
  d.Page(9);
  d.Click("optNoSaveHistory");
  EXPECT_FALSE(d.Enabled("chkSaveWWW"));
  EXPECT_FALSE(d.Enabled("txtMaxHistory"));
  d.Page(10);
  d.Type("txtShell", "pwsh.exe");
  d.Page(11);
  if (d.Enabled("optAutostartCU")) d.Click("optAutostartCU");
  const bool autostartWritable = d.Enabled("optAutostartCU");
  d.Page(12);
  ASSERT_EQ(d.Count("boxLanguage", true), 2);
  const int deutsch =
      static_cast<int>(SendMessageA(d.Item("boxLanguage"), CB_FINDSTRINGEXACT,
                                    static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Deutsch")));
  ASSERT_GE(deutsch, 0);
  EXPECT_NE(d.Selected("boxLanguage", true), deutsch);
  EXPECT_EQ(d.Text("txtAuthor"), "Korvex project");
  EXPECT_EQ(d.Text("txtVersion"), "4.7b6");
  d.Choose("boxLanguage", deutsch, true);
  EXPECT_EQ(d.Text("txtAuthor"), "Hans");
  EXPECT_EQ(d.Text("txtVersion"), "2.0");
  d.Page(14);
  d.Click("chkEnableSounds");
  d.Choose("lstSounds", 2, false);
  d.Type("txtSoundPath", "Sounds\\sys.wav");
  d.Choose("lstSounds", 0, false);
  EXPECT_EQ(d.Text("txtSoundPath"), "");
  d.Page(15);
  d.Click("chkAutoSort");
  EXPECT_FALSE(d.Checked("chkMoveTop"));
  d.Click("chkMoveTop");
  EXPECT_FALSE(d.Checked("chkAutoSort"));
  d.Click("chkAutoSort");

  // The pickers' DLL is loaded by the first picker, not at start-up.
  EXPECT_FALSE(ModuleLoaded(pid, "comdlg32.dll"));
  // A colour of another set than the active one, through the colour dialog.
  d.Page(4);
  EXPECT_EQ(d.Selected("boxETColor", true), 1);
  d.Choose("boxETColor", 0, true);
  d.ClickLater("shpTextColor");
  const HWND colours = Picker(pid);
  ASSERT_NE(colours, nullptr);
  for (auto [id, value] : {std::pair{706, "255"}, std::pair{707, "0"}, std::pair{708, "0"}}) {
    SendDlgItemMessageA(colours, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
  }
  PostMessageA(colours, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(colours); }));
  EXPECT_TRUE(ModuleLoaded(pid, "comdlg32.dll"));

  // The font through the font dialog: the second face of its list, and a size.
  d.Page(5);
  d.ClickLater("btnFont");
  const HWND fonts = Picker(pid);
  ASSERT_NE(fonts, nullptr);
  const HWND faces = GetDlgItem(fonts, 1136), sizes = GetDlgItem(fonts, 1138);
  SendMessageA(faces, CB_SETCURSEL, 1, 0);
  SendMessageA(fonts, WM_COMMAND, MAKEWPARAM(1136, CBN_SELCHANGE), reinterpret_cast<LPARAM>(faces));
  const std::string face = TextOf(faces);
  ASSERT_FALSE(face.empty());
  SendMessageA(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("14"));
  SendMessageA(fonts, WM_COMMAND, MAKEWPARAM(1138, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
  PostMessageA(fonts, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(fonts); }));
  EXPECT_EQ(d.Text("lblFont"), face + ", 14");

  d.Click("btnOK");
  ASSERT_TRUE(Gone(d));
  ASSERT_TRUE(
      WaitFor([&] { return dir.Read("Korvex.ini").find("[Coordinates]") != std::string::npos; }));
  const IniFile saved(dir.Read("Korvex.ini"));
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } expected[] = {
      {"Show", "Transparent", "7"},
      {"Show", "TriggerShow", "1"},
      {"Show", "Priority", "2"},
      {"Show", "AutoHide", "1"},
      {"Show", "AutoHideValue", "2500"},
      {"Show", "TrayIcon", "1"},
      {"Show", "Balloon", "0"},
      {"Font", "Alignment", "2"},
      {"HotKey", "Key", "122"},
      {"Type", "EasyType", "2"},
      {"Type", "Alias", "1"},
      {"History", "SaveHistory", "0"},
      {"Path", "Shell", "pwsh.exe"},
      {"Language", "Language", "Deutsch"},
      {"Sounds", "EnableSounds", "1"},
      {"Sounds", "ExecuteSysAlias", "Sounds\\sys.wav"},
      {"Sounds", "ExecuteInternal", ""},
      {"Config", "AutoSort", "1"},
      {"Config", "MoveTop", "0"},
      {"Color", "FontColorNoET", "255"},
      {"Color", "FontColor", "16777088"},
      {"Font", "Size", "14"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(saved.ReadString(e.section, e.key, "<missing>"), e.value)
        << e.section << "/" << e.key;
  }
  EXPECT_EQ(saved.ReadString("Font", "Name", ""), face);
  if (autostartWritable) {
    char value[MAX_PATH * 2] = {};
    DWORD size = sizeof(value);
    EXPECT_EQ(
        RegGetValueA(HKEY_CURRENT_USER, kRunKey, "Korvex", RRF_RT_REG_SZ, nullptr, value, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(std::string(value), "\"" + (dir / "korvex.exe") + "\"");
    RegDeleteKeyValueA(HKEY_CURRENT_USER, kRunKey, "Korvex");
  }
  // The console took the new settings: the language of its title among them.
  EXPECT_TRUE(WaitFor([&] { return TextOf(r.console) == "systemtrayhint"; }));
  Close(r);
}

TEST_F(SettingsDialog, ApplyChangesTheRunningConsoleAndKeepsThePage) {
  CopyLanguage(dir);
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nConsoleWidthPercent=1\r\n");
  dir.Write("History.ini", "one\r\ntwo\r\n");
  dir.Write("Usage.ini", "2000\t1700000000\t\tone\r\n1000\t1700000000\ton\tone\r\n");
  Running& r = Start("");
  Dialog d = Open(r);
  d.Page(1);
  d.Click("chkConsoleWidthPercent");
  d.Type("txtConsoleWidth", "300");
  d.Click("btnApply");
  EXPECT_TRUE(IsWindowVisible(d.hwnd()));
  EXPECT_EQ(d.Selected("lstSettings", false), 1);
  EXPECT_TRUE(d.Shown("txtConsoleWidth"));
  EXPECT_FALSE(d.Shown("chkTriggerShow"));
  RECT rc;
  GetWindowRect(r.console, &rc);
  EXPECT_EQ(rc.right - rc.left, 300);
  EXPECT_NE(dir.Read("Korvex.ini").find("ConsoleWidth=300"), std::string::npos);

  // "Clear history" acts at once, on the use counts too; Cancel does not bring it back.
  d.Page(9);
  EXPECT_EQ(d.Text("btnClearHistory"), "Clear 2 history lines");
  d.Click("btnClearHistory");
  EXPECT_EQ(d.Text("btnClearHistory"), "Clear 0 history lines");
  EXPECT_FALSE(d.Enabled("btnClearHistory"));
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  EXPECT_EQ(dir.Read("History.ini"), "");
  EXPECT_EQ(dir.Read("Usage.ini"), "");

  // Opened while it is open: the same dialog comes to the front.
  Dialog first = Open(r);
  SendLine(r.console, "/config");
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(FindProcessWindow(r.pi.dwProcessId, "TfrmSettings"), first.hwnd());
  EXPECT_EQ(first.Selected("lstSettings", false), 0);
  // Esc, through the program's own message loop, is Cancel.
  PostMessageA(first.Item("lstSettings"), WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(Gone(first));

  // "/config" opens a fresh dialog on the Edit Config page.
  Dialog editor = Open(r, "/config");
  EXPECT_EQ(editor.Selected("lstSettings", false), 16);
  EXPECT_TRUE(editor.Shown("fraEditor"));
  EXPECT_FALSE(editor.Shown("fraAppearance"));
  editor.Click("btnCancel");
  ASSERT_TRUE(Gone(editor));
  Close(r);
}

// A reread while the dialog is open puts the texts on it again, refilling its lists: each shows
// again the item it showed, and OK stores that.
TEST_F(SettingsDialog, ARereadKeepsWhatEachListShows) {
  CopyLanguage(dir);
  dir.Write(
      "Korvex.ini",
      "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\nPriority=1\r\n[Type]\r\nEasyType=2\r\n");
  Running& r = Start("");
  Dialog d = Open(r);
  d.Page(14);
  d.Choose("lstSounds", 4, false);
  d.Type("txtSoundPath", "Sounds\\mail.wav");
  const struct {
    const char* list;
    bool combo;
    int shown;
  } lists[] = {{"boxPriority", true, 2},
               {"boxETColor", true, 2},
               {"lstSounds", false, 4},
               {"lstSettings", false, 14}};
  for (const auto& l : lists) ASSERT_EQ(d.Selected(l.list, l.combo), l.shown) << l.list;
  // The language file changed meanwhile: the new title shows that the texts were applied.
  dir.Write("Lang\\English.lng", dir.Read("Lang\\English.lng") + "\r\nsettings = Reread\r\n");
  SendLine(r.console, "/reread");
  ASSERT_TRUE(WaitFor([&] { return TextOf(d.hwnd()) == "Reread"; }));
  for (const auto& l : lists) EXPECT_EQ(d.Selected(l.list, l.combo), l.shown) << l.list;
  EXPECT_EQ(d.Text("txtSoundPath"), "Sounds\\mail.wav");
  d.Click("btnOK");
  ASSERT_TRUE(Gone(d));
  const IniFile saved(dir.Read("Korvex.ini"));
  EXPECT_EQ(saved.ReadString("Show", "Priority", "<missing>"), "1");
  EXPECT_EQ(saved.ReadString("Sounds", "ExecuteEMail", "<missing>"), "Sounds\\mail.wav");
  Close(r);
}

// The order arrows of the alias editor and of the plug-in page, held down with the mouse: each
// step moves one place, so a held arrow carries the last alias or plug-in to the top of its list
// (steps of 5 or 20 places would stop where the next step leaves the list).
TEST_F(SettingsDialog, AHeldOrderArrowCarriesTheLastItemToTheTop) {
  CopyLanguage(dir);
  std::string aliases;
  for (int i = 0; i < 60; ++i) aliases += "a" + std::to_string(i) + "|x.exe\r\n";
  dir.Write("Config.ini", aliases);
  std::string plugins;
  for (int i = 0; i < 4; ++i) {
    plugins += "[P" + std::to_string(i) + "]\r\nPath=P" + std::to_string(i) + ".dll\r\nLoad=0\r\n";
  }
  dir.Write("Plugins.ini", plugins);
  Running& r = Start("");
  Dialog d = Open(r, "/config");
  ASSERT_TRUE(d.EditorOpened());
  RealInput input(d.hwnd());
  const struct {
    int page;
    const char* list;
    const char* arrows;
    const char* last;
    const char* first;
  } cases[] = {{16, "lstConfig", "spnConfig", "a59", "a0"},
               {17, "lstPluginList", "spnSortPlugins", "P3", "P0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    d.Page(c.page);
    const int count = d.Count(c.list, false);
    ASSERT_GT(count, 2);
    d.Choose(c.list, count - 1, false);
    input.PointAt(d.Item(c.arrows), 0.5, 0.25);
    ASSERT_TRUE(RunXdotool("mousedown 1"));
    int at = count - 1;
    EXPECT_TRUE(WaitFor([&] {
      at = d.Selected(c.list, false);
      return at == 0;
    })) << "stopped at "
        << at;
    RunXdotool("mouseup 1");
    EXPECT_EQ(d.ItemText(c.list, 0), c.last);
    EXPECT_EQ(d.ItemText(c.list, 1), c.first);
  }
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

// Plug-in list file sections in order, as "Name:Load" pairs.
std::string Sections(const std::string& text) {
  const IniFile ini(text);
  std::string out;
  for (const std::string& s : ini.SectionNames()) {
    out += s + ":" + ini.ReadString(s, "Load", "?") + " ";
  }
  return out;
}

TEST_F(SettingsDialog, PluginPageManagesThePluginList) {
  CopyLanguage(dir);
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  for (const char* file : {"Calc.dll", "WebSearch.dll"}) {
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\" + file).c_str(),
                          (dir / "Plugins\\" + file).c_str(), FALSE));
  }
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n");
  dir.Write("Plugins.ini",
            "[Calc]\r\nPath=Calc.dll\r\nLoad=1\r\n[WebSearch]\r\nPath=WebSearch.dll\r\nLoad=0\r\n");
  Running& r = Start("");
  const DWORD pid = r.pi.dwProcessId;
  Dialog d = Open(r);
  d.Page(17);
  ASSERT_EQ(d.Count("lstPluginList", false), 2);
  EXPECT_EQ(d.Selected("lstPluginList", false), 0);
  EXPECT_EQ(d.Text("lblPluginStatus"), "Loaded");
  EXPECT_FALSE(d.Text("txtPluginName").empty());
  EXPECT_TRUE(d.Shown("btnUnloadPlugin"));
  EXPECT_FALSE(d.Shown("btnLoadPlugin"));

  d.Click("btnUnloadPlugin");
  EXPECT_EQ(d.Text("lblPluginStatus"), "Not loaded");
  EXPECT_TRUE(d.Shown("btnLoadPlugin"));
  EXPECT_FALSE(d.Shown("txtPluginName"));
  d.Click("btnLoadPlugin");
  EXPECT_EQ(d.Text("lblPluginStatus"), "Loaded");

  d.Choose("lstPluginList", 1, false);
  EXPECT_EQ(d.Text("lblPluginStatus"), "Not loaded");
  EXPECT_FALSE(d.Checked("chkLoadingPlugin"));
  d.Click("chkLoadingPlugin");

  // The upper arrow moves the selected plug-in one place up.
  RECT arrows;
  GetClientRect(d.Item("spnSortPlugins"), &arrows);
  const LPARAM upper = MAKELPARAM(arrows.right / 2, arrows.bottom / 4);
  SendMessageA(d.Item("spnSortPlugins"), WM_LBUTTONDOWN, MK_LBUTTON, upper);
  SendMessageA(d.Item("spnSortPlugins"), WM_LBUTTONUP, 0, upper);
  EXPECT_EQ(d.ItemText("lstPluginList", 0), "WebSearch");
  EXPECT_EQ(d.Selected("lstPluginList", false), 0);

  // Add writes the list file, with the moved order and the changed flag.
  const std::string testPlugin = TestProgramFolder() + "testplugins\\A.dll";
  d.ClickLater("btnPluginAdd");
  ChooseFile(pid, testPlugin);
  ASSERT_TRUE(WaitFor([&] { return d.Count("lstPluginList", false) == 3; }));
  EXPECT_EQ(Sections(dir.Read("Plugins.ini")), "WebSearch:1 Calc:1 A:1 ");
  EXPECT_NE(dir.Read("Plugins.ini").find("Path=" + testPlugin), std::string::npos);
  EXPECT_EQ(d.Selected("lstPluginList", false), 2);

  // A library without Load is refused with a message and leaves the list as it was.
  d.ClickLater("btnPluginAdd");
  ChooseFile(pid, TestProgramFolder() + "testplugins\\NoLoad.dll");
  EXPECT_EQ(TakeMessageBox(pid), "NoLoad - not a usable plugin");
  EXPECT_EQ(d.Count("lstPluginList", false), 3);

  d.Choose("lstPluginList", 1, false);
  d.Click("btnPluginDelete");
  EXPECT_EQ(d.Count("lstPluginList", false), 2);
  EXPECT_EQ(d.Selected("lstPluginList", false), 1);
  EXPECT_EQ(Sections(dir.Read("Plugins.ini")), "WebSearch:1 A:1 ");

  // Cancel does not undo any of it.
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  EXPECT_EQ(Sections(dir.Read("Plugins.ini")), "WebSearch:1 A:1 ");
  Close(r);
}

struct Child {
  int id;
  RECT rect;
  bool arrows;  // an up-down control, which sits inside its edit box's right end
};
struct Children {
  HWND dialog;
  std::vector<Child> list;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM lp) {
  auto* c = reinterpret_cast<Children*>(lp);
  char cls[32] = {};
  GetClassNameA(child, cls, sizeof(cls));
  const std::string name = cls;
  const bool group =
      name == "Button" && (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
  if (!IsWindowVisible(child) || group || GetParent(child) != c->dialog) return TRUE;
  RECT r;
  GetWindowRect(child, &r);
  c->list.push_back({GetDlgCtrlID(child), r, name == UPDOWN_CLASSA});
  return TRUE;
}

// Every page as the system lays it out with its own dialog font: no two visible controls overlap
// and each lies inside the dialog. (tools/screenshots.sh takes pictures of every page to look at.)
TEST_F(SettingsDialog, EveryPageLaysOutWithoutOverlaps) {
  CopyLanguage(dir);
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\n[Coordinates]\r\nSettingsX=20\r\nSettingsY=20\r\n");
  // The plug-in page with a loaded plug-in, whose information shows.
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\Calc.dll").c_str(),
                        (dir / "Plugins\\Calc.dll").c_str(), FALSE));
  dir.Write("Plugins.ini", "[Calc]\r\nPath=Calc.dll\r\n");
  // The alias editor shows all its controls with aliases to edit.
  dir.Write("Config.ini", "calc|calc.exe||||||2|the calculator\r\nnotepad|notepad.exe\r\n");
  Running& r = Start("");
  Dialog d = Open(r);
  RECT client;
  GetClientRect(d.hwnd(), &client);
  MapWindowPoints(d.hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  for (int page = 0; page < 18; ++page) {
    d.Page(page);
    ASSERT_EQ(d.Selected("lstSettings", false), page);
    // Only the frame and this page show.
    std::vector<int> allowed;
    for (const ControlSpec& c : SettingsFrameControls())
      allowed.push_back(SettingsControlId(c.name));
    for (const ControlSpec& c : SettingsPages()[static_cast<std::size_t>(page)].controls) {
      allowed.push_back(SettingsControlId(c.name));
      if (!c.partner.empty()) allowed.push_back(SettingsControlId(c.partner));
    }
    if (page == kEditConfigPage) {
      for (int id = kEditConfigFirstId; id <= kEditConfigLastId; ++id) allowed.push_back(id);
    }
    EXPECT_TRUE(d.Shown(SettingsPages()[static_cast<std::size_t>(page)].group)) << page;
    Children children{d.hwnd(), {}};
    EnumChildWindows(d.hwnd(), CollectChild, reinterpret_cast<LPARAM>(&children));
    for (std::size_t i = 0; i < children.list.size(); ++i) {
      const Child& a = children.list[i];
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), a.id), allowed.end())
          << "page " << page << " shows control " << a.id << " of another page";
      RECT inside;
      IntersectRect(&inside, &a.rect, &client);
      EXPECT_TRUE(EqualRect(&inside, &a.rect))
          << "page " << page << " control " << a.id << " cut off";
      for (std::size_t j = i + 1; j < children.list.size(); ++j) {
        const Child& b = children.list[j];
        const bool buddies = (a.arrows && b.id == a.id - 1) || (b.arrows && a.id == b.id - 1);
        RECT both;
        EXPECT_TRUE(buddies || !IntersectRect(&both, &a.rect, &b.rect))
            << "page " << page << ": " << a.id << " overlaps " << b.id;
      }
    }
  }
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
}

}  // namespace
}  // namespace kvx::test
