#include "easytype/TypingModel.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/Aliases.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/CompletionData.h"
#include "support/TypingDriver.h"

namespace kvx {
namespace {

using test::TypingStep;

// Lines are written with "|" for the caret and brackets for a selection that starts at the caret:
// "ca[lc]" is the text "calc" with the caret at 2 and two characters selected. The steps build on
// each other, so each one starts from the line the one before it left.
struct Scenario {
  const char* name;
  // Adjusts the scenario's own copy of the settings; null leaves the fixture's settings as they
  // are.
  std::function<void(TSettings&)> setup;
  const char* start;  // the field before the first key
  std::vector<TypingStep> steps;
};

class TypingTest : public ::testing::Test, protected test::CompletionData {
 protected:
  // The order of the alias lines matters: many scenarios expect "calc" to be offered before
  // "calendar".
  TypingTest() {
    aliases.lines = {"calc|calc.exe", "calendar|outlook.exe|/c ipm.appointment"};
    platform.AddFolder("c:\\Windows");
    platform.AddFolder("c:\\Windows\\System32");
    platform.AddFolder("c:\\Windows\\addins");
    platform.PutFile("c:\\Windows\\win.ini", "");
    platform.PutFile("c:\\boot.ini", "");
  }

  void Run(const Scenario& sc) {
    // The model sees later changes to the settings it was given, so this copy must outlive it.
    // Copying also keeps one scenario's setup from reaching the next.
    TSettings local = settings;
    if (sc.setup) sc.setup(local);
    TypingModel model(platform, local, Sources());
    test::SimulatedField field;
    field.state = test::ParseLine(sc.start);
    test::TypingDriver driver(model, field);
    for (const TypingStep& step : sc.steps) {
      driver.Keys(step.keys);
      // A failed step does not stop the scenario; the message names the scenario and the keys that
      // led here.
      EXPECT_EQ(test::FormatLine(field.state), step.expect)
          << sc.name << ": after \"" << step.keys << "\"";
    }
  }
};

// Makes a setup function that picks the typing mode: 0 completes nothing, 1 completes while typing
// and 2 completes only on Tab.
auto Mode(int m) {
  return [m](TSettings& s) { s.Type.EasyType = m; };
}

TEST_F(TypingTest, EasyTypeCompletesAndCycles) {
  // The cycle has one more stop than there are candidates, namely the bare head. With calc and
  // calendar, Tab goes from ca[lc] to ca[lendar], then to ca| and back to ca[lc]; Shift+Tab takes
  // the same ring the other way round. Typing starts a new pass, and that pass completes only when
  // the caret is at the end of the line.
  const Scenario scenarios[] = {
      {"forward cycle",
       nullptr,
       "|",
       {{"c", "c[alc]"},
        {"a", "ca[lc]"},
        {"<tab>", "ca[lendar]"},
        {"<tab>", "ca|"},
        {"<tab>", "ca[lc]"},
        {"<tab>", "ca[lendar]"}}},
      {"reverse cycle from the bare head",
       nullptr,
       "|",
       {{"ca", "ca[lc]"},
        {"<s-tab>", "ca|"},
        {"<s-tab>", "ca[lendar]"},
        {"<s-tab>", "ca[lc]"},
        {"<s-tab>", "ca|"},
        {"<s-tab>", "ca[lendar]"}}},
      {"a candidate equal to the typed text starts the reverse cycle at the last",
       nullptr,
       "|",
       {{"calc", "calc|"}, {"<s-tab>", "calc|"}, {"<tab>", "calc|"}}},
      {"typing ends the cycle and completes afresh",
       nullptr,
       "|",
       {{"ca<tab>", "ca[lendar]"}, {"l", "cal[c]"}, {"e", "cale[ndar]"}}},
      {"typing in the middle completes nothing", nullptr, "x|y", {{"c", "xc|y"}}},
      {"no candidate leaves the line as typed", nullptr, "|", {{"q", "q|"}, {"<tab>", "q|"}}},
      {"case-sensitive matching", [](TSettings& s) { s.Type.Case = true; }, "|", {{"C", "C|"}}},
      {"case-free matching keeps the candidate's case",
       nullptr,
       "|",
       {{"C", "c[alc]"}, {"A", "ca[lc]"}}},
      {"internal commands come first", nullptr, "|", {{"/h", "/h[elp]"}, {"<tab>", "/h[ide]"}}},
      {"off: nothing completes, Tab does nothing", Mode(0), "|", {{"c", "c|"}, {"<tab>", "c|"}}},
  };
  for (const Scenario& sc : scenarios) Run(sc);
}

TEST_F(TypingTest, LinuxModelCyclesOnTheRememberedPrefix) {
  const Scenario scenarios[] = {
      {"tab cycle",
       Mode(2),
       "|",
       {{"ca", "ca|"},
        {"<tab>", "calc|"},
        {"<tab>", "calendar|"},
        {"<tab>", "ca|"},
        {"<tab>", "calc|"},
        {"<s-tab>", "ca|"},
        {"<s-tab>", "calendar|"}}},
      {"typing forgets the prefix",
       Mode(2),
       "|",
       {{"ca<tab>", "calc|"}, {"x", "calcx|"}, {"<tab>", "calcx|"}, {"<bs><tab>", "calc|"}}},
      // The empty line is the prefix of its cycle like any other.
      {"tab cycle from an empty line",
       [](TSettings& s) {
         s.Type.EasyType = 2;
         s.Type.Internal = s.Type.SysAlias = s.Type.History = false;
       },
       "|",
       {{"<tab>", "calc|"},
        {"<tab>", "calendar|"},
        {"<tab>", "www.|"},
        {"<tab><tab><tab>", "|"},
        {"<tab>", "calc|"},
        {"<s-tab>", "|"},
        {"<s-tab>", "http://www.|"}}},
  };
  for (const Scenario& sc : scenarios) Run(sc);

  TSettings local = settings;
  local.Type.EasyType = 2;
  TypingModel model(platform, local, Sources());
  test::SimulatedField field;
  test::TypingDriver driver(model, field);
  driver.Keys("ca<tab>");
  EXPECT_TRUE(model.cycleRunning());
  EXPECT_EQ(model.rememberedPrefix(), "ca");
  driver.Keys("x");
  EXPECT_FALSE(model.cycleRunning());
  EXPECT_EQ(model.currentCandidate(), 0u);
}

TEST_F(TypingTest, AdvancedSpaceAndBackspace) {
  // Advanced Backspace removes the selected tail and one typed character, then completes again:
  // ca[lc] becomes "c", which completes to c[alc]. The next press would leave an empty head, so
  // the line is emptied and no pass completes it.
  const Scenario scenarios[] = {
      {"blank accepts the completion", nullptr, "|", {{"c", "c[alc]"}, {" ", "calc |"}}},
      {"shift+blank replaces the tail", nullptr, "|", {{"c", "c[alc]"}, {"<s-space>", "c |"}}},
      {"without advanced space the blank replaces the tail",
       [](TSettings& s) { s.Type.AdvancedSpace = false; },
       "|",
       {{"c ", "c |"}}},
      {"with Type/Space the alias keeps its blank",
       [](TSettings& s) {
         // With this setting the candidate is "calc" plus a blank. Typing "alc" leaves just that
         // blank selected, and the typed blank replaces it, so the line ends up with one blank and
         // not two.
         s.Type.Space = true;
         s.Type.AdvancedSpace = false;
       },
       "|",
       {{"c", "c[alc ]"}, {"alc", "calc[ ]"}, {" ", "calc |"}, {"x", "calc x|"}}},
      {"backspace takes the last typed character with the tail",
       nullptr,
       "|",
       {{"ca", "ca[lc]"}, {"<bs>", "c[alc]"}, {"<bs>", "|"}}},
      {"plain backspace without the setting",
       [](TSettings& s) { s.Type.AdvancedBackspace = false; },
       "|",
       {{"ca", "ca[lc]"}, {"<bs>", "ca|"}}},
      {"shift+backspace is a plain backspace", nullptr, "|", {{"ca<s-bs>", "ca|"}}},
      {"backspace at the end completes the shorter text", nullptr, "calx|", {{"<bs>", "cal[c]"}}},
      {"backspace on one character empties the line", nullptr, "c|", {{"<bs>", "|"}}},
  };
  for (const Scenario& sc : scenarios) Run(sc);
}

TEST_F(TypingTest, BackslashAfterAFolderOrFileCompletion) {
  auto noAliases = [](TSettings& s) { s.Type.Alias = false; };
  // The effect of the backslash depends on what the selected tail completes. After a folder it
  // goes behind the accepted name and the folder's entries follow; after a file it is swallowed,
  // since nothing can come below a file. After an alias such as c[alc] it simply replaces the
  // tail.
  const Scenario scenarios[] = {
      {"folder: the backslash goes after it and its entries follow",
       nullptr,
       "|",
       {{"c:\\w", "c:\\W[indows]"},
        {"\\", "c:\\Windows\\[addins]"},
        {"<tab>", "c:\\Windows\\[System32]"}}},
      {"file: the backslash is swallowed and the name accepted",
       nullptr,
       "|",
       {{"c:\\b", "c:\\b[oot.ini]"}, {"\\", "c:\\boot.ini|"}}},
      {"after a drive colon the backslash is typed and completes the root",
       [](TSettings& s) { s.Type.Alias = false; },
       "|",
       {{"c:", "c:[\\Windows]"}, {"\\", "c:\\[boot.ini]"}}},
      {"without a completion before it the backslash is plain", noAliases, "|", {{"q\\", "q\\|"}}},
      {"after a completion of something else it replaces the tail",
       nullptr,
       "|",
       {{"c\\", "c\\|"}}},
  };
  // Shared by the scenarios below; the one with the drive colon expects "c:" to complete to
  // exactly this line.
  history = {"c:\\Windows"};
  for (const Scenario& sc : scenarios) Run(sc);
}

TEST_F(TypingTest, CtrlBackspaceDeletesTheLastPathComponent) {
  // The cut goes back to the separator before the last component, and a trailing separator counts
  // as part of that component. Caret and selection stay where they still fit: in c:\win[dows] the
  // caret is at 6, but only the 3 characters of "c:\" remain, so it moves to 3 and the selection
  // vanishes.
  const Scenario scenarios[] = {
      {"folder", Mode(0), "c:\\windows\\system32\\|", {{"<c-bs>", "c:\\windows\\|"}}},
      {"file", Mode(0), "c:\\windows\\win.ini|", {{"<c-bs>", "c:\\windows\\|"}}},
      {"forward slashes", Mode(0), "http://a/b|", {{"<c-bs>", "http://a/|"}}},
      {"plain word", Mode(0), "notepad|", {{"<c-bs>", "|"}}},
      {"drive root", Mode(0), "c:\\|", {{"<c-bs>", "|"}}},
      {"empty line", Mode(0), "|", {{"<c-bs>", "|"}}},
      {"caret and selection kept, clipped", Mode(0), "c:\\win[dows]", {{"<c-bs>", "c:\\|"}}},
      {"caret kept where it fits", Mode(0), "a[b]\\cd", {{"<c-bs>", "a[b]\\"}}},
      {"in EasyType mode no pass follows",
       nullptr,
       "c:\\windows\\sys|",
       {{"<c-bs>", "c:\\windows\\|"}}},
  };
  for (const Scenario& sc : scenarios) Run(sc);
}

// Names in any script: completion, Backspace, Ctrl+Backspace and undo take whole characters,
// never a part of one; case-free matching follows the locale for every script.
TEST_F(TypingTest, WholeCharactersInEveryScript) {
  aliases.lines = {"\u0437\u0430\u043F\u0443\u0441\u043A|a.exe", "\u8D77\u52D5|b.exe",
                   "rocket\U0001F600|c.exe", "Zo\u00EB|d.exe"};
  const Scenario scenarios[] = {
      {"Cyrillic completes case-free",
       nullptr,
       "|",
       {{"\u0417", "\u0437[\u0430\u043F\u0443\u0441\u043A]"},
        {"\u0410", "\u0437\u0430[\u043F\u0443\u0441\u043A]"},
        {"<bs>", "\u0437[\u0430\u043F\u0443\u0441\u043A]"},
        {"<bs>", "|"}}},
      {"Japanese", nullptr, "|", {{"\u8D77", "\u8D77[\u52D5]"}, {"<tab>", "\u8D77|"}}},
      {"an emoji is one character",
       [](TSettings& s) { s.Type.AdvancedBackspace = false; },
       "rocket\U0001F600|",
       {{"<bs>", "rocket|"}}},
      {"Latin-1 through the locale", nullptr, "|", {{"zO\u00CB", "Zo\u00EB|"}}},
      {"Ctrl+Backspace takes the last name whole",
       Mode(0),
       "c:\\\u8D77\u52D5\\\u0437\u0430\u043F\u0443\u0441\u043A|",
       {{"<c-bs>", "c:\\\u8D77\u52D5\\|"}, {"<c-bs>", "c:\\|"}}},
      {"Ctrl+Backspace on a name of one emoji", Mode(0), "\U0001F600|", {{"<c-bs>", "|"}}},
      {"undo gives the line before the character",
       Mode(0),
       "|",
       {{"\u0436\u0436", "\u0436\u0436|"}, {"<undo>", "\u0436|"}, {"<undo>", "|"}}},
  };
  for (const Scenario& sc : scenarios) Run(sc);
}

// A head beyond ASCII is compared with each line by the line's lowered form, which the locale
// makes once for the list's revision, not once a line at every keystroke.
TEST_F(TypingTest, TheLocaleLowersAListOnceARevision) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) {
    lines.push_back("\u0417\u0430\u043F\u0443\u0441\u043A" + std::to_string(i) + "|x.exe");
  }
  aliases.lines = lines;
  TypingModel model(platform, settings, Sources());
  const std::size_t before = platform.lowerCalls;
  for (const char* typed : {"\u0437", "\u0437\u0430", "\u0437\u0430\u043F"}) {
    const std::string head = typed;
    model.AfterEdit({head, head.size(), 0}, false);
    EXPECT_EQ(model.candidateCount(), 1000u) << head;
  }
  EXPECT_LT(platform.lowerCalls - before, 20u);
  // A change of the list is a new revision: lowered again, and the new line found.
  aliases.lines.push_back("\u0417\u0430\u0431\u0430\u0432\u0430|y.exe");
  model.SourcesChanged();
  model.AfterEdit({"\u0437\u0430", 4, 0}, false);
  EXPECT_EQ(model.candidateCount(), 1001u);
}

