// The Start menu's programs in the running program, with its shipped plug-in list: found by keys
// typed into the console, started by Enter, followed while it runs.
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/AppDriver.h"
#include "win32/ProgramRecords.h"
#include "win32/Shortcuts.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

class StartMenuApp : public App {
 protected:
  void SetUp() override {
    App::SetUp();
    CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
    for (const char* dll : {"Calc.dll", "WebSearch.dll", "StartMenu.dll"}) {
      ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\" + dll).c_str(),
                            (dir / "Plugins\\" + dll).c_str(), FALSE));
    }
    // The plug-in list as it ships.
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + "..\\shipped\\Plugins.ini").c_str(),
                          (dir / "Plugins.ini").c_str(), FALSE));
    recorder = TestProgramFolder() + "recorder.exe";
  }

  // Types the text into an empty line, as keys, and returns the line the console then shows.
  std::string Typed(Running& r, const std::string& text) {
    SetLine(r.console, "");
    Type(r.console, text);
    std::string line;
    // The completion follows the last key at once, in the console's own time.
    WaitFor([&] { return (line = EditContent(r.console)) != text; }, 300);
    return line;
  }
  // Types the text again until the console completes it to `line` (or no longer does).
  bool CompletesTo(Running& r, const std::string& text, const std::string& line, bool yes = true) {
    return WaitFor([&] { return (Typed(r, text) == line) == yes; }, 15000);
  }

  std::string recorder;
  ShellTestFolder programs{CSIDL_PROGRAMS, "Korvex Test"};
};

TEST_F(StartMenuApp, TypedLettersCompleteAProgramsNameAndEnterStartsItsShortcut) {
  CreateDirectoryA((dir / "work").c_str(), nullptr);
  ASSERT_TRUE(MakeShortcut(programs / "Report Builder.lnk",
                           {recorder, "--report \"two words\"", dir / "work"}));
  ASSERT_TRUE(MakeShortcut(programs / "Notes.lnk", {recorder, "from-shortcut"}));
  // An alias of a program's name comes first, as every alias does.
  dir.Write("Config.ini", "notes|" + recorder + "|from-alias\r\nrec|" + recorder + "|%1 tail\r\n");
  Running& r = Start("");
  ShowByHotKey(r.console);

  ASSERT_TRUE(CompletesTo(r, "rep", "Report Builder"));
  Key(r.console, VK_RETURN);
  const auto report = TakeProgramRecords(dir / "records", 1, 20000);
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].at("argc"), "2");
  EXPECT_EQ(report[0].at("arg1"), "--report");
  EXPECT_EQ(report[0].at("arg2"), "two words");
  EXPECT_EQ(report[0].at("cwd"), dir / "work");

  EXPECT_TRUE(StartsAProgram(r, "Notes"));  // one program: the alias's
  const auto alias = TakeProgramRecords(dir / "records", 1, 20000);
  ASSERT_EQ(alias.size(), 1u);
  EXPECT_EQ(alias[0].at("arg1"), "from-alias");

  // Made while Korvex runs, as an installer makes it; and gone with its target after "/reread".
  const std::string later = dir / "later.exe";
  ASSERT_TRUE(CopyFileA(recorder.c_str(), later.c_str(), FALSE));
  ASSERT_TRUE(MakeShortcut(programs / "KorvexLaterTool.lnk", {later}));
  EXPECT_TRUE(CompletesTo(r, "korvexla", "KorvexLaterTool"));
  DeleteFileA(later.c_str());
  SendLine(r.console, "/reread");
  EXPECT_TRUE(CompletesTo(r, "korvexla", "KorvexLaterTool", false));
}

}  // namespace
}  // namespace kvx::test
