#include "platform/win32/Win32Platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "base/WindowsVersion.h"
#include "platform/win32/WideText.h"
#include "win32/TempFolder.h"

namespace kvx {
namespace {

TEST(Win32Files, ReadWholeFileTellsMissingFromFailed) {
  test::TempFolder dir;
  Win32Platform p;
  const std::string bytes("a\0b\xA6\r\nz", 7);
  dir.Write("data.ini", bytes);
  ReadResult r = p.ReadWholeFile(dir / "data.ini");
  EXPECT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.data, bytes);
  EXPECT_EQ(p.ReadWholeFile(dir / "none.ini").status, ReadStatus::Missing);
  EXPECT_EQ(p.ReadWholeFile(dir / "no\\such\\folder.ini").status, ReadStatus::Missing);
  EXPECT_TRUE(p.FileExists(dir / "data.ini"));
  EXPECT_FALSE(p.FileExists(dir.path()));
  EXPECT_TRUE(p.DirectoryExists(dir.path()));

  // A file another process holds without sharing cannot be read: a failure with a reason.
  HANDLE lock = CreateFileA((dir / "data.ini").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  r = p.ReadWholeFile(dir / "data.ini");
  CloseHandle(lock);
  EXPECT_EQ(r.status, ReadStatus::Failed);
  EXPECT_FALSE(r.error.empty());
}

// Names outside the ANSI code page, Cyrillic, Japanese, an emoji, and one inside it: every file
// and folder operation takes and gives them whole, as the file system holds them.
TEST(Win32Files, NamesInAnyScriptPassWhole) {
  test::TempFolder dir;
  Win32Platform p;
  const std::vector<std::string> names = {"\u0437\u0430\u043F\u0443\u0441\u043A.exe",
                                          "\u8D77\u52D5.exe", "rocket\U0001F600.exe",
                                          "Zo\u00EB.exe"};
  const std::string folder = dir / "\u30D5\u30A9\u30EB\u30C0";
  ASSERT_TRUE(p.CreateFolder(folder));
  EXPECT_TRUE(p.DirectoryExists(folder));
  std::string error;
  for (const std::string& name : names) {
    const std::string path = folder + "\\" + name;
    ASSERT_TRUE(p.WriteWholeFile(path, name, error)) << name << ": " << error;
    // The name on the disk is the name, not its ANSI form with question marks.
    EXPECT_NE(GetFileAttributesW(Wide(path).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_TRUE(p.FileExists(path)) << name;
    EXPECT_TRUE(p.StampOf(path)) << name;
    EXPECT_EQ(p.ReadWholeFile(path).data, name);
    ASSERT_TRUE(p.WriteWholeFile(path, name + "!", error)) << name << ": " << error;
    EXPECT_EQ(p.ReadWholeFile(path).data, name + "!");
  }
  std::vector<std::string> listed;
  for (const FolderEntry& entry : p.ListFolder(folder)) listed.push_back(entry.name);
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(listed, sorted);
  std::vector<std::string> walked;
  p.WalkFiles(dir.path(), [&](const WalkEntry& entry) {
    walked.push_back(entry.path);
    return true;
  });
  EXPECT_EQ(walked.size(), names.size() + 1);
  EXPECT_NE(std::find(walked.begin(), walked.end(), folder + "\\" + names[1]), walked.end());

  const std::string before = p.CurrentFolder();
  ASSERT_TRUE(p.SetCurrentFolder(folder));
  EXPECT_EQ(p.CurrentFolder(), folder);
  EXPECT_EQ(p.FullPath(names[2]), folder + "\\" + names[2]);
  p.SetCurrentFolder(before);
  for (const std::string& name : names) EXPECT_TRUE(p.RemoveFile(folder + "\\" + name)) << name;
  RemoveDirectoryW(Wide(folder).c_str());
}

// The registry and the environment hold UTF-16: names and values come back whole.
TEST(Win32System, RegistryAndEnvironmentKeepEveryCharacter) {
  Win32Platform p;
  const std::string key = "Software\\KorvexTest\\\u0437\u0430\u043F\u0443\u0441\u043A";
  const std::string value = "C:\\\u8D77\u52D5\\rocket\U0001F600.exe";
  ASSERT_TRUE(p.RegWriteString(RegRoot::CurrentUser, key, "Zo\u00EB", value, true));
  EXPECT_EQ(p.RegReadString(RegRoot::CurrentUser, key, "Zo\u00EB"), value);
  const auto subkeys = p.RegSubkeys(RegRoot::CurrentUser, "Software\\KorvexTest");
  ASSERT_TRUE(subkeys);
  EXPECT_NE(std::find(subkeys->begin(), subkeys->end(), "\u0437\u0430\u043F\u0443\u0441\u043A"),
            subkeys->end());
  EXPECT_TRUE(p.RegRemoveTree(RegRoot::CurrentUser, "Software\\KorvexTest"));

  SetEnvironmentVariableW(L"KORVEX_\u0416", Wide(value).c_str());
  EXPECT_EQ(p.EnvironmentVariable("KORVEX_\u0416"), value);
  const auto block = p.EnvironmentBlock();
  EXPECT_NE(std::find(block.begin(), block.end(),
                      std::pair<std::string, std::string>("KORVEX_\u0416", value)),
            block.end());
  SetEnvironmentVariableW(L"KORVEX_\u0416", nullptr);
}

TEST(Win32Files, WriteWholeFileReplacesInOneStepAndLeavesNothingBehind) {
  test::TempFolder dir;
  Win32Platform p;
  std::string error;
  ASSERT_TRUE(p.WriteWholeFile(dir / "f.ini", "first", error)) << error;
  ASSERT_TRUE(p.WriteWholeFile(dir / "f.ini", "second\r\n", error)) << error;
  EXPECT_EQ(dir.Read("f.ini"), "second\r\n");
  ASSERT_TRUE(p.WriteWholeFile(dir / "f.ini", "", error)) << error;
  EXPECT_EQ(dir.Read("f.ini"), "");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"f.ini"}));

