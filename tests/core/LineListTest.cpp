#include "core/LineList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "easytype/CandidateList.h"
#include "settings/IniFile.h"

namespace kvx {
namespace {

using Lines = std::vector<std::string>;

LineList FromText(std::string text) {
  LineList list;
  list.AssignText(std::move(text));
  return list;
}

TEST(LineList, SplitsAFileTextAsSplitLinesDoes) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"one\rtwo", {"one", "two"}},  // a lone CR ends a line too
      {"\r\n", {""}},
      {"\r\r\n", {"", ""}},
      {"\n\r", {"", ""}},
      {"a\n\n", {"a", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\nx", {"", "", "x"}},
      {std::string("x\0y|\xA6\xFF\r\n", 8), {std::string("x\0y|\xA6\xFF", 6)}},
      {std::string(5000, 'l') + "\r\nshort", {std::string(5000, 'l'), "short"}},
  };
  for (const Case& c : cases) {
    const LineList list = FromText(c.text);
    EXPECT_EQ(list, c.lines) << c.text;
    EXPECT_EQ(list, SplitLines(c.text)) << c.text;
    EXPECT_EQ(list.size(), c.lines.size()) << c.text;
    EXPECT_EQ(list.empty(), c.lines.empty()) << c.text;
  }
}

TEST(LineList, SplitsTextsOfAnyBreaksAsSplitLinesDoes) {
  // Breaks of every kind at every place, across the blocks the walk reads at once (a CR at the
  // end of one and its LF at the start of the next among them).
  std::mt19937 random(5);
  const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', '|', '\0'};
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 200, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    ASSERT_EQ(FromText(text), SplitLines(text)) << testing::PrintToString(text);
  }
}

TEST(LineList, SplitsLinesOfEveryLengthAtEveryPlace) {
  // Lines of 0 to 40 bytes, so that their breaks fall at every place of the blocks the walk
  // reads, then the same lengths (but the empty one, which is no line there) at the very end of
  // the text, in the last block or making it whole.
  Lines lines;
  for (std::size_t n = 0; n <= 40; ++n) {
    std::string line(n, 'a');
    for (std::size_t i = 0; i < n; ++i) line[i] = static_cast<char>('a' + (i * 7 + n) % 26);
    lines.push_back(line);
  }
  for (const char* ending : {"\r\n", "\n"}) {
    std::string text;
    for (const std::string& line : lines) text += line + ending;
    for (std::size_t last = 1; last <= 40; ++last) {
      std::string withLast = text + lines[last];
      Lines expected = lines;
      expected.push_back(lines[last]);
      EXPECT_EQ(FromText(std::move(withLast)), expected) << last;
    }
  }
}

TEST(LineList, KeepsTheReadTextAsItsBuffer) {
  std::string text = "calc|calc.exe\r\nnp|notepad.exe\r\n";
  text.reserve(4096);  // a heap buffer, whose address a move keeps
  const char* const buffer = text.data();
  LineList list;
  list.AssignText(std::move(text));
  EXPECT_EQ(list[0].data(), buffer);
  EXPECT_EQ(list[1].data(), buffer + 15);
  EXPECT_EQ(list.front(), "calc|calc.exe");
  EXPECT_EQ(list.back(), "np|notepad.exe");
}

TEST(LineList, JoinsAsJoinLinesDoes) {
  LineList list = FromText("a|1\r\nb|2\nc|3");
  list.push_back("");
  list.Insert(1, "inserted|x");
  list.Replace(0, std::string(3000, 'r'));
  const Lines lines = list.Strings();
  EXPECT_EQ(list.Joined(), JoinLines(lines));

  // Rejoined, the list holds the joined text itself, and the same lines.
  const std::string_view text = list.Rejoin();
  EXPECT_EQ(text, JoinLines(lines));
  EXPECT_EQ(list, lines);
  EXPECT_EQ(list[1].data(), text.data() + 3002);
  // Rejoined again, or read from a text in that form, it is no change and makes no copy.
  const std::uint64_t revision = list.Revision();
  EXPECT_EQ(list.Rejoin().data(), text.data());
  EXPECT_EQ(list.Revision(), revision);
  std::string joined = JoinLines(lines);
  joined.reserve(8192);  // a heap buffer, whose address a move keeps
  const char* const buffer = joined.data();
  list.AssignText(std::move(joined));
  EXPECT_EQ(list.Rejoin().data(), buffer);
  // Not so when a line is kept elsewhere, in another order, or the text holds other breaks.
  const std::vector<void (*)(LineList&)> notJoined = {
      [](LineList& l) { l.Replace(0, "r"); },
      [](LineList& l) { l.MoveToTop(2); },
      [](LineList& l) { l.AssignText("a\r\nb\n"); },
      [](LineList& l) { l.AssignText("a\r\nb"); },
      [](LineList& l) { l.AssignText("a\r\n\r\nb\r\n\n"); },
  };
  for (auto change : notJoined) {
    list.AssignText(JoinLines(lines));
    change(list);
    const Lines expected = list.Strings();
    const std::uint64_t before = list.Revision();
    EXPECT_EQ(list.Rejoin(), JoinLines(expected));
    EXPECT_EQ(list, expected);
    EXPECT_NE(list.Revision(), before);
  }
}

