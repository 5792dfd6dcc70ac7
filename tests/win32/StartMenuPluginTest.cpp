// The Start menu plug-in as Korvex's host loads it, over real shortcuts made through the shell's
// link object in the Start menu and desktop folders of the test prefix.
#include <windows.h>

#include <shlobj.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Win32Platform.h"
#include "plugins/Plugins.h"
#include "support/RecordingEffects.h"
#include "win32/ProgramRecords.h"
#include "win32/Shortcuts.h"
#include "win32/TempFolder.h"
#include "win32/TestProgramFolder.h"

namespace kvx {
namespace {

using test::MakeShortcut;
using test::ShellTestFolder;
using test::ShortcutSpec;
using test::TestProgramFolder;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 15000) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (condition()) return true;
    Sleep(20);
  }
  return condition();
}

class StartMenuPlugin : public ::testing::Test {
 protected:
  StartMenuPlugin() {
    CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
    CopyFileA((TestProgramFolder() + "Plugins\\StartMenu.dll").c_str(),
              (dir / "Plugins\\StartMenu.dll").c_str(), FALSE);
    records = dir / "records";
    CreateDirectoryA(records.c_str(), nullptr);
    SetEnvironmentVariableA("KVX_RECORD_DIR", records.c_str());
    recorder = dir / "rec.exe";
    CopyFileA((TestProgramFolder() + "recorder.exe").c_str(), recorder.c_str(), FALSE);
    host.SetEffects(&effects);
  }
  ~StartMenuPlugin() override {
    host.UnloadAll();
    for (const std::string& file : onDesktop) DeleteFileA(file.c_str());
    SetEnvironmentVariableA("KVX_RECORD_DIR", nullptr);
  }

