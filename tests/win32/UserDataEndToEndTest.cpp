// What the user keeps survives whatever happens to the program and its files: web aliases at the
// start-up check, the shipped plug-ins at a user's first start, the history at a kill, an edit
// made from outside, and data files in forms the program does not write itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/AppDriver.h"
#include "win32/ProgramRecords.h"
#include "win32/SettingsDialogDriver.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// Asked of the window itself: GetWindowTextLength reads another process's caption store.
LRESULT TextLength(HWND window) {
  return SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
}

std::string RecorderAlias(const std::string& name) {
  return name + "|" + TestProgramFolder() + "recorder.exe|%1 tail";
}

TEST_F(App, WebAliasesSurviveTheStartUpCheck) {
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n[Config]\r\n"
            "CDA_Startup=1\r\n");
  const std::string kept =
      "gh|https://example.org/\r\ndisp|ms-settings:display\r\nft|ftp://example.org/pub\r\n"
      "n|notepad.exe\r\n";
  const std::string gone = "gone|" + (dir / "nowhere\\gone.exe") + "\r\n";
  dir.Write("Config.ini", kept + gone);
  Running& r = Start("");
  // The check has ended once the alias that leads nowhere has left the alias file.
  EXPECT_TRUE(WaitFor([&] { return dir.Read("~Config.ini") == gone; })) << dir.Read("~Config.ini");
  Close(r);
  EXPECT_EQ(dir.Read("Config.ini"), kept);
}

TEST_F(App, AUsersFirstStartTakesTheProgramFoldersPlugins) {
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\Calc.dll").c_str(),
                        (dir / "Plugins\\Calc.dll").c_str(), FALSE));
  dir.Write("Plugins.ini", "[Calc]\r\nPath=Calc.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n");
  CreateDirectoryA((dir / "appdata").c_str(), nullptr);
  SetEnvironmentVariableA("APPDATA", (dir / "appdata").c_str());
  // Multi-user mode, and nothing yet in the user's own folder.
  Running& r = Start("--multiusers=1");
  SendLine(r.console, "= 2*21");
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "42"; })) << EditContent(r.console);
  Close(r);
  // From now on the user has a list of their own.
  EXPECT_NE(dir.Read("appdata\\Korvex\\Plugins.ini").find("[Calc]"), std::string::npos);
}