TEST(LineList, EditsKeepEveryViewAndItsText) {
  // Each edit leaves the lines in the expected order, and every view taken before it still
  // reads the text it read (AddressSanitizer would see a read of freed or moved text).
  struct Case {
    const char* edit;
    void (*apply)(LineList&);
    Lines after;
  };
  const Case cases[] = {
      {"append", [](LineList& l) { l.push_back("d|4"); }, {"c|3", "a|1", "b|2", "d|4"}},
      {"insert", [](LineList& l) { l.Insert(1, "x|9"); }, {"c|3", "x|9", "a|1", "b|2"}},
      {"insert at the end", [](LineList& l) { l.Insert(3, "x|9"); }, {"c|3", "a|1", "b|2", "x|9"}},
      {"replace", [](LineList& l) { l.Replace(1, "A|1"); }, {"c|3", "A|1", "b|2"}},
      {"replace by a long line",
       [](LineList& l) { l.Replace(2, std::string(2000, 'b')); },
       {"c|3", "a|1", std::string(2000, 'b')}},
      {"erase", [](LineList& l) { l.Erase(0); }, {"a|1", "b|2"}},
      {"erase if",
       [](LineList& l) { EXPECT_EQ(l.EraseIf([](std::string_view s) { return s < "b"; }), 1u); },
       {"c|3", "b|2"}},
      {"move to the top", [](LineList& l) { l.MoveToTop(2); }, {"b|2", "c|3", "a|1"}},
      {"sort", [](LineList& l) { l.StableSort(std::less<>()); }, {"a|1", "b|2", "c|3"}},
      {"many appended",
       [](LineList& l) {
         for (int i = 0; i < 3000; ++i) l.push_back("appended line " + std::to_string(i));
         l.Erase(3);
       },
       {}},
  };
  for (const Case& c : cases) {
    LineList list = FromText("c|3\r\na|1\r\nb|2\r\n");
    // Lines added before the edit live in the added blocks, and must stay as put too.
    list.push_back("added|5");
    list.Replace(3, "replaced|6");
    std::vector<std::string_view> views(list.begin(), list.end());
    const Lines texts = list.Strings();
    list.Erase(3);
    c.apply(list);
    for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i], texts[i]) << c.edit;
    if (!c.after.empty()) {
      EXPECT_EQ(list, c.after) << c.edit;
    }
  }
}

TEST(LineList, AppendedLinesStayPutAsTheListGrows) {
  LineList list = FromText("first\r\n");
  std::vector<std::string_view> views;
  Lines texts;
  for (int i = 0; i < 5000; ++i) {
    // Short and long lines, so some fill shared blocks and some have their own.
    const std::string line = i % 97 == 0 ? std::string(1500 + i, 'x') : "line " + std::to_string(i);
    list.push_back(line);
    views.push_back(list.back());
    texts.push_back(line);
  }
  ASSERT_EQ(list.size(), 5001u);
  for (std::size_t i = 0; i < views.size(); ++i) {
    EXPECT_EQ(views[i], texts[i]);
    EXPECT_EQ(list[i + 1].data(), views[i].data());
  }
}

TEST(LineList, AssignsCopiesAndComparesLineByLine) {
  LineList list = {"a", "b", "c"};
  EXPECT_EQ(list, (Lines{"a", "b", "c"}));
  EXPECT_NE(list, (Lines{"a", "b"}));
  EXPECT_NE(list, (Lines{"a", "b", "x"}));

  // Views into the list itself may be assigned to it: the new lines are made before the old go.
  list = {list[2], list[0]};
  EXPECT_EQ(list, (Lines{"c", "a"}));

  LineList copy = list;
  EXPECT_EQ(copy, list);
  EXPECT_NE(copy[0].data(), list[0].data());
  list.Replace(0, "z");
  EXPECT_EQ(copy, (Lines{"c", "a"}));

  const Lines strings = {"x|1", "", "y|2"};
  list = strings;
  EXPECT_EQ(list, strings);
  EXPECT_EQ(LineList(strings), strings);

  LineList moved = std::move(list);
  EXPECT_EQ(moved, strings);
  EXPECT_TRUE(list.empty());  // a moved-from list is empty

  moved.clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved, Lines{});
  EXPECT_EQ(moved.Joined(), "");
}

