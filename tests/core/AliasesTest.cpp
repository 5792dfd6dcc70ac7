#include "core/Aliases.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/TextLines.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

constexpr char kPath[] = "C:\\Korvex\\Config.ini";

// A line without a bar is all action and has no name, so abc fills the second field. Text after
// the ninth field is ignored, blanks are kept, and the broken bar doesn't separate fields.
TEST(AliasLine, ReadField) {
  struct Case {
    const char* line;
    AliasFields fields;
  };
  const Case cases[] = {
      {"np|notepad.exe", {"np", "notepad.exe", "", "", "", "", "", "", ""}},
      {"abc", {"", "abc", "", "", "", "", "", "", ""}},
      {"a|b|c|d|e|f|g|h|i|j", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
      {"", {"", "", "", "", "", "", "", "", ""}},
      {"|", {"", "", "", "", "", "", "", "", ""}},
      {" n | a ||| 3", {" n ", " a ", "", "", " 3", "", "", "", ""}},
      {"n|a|p\xA6q||||||x", {"n", "a", "p\xA6q", "", "", "", "", "", "x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFields(c.line), c.fields) << c.line;
    // The three readers, whole line, by name and by enum, have to agree at every index, so the
    // name table, the enum and the order of AliasFields must match.
    for (std::size_t i = 0; i < kAliasFieldCount; ++i) {
      EXPECT_EQ(ReadField(kAliasFieldNames[i], c.line), c.fields[i]) << c.line << " " << i;
      EXPECT_EQ(ReadFieldView(static_cast<AliasField>(i), c.line), c.fields[i])
          << c.line << " " << i;
    }
  }
  EXPECT_EQ(ReadField("Alias", "np|x"), "");  // names are exact and lower case
  EXPECT_EQ(ReadField("nope", "np|x"), "");
}

// State 1 and a 0 in history, top or priori are defaults and are written as empty text; then
// trailing bars are cut. Bars before a later value stay: priori -1 alone gives six bars after the
// action. The bar between name and action is kept even when both are empty, since without it the
// action would be the whole line.
TEST(AliasLine, BuildLineLeavesDefaultsOut) {
  struct Case {
    AliasFields fields;
    const char* line;
  };
  // In the last row the same digits mean different things by field. 0 as a parameter and 1 as a
  // start path are plain text and stay, and state 0 and history 1 are not defaults.
  const Case cases[] = {
      {{"N", "A", "", "", "1", "0", "0", "0", ""}, "N|A"},
      {{"N", "A", "", "", "", "", "", "", ""}, "N|A"},
      {{"N", "A", "", "", "", "", "", "", "x"}, "N|A|||||||x"},
      {{"N", "A", "", "", "", "", "", "-1", ""}, "N|A||||||-1"},
      {{"N", "A", "", "", "3", "", "", "", ""}, "N|A|||3"},
      {{"N", "A", "", "", "", "2", "", "", ""}, "N|A||||2"},
      {{"N", "A", "", "", "1", "0", "1", "0", ""}, "N|A|||||1"},
      {{"N", "A", "%1", "c:\\d", "", "", "", "", ""}, "N|A|%1|c:\\d"},
      {{"", "", "", "", "", "", "", "", ""}, "|"},
      {{"N", "A", "0", "1", "0", "1", "x", "y", ""}, "N|A|0|1|0|1|x|y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildLine(c.fields), c.line);
    // Reading a built line gives every value back, with defaults as empty text.
    const AliasFields back = ReadFields(c.line);
    // A value may come back changed in one way only: as empty text in place of a default.
    for (std::size_t i = 0; i < kAliasFieldCount; ++i) {
      if (back[i] != c.fields[i]) {
        EXPECT_TRUE(back[i].empty()) << c.line << " field " << i;
      }
    }
  }
  EXPECT_EQ(BuildLine("N", "A", "", "", "3", "", "", "", ""), "N|A|||3");
}

TEST(AliasLine, ReplaceFieldKeepsTheOthers) {
  EXPECT_EQ(ReplaceField("np|notepad.exe|||3|||1|c", "action", "edit.exe"),
            "np|edit.exe|||3|||1|c");
  EXPECT_EQ(ReplaceField("np|notepad.exe|||3", "state", "1"), "np|notepad.exe");
  EXPECT_EQ(ReplaceField("np|notepad.exe", AliasField::comment, "hi"), "np|notepad.exe|||||||hi");
  // An unknown field name changes no value, but the line is still rebuilt, so its default 0 and
  // its trailing bars disappear.
  EXPECT_EQ(ReplaceField("np|a||||||0|", "bogus", "x"), "np|a");
}

// The last argument asks for exact case. Nothing is trimmed, so a trailing blank makes two names
// differ.
TEST(AliasLine, NameMatch) {
  test::FakePlatform p;
  EXPECT_TRUE(NameMatch(p, "np", "np", false));
  EXPECT_TRUE(NameMatch(p, "NP", "np", false));
  EXPECT_FALSE(NameMatch(p, "NP", "np", true));
  EXPECT_TRUE(NameMatch(p, "\xC4Z", "\xE4z", false));  // locale letters fold too
  EXPECT_FALSE(NameMatch(p, "np", "np ", false));
  EXPECT_TRUE(NameMatch(p, "", "", true));
}

struct AliasListTest : ::testing::Test {
  test::FakePlatform platform;
  TSettings settings;
  AliasList list;
  // Done in SetUp and not in a constructor because ASSERT macros return from the function, which a
  // constructor doesn't allow.
  void SetUp() override {
    std::string error;
    settings.SetFileName("C:\\Korvex\\Korvex.ini");
    ASSERT_TRUE(settings.Load(platform, error));
  }
};

// The text mixes the three kinds of line break, and each ends a line. Saving writes CR LF after
// every line, even though no line was edited. The lines themselves stay as read: the empty one,
// the one without a bar and the trailing bar all survive.
TEST_F(AliasListTest, LoadKeepsLinesExactlyAndSaveWritesCrLf) {
  platform.PutFile(kPath, "b|x\r\n\r\nmalformed\ra|y|||9|\n");
  ASSERT_TRUE(list.Load(platform, kPath));
  EXPECT_EQ(list.lines, (std::vector<std::string>{"b|x", "", "malformed", "a|y|||9|"}));
  ASSERT_TRUE(list.Save(platform, settings, kPath));
  EXPECT_EQ(*platform.File(kPath), "b|x\r\n\r\nmalformed\r\na|y|||9|\r\n");
}

TEST_F(AliasListTest, MissingFileIsCreatedFromTheListInMemory) {
  ASSERT_TRUE(list.Load(platform, kPath));
  EXPECT_EQ(*platform.File(kPath), "");
  list.lines = {"np|notepad.exe", "calc|calc.exe"};
  // Removing the file while the list holds lines makes Load write them out. If a missing file were
  // read as empty, the user's aliases would be lost.
  platform.files.clear();
  ASSERT_TRUE(list.Load(platform, kPath));
  EXPECT_EQ(*platform.File(kPath), "np|notepad.exe\r\ncalc|calc.exe\r\n");
  EXPECT_EQ(list.lines.size(), 2u);
}

// Save sorts the list in memory too, not just the text it writes, so positions taken before a save
// may name other lines after it.
TEST_F(AliasListTest, AutoSortSortsCaseFreeOnSave) {
  list.lines = {"zed|z", "Beta|b", "alpha|a", "beta|c"};
  ASSERT_TRUE(list.Save(platform, settings, kPath));
  EXPECT_EQ(list.lines[0], "zed|z");  // AutoSort off: order kept
  settings.Config.AutoSort = true;
  ASSERT_TRUE(list.Save(platform, settings, kPath));
  EXPECT_EQ(list.lines, (std::vector<std::string>{"alpha|a", "Beta|b", "beta|c", "zed|z"}));
  EXPECT_EQ(*platform.File(kPath), "alpha|a\r\nBeta|b\r\nbeta|c\r\nzed|z\r\n");
}

// The line's own top field wins over the setting: 1 moves in any case, 2 does not, and empty text
// follows MoveTop.
TEST_F(AliasListTest, MoveToTopFollowsTheSettingAndTheLine) {
  struct Case {
    bool moveTop;
    const char* top;
    bool moves;
  };
  const Case cases[] = {{true, "", true},   {true, "1", true},  {true, "2", false},
                        {false, "", false}, {false, "1", true}, {false, "2", false}};
  for (const Case& c : cases) {
    settings.Config.MoveTop = c.moveTop;
    const std::string target = ReplaceField("t|target", "top", c.top);
    list.lines = {"a|1", "b|2", target};
    // With no file left over from the case before, a null result further down proves that a
    // refused move saved nothing.
    platform.files.clear();
    EXPECT_EQ(list.MoveToTop(platform, settings, kPath, 2), c.moves) << c.moveTop << c.top;
    if (c.moves) {
      EXPECT_EQ(list.lines, (std::vector<std::string>{target, "a|1", "b|2"}));
      EXPECT_EQ(*platform.File(kPath), target + "\r\na|1\r\nb|2\r\n");
    } else {
      EXPECT_EQ(list.lines.back(), target);
      EXPECT_EQ(platform.File(kPath), nullptr);  // nothing saved
    }
  }
  // A position past the end is refused with false and not treated as an error.
  EXPECT_FALSE(list.MoveToTop(platform, settings, kPath, 99));
}

// The name has to match in case and in blanks, and only the name field counts, so x|np stays.
// Every copy of the name goes, not just the first.
TEST_F(AliasListTest, RemoveAliasesIsExactAndSaves) {
  list.lines = {"np|a", "np|b", "NP|c", "x|np", "np |d", "np|e"};
  ASSERT_TRUE(list.RemoveAliases(platform, settings, kPath, "np"));
  EXPECT_EQ(list.lines, (std::vector<std::string>{"NP|c", "x|np", "np |d"}));
  EXPECT_EQ(*platform.File(kPath), "NP|c\r\nx|np\r\nnp |d\r\n");
}

TEST_F(AliasListTest, ReadAndWriteErrorsKeepTheListAndNameTheFile) {
  list.lines = {"keep|me"};
  platform.PutFile(kPath, "other|x\r\n");
  platform.unreadable.insert(test::FakePlatform::Normalise(kPath));
  EXPECT_FALSE(list.Load(platform, kPath));
  EXPECT_EQ(list.lines, (std::vector<std::string>{"keep|me"}));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].find(kPath), std::string::npos);
  EXPECT_NE(platform.messages[0].find("Access denied"), std::string::npos);

  // Readable again, but not writable: the save reads the file before it would write over it,
  // and then has nothing to write.
  platform.unreadable.clear();
  platform.unwritable.insert(test::FakePlatform::Normalise(kPath));
  EXPECT_TRUE(list.Save(platform, settings, kPath));
  EXPECT_EQ(*platform.File(kPath), "other|x\r\n");
  EXPECT_EQ(list.lines, (std::vector<std::string>{"other|x"}));
  EXPECT_EQ(platform.messages.size(), 1u);
  // A change it cannot write is said, and the list keeps it.
  list.lines.push_back("new|y");
  EXPECT_FALSE(list.Save(platform, settings, kPath));
  EXPECT_EQ(*platform.File(kPath), "other|x\r\n");
  // After a failed write the list keeps the new line, so a later save can try again.
  EXPECT_EQ(list.lines, (std::vector<std::string>{"other|x", "new|y"}));
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_NE(platform.messages[1].find("Cannot write"), std::string::npos);
}

TEST_F(AliasListTest, ReloadReadsOnlyWhatChanged) {
  // Each step, then a reload: whether the file is read, and the lines after it.
  struct Case {
    const char* step;
    bool read;
    std::vector<std::string> lines;
  };
  platform.PutFile(kPath, "a|1\r\nb|2\r\n");
  ASSERT_TRUE(list.Load(platform, kPath));
  const std::vector<std::string> file = {"a|1", "b|2"};
  // The steps build on one another: each starts from the file and list that the row before left,
  // so rows can't be reordered or removed on their own.
  auto act = [&](std::string_view step) {
    if (step == "nothing") return;
    if (step == "file edited") platform.PutFile(kPath, "c|3\r\n");
    if (step == "file edited, same size") platform.PutFile(kPath, "c|3\r\nd|4\r\n");
    // A direct write to lines isn't remembered as a change to be made again, so the reload drops
    // it for the file's content. A move that couldn't be written behaves differently and survives
    // a reload.
    if (step == "list edited") list.lines.Replace(0, "z|9");
    // Assigning equal lines must not cause a read: what counts is the content, not whether
    // something was assigned.
    if (step == "list rewritten, same lines") list.lines = list.lines.Strings();
    if (step == "list saved") {
      list.lines.push_back("e|5");
      list.Save(platform, settings, kPath);
    }
    if (step == "file deleted") platform.files.clear();
    if (step == "save failed") {
      list.lines = {"memory|only"};
      platform.unwritable.insert(test::FakePlatform::Normalise(kPath));
      list.Save(platform, settings, kPath);
      // Lifted again at once, so that the failure belongs to this step and the following load and
      // steps run normally.
      platform.unwritable.clear();
    }
  };
  const Case cases[] = {
      {"nothing", false, file},
      {"list rewritten, same lines", false, file},
      {"file edited", true, {"c|3"}},
      {"file edited, same size", true, {"c|3", "d|4"}},
      {"list edited", true, {"c|3", "d|4"}},  // the file is the truth again
      {"list saved", false, {"c|3", "d|4", "e|5"}},
      {"file deleted", true, {"c|3", "d|4", "e|5"}},  // looked for, then written back
      {"save failed", true, {"c|3", "d|4", "e|5"}},
      {"nothing", false, {"c|3", "d|4", "e|5"}},
  };
  for (const Case& c : cases) {
    act(c.step);
    // Taken after the step, because a save inside it may read the file as well and must not be
    // counted as part of the reload.
    const std::size_t reads = platform.reads;
    ASSERT_TRUE(list.Load(platform, kPath)) << c.step;
    EXPECT_EQ(platform.reads - reads, c.read ? 1u : 0u) << c.step;
    EXPECT_EQ(list.lines, c.lines) << c.step;
  }
  // Another path is another file.
  platform.PutFile("C:\\other.ini", "a|1\r\nb|2\r\n");
  ASSERT_TRUE(list.Load(platform, "C:\\other.ini"));
  EXPECT_EQ(list.lines, file);
}

}  // namespace

TEST_F(AliasListTest, WhatWasJustReadOrWrittenIsNotReadAgain) {
  // Whatever its line breaks and line lengths, a file just loaded or saved agrees with the list.
  const char* const texts[] = {
      "",
      "a|1",
      "a|1\n\nb|2\n",
      "a|1\rb|2\r\n\r",
      "calendar|outlook.exe|/c ipm.appointment\r\nexactly8\r\n1234567\r\n123456789",
  };
  for (const char* text : texts) {
    platform.PutFile(kPath, text);
    ASSERT_TRUE(list.Load(platform, kPath)) << text;
    // Counted after the first load, which may have had to read the new text. The second load has
    // to find that the list and the file agree, even when the text lacks a final line break or
    // uses a lone CR.
    std::size_t reads = platform.reads;
    ASSERT_TRUE(list.Load(platform, kPath)) << text;
    EXPECT_EQ(platform.reads, reads) << text;
    ASSERT_TRUE(list.Save(platform, settings, kPath)) << text;
    // Taken again because the save may have read the file. A save has to record what it wrote, or
    // the next load would take its own output for a foreign change.
    reads = platform.reads;
    ASSERT_TRUE(list.Load(platform, kPath)) << text;
    EXPECT_EQ(platform.reads, reads) << text;
  }
}

// The steps run in order on one list. AutoSort stays on once set, so c|3 is put at position 1,
// where sorting leaves it. Turning sorting on is enough for a write, because the order changes the
// text.
TEST_F(AliasListTest, ASaveOfWhatTheFileAlreadyHoldsWritesNothing) {
  platform.PutFile(kPath, "b|2\r\na|1\r\n");
  ASSERT_TRUE(list.Load(platform, kPath));
  struct Step {
    const char* change;
    std::function<void()> apply;
    bool written;
    const char* file;
  };
  const Step steps[] = {
      {"nothing", [] {}, false, "b|2\r\na|1\r\n"},
      {"sorted into another order", [&] { settings.Config.AutoSort = true; }, true,
       "a|1\r\nb|2\r\n"},
      {"sorted again into the same order", [] {}, false, "a|1\r\nb|2\r\n"},
      {"a line replaced", [&] { list.lines.Replace(1, "c|3"); }, true, "a|1\r\nc|3\r\n"},
      {"a line replaced by itself", [&] { list.lines.Replace(1, "c|3"); }, false, "a|1\r\nc|3\r\n"},
      // The file changed under the list, which has changed nothing since: the file stays.
      {"the file changed by another program", [&] { platform.PutFile(kPath, "x|9\r\n"); }, false,
       "x|9\r\n"},
  };
  for (const Step& step : steps) {
    step.apply();
    const std::size_t writes = platform.writes;
    ASSERT_TRUE(list.Save(platform, settings, kPath)) << step.change;
    EXPECT_EQ(platform.writes, writes + (step.written ? 1 : 0)) << step.change;
    // Checks the file's text and not the list. After the last step it still has to hold x|9: the
    // list had no change of its own, so writing would have destroyed the other program's work.
    EXPECT_EQ(platform.files[test::FakePlatform::Normalise(kPath)], step.file) << step.change;
  }
}

TEST_F(AliasListTest, AnEditInMemoryIsSeenThoughTheFileIsUnchanged) {
  // Lines of many lengths, so that every edit below falls in another part of a line: its first
  // bytes, a full block of eight or sixteen, the bytes after the last full block.
  const std::vector<std::string> file = {"short",
                                         "exactly8",
                                         "sixteen_bytes_16",
                                         "seventeen_bytes_1",
                                         "calendar|outlook.exe|/c ipm.appointment|c:\\work",
                                         ""};
  std::string text;
  for (const std::string& line : file) text += line + "\r\n";
  struct Case {
    const char* edit;
    std::function<void(std::vector<std::string>&)> apply;
  };
  // The inner function captures both numbers by value because it outlives this call. Flipping the
  // lowest bit alters one byte and no length, for example exactly8 into exactly9, so a comparison
  // of sizes alone would miss it.
  auto flip = [](std::size_t line, std::size_t at) {
    return [=](std::vector<std::string>& l) { l[line][at] ^= 1; };
  };
  const Case cases[] = {
      {"first byte", flip(0, 0)},
      {"last byte of eight", flip(1, 7)},
      {"ninth byte", flip(2, 8)},
      {"last byte of sixteen", flip(2, 15)},
      {"byte after sixteen", flip(3, 16)},
      {"last byte of a long line", flip(4, file[4].size() - 1)},
      {"middle of a long line", flip(4, 20)},
      {"two lines swapped", [](auto& l) { std::swap(l[0], l[1]); }},
      {"a byte over the line break",
       [](auto& l) {
         // Moves the s from the start of the third line to the end of the second. The characters
         // in sequence stay the same and only the place of the break differs, so a check over the
         // joined text would miss it.
         l[1] += l[2][0];
         l[2].erase(0, 1);
       }},
      {"an empty line added", [](auto& l) { l.emplace_back(); }},
      {"the empty line removed", [](auto& l) { l.pop_back(); }},
      {"a line emptied", [](auto& l) { l[0].clear(); }},
  };
  platform.PutFile(kPath, text);
  for (const Case& c : cases) {
    ASSERT_TRUE(list.Load(platform, kPath)) << c.edit;
    // An ASSERT, because the edits index into these lines and would go out of range on a shorter
    // list.
    ASSERT_EQ(list.lines, file) << c.edit;
    std::vector<std::string> edited = list.lines.Strings();
    c.apply(edited);
    // The whole list is assigned from a plain copy, so nothing tells it which line changed. It has
    // to find the difference from the content, and then reads the file once and drops the edit.
    list.lines = edited;
    const std::size_t reads = platform.reads;
    ASSERT_TRUE(list.Load(platform, kPath)) << c.edit;
    EXPECT_EQ(platform.reads - reads, 1u) << c.edit;
    EXPECT_EQ(list.lines, file) << c.edit;
  }
}

// Changes are made on the lines as loaded and then carried over to lines that may have moved. A
// change therefore has to find its line by content: position 2 meant c|3 when it was loaded,
// whatever stands there now. If that line is gone from the file, the move has no effect.
TEST_F(AliasListTest, AChangeIsMadeAgainOnWhatAnotherProgramWroteMeanwhile) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* change;
    std::function<void()> apply;  // the change, and its save
    const char* outside;          // the file as another program left it after the load
    const char* file;             // after the save
  };
  const Case cases[] = {
      {"moved to the top", [&] { list.MoveToTop(platform, settings, kPath, 2); },
       "a|1\r\nb|2\r\nc|3\r\nd|4\r\n", "c|3\r\na|1\r\nb|2\r\nd|4\r\n"},
      {"moved, but removed outside", [&] { list.MoveToTop(platform, settings, kPath, 2); },
       "a|1\r\nb|2\r\n", "a|1\r\nb|2\r\n"},
      {"removed by name", [&] { list.RemoveAliases(platform, settings, kPath, "a"); },
       "x|0\r\na|1\r\nb|2\r\nc|3\r\n", "x|0\r\nb|2\r\nc|3\r\n"},
      {"erased, replaced and appended",
       [&] {
         // Positions refer to the list after the step before. With a|1 erased, position 0 is b|2,
         // which is the line replaced next. In the file b|2 comes first, so b|new takes its place
         // there, and n|9 goes to the end.
         list.EraseLine(0);
         list.ReplaceLine(0, "b|new");
         list.AppendLine("n|9");
         list.Save(platform, settings, kPath);
       },
       "b|2\r\nx|0\r\na|1\r\nc|3\r\n", "b|new\r\nx|0\r\nc|3\r\nn|9\r\n"},
      // The alias editor's copy: its order and its edits stay; what the other program added or
      // removed is added or removed.
      {"edited in the editor",
       [&] {
         // b|2 is missing from this copy, so it goes from the file too; c|3 was removed by the
         // other program, so it goes from the copy. x|0 follows a|1 as in the file, which gives a,
         // x, n.
         list.Edit([](LineList& l) { l = Lines{"c|3", "a|1", "n|9"}; });
         list.Save(platform, settings, kPath);
       },
       "a|1\r\nx|0\r\nb|2\r\n", "a|1\r\nx|0\r\nn|9\r\n"},
  };
  for (const Case& c : cases) {
    platform.PutFile(kPath, "a|1\r\nb|2\r\nc|3\r\n");
    ASSERT_TRUE(list.Load(platform, kPath)) << c.change;
    platform.PutFile(kPath, c.outside);
    c.apply();
    EXPECT_EQ(*platform.File(kPath), c.file) << c.change;
    // The list in memory has to take over the outside changes as well, or the next save would undo
    // them.
    EXPECT_EQ(list.lines, SplitLines(c.file)) << c.change;
  }
}

