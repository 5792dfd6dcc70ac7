/*
 * Checks how TSettings turns ini text into typed values and back again: defaults, lenient parsing,
 * the active colour set, and what Save keeps when the file has changed meanwhile. A FakePlatform
 * stands for the disk and the system version, so a test sets up text or a failure there, calls
 * Load or Save, and looks at the fields or at the stored text. Two states matter together: the
 * file in the platform, and what the TSettings object last read or wrote. Save compares against
 * the latter, so the order of loads, outside edits and saves is part of what is tested.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include "settings/IniFile.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

constexpr char kFile[] = "C:\\Korvex\\Korvex.ini";

// Overwrites the file in the platform before loading into a fresh object, so earlier settings have
// no effect on the result. The check is EXPECT because ASSERT cannot be used in a function that
// returns a value; after a failed load the caller still gets the object and the test goes on.
TSettings LoadText(test::FakePlatform& platform, std::string_view text) {
  platform.PutFile(kFile, text);
  TSettings s;
  s.SetFileName(kFile);
  std::string error;
  EXPECT_TRUE(s.Load(platform, error)) << error;
  return s;
}

TEST(Settings, MissingFileGivesEveryDefault) {
  test::FakePlatform platform;
  TSettings s;
  s.SetFileName(kFile);
  std::string error;
  // No file was put into the platform, and that counts as a successful load, not as an error.
  ASSERT_TRUE(s.Load(platform, error));
  EXPECT_TRUE(s.Show.ShowConsoleOnStart);
  EXPECT_TRUE(s.Show.ConsoleWidthPercent);
  EXPECT_EQ(s.Show.ConsoleWidth, 50);
  EXPECT_EQ(s.Show.ConsoleHeight, 19);
  EXPECT_TRUE(s.Show.CenterScreenX && s.Show.CenterScreenY);
  EXPECT_EQ(s.Show.Transparent, 180);
  EXPECT_EQ(s.Show.BorderSize, 1);
  EXPECT_EQ(s.Show.Priority, 1);
  EXPECT_EQ(s.Hint.Transparent, 255);
  EXPECT_EQ(s.DropDown.LineNum, 10);
  EXPECT_EQ(s.Font.Name, "Courier New");
  EXPECT_TRUE(s.Font.Bold && s.Font.AutoSize);
  EXPECT_EQ(s.Font.Size, 11);
  EXPECT_EQ(s.HotKey.Key, 145);
  EXPECT_FALSE(s.HotKey.WinKey || s.HotKey.CtrlKey || s.HotKey.AltKey || s.HotKey.ShiftKey);
  EXPECT_EQ(s.Type.EasyType, 1);
  EXPECT_FALSE(s.Type.Case);
  EXPECT_TRUE(s.Exec.Internal && s.Exec.Shell && !s.Exec.DefaultAction);
  EXPECT_EQ(s.Path.Browser, "\"c:\\Program Files\\Internet Explorer\\IEXPLORE.EXE\"");
  EXPECT_EQ(s.Path.FileManager, "explorer.exe");
  // This default depends on the platform's version, which the test leaves as the fake sets it up.
  EXPECT_EQ(s.Path.Shell, "cmd.exe");
  EXPECT_EQ(s.Path.ShellClose, "/c %s");
  EXPECT_EQ(s.Path.ShellNoClose, "/k %s");
  EXPECT_EQ(s.History.MaxHistory, 0);
  EXPECT_TRUE(s.History.SaveUnknown && !s.History.SaveAlias);
  EXPECT_EQ(s.Language.Language, "English");
  EXPECT_TRUE(s.Undo.UseUndo);
  EXPECT_FALSE(s.Sound.EnableSounds);
  EXPECT_EQ(s.Sound.ExecuteAllOther, "");
  EXPECT_TRUE(s.Config.MoveTop && s.Config.CDA_Startup && !s.Config.AutoSort);
  EXPECT_EQ(s.Config.AutoRereadValue, 1000);
  EXPECT_EQ(s.Coordinates.SettingsX, 100);
  // Colour set 1 is active: light cyan text on dark blue with a blue border.
  const TSettingsColor& c = s.ActiveColors();
  // Comparing addresses shows that ActiveColors gives a reference to the array element itself, not
  // to a copy with equal values.
  EXPECT_EQ(&c, &s.Colors[1]);
  // Blue is in the high byte and red in the low one: 16777088 is 0xFFFF80, so blue 255, green 255,
  // red 128.
  EXPECT_EQ(c.FontColor, 16777088);
  EXPECT_EQ(c.BackColor, 5832704);
  EXPECT_EQ(c.BorderColor, 12615680);
  EXPECT_EQ(s.Colors[2].DropDownColor, 5832704);
  EXPECT_EQ(s.Colors[0].HintTextColor, 65280);
}

TEST(Settings, EasyTypeOffSelectsTheNoEtColours) {
  test::FakePlatform platform;
  const TSettings s = LoadText(platform, "[Type]\nEasyType=0\n");
  const TSettingsColor& c = s.ActiveColors();
  // None of these three values equals its counterpart in set 1, so each check fails if the switch
  // does not happen.
  EXPECT_EQ(c.FontColor, 0);
  EXPECT_EQ(c.BackColor, 65280);
  EXPECT_EQ(c.BorderColor, 255);
}

TEST(Settings, ValuesFromTheFile) {
  test::FakePlatform platform;
  const TSettings s = LoadText(platform,
                               "[show]\nconsolewidthpercent=0\nBalloon=2\nTrayIcon=yes\n"
                               "ConsoleX=$1F\nConsoleY=0x10\n"
                               "[Path]\nBrowser=\n"
                               "[Color]\nFontColorLinux=42\nBackColorNoET=7\n"
                               "[Font]\nName=  Lucida Console \n");
  // The section and key are in lower case in the text, so this also shows that lookup ignores
  // case.
  EXPECT_FALSE(s.Show.ConsoleWidthPercent);
  // A flag need not be exactly 1: the 2 in the file reads as true.
  EXPECT_TRUE(s.Show.Balloon);
  EXPECT_TRUE(s.Show.TrayIcon);  // "yes" is not an integer: the default
  // Both hexadecimal prefixes are accepted: $1F is 1 * 16 + 15 = 31, and 0x10 is 16.
  EXPECT_EQ(s.Show.ConsoleX, 31);
  EXPECT_EQ(s.Show.ConsoleY, 16);
  // A key that is present but empty overrides the default; only a missing key brings the default
  // path.
  EXPECT_EQ(s.Path.Browser, "");
  // The key's suffix picks the set: Linux is index 2, NoET is index 0, and no suffix is index 1,
  // which keeps its default here.
  EXPECT_EQ(s.Colors[2].FontColor, 42);
  EXPECT_EQ(s.Colors[0].BackColor, 7);
  EXPECT_EQ(s.Colors[1].FontColor, 16777088);
  EXPECT_EQ(s.Font.Name, "Lucida Console");
}

TEST(Settings, ShellDefaultFollowsTheWindowsFamily) {
  test::FakePlatform platform;
  platform.version = OsVersion{1, 4, 10, 2222, "A"};
  EXPECT_EQ(LoadText(platform, "").Path.Shell, "command.com");
  // A value in the file wins over the default for the family.
  EXPECT_EQ(LoadText(platform, "[Path]\nShell=4nt.exe\n").Path.Shell, "4nt.exe");
  platform.version = std::nullopt;  // no version text: not NT
  EXPECT_EQ(LoadText(platform, "").Path.Shell, "command.com");
}

TEST(Settings, NewFileHasEverySectionAndKeyInOrder) {
  test::FakePlatform platform;
  TSettings s = LoadText(platform, "");
  // With the file gone, Save has nothing to merge with and must write every key, although no value
  // was changed.
  platform.files.clear();
  std::string error;
  ASSERT_TRUE(s.Save(platform, error)) << error;
  const IniFile ini(*platform.File(kFile));
  EXPECT_EQ(ini.SectionNames(),
            (std::vector<std::string>{"Show", "Hint", "DropDown", "Color", "HotKey", "Font", "Type",
                                      "Exec", "Path", "History", "Language", "Undo", "Sounds",
                                      "Config", "Coordinates"}));
  const std::pair<const char*, std::size_t> counts[] = {
      {"Show", 20},    {"Hint", 4},  {"DropDown", 4}, {"Color", 27},  {"HotKey", 5},
      {"Font", 10},    {"Type", 13}, {"Exec", 10},    {"Path", 5},    {"History", 17},
      {"Language", 1}, {"Undo", 1},  {"Sounds", 10},  {"Config", 10}, {"Coordinates", 2}};
  for (const auto& [section, n] : counts) EXPECT_EQ(ini.KeyNames(section).size(), n) << section;
  // The 27 colour keys are three sets of nine, written set by set: 0 to 8 NoET, 9 to 17 without
  // suffix, 18 to 26 Linux.
  const auto colors = ini.KeyNames("Color");
  EXPECT_EQ(colors[0], "BackColorNoET");
  EXPECT_EQ(colors[1], "FontColorNoET");
  EXPECT_EQ(colors[9], "BackColor");
  EXPECT_EQ(colors[26], "DropDownBorderColorLinux");
  const std::string& text = *platform.File(kFile);
  // Searching backwards from position 0 can only match at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(text.rfind("[Show]\r\nShowConsoleOnStart=1\r\nHideConsole=1\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\n\r\n[Hint]\r\nShowHint=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("FontColor=16777088\r\n"), std::string::npos);
  EXPECT_NE(text.find("Browser=\"c:\\Program Files\\Internet Explorer\\IEXPLORE.EXE\"\r\n"),
            std::string::npos);
  // Reading the written file gives the same values back.
  TSettings again = LoadText(platform, text);
  EXPECT_EQ(again.Font.Name, s.Font.Name);
  EXPECT_EQ(again.Colors[2].DropDownBorderColor, s.Colors[2].DropDownBorderColor);
}

TEST(Settings, SaveKeepsWhatTheProgramDoesNotUse) {
  test::FakePlatform platform;
  TSettings s = LoadText(platform, "[Plugin Data]\nToken=abc\n[Show]\nMyOwn=5\nBalloon=0\n");
  s.Show.Balloon = true;
  std::string error;
  ASSERT_TRUE(s.Save(platform, error));
  const IniFile ini(*platform.File(kFile));
  EXPECT_EQ(ini.ReadString("Plugin Data", "Token", ""), "abc");
  EXPECT_EQ(ini.ReadString("Show", "MyOwn", ""), "5");
  EXPECT_EQ(ini.ReadString("Show", "Balloon", ""), "1");
}

TEST(Settings, AnEditOfTheFileMeanwhileStaysBesideTheValuesChangedHere) {
  test::FakePlatform platform;
  TSettings s = LoadText(platform, "[Show]\r\nConsoleX=5\r\nTransparent=0x1F\r\n");
  // The outside edit comes after the load, so Save meets a file that differs from the one it read.
  platform.PutFile(
      kFile, "[Show]\r\nConsoleX=5\r\nTransparent=0x1F\r\nBorderSize=3\r\n[Mine]\r\nNew=1\r\n");
  s.Show.ConsoleX = 40;
  std::string error;
  ASSERT_TRUE(s.Save(platform, error)) << error;
  const IniFile ini(*platform.File(kFile));
  // Changed here and untouched outside, so the value from memory is written.
  EXPECT_EQ(ini.Find("Show", "ConsoleX"), "40");
  EXPECT_EQ(ini.Find("Show", "Transparent"), "0x1F");  // as the user wrote it
  EXPECT_EQ(ini.Find("Show", "BorderSize"), "3");
  EXPECT_EQ(ini.Find("Mine", "New"), "1");
  // Save also takes the outside value into memory, where BorderSize was still the default 1.
  EXPECT_EQ(s.Show.BorderSize, 3);
  // Every setting is still in the file.
  EXPECT_EQ(ini.Find("Coordinates", "SettingsY"), "100");
}

// Saves here and another program's edits in turn: each save compares with what was written last,
// so a value set back here to what it was is written, and the other program's value stays.
TEST(Settings, OwnSavesAndOutsideEditsInTurnKeepBoth) {
  test::FakePlatform platform;
  TSettings s = LoadText(platform, "[Show]\r\nConsoleX=5\r\n");
  std::string error;
  // A failing ASSERT leaves only this lambda, so the test itself carries on.
  const auto save = [&] { ASSERT_TRUE(s.Save(platform, error)) << error; };
  const auto value = [&](const char* section, const char* key) {
    return IniFile(*platform.File(kFile)).Find(section, key);
  };
  s.Show.ConsoleX = 40;
  save();
  // 5 is the value first loaded. Compared with that, it would look unchanged and the file would
  // keep 40.
  s.Show.ConsoleX = 5;
  save();
  EXPECT_EQ(value("Show", "ConsoleX"), "5");
  std::string edited = *platform.File(kFile) + "[Mine]\r\nNew=1\r\n";
  platform.PutFile(kFile, edited);
  s.Show.ConsoleX = 7;
  save();
  // A second save after the outside edit shows that the first one did not lose [Mine] from what
  // later saves compare with.
  s.Show.ConsoleX = 8;
  save();
  EXPECT_EQ(value("Show", "ConsoleX"), "8");
  EXPECT_EQ(value("Mine", "New"), "1");
}

TEST(Settings, UnreadableOrUnwritableFileIsReportedAndNothingIsLost) {
  test::FakePlatform platform;
  TSettings s = LoadText(platform, "[Show]\nConsoleHeight=40\n");
  // The fake's sets of failing files are filled with normalised paths, not with kFile as written.
  const std::string key = test::FakePlatform::Normalise(kFile);
  platform.unreadable.insert(key);
  s.Show.ConsoleHeight = 55;
  std::string error;
  EXPECT_FALSE(s.Load(platform, error));
  EXPECT_NE(error.find(kFile), std::string::npos);
  EXPECT_NE(error.find("Access denied"), std::string::npos);
  // A failed load leaves the fields alone, so the unsaved 55 survives.
  EXPECT_EQ(s.Show.ConsoleHeight, 55);
  // Saving over a file that cannot be read would drop its unknown keys: refused.
  EXPECT_FALSE(s.Save(platform, error));
  EXPECT_EQ(*platform.File(kFile), "[Show]\nConsoleHeight=40\n");
  // Reading must work again, or Save would stop there and not get as far as the write.
  platform.unreadable.clear();
  platform.unwritable.insert(key);
  // Emptied so that the message checked next can only come from this Save.
  error.clear();
  EXPECT_FALSE(s.Save(platform, error));
  EXPECT_NE(error.find("Cannot write the settings file"), std::string::npos);
  EXPECT_EQ(*platform.File(kFile), "[Show]\nConsoleHeight=40\n");
}

}  // namespace
}  // namespace kvx
