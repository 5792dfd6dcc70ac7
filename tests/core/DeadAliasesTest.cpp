/*
 * Drives DeadAliasCheck one step at a time against a fake platform and compares the alias list in
 * memory, the alias file and the dead alias file afterwards. SetAliases writes the first two
 * alike, Check builds a check and hands it to a Driver, and the Driver steps it to Done, answers
 * its questions and records what it showed. A test reaches into a running check through the
 * Driver's between hook, to cancel it, start a second one or change the list under it. The last
 * tests cover GetBackDeadAliases, which takes the lines of the dead alias file back into the list.
 */
#include "core/DeadAliases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/TextLines.h"
#include "core/Dispatch.h"
#include "plugins/Plugins.h"
#include "support/CoreFixture.h"

namespace kvx {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

constexpr char kDeadPath[] = "C:\\Korvex\\~Config.ini";

// Steps a check to its end as the console does, answering the questions in order (Yes once the
// script runs out), running `between` after each step, and writing down what it shows.
struct Driver {
  std::vector<DeadAliasAnswer> answers;
  Lines questions;
  Lines shown;  // "started <n>", "examining <p> <label>", "walking <label>"
  int steps = 0;
  std::function<void(DeadAliasCheck& check, int step)> between;

  // Run() resets steps but keeps questions and shown, so answers are matched by the count of
  // questions since the Driver was made. A test that wants to begin its answers anew assigns a
  // fresh Driver first. The hook is not called after the step that returns Done, while steps does
  // count that step.
  DeadAliasCheckResult Run(DeadAliasCheck& check) {
    std::size_t started = 0;
    steps = 0;
    for (;;) {
      const DeadAliasStep step = check.Step();
      ++steps;
      const DeadAliasProgress& progress = check.Progress();
      if (progress.aliasCount != 0 && started == 0) {
        started = progress.aliasCount;
        shown.push_back("started " + std::to_string(started));
      }
      if (const auto balloon = check.TakeBalloon()) {
        shown.push_back("walking " + *balloon);
      } else if (!progress.label.empty()) {
        std::string examining =
            "examining " + std::to_string(progress.position) + " " + progress.label;
        // The check can stay at one alias over several steps, as during a file walk, so the same
        // text is recorded once until something else is shown.
        if (shown.empty() || shown.back() != examining) shown.push_back(std::move(examining));
      }
      if (step == DeadAliasStep::Done) return check.Result();
      if (step == DeadAliasStep::Asking) {
        questions.push_back(check.Question());
        // The question is already in the list here, so question n takes answers[n - 1]. With two
        // answers given, the third question gets Yes.
        check.Answer(questions.size() > answers.size() ? DeadAliasAnswer::Yes
                                                       : answers[questions.size() - 1]);
      }
      if (between) between(check, steps);
    }
  }
};

// A loaded plug-in whose fixed strings are these.
const Lines* g_fixed = nullptr;
void PluginLoad(void*) {}
void PluginUnload() {}
// GetCount and GetString are plain functions that are not told which plug-in they serve, so they
// reach the strings through g_fixed. It must point at a list before either is called, as neither
// tests it for null.
std::int32_t PluginCount() {
  return static_cast<std::int32_t>(g_fixed->size());
}
const char* PluginString(std::int32_t i) {
  return (*g_fixed)[static_cast<std::size_t>(i)].c_str();
}
template <typename Fn>
ExportAddress Address(Fn* fn) {
  return reinterpret_cast<ExportAddress>(fn);
}

class DeadAliasesTest : public ::testing::Test, public test::CoreFixture {
 protected:
  // app.exe serves the cases with a full path, tool.exe is to be found through PATH, and
  // notepad.exe through %WINDIR%. C:\Gone and C:\Old are not created, and the tests use them for
  // dead paths.
  DeadAliasesTest() {
    platform.AddFolder("C:\\Tools");
    platform.PutFile("C:\\Tools\\app.exe", "MZ");
    platform.PutFile("C:\\Windows\\notepad.exe", "MZ");
    platform.AddFolder("C:\\Bin");
    platform.PutFile("C:\\Bin\\tool.exe", "MZ");
    platform.SetEnv("PATH", "C:\\Bin");
    g_fixed = &fixedStrings;
  }
  ~DeadAliasesTest() override {
    // The plug-ins are unloaded while g_fixed still points at the strings. The order of the
    // members serves the same end: they are destroyed in reverse, so plugins goes before
    // fixedStrings.
    plugins.UnloadAll();
    g_fixed = nullptr;
  }

