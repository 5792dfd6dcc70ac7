/*
 * Checks the console's arithmetic and decisions without opening a window: where it goes, what it
 * snaps to, which menu items show, what a key picks and where a typed character goes. Much of it
 * is table driven: a row holds inputs and the expected answer, and its description or key goes
 * into the failure message to tell the failing row from the rest. Cases that need settings load
 * them from an empty IniFile and then override the fields under test.
 */
#include "console/ConsoleModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "console/ConsoleCommands.h"
#include "core/SystemAliases.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each geometry case fresh values, as loaded from an IniFile with no entries. The case then
// overrides the fields it depends on, so nothing set for one row leaks into the next.
TSettingsShow DefaultShow() {
  TSettings settings;
  settings.LoadFrom(IniFile(), true);
  return settings.Show;
}

TEST(ConsoleGeometry, SizeAndPlace) {
  struct Case {
    const char* what;
    bool percent;
    int width, height, border;
    bool centreX, centreY;
    int screenW;
    ConsoleGeometry expected;
  };
  // Centring halves the screen and the window separately, each rounded down, and then subtracts.
  // For a height of 19 on a 1024 screen that is 512 - 9 = 503, where halving the difference, 1005
  // / 2, would round down to 502. In the last row a 3 pixel border takes 2 * 3 = 6 pixels, so both
  // sizes are raised to 7, which leaves one pixel inside the frame.
  const Case cases[] = {
      {"half of 1024, centred", true, 50, 19, 1, true, true, 1024, {256, 503, 512, 19, 1}},
      {"odd halves rounded down", false, 513, 19, 1, true, true, 1025, {256, 503, 513, 19, 1}},
      // 1010 * 25% = 252.5 and 1030 * 25% = 257.5: halves go to the even neighbour.
      {"half to even, down", true, 25, 19, 1, true, true, 1010, {379, 503, 252, 19, 1}},
      {"half to even, up", true, 25, 19, 1, true, true, 1030, {386, 503, 258, 19, 1}},
      {"stored position", false, 300, 25, 2, false, false, 1024, {7, 9, 300, 25, 2}},
      {"negative border counts as none",
       false,
       300,
       25,
       -4,
       false,
       false,
       1024,
       {7, 9, 300, 25, 0}},
      {"no room inside the frame", false, 0, -3, 3, false, false, 1024, {7, 9, 7, 7, 3}},
  };
  for (const Case& c : cases) {
    TSettingsShow show = DefaultShow();
    show.ConsoleWidthPercent = c.percent;
    show.ConsoleWidth = c.width;
    show.ConsoleHeight = c.height;
    show.BorderSize = c.border;
    show.CenterScreenX = c.centreX;
    show.CenterScreenY = c.centreY;
    show.ConsoleX = 7;
    show.ConsoleY = 9;
    const ConsoleGeometry g = ComputeConsoleGeometry(show, c.screenW, 1024);
    EXPECT_EQ(g.left, c.expected.left) << c.what;
    EXPECT_EQ(g.top, c.expected.top) << c.what;
    EXPECT_EQ(g.width, c.expected.width) << c.what;
    EXPECT_EQ(g.height, c.expected.height) << c.what;
    EXPECT_EQ(g.border, c.expected.border) << c.what;
  }
}

TEST(ConsoleGeometry, HandEditedValuesAreBroughtIntoRange) {
  EXPECT_EQ(ClampedInterval(-5), 0);
  EXPECT_EQ(ClampedInterval(1000), 1000);
}

TEST(ConsoleSnapping, PullsOntoWorkAreaThenScreenEdges) {
  // A 1280x1024 screen whose taskbar takes the bottom 30 pixels; the window is 200x20.
  const ScreenEdges work{0, 0, 1280, 994};
  struct Case {
    const char* what;
    ScreenPoint wanted, expected;
    ScreenEdges area;
  };
  // An edge pulls from up to 6 pixels away on either side. Right and bottom edges are compared
  // with the window's size taken off: the work area gives x = 1280 - 200 = 1080, so 1075 is 5 away
  // and snaps, and y = 994 - 20 = 974. At y = 1000 that edge is 26 away, but the screen's, 1024 -
  // 20 = 1004, is 4 away and takes it. With a work area top at 4, y goes from 3 to 4 and from
  // there to 0.
  const Case cases[] = {
      {"5 below the top snaps", {400, 5}, {400, 0}, work},
      {"6 below the top snaps", {400, 6}, {400, 0}, work},
      {"7 below the top stays", {400, 7}, {400, 7}, work},
      {"above the top snaps too", {400, -6}, {400, 0}, work},
      {"onto the taskbar's edge", {400, 970}, {400, 974}, work},
      {"right edge of the work area", {1075, 300}, {1080, 300}, work},
      {"left edge", {3, 300}, {0, 300}, work},
      {"corner: both at once", {1083, 978}, {1080, 974}, work},
      {"screen bottom beyond the work area", {400, 1000}, {400, 1004}, work},
      // The work area's edge is tested first and the screen's edge after it, from there.
      {"work area top away from the screen top", {400, 43}, {400, 40}, {0, 40, 1280, 1024}},
      {"work top within reach of the screen top", {400, 3}, {400, 0}, {0, 4, 1280, 1024}},
      {"middle stays", {600, 500}, {600, 500}, work},
  };
  for (const Case& c : cases) {
    const ScreenPoint p = SnapToEdges(c.wanted, 200, 20, c.area, {0, 0, 1280, 1024});
    EXPECT_EQ(p.x, c.expected.x) << c.what;
    EXPECT_EQ(p.y, c.expected.y) << c.what;
  }
}

