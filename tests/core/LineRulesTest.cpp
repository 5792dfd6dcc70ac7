#include <gtest/gtest.h>

#include "base/LineText.h"
#include "core/InternalCommands.h"
#include "core/Launch.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

TEST(LineText, FirstWordAndParameters) {
  struct Case {
    const char* line;
    const char* first;
    const char* params;
  };
  // Blanks, tabs and line ends around the line go first. The parameters then begin one character
  // after a plain word, or three characters on from the word's length when it is quoted, for two
  // quotes and a separator. An unclosed quote gives an empty word, so the count is 0 + 3 and
  // "unclosed word" loses its quote and "un", leaving "closed word".
  const Case cases[] = {
      {"notepad", "notepad", ""},
      {"  notepad a.txt  ", "notepad", "a.txt"},
      {"cmd  two  blanks", "cmd", " two  blanks"},
      {"\t\"C:\\Program Files\\x.exe\" -a -b\r\n", "C:\\Program Files\\x.exe", "-a -b"},
      {"\"C:\\x y\\z.exe\"", "C:\\x y\\z.exe", ""},
      {"\"q\"x rest", "q", " rest"},  // the character after the quote is dropped as separator
      {"\"unclosed word", "", "closed word"},
      {"\"", "", ""},  // the offset is clamped past the end
      {"\"\"", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Both functions get the same line because they must agree on where the first word ends.
    EXPECT_EQ(FirstWord(c.line), c.first) << c.line;
    EXPECT_EQ(Parameters(c.line), c.params) << c.line;
  }
}

TEST(LineText, UrlAndEMailTests) {
  struct Case {
    const char* text;
    bool url;
    bool email;
  };
  const Case cases[] = {
      {"www.example.org", true, false},
      {"WWW.Example.org", true, false},
      {"HTTP://example.org", true, false},
      {"https://example.org", false, false},
      {" www.example.org", false, false},
      {"http:/x", false, false},
      {"me@example.org", false, true},
      {"@example.org", false, false},
      {"me@.example", false, false},
      {"me@example", false, false},
      {"a b@c.d", false, true},
      {"www.x@y.z", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsURL(c.text), c.url) << c.text;
    EXPECT_EQ(IsEMail(c.text), c.email) << c.text;
  }
}

TEST(LineText, PathParts) {
  // The folder keeps its closing backslash, so a file name can be added to it directly.
  EXPECT_EQ(FolderPart("C:\\a\\b.exe"), "C:\\a\\");
  EXPECT_EQ(FolderPart("b.exe"), "");
  EXPECT_EQ(FileNamePart("C:\\a\\b.exe"), "b.exe");
  // A drive colon ends the folder part just as a backslash does.
  EXPECT_EQ(FileNamePart("C:b.exe"), "b.exe");
  EXPECT_EQ(ExtensionPart("C:\\a.d\\b.EXE"), ".EXE");
  // A dot in a folder name does not start an extension.
  EXPECT_EQ(ExtensionPart("C:\\a.d\\b"), "");
  // The closing quote stays in the extension, so it differs from ".exe". This is in keeping with
  // the launch tests, where a quoted program goes through shell execute.
  EXPECT_EQ(ExtensionPart("C:\\x\\\"b.exe\""), ".exe\"");
}

TEST(InternalCommands, MatchingRules) {
  test::FakePlatform p;
  struct Case {
    const char* line;
    bool caseSensitive;
    int command;  // 0: none
  };
  // A line without parameters may be any beginning of a command's name, and the first command in
  // order that fits wins: "/h" gives 4, and 5 needs "/hi". The reverse does not hold: "/exits" is
  // longer than the name and matches nothing. Reordering the commands therefore changes what short
  // forms mean.
  const Case cases[] = {
      {"/exit", false, 3},
      {"/ex", false, 3},
      {"/h", false, 4},  // "/help" comes before "/hide"
      {"/hi", false, 5},
      {"/", false, 1},  // a lone slash selects the first command
      {"/i", false, 7},
      {"/inif", false, 8},
      {"/load myplug", false, 9},
      {"/lo myplug", false, 0},  // with parameters the full name is needed
      {"/EXIT", false, 3},
      {"/EXIT", true, 0},
      {"/LOAD myplug", false, 0},  // the case-free test compares the whole line
      {" /exit", false, 3},        // a longer line cuts nothing off the name
      {"/exit ", false, 3},
      {"/exits", false, 0},
      {"exit", false, 0},
  };
  for (const Case& c : cases) {
    // No match is an empty optional. It is mapped to 0, which is free because the command numbers
    // used here begin at 1.
    const auto m = MatchInternalCommand(p, c.line, c.caseSensitive);
    EXPECT_EQ(m ? static_cast<int>(*m) : 0, c.command) << c.line;
  }
  EXPECT_EQ(InternalCommandName(InternalCommand::Unload), "/unload");
}

TEST(Toolbox, SubstitutePlaceholders) {
  struct Case {
    const char* text;
    const char* params;
    const char* result;
    // True as soon as a placeholder is found, even when the word put in its place is empty, as in
    // "%1-%2" with no parameters.
    bool replaced;
  };
  // Numbers are tried upwards from 1 until one is not in the text. For "%1%3" with "a b c", %1
  // becomes "a", %2 is not found and the loop ends, so %3 stays although a third word exists. For
  // "%1 %2" with "%2 y", the inserted "%2" is kept and only the original one becomes "y". %s takes
  // the whole parameter text instead of one word.
  const Case cases[] = {
      {"-x", "foo", "-x", false},
      {"-x %1", "foo bar", "-x foo", true},
      {"%2", "foo bar", "%2", false},  // no %1: the loop stops at once
      {"%1 %2 %1", "a b", "a b a", true},
      {"%1%3", "a b c", "a%3", true},
      {"%10", "a b", "a0", true},  // %1 followed by the digit 0
      {"[%s]", "a b", "[a b]", true},
      {"%S", "a", "%S", false},            // only a lower-case s
      {"%s %1", "%1 x", "%1 x %1", true},  // inserted text is not searched again
      {"%1 %2", "%2 y", "%2 y", true},
      {"%1", "a  b", "a", true},
      {"%3", "a  b", "%3", false},
      {"%1-%2-%3", "a  b", "a--b", true},  // two blanks give an empty word
      {"%1-%2", "", "-", true},
      {"100%", "x", "100%", false},
      {"plain", "a", "plain", false},
      {"-x %s", "foo bar", "-x foo bar", true},
      {"%2 %1 %1", "foo bar", "bar foo foo", true},
      {"%1 %3", "a b c", "a %3", true},
      {"%1", "", "", true},
      {"%1-%2", "a  b", "a-", true},
      {"%s %1", "%1 %s", "%1 %s %1", true},
      {"%%1", "a", "%a", true},
      {"%S %", "a", "%S %", false},
  };
  for (const Case& c : cases) {
    // The text is changed in place, so each row works on its own copy.
    std::string text = c.text;
    EXPECT_EQ(SubstitutePlaceholders(text, c.params), c.replaced) << c.text;
    EXPECT_EQ(text, c.result) << c.text << " with " << c.params;
  }
}

TEST(Toolbox, JoinAliasCommandAppendsTypedParametersOnlyWhenNoPlaceholderTookThem) {
  struct Case {
    const char* action;
    const char* param;
    const char* dir;
    const char* typed;
    const char* expectParam;
    const char* expectDir;
  };
  const Case cases[] = {
      {"c:\\p\\prog.exe", "-x", "", "foo", "-xfoo", "c:\\p\\"},
      {"c:\\p\\prog.exe", "-x %1", "", "foo bar", "-x foo", "c:\\p\\"},
      {"c:\\p\\prog.exe", "-x", "%1", "d:\\work", "-x", "d:\\work"},  // the start folder took them
      {"%1\\prog.exe", "-x", "", "d:", "-x", "d:\\"},
      {"prog.exe", "a\u00A6z", "", "", "a|z", ""},
  };
  for (const Case& c : cases) {
    const AliasCommand cmd = JoinAliasCommand(c.action, c.param, c.dir, c.typed);
    EXPECT_EQ(cmd.param, c.expectParam) << c.action << " " << c.param;
    EXPECT_EQ(cmd.dir, c.expectDir) << c.action << " " << c.dir;
  }
  // Run alias passes its environment expansion; the typed parameters are expanded as well.
  const AliasCommand cmd = JoinAliasCommand(
      "%WINDIR%\\prog.exe", "-x", "", "%X%",
      [](std::string_view s) { return s == "%X%" ? std::string("y") : std::string(s); });
  EXPECT_EQ(cmd.param, "-xy");
}

TEST(Toolbox, NthWord) {
  EXPECT_EQ(NthWord("a b c", ' ', 2), "b");
  EXPECT_EQ(NthWord("a b c", ' ', 3), "c");
  EXPECT_EQ(NthWord("a b c", ' ', 4), "");
  // Each separator ends a word, so two in a row enclose an empty one. An empty result can thus
  // mean an empty word or a number past the last word.
  EXPECT_EQ(NthWord("a  c", ' ', 2), "");
  EXPECT_EQ(NthWord("", ' ', 1), "");
}

TEST(Toolbox, ExpandEnvironment) {
  test::FakePlatform p;
  // The names are in mixed case because lookup ignores case: %PATH% must find "Path". LOOP and A
  // hold references to other variables, to show that a value is inserted as it stands.
  p.environment = {{"=C:", "C:\\x"},    {"WINDIR", "C:\\windows"},
                   {"Path", "C:\\bin"}, {"LOOP", "%WINDIR%"},
                   {"B", "bee"},        {"A", "%B%"}};
  struct Case {
    const char* text;
    const char* result;
  };
  const Case cases[] = {
      {"%WINDIR%\\x", "C:\\windows\\x"},
      {"%windir%\\x", "C:\\windows\\x"},
      {"%WinDir%;%PATH%", "C:\\windows;C:\\bin"},
      {"%LOOP%", "%WINDIR%"},  // inserted text is not searched again
      {"%A%", "%B%"},          // not even by a variable listed later
      {"%=C:%", "%=C:%"},      // per-drive entries are not variables
      {"%UNKNOWN% 50%", "%UNKNOWN% 50%"},
      {"%%WINDIR%%", "%C:\\windows%"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandEnvironment(p, c.text), c.result) << c.text;
}

TEST(Toolbox, SearchPath) {
  test::FakePlatform p;
  // The list has an empty entry and one that ends in a backslash. The first must do no harm, and
  // the second must not double the backslash in the path returned.
  p.SetEnv("PATH", "C:\\one;;C:\\two\\;C:\\last");
  p.PutFile("C:\\last\\tool.exe", "");
  p.PutFile("C:\\two\\doc.txt", "");
  p.PutFile("C:\\one\\both.cmd", "");
  p.PutFile("C:\\last\\both.com", "");
  p.PutFile("C:\\two\\script.vbs", "");
  EXPECT_EQ(SearchPathFor(p, "tool"), "C:\\last\\tool.exe");  // only in the last entry
  EXPECT_EQ(SearchPathFor(p, "tool.exe"), "C:\\last\\tool.exe");
  EXPECT_EQ(SearchPathFor(p, "doc.txt"), "C:\\two\\doc.txt");
  // The first folder is tried with each extension before the next folder is looked at, so both.cmd
  // in C:\one is found before both.com in C:\last.
  EXPECT_EQ(SearchPathFor(p, "both"), "C:\\one\\both.cmd");  // entries first, then extensions
  EXPECT_EQ(SearchPathFor(p, "script"), "C:\\two\\script.vbs");
  EXPECT_EQ(SearchPathFor(p, "missing"), "");
  EXPECT_EQ(SearchPathFor(p, ""), "");
}

TEST(Toolbox, StateAndPriority) {
  struct Case {
    const char* state;
    std::optional<int> show;
  };
  // An empty state means 1, and 5 is the one number here that changes, to 7. The text must be an
  // integer from end to end: a leading blank, a trailing letter, a lone minus or a number too
  // large for an int gives no value, which differs from a valid 0 or -1.
  const Case cases[] = {{"", 1},
                        {"0", 0},
                        {"1", 1},
                        {"2", 2},
                        {"3", 3},
                        {"4", 4},
                        {"5", 7},
                        {"6", 6},
                        {"-1", -1},
                        {"x", {}},
                        {"1a", {}},
                        {" 1", {}},
                        {"99999999999", {}},
                        {"-", {}}};
  for (const Case& c : cases) EXPECT_EQ(ShowCodeFromState(c.state), c.show) << c.state;
  EXPECT_EQ(PriorityClassFromPriori("-1"), 0x40u);
  EXPECT_EQ(PriorityClassFromPriori("1"), 0x80u);
  EXPECT_EQ(PriorityClassFromPriori("2"), 0x100u);
  EXPECT_EQ(PriorityClassFromPriori(""), 0x20u);
  EXPECT_EQ(PriorityClassFromPriori("3"), 0x20u);
  // The field is compared as text, not as a number: "01" is not "1" and falls back to 0x20.
  EXPECT_EQ(PriorityClassFromPriori("01"), 0x20u);
  const std::pair<int, std::optional<std::uint32_t>> levels[] = {
      {-1, 0x40u}, {0, 0x20u}, {1, 0x80u}, {2, 0x100u}, {3, std::nullopt}, {-2, std::nullopt}};
  // Given a number, an unknown level returns no value, whereas the text form above falls back to
  // 0x20.
  for (const auto& [level, priorityClass] : levels) {
    EXPECT_EQ(PriorityClassOfLevel(level), priorityClass) << level;
  }
  EXPECT_EQ(QuoteProgram("C:\\Program Files\\x.exe"), "\"C:\\Program Files\\x.exe\"");
  // A program that is already quoted is left alone, so quoting twice does no harm.
  EXPECT_EQ(QuoteProgram("\"C:\\Program Files\\x.exe\""), "\"C:\\Program Files\\x.exe\"");
  EXPECT_EQ(QuoteProgram("C:\\x.exe"), "C:\\x.exe");
}

TEST(Toolbox, StopProgramEndsEveryCopyButOurs) {
  test::FakePlatform p;
  p.ownId = 7;
  // Only the file name counts, without case, so 12 matches in spite of its folder. 7 matches too
  // but is our own process and must be spared.
  p.processes = {{3, "notepad.exe"}, {7, "Notepad.exe"},         {9, "NOTEPAD.EXE"},
                 {11, "calc.exe"},   {12, "C:\\w\\notepad.exe"}, {13, "notepad.exe"}};
  p.unkillable = {13};
  // The result is that of the last attempt alone: 3, 9 and 12 are ended, but 13 comes last and
  // fails. Finding no process also gives false, so false does not mean that nothing was ended.
  EXPECT_FALSE(StopProgram(p, "notepad.exe"));  // the last attempt failed
  EXPECT_EQ(p.terminated, (std::vector<std::uint32_t>{3, 9, 12}));
  p.terminated.clear();
  EXPECT_FALSE(StopProgram(p, "nothing.exe"));
  EXPECT_TRUE(StopProgram(p, "CALC.exe"));
  EXPECT_EQ(p.terminated, (std::vector<std::uint32_t>{11}));
}

}  // namespace
}  // namespace kvx