  // List and file start out equal. A later difference shows that one was changed without the
  // other, and a test of a failed check can see that both were left alone.
  void SetAliases(const Lines& lines) {
    core.aliases.lines = lines;
    platform.PutFile(core.aliasPath, JoinLines(lines));
  }
  DeadAliasCheckResult Check(DeadAliasCheck::Budget budget = {}) {
    DeadAliasCheck check(core, plugins, kDeadPath, budget);
    return ui.Run(check);
  }
  Lines FileLines(const std::string& path) const {
    const std::string* f = platform.File(path);
    // A missing file gives a marker line and an empty file gives no lines. Comparing with Lines{}
    // therefore also proves that the file exists.
    return f ? SplitLines(*f) : Lines{"<none>"};
  }
  void AddPlugin(const std::string& name) {
    auto& lib = platform.libraries[test::FakePlatform::Normalise("C:\\Korvex\\Plugins\\" + name)];
    lib.exports["Load"] = Address(PluginLoad);
    lib.exports["Unload"] = Address(PluginUnload);
    lib.exports["GetCount"] = Address(PluginCount);
    lib.exports["GetString"] = Address(PluginString);
    ASSERT_EQ(plugins.Add(name, name), PluginHost::AddResult::Added);
  }

  Lines fixedStrings;
  PluginHost plugins{platform, core.programFolder};
  Driver ui;
};

// One alias a step, as the tests that look between the steps want it.
constexpr DeadAliasCheck::Budget kOneAlias{1, 1, 1};

TEST_F(DeadAliasesTest, JudgesEachActionByFileFolderWebMailPathAndEnvironment) {
  struct Case {
    const char* line;
    bool alive;
  };
  // The whole action is taken as one path, so arguments left in it make it dead, as with app.exe
  // -x. A URL scheme needs at least two characters and starts with a letter: ab: passes, while c:
  // is taken as a drive, and 1ab:x and a_b:x fail. Plain tool is found as C:\Bin\tool.exe through
  // PATH. A line with an empty action, even an empty line, counts as dead and is moved like the
  // others.
  const Case cases[] = {
      {"app|C:\\Tools\\app.exe", true},
      {"quoted|\"C:\\Tools\\app.exe\"", true},
      {"halfquoted|\"C:\\Tools\\app.exe", true},
      {"folder|C:\\Tools", true},
      {"folderslash|C:\\Tools\\", true},
      {"web|www.example.org", true},
      {"http|http://example.org/x", true},
      {"mail|someone@example.org", true},
      // Any URL scheme: the check cannot look inside it.
      {"https|https://example.org/", true},
      {"settings|ms-settings:display", true},
      {"ftp|ftp://example.org/pub", true},
      {"quotedweb|\"https://example.org/a b\"", true},
      {"mailto|mailto:someone", true},
      {"shortest|ab:", true},
      {"schemechars|x-app+v1.2:open", true},
      {"drive|C:\\Gone", false},
      {"driveonly|c:", false},
      {"digitfirst|1ab:x", false},
      {"badchar|a_b:x", false},
      {"colonfirst|:x", false},
      {"path|tool", true},
      {"pathext|tool.exe", true},
      {"win|%WINDIR%\\notepad.exe", true},
      {"winlower|%windir%\\notepad.exe", true},
      {"winmixed|\"%WinDir%\\notepad.exe\"", true},
      {"gone|C:\\Gone\\app.exe", false},
      {"withargs|C:\\Tools\\app.exe -x", false},
      {"undefined|%NOSUCHVAR%\\app.exe", false},
      {"percent|%", false},
      {"noaction|", false},
      {"|", false},
      {"", false},
      {"pipes|||||||||||||", false},
  };
  for (const Case& c : cases) {
    SetAliases({c.line});
    // The check appends to a dead alias file that is already there, so without this the line of an
    // earlier case would still be in it.
    platform.files.erase(test::FakePlatform::Normalise(kDeadPath));
    const DeadAliasCheckResult r = Check();
    EXPECT_TRUE(r.ran) << c.line;
    EXPECT_EQ(r.removed, c.alive ? 0u : 1u) << c.line;
    EXPECT_EQ(core.aliases.lines, c.alive ? Lines{c.line} : Lines{}) << c.line;
    // An alive alias still leaves an empty dead alias file behind, since the check creates it even
    // when nothing is removed.
    EXPECT_EQ(FileLines(kDeadPath), c.alive ? Lines{} : Lines{c.line}) << c.line;
    EXPECT_EQ(FileLines(core.aliasPath), core.aliases.lines) << c.line;
  }
  EXPECT_THAT(ui.questions, IsEmpty());
  EXPECT_FALSE(core.deadAliasCheck.Running());
}

TEST_F(DeadAliasesTest, APluginsFixedStringIsAliveWhileThePluginIsLoaded) {
  fixedStrings = {"calc", "Spell check"};
  AddPlugin("strings.dll");
  // None of the three actions is a file in the fake platform, so the plug-in alone can keep a line
  // alive. Spell Check differs from its Spell check by one capital, which is enough to make the
  // alias dead.
  const Lines lines = {"c|calc", "s|Spell check", "near|Spell Check"};
  SetAliases(lines);
  Check();
  EXPECT_EQ(core.aliases.lines, (Lines{"c|calc", "s|Spell check"}));

  // The stored action is compared, not its expansion.
  platform.SetEnv("CALC", "calc");
  SetAliases({"v|%CALC%"});
  Check();
  EXPECT_THAT(core.aliases.lines, IsEmpty());

  core.settings.Config.CDA_SearchPlugins = false;
  SetAliases(lines);
  Check();
  EXPECT_THAT(core.aliases.lines, IsEmpty());

  core.settings.Config.CDA_SearchPlugins = true;
  SetAliases(lines);
  plugins.UnloadByName("strings.dll");
  Check();
  EXPECT_THAT(core.aliases.lines, IsEmpty());
}

TEST_F(DeadAliasesTest, RemovesDeadAliasesUnaskedIntoTheDeadFileOnceEach) {
  // b is already in the dead alias file, so the check takes it out of the list without writing it
  // a second time: four aliases are removed, but three lines are added.
  platform.PutFile(kDeadPath, "old|C:\\Older\\x.exe\r\nb|C:\\Gone\\b.exe\r\n");
  SetAliases({"a|C:\\Tools\\app.exe", "b|C:\\Gone\\b.exe", "c|C:\\Gone\\c.exe", "d|C:\\Gone\\d.exe",
              "e|C:\\Tools", "f|C:\\Gone\\f.exe"});
  const DeadAliasCheckResult r = Check(kOneAlias);
  EXPECT_TRUE(r.ran);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.removed, 4u);
  // Three dead aliases in a row are all examined: each next one moved up into the freed place.
  EXPECT_EQ(core.aliases.lines, (Lines{"a|C:\\Tools\\app.exe", "e|C:\\Tools"}));
  EXPECT_EQ(FileLines(core.aliasPath), core.aliases.lines);
  EXPECT_EQ(FileLines(kDeadPath),
            (Lines{"old|C:\\Older\\x.exe", "b|C:\\Gone\\b.exe", "c|C:\\Gone\\c.exe",
                   "d|C:\\Gone\\d.exe", "f|C:\\Gone\\f.exe"}));
  EXPECT_THAT(ui.questions, IsEmpty());
  EXPECT_THAT(platform.walkedRoots, IsEmpty());
  // The position is the alias's place in the list at that moment. a is alive, so the check moves
  // on to 1. Removing b, c and d pulls the next alias down to 1 each time, and f is examined at 2
  // after e is kept.
  EXPECT_THAT(ui.shown,
              ElementsAre("started 6", "examining 0 checkingalias a", "examining 1 checkingalias b",
                          "examining 1 checkingalias c", "examining 1 checkingalias d",
                          "examining 1 checkingalias e", "examining 2 checkingalias f"));
}