TEST_F(App, LinesRunBeforeAKillAreInTheHistory) {
  dir.Write("Config.ini", RecorderAlias("rec") + "\r\n");
  Running& r = Start("");
  for (const char* line : {"rec one", "rec two"}) {
    SetLine(r.console, line);
    Key(r.console, VK_RETURN);
  }
  // The program dies as soon as Enter has been handled, without its shutdown: no exit saves the
  // history for it, and nothing is left to do later.
  TerminateProcess(r.pi.hProcess, 1);
  ASSERT_EQ(WaitForSingleObject(r.pi.hProcess, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(TakeProgramRecords(dir / "records", 2, 10000).size(), 2u);
  Running& again = Start("");
  ShowByHotKey(again.console);
  Key(again.console, VK_UP);
  EXPECT_EQ(EditContent(again.console), "rec two");
  Key(again.console, VK_UP);
  EXPECT_EQ(EditContent(again.console), "rec one");
  Close(again);
}

TEST_F(App, AnOutsideEditIsNotWrittenOver) {
  dir.Write("Config.ini", "a|a.exe\r\n" + RecorderAlias("rec") + "\r\n");
  Running& r = Start("");
  // Another program appends a line while the launcher runs; then the user runs an alias, which
  // moves to the top.
  const std::string edited = dir.Read("Config.ini") + "outside|outside.exe\r\n";
  dir.Write("Config.ini", edited);
  SendLine(r.console, "rec moved");
  EXPECT_TRUE(TakeProgramRecordWith(dir / "records", "moved tail", 10000));
  Close(r);
  EXPECT_EQ(dir.Read("Config.ini"),
            RecorderAlias("rec") + "\r\na|a.exe\r\noutside|outside.exe\r\n");
}

TEST_F(App, AByteOrderMarkIsNoPartOfTheFirstLineAndIsKept) {
  dir.Write("Korvex.ini", std::string(kBom) + "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n");
  dir.Write("Config.ini",
            std::string(kBom) + RecorderAlias("first") + "\r\n" + RecorderAlias("second") + "\r\n");
  dir.Write("History.ini", std::string(kBom) + "old line\r\n");
  Running& r = Start("");
  // The settings' first section was read: the console stays hidden at start.
  EXPECT_FALSE(IsWindowVisible(r.console));
  SendLine(r.console, "first bom");
  EXPECT_TRUE(TakeProgramRecordWith(dir / "records", "bom tail", 10000));
  SendLine(r.console, "second moved");
  EXPECT_TRUE(TakeProgramRecordWith(dir / "records", "moved tail", 10000));
  ShowByHotKey(r.console);
  Key(r.console, VK_UP);
  EXPECT_EQ(EditContent(r.console), "old line");
  Close(r);
  EXPECT_EQ(dir.Read("Config.ini"),
            std::string(kBom) + RecorderAlias("second") + "\r\n" + RecorderAlias("first") + "\r\n");
  const std::string settings = dir.Read("Korvex.ini");
  EXPECT_EQ(settings.rfind(kBom, 0), 0u) << settings;
  EXPECT_EQ(settings.find("[Show]"), settings.rfind("[Show]")) << settings;
}

TEST_F(App, AUtf32FileIsNeitherReadNorWrittenOver) {
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n");
  const std::string utf16("\xFF\xFE\0\0r\0\0\0e\0\0\0c\0\0\0", 16);
  dir.Write("Config.ini", utf16);
  dir.Write("History.ini", "old\r\n");
  Running& r = Start("");
  const std::string said = TakeMessageBox(r.pi.dwProcessId, 15000);
  EXPECT_NE(said.find(dir / "Config.ini"), std::string::npos) << said;
  EXPECT_NE(said.find("UTF-32"), std::string::npos) << said;
  // The exit writes nothing over it.
  Close(r);
  EXPECT_EQ(dir.Read("Config.ini"), utf16);
}

TEST_F(App, ADataFileThatIsAFolderIsNamedAndLeftAlone) {
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n");
  CreateDirectoryA((dir / "Config.ini").c_str(), nullptr);
  CreateDirectoryA((dir / "History.ini").c_str(), nullptr);
  Running& r = Start("");
  std::string said;
  for (int i = 0; i < 2; ++i) said += TakeMessageBox(r.pi.dwProcessId, 15000) + "\n";
  for (const char* file : {"Config.ini", "History.ini"}) {
    EXPECT_NE(said.find(dir / file), std::string::npos) << file << " in " << said;
  }
  EXPECT_NE(said.find("folder"), std::string::npos) << said;
  ASSERT_TRUE(Responds(r.console));
  SetLine(r.console, "/hide");
  Key(r.console, VK_RETURN);
  Close(r);
  for (const char* file : {"Config.ini", "History.ini"}) {
    const DWORD attributes = GetFileAttributesA((dir / file).c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        << file;
  }
}

TEST_F(App, NulBytesBareCarriageReturnsAndALongLineSurvive) {
  const std::string nul("nul|a\0b.exe", 11);
  const std::string longLine = "long|" + std::string(10 * 1024 * 1024, 'x');
  dir.Write("Config.ini", nul + "\r" + longLine + "\r" + RecorderAlias("rec") + "\r");
  Running& r = Start("");
  SendLine(r.console, "rec cr");
  EXPECT_TRUE(TakeProgramRecordWith(dir / "records", "cr tail", 10000));
  Close(r);
  EXPECT_EQ(dir.Read("Config.ini"),
            RecorderAlias("rec") + "\r\n" + nul + "\r\n" + longLine + "\r\n");
}

TEST_F(SettingsDialog, PluginsThatAnswerNonsenseOrDoNotLoadLeaveTheProgramWhole) {
  CopyLanguage(dir);
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  for (const char* file :
       {"HostileNULLS.dll", "HostileEMPTY.dll", "HostileHUGE_TEXT.dll", "NoLoad.dll"}) {
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + "testplugins\\" + file).c_str(),
                          (dir / "Plugins\\" + file).c_str(), FALSE));
  }
  dir.Write("Plugins\\Broken.dll", "not a library");
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n");
  const std::string list =
      "[Nulls]\r\nPath=HostileNULLS.dll\r\n[Empty]\r\nPath=HostileEMPTY.dll\r\n"
      "[Huge]\r\nPath=HostileHUGE_TEXT.dll\r\n[Broken]\r\nPath=Broken.dll\r\n"
      "[NoLoad]\r\nPath=NoLoad.dll\r\n";
  dir.Write("Plugins.ini", list);
  Running& r = Start("");
  ShowByHotKey(r.console);
  // EasyType takes in every plug-in's strings, the megabyte ones among them.
  Type(r.console, "h");
  ASSERT_TRUE(Responds(r.console));
  // Each claims its line and answers with its text and a selection far outside it.
  struct Reply {
    const char* line;
    bool text;
  };
  for (const Reply& reply :
       {Reply{"nulls x", false}, Reply{"empty x", false}, Reply{"huge x", true}}) {
    SetLine(r.console, reply.line);
    Key(r.console, VK_RETURN);
    // The line runs from the console's queue, after the key's handling.
    EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) != reply.line; })) << reply.line;
    ASSERT_TRUE(Responds(r.console)) << reply.line;
    EXPECT_EQ(TextLength(EditOf(r.console)) > 0, reply.text)
        << reply.line << ": \"" << EditContent(r.console).substr(0, 80) << "\"";
  }

  // The plug-in page shows each as it is: the three loaded, with what they told of themselves,
  // the two that could not be loaded as not loaded.
  Dialog d = Open(r);
  d.Page(17);
  ASSERT_EQ(d.Count("lstPluginList", false), 5);
  const char* const status[] = {"Loaded", "Loaded", "Loaded", "Not loaded", "Not loaded"};
  for (int i = 0; i < 5; ++i) {
    d.Choose("lstPluginList", i, false);
    EXPECT_EQ(d.Text("lblPluginStatus"), status[i]) << i;
  }
  d.Choose("lstPluginList", 2, false);
  EXPECT_GT(TextLength(d.Item("txtPluginName")), 0);
  EXPECT_TRUE(d.Shown("lstPluginAliases"));
  d.Choose("lstPluginList", 0, false);
  EXPECT_EQ(d.Text("txtPluginName"), "");
  EXPECT_FALSE(d.Shown("lstPluginAliases"));  // no strings: its count was below zero
  d.Click("btnCancel");
  ASSERT_TRUE(Gone(d));
  Close(r);
  for (const char* name : {"[Nulls]", "[Empty]", "[Huge]", "[Broken]", "[NoLoad]"}) {
    EXPECT_NE(dir.Read("Plugins.ini").find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace kvx::test
