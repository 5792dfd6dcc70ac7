/*
 * Drives Dispatch with typed lines and then reads what the platform and host recorded: programs
 * started or stopped, sounds played and history written. The fixture supplies core, host and
 * platform, and gtest builds a new one for each test, so state carries over only within a test
 * body. One test turns the kinds off step by step to show which kind takes a line next. The others
 * cover aliases sharing a name, a malformed alias, Shift mode, internal commands and the origin
 * flags that keep lines out of the history.
 */
#include "core/Dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/CoreFixture.h"

namespace kvx {
namespace {

class DispatchTest : public ::testing::Test, public test::CoreFixture {
 protected:
  // What the dispatch did, in one line: the internal command, the started program, the shell
  // execute, a plug-in claim, or nothing.
  std::string What(const std::string& line) {
    // The records pile up over dispatches; without emptying them an earlier start or shell call
    // would be reported for this line.
    host.calls.clear();
    host.offers.clear();
    platform.starts.clear();
    platform.shells.clear();
    const bool claimed = Dispatch(core, host, line);
    std::string what = "none";
    for (const auto& call : host.calls) {
      if (call.rfind("internal ", 0) == 0) what = call;
    }
    // Later checks override earlier ones and only the first start or shell call is reported, so
    // this suits lines that run one thing.
    if (!platform.starts.empty()) what = "start " + platform.starts[0].commandLine;
    if (!platform.shells.empty()) {
      what = "shell " + platform.shells[0].file + " " + platform.shells[0].parameters;
    }
    if (what == "none" && host.pluginsHandle && !host.offers.empty()) what = "plugin";
    const auto prepares = std::count(host.calls.begin(), host.calls.end(), "prepare");
    EXPECT_EQ(claimed, what != "none") << line;
    // A plug-in claim counts as handled but gets no prepare. A line that runs several aliases gets
    // one prepare for each and would fail here, so such tests must call Dispatch directly.
    EXPECT_EQ(prepares, claimed && what != "plugin" ? 1 : 0) << line;
    return what;
  }
};

TEST_F(DispatchTest, KindsInOrderAndTheirSwitches) {
  platform.folders.insert("c:\\data");
  platform.PutFile("C:\\data\\doc.txt", "");
  platform.PutFile("C:\\bin\\tool.exe", "");
  platform.SetEnv("PATH", "C:\\nothing;C:\\bin");
  core.aliases.lines = {"/hide|C:\\a.exe", "www.x|C:\\b.exe"};
  core.settings.SystemAliases.Add("Sys", "C:\\sys.exe", "");
  core.settings.Path.Browser = "";
  // A reference: every switch turned off below stays off for the rest of the test, so the
  // expectations depend on their order.
  auto& exec = core.settings.Exec;

  EXPECT_EQ(What("/hide"), "internal 5 ");
  exec.Internal = false;
  EXPECT_EQ(What("/hide"), "start C:\\a.exe ");  // the alias runs only with internal off
  exec.Alias = false;
  EXPECT_EQ(What("/hide"), "shell cmd.exe /c /hide");
  // Only the first blank after the name separates: the parameters are " x y", hence two blanks in
  // the result.
  EXPECT_EQ(What("SYS  x y"), "shell C:\\sys.exe  x y");
  EXPECT_EQ(What("Www.x.org"), "shell www.x.org ");
  EXPECT_EQ(What("me@x.org"), "shell MAILTO:me@x.org ");
  EXPECT_EQ(What("C:\\data"), "shell explorer.exe \"C:\\data\"");
  EXPECT_EQ(What("C:\\data\\doc.txt"), "shell C:\\data\\doc.txt ");
  EXPECT_EQ(What("\"C:\\data\\doc.txt\" -p"), "shell C:\\data\\doc.txt -p");
  // "tool" has neither folder nor extension; C:\nothing holds no match, so the second PATH folder
  // supplies C:\bin\tool.exe.
  EXPECT_EQ(What("tool doc.txt"), "shell C:\\bin\\tool.exe doc.txt");
  EXPECT_EQ(platform.shells[0].folder, "");
  EXPECT_EQ(What("https://x.org"), "shell cmd.exe /c https://x.org");
  exec.WWW = exec.EMail = exec.Folder = exec.File = exec.SysAlias = false;
  EXPECT_EQ(What("Www.x.org"), "shell cmd.exe /c Www.x.org");
  EXPECT_EQ(What("C:\\data"), "shell cmd.exe /c C:\\data");
  EXPECT_EQ(What("sys"), "shell cmd.exe /c sys");
  host.pluginsHandle = true;
  // The shell fallback is still on here, so this also shows that a plug-in gets the line first.
  EXPECT_EQ(What("anything"), "plugin");
  EXPECT_FALSE(host.offers[0].throughAlias);
  exec.Plugins = false;
  EXPECT_EQ(What("anything"), "shell cmd.exe /c anything");
  core.settings.Path.Shell.clear();
  EXPECT_EQ(What("anything"), "none");
  core.settings.Path.Shell = "cmd.exe";
  EXPECT_EQ(What("  \t "), "none");  // never dispatched, whatever the switches
  exec.Shell = false;
  EXPECT_EQ(What("anything"), "none");
}

TEST_F(DispatchTest, EveryMatchingAliasRunsThenMovesToTheTop) {
  // Each match goes to the top as it runs, so the last one run ends up first: three, two, one.
  // Names match in either letter case, and the history takes the spelling of the alias line, hence
  // "N a b".
  core.aliases.lines = {"n|C:\\one.exe", "x|C:\\x.exe", "N|C:\\two.exe|%1", "|C:\\empty.exe",
                        "n|C:\\three.exe||||2"};
  EXPECT_TRUE(Dispatch(core, host, "n a b"));
  ASSERT_EQ(platform.starts.size(), 3u);
  EXPECT_EQ(platform.starts[0].commandLine, "C:\\one.exe a b");
  // "%1" takes the first parameter only, so "b" is dropped; the aliases without it get the whole
  // "a b" appended.
  EXPECT_EQ(platform.starts[1].commandLine, "C:\\two.exe a");
  EXPECT_EQ(platform.starts[2].commandLine, "C:\\three.exe a b");
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "prepare"), 3);
  EXPECT_EQ(core.aliases.lines,
            (std::vector<std::string>{"n|C:\\three.exe||||2", "N|C:\\two.exe|%1", "n|C:\\one.exe",
                                      "x|C:\\x.exe", "|C:\\empty.exe"}));
  EXPECT_EQ(*platform.File(core.aliasPath),
            "n|C:\\three.exe||||2\r\nN|C:\\two.exe|%1\r\nn|C:\\one.exe\r\nx|C:\\x.exe\r\n"
            "|C:\\empty.exe\r\n");
  // Each line its own history rule; the third one never records.
  EXPECT_EQ(HistoryFile(), "n a b\r\nN a b\r\n");