TEST_F(TypingTest, UndoRestoresEachStep) {
  // Each typed character takes a snapshot first, while a run of cuts and pastes takes one for the
  // whole run. The first character typed after such a run adds none: after a cut, "xy" leaves two
  // snapshots, ab[cd] and abx, so two undos lead back to the start. With nothing left to undo the
  // line stays as it is.
  const Scenario scenarios[] = {
      {"typing with EasyType off",
       Mode(0),
       "|",
       {{"abc", "abc|"}, {"<undo>", "ab|"}, {"<undo>", "a|"}, {"<undo>", "|"}, {"<undo>", "|"}}},
      {"typing with completion",
       nullptr,
       "|",
       {{"ca", "ca[lc]"}, {"<undo>", "c[alc]"}, {"<undo>", "|"}}},
      {"a paste and the next character are one step",
       Mode(0),
       "|",
       {{"ab<paste:XY>x", "abXYx|"}, {"<undo>", "ab|"}, {"<undo>", "a|"}}},
      {"several cuts and pastes in a row are one step",
       Mode(0),
       "ab[cd]",
       {{"<cut>", "ab|"},
        {"<paste:Z><paste:Q>", "abZQ|"},
        {"<undo>", "ab[cd]"},
        {"<undo>", "ab[cd]"}}},
      {"typing after a cut takes its own snapshot only from the second character",
       Mode(0),
       "ab[cd]",
       {{"<cut>xy", "abxy|"}, {"<undo>", "abx|"}, {"<undo>", "ab[cd]"}}},
      {"undo switched off",
       [](TSettings& s) {
         // With completion off as well, the expected lines show only what the keys themselves did.
         s.Type.EasyType = 0;
         s.Undo.UseUndo = false;
       },
       "|",
       {{"ab<paste:Z>", "abZ|"}, {"<undo>", "abZ|"}}},
  };
  for (const Scenario& sc : scenarios) Run(sc);
}

