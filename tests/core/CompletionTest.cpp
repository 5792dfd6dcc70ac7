#include "easytype/Completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/Aliases.h"
#include "core/SystemAliases.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

using Strings = std::vector<std::string>;

class CompletionTest : public ::testing::Test {
 protected:
  CompletionTest() {
    settings.LoadFrom(IniFile(), true);
    aliases.lines = {"calc|calc.exe", "np|notepad.exe||||||Text editor", "|nameless.exe"};
    settings.SystemAliases.Add("iexplore", "c:\\ie\\iexplore.exe", "");
    platform.AddFolder("c:\\Windows");
    platform.AddFolder("c:\\WinAmp");
    platform.AddFolder("c:\\.svn");
    platform.PutFile("c:\\.profile", "");
    platform.PutFile("c:\\pagefile.sys", "");
    platform.Hide("c:\\pagefile.sys");
    sources.internalCommands = &internal;
    sources.aliases = &aliases;
    sources.systemAliases = &settings.SystemAliases;
    sources.history = &history;
    sources.pluginStrings = [this](std::string_view line, Strings& out) {
      pluginLines.emplace_back(line);
      out.push_back("plugfixed");
      out.push_back("plugET:" + std::string(line));
    };
  }

  Strings Build(std::string_view line, std::size_t caret) {
    Strings out;
    BuildCandidates(out, line, caret, sources, settings.Type, platform);
    return out;
  }

  TSettings settings;
  AliasList aliases;
  Strings internal = {"/about", "/help"};
  LineList history = {"a", "b", "/help", "c"};
  Strings pluginLines;
  CompletionSources sources;
  test::FakePlatform platform;
};

TEST_F(CompletionTest, SourcesComeInPriorityOrder) {
  EXPECT_EQ(Build("x c:\\zz", 5),
            (Strings{"/about", "/help", "calc", "np", "", "iexplore", "plugfixed",
                     "plugET:x c:\\zz", "x c:\\pagefile.sys", "x c:\\WinAmp", "x c:\\Windows",
                     "www.", "http://", "http://www.", "c", "/help", "b", "a"}));
  // Plug-ins see the whole line, not only the head before the caret.
  EXPECT_EQ(pluginLines, Strings{"x c:\\zz"});
}

TEST_F(CompletionTest, SwitchesAndTheirEffects) {
  TSettingsType& t = settings.Type;
  t.Internal = t.Alias = t.SysAlias = t.Plugins = t.Path = t.History = false;
  EXPECT_EQ(Build("c:\\", 3), (Strings{"www.", "http://", "http://www."}));

  t.Alias = true;
  t.Space = true;
  EXPECT_EQ(Build("", 0), (Strings{"calc ", "np ", " ", "www.", "http://", "http://www."}));

  // Duplicates go, the first of equal candidates stays; the target's earlier entries are not
  // part of this build.
  t = TSettingsType{};
  t.Internal = t.History = t.DeleteDuplicates = true;
  Strings out{""};
  history = {"www.", "/help", "/help", "x"};
  BuildCandidates(out, "", 0, sources, t, platform);
  EXPECT_EQ(out, (Strings{"", "/about", "/help", "www.", "http://", "http://www.", "x"}));
  Strings fresh;
  internal = {"x", "x"};
  BuildCandidates(fresh, "", 0, sources, t, platform);
  EXPECT_EQ(fresh, (Strings{"x", "www.", "http://", "http://www.", "/help"}));
}

