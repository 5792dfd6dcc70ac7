#include "platform/win32/Win32Platform.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "base/WindowsVersion.h"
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

TEST(Win32Text, LowerCaseAndCompareByTheLocale) {
  Win32Platform p;
  EXPECT_EQ(p.LowerCase("NotePad.EXE"), "notepad.exe");
  if (GetACP() == 1252) {
    EXPECT_EQ(p.LowerCase("\xC4Z"), "\xE4z");
  }
  EXPECT_LT(p.CompareTextNoCase("alpha", "BETA"), 0);
  EXPECT_GT(p.CompareTextNoCase("Zed", "beta"), 0);
  EXPECT_EQ(p.CompareTextNoCase("Beta", "bETA"), 0);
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
