// The dead alias check at start-up, seen from outside: what it leaves in the alias file and the
// dead alias file, and a close asked for while it runs. The search for same-named files stays off:
// under Wine, drive Z: is the host's whole file system.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/ConsoleModel.h"
#include "win32/AppDriver.h"

namespace kvx::test {
namespace {

const std::string kSettings =
    "[Show]\r\nShowConsoleOnStart=0\r\nBalloon=0\r\n[Config]\r\nCDA_Startup=1\r\n";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Whether the file has reached this many bytes, asked without opening it: a file held open, even
// for a moment, cannot be replaced, and the program writes its files by replacing them.
bool HasSize(const std::string& path, std::size_t size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
         data.nFileSizeHigh == 0 && data.nFileSizeLow == size;
}

TEST_F(App, StartUpMovesDeadAliasesAsideAndBringsThemBackOnceTheirTargetIsThere) {
  dir.Write("Korvex.ini", kSettings);
  CreateDirectoryA((dir / "tools").c_str(), nullptr);
  dir.Write("tools\\live.exe", "MZ");
  const std::string live = "live|" + (dir / "tools\\live.exe");
  const std::string folder = "folder|\"" + (dir / "tools") + "\"";
  const std::string web = "web|www.example.org";
  const std::string later = "later|" + (dir / "tools\\later.exe") + "|-x|||||| comes back";
  const std::string gone = "gone|" + (dir / "nowhere\\gone.exe");
  dir.Write("Config.ini", Lines({gone, live, later, folder, web}));

  // The check may still run while the console answers messages: it has ended once both files
  // have their final sizes. Only then are they read.
  const std::string deadFile = dir / "~Config.ini";
  const auto settled = [&](const std::string& aliases, const std::string* dead) {
    EXPECT_TRUE(WaitFor([&] {
      return HasSize(dir / "Config.ini", aliases.size()) &&
             (dead ? HasSize(deadFile, dead->size())
                   : GetFileAttributesA(deadFile.c_str()) == INVALID_FILE_ATTRIBUTES);
    }));
    // Read once the program no longer writes them; a read can still meet the last replacement.
    EXPECT_TRUE(WaitFor([&] { return dir.Read("Config.ini") == aliases; }))
        << dir.Read("Config.ini");
    if (dead) {
      EXPECT_TRUE(WaitFor([&] { return dir.Read("~Config.ini") == *dead; }))
          << dir.Read("~Config.ini");
    }
  };

  Running& first = Start("");
  const std::string setAside = Lines({gone, later});
  settled(Lines({live, folder, web}), &setAside);
  Close(first);
  EXPECT_EQ(dir.Read("Config.ini"), Lines({live, folder, web}));

  // Its target there, the alias comes back at the next start, after the others; the one still
  // dead goes aside again.
  dir.Write("tools\\later.exe", "MZ");
  Running& second = Start("");
  const std::string stillDead = Lines({gone});
  settled(Lines({live, folder, web, later}), &stillDead);
  Close(second);

  // Without a dead alias file kept, the last one brought back leaves no dead alias file behind.
  CreateDirectoryA((dir / "nowhere").c_str(), nullptr);
  dir.Write("nowhere\\gone.exe", "MZ");
  dir.Write("Korvex.ini", kSettings + "CDA_CreateOldFile=0\r\n");
  Running& third = Start("");
  const std::string all = Lines({live, folder, web, later, gone});
  settled(all, nullptr);
  Close(third);
  EXPECT_EQ(dir.Read("Config.ini"), all);
  EXPECT_EQ(GetFileAttributesA(deadFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(App, AnExitDuringTheStartUpCheckEndsTheCheckThenTheProgram) {
  struct Case {
    const char* name;
    std::function<void(HWND console)> exit;
    bool endsSession;
  };
  const auto send = [](UINT msg, WPARAM wp) {
    return [msg, wp](HWND console) {
      DWORD_PTR result = 0;
      ASSERT_TRUE(SendMessageTimeoutA(console, msg, wp, 0, SMTO_NORMAL, 10000, &result));
    };
  };
  const Case cases[] = {
      {"WM_CLOSE", send(WM_CLOSE, 0), false},
      {"tray Exit", [](HWND console) { Command(console, kMenuExit); }, false},
      {"WM_ENDSESSION", send(WM_ENDSESSION, TRUE), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("Korvex.ini", kSettings + "CDA_Confirmation=1\r\n");
    DeleteFileA((dir / "~Config.ini").c_str());
    const std::string b = "b|" + (dir / "gone\\b.exe");
    const std::string c2 = "c|" + (dir / "gone\\c.exe");
    dir.Write("Config.ini", Lines({b, c2}));
    Running& r = Start("");
    const HWND box = WaitForProcessWindow(r.pi.dwProcessId, "#32770", 15000);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(MessageBoxText(box).find(b), std::string::npos);

    // The exit comes while the question is open: the program stays until the check has ended.
    c.exit(r.console);
    EXPECT_TRUE(IsWindow(r.console));
    EXPECT_EQ(WaitForSingleObject(r.pi.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    if (c.endsSession) {
      // The session's end keeps the settings at once; the alias file, which still agrees with
      // the dead alias file, stays as it was.
      EXPECT_NE(dir.Read("Korvex.ini").find("[Coordinates]"), std::string::npos);
      EXPECT_EQ(dir.Read("Config.ini"), Lines({b, c2}));
    }
    // Yes removes the first alias; the check stops before it asks of the second.
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    EXPECT_EQ(WaitForSingleObject(r.pi.hProcess, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(dir.Read("Config.ini"), Lines({c2}));
    EXPECT_EQ(dir.Read("~Config.ini"), Lines({b}));
  }
}

}  // namespace
}  // namespace kvx::test