// Saves here and another program's edits in turn: each save compares with what was written last,
// so a line removed here and added again is written, and what the other program added stays.
TEST_F(AliasListTest, OwnSavesAndOutsideEditsInTurnKeepBoth) {
  platform.PutFile(kPath, "a|1\r\nb|2\r\n");
  ASSERT_TRUE(list.Load(platform, kPath));
  ASSERT_TRUE(list.RemoveAliases(platform, settings, kPath, "a"));
  EXPECT_EQ(*platform.File(kPath), "b|2\r\n");
  list.AppendLine("a|1");
  ASSERT_TRUE(list.Save(platform, settings, kPath));
  EXPECT_EQ(*platform.File(kPath), "b|2\r\na|1\r\n");
  platform.PutFile(kPath, "x|0\r\nb|2\r\na|1\r\n");
  list.AppendLine("n|9");
  ASSERT_TRUE(list.Save(platform, settings, kPath));
  EXPECT_EQ(*platform.File(kPath), "x|0\r\nb|2\r\na|1\r\nn|9\r\n");
  ASSERT_TRUE(list.MoveToTop(platform, settings, kPath, 3));
  EXPECT_EQ(*platform.File(kPath), "n|9\r\nx|0\r\nb|2\r\na|1\r\n");
  platform.PutFile(kPath, "n|9\r\nb|2\r\n");
  list.AppendLine("x|0");
  ASSERT_TRUE(list.Save(platform, settings, kPath));
  EXPECT_EQ(*platform.File(kPath), "n|9\r\nb|2\r\nx|0\r\n");
}

