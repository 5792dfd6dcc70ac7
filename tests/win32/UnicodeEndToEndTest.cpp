// Names in any script through every path a name takes into the program, under a Western code
// page (1252): Cyrillic, Japanese and an emoji, which the code page lacks, and a Latin-1 name it
// has. Each is a copy of the recorder program, which writes down in UTF-8 the path it was started
// as.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/ConsoleModel.h"
#include "platform/win32/WideText.h"
#include "win32/AppDriver.h"
#include "win32/ProgramRecords.h"
#include "win32/SettingsDialogDriver.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

const std::string kCyrillic = "\u0437\u0430\u043F\u0443\u0441\u043A";  // запуск
const std::string kJapanese = "\u8D77\u52D5";                          // 起動
const std::string kEmoji = "rocket\U0001F600";
const std::string kLatin1 = "Zo\u00EB";
const std::string kMark = "\xEF\xBB\xBF";

class Unicode : public App {
 protected:
  void SetUp() override {
    App::SetUp();
    ASSERT_EQ(GetACP(), 1252u) << "the tests assume a Western code page";
    dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\nHideConsole=0\r\n");
    folder = dir / "\u30D7\u30ED\u30B0\u30E9\u30E0";  // プログラム
    ASSERT_TRUE(CreateDirectoryW(Wide(folder).c_str(), nullptr));
    const std::wstring recorder = Wide(TestProgramFolder() + "recorder.exe");
    for (const std::string& name : {kCyrillic, kJapanese, kEmoji, kLatin1}) {
      ASSERT_TRUE(CopyFileW(recorder.c_str(), Wide(Program(name)).c_str(), FALSE)) << name;
    }
  }
  std::string Program(const std::string& name) const { return folder + "\\" + name + ".exe"; }
  // The next program started, by the path it was started as.
  std::string Started() {
    const auto records = TakeProgramRecords(dir / "records", 1, 15000);
    return records.empty() ? std::string() : records[0].at("exe");
  }
  Dialog ShownDialog(Running& r) {
    const HWND hwnd = WaitForProcessWindow(r.pi.dwProcessId, "TfrmSettings", 15000);
    EXPECT_NE(hwnd, nullptr);
    EXPECT_TRUE(WaitVisible(hwnd, true));
    return Dialog(hwnd);
  }
  std::string ReadUtf8(const std::string& name) const {
    std::string text = dir.Read(name);
    return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
  }

  std::string folder;
};

TEST_F(Unicode, TypedCompletedFromAFolderAndRun) {
  Running& r = Start("");
  ShowByHotKey(r.console);
  // The folder's entries complete the typed head, case-free by the locale.
  Type(r.console, folder + "\\\u0417\u0410");
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == Program(kCyrillic); }))
      << EditContent(r.console);
  Key(r.console, VK_RETURN);
  EXPECT_EQ(Started(), Program(kCyrillic));
  for (const std::string& name : {kJapanese, kEmoji, kLatin1}) {
    ShowByHotKey(r.console);
    SetLine(r.console, Program(name));
    Key(r.console, VK_RETURN);
    EXPECT_EQ(Started(), Program(name)) << name;
  }
  Close(r);
  // The history keeps every name: the file, new, is ANSI until a name does not fit, then UTF-8.
  const std::string history = dir.Read("History.ini");
  EXPECT_EQ(history.rfind(kMark, 0), 0u);
  for (const std::string& name : {kCyrillic, kJapanese, kEmoji, kLatin1}) {
    EXPECT_NE(history.find(Program(name)), std::string::npos) << name << " in " << history;
  }
}

