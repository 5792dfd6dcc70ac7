// The console's command table: what each menu item and each internal command asks of the
// window, of the files and of the system, run through the real dispatcher.
#include "console/ConsoleCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/TextLines.h"
#include "core/DeadAliases.h"
#include "core/Dispatch.h"
#include "easytype/TypingModel.h"
#include "support/CoreFixture.h"

namespace kvx {
namespace {

using ::testing::ElementsAreArray;
using Calls = std::vector<std::string>;

class RecordingView final : public ConsoleView {
 public:
  Calls calls;
  // What `Line()` hands back. A test sets it to play the typed text, and `SetLine` overwrites it,
  // so a command that empties the line also changes what later commands read.
  LineState line;
  int wakes = 0;

  void ShowConsole() override { calls.push_back("show"); }
  void HideConsole() override { calls.push_back("hide"); }
  LineState Line() override { return line; }
  void SetLine(const std::string& text, std::size_t caret, std::size_t selLength) override {
    line = {text, caret, selLength};
    calls.push_back("line '" + text + "'");
  }
  // The action's numeric value indexes the name table, so the names must stay in the order of the
  // `EditAction` enumerators, and a new action needs a name here or the index runs past the end.
  void Edit(EditAction action) override {
    static const char* const kNames[] = {"cut", "copy", "paste", "select all"};
    calls.push_back(kNames[static_cast<int>(action)]);
  }
  void HideHint() override { calls.push_back("hide hint"); }
  void RefreshHint() override { calls.push_back("hint again"); }
  void ShowAbout() override { calls.push_back("about"); }
  // Only `SettingsPage::First` is told apart: it is recorded as "settings", any other page as
  // "editor". Position and added text go into the same entry, so one string checks all three
  // arguments.
  void OpenSettingsDialog(SettingsPage page, std::size_t aliasPosition,
                          const std::string& addText) override {
    calls.push_back(std::string(page == SettingsPage::First ? "settings" : "editor") + " at " +
                    std::to_string(aliasPosition) + " adding '" + addText + "'");
  }
  void ApplySettings() override { calls.push_back("apply"); }
  void ApplyColors() override { calls.push_back("colours"); }
  void ShowInfo(const std::string& text) override { calls.push_back("info " + text); }
  void Close() override { calls.push_back("close"); }
  // Counted apart from `calls`, so wake-ups never disturb the exact lists the tests expect.
  void WakeLines() override { ++wakes; }

  // The dead alias check: the steps asked for and not yet taken, the questions (answered Yes,
  // `whileAsking` running while each is open), the checks ended.
  int checkSteps = 0;
  Calls questions;
  std::function<void()> whileAsking;
  void PostCheckStep() override { ++checkSteps; }
  DeadAliasAnswer AskDeadAliasQuestion(const std::string& question) override {
    questions.push_back(question);
    if (whileAsking) whileAsking();
    return DeadAliasAnswer::Yes;
  }
  void ShowDeadAliasProgress(const DeadAliasProgress&, const std::optional<std::string>&) override {
  }
  void DeadAliasCheckEnded(const DeadAliasCheckResult& result, bool fromDialog) override {
    calls.push_back(std::string("check ended") + (fromDialog ? " (dialog)" : "") +
                    (result.cancelled ? " cancelled" : ""));
  }
  void DeadAliasQuestionAnswered() override {}
};

class ConsoleCommandsTest : public ::testing::Test, public test::CoreFixture {
 protected:
  PluginHost plugins{platform, core.programFolder};
  TypingModel typing{platform, core.settings, CompletionSources{}};
  RecordingView view;
  DataPaths paths{"C:\\Korvex\\",
                  "C:\\Korvex\\Korvex.ini",
                  "C:\\Korvex\\Config.ini",
                  "C:\\Korvex\\History.ini",
                  "C:\\Korvex\\~Config.ini",
                  "C:\\Korvex\\Plugins.ini",
                  "",
                  "C:\\Korvex\\Usage.ini"};
  ConsoleCommands commands{core, plugins, typing, view, paths};