TEST_F(DeadAliasesTest, TheDeadFileIsCreatedOrLeftAloneByItsSetting) {
  SetAliases({"a|C:\\Tools\\app.exe"});
  Check();
  EXPECT_EQ(FileLines(kDeadPath), Lines{});

  platform.files.erase(test::FakePlatform::Normalise(kDeadPath));
  core.settings.Config.CDA_CreateOldFile = false;
  SetAliases({"a|C:\\Tools\\app.exe", "b|C:\\Gone\\b.exe"});
  Check();
  EXPECT_EQ(core.aliases.lines, Lines{"a|C:\\Tools\\app.exe"});
  EXPECT_EQ(FileLines(core.aliasPath), Lines{"a|C:\\Tools\\app.exe"});
  EXPECT_EQ(platform.File(kDeadPath), nullptr);
}

TEST_F(DeadAliasesTest, ConfirmationsAskAndNoKeepsTheAlias) {
  core.settings.Config.CDA_Confirmation = true;
  ui.answers = {DeadAliasAnswer::No, DeadAliasAnswer::Yes};
  SetAliases({"b|C:\\Gone\\b.exe||||||| my b", "c|C:\\Gone\\c.exe"});
  Check();
  // The question holds the alias line in full, empty fields included, after a carriage return. No
  // leaves b in the list and writes nothing of it to the dead alias file.
  EXPECT_THAT(ui.questions, ElementsAre("deletethisalias\rb|C:\\Gone\\b.exe||||||| my b",
                                        "deletethisalias\rc|C:\\Gone\\c.exe"));
  EXPECT_EQ(core.aliases.lines, Lines{"b|C:\\Gone\\b.exe||||||| my b"});
  EXPECT_EQ(FileLines(kDeadPath), Lines{"c|C:\\Gone\\c.exe"});
}