TEST(LineList, EveryChangeGivesANewRevisionAndNothingElseDoes) {
  LineList list = FromText("a\r\nb\r\n");
  LineList other = FromText("a\r\nb\r\n");
  EXPECT_NE(list.Revision(), other.Revision());
  struct Case {
    const char* step;
    void (*apply)(LineList&);
    bool changes;
  };
  const Case cases[] = {
      {"appended", [](LineList& l) { l.push_back("c"); }, true},
      {"inserted", [](LineList& l) { l.Insert(0, "c"); }, true},
      {"replaced", [](LineList& l) { l.Replace(0, "z"); }, true},
      {"erased", [](LineList& l) { l.Erase(0); }, true},
      {"erased by a rule",
       [](LineList& l) { l.EraseIf([](std::string_view x) { return x == "b"; }); }, true},
      {"moved to the top", [](LineList& l) { l.MoveToTop(1); }, true},
      {"sorted", [](LineList& l) { l.StableSort(std::greater<>()); }, true},
      {"text assigned, same lines", [](LineList& l) { l.AssignText("a\r\nb\r\n"); }, true},
      {"other lines assigned", [](LineList& l) { l = {"a"}; }, true},
      {"rejoined, already joined", [](LineList& l) { l.Rejoin(); }, false},
      {"cleared", [](LineList& l) { l.clear(); }, true},
      {"replaced by itself", [](LineList& l) { l.Replace(0, "a"); }, false},
      {"nothing erased by a rule",
       [](LineList& l) { l.EraseIf([](std::string_view) { return false; }); }, false},
      {"the first moved to the top", [](LineList& l) { l.MoveToTop(0); }, false},
      {"sorted lines sorted", [](LineList& l) { l.StableSort(std::less<>()); }, false},
      {"the same lines assigned",
       [](LineList& l) {
         l = {"a", "b"};
       },
       false},
      {"the same strings assigned",
       [](LineList& l) {
         l = Lines{"a", "b"};
       },
       false},
  };
  for (const Case& c : cases) {
    list = FromText("a\r\nb\r\n");
    const std::uint64_t before = list.Revision();
    const char* const first = list[0].data();
    c.apply(list);
    if (c.changes) {
      EXPECT_NE(list.Revision(), before) << c.step;
    } else {
      // No change at all: the same revision, lines and text.
      EXPECT_EQ(list.Revision(), before) << c.step;
      EXPECT_EQ(list, (Lines{"a", "b"})) << c.step;
      EXPECT_EQ(list[0].data(), first) << c.step;
    }
  }
}

TEST(LineList, ACandidateOfAReplacedLineReadsAsGone) {
  // A candidate refers to its line by place, address and length: after a reload, a move, a
  // replacement or an erase it reads as gone, never as the text that was there.
  struct Case {
    const char* change;
    void (*apply)(LineList&);
    std::vector<bool> stillThere;
  };
  const Case cases[] = {
      {"nothing", [](LineList&) {}, {true, true, true}},
      {"reloaded, same text",
       [](LineList& l) { l.AssignText("calc|1\r\ncab|2\r\ncar|3\r\n"); },
       {false, false, false}},
      {"reloaded, other text", [](LineList& l) { l.AssignText("x\r\n"); }, {false, false, false}},
      {"assigned other lines",
       [](LineList& l) {
         l = {"calc|1", "cab|2", "cat|3"};
       },
       {false, false, false}},
      {"assigned the same lines",
       [](LineList& l) {
         l = {"calc|1", "cab|2", "car|3"};
       },
       {true, true, true}},
      {"cleared", [](LineList& l) { l.clear(); }, {false, false, false}},
      {"rejoined, already joined", [](LineList& l) { l.Rejoin(); }, {true, true, true}},
      {"rejoined with a line added",
       [](LineList& l) {
         l.push_back("ca|4");
         l.Rejoin();
       },
       {false, false, false}},
      {"one replaced", [](LineList& l) { l.Replace(1, "cap|2"); }, {true, false, true}},
      {"one replaced by itself", [](LineList& l) { l.Replace(1, "cab|2"); }, {true, true, true}},
      {"last erased", [](LineList& l) { l.Erase(2); }, {true, true, false}},
      {"first erased", [](LineList& l) { l.Erase(0); }, {false, false, false}},
      {"moved to the top", [](LineList& l) { l.MoveToTop(1); }, {false, false, true}},
      {"appended", [](LineList& l) { l.push_back("ca|4"); }, {true, true, true}},
  };
  for (const Case& c : cases) {
    LineList list = FromText("calc|1\r\ncab|2\r\ncar|3\r\n");
    CandidateList candidates;
    for (std::size_t i = 0; i < list.size(); ++i) candidates.AddLine(list, i, list[i].size());
    c.apply(list);
    std::vector<std::string> there;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      EXPECT_EQ(candidates.At(i).has_value(), c.stillThere[i]) << c.change << " " << i;
      if (c.stillThere[i]) there.emplace_back(*candidates.At(i));
    }
    // Narrowing to a head keeps the same ones and reads each as it was.
    CandidateList narrowed;
    narrowed.AddMatching(candidates, 0, candidates.size(), 2,
                         [](std::string_view head) { return head == "ca"; });
    EXPECT_EQ(narrowed.Texts(), there) << c.change;
  }
}

}  // namespace
}  // namespace kvx
