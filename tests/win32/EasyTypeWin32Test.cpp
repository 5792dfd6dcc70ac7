// EasyType against the real system: folder listing and completion on a real folder tree, and the
// typing model driven through a real EDIT control the way the console drives it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Aliases.h"
#include "easytype/Completion.h"
#include "easytype/TypingModel.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Platform.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/TypingDriver.h"
#include "win32/TempFolder.h"

namespace kvx {
namespace {

using Strings = std::vector<std::string>;

// root\Windows\System32\, root\WinAmp\, root\.svn\, root\.profile, root\boot.ini,
// root\hidden.txt (hidden), root\system.dat (system).
class FolderTree {
 public:
  FolderTree() {
    for (const char* folder : {"Windows", "Windows\\System32", "WinAmp", ".svn"}) {
      CreateDirectoryA((dir / folder).c_str(), nullptr);
    }
    for (const char* file : {".profile", "boot.ini", "hidden.txt", "system.dat"}) {
      dir.Write(file, "x");
    }
    SetFileAttributesA((dir / "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((dir / "system.dat").c_str(), FILE_ATTRIBUTE_SYSTEM);
  }
  const std::string& root() const { return dir.path(); }

 private:
  test::TempFolder dir;
};

// A drive letter that names no drive here.
std::string UnusedDrive() {
  const DWORD drives = GetLogicalDrives();
  for (int i = 25; i >= 3; --i) {
    if (!(drives & (1u << i))) return std::string(1, static_cast<char>('a' + i)) + ":";
  }
  return {};
}

TEST(EasyTypeWin32, ListFolderGivesEveryEntryWithItsAttributes) {
  FolderTree tree;
  Win32Platform p;
  std::vector<FolderEntry> entries = p.ListFolder(tree.root());
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  Strings names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (Strings{".profile", ".svn", "WinAmp", "Windows", "boot.ini", "hidden.txt",
                            "system.dat"}));
  for (const auto& e : entries) {
    EXPECT_EQ(e.directory, e.name == ".svn" || e.name.rfind("Win", 0) == 0) << e.name;
    // Wine shows Unix dot-files as hidden: they are never offered anyway.
    if (e.name[0] != '.') {
      EXPECT_EQ(e.hidden, e.name == "hidden.txt" || e.name == "system.dat") << e.name;
    }
  }
  // Without the trailing backslash, the same folder.
  EXPECT_EQ(p.ListFolder(tree.root().substr(0, tree.root().size() - 1)).size(), 7u);
  EXPECT_TRUE(p.ListFolder(tree.root() + "missing\\").empty());
  EXPECT_TRUE(p.ListFolder("").empty());

  EXPECT_TRUE(p.IsDriveReady(tree.root().substr(0, 2)));
  const std::string unused = UnusedDrive();
  ASSERT_FALSE(unused.empty());
  EXPECT_FALSE(p.IsDriveReady(unused));
  EXPECT_FALSE(p.IsDriveReady("c"));
}

TEST(EasyTypeWin32, FolderCompletionOnARealTree) {
  FolderTree tree;
  Win32Platform p;
  TSettings settings;
  settings.LoadFrom(IniFile(), true);
  settings.Type = TSettingsType{};
  settings.Type.Path = true;
  const CompletionSources none;
  // The folder's entries, in the file system's order; the web prefixes always close the list.
  auto folderPart = [&](const std::string& line, std::size_t caret) {
    Strings all;
    BuildCandidates(all, line, caret, none, settings.Type, p);
    EXPECT_GE(all.size(), 3u);
    Strings entries(all.begin(), all.end() - 3);
    std::sort(entries.begin(), entries.end());
    return entries;
  };
  const std::string& root = tree.root();
  auto offered = [&](const std::string& lead) {
    Strings expect;
    for (const char* name : {"WinAmp", "Windows", "boot.ini", "hidden.txt", "system.dat"}) {
      expect.push_back(lead + root + name);
    }
    std::sort(expect.begin(), expect.end());
    return expect;
  };

  // Hidden and system entries are offered, names starting with "." never; the lead part stays.
  std::string line = "notepad " + root + "w";
  EXPECT_EQ(folderPart(line, line.size()), offered("notepad "));
  // The last ":\" names the drive and folder; all before its letter is lead part.
  line = "q:\\zz " + root;
  EXPECT_EQ(folderPart(line, line.size()), offered("q:\\zz "));
  // The head is cut at the caret.
  line = root + "Windows\\Sys";
  EXPECT_EQ(folderPart(line, root.size() + 3), offered(""));
  EXPECT_EQ(folderPart(line, line.size()), (Strings{root + "Windows\\System32"}));
  // A drive that does not exist adds nothing, and asks nothing.
  line = UnusedDrive() + "\\";
  EXPECT_EQ(folderPart(line, line.size()), Strings{});

  // The filtered pass offers the matching entries only.
  line = root + "WIN";
  PrefixMatcher matcher(p, line, line.size(), false);
  Strings matching;
  BuildCandidates(matching, line, line.size(), none, settings.Type, p, &matcher);
  std::sort(matching.begin(), matching.end());
  EXPECT_EQ(matching, (Strings{root + "WinAmp", root + "Windows"}));
}

// The console's input field: a real single-line EDIT control receiving WM_CHAR.
class EditField : public test::Field {
 public:
  EditField() {
    hwnd_ = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 400, 24, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~EditField() override { DestroyWindow(hwnd_); }
  EditField(const EditField&) = delete;
  EditField& operator=(const EditField&) = delete;

  bool ok() const { return hwnd_ != nullptr; }

  // The control counts in UTF-16 units, the model in bytes of UTF-8.
  LineState Get() override {
    const int n = GetWindowTextLengthW(hwnd_);
    std::wstring wide(static_cast<std::size_t>(n) + 1, L'\0');
    wide.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, wide.data(), n + 1)));
    const std::string text = Utf8(wide);
    DWORD start = 0, end = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::size_t caret = Utf8OffsetOfUtf16(text, start);
    return {text, caret, Utf8OffsetOfUtf16(text, end) - caret};
  }
  void Set(const LineState& s) override {
    SetWindowTextW(hwnd_, Wide(s.text).c_str());
    SendMessageW(hwnd_, EM_SETSEL, Utf16OffsetOfUtf8(s.text, s.caret),
                 static_cast<LPARAM>(Utf16OffsetOfUtf8(s.text, s.caret + s.selLength)));
  }
  void Type(char32_t ch) override {
    std::string one;
    AppendUtf8(one, ch);
    for (const char16_t u : Utf8ToUtf16(one)) SendMessageW(hwnd_, WM_CHAR, u, 0);
  }