TEST_F(AliasListTest, AChangeThatCouldNotBeWrittenOutlivesAReload) {
  platform.PutFile(kPath, "a|1\r\nb|2\r\n");
  ASSERT_TRUE(list.Load(platform, kPath));
  platform.unwritable.insert(test::FakePlatform::Normalise(kPath));
  // Returns true although the file couldn't be written: the result tells that the line was moved,
  // not that it was saved.
  EXPECT_TRUE(list.MoveToTop(platform, settings, kPath, 1));
  EXPECT_EQ(*platform.File(kPath), "a|1\r\nb|2\r\n");
  // Reread, unchanged and then changed by another program: the move stays.
  ASSERT_TRUE(list.Load(platform, kPath));
  EXPECT_EQ(list.lines, (std::vector<std::string>{"b|2", "a|1"}));
  platform.PutFile(kPath, "a|1\r\nb|2\r\nc|3\r\n");
  ASSERT_TRUE(list.Load(platform, kPath));
  // The move is made again on the file's three lines: b|2 is lifted to the top of a, b, c, which
  // gives b, a, c. The first save that can write then brings the file to this state.
  EXPECT_EQ(list.lines, (std::vector<std::string>{"b|2", "a|1", "c|3"}));
  platform.unwritable.clear();
  ASSERT_TRUE(list.Save(platform, settings, kPath));
  EXPECT_EQ(*platform.File(kPath), "b|2\r\na|1\r\nc|3\r\n");
}

