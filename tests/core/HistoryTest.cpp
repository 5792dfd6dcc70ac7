#include "core/History.h"

#include <gtest/gtest.h>

#include "support/CoreFixture.h"

namespace kvx {
namespace {

using Lines = std::vector<std::string>;

class HistoryTest : public ::testing::Test, public test::CoreFixture {
 protected:
  HistoryList& h = core.history;
  void Add(const std::string& text) { h.Add(platform, core.settings, core.historyPath, text); }
};

TEST_F(HistoryTest, AddRemovesDuplicatesAndKeepsTheMaximum) {
  struct Case {
    Lines before;
    int max;
    const char* added;
    Lines after;
  };
  const Case cases[] = {
      {{"a", "b", "c"}, 3, "d", {"b", "c", "d"}},
      {{"a", "b", "c"}, 3, "c", {"a", "b", "c"}},
      {{"a", "b", "c"}, 3, "a", {"b", "c", "a"}},
      {{"a", "b", "c"}, 0, "d", {"a", "b", "c", "d"}},
      {{"a", "b", "c", "d"}, 2, "e", {"b", "c", "d", "e"}},  // a lowered maximum drops one only
      {{"a", "A"}, 0, "a", {"A", "a"}},                      // letter case counts
      {{}, 1, "x\r\ny\nz", {"x  y z"}},                      // line breaks become blanks
      {{"a"}, 0, "", {"a", ""}},
  };
  for (const Case& c : cases) {
    h.entries = c.before;
    core.settings.History.MaxHistory = c.max;
    Add(c.added);
    EXPECT_EQ(h.entries, c.after) << c.added;
    EXPECT_EQ(h.cursor, h.Count());
    // The file holds exactly the list, and reading it back gives the list.
    std::string expected;
    for (const auto& e : c.after) expected += e + "\r\n";
    EXPECT_EQ(HistoryFile(), expected);
  }
}

// Saves here and another program's edits in turn: each save compares with what was written last.
TEST_F(HistoryTest, OwnSavesAndOutsideEditsInTurnKeepBoth) {
  core.settings.History.MaxHistory = 0;
  platform.PutFile(core.historyPath, "a\r\nb\r\n");
  ASSERT_TRUE(h.Load(platform, core.historyPath));
  Add("a");  // moves to the end
  EXPECT_EQ(HistoryFile(), "b\r\na\r\n");
  platform.PutFile(core.historyPath, "b\r\na\r\nt\r\n");
  Add("c");
  EXPECT_EQ(HistoryFile(), "b\r\na\r\nt\r\nc\r\n");
  Add("b");
  EXPECT_EQ(HistoryFile(), "a\r\nt\r\nc\r\nb\r\n");
  platform.PutFile(core.historyPath, "c\r\nb\r\n");
  Add("a");
  EXPECT_EQ(HistoryFile(), "c\r\nb\r\na\r\n");
  EXPECT_EQ(h.entries, (Lines{"c", "b", "a"}));
}

TEST_F(HistoryTest, LoadCreatesAMissingFileAndKeepsTheListOnErrors) {
  h.entries = {"kept"};
  EXPECT_TRUE(h.Load(platform, core.historyPath));
  EXPECT_EQ(HistoryFile(), "kept\r\n");
  platform.PutFile(core.historyPath, "one\rtwo\n\nthree\r\n");
  EXPECT_TRUE(h.Load(platform, core.historyPath));
  EXPECT_EQ(h.entries, (Lines{"one", "two", "", "three"}));
  EXPECT_EQ(h.cursor, 4);
  // Changed, then locked by another program.
  platform.PutFile(core.historyPath, "four\r\n");
  platform.unreadable.insert(test::FakePlatform::Normalise(core.historyPath));
  EXPECT_FALSE(h.Load(platform, core.historyPath));
  EXPECT_EQ(h.entries.size(), 4u);
  EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_F(HistoryTest, WritesAreNotReadBackButALoadReads) {
  h.entries = {"a", "b"};
  ASSERT_TRUE(h.Save(platform, core.historyPath));
  const std::size_t reads = platform.reads;
  // What was just written is what reading it back would give: it is kept, not read again.
  Add("c");
  EXPECT_EQ(h.RemoveEntries(platform, core.historyPath, "a"), "b");
  EXPECT_EQ(platform.reads, reads);
  EXPECT_EQ(h.entries, (Lines{"b", "c"}));
  EXPECT_EQ(HistoryFile(), "b\r\nc\r\n");
  // A load always reads: a change by someone else, or one only in memory, gives way to the file.
  platform.PutFile(core.historyPath, "x\r\n");
  h.entries.push_back("memory only");
  EXPECT_TRUE(h.Load(platform, core.historyPath));
  EXPECT_EQ(h.entries, (Lines{"x"}));
  EXPECT_EQ(platform.reads, reads + 1);
  // A write that fails keeps the list and reads nothing.
  platform.unwritable.insert(test::FakePlatform::Normalise(core.historyPath));
  Add("y");
  EXPECT_EQ(h.entries, (Lines{"x", "y"}));
  EXPECT_EQ(platform.reads, reads + 1);
}

TEST_F(HistoryTest, ASaveOfWhatTheFileAlreadyHoldsWritesNothing) {
  platform.PutFile(core.historyPath, "a\r\nb\r\n");
  ASSERT_TRUE(h.Load(platform, core.historyPath));
  std::size_t writes = platform.writes;
  // At exit, after nothing was run.
  ASSERT_TRUE(h.Save(platform, core.historyPath));
  EXPECT_EQ(platform.writes, writes);
  Add("c");
  EXPECT_EQ(platform.writes, ++writes);
  ASSERT_TRUE(h.Save(platform, core.historyPath));
  EXPECT_EQ(platform.writes, writes);
  // Changed by another program, with nothing run since: the file is left as it is, and the
  // entries become its lines.
  platform.PutFile(core.historyPath, "x\r\n");
  ASSERT_TRUE(h.Save(platform, core.historyPath));
  EXPECT_EQ(platform.writes, writes);
  EXPECT_EQ(HistoryFile(), "x\r\n");
  EXPECT_EQ(h.entries, (Lines{"x"}));
  // Read with other line breaks: written once in the joined form.
  platform.PutFile(core.historyPath, "a\nb\n");
  ASSERT_TRUE(h.Load(platform, core.historyPath));
  writes = platform.writes;
  ASSERT_TRUE(h.Save(platform, core.historyPath));
  ASSERT_TRUE(h.Save(platform, core.historyPath));
  EXPECT_EQ(platform.writes, writes + 1);
  EXPECT_EQ(HistoryFile(), "a\r\nb\r\n");
}

TEST_F(HistoryTest, ALineRunIsAddedToWhatAnotherProgramWroteMeanwhile) {
  platform.PutFile(core.historyPath, "a\r\nb\r\nc\r\n");
  ASSERT_TRUE(h.Load(platform, core.historyPath));
  core.settings.History.MaxHistory = 3;
  platform.PutFile(core.historyPath, "a\r\nc\r\nx\r\n");
  Add("b");
  EXPECT_EQ(HistoryFile(), "c\r\nx\r\nb\r\n");
  EXPECT_EQ(h.entries, (Lines{"c", "x", "b"}));
  platform.PutFile(core.historyPath, "c\r\nx\r\nb\r\ny\r\n");
  EXPECT_EQ(h.RemoveEntries(platform, core.historyPath, "x"), "c");
  EXPECT_EQ(HistoryFile(), "c\r\nb\r\ny\r\n");
}

TEST_F(HistoryTest, ASaveAskedForSoonKeepsTheLinesUntilItComes) {
  int asked = 0;
  h.saveSoon = [&] { ++asked; };
  platform.PutFile(core.historyPath, "a\r\n");
  ASSERT_TRUE(h.Load(platform, core.historyPath));
  const std::size_t writes = platform.writes;
  Add("b");
  Add("c");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(platform.writes, writes);
  EXPECT_TRUE(h.SavePending());
  EXPECT_EQ(h.cursor, 3);
  // A reread before the save, of the file as it was and as another program left it.
  ASSERT_TRUE(h.Load(platform, core.historyPath));
  EXPECT_EQ(h.entries, (Lines{"a", "b", "c"}));
  platform.PutFile(core.historyPath, "a\r\nx\r\n");
  ASSERT_TRUE(h.Load(platform, core.historyPath));
  EXPECT_EQ(h.entries, (Lines{"a", "x", "b", "c"}));
  ASSERT_TRUE(h.Save(platform, core.historyPath));
  EXPECT_FALSE(h.SavePending());
  EXPECT_EQ(HistoryFile(), "a\r\nx\r\nb\r\nc\r\n");
}

TEST_F(HistoryTest, OlderAndNewerWalkTheList) {
  h.entries = {"a", "b", "c"};
  h.ResetCursor();
  EXPECT_EQ(h.Older(true), std::nullopt);  // Shift mode stops scrolling
  EXPECT_EQ(h.Older(false), "c");
  EXPECT_EQ(h.Older(false), "b");
  EXPECT_EQ(h.Older(false), "a");
  EXPECT_EQ(h.Older(false), std::nullopt);
  EXPECT_EQ(h.Newer(true), std::nullopt);
  EXPECT_EQ(h.Newer(false), "b");
  EXPECT_EQ(h.Newer(false), "c");
  EXPECT_EQ(h.Newer(false), "");  // past the newest: the console empties once
  EXPECT_EQ(h.Newer(false), std::nullopt);
  h.entries.clear();
  h.ResetCursor();
  EXPECT_EQ(h.Older(false), std::nullopt);
  EXPECT_EQ(h.Newer(false), std::nullopt);
}

TEST_F(HistoryTest, RemoveEntriesShowsThePrecedingEntry) {
  struct Case {
    Lines before;
    const char* text;
    Lines after;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {{"a", "b", "c"}, " b ", {"a", "c"}, "a"},
      {{"a", "b", "c"}, "a", {"b", "c"}, "b"},  // the first: the new first entry
      {{"a", "b", "c"}, "c", {"a", "b"}, "b"},
      {{"a"}, "a", {}, ""},
      {{"a", "b"}, "x", {"a", "b"}, std::nullopt},
      {{"a", "b"}, "  ", {"a", "b"}, std::nullopt},
  };
  for (const Case& c : cases) {
    h.entries = c.before;
    EXPECT_EQ(h.RemoveEntries(platform, core.historyPath, c.text), c.shown) << c.text;
    EXPECT_EQ(h.entries, c.after) << c.text;
  }
  h.entries = {"a"};
  h.Clear(platform, core.historyPath);
  EXPECT_TRUE(h.entries.empty());
  EXPECT_EQ(HistoryFile(), "");
}

TEST_F(HistoryTest, RecordingRules) {
  auto& s = core.settings.History;
  struct Case {
    const char* aliasLine;
    const char* params;
    bool saveAlias, saveParamAlias;
    const char* recorded;  // nullptr: nothing
  };
  const Case cases[] = {
      {"np|n.exe||||1", "", false, false, nullptr},  // "1" does not record a bare alias
      {"np|n.exe||||1", "x y", false, false, "np x y"},
      {"np|n.exe||||2", "x", true, true, nullptr},
      {"np|n.exe||||2", "", true, true, nullptr},
      {"np|n.exe", "x", false, true, "np x"},
      {"np|n.exe", "x", true, false, "np"},
      {"np|n.exe", "", true, true, "np"},
      {"np|n.exe", "", false, true, nullptr},
      {"Np|n.exe", " x", false, true, "Np  x"},
  };
  for (const Case& c : cases) {
    h.entries.clear();
    s.SaveAlias = c.saveAlias;
    s.SaveParamAlias = c.saveParamAlias;
    RecordAlias(core, c.aliasLine, c.params);
    EXPECT_EQ(h.entries, c.recorded ? Lines{c.recorded} : Lines{}) << c.aliasLine << c.params;
  }

  h.entries.clear();
  s.SaveParamInternal = true;
  s.SaveInternal = false;
  RecordInternalCommand(core, "/help", "");
  RecordInternalCommand(core, "/load", "p");
  core.settings.SystemAliases.Add("Word", "C:\\w.exe", "");
  s.SaveSysAlias = true;
  s.SaveSysParamAlias = false;
  RecordSystemAlias(core, 0, "doc");
  EXPECT_EQ(h.entries, (Lines{"/load p", "Word"}));

  // Plug-in lines: no fall-back from one switch to the other.
  h.entries.clear();
  s.SavePlugins = true;
  s.SaveParamPlugins = false;
  RecordPluginLine(core, "calc 1+1");
  RecordPluginLine(core, "calc");
  EXPECT_EQ(h.entries, (Lines{"calc"}));
  s.SaveHistory = false;
  RecordPluginLine(core, "other");
  RecordURL(core, "www.x.org");
  RecordAlias(core, "np|n.exe", "x");
  EXPECT_EQ(h.entries, (Lines{"calc"}));
}

}  // namespace
}  // namespace kvx
