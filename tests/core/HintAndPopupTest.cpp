#include <gtest/gtest.h>

#include "core/Aliases.h"
#include "core/SystemAliases.h"
#include "easytype/DropDownModel.h"
#include "easytype/HintText.h"
#include "easytype/PopupLayout.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

class HintTest : public ::testing::Test {
 protected:
  HintTest() { sys.Add("iexplore", "c:\\ie\\iexplore.exe", ""); }
  // The hint composed by walking every line, and the same through the name lengths kept from the
  // hints before, which must agree.
  std::string Hint(std::string_view line, bool caseSensitive = false) {
    const auto text = [](std::string_view key) {
      std::string t(1, '<');
      t.append(key).push_back('>');
      return t;
    };
    const std::string walked = ComposeHintText(line, aliases, sys, caseSensitive, platform, text);
    EXPECT_EQ(ComposeHintText(line, aliases, sys, caseSensitive, platform, text, &lengths), walked)
        << line;
    return walked;
  }
  AliasList aliases;
  AliasNameLengths lengths;
  TSystemAlias sys;
  test::FakePlatform platform;
};

TEST_F(HintTest, AliasTargetWithParametersAndComment) {
  aliases.lines = {"notepad|notepad.exe|||||||Text editor",
                   "x|one.exe|-a %1",
                   "x|two.exe|-b",
                   "p|prog.exe|a\u00A6|b",
                   "d|prog.exe|-x|%1",
                   "|nameless.exe",
                   "iexplore|mine.exe"};
  struct Case {
    const char* line;
    const char* hint;
  };
  const Case cases[] = {
      {"notepad readme.txt", "<aliashint> 'notepad.exe readme.txt'\rText editor"},
      {"NotePad", "<aliashint> 'notepad.exe'\rText editor"},
      {"  notepad  ", "<aliashint> 'notepad.exe'\rText editor"},
      {"x foo bar", "<aliashint> 'one.exe -a foo'\r<aliashint> 'two.exe -bfoo bar'"},
      {"p", "<aliashint> 'prog.exe a|'"},
      {"d c:\\w", "<aliashint> 'prog.exe -x'"},
      {"\"notepad\" a b", "<aliashint> 'notepad.exe a b'\rText editor"},
      {"iexplore www.x", "<aliashint> 'mine.exe www.x'"},  // aliases first
      {"\"\"", ""},                                        // a nameless alias is never run
      {"nothing", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hint(c.line), c.hint) << c.line;
  EXPECT_EQ(Hint("NotePad", true), "");
  // The lengths follow the list: a renamed alias and a new one of another length are found.
  aliases.lines.Replace(0, "notepad2|np2.exe");
  aliases.lines.push_back(std::string(300, 'n') + "|long.exe");
  EXPECT_EQ(Hint("notepad2"), "<aliashint> 'np2.exe'");
  EXPECT_EQ(Hint(std::string(300, 'N')), "<aliashint> 'long.exe'");
  EXPECT_EQ(Hint(std::string(299, 'n')), "");
  EXPECT_EQ(Hint("notepad"), "");
}

TEST_F(HintTest, SystemAliasWhenNoAliasMatches) {
  EXPECT_EQ(Hint("IExplore www.x \u00A6"), "<sysaliashint> 'c:\\ie\\iexplore.exe www.x |'");
  EXPECT_EQ(Hint("iexplore"), "<sysaliashint> 'c:\\ie\\iexplore.exe'");
  EXPECT_EQ(Hint("IExplore", true), "");
}

// The primary monitor of the layout tests.
constexpr ScreenRect kScreen{0, 0, 1024, 768};

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() { settings.LoadFrom(IniFile(), true); }
  TSettings settings;
};

TEST_F(LayoutTest, DropDownLinesAndPlace) {
  // Console 400 x 21 with a 1-pixel frame: each line is 19 high, the list has a 1-pixel frame.
  const ScreenRect console{100, 200, 400, 21};
  struct Case {
    std::size_t items;
    int consoleTop;
    int lines;
    int top;
  };
  const Case cases[] = {
      {25, 200, 10, 221},     // LineNum caps the lines; below the console
      {3, 200, 3, 221},       //
      {3, 740, 3, 740 - 59},  // no room below on a 768-high screen: above
      {3, 688, 3, 688 - 59},  // 688 + 21 + 59 = 768 is not less than the screen height
      {3, 687, 3, 708},
  };
  for (const Case& c : cases) {
    ScreenRect con = console;
    con.top = c.consoleTop;
    const DropDownLayout d = LayOutDropDown(c.items, con, kScreen, settings);
    EXPECT_EQ(d.lines, c.lines) << c.items;
    EXPECT_EQ(d.window, (ScreenRect{100, c.top, 400, c.lines * 19 + 2})) << c.items;
  }
  // Settings that would give no line at all still give one line of one pixel.
  settings.DropDown.LineNum = 0;
  settings.Show.BorderSize = 20;
  const DropDownLayout d = LayOutDropDown(5, console, kScreen, settings);
  EXPECT_EQ(d.lines, 1);
  EXPECT_EQ(d.window.height, 1 + 2);
}