  void LoadPlugin() {
    dir.Write("Plugins.ini", "[StartMenu]\r\nPath=StartMenu.dll\r\n");
    ASSERT_TRUE(host.ReadList(dir / "Plugins.ini"));
    host.LoadAtStart();
    ASSERT_TRUE(host.List()[0].loaded);
  }
  std::vector<std::string> Names(const std::string& typed) {
    return host.CompletionStrings(0, typed);
  }
  bool Offered(const std::string& typed, const std::string& name) {
    const std::vector<std::string> names = Names(typed);
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Waits until the catalog offers `name` for `typed` (or no longer does).
  bool WaitOffered(const std::string& typed, const std::string& name, bool offered = true) {
    return WaitFor([&] { return Offered(typed, name) == offered; });
  }
  void DesktopLink(const std::string& name, const ShortcutSpec& spec = {}) {
    onDesktop.push_back(desktop + name);
    Link(desktop + name, spec);
  }
  // By default the recorder, given the shortcut's file name: shortcuts alike are one program.
  void Link(const std::string& path, ShortcutSpec spec = {}) {
    if (spec.target.empty()) {
      spec.target = recorder;
      spec.arguments = path.substr(path.find_last_of('\\') + 1);
    }
    ASSERT_TRUE(MakeShortcut(path, spec)) << path;
  }

  test::TempFolder dir;
  std::string records;
  std::string recorder;
  ShellTestFolder userPrograms{CSIDL_PROGRAMS, "Korvex Test"};
  ShellTestFolder commonPrograms{CSIDL_COMMON_PROGRAMS, "Korvex Test"};
  // The desktops are read without their subfolders: the tests' shortcuts lie on it, each
  // removed afterwards.
  std::string desktop = test::ShellFolder(CSIDL_DESKTOPDIRECTORY);
  std::vector<std::string> onDesktop;
  Win32Platform platform;
  test::RecordingEffects effects;
  PluginHost host{platform, dir.path()};
};

TEST_F(StartMenuPlugin, FindsTheProgramsOfBothStartMenusByTheirLettersInOrder) {
  Link(userPrograms / "Report Builder.lnk");
  CreateDirectoryA((commonPrograms / "Tools").c_str(), nullptr);
  Link(commonPrograms / "Tools\\Zeta Common Tool.lnk");
  DesktopLink("Korvex Desk Thing.lnk");
  LoadPlugin();
  ASSERT_TRUE(WaitOffered("zct", "Zeta Common Tool"));
  struct Case {
    const char* typed;
    std::vector<std::string> offered, notOffered;
  };
  const Case cases[] = {
      {"rep", {"Report Builder"}, {"Zeta Common Tool"}},
      {"builder", {"Report Builder"}, {}},   // a later word
      {"ZCT", {"Zeta Common Tool"}, {}},     // initials, case-free
      {"rprt bld", {"Report Builder"}, {}},  // letters in order
      {"korvex desk", {"Korvex Desk Thing"}, {}},
      {"bre", {}, {"Report Builder"}},  // not in that order
      {"", {}, {"Report Builder", "Zeta Common Tool"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::vector<std::string> names = Names(c.typed);
    for (const std::string& n : c.offered) EXPECT_THAT(names, Contains(n));
    for (const std::string& n : c.notOffered) EXPECT_THAT(names, Not(Contains(n)));
  }
}

TEST_F(StartMenuPlugin, LeavesOutUninstallersHelpReadMesAndShortcutsWhoseTargetIsGone) {
  const std::string unins = dir / "unins000.exe";
  CopyFileA(recorder.c_str(), unins.c_str(), FALSE);
  dir.Write("manual.chm", "");
  dir.Write("readme.txt", "");
  dir.Write("gone.exe", "");
  Link(userPrograms / "Korvex Kept.lnk");
  Link(userPrograms / "Korvex Remover.lnk", {unins});
  Link(userPrograms / "Uninstall Korvex Thing.lnk");
  Link(userPrograms / "Korvex Deinstallieren.lnk");
  Link(userPrograms / "Korvex Manual.lnk", {dir / "manual.chm"});
  Link(userPrograms / "Korvex Notes.lnk", {dir / "readme.txt"});
  Link(userPrograms / "Read Me Korvex.lnk", {"C:\\windows\\notepad.exe"});
  Link(userPrograms / "Korvex Gone.lnk", {dir / "gone.exe"});
  DeleteFileA((dir / "gone.exe").c_str());
  LoadPlugin();
  ASSERT_TRUE(WaitOffered("korvex", "Korvex Kept"));
  EXPECT_THAT(Names("korvex"), ElementsAre("Korvex Kept"));
}

TEST_F(StartMenuPlugin, OffersOneProgramOnceKeepingTheUsersStartMenuFirst) {
  CreateDirectoryA((dir / "work").c_str(), nullptr);
  const ShortcutSpec same{recorder, "-a", dir / "work"};
  Link(commonPrograms / "Korvex Same Common.lnk", same);
  Link(userPrograms / "Korvex Same User.lnk", same);
  DesktopLink("Korvex Same Desktop.lnk", same);
  Link(userPrograms / "Korvex Other Arguments.lnk", {recorder, "-b", dir / "work"});
  Link(commonPrograms / "Korvex Other Folder.lnk", {recorder, "-a", dir.path()});
  LoadPlugin();
  ASSERT_TRUE(WaitOffered("korvex", "Korvex Same User"));
  EXPECT_THAT(Names("korvex"),
              ElementsAre("Korvex Other Arguments", "Korvex Other Folder", "Korvex Same User"));
}

TEST_F(StartMenuPlugin, TheLocalizedNameAndTheFilesNameBothFindTheProgram) {
  Link(userPrograms / "Report Builder.lnk", {recorder, "report"});
  Link(userPrograms / "Korvex Resource.lnk", {recorder, "resource"});
  // As Explorer writes it: the names in the folder's desktop.ini, one from a library's strings.
  const std::string ini = userPrograms / "desktop.ini";
  WritePrivateProfileStringA("LocalizedFileNames", "Report Builder.lnk", "Berichte Bauen",
                             ini.c_str());
  WritePrivateProfileStringA("LocalizedFileNames", "Korvex Resource.lnk",
                             ("@" + recorder + ",-101").c_str(), ini.c_str());
  LoadPlugin();
  ASSERT_TRUE(WaitOffered("bb", "Berichte Bauen"));
  EXPECT_THAT(Names("report"), ElementsAre("Report Builder"));
  EXPECT_THAT(Names("berichte"), ElementsAre("Berichte Bauen"));
  // Each program comes once, by its shown name where that matches.
  EXPECT_THAT(Names("b"), Contains("Berichte Bauen"));
  EXPECT_THAT(Names("b"), Not(Contains("Report Builder")));
  EXPECT_THAT(Names("recorded"), ElementsAre("Recorded Program"));

  for (const char* line : {"Berichte Bauen", "report builder", " Report Builder "}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(host.OfferLine(line, false));
    const auto started = test::TakeProgramRecords(records, 1, 20000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].at("arg1"), "report");
  }
  EXPECT_TRUE(host.OfferLine("Recorded Program", false));
  EXPECT_EQ(test::TakeProgramRecords(records, 1, 20000).at(0).at("arg1"), "resource");
}

TEST_F(StartMenuPlugin, EnterStartsTheShortcutAsExplorerDoes) {
  CreateDirectoryA((dir / "start here").c_str(), nullptr);
  Link(userPrograms / "Korvex Minimised.lnk",
       {recorder, "--one \"two words\"", dir / "start here", SW_SHOWMINNOACTIVE});
  Link(userPrograms / "Korvex Maximised.lnk", {recorder, "max", "", SW_SHOWMAXIMIZED});
  Link(userPrograms / "Korvex Elevated.lnk", {recorder, "elevated", "", SW_SHOWNORMAL, true});
  LoadPlugin();
  ASSERT_TRUE(WaitOffered("korvex", "Korvex Elevated"));
  EXPECT_FALSE(host.OfferLine("Korvex", false));  // a name is the whole line
  EXPECT_FALSE(host.OfferLine("Korvex Minimised now", false));
  EXPECT_THAT(effects.log, IsEmpty());

  struct Case {
    const char* line;
    std::vector<std::string> arguments;
    std::string folder;
    int show;
  };
  const Case cases[] = {
      {"Korvex Minimised", {"--one", "two words"}, dir / "start here", SW_SHOWMINNOACTIVE},
      {"KORVEX MAXIMISED", {"max"}, "", SW_SHOWMAXIMIZED},
      {"korvex elevated", {"elevated"}, "", SW_SHOWNORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    effects.log.clear();
    EXPECT_TRUE(host.OfferLine(c.line, false));
    EXPECT_THAT(effects.log, ElementsAre("sound", "prepare", std::string("history ") + c.line));
    const auto started = test::TakeProgramRecords(records, 1, 20000);
    ASSERT_EQ(started.size(), 1u);
    const test::ProgramRecord& r = started[0];
    EXPECT_EQ(r.at("argc"), std::to_string(c.arguments.size()));
    for (std::size_t i = 0; i < c.arguments.size(); ++i) {
      EXPECT_EQ(r.at("arg" + std::to_string(i + 1)), c.arguments[i]);
    }
    if (!c.folder.empty()) {
      EXPECT_EQ(r.at("cwd") + "\\", c.folder + "\\");
    }
    EXPECT_EQ(r.at("show"), std::to_string(c.show));
  }
}

TEST_F(StartMenuPlugin, FollowsShortcutsAddedRenamedAndRemovedWhileItRuns) {
  Link(userPrograms / "Korvex First.lnk");
  LoadPlugin();
  ASSERT_TRUE(WaitOffered("korvex", "Korvex First"));

  Link(userPrograms / "Korvex Added.lnk");
  EXPECT_TRUE(WaitOffered("korvex added", "Korvex Added"));
  // A subfolder made afterwards, as an installer makes its own.
  CreateDirectoryA((commonPrograms / "Vendor").c_str(), nullptr);
  Link(commonPrograms / "Vendor\\Korvex Vendor Tool.lnk");
  EXPECT_TRUE(WaitOffered("kvt", "Korvex Vendor Tool"));

  ASSERT_TRUE(MoveFileA((userPrograms / "Korvex Added.lnk").c_str(),
                        (userPrograms / "Korvex Renamed.lnk").c_str()));
  EXPECT_TRUE(WaitOffered("korvex", "Korvex Renamed"));
  EXPECT_FALSE(Offered("korvex", "Korvex Added"));

  DeleteFileA((userPrograms / "Korvex First.lnk").c_str());
  EXPECT_TRUE(WaitOffered("korvex", "Korvex First", false));

  // An installer's burst: all of it arrives.
  for (int i = 0; i < 40; ++i) Link(userPrograms / ("Korvex Burst " + std::to_string(i) + ".lnk"));
  EXPECT_TRUE(WaitFor([&] { return Names("korvex burst").size() == 40; }));
}

TEST_F(StartMenuPlugin, RereadFindsWhatNoFolderChangeTold) {
  const std::string target = dir / "target.exe";
  CopyFileA(recorder.c_str(), target.c_str(), FALSE);
  Link(userPrograms / "Korvex Target.lnk", {target});
  Link(userPrograms / "Korvex Stays.lnk");
  LoadPlugin();
  ASSERT_TRUE(WaitOffered("korvex", "Korvex Target"));
  // The target goes, its shortcut stays: nothing in the Start menu changed.
  DeleteFileA(target.c_str());
  host.Reread();
  EXPECT_TRUE(WaitOffered("korvex", "Korvex Target", false));
  EXPECT_TRUE(Offered("korvex", "Korvex Stays"));
}

}  // namespace
}  // namespace kvx