// Compares both sides with the common base. Our order and edits stay, and what they added or
// removed since the base is added or removed in ours: with c, b, a against their a, c, the missing
// b goes and c, a remains.
TEST(MergeLines, KeepsOurLinesAndTheirAddsAndRemoves) {
  struct Case {
    LineList base, ours, theirs, merged;
  };
  // Their new line keeps its neighbour: t stands after a in a, t, b, so ours becomes a, t, b, n.
  // With an empty base both sides are additions, and theirs comes first. Duplicates are counted,
  // not treated as one: from two copies of a, their removal of one leaves one.
  const Case cases[] = {
      {{"a", "b"}, {"a", "b"}, {"a", "b"}, {"a", "b"}},
      {{"a", "b"}, {"b", "a"}, {"a", "b"}, {"b", "a"}},
      {{"a", "b"}, {"a", "b"}, {"x", "a", "y", "b", "z"}, {"x", "a", "y", "b", "z"}},
      {{"a", "b", "c"}, {"c", "b", "a"}, {"a", "c"}, {"c", "a"}},
      {{"a", "b"}, {"a", "b", "n"}, {"a", "t", "b"}, {"a", "t", "b", "n"}},
      // Equal lines count: one of two copies removed, a third copy added.
      {{"a", "a", "b"}, {"b", "a", "a"}, {"a", "b"}, {"b", "a"}},
      {{"a", "b"}, {"b", "a"}, {"a", "a", "b"}, {"a", "b", "a"}},
      {{}, {"n"}, {"t"}, {"t", "n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MergeLines(c.base, c.ours, c.theirs), c.merged)
        << testing::PrintToString(c.theirs.Strings());
  }
}

}  // namespace kvx
