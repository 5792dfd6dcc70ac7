// The shipped languages in the running program: the windows take the chosen language's texts,
// and the longer ones still fit their controls.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "settings/SettingsPages.h"
#include "win32/AppDriver.h"
#include "win32/TestProgramFolder.h"
#include "win32/TextFits.h"

namespace kvx::test {
namespace {

void CopyShippedLanguages(const TempFolder& dir) {
  CreateDirectoryA((dir / "Lang").c_str(), nullptr);
  for (const char* file : {"English.lng", "German.lng"}) {
    const std::string name = std::string("Lang\\") + file;
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + name).c_str(), (dir / name).c_str(), FALSE));
  }
}

std::string SettingsIn(const char* language) {
  return std::string("[Show]\r\nShowConsoleOnStart=0\r\n[Language]\r\nLanguage=") + language +
         "\r\n";
}

TEST_F(App, EachLanguagesCaptionsFitTheAboutBox) {
  CopyShippedLanguages(dir);
  struct Case {
    const char* language;
    const char* title;
  };
  for (const Case& c : {Case{"English", "About Korvex"}, Case{"German",
                                                              "\xDC"
                                                              "ber Korvex"}}) {
    SCOPED_TRACE(c.language);
    dir.Write("Korvex.ini", SettingsIn(c.language));
    Running& r = Start("");
    ASSERT_NE(r.console, nullptr);
    SendLine(r.console, "/about");
    const HWND about = WaitForProcessWindow(r.pi.dwProcessId, "TfrmAbout");
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(WaitVisible(about, true));
    EXPECT_EQ(TextOf(about), c.title);
    EXPECT_THAT(TextsThatDoNotFit(about), ::testing::IsEmpty());
    Close(r);
  }
}

TEST_F(App, EachLanguagesCaptionsFitEverySettingsPage) {
  CopyShippedLanguages(dir);
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    dir.Write("Korvex.ini", SettingsIn(language));
    // An alias, so that the alias editor shows every control.
    dir.Write("Config.ini", "calc|calc.exe\r\n");
    Running& r = Start("");
    ASSERT_NE(r.console, nullptr);
    SendLine(r.console, "/settings");
    const HWND dialog = WaitForProcessWindow(r.pi.dwProcessId, "TfrmSettings");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitVisible(dialog, true));
    const int listId = SettingsControlId("lstSettings");
    const HWND pages = GetDlgItem(dialog, listId);
    const int count = static_cast<int>(SendMessageA(pages, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(count, 18);
    for (int page = 0; page < count; ++page) {
      SendMessageA(pages, LB_SETCURSEL, static_cast<WPARAM>(page), 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(pages));
      EXPECT_THAT(TextsThatDoNotFit(dialog), ::testing::IsEmpty()) << "page " << page;
    }
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    Close(r);
  }
}

}  // namespace
}  // namespace kvx::test