TEST_F(DeadAliasesTest, CancelOrAnExitRequestEndsTheCheckKeepingWhatWasRemoved) {
  const Lines lines = {"b|C:\\Gone\\b.exe", "c|C:\\Gone\\c.exe", "d|C:\\Gone\\d.exe"};
  const Lines rest = {"c|C:\\Gone\\c.exe", "d|C:\\Gone\\d.exe"};

  core.settings.Config.CDA_Confirmation = true;
  ui.answers = {DeadAliasAnswer::Yes, DeadAliasAnswer::Cancel};
  SetAliases(lines);
  DeadAliasCheckResult r = Check();
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.removed, 1u);
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(core.aliases.lines, rest);
  EXPECT_EQ(FileLines(core.aliasPath), rest);
  EXPECT_EQ(FileLines(kDeadPath), Lines{"b|C:\\Gone\\b.exe"});

  // Cancel() (the program is to exit) after the first step: the second alias is not judged.
  core.settings.Config.CDA_Confirmation = false;
  platform.files.erase(test::FakePlatform::Normalise(kDeadPath));
  ui = Driver();
  ui.between = [](DeadAliasCheck& check, int step) {
    if (step == 1) check.Cancel();
  };
  SetAliases(lines);
  // One alias per step matters here: the hook runs between steps, and a larger budget could get
  // past c before the cancel is set.
  r = Check(kOneAlias);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(core.aliases.lines, rest);
  EXPECT_EQ(FileLines(core.aliasPath), rest);
  EXPECT_EQ(FileLines(kDeadPath), Lines{"b|C:\\Gone\\b.exe"});
  EXPECT_FALSE(core.deadAliasCheck.Running());
}

TEST_F(DeadAliasesTest, RepairsTheActionFromASameNamedFileOnAFixedDisk) {
  core.settings.Config.CDA_SearchFile = true;
  platform.fixedDisks = {"c:\\", "d:\\"};
  platform.AddFolder("D:\\Apps");
  platform.AddFolder("D:\\Apps\\New");
  platform.PutFile("D:\\Apps\\New\\Prog.EXE", "MZ");
  // The whole file name is compared, so xprog.exe must not match although it ends in the wanted
  // name. Case does not count, so Prog.EXE does match.
  platform.PutFile("D:\\Apps\\xprog.exe", "MZ");
  platform.AddFolder("E:\\Cd");
  platform.PutFile("E:\\Cd\\prog.exe", "MZ");  // not a fixed disk
  const std::string line = "t|\"C:\\Old\\prog.exe\"|-p %1|C:\\Work|2|1|1|-1|my prog";
  SetAliases({line, "g|C:\\Old\\gone.exe"});
  const DeadAliasCheckResult r = Check();
  EXPECT_EQ(r.repaired, 1u);
  EXPECT_EQ(r.removed, 1u);
  ASSERT_EQ(core.aliases.lines.size(), 1u);
  // Only the action may change; the fields after it, such as -p %1 and C:\Work, must survive the
  // repair. Comparing field by field keeps the test independent of how the new line is written
  // out.
  AliasFields expected = ReadFields(line);
  expected[static_cast<std::size_t>(AliasField::action)] = "D:\\Apps\\New\\Prog.EXE";
  EXPECT_EQ(ReadFields(core.aliases.lines[0]), expected);
  EXPECT_EQ(FileLines(core.aliasPath), core.aliases.lines);
  EXPECT_EQ(FileLines(kDeadPath), Lines{"g|C:\\Old\\gone.exe"});
  // One walk per fixed disk for the whole check, however many aliases looked.
  EXPECT_THAT(platform.walkedRoots, ElementsAre("C:\\", "D:\\"));
  EXPECT_THAT(ui.questions, IsEmpty());
  EXPECT_THAT(ui.shown, ::testing::Contains("walking generationfilelist [D:\\]"));
}

