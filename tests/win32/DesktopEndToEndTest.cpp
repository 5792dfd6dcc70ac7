// The program on a display set up as a user's desktop is (tools/desktop-display.sh), driven by a
// user's hands through the X server: the hotkey, typed keys, the dropdown, the keyboard coming
// back after the console hides.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/AppDriver.h"
#include "win32/RealInput.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

class Desktop : public App {
 protected:
  void SetUp() override {
    App::SetUp();
    CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\Calc.dll").c_str(),
                          (dir / "Plugins\\Calc.dll").c_str(), FALSE));
    dir.Write("Plugins.ini", "[Calc]\r\nPath=Calc.dll\r\n");
    const std::string target = TestProgramFolder() + "recorder.exe";
    dir.Write("Config.ini", "calc|" + target + "\r\ncalendar|" + target + "\r\n");
  }
};

TEST_F(Desktop, TheHotKeyAndTheKeysAUserPressesReachTheConsole) {
  Running& r = Start("");
  ASSERT_FALSE(IsWindowVisible(r.console));
  // Wine hears keys only while one of its windows has the keyboard: the user's last click went to
  // its notification area, where the icon is. That window appears with the first icon; it takes
  // the keyboard once the window manager has taken it in (it has a desktop then).
  ASSERT_TRUE(WaitFor(
      [] { return RunXdotool("search --name 'Wine System Tray' get_desktop_for_window"); }, 20000));
  ASSERT_TRUE(RunXdotool("search --name 'Wine System Tray' windowactivate --sync"));
  ASSERT_TRUE(RunXdotool("key Scroll_Lock"));
  ASSERT_TRUE(WaitVisible(r.console, true));
  ASSERT_TRUE(RunXdotool("type --delay 20 '= 6*7'"));
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "= 6*7"; })) << EditContent(r.console);
  ASSERT_TRUE(RunXdotool("key Return"));
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "42"; })) << EditContent(r.console);

  // The dropdown takes its keys and leaves the keyboard with the console as it closes.
  SetLine(r.console, "");
  ASSERT_TRUE(RunXdotool("type ca"));
  ASSERT_TRUE(WaitFor([&] { return EditContent(r.console) == "calc"; })) << EditContent(r.console);
  ASSERT_TRUE(RunXdotool("key alt+Down"));
  const HWND drop = WaitForProcessWindow(r.pi.dwProcessId, "TfrmTypeDropDown");
  ASSERT_NE(drop, nullptr);
  ASSERT_TRUE(WaitVisible(drop, true));
  ASSERT_TRUE(RunXdotool("key Down Return"));
  ASSERT_TRUE(WaitVisible(drop, false));
  EXPECT_EQ(EditContent(r.console), "calendar");
  ASSERT_TRUE(RunXdotool("type x"));
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "cax"; })) << EditContent(r.console);

  // Esc hides it; the keyboard goes back to the notification area, so the next hotkey is heard,
  // and the keys follow the console again.
  ASSERT_TRUE(RunXdotool("key Escape"));
  ASSERT_TRUE(WaitVisible(r.console, false));
  ASSERT_TRUE(RunXdotool("key Scroll_Lock"));
  ASSERT_TRUE(WaitVisible(r.console, true));
  ASSERT_TRUE(RunXdotool("type abc"));
  EXPECT_TRUE(WaitFor([&] { return EditContent(r.console) == "abc"; })) << EditContent(r.console);
}

}  // namespace
}  // namespace kvx::test
