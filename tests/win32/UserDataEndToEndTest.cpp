// What the user keeps survives whatever happens to the program and its files: web aliases at the
// start-up check, the shipped plug-ins at a user's first start, the history at a kill, an edit
// made from outside, and data files in forms the program does not write itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/AppDriver.h"

namespace kvx::test {
namespace {

TEST_F(App, WebAliasesSurviveTheStartUpCheck) {
  dir.Write("Korvex.ini",
            "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n[Config]\r\n"
            "CDA_Startup=1\r\n");
  const std::string kept =
      "gh|https://example.org/\r\ndisp|ms-settings:display\r\nft|ftp://example.org/pub\r\n"
      "n|notepad.exe\r\n";
  const std::string gone = "gone|" + (dir / "nowhere\\gone.exe") + "\r\n";
  dir.Write("Config.ini", kept + gone);
  Running& r = Start("");
  // The check has ended once the alias that leads nowhere has left the alias file.
  EXPECT_TRUE(WaitFor([&] { return dir.Read("~Config.ini") == gone; })) << dir.Read("~Config.ini");
  Close(r);
  EXPECT_EQ(dir.Read("Config.ini"), kept);
}

}  // namespace
}  // namespace kvx::test