// Names compare by the locale on whole characters, also where the lowered forms differ in bytes
// (the Kelvin sign lowers to "k") or the names share no byte length at all.
TEST_F(DeadAliasesTest, SameNamedFilesAreFoundInEveryScript) {
  core.settings.Config.CDA_SearchFile = true;
  platform.AddFolder("C:\\\u30C4\u30FC\u30EB");
  platform.PutFile("C:\\\u30C4\u30FC\u30EB\\\u0417\u0410\u041F\u0423\u0421\u041A.EXE", "MZ");
  platform.PutFile("C:\\\u30C4\u30FC\u30EB\\\u8D77\u52D5.exe", "MZ");
  platform.PutFile("C:\\\u30C4\u30FC\u30EB\\\u212Aelvin.exe", "MZ");
  platform.PutFile("C:\\\u30C4\u30FC\u30EB\\Zo\u00CB.exe", "MZ");
  // The last alias names just the first character of a name that exists, so a comparison that
  // stopped at the shorter name would wrongly repair it. U+212A takes three bytes in UTF-8 and k
  // takes one, so a test for equal byte length would wrongly turn the third alias down.
  SetAliases({"a|C:\\Old\\\u0437\u0430\u043F\u0443\u0441\u043A.exe", "b|C:\\Old\\\u8D77\u52D5.exe",
              "c|C:\\Old\\kelvin.exe", "d|C:\\Old\\zo\u00EB.exe", "e|C:\\Old\\\u8D77.exe"});
  const DeadAliasCheckResult r = Check();
  EXPECT_EQ(r.repaired, 4u);
  EXPECT_EQ(r.removed, 1u);
  EXPECT_THAT(core.aliases.lines,
              ElementsAre("a|C:\\\u30C4\u30FC\u30EB\\\u0417\u0410\u041F\u0423\u0421\u041A.EXE",
                          "b|C:\\\u30C4\u30FC\u30EB\\\u8D77\u52D5.exe",
                          "c|C:\\\u30C4\u30FC\u30EB\\\u212Aelvin.exe",
                          "d|C:\\\u30C4\u30FC\u30EB\\Zo\u00CB.exe"));
  // The dead alias file, new and so ANSI, takes the name that does not fit as UTF-8.
  EXPECT_EQ(FileLines(kDeadPath), Lines{"\xEF\xBB\xBF"
                                        "e|C:\\Old\\\u8D77.exe"});
}

TEST_F(DeadAliasesTest, EachSameNamedCandidateIsOfferedInWalkOrder) {
  core.settings.Config.CDA_SearchFile = true;
  core.settings.Config.CDA_Confirmation = true;
  platform.AddFolder("C:\\A");
  platform.AddFolder("C:\\A\\.hidden");
  platform.PutFile("C:\\A\\.hidden\\prog.exe", "MZ");  // names beginning with "." are passed by
  platform.AddFolder("C:\\B");
  platform.AddFolder("C:\\B\\Deep");
  platform.PutFile("C:\\A\\PROG.exe", "MZ");
  platform.PutFile("C:\\B\\Deep\\prog.exe", "MZ");
  const std::string line = "t|C:\\Old\\prog.exe";
  // Both candidate questions share this beginning: the text, the alias line and the old path, with
  // the path found put after it.
  const std::string asked = "replacepath\r" + line + "\rC:\\Old\\prog.exe >>\r";

  ui.answers = {DeadAliasAnswer::No, DeadAliasAnswer::Yes};
  SetAliases({line});
  Check();
  EXPECT_THAT(ui.questions,
              ElementsAre(asked + "C:\\A\\PROG.exe", asked + "C:\\B\\Deep\\prog.exe"));
  EXPECT_EQ(core.aliases.lines, Lines{"t|C:\\B\\Deep\\prog.exe"});

  // No to every candidate: the removal is asked next.
  ui = Driver();
  // Two answers use up the candidates and the third goes to the removal question, so the alias
  // stays as it was.
  ui.answers = {DeadAliasAnswer::No, DeadAliasAnswer::No, DeadAliasAnswer::No};
  SetAliases({line});
  Check();
  EXPECT_THAT(ui.questions, ElementsAre(asked + "C:\\A\\PROG.exe", asked + "C:\\B\\Deep\\prog.exe",
                                        "deletethisalias\r" + line));
  EXPECT_EQ(core.aliases.lines, Lines{line});

  // Cancel among the candidates ends the check without the removal question.
  ui = Driver();
  ui.answers = {DeadAliasAnswer::Cancel};
  SetAliases({line, "g|C:\\Old\\gone.exe"});
  EXPECT_TRUE(Check().cancelled);
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(core.aliases.lines, (Lines{line, "g|C:\\Old\\gone.exe"}));
}