TEST_F(Unicode, AliasesHistoryAndLinesFromOutside) {
  // A UTF-8 alias file with aliases named in Cyrillic and Japanese; its mark stays.
  const std::string aliases = kMark + "\u0421\u0442\u0430\u0440\u0442|" + Program(kCyrillic) +
                              "|%1\r\n" + kJapanese + "|" + Program(kJapanese) + "\r\n";
  dir.Write("Config.ini", aliases);
  dir.Write("History.ini", "");
  dir.Write("Korvex.ini", dir.Read("Korvex.ini") +
                              "[History]\r\nSaveCommandLine=1\r\nSaveMessage=1\r\n"
                              "[Config]\r\nMoveTop=0\r\n");
  // The command line at start.
  Running& r = Start("\"--exec=" + Program(kEmoji) + "\"");
  EXPECT_EQ(Started(), Program(kEmoji));
  // Typed: the Cyrillic alias by its name in the other case, with a Japanese word for it.
  ShowByHotKey(r.console);
  const std::string typed = "\u0441\u0422\u0410\u0420\u0422 " + kJapanese;
  Type(r.console, typed);
  Key(r.console, VK_RETURN);
  auto records = TakeProgramRecords(dir / "records", 1, 15000);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].at("exe"), Program(kCyrillic));
  EXPECT_EQ(records[0].at("arg1"), kJapanese);
  // WM_COPYDATA in the form marked as UTF-16.
  SendUnicodeLine(r.console, kJapanese);
  EXPECT_EQ(Started(), Program(kJapanese));
  // A second start forwards its whole line.
  Running& second = Start("\"--exec=" + Program(kLatin1) + "\"", false);
  EXPECT_EQ(WaitForSingleObject(second.pi.hProcess, 20000), WAIT_OBJECT_0);
  EXPECT_EQ(Started(), Program(kLatin1));
  // The history gives the lines back as they ran.
  ShowByHotKey(r.console);
  Key(r.console, VK_UP);
  EXPECT_EQ(EditContent(r.console), Program(kLatin1));
  Close(r);
  EXPECT_EQ(dir.Read("Config.ini"), aliases);
  const std::string history = ReadUtf8("History.ini");
  // An alias's line is kept with the alias's own name.
  const std::string ran = "\u0421\u0442\u0430\u0440\u0442 " + kJapanese;
  for (const std::string& line : {Program(kEmoji), ran, Program(kLatin1)}) {
    EXPECT_NE(history.find(line + "\r\n"), std::string::npos) << line << " in " << history;
  }
}

TEST_F(Unicode, AnAnsiCopyDataLineInTheCodePageRuns) {
  ASSERT_TRUE(CopyFileW(Wide(TestProgramFolder() + "recorder.exe").c_str(),
                        Wide(dir / kLatin1 + ".exe").c_str(), FALSE));
  Running& r = Start("");
  SendLine(r.console, dir.path() + "Zo\xEB.exe");
  EXPECT_EQ(Started(), dir / kLatin1 + ".exe");
  Close(r);
}

TEST_F(Unicode, AnAnsiAliasFileStaysAnsiWhileItsNamesFit) {
  const std::string aliases = "Zo\xEB|" + dir.path() + "Zo\xEB.exe\r\n";
  dir.Write("Config.ini", aliases);
  ASSERT_TRUE(CopyFileW(Wide(TestProgramFolder() + "recorder.exe").c_str(),
                        Wide(dir / kLatin1 + ".exe").c_str(), FALSE));
  Running& r = Start("");
  ShowByHotKey(r.console);
  Type(r.console, "ZO\u00CB");
  Key(r.console, VK_RETURN);
  EXPECT_EQ(Started(), dir / kLatin1 + ".exe");
  Close(r);
  EXPECT_EQ(dir.Read("Config.ini"), aliases);
}

TEST_F(Unicode, AddAndSendToMakeAnAliasInTheEditor) {
  CopyLanguage(dir);
  dir.Write("Config.ini", "calc|calc.exe\r\n");
  // As "Send to" starts it, a first start; then a second start hands over another path.
  Running& r = Start("--add= \"" + Program(kCyrillic) + "\"");
  Dialog d = ShownDialog(r);
  EXPECT_TRUE(WaitFor([&] { return d.Count("lstConfig", false) == 2; }));
  EXPECT_EQ(d.Text("txtAliasName"), kCyrillic);
  EXPECT_EQ(d.Text("txtAliasAction"), Program(kCyrillic));
  EXPECT_EQ(d.ItemText("lstConfig", 1), kCyrillic);
  d.Click("btnOK");
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(d.hwnd()); }));
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(ReadUtf8("Config.ini"),
            "calc|calc.exe\r\n" + kCyrillic + "|" + Program(kCyrillic) + "\r\n");
  EXPECT_EQ(dir.Read("Config.ini").rfind(kMark, 0), 0u);

  Running& second = Start("\"--add=" + Program(kEmoji) + "\"", false);
  ASSERT_EQ(WaitForSingleObject(second.pi.hProcess, 15000), WAIT_OBJECT_0);
  Dialog again = ShownDialog(r);
  EXPECT_TRUE(WaitFor([&] { return again.Count("lstConfig", false) == 3; }));
  EXPECT_EQ(again.Text("txtAliasName"), kEmoji);
  // Typed into the editor: a name of whole characters, the line written as it shows.
  again.Type("txtAliasName", kJapanese);
  EXPECT_TRUE(WaitFor([&] { return again.ItemText("lstConfig", 2) == kJapanese; }));
  again.Click("btnOK");
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(again.hwnd()); }));
  EXPECT_TRUE(Responds(r.console));
  EXPECT_NE(ReadUtf8("Config.ini").find(kJapanese + "|" + Program(kEmoji)), std::string::npos)
      << ReadUtf8("Config.ini");
  Close(r);
}