// The toggle moves between 0 and 1 and answers 0 for 2, so a stored 2 can be left through the menu
// but not reached by it.
TEST(ConsoleMenu, EasyTypeToggleNeverSelectsTheLinuxModel) {
  EXPECT_EQ(ToggledEasyTypeMode(0), 1);
  EXPECT_EQ(ToggledEasyTypeMode(1), 0);
  EXPECT_EQ(ToggledEasyTypeMode(2), 0);
}

TEST(ConsoleMenu, VisibilityFromTrayAndConsole) {
  TSettings settings;
  settings.LoadFrom(IniFile(), true);
  // Names are collected in menu order, so the tray check below covers the order as well as the
  // visibility. Settings are captured by reference, which lets the later change to UseUndo show in
  // the next call.
  auto shown = [&](bool fromTray) {
    std::vector<std::string_view> names;
    for (const ConsoleCommands::Row& item : ConsoleMenuItems()) {
      if (MenuItemShown(item, fromTray, settings)) names.push_back(item.name);
    }
    return names;
  };
  EXPECT_THAT(shown(true),
              ElementsAre("mnuShowConsole", "mnuReread", "mnuSettings", "mnuEditor", "mnuBorder6",
                          "mnuHelp", "mnuAbout", "mnuBorder7", "mnuExit"));
  const auto console = shown(false);
  EXPECT_EQ(console.size(), ConsoleMenuItems().size() - 1);
  EXPECT_EQ(console.front(), "mnuHideConsole");
  EXPECT_NE(std::find(console.begin(), console.end(), "mnuUndo"), console.end());
  settings.Undo.UseUndo = false;
  const auto noUndo = shown(false);
  EXPECT_EQ(std::find(noUndo.begin(), noUndo.end(), "mnuUndo"), noUndo.end());

  // Each caption comes from the text the language files give that item.
  const auto targets = ConsoleTextTargets();
  for (const ConsoleCommands::Row& item : ConsoleMenuItems()) {
    // Separators are left out. The other items must match a target by both control name and key,
    // since the right name with a wrong key would give the item another text.
    if (item.kind == ConsoleCommands::RowKind::Separator) continue;
    EXPECT_NE(std::find_if(
                  targets.begin(), targets.end(),
                  [&](const TextTarget& t) { return t.control == item.name && t.key == item.key; }),
              targets.end())
        << item.name;
  }

  // No two shortcuts share a key.
  std::set<std::pair<int, bool>> keys;
  for (const ConsoleCommands::Row& item : ConsoleMenuItems()) {
    const ConsoleShortcut& s = item.shortcut;
    // Key 0 means that an item has no shortcut, and several items may share that. insert() reports
    // false in second when the pair is already there. Ctrl is part of the pair, so the same key
    // with and without Ctrl counts as two shortcuts.
    if (s.key != 0) {
      EXPECT_TRUE(keys.insert({s.key, s.ctrl}).second) << s.key;
    }
  }
}

TEST(ConsoleMenu, ShortcutCaptionsComeFromTheKeys) {
  EXPECT_EQ(ShortcutCaption({'X', true}), "Ctrl+X");
  EXPECT_EQ(ShortcutCaption({kKeyDelete, true}), "Ctrl+Delete");
  EXPECT_EQ(ShortcutCaption({kKeyF1, false}), "F1");
  EXPECT_EQ(ShortcutCaption({kKeyEscape, false}), "Esc");
  EXPECT_EQ(ShortcutCaption({}), "");
}

TEST(ConsoleFont, HeightAndAlignment) {
  struct Case {
    const char* what;
    bool autoSize;
    int size, consoleHeight, border, pixelsPerInch;
    int expected;
  };
  // A fixed size turns points into pixels as size * dpi / 72 and is returned negative: 11 * 96 /
  // 72 = 14.67 gives -15. Auto size is positive and takes the window height less both borders, 19
  // - 2 = 17. With height 4 and border 3 the geometry first raises the height to 7, so 7 - 6
  // leaves 1.
  const Case cases[] = {
      {"auto size fills the field", true, 11, 19, 1, 96, 17},
      {"auto size never below one pixel", true, 11, 4, 3, 96, 1},
      {"11 points at 96 dpi", false, 11, 19, 1, 96, -15},
      {"12 points at 120 dpi", false, 12, 19, 1, 120, -20},
      {"a size of 0 counts as 1 point", false, 0, 19, 1, 96, -1},
      {"half a pixel rounds up", false, 3, 19, 1, 60, -3},  // 2.5
  };
  for (const Case& c : cases) {
    TSettings settings;
    settings.LoadFrom(IniFile(), true);
    settings.Font.AutoSize = c.autoSize;
    settings.Font.Size = c.size;
    settings.Show.ConsoleHeight = c.consoleHeight;
    settings.Show.BorderSize = c.border;
    const ConsoleGeometry g = ComputeConsoleGeometry(settings.Show, 1024, 768);
    EXPECT_EQ(ConsoleFontHeight(settings, g, c.pixelsPerInch), c.expected) << c.what;
  }
  const std::pair<int, TextAlignment> alignments[] = {{0, TextAlignment::Left},
                                                      {1, TextAlignment::Center},
                                                      {2, TextAlignment::Right},
                                                      {7, TextAlignment::Left},
                                                      {-1, TextAlignment::Left}};
  for (const auto& [setting, expected] : alignments) {
    EXPECT_EQ(ConsoleAlignment(setting), expected) << setting;
  }
}