  EXPECT_FALSE(p.WriteWholeFile(dir / "missing\\f.ini", "x", error));
  EXPECT_FALSE(error.empty());

  // A target that cannot be replaced keeps its old content, and no temporary file stays.
  dir.Write("ro.ini", "old");
  SetFileAttributesA((dir / "ro.ini").c_str(), FILE_ATTRIBUTE_READONLY);
  error.clear();
  EXPECT_FALSE(p.WriteWholeFile(dir / "ro.ini", "new", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dir.Read("ro.ini"), "old");
  EXPECT_EQ(dir.List().size(), 2u);
}

TEST(Win32Files, WriteWholeFileWaitsForAReaderThatHoldsTheTargetForAMoment) {
  test::TempFolder dir;
  Win32Platform p;
  const std::string path = dir / "f.ini";
  dir.Write("f.ini", "old");
  // A reader such as a virus scanner: it shares reading and writing, not the replace.
  HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::string error;
  bool saved = false;
  std::thread writer([&] { saved = p.WriteWholeFile(path, "new", error); });
  // The reader lets go once the writer has found the target held.
  bool tried = false;
  for (int i = 0; i < 5000 && !tried; ++i) {
    tried = p.HeldTargetRetries() > 0;
    if (!tried) Sleep(1);
  }
  CloseHandle(reader);
  writer.join();
  ASSERT_TRUE(tried);
  EXPECT_TRUE(saved) << error;
  EXPECT_EQ(dir.Read("f.ini"), "new");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"f.ini"}));
}

TEST(Win32Files, StampsTellWritesApartAndSameBytesAreNotWrittenAgain) {
  test::TempFolder dir;
  Win32Platform p;
  std::string error;
  const std::string path = dir / "f.ini";
  EXPECT_EQ(p.StampOf(path), std::nullopt);
  EXPECT_EQ(p.StampOf(dir.path()), std::nullopt);  // a folder is no file
  ASSERT_TRUE(p.WriteWholeFile(path, "abc\r\n", error)) << error;
  // An old time, so a write in the same tick of the clock still shows.
  HANDLE h =
      CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  FILETIME old{0x12345678, 0x01D00000};
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
  CloseHandle(h);
  const auto before = p.StampOf(path);
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->size, 5u);
  EXPECT_EQ(before->writeTime,
            (static_cast<std::uint64_t>(old.dwHighDateTime) << 32) | old.dwLowDateTime);

  // Files larger than the pieces the comparison reads, differing past the first piece or only in
  // the last byte.
  std::string large(200000, 'x');
  for (std::size_t i = 0; i < large.size(); i += 97) large[i] = static_cast<char>('a' + i % 26);
  std::string lastByte = large, secondPiece = large;
  lastByte.back() = '!';
  secondPiece[70000] = '!';
  struct Case {
    std::string bytes;
    bool written;
  };
  const Case cases[] = {{"abc\r\n", false}, {"abd\r\n", true},   {"abd\r\n", false},
                        {large, true},      {large, false},      {lastByte, true},
                        {lastByte, false},  {secondPiece, true}, {"", true}};
  auto last = before;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Each write in a tick of its own: a rewrite of the same size must show in the stamp.
    h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    old.dwLowDateTime += 10000000;
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
    CloseHandle(h);
    last = p.StampOf(path);
    ASSERT_TRUE(p.WriteWholeFile(path, c.bytes, error)) << error;
    EXPECT_EQ(dir.Read("f.ini"), c.bytes) << i;
    const auto now = p.StampOf(path);
    EXPECT_EQ(now != last, c.written) << i;
  }
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"f.ini"}));
}