TEST_F(Unicode, TheDeadAliasCheckKeepsNamesWhole) {
  const std::string gone = kJapanese + "|" + folder + "\\" + kCyrillic + "\\gone.exe";
  const std::string live = kEmoji + "|" + Program(kEmoji);
  dir.Write("Config.ini", kMark + gone + "\r\n" + live + "\r\n");
  dir.Write("Korvex.ini", dir.Read("Korvex.ini") + "[Config]\r\nCDA_Startup=1\r\n");
  Running& r = Start("");
  EXPECT_TRUE(WaitFor([&] { return dir.Read("Config.ini") == kMark + live + "\r\n"; }))
      << dir.Read("Config.ini");
  EXPECT_TRUE(WaitFor([&] { return ReadUtf8("~Config.ini") == gone + "\r\n"; }))
      << dir.Read("~Config.ini");
  Close(r);
}

// The field's selection in UTF-16 units, as the control counts.
std::pair<DWORD, DWORD> SelectionOf(HWND console) {
  DWORD start = 0, end = 0;
  SendMessageW(EditOf(console), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// A character of two UTF-16 units is never cut in the field: typed, stepped over and deleted
// whole.
TEST_F(Unicode, AnEmojiIsOneCharacterInTheField) {
  // Plain typing, then EasyType's Backspace, which takes the last character with the tail.
  dir.Write("Korvex.ini", dir.Read("Korvex.ini") + "[Type]\r\nEasyType=0\r\nEnableET=0\r\n");
  Running& r = Start("");
  ShowByHotKey(r.console);
  Type(r.console, "a\U0001F600b");
  EXPECT_EQ(EditContent(r.console), "a\U0001F600b");
  Key(r.console, VK_LEFT);
  Key(r.console, VK_LEFT);
  EXPECT_EQ(SelectionOf(r.console), (std::pair<DWORD, DWORD>{1, 1}));
  Key(r.console, VK_RIGHT);
  EXPECT_EQ(SelectionOf(r.console), (std::pair<DWORD, DWORD>{3, 3}));
  Type(r.console, "\b");
  EXPECT_EQ(EditContent(r.console), "ab");
  Type(r.console, "\U0001F680");
  Key(r.console, VK_LEFT);
  EXPECT_EQ(SelectionOf(r.console), (std::pair<DWORD, DWORD>{1, 1}));
  Key(r.console, VK_DELETE);
  EXPECT_EQ(EditContent(r.console), "ab");
  Close(r);

  dir.Write("Config.ini", kMark + kEmoji + "|" + Program(kEmoji) + "\r\n");
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n");
  Running& easy = Start("");
  ShowByHotKey(easy.console);
  Type(easy.console, "rocket");
  EXPECT_TRUE(WaitFor([&] { return EditContent(easy.console) == kEmoji; }));
  // The completion's tail, the emoji, and the "t" before it go; then "rocke" completes again.
  Type(easy.console, "\b");
  EXPECT_TRUE(WaitFor([&] { return EditContent(easy.console) == kEmoji; }));
  EXPECT_EQ(SelectionOf(easy.console), (std::pair<DWORD, DWORD>{5, 8}));
  Close(easy);
}

// An input method's composition is the method's until it ends: no completion is put into the
// field meanwhile, nor does Enter run the line; then the composed text completes.
TEST_F(Unicode, CompletionWaitsForTheInputMethodsComposition) {
  const std::string tower = "\u6771\u4EAC\u30BF\u30EF\u30FC";  // 東京タワー
  dir.Write("Config.ini", kMark + tower + "|" + Program(kJapanese) + "\r\n");
  Running& r = Start("");
  ShowByHotKey(r.console);
  const HWND edit = EditOf(r.console);
  SendMessageW(edit, WM_IME_STARTCOMPOSITION, 0, 0);
  Type(r.console, "\u6771\u4EAC");
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(EditContent(r.console), "\u6771\u4EAC");
  Key(r.console, VK_RETURN);
  EXPECT_TRUE(Responds(r.console));
  EXPECT_EQ(EditContent(r.console), "\u6771\u4EAC");
  SendMessageW(edit, WM_IME_ENDCOMPOSITION, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == tower; })) << EditContent(r.console);
  EXPECT_EQ(SelectionOf(r.console), (std::pair<DWORD, DWORD>{2, 5}));
  Key(r.console, VK_RETURN);
  EXPECT_EQ(Started(), Program(kJapanese));
  Close(r);
}

}  // namespace
}  // namespace kvx::test