TEST(ConsoleKeys, MoveModeShortcutsAndCharacters) {
  struct Chord {
    HeldModifiers held;
    bool moveMode;
  };
  const Chord chords[] = {
      {{true, true, true, false, false}, true},
      {{true, true, true, true, false}, false},  // the Windows key too
      {{true, true, true, false, true}, false},  // a mouse button too
      {{true, true, false, false, false}, false},
      {{false, true, true, false, false}, false},
  };
  for (const Chord& c : chords) {
    EXPECT_EQ(StartsMoveMode(c.held), c.moveMode)
        << c.held.ctrl << c.held.shift << c.held.alt << c.held.win << c.held.mouseButton;
  }

  const HeldModifiers none, ctrl{true}, ctrlShift{true, true}, all{true, true, true};
  struct Key {
    int key;
    HeldModifiers held;
    std::optional<ConsoleMenuId> item;
  };
  // Key and modifiers are matched together: Shift added to Ctrl+X picks nothing, and neither does
  // Delete without Ctrl. F1 is looser and still gives Help while Ctrl is held, though its caption
  // is plain F1.
  const Key keys[] = {
      {'Q', ctrl, kMenuExit},
      {'Q', all, std::nullopt},  // move mode, not Exit
      {'X', ctrlShift, std::nullopt},
      {'X', none, std::nullopt},
      {kKeyEscape, none, kMenuHideConsole},
      {kKeyF1, ctrl, kMenuHelp},
      {kKeyDelete, ctrl, kMenuDeleteString},
      {kKeyDelete, none, std::nullopt},
  };
  for (const Key& k : keys) EXPECT_EQ(ShortcutItem(k.key, k.held), k.item) << k.key;

  struct Character {
    unsigned char character;
    bool toTyping, toEdit;
  };
  // Tab and 127 go to typing but not to the edit field, while carriage return, 27 and 1 go to
  // neither. 0xE4 needs the unsigned type: in a signed char it would be negative and could be
  // taken for a control character.
  const Character characters[] = {
      {'a', true, true},  {0xE4, true, true},   {'\b', true, true}, {'\t', true, false},
      {127, true, false}, {'\r', false, false}, {27, false, false}, {1, false, false},
  };
  for (const Character& c : characters) {
    const CharacterRoute route = RouteCharacter(c.character);
    EXPECT_EQ(route.toTyping, c.toTyping) << int{c.character};
    EXPECT_EQ(route.toEdit, c.toEdit) << int{c.character};
  }
}

TEST(ConsoleTrayIcon, ShowsForTheSettingOrAFailedHotkey) {
  EXPECT_TRUE(TrayIconWanted(true, false));
  EXPECT_TRUE(TrayIconWanted(false, true));
  EXPECT_TRUE(TrayIconWanted(true, true));
  EXPECT_FALSE(TrayIconWanted(false, false));
}

TEST(ConsoleMenu, OpenAliasFolderTargets) {
  test::FakePlatform platform;
  const LineList aliases = {
      "notepad|C:\\Windows\\notepad.exe", "NotePad|D:\\Tools\\np.exe|x",
      "note|C:\\Other\\note.exe",         "notepad|bare.exe",
      "notepad|C:\\Again\\b.exe",
  };
  TSystemAlias system;
  system.Add("notepad", "C:\\Sys\\notepad.exe", "C:\\Sys");
  system.Add("calc", "C:\\Sys2\\calc.exe", "");

  EXPECT_THAT(AliasFoldersFor(platform, "  notepad readme.txt ", aliases, system, true),
              ElementsAre("C:\\Windows\\", "C:\\Again\\", "C:\\Sys\\"));
  EXPECT_THAT(AliasFoldersFor(platform, "notepad", aliases, system, false),
              ElementsAre("C:\\Windows\\", "D:\\Tools\\", "C:\\Again\\", "C:\\Sys\\"));
  EXPECT_THAT(AliasFoldersFor(platform, "   ", aliases, system, false), IsEmpty());
  EXPECT_THAT(AliasFoldersFor(platform, "nothing", aliases, system, false), IsEmpty());
}

}  // namespace
}  // namespace kvx