TEST_F(TypingTest, TabAndPassesTakeNoSnapshot) {
  TypingModel model(platform, settings, Sources());
  test::SimulatedField field;
  test::TypingDriver driver(model, field);
  driver.Keys("ca<tab><tab>");
  // Two snapshots for the two typed characters; neither the completion passes nor the two Tabs add
  // one, so undo never stops at a mere candidate.
  EXPECT_EQ(model.undoDepth(), 2u);
}

TEST_F(TypingTest, PutShowsTheHintForTheNewLine) {
  TypingModel model(platform, settings, Sources());
  test::SimulatedField field;
  test::TypingDriver driver(model, field);
  driver.Keys("ca");
  // The hint shows the whole candidate and not just the selected tail, and it follows the cycle.
  EXPECT_EQ(driver.hint, "calc");
  driver.Keys("<tab>");
  EXPECT_EQ(driver.hint, "calendar");

  TSettings noHint = settings;
  noHint.Hint.ShowHint = false;
  TypingModel quiet(platform, noHint, Sources());
  test::TypingDriver driver2(quiet, field);
  driver2.Keys("c");
  EXPECT_EQ(driver2.hint, "");
}

TEST_F(TypingTest, TabAfterAReloadOffersOnlyLinesStillThere) {
  // The candidates refer to the alias lines. A reload or a removal between the pass and Tab
  // takes lines away: the cycle goes on over what is still there and never reads a line that has
  // gone.
  using Lines = std::vector<std::string>;
  // One change to the alias lines made between the pass and Tab, with the line expected after Tab
  // and what the dropdown still offers for the same head.
  struct Case {
    const char* change;
    std::function<void(LineList&)> apply;
    const char* afterTab;
    Lines items;  // the dropdown's for the same head afterwards
  };
  // The candidates are tied to the lines themselves and not to their positions or texts. After a
  // reload even the unchanged calc line no longer counts, and "cab" is not offered because no pass
  // has run since. When the first line is removed, calendar survives its move and stays in the
  // dropdown, although this Tab lands on the bare head.
  const Case cases[] = {
      {"none", [](LineList&) {}, "ca[lendar]", {"calc", "calendar"}},
      // Every line of a reload is a new one, an unchanged text too.
      {"reloaded",
       [](LineList& l) {
         l = {"calc|calc.exe", "cab|x"};
       },
       "ca|",
       {}},
      {"last removed", [](LineList& l) { l.Erase(l.size() - 1); }, "ca|", {"calc"}},
      // calendar is still there, one place up.
      {"first removed", [](LineList& l) { l.Erase(0); }, "ca|", {"calendar"}},
  };
  for (const Case& c : cases) {
    // The cases alter the shared alias lines, so they are put back for each one.
    aliases.lines = {"calc|calc.exe", "calendar|outlook.exe|/c ipm.appointment"};
    TSettings local = settings;
    // Keeps history lines out of the candidates, so that the expected items come down to the
    // aliases.
    local.Type.History = false;
    TypingModel model(platform, local, Sources());
    test::SimulatedField field;
    test::TypingDriver driver(model, field);
    driver.Keys("ca");
    // An ASSERT, because the checks after it mean nothing unless the cycle stands on calc.
    ASSERT_EQ(test::FormatLine(field.state), "ca[lc]") << c.change;
    c.apply(aliases.lines);
    driver.Keys("<tab>");
    EXPECT_EQ(test::FormatLine(field.state), c.afterTab) << c.change;
    EXPECT_EQ(model.DropDownItems("ca", 2).Texts(), c.items) << c.change;
  }
}