TEST(Win32Files, RemoveFileAndFixedDisks) {
  test::TempFolder dir;
  Win32Platform p;
  dir.Write("gone.ini", "x");
  EXPECT_TRUE(p.RemoveFile(dir / "gone.ini"));
  EXPECT_FALSE(p.FileExists(dir / "gone.ini"));
  EXPECT_FALSE(p.RemoveFile(dir / "gone.ini"));
  EXPECT_FALSE(p.RemoveFile(dir.path()));

  // The system drive is a fixed disk; a letter with no drive behind it is none.
  char windows[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 2u);
  EXPECT_TRUE(p.IsFixedDisk(std::string(windows, 2) + "\\"));
  std::string unused;
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Z'; letter >= 'D' && unused.empty(); --letter) {
    if (!(drives & (1u << (letter - 'A')))) unused = std::string(1, letter) + ":\\";
  }
  ASSERT_FALSE(unused.empty());
  EXPECT_FALSE(p.IsFixedDisk(unused));
}

// Whole characters of every script, by the locale; the text is UTF-8 both ways.
TEST(Win32Text, LowerCaseAndCompareByTheLocale) {
  Win32Platform p;
  EXPECT_EQ(p.LowerCase("NotePad.EXE"), "notepad.exe");
  EXPECT_EQ(p.LowerCase("\u00C4Z"), "\u00E4z");
  EXPECT_EQ(p.LowerCase("\u0417\u0410\u041F\u0423\u0421\u041A.EXE"),
            "\u0437\u0430\u043F\u0443\u0441\u043A.exe");
  EXPECT_EQ(p.LowerCase("\u0394\u0395\u039B\u03A4\u0391"), "\u03B4\u03B5\u03BB\u03C4\u03B1");
  EXPECT_EQ(p.LowerCase("\u8D77\u52D5 ROCKET\U0001F600"), "\u8D77\u52D5 rocket\U0001F600");
  EXPECT_LT(p.CompareTextNoCase("alpha", "BETA"), 0);
  EXPECT_GT(p.CompareTextNoCase("Zed", "beta"), 0);
  EXPECT_EQ(p.CompareTextNoCase("Beta", "bETA"), 0);
  EXPECT_EQ(p.CompareTextNoCase("\u0417\u0430\u043F\u0443\u0441\u043A",
                                "\u0437\u0410\u041F\u0443\u0441\u043A"),
            0);
  EXPECT_EQ(p.CompareTextNoCase("Zo\u00CB", "zo\u00EB"), 0);
}

// The tests run with a Western code page, as the users whose names were lost had.
TEST(Win32Text, TheAnsiCodePageConvertsBothWays) {
  Win32Platform p;
  ASSERT_EQ(GetACP(), 1252u);
  EXPECT_EQ(p.AnsiToUtf8("Zo\xEB \x80\xA6\x81\x9D"), "Zo\u00EB \u20AC\u00A6\u0081\u009D");
  bool fits = false;
  EXPECT_EQ(p.Utf8ToAnsi("Zo\u00EB \u20AC\u00A6\u0081\u009D", &fits), "Zo\xEB \x80\xA6\x81\x9D");
  EXPECT_TRUE(fits);
  // No best fit: a character the code page lacks is seen not to fit, never turned into another.
  EXPECT_EQ(p.Utf8ToAnsi("\u0437\u0430\u043F\u0443\u0441\u043A.exe", &fits), "??????.exe");
  EXPECT_FALSE(fits);
  p.Utf8ToAnsi("\u0100", &fits);  // "A" with a macron, which a best fit would make "A"
  EXPECT_FALSE(fits);
  p.Utf8ToAnsi("rocket\U0001F600", &fits);
  EXPECT_FALSE(fits);
}

TEST(Win32System, VersionTextIsOfTheNtFamily) {
  Win32Platform p;
  const std::string text = WindowsVersionText(p);
  EXPECT_TRUE(IsNtFamily(text)) << text;
  EXPECT_FALSE(IsWindowsXp(text)) << text;  // Wine reports Windows 7
  EXPECT_EQ(text.rfind("Windows NT Version ", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n (Build "), std::string::npos);
}

}  // namespace
}  // namespace kvx
