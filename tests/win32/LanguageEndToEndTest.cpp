// The shipped languages in the running program: the windows take the chosen language's texts,
// and the longer ones still fit their controls.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "win32/AppDriver.h"
#include "win32/TestProgramFolder.h"
#include "win32/TextFits.h"

namespace kvx::test {
namespace {

TEST_F(App, EachLanguagesCaptionsFitTheAboutBox) {
  CreateDirectoryA((dir / "Lang").c_str(), nullptr);
  for (const char* file : {"English.lng", "German.lng"}) {
    const std::string name = std::string("Lang\\") + file;
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + name).c_str(), (dir / name).c_str(), FALSE));
  }
  struct Case {
    const char* language;
    const char* title;
  };
  for (const Case& c : {Case{"English", "About Korvex"}, Case{"German",
                                                              "\xDC"
                                                              "ber Korvex"}}) {
    SCOPED_TRACE(c.language);
    dir.Write("Korvex.ini",
              std::string("[Show]\r\nShowConsoleOnStart=0\r\n[Language]\r\nLanguage=") +
                  c.language + "\r\n");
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

}  // namespace
}  // namespace kvx::test