TEST_F(LayoutTest, HintSizeAndPlace) {
  settings.Hint.BorderSize = 2;
  const ScreenRect console{100, 300, 400, 21};
  HintLayout h = LayOutHint(150, 30, console, kScreen, settings);
  EXPECT_EQ(h.window, (ScreenRect{100, 300 - 38, 158, 38}));
  EXPECT_EQ(h.back, (ScreenRect{2, 2, 154, 34}));
  EXPECT_EQ(h.labelLeft, 4);
  EXPECT_EQ(h.labelTop, 4);

  // At the very top there is no room above: below the console.
  h = LayOutHint(150, 30, ScreenRect{100, 0, 400, 21}, kScreen, settings);
  EXPECT_EQ(h.window.top, 21);
  h = LayOutHint(150, 30, ScreenRect{100, 38, 400, 21}, kScreen, settings);
  EXPECT_EQ(h.window.top, 59);
  h = LayOutHint(150, 30, ScreenRect{100, 39, 400, 21}, kScreen, settings);
  EXPECT_EQ(h.window.top, 1);

  // A label wider than the console: the hint is as wide as the console.
  h = LayOutHint(900, 30, console, kScreen, settings);
  EXPECT_EQ(h.window.width, 400);
  EXPECT_EQ(h.back.width, 396);
}

TEST_F(LayoutTest, PopupsTurnAtTheEdgesOfTheConsolesOwnMonitor) {
  // A 1280x1024 monitor left of the primary and a 1024x768 one above it: negative coordinates.
  constexpr ScreenRect left{-1280, -100, 1280, 1024};
  constexpr ScreenRect above{0, -768, 1024, 768};
  struct Case {
    const char* what;
    ScreenRect console, screen;
    int dropDownTop, dropDownLeft, hintTop, hintLeft;
  };
  // Console 400 x 21; the dropdown of 3 lines is 400 x 59, the hint 158 x 38.
  const Case cases[] = {
      {"bottom of the left monitor: dropdown above",
       {-900, 900, 400, 21},
       left,
       841,
       -900,
       862,
       -900},
      {"lower on the left monitor than the primary is high",
       {-900, 700, 400, 21},
       left,
       721,
       -900,
       662,
       -900},
      {"top of the monitor above: hint below", {100, -768, 400, 21}, above, -747, 100, -747, 100},
      {"bottom of the monitor above: dropdown above",
       {100, -21, 400, 21},
       above,
       -80,
       100,
       -59,
       100},
      // The console reaches 200 pixels over onto the primary: the dropdown, as wide as the
      // console, moves back onto the left monitor; the narrower hint fits where it is.
      {"reaching over to the primary", {-200, 300, 400, 21}, left, 321, -400, 262, -200},
      {"reaching over from the primary", {-100, 300, 400, 21}, kScreen, 321, 0, 262, 0},
  };
  settings.Hint.BorderSize = 2;
  for (const Case& c : cases) {
    const DropDownLayout d = LayOutDropDown(3, c.console, c.screen, settings);
    EXPECT_EQ(d.window, (ScreenRect{c.dropDownLeft, c.dropDownTop, 400, 59})) << c.what;
    const HintLayout h = LayOutHint(150, 30, c.console, c.screen, settings);
    EXPECT_EQ(h.window, (ScreenRect{c.hintLeft, c.hintTop, 158, 38})) << c.what;
  }
}

TEST(DropDownModelTest, SelectionPutsTheItemIntoTheLine) {
  DropDownModel m;
  EXPECT_FALSE(m.Fill({}, 2));
  ASSERT_TRUE(m.Fill({"calc", "calendar"}, 2));
  EXPECT_EQ(m.prefixLength(), 2u);

  DropDownReaction r = m.OnSelect(1, true);
  ASSERT_TRUE(r.line);
  EXPECT_EQ(r.line->text, "calendar");
  EXPECT_TRUE(r.showHint);
  EXPECT_FALSE(r.focusConsole);
  EXPECT_FALSE(m.OnSelect(0, false).showHint);
  EXPECT_FALSE(m.OnSelect(2, true).line);  // no such item
}

TEST(DropDownModelTest, EnterEscAndCtrlEnterHandTheLineBack) {
  DropDownModel m;
  m.Fill({"calc", "calendar"}, 2);
  struct Case {
    char ch;
    bool ctrlHeld;
    bool run;
  };
  const Case cases[] = {
      {'\r', false, false}, {27, false, false}, {'\n', false, false},
      {'\r', true, false},  {'\n', true, true},
  };
  for (const Case& c : cases) {
    if (c.ctrlHeld) {
      m.OnKeyDown(true);
    } else {
      m.OnKeyUp(true);
    }
    const DropDownReaction r = m.OnChar(c.ch, "calendar");
    ASSERT_TRUE(r.line) << int(c.ch);
    // The typed head stays before the caret; the rest of the item is selected.
    EXPECT_EQ(*r.line, (LineState{"calendar", 2, 6})) << int(c.ch);
    EXPECT_TRUE(r.focusConsole);
    EXPECT_TRUE(r.swallow);
    EXPECT_EQ(r.runLine, c.run) << int(c.ch) << c.ctrlHeld;
  }

  // Other keys are the list's own; other modifier states leave the flag as it is.
  EXPECT_FALSE(m.OnChar('c', "calendar").swallow);
  EXPECT_FALSE(m.OnChar('c', "calendar").line);
  m.OnKeyUp(false);
  EXPECT_TRUE(m.ctrlHeld());
  m.OnKeyUp(true);
  m.OnKeyDown(false);
  EXPECT_FALSE(m.ctrlHeld());

  // A line shorter than the head the list was filled for: the caret stops at its end.
  EXPECT_EQ(*m.OnChar('\r', "c").line, (LineState{"c", 1, 0}));
}

}  // namespace
}  // namespace kvx