 private:
  HWND hwnd_ = nullptr;
};

struct Scenario {
  const char* name;
  int mode;
  std::string start;
  std::vector<test::TypingStep> steps;
};

TEST(EasyTypeWin32, TypingThroughARealEditControl) {
  FolderTree tree;
  Win32Platform p;
  TSettings settings;
  settings.LoadFrom(IniFile(), true);
  AliasList aliases;
  aliases.lines = {"calc|calc.exe", "calendar|outlook.exe"};
  CompletionSources sources;
  sources.aliases = &aliases;

  const std::string& r = tree.root();
  const Scenario scenarios[] = {
      {"cycles",
       1,
       "|",
       {{"c", "c[alc]"},
        {"a", "ca[lc]"},
        {"<tab>", "ca[lendar]"},
        {"<tab>", "ca|"},
        {"<s-tab>", "ca[lendar]"},
        {"<s-tab>", "ca[lc]"}}},
      {"advanced space and backspace",
       1,
       "|",
       {{"ca", "ca[lc]"}, {"<bs>", "c[alc]"}, {" ", "calc |"}, {"<s-bs>", "calc|"}}},
      {"linux model", 2, "|", {{"ca<tab>", "calc|"}, {"<tab>", "calendar|"}, {"<tab>", "ca|"}}},
      {"backslash after a folder",
       1,
       r + "|",
       {{"Wind", r + "Wind[ows]"}, {"\\", r + "Windows\\[System32]"}}},
      {"backslash after a file", 1, r + "|", {{"b", r + "b[oot.ini]"}, {"\\", r + "boot.ini|"}}},
      {"ctrl+backspace", 1, r + "Windows\\System32\\|", {{"<c-bs>", r + "Windows\\|"}}},
      {"undo after typing and a paste",
       0,
       "|",
       {{"ab<paste:XY>x", "abXYx|"}, {"<undo>", "ab|"}, {"<undo>", "a|"}, {"<undo>", "|"}}},
  };
  for (const Scenario& sc : scenarios) {
    settings.Type.EasyType = sc.mode;
    TypingModel model(p, settings, sources);
    EditField field;
    ASSERT_TRUE(field.ok());
    field.Set(test::ParseLine(sc.start));
    test::TypingDriver driver(model, field);
    for (const auto& step : sc.steps) {
      driver.Keys(step.keys);
      EXPECT_EQ(test::FormatLine(field.Get()), step.expect)
          << sc.name << ": after \"" << step.keys << "\"";
    }
  }
}

}  // namespace
}  // namespace kvx