TEST_F(DeadAliasesTest, AnExitRequestDuringTheWalkStopsTheCheck) {
  core.settings.Config.CDA_SearchFile = true;
  // The extra files keep the walk going past step 5. With too few entries it could end first, and
  // the cancel would come after an alias had been judged.
  for (int i = 0; i < 20; ++i) platform.PutFile("C:\\Tools\\f" + std::to_string(i), "");
  // One step for the alias and the walk's first entry, four more entries into the walk.
  ui.between = [](DeadAliasCheck& check, int step) {
    // With one entry per step, step 5 brings the walk to its fifth entry. The cancel is set after
    // it, and step 6 sees it and returns Done.
    if (step == 5) check.Cancel();
  };
  SetAliases({"g|C:\\Old\\gone.exe", "h|C:\\Old\\gone2.exe"});
  const DeadAliasCheckResult r = Check(kOneAlias);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.removed, 0u);
  // It ended at the step after.
  EXPECT_EQ(ui.steps, 6);
  EXPECT_EQ(core.aliases.lines, (Lines{"g|C:\\Old\\gone.exe", "h|C:\\Old\\gone2.exe"}));
  EXPECT_EQ(FileLines(kDeadPath), Lines{});
}

TEST_F(DeadAliasesTest, ADeadFileThatCannotBeReadOrWrittenLeavesTheListUntouched) {
  const Lines lines = {"a|C:\\Tools\\app.exe", "b|C:\\Gone\\b.exe"};
  const std::string dead = test::FakePlatform::Normalise(kDeadPath);
  struct Case {
    const char* name;
    bool exists, unreadable, unwritable;
  };
  const Case cases[] = {
      {"unreadable", true, true, false},
      {"cannot be created", false, false, true},
      {"cannot be written", true, false, true},
  };
  for (const Case& c : cases) {
    platform.files.erase(dead);
    if (c.exists) platform.PutFile(kDeadPath, "old|x\r\n");
    platform.unreadable = c.unreadable ? std::set<std::string>{dead} : std::set<std::string>{};
    platform.unwritable = c.unwritable ? std::set<std::string>{dead} : std::set<std::string>{};
    platform.messages.clear();
    SetAliases(lines);
    // An alias must reach the dead alias file before it leaves the list; were b removed when that
    // file cannot take it, its line would be lost. So b stays in both the list and the alias file,
    // and one message tells of the failure. The check must also stop counting as running, as a
    // second one is refused while it does.
    const DeadAliasCheckResult r = Check();
    EXPECT_TRUE(r.deadFileFailed) << c.name;
    EXPECT_EQ(r.removed, 0u) << c.name;
    EXPECT_EQ(core.aliases.lines, lines) << c.name;
    EXPECT_EQ(FileLines(core.aliasPath), lines) << c.name;
    EXPECT_EQ(platform.messages.size(), 1u) << c.name;
    EXPECT_FALSE(core.deadAliasCheck.Running()) << c.name;
  }
}

TEST_F(DeadAliasesTest, NothingHappensOnAnEmptyListOrWhileACheckRuns) {
  core.aliases.lines.clear();
  EXPECT_FALSE(Check().ran);
  EXPECT_EQ(platform.File(kDeadPath), nullptr);

  platform.PutFile(kDeadPath, "back|C:\\Tools\\app.exe\r\n");
  SetAliases({"b|C:\\Gone\\b.exe", "c|C:\\Gone\\c.exe"});
  // Both start as true, the opposite of what is expected, so the test also fails if the hook does
  // not run.
  bool nestedRan = true, nestedGotBack = true;
  int innerSteps = 0;
  ui.between = [&](DeadAliasCheck&, int step) {
    if (step != 1) return;
    // The outer check is between two steps and still counts as running, so the inner one ends in
    // its first step and bringing aliases back is refused. Were it not refused, the line named
    // back would move from the dead alias file into the list.
    DeadAliasCheck inner(core, plugins, kDeadPath);
    Driver innerUi;
    nestedRan = innerUi.Run(inner).ran;
    innerSteps = innerUi.steps;
    nestedGotBack = GetBackDeadAliases(core, kDeadPath);
  };
  Check(kOneAlias);
  EXPECT_FALSE(nestedRan);
  EXPECT_FALSE(nestedGotBack);
  EXPECT_EQ(innerSteps, 1);
  EXPECT_THAT(core.aliases.lines, IsEmpty());
  EXPECT_EQ(FileLines(kDeadPath),
            (Lines{"back|C:\\Tools\\app.exe", "b|C:\\Gone\\b.exe", "c|C:\\Gone\\c.exe"}));
}