  // With AutoSort each save re-sorts the list: every match still runs exactly once.
  platform.starts.clear();
  core.settings.Config.AutoSort = true;
  // Sorted by name, "a" comes first and "z" last, so the second "b" leaves index 3 while the
  // matches are still being run.
  core.aliases.lines = {"z|C:\\z.exe", "b|C:\\b1.exe", "a|C:\\a.exe", "b|C:\\b2.exe"};
  Dispatch(core, host, "b");
  ASSERT_EQ(platform.starts.size(), 2u);
  EXPECT_EQ(platform.starts[0].commandLine, "C:\\b1.exe ");
  EXPECT_EQ(platform.starts[1].commandLine, "C:\\b2.exe ");

  // An empty alias name is never run, not even by an empty first word.
  platform.starts.clear();
  Dispatch(core, host, "\"\" x");
  EXPECT_TRUE(platform.starts.empty());
}

TEST_F(DispatchTest, MalformedStateStopsTheRestOfTheDispatch) {
  // The first "m" fails on its fifth field after prepare but before anything is started, moved or
  // recorded. The second "m" is well formed, yet is not reached; the line still counts as handled.
  core.aliases.lines = {"x|C:\\x.exe", "m|C:\\a.exe|||bad", "m|C:\\b.exe"};
  core.flags.shiftMode = false;
  EXPECT_TRUE(Dispatch(core, host, "m p"));
  EXPECT_EQ(platform.messages, (std::vector<std::string>{"'bad' is not a valid integer value"}));
  EXPECT_TRUE(platform.starts.empty());
  EXPECT_EQ(core.aliases.lines[0], "x|C:\\x.exe");  // nothing moved
  EXPECT_EQ(platform.File(core.historyPath), nullptr);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"prepare"}));
}

