// The help file opened for real through the shell: the recorder program stands in for the help
// viewer, registered for ".chm" in the test prefix, and writes down which file it was given.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "console/ConsoleModel.h"
#include "win32/AppDriver.h"
#include "win32/ProgramRecords.h"
#include "win32/RealInput.h"
#include "win32/SettingsDialogDriver.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

constexpr char kClasses[] = "Software\\Classes";
constexpr char kProgId[] = "KorvexTest.HelpViewer";

std::string DefaultValue(const std::string& key) {
  char value[512] = {};
  DWORD size = sizeof(value);
  if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

void SetDefaultValue(const std::string& key, const std::string& value) {
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, value.c_str(),
                  static_cast<DWORD>(value.size() + 1));
}

// The recorder opens ".chm" files while this lives; the prefix's own viewer comes back after.
class RecorderOpensHelpFiles {
 public:
  RecorderOpensHelpFiles() : extension_(std::string(kClasses) + "\\.chm") {
    previous_ = DefaultValue(extension_);
    SetDefaultValue(std::string(kClasses) + "\\" + kProgId + "\\shell\\open\\command",
                    "\"" + TestProgramFolder() + "recorder.exe\" \"%1\"");
    SetDefaultValue(extension_, kProgId);
  }
  ~RecorderOpensHelpFiles() {
    if (previous_.empty()) {
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, extension_.c_str(), nullptr);
    } else {
      SetDefaultValue(extension_, previous_);
    }
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + "\\" + kProgId).c_str());
  }
  RecorderOpensHelpFiles(const RecorderOpensHelpFiles&) = delete;
  RecorderOpensHelpFiles& operator=(const RecorderOpensHelpFiles&) = delete;

 private:
  std::string extension_;
  std::string previous_;
};

// The help files the build made, beside the program copy.
void CopyHelp(const TempFolder& dir, const char* language) {
  CreateDirectoryA((dir / "Lang").c_str(), nullptr);
  const std::string name = std::string("Lang\\") + language + ".chm";
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + name).c_str(), (dir / name).c_str(), FALSE)) << name;
}

std::string OpenedFile(const TempFolder& dir) {
  const auto records = TakeProgramRecords(dir / "records", 1, 20000);
  return records.size() == 1 ? records[0].at("arg1") : std::string("(nothing opened)");
}

TEST_F(App, HelpOpensTheChosenLanguagesFileOrTheEnglishOne) {
  RecorderOpensHelpFiles viewer;
  CopyHelp(dir, "English");
  CopyHelp(dir, "German");
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n[Language]\r\nLanguage=German\r\n");
  Running& r = Start("");
  ASSERT_NE(r.console, nullptr);

  SendLine(r.console, "/help");
  EXPECT_EQ(OpenedFile(dir), dir / "Lang\\German.chm");

  // Without a help file of its own the language gets the English one; F1 opens it as /help does.
  ASSERT_TRUE(DeleteFileA((dir / "Lang\\German.chm").c_str()));
  Key(r.console, kKeyF1);
  EXPECT_EQ(OpenedFile(dir), dir / "Lang\\English.chm");

  // A language with no files at all, chosen by a reread of the settings.
  dir.Write("Korvex.ini", "[Show]\r\nShowConsoleOnStart=0\r\n[Language]\r\nLanguage=Klingon\r\n");
  SendLine(r.console, "/reread");
  SendLine(r.console, "/help");
  EXPECT_EQ(OpenedFile(dir), dir / "Lang\\English.chm");
  Close(r);
}

// F1 in the settings dialog opens the help at the row of the page shown: the viewer registered for
// help files (the recorder here) gets the file with the page's topic. A key pressed on the display,
// on every page in turn.
TEST_F(SettingsDialog, F1OpensTheHelpAtThePageShown) {
  RecorderOpensHelpFiles viewer;
  CopyHelp(dir, "English");
  Running& r = Start("");
  const Dialog d = Open(r);
  RealInput input(d.hwnd());
  const char* const topics[] = {"appearance", "consolelook", "hintpopup", "dropdownlist", "colors",
                                "font",       "hotkey",      "easytype",  "exec",         "history",
                                "path",       "registry",    "language",  "undo",         "sounds",
                                "config",     "editconfig",  "plugins"};
  // X hands the dialog the keyboard a moment after it is active: until then a key may still go to
  // the hidden console's field. Down, pressed until the page list takes it, shows when.
  ASSERT_TRUE(WaitFor([&] {
    input.Keys("Down");
    return d.Selected("lstSettings", false) == 1;
  }));
  input.Keys("Up");
  for (int page = 0; page < static_cast<int>(std::size(topics)); ++page) {
    SCOPED_TRACE(topics[page]);
    ASSERT_TRUE(WaitFor([&] { return d.Selected("lstSettings", false) == page; }));
    input.Keys("F1");
    EXPECT_EQ(OpenedFile(dir), dir / "Lang\\English.chm::/settings.html#" + topics[page]);
    input.Keys("Down");
  }
  d.Click("btnCancel");
  EXPECT_TRUE(Gone(d));
  Close(r);
}

}  // namespace
}  // namespace kvx::test