TEST_F(DeadAliasesTest, AMoveToTheTopDuringTheCheckIsMadeAtOnceAndLosesNothing) {
  core.settings.Config.MoveTop = true;
  SetAliases({"a|C:\\Tools\\app.exe", "b|C:\\Gone\\b.exe", "c|C:\\Tools", "d|C:\\Gone\\d.exe"});
  Lines seenAfterDispatch, fileAfterDispatch, deadAfterDispatch;
  ui.between = [&](DeadAliasCheck&, int step) {
    if (step != 2) return;
    // Step 1 kept a and step 2 removed b, so the list is a, c, d when Dispatch() moves c to the
    // top. The copies are taken here because later steps change the list and both files again.
    Dispatch(core, host, "c");
    seenAfterDispatch = core.aliases.lines.Strings();
    fileAfterDispatch = FileLines(core.aliasPath);
    deadAfterDispatch = FileLines(kDeadPath);
  };
  Check(kOneAlias);
  // The move saved the alias file at once, without the alias the check had removed by then: the
  // dead alias file already held it.
  EXPECT_EQ(seenAfterDispatch, (Lines{"c|C:\\Tools", "a|C:\\Tools\\app.exe", "d|C:\\Gone\\d.exe"}));
  EXPECT_EQ(fileAfterDispatch, seenAfterDispatch);
  EXPECT_EQ(deadAfterDispatch, Lines{"b|C:\\Gone\\b.exe"});
  // The check followed the moved lines to their end.
  EXPECT_EQ(core.aliases.lines, (Lines{"c|C:\\Tools", "a|C:\\Tools\\app.exe"}));
  EXPECT_EQ(FileLines(core.aliasPath), core.aliases.lines);
  EXPECT_EQ(FileLines(kDeadPath), (Lines{"b|C:\\Gone\\b.exe", "d|C:\\Gone\\d.exe"}));
}

TEST_F(DeadAliasesTest, AReadOfTheAliasFileDuringTheCheckKeepsWhatItRemovedAndJudgesWhatCame) {
  SetAliases({"a|C:\\Tools\\app.exe", "b|C:\\Gone\\b.exe", "c|C:\\Tools", "d|C:\\Gone\\d.exe"});
  ui.between = [&](DeadAliasCheck&, int step) {
    if (step != 2) return;
    // Another program's edit of the file, read as a reread does: one line gone, two new ones.
    platform.PutFile(core.aliasPath,
                     "a|C:\\Tools\\app.exe\r\nb|C:\\Gone\\b.exe\r\nn|C:\\Gone\\n.exe\r\n"
                     "d|C:\\Gone\\d.exe\r\nm|C:\\Tools\r\n");
    core.aliases.Load(platform, core.aliasPath);
  };
  const DeadAliasCheckResult r = Check(kOneAlias);
  // b was removed before the read and comes back with it, c is gone, and n and m are new. b has to
  // go again without being counted or written twice, which leaves three removals: b, n and d. A
  // check that went on with its old list would miss n and lose m.
  EXPECT_EQ(r.removed, 3u);
  EXPECT_EQ(core.aliases.lines, (Lines{"a|C:\\Tools\\app.exe", "m|C:\\Tools"}));
  EXPECT_EQ(FileLines(core.aliasPath), core.aliases.lines);
  EXPECT_EQ(FileLines(kDeadPath),
            (Lines{"b|C:\\Gone\\b.exe", "n|C:\\Gone\\n.exe", "d|C:\\Gone\\d.exe"}));
}

TEST_F(DeadAliasesTest, ACancelWhileAQuestionIsOpenTakesItsAnswerThenEnds) {
  core.settings.Config.CDA_Confirmation = true;
  SetAliases({"b|C:\\Gone\\b.exe", "c|C:\\Gone\\c.exe"});
  // The check is stepped by hand because the Driver answers a question as soon as it is asked,
  // before its hook runs, which leaves no moment to cancel with one open.
  DeadAliasCheck check(core, plugins, kDeadPath);
  ASSERT_EQ(check.Step(), DeadAliasStep::Asking);
  EXPECT_EQ(check.Question(), "deletethisalias\rb|C:\\Gone\\b.exe");
  // Asked again without an answer, it goes on asking and does nothing.
  EXPECT_EQ(check.Step(), DeadAliasStep::Asking);
  EXPECT_TRUE(core.deadAliasCheck.Running());
  // The cancel waits for the open question: its Yes still moves b to the dead alias file, and then
  // the check ends without judging c.
  check.Cancel();
  check.Answer(DeadAliasAnswer::Yes);
  ASSERT_EQ(check.Step(), DeadAliasStep::Done);
  EXPECT_TRUE(check.Result().cancelled);
  EXPECT_EQ(check.Result().removed, 1u);
  EXPECT_FALSE(core.deadAliasCheck.Running());
  EXPECT_EQ(FileLines(core.aliasPath), Lines{"c|C:\\Gone\\c.exe"});
  EXPECT_EQ(FileLines(kDeadPath), Lines{"b|C:\\Gone\\b.exe"});
  EXPECT_EQ(check.Step(), DeadAliasStep::Done);
}