  // The messages the console posted itself for the check, taken as its loop takes them, with
  // `between` run before each.
  void StepCheck(const std::function<void(int step)>& between = {}) {
    for (int step = 1; view.checkSteps > 0; ++step) {
      --view.checkSteps;
      if (between) between(step);
      commands.StepDeadAliasCheck();
    }
  }
};

// Hide the console (Show/HideConsole is on), empty the line, hide the hint.
const Calls kPrepared = {"hide", "line ''", "hide hint"};

// Takes `first` by value, so the shared `kPrepared` is copied and not extended from one case to
// the next.
Calls Then(Calls first, const Calls& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// A line's history entry is on the disk once its dispatch has ended, with no timer to wait for;
// lines from outside that came together share one write.
TEST_F(ConsoleCommandsTest, TheHistoryIsWrittenWhenTheLinesHaveRun) {
  core.settings.History.SaveMessage = true;
  commands.Lines().RunNow("www.one.org", LineOrigin::Typed);
  EXPECT_EQ(HistoryFile(), "www.one.org\r\n");

  const std::size_t writes = platform.writes;
  for (const char* line : {"www.two.org", "www.three.org"}) {
    commands.Lines().Queue(line, LineOrigin::Message);
  }
  EXPECT_EQ(HistoryFile(), "www.one.org\r\n");
  commands.Lines().Drain();
  EXPECT_EQ(HistoryFile(), "www.one.org\r\nwww.two.org\r\nwww.three.org\r\n");
  EXPECT_EQ(platform.writes, writes + 1);
}

// Up and Down put the caret at the end of the text with nothing selected, also when the history
// has nothing older or newer; in Shift mode they do nothing.
TEST_F(ConsoleCommandsTest, HistoryStepsPutTheCaretAtTheEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> history;
    bool older;
    bool shift;
    LineState after;
  };
  const LineState typed{"typed", 1, 2};
  const Case cases[] = {
      {"older on an empty history", {}, true, false, {"typed", 5, 0}},
      {"newer on an empty history", {}, false, false, {"typed", 5, 0}},
      {"older", {"a", "bb"}, true, false, {"bb", 2, 0}},
      {"older in Shift mode", {"a", "bb"}, true, true, typed},
      {"newer in Shift mode", {}, false, true, typed},
  };
  for (const Case& c : cases) {
    core.history.entries = c.history;
    core.history.ResetCursor();
    core.flags.shiftMode = c.shift;
    view.line = typed;
    commands.StepHistory(c.older);
    EXPECT_EQ(view.line, c.after) << c.name;
  }
  // The oldest entry shown, Older again only moves the caret.
  core.flags.shiftMode = false;
  core.history.entries = std::vector<std::string>{"a"};
  core.history.ResetCursor();
  commands.StepHistory(true);
  view.line.caret = 0;
  commands.StepHistory(true);
  EXPECT_EQ(view.line, (LineState{"a", 1, 0}));
}

TEST_F(ConsoleCommandsTest, InternalCommandsRunTheirRowAndSoundOnce) {
  platform.PutFile("C:\\Korvex\\internal.wav", "RIFF");
  // In the settings file too: "/reread" reads the settings anew.
  platform.PutFile("C:\\Korvex\\Korvex.ini",
                   "[Sounds]\r\nEnableSounds=1\r\nExecuteInternal=C:\\Korvex\\internal.wav\r\n");
  core.settings.SetFileName("C:\\Korvex\\Korvex.ini");
  core.settings.Sound.EnableSounds = true;
  core.settings.Sound.ExecuteInternal = "C:\\Korvex\\internal.wav";
  struct Case {
    const char* line;
    Calls after;  // what the command asks of the window once the console is prepared
  };
  // `after` comes on top of the prepared calls. "/exit" therefore expects hide, line '', hide
  // hint, hide, close, and "/help" expects the three prepared calls twice over. An empty list
  // means the command asks nothing more of the window.
  const Case cases[] = {
      {"/about", {"about"}},
      {"/config", {"editor at 0 adding ''"}},
      {"/exit", {"hide", "close"}},
      {"/help", kPrepared},
      {"/hide", {"hide"}},
      {"/homedir", {}},
      {"/inidir", {}},
      {"/inifiles",
       {"hide",
        "info Settings: [C:\\Korvex\\Korvex.ini]\rConfig: [C:\\Korvex\\Config.ini]\rConfigOld: "
        "[C:\\Korvex\\~Config.ini]\rHistory: [C:\\Korvex\\History.ini]\rPlugins: "
        "[C:\\Korvex\\Plugins.ini]"}},
      {"/load Calc", {}},
      {"/reread", {"apply", "hint again"}},
      {"/settings", {"settings at 0 adding ''"}},
      {"/unload Calc", {}},
  };
  for (const Case& c : cases) {
    // Calls and sounds start afresh for each command, which is what makes "one sound" a check per
    // row. `platform.shells` is left to add up, as it is counted once after the loop.
    view.calls.clear();
    platform.sounds.clear();
    EXPECT_TRUE(Dispatch(core, commands, c.line));
    EXPECT_THAT(view.calls, ElementsAreArray(Then(kPrepared, c.after))) << c.line;
    EXPECT_EQ(platform.sounds.size(), 1u) << c.line;
  }
  // The folder commands open the program's folder and the alias file's, here the same.
  EXPECT_EQ(platform.shells.size(), 3u);  // the help file and the two folders
}

// "calc" is the alias at index 1, so the menu item opens the editor there. The line is then
// emptied, which shows that "/config" and the handed-over argument reuse the remembered position
// and do not look the line up again.
TEST_F(ConsoleCommandsTest, TheEditorKeepsWhereConfigEditorStartedIt) {
  core.aliases.lines = {"a|x.exe", "calc|c.exe"};
  view.line = {"calc", 4, 0};
  commands.Run(kMenuEditor);
  view.line = {};
  EXPECT_TRUE(Dispatch(core, commands, "/config"));
  commands.HandOverArgumentLine("--add=C:\\x.exe", true);
  EXPECT_THAT(view.calls, ::testing::Contains("editor at 1 adding ''").Times(2));
  EXPECT_EQ(view.calls.back(), "editor at 1 adding 'C:\\x.exe'");
}

TEST_F(ConsoleCommandsTest, MenuItemsRunTheirRow) {
  core.aliases.lines = {"a|x.exe", "calc|c.exe"};
  struct Case {
    ConsoleMenuId item;
    const char* line;  // the line in the console
    Calls calls;
  };
  // Unlike the dispatched commands, most rows expect no prepared calls first. Blanks around the
  // line are dropped: " calc " still finds index 1, and the path for a new alias arrives trimmed.
  // An empty line gives the new alias a fixed text instead.
  const Case cases[] = {
      {kMenuShowConsole, "", {"show"}},
      {kMenuHideConsole, "", {"hide"}},
      {kMenuCut, "", {"cut"}},
      {kMenuCopy, "", {"copy"}},
      {kMenuPaste, "", {"paste"}},
      {kMenuSelectAll, "", {"select all"}},
      {kMenuClear, "calc", {"line ''"}},
      {kMenuNewAlias, " C:\\x\\y.exe ", {"editor at 0 adding 'C:\\x\\y.exe'"}},
      {kMenuNewAlias, "", {"editor at 0 adding '!@#$%^&*()'"}},
      {kMenuEditor, " calc ", {"editor at 1 adding ''"}},
      {kMenuSettings, "calc", {"settings at 0 adding ''"}},
      {kMenuHelp, "calc", kPrepared},
      {kMenuAbout, "", {"about"}},
      {kMenuReread, "", {"apply", "hint again"}},
      {kMenuToggleEasyType, "", {"colours"}},
      {kMenuExit, "", {"hide", "close"}},
  };
  for (const Case& c : cases) {
    view.calls.clear();
    view.line = {c.line, 0, 0};
    commands.Run(c.item);
    EXPECT_THAT(view.calls, ElementsAreArray(c.calls)) << c.item;
  }
  EXPECT_TRUE(platform.sounds.empty());
  EXPECT_EQ(core.settings.Type.EasyType, 0);
}

TEST_F(ConsoleCommandsTest, DataFilesAreReadAsAtStartUp) {
  platform.PutFile("C:\\Korvex\\Korvex.ini", "[Show]\r\nBorderSize=4\r\n");
  core.settings.SetFileName("C:\\Korvex\\Korvex.ini");
  platform.PutFile(core.aliasPath, "a|x.exe\r\nb|y.exe\r\n");
  platform.PutFile(core.historyPath, "one\r\ntwo\r\n");
  commands.ReadDataFiles();
  EXPECT_EQ(core.settings.Show.BorderSize, 4);
  EXPECT_THAT(core.aliases.lines, ElementsAreArray({"a|x.exe", "b|y.exe"}));
  EXPECT_THAT(core.history.entries, ElementsAreArray({"one", "two"}));
  // Reading leaves the system aliases marked for a rebuild; the list is not rebuilt by this call.
  EXPECT_TRUE(core.settings.SystemAliases.RebuildPending());
  EXPECT_TRUE(view.calls.empty());  // reading applies nothing to the window
}

// A typed line counts as used, under what was typed, and is written when it has run; a line from
// outside is no choice of the user's and counts nothing.
TEST_F(ConsoleCommandsTest, TypedLinesCountAsUsedAndTheCountsAreRead) {
  platform.PutFile(core.aliasPath, "notepad|n.exe\r\n");
  commands.ReadDataFiles();
  typing.Offered("notepad", "no");
  commands.Lines().RunNow("notepad", LineOrigin::Typed);
  commands.Lines().RunNow("notepad", LineOrigin::CommandLine);
  commands.Lines().RunNow("notepad", LineOrigin::Message);
  const std::string now = std::to_string(platform.now);
  const std::string written = "1000\t" + now + "\t\tnotepad\r\n1000\t" + now + "\tno\tnotepad\r\n";
  ASSERT_NE(platform.File(core.useCountPath), nullptr);
  EXPECT_EQ(*platform.File(core.useCountPath), written);
  // Read again with the other data files, as at start-up.
  core.useCounts.entries.clear();
  commands.ReadDataFiles();
  EXPECT_EQ(core.useCounts.RankingFor(platform, "no", platform.now).Of("notepad"),
            (LineUse{1.0, 1.0}));
}

TEST_F(ConsoleCommandsTest, RereadsAndRemovalsDuringTheDeadAliasCheckActAtOnce) {
  platform.AddFolder("C:\\Tools");
  platform.PutFile(paths.settings, "[Config]\r\nCDA_Confirmation=1\r\n");
  core.settings.SetFileName(paths.settings);
  const std::vector<std::string> lines = {"a|C:\\Tools", "b|C:\\Gone\\b.exe", "c|C:\\Tools",
                                          "d|C:\\Gone\\d.exe"};
  platform.PutFile(core.aliasPath, JoinLines(lines));
  commands.ReadDataFiles();
  commands.CheckDeadAliasesAtStart();
  EXPECT_TRUE(commands.DeadAliasCheckRunning());
  EXPECT_EQ(view.checkSteps, 1);  // the first step asks: its question comes with the next
  EXPECT_TRUE(view.questions.empty());
  std::vector<std::string> listDuring;
  Calls callsDuring;
  StepCheck([&](int step) {
    if (step != 1) return;
    view.line = {"c", 1, 0};
    commands.Run(kMenuDeleteString);
    commands.Run(kMenuReread);
    commands.ReloadAliases();  // the auto-reread timer
    commands.Run(kMenuReread);
    listDuring = core.aliases.lines.Strings();
    callsDuring = view.calls;
  });
  EXPECT_THAT(listDuring,
              ElementsAreArray({"a|C:\\Tools", "b|C:\\Gone\\b.exe", "d|C:\\Gone\\d.exe"}));
  // The line is emptied for the alias and for the history entries at once; both rereads ran.
  EXPECT_THAT(callsDuring, ElementsAreArray({"line ''", "line ''", "apply", "hint again", "apply",
                                             "hint again"}));
  EXPECT_EQ(view.questions.size(), 2u);
  EXPECT_FALSE(commands.DeadAliasCheckRunning());
  EXPECT_THAT(core.aliases.lines, ElementsAreArray({"a|C:\\Tools"}));
  EXPECT_EQ(*platform.File(core.aliasPath), "a|C:\\Tools\r\n");
  EXPECT_THAT(*platform.File("C:\\Korvex\\~Config.ini"),
              "b|C:\\Gone\\b.exe\r\nd|C:\\Gone\\d.exe\r\n");
  EXPECT_EQ(view.calls.back(), "check ended");
}

TEST_F(ConsoleCommandsTest, AnExitDuringTheDeadAliasCheckEndsItFirst) {
  EXPECT_TRUE(commands.EndDeadAliasCheck());  // none runs
  platform.PutFile(paths.settings, "[Config]\r\nCDA_Confirmation=1\r\n");
  core.settings.SetFileName(paths.settings);
  auto start = [&] {
    platform.PutFile("C:\\Korvex\\~Config.ini", "z|C:\\Gone\\z.exe\r\n");
    platform.PutFile(core.aliasPath, "b|C:\\Gone\\b.exe\r\nc|C:\\Gone\\c.exe\r\n");
    commands.ReadDataFiles();
    view = RecordingView();
    commands.CheckDeadAliasesAtStart();
  };

  // Between steps, after the first alias was removed: the check ends at once, the second alias
  // neither asked of nor removed, and the exit goes on.
  start();
  StepCheck([&](int step) {
    if (step == 2) {
      EXPECT_TRUE(commands.EndDeadAliasCheck());
    }
  });
  EXPECT_EQ(view.questions.size(), 1u);
  // Brought back first, then the check stopped at the second alias: the first one removed stays
  // removed, in the dead alias file.
  EXPECT_EQ(*platform.File(core.aliasPath), "c|C:\\Gone\\c.exe\r\nz|C:\\Gone\\z.exe\r\n");
  EXPECT_EQ(*platform.File("C:\\Korvex\\~Config.ini"), "b|C:\\Gone\\b.exe\r\n");
  EXPECT_THAT(view.calls, ElementsAreArray({"check ended cancelled"}));

  // While a question is open: the exit waits for the answer, which is acted on; then the check
  // ends and the console is closed.
  start();
  Calls callsDuring;
  view.whileAsking = [&] {
    if (view.questions.size() != 2) return;
    EXPECT_FALSE(commands.EndDeadAliasCheck());
    EXPECT_FALSE(commands.EndDeadAliasCheck());
    callsDuring = view.calls;
  };
  StepCheck();
  EXPECT_THAT(callsDuring, ::testing::IsEmpty());
  EXPECT_EQ(view.questions.size(), 2u);
  EXPECT_EQ(*platform.File(core.aliasPath), "z|C:\\Gone\\z.exe\r\n");
  EXPECT_EQ(*platform.File("C:\\Korvex\\~Config.ini"),
            "b|C:\\Gone\\b.exe\r\nc|C:\\Gone\\c.exe\r\n");
  EXPECT_THAT(view.calls, ElementsAreArray({"check ended cancelled", "close"}));
  EXPECT_FALSE(commands.DeadAliasCheckRunning());
}

TEST_F(ConsoleCommandsTest, ClosingTheDialogEndsOnlyTheCheckItStarted) {
  platform.PutFile(paths.settings, "[Config]\r\nCDA_Confirmation=1\r\n");
  core.settings.SetFileName(paths.settings);
  const std::string lines = "b|C:\\Gone\\b.exe\r\nc|C:\\Gone\\c.exe\r\n";
  platform.PutFile(core.aliasPath, lines);
  commands.ReadDataFiles();

  // The start-up's check goes on; a second check does not start while it runs.
  commands.CheckDeadAliasesAtStart();
  commands.CancelDialogsCheck();
  EXPECT_FALSE(commands.StartDeadAliasCheck(true));
  StepCheck();
  EXPECT_EQ(view.questions.size(), 2u);
  EXPECT_EQ(*platform.File(core.aliasPath), "");
  EXPECT_EQ(view.calls.back(), "check ended");

  // The dialog's check, its first question not shown yet: asked no more, nothing removed.
  platform.PutFile(core.aliasPath, lines);
  commands.ReadDataFiles();
  view = RecordingView();
  EXPECT_TRUE(commands.StartDeadAliasCheck(true));
  commands.CancelDialogsCheck();
  StepCheck();
  EXPECT_TRUE(view.questions.empty());
  EXPECT_EQ(*platform.File(core.aliasPath), lines);
  EXPECT_THAT(view.calls, ElementsAreArray({"check ended (dialog) cancelled"}));
}

}  // namespace
}  // namespace kvx