TEST_F(TypingTest, APassAfterOneMoreCharacterFindsWhatARebuildFinds) {
  // The second pass may narrow the first one's candidates; whatever happened in between, it
  // must find exactly what a model that never saw the first line finds.
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    std::function<void(TypingModel&, TSettings&)> between;
  };
  const Case cases[] = {
      {"one more character", "k", "ka", nullptr},
      {"two more", "k", "kab", nullptr},
      {"same head", "ka", "ka", nullptr},
      {"another head", "ka", "kb", nullptr},
      {"shorter head", "kab", "ka", nullptr},
      {"history grew", "k", "ka",
       [this](TypingModel&, TSettings&) { history.push_back("kaz new"); }},
      {"aliases reloaded", "k", "ka",
       [this](TypingModel&, TSettings&) {
         aliases.lines = {"kay|x", "kab|y"};
       }},
      {"an alias renamed in place", "k", "ka",
       [this](TypingModel& m, TSettings&) {
         aliases.lines.Replace(3, "kaw|w");
         m.SourcesChanged();
       }},
      {"case turned on", "k", "ka", [](TypingModel&, TSettings& s) { s.Type.Case = true; }},
      {"space turned on", "k", "ka", [](TypingModel&, TSettings& s) { s.Type.Space = true; }},
      {"duplicates dropped", "k", "ka",
       [](TypingModel&, TSettings& s) { s.Type.DeleteDuplicates = true; }},
      {"a line ran", "k", "ka",
       [this](TypingModel& m, TSettings&) {
         m.KeepCandidates();
         history.push_back("kaq");
       }},
      {"non-ASCII head", "k", "k\u00e9", nullptr},
      {"non-ASCII head narrowed", "k\u00e9", "k\u00c9t", nullptr},
      {"Cyrillic head narrowed", "\u0437", "\u0417\u0430", nullptr},
  };
  for (const Case& c : cases) {
    aliases.lines = {"kab|x",     "kAc|y",      "ka|z",
                     "kbw|w",     "k\u00e9t|v", "\u0437\u0430\u043F\u0443\u0441\u043A|x",
                     "\u212Aab|k"};
    history = {"kab run", "kb", "KAB", "k\u00c9T", "\u0417\u0410\u041F\u0423\u0421\u041A.exe"};
    TSettings local = settings;
    CompletionSources sources = Sources();
    // Plug-in strings follow the whole line: they are made again for every pass.
    sources.pluginStrings = [](std::string_view line, std::vector<std::string>& out) {
      out.push_back(std::string(line) + "!");
    };
    TypingModel model(platform, local, sources);
    const std::string first = c.first, second = c.second;
    model.AfterEdit({first, first.size(), 0}, false);
    if (c.between) c.between(model, local);
    model.AfterEdit({second, second.size(), 0}, false);
    TypingModel fresh(platform, local, sources);
    fresh.AfterEdit({second, second.size(), 0}, false);
    EXPECT_EQ(model.candidates(), fresh.candidates()) << c.name;
  }
}