TEST_F(DeadAliasesTest, GetBackAppendsInFileOrderSavesThenDeletes) {
  SetAliases({"z|C:\\Tools", "a|C:\\Tools\\app.exe"});
  // b ends in a bare line feed, and the carriage return and line feed after it make an empty line,
  // which comes back as an empty entry. q has no line end and still counts. The lines follow the
  // aliases already in the list, in file order, and z stays ahead of a because nothing sorts them
  // yet.
  platform.PutFile(kDeadPath, "m|C:\\x.exe\r\nb|C:\\y.exe\n\r\nq|C:\\z.exe");
  EXPECT_TRUE(GetBackDeadAliases(core, kDeadPath));
  const Lines all = {"z|C:\\Tools", "a|C:\\Tools\\app.exe", "m|C:\\x.exe", "b|C:\\y.exe", "",
                     "q|C:\\z.exe"};
  EXPECT_EQ(core.aliases.lines, all);
  EXPECT_EQ(FileLines(core.aliasPath), all);
  EXPECT_EQ(platform.File(kDeadPath), nullptr);

  // No dead alias file: nothing to bring back.
  EXPECT_FALSE(GetBackDeadAliases(core, kDeadPath));
  EXPECT_EQ(core.aliases.lines, all);

  // Sorted by the save when Config/AutoSort is on.
  core.settings.Config.AutoSort = true;
  SetAliases({"z|C:\\Tools"});
  platform.PutFile(kDeadPath, "m|C:\\x.exe\r\nb|C:\\y.exe\r\n");
  EXPECT_TRUE(GetBackDeadAliases(core, kDeadPath));
  EXPECT_EQ(FileLines(core.aliasPath), (Lines{"b|C:\\y.exe", "m|C:\\x.exe", "z|C:\\Tools"}));
}

TEST_F(DeadAliasesTest, GetBackKeepsTheDeadFileUntilTheAliasFileIsSaved) {
  SetAliases({"a|C:\\Tools\\app.exe"});
  platform.PutFile(kDeadPath, "b|C:\\y.exe\r\n");
  platform.unwritable.insert(test::FakePlatform::Normalise(core.aliasPath));
  // While the alias file cannot be saved, the dead alias file is the one place on disk that holds
  // b, so it must not be deleted. The list must stay as it was too, or a second try would add b
  // twice.
  EXPECT_FALSE(GetBackDeadAliases(core, kDeadPath));
  EXPECT_EQ(core.aliases.lines, Lines{"a|C:\\Tools\\app.exe"});
  EXPECT_EQ(FileLines(kDeadPath), Lines{"b|C:\\y.exe"});

  // An unreadable dead alias file changes nothing and is said.
  platform.unwritable.clear();
  platform.unreadable.insert(test::FakePlatform::Normalise(kDeadPath));
  platform.messages.clear();
  EXPECT_FALSE(GetBackDeadAliases(core, kDeadPath));
  EXPECT_EQ(core.aliases.lines, Lines{"a|C:\\Tools\\app.exe"});
  EXPECT_EQ(platform.messages.size(), 1u);

  // One that cannot be removed is emptied, so its lines never come back twice.
  platform.unreadable.clear();
  platform.unremovable.insert(test::FakePlatform::Normalise(kDeadPath));
  // The result is true because b is in the list and saved, even though the file could not be
  // deleted. Without emptying it, the next call would append b again.
  EXPECT_TRUE(GetBackDeadAliases(core, kDeadPath));
  EXPECT_EQ(core.aliases.lines, (Lines{"a|C:\\Tools\\app.exe", "b|C:\\y.exe"}));
  EXPECT_EQ(FileLines(kDeadPath), Lines{});
  // The emptied file brings nothing back.
  EXPECT_TRUE(GetBackDeadAliases(core, kDeadPath));
  EXPECT_EQ(core.aliases.lines, (Lines{"a|C:\\Tools\\app.exe", "b|C:\\y.exe"}));
}

}  // namespace
}  // namespace kvx
