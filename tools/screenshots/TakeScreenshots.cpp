// Takes screenshots of the real program: starts korvex.exe from a demo folder, drives it with
// messages as a user would, and saves the windows of each shot as a BMP file.
//   korvex_screenshots OUTPUT_FOLDER [SHOT... | all]     (the README's shots when none is named)
// A shot is one row of Shots(): the language it starts with, the line it sends, the text it
// types, the settings page it shows, and the windows (by class) whose area it saves. Besides the
// README's rows there is one for every settings page in each shipped language, to look at.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/SettingsPages.h"
#include "win32/AppDriver.h"
#include "win32/TempFolder.h"
#include "win32/TestProgramFolder.h"

namespace {

using kvx::test::TempFolder;

struct Shot {
  std::string name;
  std::string language;
  std::string line;   // sent as another program would, empty for none
  std::string typed;  // typed into the shown console, empty for none
  std::vector<const char*> windows;
  int settingsPage = -1;          // the page the settings dialog shows, -1 for none
  bool readme = false;            // one of the README's pictures
  std::string history = {};       // History.ini's lines
  const char* aliases = nullptr;  // the alias file, when not the usual one
};

constexpr char kAliases[] =
    "notepad|%SystemRoot%\\system32\\notepad.exe|%s||1|0|0|0|Plain text editor\r\n"
    "docs|C:\\users\\Public\\Documents\\||||||| Shared documents\r\n"
    "g|http://www.example.com/search?q=%s||||||| Web search\r\n";

// Names in Cyrillic and Japanese, and an emoji, which the console's font may lack: what the
// system's font fallback shows of them.
constexpr char kScriptAliases[] =
    "\xEF\xBB\xBF"
    "\u0437\u0430\u043F\u0443\u0441\u043A|C:"
    "\\\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B\\"
    "\u8D77\u52D5.exe|%s|||||| \u0417\u0430\u043F\u0443\u0441\u043A \u2014 \u8D77\u52D5 "
    "\U0001F680\r\n"
    "\u6771\u4EAC|https://ja.wikipedia.org/wiki/\u6771\u4EAC||||||| "
    "\u6771\u4EAC\u306E\u30DA\u30FC\u30B8\r\n"
    "Zo\u00EB|C:\\Zo\u00EB.exe\r\n";

std::vector<Shot> Shots() {
  std::vector<Shot> shots = {
      {"console-hint", "English", "", "note", {"TfrmKVXConsole", "TfrmHint"}, -1, true},
      // Nothing begins with "builder": the list of what it finds otherwise opens by itself.
      {"console-other-matches",
       "English",
       "",
       "builder",
       {"TfrmKVXConsole", "TfrmTypeDropDown"},
       -1,
       true,
       "Form Builder Studio\r\nnotepad build.log\r\nReport Builder\r\nQuery Builder\r\n"},
      {"about-german", "German", "/about", "", {"TfrmAbout"}, -1, true},
      {"settings-appearance", "English", "/settings", "", {"TfrmSettings"}, 0, true},
      {"settings-alias-editor", "English", "/config", "", {"TfrmSettings"}, 16, true},
      {"console-hint-scripts",
       "English",
       "",
       "\u0437\u0430",
       {"TfrmKVXConsole", "TfrmHint"},
       -1,
       false,
       "",
       kScriptAliases},
      {"settings-alias-editor-scripts",
       "English",
       "/config",
       "",
       {"TfrmSettings"},
       16,
       false,
       "",
       kScriptAliases},
  };
  for (const char* language : {"English", "German"}) {
    for (std::size_t page = 0; page < kvx::SettingsPages().size(); ++page) {
      char name[64];
      std::snprintf(name, sizeof(name), "settings-%02u-%s", static_cast<unsigned>(page), language);
      shots.push_back({name, language, "/settings", "", {"TfrmSettings"}, static_cast<int>(page)});
    }
  }
  return shots;
}

// A shown top-level window of the process with the class, waited for.
HWND WaitForShown(DWORD pid, const char* cls) {
  HWND hwnd = nullptr;
  kvx::test::WaitFor(
      [&] {
        hwnd = kvx::test::FindProcessWindow(pid, cls);
        return hwnd && IsWindowVisible(hwnd);
      },
      15000);
  return hwnd && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

// Waits until the window has stopped changing its place and size.
RECT SettledRect(HWND hwnd) {
  RECT last{};
  GetWindowRect(hwnd, &last);
  for (int stable = 0, i = 0; stable < 5 && i < 100; ++i) {
    Sleep(40);
    RECT now{};
    GetWindowRect(hwnd, &now);
    stable = EqualRect(&now, &last) ? stable + 1 : 0;
    last = now;
  }
  return last;
}

bool SaveScreenArea(const RECT& area, const std::string& path) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
  GdiFlush();
  const DWORD stride = ((static_cast<DWORD>(w) * 3 + 3) & ~3u);
  const DWORD pixels = stride * static_cast<DWORD>(h);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = file.bfOffBits + pixels;
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
  bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
  bytes.append(static_cast<const char*>(bits), pixels);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  HANDLE out =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  CloseHandle(out);
  return ok;
}

// Chooses the page in the dialog's page list as a click would.
void ShowSettingsPage(HWND dialog, int page) {
  const int id = kvx::SettingsControlId("lstSettings");
  const HWND list = GetDlgItem(dialog, id);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(page), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

bool TakeShot(const Shot& shot, const std::string& output) {
  TempFolder dir;
  CreateDirectoryA((dir / "Lang").c_str(), nullptr);
  const std::string program = kvx::test::TestProgramFolder();
  for (const std::string& language : {std::string("English"), shot.language}) {
    const std::string lng = "Lang\\" + language + ".lng";
    CopyFileA((program + lng).c_str(), (dir / lng).c_str(), FALSE);
  }
  if (!CopyFileA((program + "korvex.exe").c_str(), (dir / "korvex.exe").c_str(), FALSE)) {
    std::fprintf(stderr, "no korvex.exe beside this program\n");
    return false;
  }
  dir.Write("Config.ini", shot.aliases ? shot.aliases : kAliases);
  dir.Write("History.ini", shot.history);
  dir.Write("Korvex.ini", std::string("[Show]\r\nShowConsoleOnStart=0\r\nCenterScreenY=0\r\n"
                                      "ConsoleY=200\r\nConsoleWidth=40\r\n"
                                      "[Language]\r\nLanguage=") +
                              shot.language +
                              "\r\n[Config]\r\nCDA_Startup=0\r\n[Coordinates]\r\nSettingsX=40\r\n"
                              "SettingsY=40\r\n");

  std::string line = "\"" + (dir / "korvex.exe") + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(),
                      &si, &pi)) {
    return false;
  }
  const HWND console = kvx::test::WaitForProcessWindow(pi.dwProcessId, "TfrmKVXConsole", 15000);
  bool ok = false;
  if (console) {
    // Answered once start-up is over and the program waits for messages.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(console, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result);
    if (!shot.typed.empty()) {
      SendMessageTimeoutA(console, WM_HOTKEY, 666, 0, SMTO_NORMAL, 10000, &result);
      kvx::test::Type(console, shot.typed);
    }
    if (!shot.line.empty()) kvx::test::SendLine(console, shot.line);
    RECT area{};
    ok = true;
    for (const char* cls : shot.windows) {
      const HWND window = WaitForShown(pi.dwProcessId, cls);
      if (!window) {
        std::fprintf(stderr, "%s: no window %s\n", shot.name.c_str(), cls);
        ok = false;
        break;
      }
      if (shot.settingsPage >= 0) ShowSettingsPage(window, shot.settingsPage);
      const RECT r = SettledRect(window);
      if (IsRectEmpty(&area)) {
        area = r;
      } else {
        UnionRect(&area, &area, &r);
      }
    }
    if (ok) {
      Sleep(300);  // the last paint reaches the X server
      ok = SaveScreenArea(area, output + "\\" + shot.name + ".bmp");
      std::printf("%s: %ldx%ld\n", shot.name.c_str(), area.right - area.left,
                  area.bottom - area.top);
    }
    PostMessageA(console, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvex_screenshots OUTPUT_FOLDER [SHOT... | all]\n");
    return 2;
  }
  int failed = 0;
  for (const Shot& shot : Shots()) {
    bool wanted = argc == 2 && shot.readme;
    for (int i = 2; i < argc; ++i) {
      wanted = wanted || lstrcmpA(argv[i], "all") == 0 || shot.name == argv[i];
    }
    if (wanted && !TakeShot(shot, argv[1])) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