TEST_F(DispatchTest, ShiftModeStopsProgramsAndFlagsAreClearedAfterEveryDispatch) {
  core.aliases.lines = {"ed|C:\\tools\\ed.exe"};
  core.settings.SystemAliases.Add("sys", "C:\\p\\sys.exe", "");
  platform.processes = {{5, "ed.exe"}, {6, "sys.exe"}, {7, "ED.EXE"}};
  core.flags.shiftMode = true;
  EXPECT_TRUE(Dispatch(core, host, "ed x"));
  EXPECT_FALSE(core.flags.shiftMode);
  // Processes are matched by the file name of the alias target, in either letter case: both 5 and
  // 7 are stopped.
  EXPECT_EQ(platform.terminated, (std::vector<std::uint32_t>{5, 7}));
  EXPECT_EQ(HistoryFile(), "ed x\r\n");  // an alias is recorded in Shift mode too
  // The dispatch before cleared the flag, so it has to be set again.
  core.flags.shiftMode = true;
  EXPECT_TRUE(Dispatch(core, host, "sys y"));
  EXPECT_EQ(platform.terminated, (std::vector<std::uint32_t>{5, 7, 6}));
  EXPECT_EQ(HistoryFile(), "ed x\r\n");  // a stopped system alias is not
  EXPECT_TRUE(platform.starts.empty());
  EXPECT_TRUE(platform.shells.empty());

  for (const char* line : {"", "nothing", "sys"}) {
    // With no shell path "nothing" runs nothing at all, which shows that the flags are cleared
    // even then.
    core.settings.Path.Shell.clear();
    core.flags = {true, true, true};
    Dispatch(core, host, line);
    EXPECT_FALSE(core.flags.shiftMode || core.flags.commandLineOrigin || core.flags.messageOrigin)
        << line;
  }
}

TEST_F(DispatchTest, InternalCommandsRecordTheirFullNameAndPlayTheirSound) {
  core.settings.Sound.EnableSounds = true;
  core.settings.Sound.ExecuteInternal = "C:\\int.wav";
  platform.PutFile("C:\\int.wav", "");
  EXPECT_TRUE(Dispatch(core, host, "/load  My Plug"));
  EXPECT_TRUE(Dispatch(core, host, "/ex"));
  core.settings.History.SaveInternal = true;
  EXPECT_TRUE(Dispatch(core, host, "/EXIT"));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"prepare", "internal 9  My Plug", "prepare",
                                                  "internal 3 ", "prepare", "internal 3 "}));
  EXPECT_EQ(platform.sounds.size(), 3u);
  // The typed "/EXIT" is stored as "/exit", while the parameters of "/load" keep their case and
  // extra blank.
  EXPECT_EQ(HistoryFile(), "/load  My Plug\r\n/exit\r\n");
}

TEST_F(DispatchTest, OriginGatesHoldForEveryKind) {
  core.aliases.lines = {"a|C:\\a.exe"};
  core.settings.SystemAliases.Add("s", "C:\\s.exe", "");
  core.settings.History.SaveAlias = core.settings.History.SaveSysAlias = true;
  core.settings.History.SavePath = true;
  platform.folders.insert("c:\\data");
  const char* lines[] = {"a", "s", "www.x.org", "m@x.org", "C:\\data", "unknown", "/exit x"};
  for (const char* line : lines) {
    core.flags.commandLineOrigin = true;
    Dispatch(core, host, line);
    // The first dispatch has cleared commandLineOrigin, so each origin is tried alone.
    core.flags.messageOrigin = true;
    Dispatch(core, host, line);
  }
  EXPECT_EQ(platform.File(core.historyPath), nullptr);
  // The same seven lines are now all recorded, so above it was the origin that held them back, not
  // the switches of their kinds.
  core.settings.History.SaveCommandLine = true;
  for (const char* line : lines) {
    core.flags.commandLineOrigin = true;
    Dispatch(core, host, line);
  }
  EXPECT_EQ(HistoryFile(), "a\r\ns\r\nwww.x.org\r\nm@x.org\r\nC:\\data\r\nunknown\r\n/exit x\r\n");
}

}  // namespace
}  // namespace kvx
