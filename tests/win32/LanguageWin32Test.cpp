// Language files on a real file system: the English file installed beside the programs of the
// build, the languages of a real Lang folder, and the help file through the shell.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/Win32Platform.h"
#include "settings/Language.h"
#include "settings/Settings.h"
#include "win32/TempFolder.h"

namespace kvx {
namespace {

using ::testing::UnorderedElementsAre;

std::string ProgramFolder(Win32Platform& p) {
  const std::string path = p.ProgramPath();
  return path.substr(0, path.find_last_of('\\') + 1);
}

TEST(LanguageWin32, LoadsTheEnglishFileInstalledBesideTheProgram) {
  Win32Platform p;
  const std::string folder = ProgramFolder(p);
  ASSERT_TRUE(p.FileExists(folder + "Lang\\English.lng")) << folder;

  TSettingsLanguage language;
  ASSERT_TRUE(LoadLanguageFile(p, folder, language));
  EXPECT_EQ(InterfaceText(language, "ok"), "OK");
  EXPECT_EQ(InterfaceText(language, "systemtrayhint"), "Korvex");
  EXPECT_EQ(InterfaceText(language, "consoleexit"), "Exit");
  EXPECT_EQ(InterfaceText(language, "no-such-key"), "no-such-key");
  EXPECT_EQ(language.Lines.front().rfind("author = ", 0), 0u);
  // No line keeps a CR of the file's line ends.
  EXPECT_TRUE(std::none_of(language.Lines.begin(), language.Lines.end(),
                           [](const std::string& l) { return l.find('\r') != l.npos; }));

  // A language without a file falls back to it.
  TSettingsLanguage missing;
  missing.Language = "Klingon";
  ASSERT_TRUE(LoadLanguageFile(p, folder, missing));
  EXPECT_EQ(missing.Lines, language.Lines);
  EXPECT_EQ(missing.Language, "Klingon");

  EXPECT_THAT(ListLanguages(p, folder, "English").names, ::testing::Contains("English"));
}

TEST(LanguageWin32, ListsARealLangFolder) {
  test::TempFolder dir;
  Win32Platform p;
  ASSERT_TRUE(CreateDirectoryA((dir / "Lang").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((dir / "Lang\\Old.lng").c_str(), nullptr));
  dir.Write("Lang\\English.lng", "author = a\r\nversion = 1\r\nok = OK\r\n");
  dir.Write("Lang\\Deutsch.lng", "author = Anna\r\nversion = 2.0\r\nok = Gut\r\n");
  dir.Write("Lang\\Hidden.lng", "");
  dir.Write("Lang\\.backup.lng", "");
  dir.Write("Lang\\notes.txt", "");
  SetFileAttributesA((dir / "Lang\\Hidden.lng").c_str(), FILE_ATTRIBUTE_HIDDEN);

  const LanguageList list = ListLanguages(p, dir.path(), "Deutsch");
  EXPECT_THAT(list.names, UnorderedElementsAre("English", "Deutsch", "Hidden", "Old"));
  ASSERT_GE(list.selected, 0);
  EXPECT_EQ(list.names[static_cast<std::size_t>(list.selected)], "Deutsch");

  const LanguageCredits credits = ReadLanguageCredits(p, dir.path(), "Deutsch");
  EXPECT_EQ(credits.author, "Anna");
  EXPECT_EQ(credits.version, "2.0");

  TSettingsLanguage language;
  language.Language = "Deutsch";
  ASSERT_TRUE(LoadLanguageFile(p, dir.path(), language));
  EXPECT_EQ(InterfaceText(language, "ok"), "Gut");

  EXPECT_TRUE(p.ListFolder(dir / "nothing here").empty());
}

TEST(LanguageWin32, HelpReportsAMissingFileAndTheShellRunsWhatItIsGiven) {
  test::TempFolder dir;
  Win32Platform p;
  ASSERT_TRUE(CreateDirectoryA((dir / "Lang").c_str(), nullptr));
  EXPECT_EQ(HelpFilePath(p, dir.path(), "Deutsch"), dir / "Lang\\English.chm");
  EXPECT_FALSE(OpenHelpFile(p, dir.path(), "Deutsch"));

  // The shell's "open" verb on a program that ends at once reports success.
  EXPECT_GT(p.ShellOpen("cmd.exe", "/c exit 0", dir.path(), "open", SW_HIDE), 32);
}

}  // namespace
}  // namespace kvx
