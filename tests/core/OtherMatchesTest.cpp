#include "easytype/OtherMatches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UseCounts.h"
#include "easytype/TypingModel.h"
#include "support/CompletionData.h"

namespace kvx {
namespace {

using Strings = std::vector<std::string>;
constexpr std::int64_t kDay = 24 * 60 * 60;

// A line run after a typed text, `daysAgo` days before the list is asked for.
struct Use {
  const char* typed;
  const char* line;
  int daysAgo = 0;
};

class OtherMatchesTest : public ::testing::Test, protected test::CompletionData {
 protected:
  OtherMatchesTest() {
    settings.Type.Internal = settings.Type.SysAlias = settings.Type.Path = false;
  }
  CompletionSources WithUse() {
    CompletionSources s = Sources();
    s.useCounts = &use;
    return s;
  }
  // Alt+Down after typing the text: the prefix matches, then the rest.
  static Strings DropDown(TypingModel& model, const std::string& typed) {
    model.AfterEdit({typed, typed.size(), 0}, false);
    return model.DropDownItems(typed, typed.size()).Texts();
  }
  Strings DropDown(const std::string& typed) {
    TypingModel model(platform, settings, WithUse());
    return DropDown(model, typed);
  }
  void Record(const std::vector<Use>& runs) {
    const std::int64_t today = platform.now;
    for (const Use& r : runs) use.Record(platform, r.typed, r.line, today - r.daysAgo * kDay);
  }
  UseCounts use;
};

// The rules of the list as one table: the names (aliases, in file order), what ran before, what
// is typed, and the dropdown's lines.
TEST_F(OtherMatchesTest, KindsOfMatchThenUseThenTheCloserMatch) {
  struct Case {
    const char* what;
    Strings names;
    std::vector<Use> runs;
    std::string typed;
    Strings list;
    bool caseSensitive = false;
  };
  const Case cases[] = {
      {"a later word's start",
       {"Report Builder", "Bill", "Rebuild"},
       {},
       "builder",
       {"Report Builder"}},
      {"word starts after punctuation and at capitals",
       {"my-report_builder.exe", "ReportBuilder"},
       {},
       "builder",
       {"ReportBuilder", "my-report_builder.exe"}},
      {"initials, at every word start",
       {"Zoom Tool", "Zucchetti", "Zeta Common Tool", "zct.exe"},
       {},
       "zct",
       {"zct.exe", "Zeta Common Tool", "Zucchetti"}},
      {"initials of small words and of capitals",
       {"visual studio code", "VisualStudioCode"},
       {},
       "vsc",
       {"VisualStudioCode", "visual studio code"}},
      {"starts of words in a row, and several typed words",
       {"Visual Studio Code", "Vis Tool"},
       {},
       "stu co",
       {"Visual Studio Code"}},
      {"letters in order, the closer first",
       {"table of contents", "tabcontents", "toc"},
       {},
       "tbc",
       {"tabcontents", "table of contents"}},
      {"a word start before spanning more words",
       {"Tiny Old Owl Lamp", "Power Tool"},
       {},
       "tool",
       {"Power Tool", "Tiny Old Owl Lamp"}},
      {"use never lifts letters in order above a word start",
       {"Tomato Pool", "Power Tool"},
       {{"x", "Tomato Pool"}, {"x", "Tomato Pool"}, {"x", "Tomato Pool"}},
       "tool",
       {"Power Tool", "Tomato Pool"}},
      {"the name typed exactly before a prefix, whatever the use",
       {"notepad++", "notepad"},
       {{"n", "notepad++"}, {"n", "notepad++"}},
       "notepad",
       {"notepad", "notepad++"}},
      {"prefix matches by use",
       {"note", "notepad", "notes"},
       {{"x", "notes"}},
       "no",
       {"notes", "note", "notepad"}},
      {"ties broken by use",
       {"Report Bundle", "Report Builder"},
       {{"x", "Report Builder"}},
       "bu",
       {"Report Builder", "Report Bundle"}},
      {"and by the shorter without",
       {"Report Builder", "Report Bundle"},
       {},
       "bu",
       {"Report Bundle", "Report Builder"}},
      {"a recent use before older ones that have faded",
       {"Report Builder", "Report Bundle"},
       {{"x", "Report Builder", 56},
        {"x", "Report Builder", 56},
        {"x", "Report Builder", 56},
        {"x", "Report Bundle", 1}},
       "bu",
       {"Report Bundle", "Report Builder"}},
      {"what was chosen after the typed text before what ran more",
       {"notepad", "notes"},
       {{"notep", "notepad"}, {"notep", "notepad"}, {"notep", "notepad"}, {"no", "notes"}},
       "no",
       {"notes", "notepad"}},
      {"case-free by the locale's lower case",
       {"Gr\u00F6\u00DFe \u00C4ndern", "BUILDER Tool"},
       {},
       "\u00E4nd",
       {"Gr\u00F6\u00DFe \u00C4ndern"}},
      {"word starts in every script",
       {"\u0417\u0430\u043F\u0443\u0441\u043A \u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C",
        "\u8D77\u52D5 \u6771\u4EAC"},
       {},
       "\u0437\u043F",
       {"\u0417\u0430\u043F\u0443\u0441\u043A \u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C"}},
      {"letters in order are whole characters",
       {"\u8D77\u52D5\u6771\u4EAC", "\u0400\u047F"},
       {},
       "\u52D5\u4EAC",
       {"\u8D77\u52D5\u6771\u4EAC"}},
      {"no character matches the tail of another", {"\u0430\u047F"}, {}, "\u043F", {}},
      {"case-free, either way", {"Report BUILDER"}, {}, "builder", {"Report BUILDER"}},
      {"case-sensitive: the typed letters' case counts",
       {"Report Builder", "Report BUILDER"},
       {},
       "Builder",
       {"Report Builder"},
       true},
      {"nothing but the typed letters in another order", {"Lowercase"}, {}, "cl", {}},
  };
  for (const Case& c : cases) {
    aliases.lines.clear();
    for (const std::string& name : c.names) aliases.lines.push_back(name + "|x.exe");
    use.Clear();
    Record(c.runs);
    settings.Type.Case = c.caseSensitive;
    EXPECT_EQ(DropDown(c.typed), c.list) << c.what;
  }
}

TEST_F(OtherMatchesTest, EverySourceTakesPartAndEqualTextsShowOnce) {
  settings.Type.Internal = settings.Type.SysAlias = true;
  internalCommands = {"/rebuild"};
  aliases.lines = {"Report Builder|x.exe"};
  settings.SystemAliases.Add("builder.exe", "c:\\b\\builder.exe", "");
  settings.SystemAliases.Add("mybuilder.exe", "c:\\b\\mybuilder.exe", "");
  history = {"Report Builder", "run the builder"};
  CompletionSources s = Sources();
  s.pluginStrings = [](std::string_view line, Strings& out) {
    out.push_back("Plugin Builder");
    out.push_back(std::string(line));  // a prefix match of its own
  };
  TypingModel model(platform, settings, s);
  EXPECT_EQ(DropDown(model, "build"),
            (Strings{"build", "builder.exe", "Report Builder", "Plugin Builder", "run the builder",
                     "/rebuild", "mybuilder.exe"}));
  // Each source has its own switch.
  settings.Type.Alias = settings.Type.Plugins = settings.Type.History = false;
  EXPECT_EQ(DropDown(model, "build"), (Strings{"builder.exe", "/rebuild", "mybuilder.exe"}));
  settings.Type.OtherMatches = false;
  EXPECT_EQ(DropDown(model, "build"), (Strings{"builder.exe"}));
}

// Typing that matches nothing by its start opens the list; inline completion is left as it was.
TEST_F(OtherMatchesTest, TypingOpensTheListWhenNothingMatchesByTheStart) {
  aliases.lines = {"Report Builder|x.exe", "buy|y.exe", "rebuild|z.exe"};
  TypingModel model(platform, settings, Sources());
  struct Case {
    const char* what;
    const char* line;
    std::size_t caret;
    OtherList others;
    Strings list;
  };
  const Case cases[] = {
      {"a later word", "builder", 7, OtherList::Show, {"Report Builder"}},
      {"letters in order too", "bld", 3, OtherList::Show, {"rebuild", "Report Builder"}},
      {"a prefix match completes instead", "bu", 2, OtherList::Close, {}},
      {"one letter is too few", "x", 1, OtherList::Close, {}},
      {"typing inside the line", "builderx", 7, OtherList::Close, {}},
      {"a drive path is the folders'", "c:\\bld", 6, OtherList::Close, {}},
      {"nothing found", "qqq", 3, OtherList::Close, {}},
  };
  for (const Case& c : cases) {
    model.SourcesChanged();
    const TypingReaction r = model.AfterEdit({c.line, c.caret, 0}, false);
    EXPECT_EQ(r.others, c.others) << c.what;
    if (c.others == OtherList::Show) {
      EXPECT_EQ(model.otherMatches().Texts(), c.list) << c.what;
    }
  }
  // Inline completion is what it was: the first alias by its start.
  const TypingReaction completed = model.AfterEdit({"bu", 2, 0}, false);
  ASSERT_TRUE(completed.state);
  EXPECT_EQ(completed.state->text, "buy");

  // Off by its setting, and in the other modes.
  settings.Type.OtherMatches = false;
  EXPECT_EQ(model.AfterEdit({"builder", 7, 0}, false).others, OtherList::Close);
  settings.Type.OtherMatches = true;
  settings.Type.EasyType = 2;
  EXPECT_NE(model.AfterEdit({"builder", 7, 0}, false).others, OtherList::Show);
}

// What was typed before a line ran: the head a completion or a list put the line there for.
TEST_F(OtherMatchesTest, TheTypedTextOfTheLineThatRuns) {
  aliases.lines = {"notepad|n.exe", "Report Builder|x.exe"};
  TypingModel model(platform, settings, Sources());
  model.AfterEdit({"no", 2, 0}, false);
  EXPECT_EQ(model.TypedFor("notepad"), "no");
  // Asked once: the next line is its own.
  EXPECT_EQ(model.TypedFor("notepad"), "notepad");
  model.AfterEdit({"no", 2, 0}, false);
  EXPECT_EQ(model.TypedFor("notepad readme.txt"), "notepad readme.txt");
  model.Offered("Report Builder", "builder");
  EXPECT_EQ(model.TypedFor("Report Builder"), "builder");
}

}  // namespace
}  // namespace kvx