TEST_F(TypingTest, DropDownItems) {
  history = {"a", "b", "ca-history"};
  TSettings local = settings;
  // History is off as a source of completions, yet the empty line below still lists all of it.
  local.Type.History = false;
  TypingModel model(platform, local, Sources());
  // Empty line: the whole history, newest first, whatever the switches.
  EXPECT_EQ(model.DropDownItems("", 0).Texts(), (std::vector<std::string>{"ca-history", "b", "a"}));

  // The dropdown fills one list again and again: nothing of a fill stays for the next.
  CandidateList reused;
  // Filling the same list on each call would expose entries left over from the fill before.
  auto items = [&](std::string_view line, std::size_t caret) {
    model.DropDownItems(line, caret, reused);
    return reused.Texts();
  };

  // EasyType: a copy of the last pass's list, filtered by the head before the caret; the list
  // and the cycle stay as they were.
  test::SimulatedField field;
  test::TypingDriver driver(model, field);
  driver.Keys("ca");
  // A copy, so that it can be compared after the dropdown has been filled.
  const auto before = model.candidates();
  EXPECT_EQ(items("calc", 2), (std::vector<std::string>{"calc", "calendar"}));
  // The head is the text before the caret: at 2 it is "ca" and fits both aliases, at 4 it is
  // "calc" and rules out calendar.
  EXPECT_EQ(items("calc", 4), (std::vector<std::string>{"calc"}));
  EXPECT_EQ(model.candidates(), before);
  driver.Keys("<tab>");
  // Tab moves on from calc to calendar as if the dropdown had not been filled, so filling it
  // leaves the cycle's position alone.
  EXPECT_EQ(test::FormatLine(field.state), "ca[lendar]");

  // Other modes build afresh.
  local.Type.EasyType = 0;
  local.Type.History = true;
  // The match ignores case, and the aliases come before the history.
  EXPECT_EQ(items("Ca", 2), (std::vector<std::string>{"calc", "calendar", "ca-history"}));
  EXPECT_EQ(items("ww", 2), (std::vector<std::string>{"www."}));
  EXPECT_EQ(items("", 0), (std::vector<std::string>{"ca-history", "b", "a"}));
  EXPECT_TRUE(items("zz", 2).empty());
}

}  // namespace
}  // namespace kvx
