/*
 * Checks INI parsing, typed reads, edits and merging, and the line splitting and joining, on
 * in-memory text alone. Each INI test builds its stores from literals or by writes, then checks
 * single reads or the whole ToText() output, which also fixes order and line ends. Rules with many
 * inputs sit in case tables run by one loop, with an input streamed into the failure message to
 * tell which case broke.
 */
#include "base/TextLines.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

namespace kvx {
namespace {

TEST(IniFile, ParsesNamesCaseFreeSplitsAtFirstEqualsAndTrims) {
  IniFile ini(
      "; comment\r\n"
      "[Show]\n"
      "  Balloon =  1 \r"
      "Cmd = a=b=c\r\n"
      "\r\n"
      "Empty=\n"
      "no equals sign here\n"
      "[path]\n"
      "Browser=\"c:\\x y\\b.exe\"");
  EXPECT_EQ(ini.ReadString("show", "BALLOON", "d"), "1");
  EXPECT_EQ(ini.ReadString("SHOW", "cmd", "d"), "a=b=c");
  // A present but empty value is returned as it is; the default stands in only for a missing key.
  // Find makes the same distinction with an empty string against nullopt.
  EXPECT_EQ(ini.ReadString("Show", "Empty", "d"), "");
  EXPECT_EQ(ini.ReadString("Show", "Missing", "d"), "d");
  EXPECT_EQ(ini.ReadString("Path", "browser", "d"), "\"c:\\x y\\b.exe\"");
  EXPECT_EQ(ini.Find("Show", "Missing"), std::nullopt);
  EXPECT_EQ(ini.Find("Show", "Empty"), std::string());
}

// The whole value must be a number, or the default is returned: "12a" and "1 2" both give 7.
// Hexadecimal fills 32 bits, so $FFFFFFFF reads as -1, while decimal 2147483648 is out of range
// and gives 7.
TEST(IniFile, IntegerAndBooleanRules) {
  struct Case {
    const char* value;
    int asInt;    // read with default 7
    bool asBool;  // read with default true
  };
  // The lowest int is spelled -2147483647 - 1 because 2147483648 by itself does not fit an int.
  const Case cases[] = {
      {"0", 0, false},
      {"1", 1, true},
      {"2", 2, true},
      {"-5", -5, true},
      {"0x1F", 31, true},
      {"0X1f", 31, true},
      {"$1F", 31, true},
      {"$", 7, true},
      {"0x", 7, true},
      {"yes", 7, true},
      {"", 7, true},
      {"12a", 7, true},
      {"2147483647", 2147483647, true},
      {"2147483648", 7, true},
      {"-2147483648", -2147483647 - 1, true},
      {"$FFFFFFFF", -1, true},
      {"$100000000", 7, true},
      {"+3", 3, true},
      {"1 2", 7, true},
  };
  for (const Case& c : cases) {
    IniFile ini;
    ini.WriteString("S", "K", c.value);
    EXPECT_EQ(ini.ReadInteger("S", "K", 7), c.asInt) << '"' << c.value << '"';
    EXPECT_EQ(ini.ReadBool("S", "K", true), c.asBool) << '"' << c.value << '"';
  }
  // With a default of true, the table cannot tell "text counts as true" from "text gives the
  // default"; reading "yes" with a default of false does.
  IniFile ini;
  ini.WriteString("S", "Zero", "0");
  ini.WriteString("S", "Text", "yes");
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_FALSE(ini.ReadBool("S", "Text", false));
}

TEST(IniFile, WritesKeepOrderAndUnknownEntries) {
  IniFile ini("[Mine]\nUnknown=keep me\n[Show]\nBalloon=0\nOther=x\n");
  // The differently cased names must hit the existing entry, which keeps its place and spelling.
  // New keys go to the end of their section and new sections to the end of the text.
  ini.WriteBool("SHOW", "balloon", true);
  ini.WriteInteger("Show", "New", -3);
  ini.WriteString("Fresh", "Key", "v");
  EXPECT_EQ(ini.ToText(),
            "[Mine]\r\nUnknown=keep me\r\n\r\n"
            "[Show]\r\nBalloon=1\r\nOther=x\r\nNew=-3\r\n\r\n"
            "[Fresh]\r\nKey=v\r\n\r\n");
}

TEST(IniFile, SectionAndKeyEditing) {
  IniFile ini("[A]\nx=1\ny=2\n[B]\nz=3\n");
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ini.KeyNames("a"), (std::vector<std::string>{"x", "y"}));
  ini.DeleteKey("A", "X");
  ini.EraseSection("b");
  EXPECT_FALSE(ini.SectionExists("B"));
  EXPECT_EQ(ini.ToText(), "[A]\r\ny=2\r\n\r\n");
}

TEST(Lines, EveryKindOfBreakEndsOneLine) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A CR directly followed by LF is one break, so "\r\r\n" holds two breaks, and "\n\r" does too.
  // A break at the end of the text starts no further line.
  const Case cases[] = {
      {"a", {"a"}},
      {"a\r", {"a"}},
      {"a\n", {"a"}},
      {"\r\r\n", {"", ""}},
      {"\n\r", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\nx", {"", "", "x"}},
      {"long line without a break at its end, longer than a short text",
       {"long line without a break at its end, longer than a short text"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(Lines, SplitAtCrLfOrCrLfAndJoinWithCrLf) {
  EXPECT_EQ(SplitLines("a\rb\nc\r\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitLines("a\n\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(SplitLines("\r\n"), (std::vector<std::string>{""}));
  EXPECT_TRUE(SplitLines("").empty());
  // The last line gets its CRLF too, without which a trailing empty line would be lost on
  // splitting again.
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
  // Any line without a line break survives a round trip byte for byte.
  const std::vector<std::string> lines = {"x|y", std::string("\0\xA6\xFF", 3), "", " t "};
  // The explicit length 3 keeps the leading NUL byte, where a plain literal would end.
  EXPECT_EQ(SplitLines(JoinLines(lines)), lines);
}

// Our value wins only where it differs from the base: from k=1, ours 3 and theirs 2 give 3, but
// ours still 1 gives 2.
TEST(IniFile, MergeKeepsOurChangesAndTheirs) {
  struct Case {
    const char* base;
    const char* ours;
    const char* theirs;
    const char* merged;
  };
  const Case cases[] = {
      {"[a]\nk=1\n", "[a]\nk=1\n", "[a]\nk=2\n", "[a]\r\nk=2\r\n\r\n"},
      {"[a]\nk=1\n", "[a]\nk=3\n", "[a]\nk=2\n", "[a]\r\nk=3\r\n\r\n"},
      {"[a]\nk=1\n", "[a]\nk=1\n", "[a]\nk=1\nj=5\n", "[a]\r\nk=1\r\nj=5\r\n\r\n"},
      // Sections they removed go, sections they added come last, sections we removed stay gone.
      {"[a]\n[b]\nk=1\n", "[b]\nk=1\n[a]\n", "[a]\n[c]\nm=2\n", "[a]\r\n\r\n[c]\r\nm=2\r\n\r\n"},
      {"[a]\nk=1\n", "[n]\n", "[a]\nk=2\n", "[n]\r\n\r\n"},
      // A key they removed stays: keys are never removed.
      {"[a]\nk=1\n", "[a]\nk=1\n", "[a]\n", "[a]\r\nk=1\r\n\r\n"},
  };
  for (const Case& c : cases) {
    const IniFile base(c.base);
    // The same base precedes both sides, as both started from one text here.
    EXPECT_EQ(MergeIni(base, IniFile(c.ours), base, IniFile(c.theirs)).ToText(), c.merged)
        << c.theirs;
  }
}

}  // namespace
}  // namespace kvx
