#include "core/Launch.h"

#include <gtest/gtest.h>

#include "support/CoreFixture.h"

namespace kvx {
namespace {

// googletest builds a new fixture object for each TEST_F, so the object's own state starts afresh
// and a test must set up the folders, files and settings it relies on.
class Launch : public ::testing::Test, public test::CoreFixture {
 protected:
  RunOutcome Run(const std::string& line, const std::string& typed) {
    return LaunchAlias(core, host, line, typed);
  }
};

TEST_F(Launch, RunAliasBuildsTheCommandLine) {
  platform.folders.insert("c:\\tools");
  platform.folders.insert("c:\\work a");
  struct Case {
    const char* line;
    const char* typed;
    const char* commandLine;
    const char* folder;
    std::uint16_t show;
    std::uint32_t priority;
  };
  const Case cases[] = {
      // Parameters filling no placeholder are joined with no blank.
      {"t|C:\\tools\\t.exe|-x", "foo", "C:\\tools\\t.exe -xfoo", "C:\\tools\\", 1, 0x20},
      {"t|C:\\tools\\t.exe|-x %1", "foo bar", "C:\\tools\\t.exe -x foo", "C:\\tools\\", 1, 0x20},
      {"t|C:\\tools\\t.exe|%2", "foo bar", "C:\\tools\\t.exe %2foo bar", "C:\\tools\\", 1, 0x20},
      // A placeholder in the start folder counts too: nothing is appended.
      {"t|C:\\tools\\t.exe|-x|C:\\%1", "tools", "C:\\tools\\t.exe -x", "C:\\tools", 1, 0x20},
      {"t|C:\\tools\\t.exe||C:\\missing|5||||", "", "C:\\tools\\t.exe ", "", 7, 0x20},
      {"t|C:\\tools\\t.exe||||||2", "", "C:\\tools\\t.exe ", "C:\\tools\\", 1, 0x100},
      {"t|C:\\tools\\t.exe||||||-1", "", "C:\\tools\\t.exe ", "C:\\tools\\", 1, 0x40},
      {"t|C:\\tools\\t.exe|a\u00A6"
       "b",
       "", "C:\\tools\\t.exe a|b", "C:\\tools\\", 1, 0x20},
      {"t|%windir%\\t.exe|%WinDir%", "", "C:\\Windows\\t.exe C:\\Windows", "C:\\Windows\\", 1,
       0x20},
      {"t|C:\\work a\\t.exe|-q", "%WINDIR%", "\"C:\\work a\\t.exe\" -qC:\\Windows", "C:\\work a\\",
       1, 0x20},
      {"t|\"C:\\work a\\t.exe\"", "", "\"C:\\work a\\t.exe\" ", "", 1, 0x20},
  };
  for (const Case& c : cases) {
    platform.starts.clear();
    platform.shells.clear();
    EXPECT_EQ(Run(c.line, c.typed), RunOutcome::Done);
    if (std::string(c.line).find('"') != std::string::npos) {
      // A quoted action does not end in ".exe": it goes through Shell execute.
      ASSERT_EQ(platform.shells.size(), 1u) << c.line;
      continue;
    }
    ASSERT_EQ(platform.starts.size(), 1u) << c.line;
    const auto& s = platform.starts[0];
    EXPECT_EQ(s.commandLine, c.commandLine) << c.line;
    EXPECT_EQ(s.folder, c.folder) << c.line;
    EXPECT_EQ(s.showCode, c.show) << c.line;
    EXPECT_EQ(s.priorityClass, c.priority) << c.line;
    EXPECT_EQ(s.currentFolder, std::string(c.folder).empty() ? "C:\\Korvex\\" : c.folder);
    EXPECT_EQ(platform.currentFolder, "C:\\Korvex\\") << "restored after " << c.line;
  }
}

TEST_F(Launch, NonExeActionsAndFailedStartsUseShellExecute) {
  platform.folders.insert("c:\\tools");
  // The test for ".exe" minds case: "T.EXE" goes to shell execute although it names a program.
  // "-a" and the typed "b" still join without a blank.
  EXPECT_EQ(Run("t|C:\\tools\\T.EXE|-a||3||||2", "b"), RunOutcome::Done);
  ASSERT_EQ(platform.shells.size(), 1u);
  EXPECT_TRUE(platform.starts.empty());
  EXPECT_EQ(platform.shells[0].file, "C:\\tools\\T.EXE");
  EXPECT_EQ(platform.shells[0].parameters, "-ab");
  EXPECT_EQ(platform.shells[0].verb, "open");
  EXPECT_EQ(platform.shells[0].showCode, 3);

  platform.shells.clear();
  core.settings.Exec.DefaultAction = true;
  // With process starts failing, an ".exe" action falls back to shell execute, which the last run
  // below relies on.
  platform.startSucceeds = false;
  // -4 is a valid integer but no valid state. The run ends before the fallback, so no shell call
  // is recorded.
  EXPECT_EQ(Run("t|C:\\tools\\t.exe|-a||-4", ""), RunOutcome::Aborted);  // range check first
  EXPECT_EQ(platform.messages.back(), "Range check error");
  EXPECT_TRUE(platform.shells.empty());
  EXPECT_EQ(Run("t|C:\\tools\\t.exe|-a||2", ""), RunOutcome::Done);
  ASSERT_EQ(platform.shells.size(), 1u);
  EXPECT_EQ(platform.shells[0].verb, "");  // the file type's default verb
  EXPECT_EQ(platform.shells[0].showCode, 2);
  // The folder must be restored after a failed start too, not just after a successful one.
  EXPECT_EQ(platform.currentFolder, "C:\\Korvex\\");
}

TEST_F(Launch, MalformedStateStopsTheRun) {
  // A state that is no integer has its own message, unlike -4 above. Comparing the whole message
  // list also proves that it is reported once.
  EXPECT_EQ(Run("t|C:\\t.exe|||max", ""), RunOutcome::Aborted);
  EXPECT_EQ(platform.messages, (std::vector<std::string>{"'max' is not a valid integer value"}));
  EXPECT_TRUE(platform.starts.empty());
  EXPECT_TRUE(platform.shells.empty());
}

TEST_F(Launch, FolderUrlAndPluginActions) {
  core.settings.Sound.EnableSounds = true;
  core.settings.Sound.ExecuteFolder = "folder.wav";
  core.settings.Sound.ExecuteAlias = "alias.wav";
  // Sounds are looked up as files, and a name without a folder is taken from C:\Korvex\. Both
  // files exist, so the single sound expected below proves that a folder action picks the folder
  // sound.
  platform.PutFile("C:\\Korvex\\folder.wav", "");
  platform.PutFile("C:\\Korvex\\alias.wav", "");
  platform.folders.insert("c:\\data");
  // The setting holds a program and its options. The first word becomes the file, and the quoted
  // folder follows the options after a blank.
  core.settings.Path.FileManager = "explorer.exe /e,";
  Run("d|C:\\data", "ignored");
  ASSERT_EQ(platform.shells.size(), 1u);
  EXPECT_EQ(platform.shells[0].file, "explorer.exe");
  EXPECT_EQ(platform.shells[0].parameters, "/e, \"C:\\data\"");
  EXPECT_EQ(platform.sounds, (std::vector<std::string>{"C:\\Korvex\\folder.wav"}));

  // A URL action fills its placeholders, drops other parameters and expands nothing.
  platform.shells.clear();
  // With no browser set, the URL itself is the file handed to the shell.
  core.settings.Path.Browser = "";
  // %1 takes "kvx" and "more" is lost. The capitals of "HTTP" come out in lower case.
  Run("g|HTTP://x.org/?q=%1&w=%windir%", "kvx more");
  ASSERT_EQ(platform.shells.size(), 1u);
  EXPECT_EQ(platform.shells[0].file, "http://x.org/?q=kvx&w=%windir%");

  // In Shift mode a URL action goes through Run alias (no placeholder: the parameters join).
  platform.shells.clear();
  core.flags.shiftMode = true;
  Run("g|www.x.org/", "more");
  ASSERT_EQ(platform.shells.size(), 1u);
  EXPECT_EQ(platform.shells[0].file, "www.x.org/");
  EXPECT_EQ(platform.shells[0].parameters, "more");
  // The plug-in step below expects an ordinary run, so Shift mode must be off again.
  core.flags.shiftMode = false;

  // An action equal to a plug-in's fixed string is offered once per matching string.
  platform.shells.clear();
  // Two strings match, hence two offers. The blanks around " calc " do not prevent the match.
  host.pluginStrings["calc"] = 2;
  Run("c| calc |%1 + 2", "40");
  EXPECT_EQ(host.offers.size(), 2u);
  EXPECT_EQ(host.offers[0].line, "calc  40 + 2");
  EXPECT_TRUE(host.offers[0].throughAlias);
  EXPECT_TRUE(platform.shells.empty());
}

TEST_F(Launch, ShiftModeStopsTheAliasProgram) {
  core.flags.shiftMode = true;
  // Names are compared without case, and the quoted path is cut down to "t.exe" first. Process 1
  // bears that name too but must be left running.
  platform.processes = {{3, "t.exe"}, {4, "T.EXE"}, {5, "other.exe"}, {1, "t.exe"}};
  EXPECT_EQ(Run("t|\"C:\\work a\\t.exe\"|-x", "y"), RunOutcome::Done);
  EXPECT_EQ(platform.terminated, (std::vector<std::uint32_t>{3, 4}));
  EXPECT_TRUE(platform.starts.empty());
  EXPECT_TRUE(platform.shells.empty());
}

TEST_F(Launch, OpenUrlHandsTheBrowserOneQuotedArgument) {
  struct Case {
    const char* browser;
    bool shift;
    const char* url;
    const char* file;
    const char* parameters;
  };
  // Shift mode passes over the configured browser and gives the URL to the shell, as an empty
  // setting does. In the last row a bare quote would end the argument early and turn --evil into
  // an option of its own; written as %22 it stays inside the one quoted argument.
  const Case cases[] = {
      {"", false, "WWW.x.org", "www.x.org", ""},
      {"\"C:\\P F\\b.exe\"", true, "www.x.org", "www.x.org", ""},
      {"\"C:\\P F\\b.exe\"", false, "www.x.org", "C:\\P F\\b.exe", "\"www.x.org\""},
      {"b.exe -new", false, "Http://x.org/\" --evil", "b.exe", "-new \"http://x.org/%22 --evil\""},
  };
  for (const Case& c : cases) {
    platform.shells.clear();
    // Both settings are written for each row, so no row depends on the one before.
    core.settings.Path.Browser = c.browser;
    core.flags.shiftMode = c.shift;
    OpenURL(core, c.url);
    ASSERT_EQ(platform.shells.size(), 1u);
    EXPECT_EQ(platform.shells[0].file, c.file);
    EXPECT_EQ(platform.shells[0].parameters, c.parameters);
    EXPECT_EQ(platform.shells[0].verb, "open");
  }
}

TEST_F(Launch, EMailFileAndShellLines) {
  OpenEMail(core, "a b@c.d");
  EXPECT_EQ(platform.shells.back().file, "MAILTO:a%20b@c.d");

  // No associated program: the Open With chooser from the system folder, given the file alone.
  platform.shellResultFor["C:\\d\\x.qqq"] = 31;
  OpenFile(core, "C:\\d\\x.qqq", "p", "C:\\d\\");
  ASSERT_GE(platform.shells.size(), 2u);
  const auto& chooser = platform.shells.back();
  EXPECT_EQ(chooser.file, "C:\\Windows\\System32\\rundll32.exe");
  EXPECT_EQ(chooser.parameters, "shell32,OpenAs_RunDLL C:\\d\\x.qqq");

  core.flags.shiftMode = true;
  OpenFile(core, "C:\\d\\x.bat", "a b", "C:\\d\\");
  EXPECT_EQ(platform.shells.back().file, "cmd.exe");
  EXPECT_EQ(platform.shells.back().parameters, "/k C:\\d\\x.bat a b");
  EXPECT_EQ(platform.shells.back().folder, "C:\\d\\");
  core.settings.Path.ShellNoClose = "/k";
  OpenFile(core, "%WINDIR%\\x.bat", "", "");
  EXPECT_EQ(platform.shells.back().parameters, "/k C:\\Windows\\x.bat ");

  core.flags.shiftMode = false;
  RunShellLine(core, "echo %windir% \u00A6 more");
  EXPECT_EQ(platform.shells.back().parameters, "/c echo C:\\Windows | more");
  core.settings.Path.ShellClose = "/c";
  RunShellLine(core, "dir");
  EXPECT_EQ(platform.shells.back().parameters, "/c dir");
  core.settings.Path.Shell.clear();
  const auto before = platform.shells.size();
  RunShellLine(core, "dir");  // an empty program name is not executed
  EXPECT_EQ(platform.shells.size(), before);
}

TEST_F(Launch, SystemAliasStartsInItsFolder) {
  platform.folders.insert("c:\\app");
  platform.folders.insert("c:\\start");
  // The three entries cover the choice of folder: "one" uses its own start folder, "two" has none
  // and takes its program's folder, and "three" finds neither because C:\gone is unknown, so it
  // runs in the current folder.
  auto& list = core.settings.SystemAliases;
  list.Add("one", "C:\\app\\one.exe", "C:\\start");
  list.Add("two", "C:\\app\\two.exe", "");
  list.Add("three", "C:\\gone\\three.exe", "");
  RunSystemAlias(core, 0, "%1 %WINDIR%");
  RunSystemAlias(core, 1, "");
  RunSystemAlias(core, 2, "x");
  ASSERT_EQ(platform.shells.size(), 3u);
  EXPECT_EQ(platform.shells[0].parameters, "%1 %WINDIR%");  // passed unchanged
  EXPECT_EQ(platform.shells[0].folder, "C:\\start");
  EXPECT_EQ(platform.shells[0].currentFolder, "C:\\start");
  EXPECT_EQ(platform.shells[1].folder, "C:\\app\\");
  EXPECT_EQ(platform.shells[2].folder, "");
  EXPECT_EQ(platform.shells[2].currentFolder, "C:\\Korvex\\");
  EXPECT_EQ(platform.currentFolder, "C:\\Korvex\\");
}

TEST_F(Launch, SoundsPlayOnlyWhenOnAndPresent) {
  core.settings.Sound.ExecuteEMail = "C:\\media\\mail.wav";
  platform.PutFile("C:\\media\\mail.wav", "");
  OpenEMail(core, "a@b.c");
  EXPECT_TRUE(platform.sounds.empty());
  core.settings.Sound.EnableSounds = true;
  OpenEMail(core, "a@b.c");
  core.settings.Sound.ExecuteEMail = "missing.wav";
  OpenEMail(core, "a@b.c");
  // Of three mails just the second plays a sound: the first came while sounds were off, and the
  // third names a file that does not exist, which is passed over.
  EXPECT_EQ(platform.sounds, (std::vector<std::string>{"C:\\media\\mail.wav"}));
}

}  // namespace
}  // namespace kvx
