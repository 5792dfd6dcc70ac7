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

TEST(CandidateListTest, RefersToLinesAndNeverReadsOneThatChanged) {
  // Long lines live on the heap, short ones inside the list's own storage: both kinds move.
  Strings source = {"a long line that lives on the heap|x", "short",
                    "another long line on the heap"};
  CandidateList list;
  list.AddLine(source, 0, 4);
  list.AddLine(source, 1, 5);
  list.AddText("own text");
  list.AddLine(source, 2, source[2].size());
  EXPECT_EQ(list.Texts(), (Strings{"a lo", "short", "own text", "another long line on the heap"}));

  struct Case {
    const char* change;
    std::function<void(Strings&)> apply;
    Strings after;
  };
  const std::string heap = "another long line on the heap";
  const Case cases[] = {
      {"nothing", [](Strings&) {}, {"a lo", "short", heap, "own text"}},
      {"first erased", [](Strings& s) { s.erase(s.begin()); }, {"own text"}},
      {"reloaded", [](Strings& s) { s = Strings(s); }, {"own text"}},
      {"shortened", [](Strings& s) { s[2].resize(3); }, {"a lo", "short", "own text"}},
      // Moved to new storage: a text on the heap moves with its line and stays readable.
      {"grown", [](Strings& s) { s.resize(1000); }, {"a lo", heap, "own text"}},
      {"cleared", [](Strings& s) { s.clear(); }, {"own text"}},
  };
  for (const Case& c : cases) {
    Strings changed = source;
    CandidateList refs;
    for (std::size_t i = 0; i < changed.size(); ++i) {
      refs.AddLine(changed, i, i == 0 ? 4 : changed[i].size());
    }
    refs.AddText("own text");
    CandidateList copy;
    copy.AddMatching(refs, 0, refs.size(), 0, [](std::string_view) { return true; });
    refs.Clear();  // the copy keeps its own texts
    c.apply(changed);
    EXPECT_EQ(copy.Texts(), c.after) << c.change;
  }
}

TEST(CandidateListTest, LinesOfMoreSourcesThanItCanReferToAreCopied) {
  std::vector<Strings> sources(300);
  CandidateList list;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    sources[i] = {"line " + std::to_string(i)};
    list.AddLine(sources[i], 0, sources[i][0].size());
  }
  CandidateList copy;
  copy.AddMatching(list, 0, list.size(), 0, [](std::string_view) { return true; });
  for (Strings& s : sources) s[0] += " changed";
  // The first 255 sources are referred to and read as gone; the rest were copied.
  for (const CandidateList* l : {&list, &copy}) {
    ASSERT_EQ(l->size(), 300u);
    for (std::size_t i = 0; i < 300; ++i) {
      EXPECT_EQ(l->At(i), i < 255 ? std::nullopt
                                  : std::optional<std::string_view>("line " + std::to_string(i)))
          << i;
    }
  }
}

TEST(CandidateListTest, PinnedTextsOutliveTheirLines) {
  Strings source = {"calc", "calendar", "a long line that lives on the heap"};
  CandidateList list;
  for (std::size_t i = 0; i < source.size(); ++i) list.AddLine(source, i, source[i].size());
  list.AddText("own text");
  list.Pin();
  // A move to the top swaps short lines in place, where a reference would read the other text.
  std::rotate(source.begin(), source.begin() + 1, source.begin() + 2);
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
      {"\xC9t\xC9", "\xE9t\xE9", 3, false, true},  // beyond ASCII through the locale
      {"\xC9t\xC9", "\xE9t\xE9", 3, true, false},
      {"a\xC9z", "A\xE9y", 2, false, true},
      {"a\xC9z", "A\xE9y", 3, false, false},
      {"[", "{", 1, false, false},  // no ASCII folding beyond letters
      {"@", "`", 1, false, false},
      {"cAlC", "CaL", 3, false, true},
      {"Z", "z", 1, false, true},
      {"cab", "ca", 5, false, false},  // longer than a head shorter than n
      {"cab", "ca", 5, true, false},
      {"ca", "cal", 3, true, false},
      // Beyond ASCII in the candidate only: the locale lowers it to no ASCII letter.
      {"\xC9", "e", 1, false, false},
      {"\xC9", "\xC9", 1, false, true},
      {"c\xC9", "ce", 2, false, false},
      {"ca\xC9", "CA", 2, false, true},  // after the first n
      {"\xC9t", "\xC9T", 2, true, false},
      {"\xC9t", "\xC9t", 2, true, true},
      {"\xE9t", "\xC9t", 2, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrefixMatch(p, c.candidate, c.line, c.n, c.caseSensitive), c.match)
        << c.candidate << " / " << c.line << " / " << c.n;
  }
}

}  // namespace
}  // namespace kvx
