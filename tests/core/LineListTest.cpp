#include "base/LineList.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/TextLines.h"
#include "easytype/CandidateList.h"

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

TEST(LineList, LongLinesKeepTheirLengthsHoweverTheyCame) {
  // A line keeps its length in one byte up to 254 characters; a longer one is measured to its
  // end, which must be where its text says: read from a file, assigned (the next line right
  // after it), holding a break, rejoined, or the last line of a text without a break.
  const std::string l254(254, 'a'), l255(255, 'b'), l300(300, 'c');
  const std::string withBreak = std::string(260, 'd') + "\n" + std::string(10, 'e');
  const Lines lines = {l254, l255, "", l300, "x", withBreak, l300};
  EXPECT_EQ(FromText(l254 + "\r\n" + l255 + "\n\r\n" + l300 + "\rx\r\n" + l300),
            (Lines{l254, l255, "", l300, "x", l300}));
  LineList assigned(lines);
  EXPECT_EQ(assigned, lines);
  assigned.Rejoin();
  EXPECT_EQ(assigned, lines);
  LineList appended = FromText(l300 + "\r\n");
  appended.push_back(l255);
  appended.Insert(0, withBreak);
  EXPECT_EQ(appended, (Lines{withBreak, l300, l255}));
  appended.Rejoin();
  EXPECT_EQ(appended, (Lines{withBreak, l300, l255}));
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

TEST(LineList, ACandidateFollowsItsLineUntilTheLineHasGone) {
  // A candidate refers to its line by the place it had: edits elsewhere in the list (an append, an
  // erase, a move to the top) leave it reading its own line at its new place; once the line
  // itself has gone (erased, replaced, the list read again, sorted or cleared) it reads as gone,
  // never as the text that is there now.
  using Texts = std::vector<std::optional<std::string>>;
  const std::nullopt_t gone = std::nullopt;
  struct Case {
    const char* change;
    void (*apply)(LineList&);
    Texts after;
  };
  const Case cases[] = {
      {"nothing", [](LineList&) {}, {"calc|1", "cab|2", "car|3"}},
      {"reloaded, same text",
       [](LineList& l) { l.AssignText("calc|1\r\ncab|2\r\ncar|3\r\n"); },
       {gone, gone, gone}},
      {"reloaded, other text", [](LineList& l) { l.AssignText("x\r\n"); }, {gone, gone, gone}},
      {"assigned other lines",
       [](LineList& l) {
         l = {"calc|1", "cab|2", "cat|3"};
       },
       {gone, gone, gone}},
      {"assigned the same lines",
       [](LineList& l) {
         l = {"calc|1", "cab|2", "car|3"};
       },
       {"calc|1", "cab|2", "car|3"}},
      {"cleared", [](LineList& l) { l.clear(); }, {gone, gone, gone}},
      {"sorted", [](LineList& l) { l.StableSort(std::less<>()); }, {gone, gone, gone}},
      {"rejoined, already joined", [](LineList& l) { l.Rejoin(); }, {"calc|1", "cab|2", "car|3"}},
      {"rejoined with a line added",
       [](LineList& l) {
         l.push_back("ca|4");
         l.Rejoin();
       },
       {"calc|1", "cab|2", "car|3"}},
      {"one replaced", [](LineList& l) { l.Replace(1, "cap|2"); }, {"calc|1", gone, "car|3"}},
      {"one replaced by itself",
       [](LineList& l) { l.Replace(1, "cab|2"); },
       {"calc|1", "cab|2", "car|3"}},
      {"last erased", [](LineList& l) { l.Erase(2); }, {"calc|1", "cab|2", gone}},
      {"first erased", [](LineList& l) { l.Erase(0); }, {gone, "cab|2", "car|3"}},
      {"erased by a rule",
       [](LineList& l) { l.EraseIf([](std::string_view line) { return line != "cab|2"; }); },
       {gone, "cab|2", gone}},
      {"inserted before", [](LineList& l) { l.Insert(0, "cat|0"); }, {"calc|1", "cab|2", "car|3"}},
      {"moved to the top", [](LineList& l) { l.MoveToTop(2); }, {"calc|1", "cab|2", "car|3"}},
      {"appended", [](LineList& l) { l.push_back("ca|4"); }, {"calc|1", "cab|2", "car|3"}},
      {"moved, then the first erased",
       [](LineList& l) {
         l.MoveToTop(1);
         l.Erase(0);
       },
       {"calc|1", gone, "car|3"}},
      {"more edits than the list remembers",
       [](LineList& l) {
         for (int i = 0; i < 40; ++i) l.push_back("x");
       },
       {gone, gone, gone}},
  };
  for (const Case& c : cases) {
    LineList list = FromText("calc|1\r\ncab|2\r\ncar|3\r\n");
    CandidateList candidates;
    for (std::size_t i = 0; i < list.size(); ++i) candidates.AddLine(list, i, LinePart::Whole);
    c.apply(list);
    ASSERT_EQ(candidates.size(), c.after.size()) << c.change;
    std::vector<std::string> there;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const std::optional<std::string_view> text = candidates.At(i);
      EXPECT_EQ(text ? std::optional<std::string>(*text) : std::nullopt, c.after[i])
          << c.change << " " << i;
      if (text) there.emplace_back(*text);
    }
    // Narrowing to a head keeps the same ones and reads each as it was.
    CandidateList narrowed;
    narrowed.AddMatching(candidates, 0, candidates.size(), 2,
                         [](std::string_view head) { return head == "ca"; });
    EXPECT_EQ(narrowed.Texts(), there) << c.change;
  }
}

