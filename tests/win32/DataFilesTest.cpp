// The settings and alias files on real files.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/Aliases.h"
#include "platform/win32/Win32Platform.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "win32/TempFolder.h"

namespace kvx {
namespace {

// Runs settings and alias files through the real Win32Platform in a temporary folder and compares
// the bytes on disk with what was loaded. SetUp collects the platform's messages, so a test can
// count the reports, and loads the settings before any file exists, so each test starts from the
// defaults.
struct DataFiles : ::testing::Test {
  test::TempFolder dir;
  Win32Platform platform;
  std::vector<std::string> messages;
  TSettings settings;
  void SetUp() override {
    platform.SetMessageSink([this](const std::string& m) { messages.push_back(m); });
    settings.SetFileName(dir / "Korvex.ini");
    std::string error;
    ASSERT_TRUE(settings.Load(platform, error)) << error;  // no file yet: the defaults
  }
};

TEST_F(DataFiles, SettingsSaveAndLoadRoundTripKeepingUnknownKeys) {
  dir.Write("Korvex.ini", "[Extra]\r\nKeep=me\r\n[Show]\r\nConsoleHeight=0x20\r\n");
  std::string error;
  ASSERT_TRUE(settings.Load(platform, error)) << error;
  // The 0x prefix is read as hexadecimal: 0x20 is 2 * 16 = 32.
  EXPECT_EQ(settings.Show.ConsoleHeight, 32);
  EXPECT_EQ(settings.Path.Shell, "cmd.exe");
  settings.Font.Name = "Lucida Console";
  ASSERT_TRUE(settings.Save(platform, error)) << error;

  const IniFile ini(dir.Read("Korvex.ini"));
  EXPECT_EQ(ini.ReadString("Extra", "Keep", ""), "me");
  // A value the program did not change keeps the file's own spelling.
  EXPECT_EQ(ini.ReadString("Show", "ConsoleHeight", ""), "0x20");
  // The file written above had no Color section, so these keys come from the save.
  EXPECT_EQ(ini.KeyNames("Color").size(), 27u);
  TSettings again;
  again.SetFileName(dir / "Korvex.ini");
  ASSERT_TRUE(again.Load(platform, error));
  EXPECT_EQ(again.Font.Name, "Lucida Console");
  // Saving leaves no temporary or backup file beside the settings.
  EXPECT_EQ(dir.List().size(), 1u);
}

TEST_F(DataFiles, AliasFileRoundTripsByteForByte) {
  AliasList list;
  ASSERT_TRUE(list.Load(platform, dir / "Config.ini"));
  EXPECT_EQ(dir.Read("Config.ini"), "");  // created on first load

  dir.Write("Config.ini", "np|notepad.exe|%1 \xA6 more||3\rcalc|calc.exe\n\nodd line\r\n");
  ASSERT_TRUE(list.Load(platform, dir / "Config.ini"));
  ASSERT_EQ(list.lines.size(), 4u);
  // Read in the ANSI code page, held as UTF-8, written back in the code page byte for byte.
  EXPECT_EQ(ReadField("param", list.lines[0]), "%1 \u00A6 more");
  ASSERT_TRUE(list.MoveToTop(platform, settings, dir / "Config.ini", 1));
  EXPECT_EQ(dir.Read("Config.ini"),
            "calc|calc.exe\r\nnp|notepad.exe|%1 \xA6 more||3\r\n\r\nodd line\r\n");
  EXPECT_TRUE(messages.empty());
}

TEST_F(DataFiles, AFileThatCannotBeWrittenOrReadIsReportedAndKept) {
  AliasList list;
  // Memory and file differ on purpose, so a failed call that overwrote either one would show.
  list.lines = {"mine|x"};
  dir.Write("Config.ini", "theirs|y\r\n");
  SetFileAttributesA((dir / "Config.ini").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(list.Save(platform, settings, dir / "Config.ini"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(dir / "Config.ini"), std::string::npos) << messages[0];
  EXPECT_EQ(dir.Read("Config.ini"), "theirs|y\r\n");
  EXPECT_EQ(list.lines, (std::vector<std::string>{"mine|x"}));
  SetFileAttributesA((dir / "Config.ini").c_str(), FILE_ATTRIBUTE_NORMAL);

  // Share mode 0 refuses any other open while this handle lives, even from the same process.
  HANDLE lock = CreateFileA((dir / "Config.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(list.Load(platform, dir / "Config.ini"));
  CloseHandle(lock);
  // Messages accumulate: one from the failed save, one from the failed load.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].find("Cannot read the alias file"), std::string::npos);
  EXPECT_EQ(list.lines, (std::vector<std::string>{"mine|x"}));
}

}  // namespace
}  // namespace kvx