TEST_F(CompletionTest, FolderEntriesFromTheDrivePathBeforeTheCaret) {
  settings.Type = TSettingsType{};
  settings.Type.Path = true;
  const Strings web = {"www.", "http://", "http://www."};
  auto folderPart = [&](std::string_view line, std::size_t caret) {
    Strings all = Build(line, caret);
    return Strings(all.begin(), all.end() - 3);
  };
  platform.AddFolder("b:\\x");
  platform.PutFile("b:\\xylo.txt", "");
  platform.AddFolder("e:\\");
  platform.AddFolder("d:\\disc");
  platform.notReadyDrives.insert("d:");

  struct Case {
    const char* line;
    std::size_t caret;
    Strings expect;
  };
  const Case cases[] = {
      // Lead part kept; hidden entries offered, names starting with "." never; no trailing "\".
      {"notepad c:\\win",
       14,
       {"notepad c:\\pagefile.sys", "notepad c:\\WinAmp", "notepad c:\\Windows"}},
      // The head is cut at the caret: the folder listed is the one before it.
      {"c:\\windows", 4, {"c:\\pagefile.sys", "c:\\WinAmp", "c:\\Windows"}},
      {"c:\\windows\\", 11, {}},
      // The last ":\" names the drive.
      {"c:\\a\\b:\\x", 9, {"c:\\a\\b:\\x", "c:\\a\\b:\\xylo.txt"}},
      // No drive path, a drive that is missing or not ready, a folder that is missing.
      {"notepad", 7, {}},
      {":\\x", 3, {}},
      {"d:\\", 3, {}},
      {"q:\\", 3, {}},
      {"e:\\", 3, {}},
      {"c:\\nope\\", 8, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(folderPart(c.line, c.caret), c.expect) << c.line;
}

TEST_F(CompletionTest, FilterKeepsOnlyMatchesInTheSameOrder) {
  settings.Type.DeleteDuplicates = true;
  history = {"Calc", "calc", "c:\\Windows"};
  // Lines without a name, and the names with a blank after them, take part too.
  aliases.lines.push_back("no bar at all");
  for (const bool space : {false, true})
    for (const char* line : {"c", "C", "ca", "c:\\w", "/h", "", "zz", " ", "n", "|"}) {
      settings.Type.Space = space;
      const std::size_t n = std::string_view(line).size();
      Strings all = Build(line, n);
      Strings expect;
      for (const auto& cand : all) {
        if (PrefixMatch(platform, cand, line, n, false)) expect.push_back(cand);
      }
      PrefixMatcher matcher(platform, line, n, false);
      Strings filtered;
      BuildCandidates(filtered, line, n, sources, settings.Type, platform, &matcher);
      EXPECT_EQ(filtered, expect) << line << " space " << space;
      // The list that refers to the lines holds the same texts.
      CandidateList refs;
      BuildCandidates(refs, line, n, sources, settings.Type, platform, &matcher);
      EXPECT_EQ(refs.Texts(), expect) << line << " space " << space;
    }
}

TEST(CandidateListTest, RunsOfPlacesReadTheirLinesInOrder) {
  // Lines of a list at places one apart, up or down, make runs; own texts and the lines of short
  // string lists (copied) sit between them. Every candidate reads its text, in order and one by
  // one.
  LineList lines = {"l0|x", "l1|x", "l2|x", "l3|x", "l4|x", "l5|x", "l6|x", "l7|x"};
  const LineList other = {"o0", "o1"};
  Strings strings = {"s0", "s1"};
  CandidateList list;
  list.AddText("own a");
  for (std::size_t i : {0, 1, 2}) list.AddLine(lines, i, LinePart::BeforeBar);
  for (std::size_t i : {5, 4, 3}) list.AddLine(lines, i, LinePart::Whole);
  list.AddText("own b");
  list.AddText("own c");
  list.AddLine(lines, 7, LinePart::BeforeBar);
  list.AddLine(lines, 7, LinePart::BeforeBar);
  list.AddLine(lines, 6, LinePart::BeforeBar);
  list.AddLine(other, 1, LinePart::Whole);
  list.AddLine(other, 0, LinePart::Whole);
  list.AddLine(strings, 1, 1);
  strings[1] = "changed";
  const Strings expect = {"own a", "l0", "l1", "l2", "l5|x", "l4|x", "l3|x", "own b",
                          "own c", "l7", "l7", "l6", "o1",   "o0",   "s"};
  EXPECT_EQ(list.Texts(), expect);
  ASSERT_EQ(list.size(), expect.size());
  for (std::size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(list.At(i), expect[i]) << i;

  // A line erased in the middle of a run leaves the rest of it readable.
  lines.Erase(4);
  Strings after = expect;
  after.erase(after.begin() + 5);
  EXPECT_EQ(list.Texts(), after);
  EXPECT_EQ(list.At(5), std::nullopt);
  list.KeepIf([](std::string_view text) { return text.starts_with("l"); });
  EXPECT_EQ(list.Texts(), (Strings{"l0", "l1", "l2", "l5|x", "l3|x", "l7", "l7", "l6"}));
}

TEST(CandidateListTest, PinnedTextsOutliveTheirLines) {
  LineList source = {"calc", "calendar", "a long line that lives on the heap"};
  CandidateList list;
  for (std::size_t i = 0; i < source.size(); ++i) list.AddLine(source, i, LinePart::Whole);
  list.AddText("own text");
  list.Pin();
  source.MoveToTop(1);
  source.clear();
  EXPECT_EQ(list.Texts(),
            (Strings{"calc", "calendar", "a long line that lives on the heap", "own text"}));
}

TEST(PrefixMatch, ComparesTheFirstNCharacters) {
  test::FakePlatform p;
  struct Case {
    const char* candidate;
    const char* line;
    std::size_t n;
    bool caseSensitive;
    bool match;
  };
  const Case cases[] = {
      {"calc", "ca", 2, false, true},
      {"calc", "CA", 2, false, true},
      {"Calc", "ca", 2, true, false},
      {"calc", "calx", 3, false, true},  // only the first n count
      {"ca", "cal", 3, false, false},    // shorter than the typed head
      {"ca", "ca", 5, false, true},      // both shorter than n: all they have
      {"anything", "", 0, false, true},
      // Beyond ASCII through the locale, character by character; n counts bytes.
      {"\u00C9t\u00C9", "\u00E9t\u00E9", 5, false, true},
      {"\u00C9t\u00C9", "\u00E9t\u00E9", 5, true, false},
      {"a\u00C9z", "A\u00E9y", 3, false, true},
      {"a\u00C9z", "A\u00E9y", 4, false, false},
      {"\u0417\u0410\u041F\u0423\u0421\u041A.exe", "\u0437\u0430\u043F", 6, false, true},
      {"\u0437\u0430\u043F", "\u0417\u0410\u041F\u0423", 8, false, false},
      {"\u8D77\u52D5.exe", "\u8D77", 3, false, true},
      {"\u8D77\u52D5.exe", "\u8D77", 3, true, true},
      {"rocket\U0001F600.exe", "ROCKET\U0001F600", 10, false, true},
      {"rocket\U0001F601.exe", "ROCKET\U0001F600", 10, false, false},
      {"[", "{", 1, false, false},  // no ASCII folding beyond letters
      {"@", "`", 1, false, false},
      {"cAlC", "CaL", 3, false, true},
      {"Z", "z", 1, false, true},
      {"cab", "ca", 5, false, false},  // longer than a head shorter than n
      {"cab", "ca", 5, true, false},
      {"ca", "cal", 3, true, false},
      {"\u00E9", "\u00C9", 5, false, true},  // both shorter than n, through the locale
      {"\u00E9t", "\u00C9", 5, false, false},
      // Beyond ASCII in the candidate only: the locale lowers it to no ASCII letter, except the
      // Kelvin sign, three bytes that lower to one.
      {"\u00C9", "e", 1, false, false},
      {"\u00C9", "\u00C9", 2, false, true},
      {"c\u00C9", "ce", 2, false, false},
      {"ca\u00C9", "CA", 2, false, true},  // after the first n
      {"\u00C9t", "\u00C9T", 3, true, false},
      {"\u00C9t", "\u00C9t", 3, true, true},
      {"\u00E9t", "\u00C9t", 3, true, false},
      {"\u212Aab", "kab", 3, false, true},
      {"\u212Aab", "KA", 2, false, true},
      {"\u212A", "k", 5, false, true},
      {"k", "\u212A", 3, false, true},
      {"\u212Aab", "kab", 3, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrefixMatch(p, c.candidate, c.line, c.n, c.caseSensitive), c.match)
        << c.candidate << " / " << c.line << " / " << c.n;
  }
}

}  // namespace
}  // namespace kvx