TEST(LineList, PlacesAreFollowedThroughAnyMixOfEdits) {
  // Every line is told apart by its text; a copy of the list as plain strings takes the same
  // edits. After up to as many edits as the list remembers, each earlier place leads to its own
  // line, or to nothing when that line has gone.
  std::mt19937 random(11);
  int next = 0;
  const auto fresh = [&] { return "line " + std::to_string(next++); };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> model;
    for (int i = 0; i < 12; ++i) model.push_back(fresh());
    LineList list(model);
    const std::vector<std::string> before = model;
    const std::uint64_t revision = list.Revision();
    const int edits = static_cast<int>(random() % 17);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = model.empty() ? 0 : random() % model.size();
      switch (model.empty() ? 0 : random() % 6) {
        case 0: {
          const std::size_t where = model.empty() ? 0 : random() % (model.size() + 1);
          const std::string line = fresh();
          model.insert(model.begin() + static_cast<std::ptrdiff_t>(where), line);
          list.Insert(where, line);
          break;
        }
        case 1:
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
          list.Erase(at);
          break;
        case 2: {
          const std::string line = fresh();
          model[at] = line;
          list.Replace(at, line);
          break;
        }
        case 3:
          std::rotate(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(at),
                      model.begin() + static_cast<std::ptrdiff_t>(at) + 1);
          list.MoveToTop(at);
          break;
        case 4: {
          const auto odd = [&](std::string_view line) { return line.size() % 3 == random() % 3; };
          std::vector<bool> gone;
          for (const std::string& line : model) gone.push_back(odd(line));
          std::size_t k = 0;
          list.EraseIf([&](std::string_view) { return gone[k++]; });
          k = 0;
          std::erase_if(model, [&](const std::string&) { return gone[k++]; });
          break;
        }
        default:
          list.Rejoin();
          break;
      }
    }
    ASSERT_EQ(list, model);
    for (std::size_t place = 0; place < before.size(); ++place) {
      const auto it = std::find(model.begin(), model.end(), before[place]);
      const std::optional<std::size_t> expected =
          it == model.end()
              ? std::nullopt
              : std::optional<std::size_t>(static_cast<std::size_t>(it - model.begin()));
      EXPECT_EQ(list.PlaceNow(revision, place), expected)
          << "round " << round << " place " << place;
    }
  }
}

}  // namespace
}  // namespace kvx
