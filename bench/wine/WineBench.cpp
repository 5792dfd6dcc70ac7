// Measures korvex.exe against the floor programs under the same system (Wine here), as a user
// meets it: start-up to the message loop and exit, peak memory, hotkey to a console that shows a
// typed character, a keystroke to its completion on the screen, and Alt+Down to a shown list.
// Prints "name value" lines; tools/bench.sh turns them into the table. With KORVEX_PHASES set,
// the keystroke rounds add when each key was posted and seen to the programs' phase marks.
//   korvex_wine_bench.exe <folder of korvex.exe> [rounds]
//                         [parts: startup,memory,hotkey,keystroke,altdown,startmenu]
#include <windows.h>

#include <objbase.h>
#include <psapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "win32/ProcessWindows.h"
#include "win32/TempFolder.h"

namespace {

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

// Of the rounds that gave a figure: a failed round reports a negative time.
double Median(std::vector<double> v) {
  std::erase_if(v, [](double x) { return x < 0; });
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Report(const char* name, double value) {
  std::printf("%s %.3f\n", name, value);
  std::fflush(stdout);
}

bool WriteFile(const std::string& path, const std::string& data) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(h);
  return ok && written == data.size();
}

std::string Word(std::mt19937& rng, int minLength, int maxLength) {
  std::uniform_int_distribution<int> len(minLength, maxLength), letter('a', 'z');
  std::string w(static_cast<std::size_t>(len(rng)), 'a');
  for (char& c : w) c = static_cast<char>(letter(rng));
  return w;
}

// The data a long-time user has: aliases with paths, parameters and comments, and a history of
// lines run. Alias names begin with `prefix`.
std::string AliasFile(int count, const std::string& prefix = "") {
  std::mt19937 rng(7);
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += prefix + Word(rng, 3, 10) + "|c:\\Program Files\\" + Word(rng, 4, 12) +
            "\\app.exe|%1|c:\\work|3||1||" + Word(rng, 5, 20) + "\r\n";
  }
  return text;
}

std::string HistoryFile(int count) {
  std::mt19937 rng(11);
  std::string text;
  for (int i = 0; i < count; ++i)
    text += Word(rng, 3, 10) + " c:\\docs\\" + Word(rng, 4, 12) + ".txt\r\n";
  return text;
}

// A copy of the installed program (program, language files, plug-ins and their list) with its
// own data files, as a user's folder holds them.
class Install {
 public:
  Install(const std::string& bin, const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "korvex-bench-" + name + "\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    CreateDirectoryA((folder_ + "Lang").c_str(), nullptr);
    CreateDirectoryA((folder_ + "Plugins").c_str(), nullptr);
    for (const char* file :
         {"korvex.exe", "korvex_floor.exe", "korvex_bare_floor.exe", "Plugins.ini"}) {
      CopyFileA((bin + file).c_str(), (folder_ + file).c_str(), FALSE);
    }
    CopyFolder(bin + "Lang\\", folder_ + "Lang\\");
    CopyFolder(bin + "Plugins\\", folder_ + "Plugins\\");
  }
  const std::string& folder() const { return folder_; }
  // Gives the size of the two data files.
  std::size_t Data(const std::string& settings, int aliases, int history,
                   const std::string& aliasPrefix = "") const {
    const std::string aliasFile = AliasFile(aliases, aliasPrefix);
    const std::string historyFile = HistoryFile(history);
    WriteFile(folder_ + "Korvex.ini", settings);
    WriteFile(folder_ + "Config.ini", aliasFile);
    WriteFile(folder_ + "History.ini", historyFile);
    return aliasFile.size() + historyFile.size();
  }
  void NoPlugins() const { DeleteFileA((folder_ + "Plugins.ini").c_str()); }

 private:
  static void CopyFolder(const std::string& from, const std::string& to) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((from + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CopyFileA((from + data.cFileName).c_str(), (to + data.cFileName).c_str(), FALSE);
      }
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }

  std::string folder_;
};

PROCESS_INFORMATION Start(const std::string& folder, const std::string& program,
                          const std::string& args, DWORD flags = 0) {
  std::string line = "\"" + folder + program + "\" " + args;
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, folder.c_str(),
                      &si, &pi)) {
    std::fprintf(stderr, "cannot start %s\n", line.c_str());
  }
  return pi;
}

void Release(PROCESS_INFORMATION& pi) {
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  pi = {};
}

// From the start of the process until it has ended, the program closing itself once its message
// loop runs.
double StartAndExit(const std::string& folder, const std::string& program,
                    const std::string& args) {
  const double t0 = Now();
  PROCESS_INFORMATION pi = Start(folder, program, args);
  if (!pi.hProcess) return -1;
  WaitForSingleObject(pi.hProcess, 60000);
  const double t1 = Now();
  Release(pi);
  return t1 - t0;
}

// Peak working set and peak pagefile usage in KiB. The counters go with the process, so they are
// read every millisecond while it runs; being peaks, the last reading holds nearly all of it.
struct Peak {
  double workingSet = -1, pagefile = -1;
};

// Reads the counters until the process has ended.
Peak PeakUntilExit(HANDLE process) {
  Peak peak;
  do {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(process, &counters, sizeof(counters))) {
      peak.workingSet =
          std::max(peak.workingSet, static_cast<double>(counters.PeakWorkingSetSize) / 1024);
      peak.pagefile =
          std::max(peak.pagefile, static_cast<double>(counters.PeakPagefileUsage) / 1024);
    }
  } while (WaitForSingleObject(process, 1) == WAIT_TIMEOUT);
  return peak;
}

Peak PeakMemory(const std::string& folder, const std::string& program, const std::string& args) {
  PROCESS_INFORMATION pi = Start(folder, program, args);
  if (!pi.hProcess) return {};
  const Peak peak = PeakUntilExit(pi.hProcess);
  Release(pi);
  return peak;
}

// A phase mark of the benchmark's own beside the program's (console/StartupPhases.h): the same
// line, in milliseconds since the program's process was created.
void MarkFor(HANDLE process, const std::string& who, const char* phase) {
  static const std::string path = [] {
    char p[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("KORVEX_PHASES", p, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(p, n) : std::string();
  }();
  if (path.empty()) return;
  FILETIME created, exited, kernel, user, now;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](FILETIME t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  if (FILE* out = std::fopen(path.c_str(), "a")) {
    std::fprintf(out, "%s %s %.2f\n", who.c_str(), phase,
                 static_cast<double>(ticks(now) - ticks(created)) / 10000.0);
    std::fclose(out);
  }
}

HWND ProcessWindow(DWORD pid, const char* cls) {
  return kvx::test::FindProcessWindow(pid, cls);
}

// Waits with a bound that only a broken program reaches.
bool WaitFor(const std::function<bool()>& condition, double boundMs = 20000) {
  const double end = Now() + boundMs;
  while (!condition()) {
    if (Now() > end) return false;
  }
  return true;
}

// A program started and left running until the measurements on it are done.
class Session {
 public:
  Session(const std::string& folder, const std::string& program, const char* windowClass) {
    // "<folder>/<program>", as the program's own phase marks name it.
    const std::string trimmed = folder.substr(0, folder.size() - 1);
    who_ = trimmed.substr(trimmed.rfind('\\') + 1) + "/" + program;
    pi_ = Start(folder, program, "");
    WaitForInputIdle(pi_.hProcess, 30000);
    WaitFor([&] { return (window_ = ProcessWindow(pi_.dwProcessId, windowClass)) != nullptr; });
    edit_ = FindWindowExA(window_, nullptr, "Edit", nullptr);
    Settle();
  }
  ~Session() { Close(); }
  // Closes the program; its peak memory over the whole session, exit included.
  Peak Close() {
    if (!pi_.hProcess) return {};
    PostMessageA(window_, WM_CLOSE, 0, 0);
    Peak peak = PeakUntilExit(pi_.hProcess);
    Release(pi_);
    return peak;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  HWND window() const { return window_; }
  HWND edit() const { return edit_; }
  DWORD pid() const { return pi_.dwProcessId; }
  // Lets the program finish what the last step started (timers, repaints) before the next one.
  void Settle() const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    Sleep(60);
    SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  }

  // From the hotkey message until the console shows on the screen the character typed right
  // after it. The screen is read, not the program: asking the program would wait for whatever it
  // does after the character (the completion pass, the hint) and count that too.
  double HotKeyToTypedCharacter() const {
    const double t0 = Now();
    PostMessageA(window_, WM_HOTKEY, 666, MAKELPARAM(0, VK_SCROLL));
    PostMessageA(edit_, WM_CHAR, 'q', 1);
    const bool ok = WaitFor([&] { return IsWindowVisible(window_) && EditShowsText(); }, 2000);
    const double t1 = Now();
    PostMessageA(edit_, WM_KEYDOWN, VK_ESCAPE, 1);
    WaitFor([&] { return !IsWindowVisible(window_); });
    Settle();
    return ok ? t1 - t0 : -1;
  }

  // From a character posted to the console's input field, shown with an empty line, until the
  // screen shows what typing it gives: with `completes`, a completion (the completed tail is
  // selected, so the selection's colour shows), otherwise the character itself. Esc hides the
  // console again.
  double KeystrokeToScreen(char character, bool completes) const {
    MarkFor(pi_.hProcess, who_, "posted");
    const double t0 = Now();
    PostMessageA(edit_, WM_CHAR, static_cast<unsigned char>(character), 1);
    const bool ok =
        WaitFor([&] { return completes ? EditShowsSelection() : EditShowsText(); }, 2000);
    const double t1 = Now();
    MarkFor(pi_.hProcess, who_, "seen");
    PostMessageA(edit_, WM_KEYDOWN, VK_ESCAPE, 1);
    WaitFor([&] { return !IsWindowVisible(window_); });
    Settle();
    return ok ? t1 - t0 : -1;
  }

  // The input field's pixels as the screen shows them, row by row.
  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
  };
  Pixels EditPixels() const {
    RECT r;
    GetWindowRect(edit_, &r);
    Pixels p;
    p.width = r.right - r.left;
    p.height = r.bottom - r.top;
    if (p.width < 16 || p.height < 4) return {};
    const int width = p.width, height = p.height;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    p.rgb.resize(static_cast<std::size_t>(width) * height);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), p.rgb.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return p;
  }

  // Whether the input field shows a typed character: marks in three columns or more of its left
  // part (the caret of an empty line makes one) beside a right half of one colour, the field's
  // background.
  bool EditShowsText() const {
    const Pixels p = EditPixels();
    const int width = p.width, height = p.height;
    if (width == 0) return false;
    const std::uint32_t background = p.at(width - 3, height / 2);
    const auto at = [&](int x, int y) { return p.at(x, y); };
    for (int y = 1; y < height - 1; ++y) {
      for (int x = width / 2; x < width - 2; ++x) {
        if (at(x, y) != background) return false;
      }
    }
    int marked = 0;
    for (int x = 0; x < std::min(width / 2, 40); ++x) {
      for (int y = 1; y < height - 1; ++y) {
        if (at(x, y) != background) {
          ++marked;
          break;
        }
      }
    }
    return marked >= 3;
  }

  // Whether the input field shows a selection: three columns or more of the selection's colour.
  bool EditShowsSelection() const {
    const Pixels p = EditPixels();
    const COLORREF c = GetSysColor(COLOR_HIGHLIGHT);
    // The screen's pixels are 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
    const std::uint32_t highlight = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    int columns = 0;
    for (int x = 0; x < p.width; ++x) {
      if (p.at(x, p.height / 2) == highlight) ++columns;
    }
    return columns >= 3;
  }

  // From Alt+Down in the console until the dropdown list shows; Esc in the list closes it again.
  double AltDownToShownList() const {
    const double t0 = Now();
    PostMessageA(edit_, WM_SYSKEYDOWN, VK_DOWN, 1 | (1 << 29));
    HWND drop = nullptr;
    const bool ok = WaitFor([&] {
      drop = ProcessWindow(pi_.dwProcessId, "TfrmTypeDropDown");
      return drop && IsWindowVisible(drop);
    });
    const double t1 = Now();
    if (drop) {
      PostMessageA(GetWindow(drop, GW_CHILD), WM_CHAR, 27, 1);
      WaitFor([&] { return !IsWindowVisible(drop); });
    }
    Settle();
    return ok ? t1 - t0 : -1;
  }

  // Whether typing `typed` into an empty line completes it to `line` within `timeoutMs`, asked
  // again while it does not: a catalog that a plug-in builds on its own thread comes when ready.
  bool Completes(const std::string& typed, const std::string& line, int timeoutMs) const {
    return WaitFor(
        [&] {
          SendMessageA(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
          for (char c : typed) SendMessageA(edit_, WM_CHAR, static_cast<unsigned char>(c), 1);
          return WaitFor(
              [&] {
                char text[256] = {};
                SendMessageA(edit_, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
                return line == text;
              },
              200);
        },
        timeoutMs);
  }

  void ShowConsole() const {
    PostMessageA(window_, WM_HOTKEY, 666, MAKELPARAM(0, VK_SCROLL));
    WaitFor([&] { return IsWindowVisible(window_) != 0; });
    Settle();
  }

 private:
  std::string who_;
  PROCESS_INFORMATION pi_{};
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

// Shortcuts as installers make them, through the shell's link object: `count` of them in folders
// of 50 below `root`, each to `target` with arguments of its own, named "<word> <word> Tool <n>",
// and one named "Zzmark Bench Tool".
bool MakeBenchShortcuts(const std::string& root, int count, const std::string& target) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    return false;
  }
  std::mt19937 rng(5);
  CreateDirectoryA(root.c_str(), nullptr);
  bool ok = true;
  for (int i = 0; i <= count && ok; ++i) {
    const std::string folder = root + "\\Vendor " + std::to_string(i / 50);
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string name = i == count
                           ? "Zzmark Bench Tool"
                           : Word(rng, 3, 9) + " " + Word(rng, 3, 9) + " Tool " + std::to_string(i);
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    link->SetPath(target.c_str());
    link->SetArguments(("--bench " + std::to_string(i)).c_str());
    wchar_t path[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, (folder + "\\" + name + ".lnk").c_str(), -1, path, MAX_PATH);
    ok = SUCCEEDED(file->Save(path, TRUE));
  }
  file->Release();
  link->Release();
  return ok;
}

// The generated aliases point nowhere: the start-up dead alias check would set them all aside at
// the first start and bring them back at each later one. The start-up figures are without it.
const char kQuietStart[] = "[Show]\r\nShowConsoleOnStart=0\r\n[Config]\r\nCDA_Startup=0\r\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvex_wine_bench.exe <folder of korvex.exe> [rounds]\n");
    return 2;
  }
  std::string bin = argv[1];
  if (bin.back() != '\\') bin += '\\';
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  const std::string parts =
      argc > 3 ? argv[3] : "startup,memory,hotkey,keystroke,altdown,startmenu";
  auto wanted = [&](const char* part) { return parts.find(part) != std::string::npos; };
  constexpr int kData = 10000, kLargeData = 100000;

  // Start-up and exit, interleaved so all see the same machine; then the per-phase variants:
  // each differs from the full start by one part of the data. Two floors: the bare tray program,
  // and the project's, which also imports comctl32 and ole32.
  {
    Install full(bin, "full"), bare(bin, "bare"), aliases(bin, "aliases"), history(bin, "history"),
        plugins(bin, "noplugins"), large(bin, "large");
    const std::size_t fullBytes = full.Data(kQuietStart, kData, kData);
    bare.Data(kQuietStart, 0, 0);
    aliases.Data(kQuietStart, kData, 0);
    history.Data(kQuietStart, 0, kData);
    plugins.Data(kQuietStart, kData, kData);
    plugins.NoPlugins();
    const std::size_t largeBytes = large.Data(kQuietStart, kLargeData, kLargeData);
    std::vector<double> floor, bareFloor, korvex, korvexLarge, empty, onlyAliases, onlyHistory,
        noPlugins;
    for (int i = 0; wanted("startup") && i < rounds; ++i) {
      bareFloor.push_back(StartAndExit(full.folder(), "korvex_bare_floor.exe", "--close"));
      floor.push_back(StartAndExit(full.folder(), "korvex_floor.exe", "--close"));
      korvex.push_back(StartAndExit(full.folder(), "korvex.exe", "--exec=/exit"));
      korvexLarge.push_back(StartAndExit(large.folder(), "korvex.exe", "--exec=/exit"));
      empty.push_back(StartAndExit(bare.folder(), "korvex.exe", "--exec=/exit"));
      onlyAliases.push_back(StartAndExit(aliases.folder(), "korvex.exe", "--exec=/exit"));
      onlyHistory.push_back(StartAndExit(history.folder(), "korvex.exe", "--exec=/exit"));
      noPlugins.push_back(StartAndExit(plugins.folder(), "korvex.exe", "--exec=/exit"));
    }
    if (wanted("startup")) {
      Report("startup_bare_floor_ms", Median(bareFloor));
      Report("startup_floor_ms", Median(floor));
      Report("startup_korvex_ms", Median(korvex));
      Report("startup_korvex_100k_ms", Median(korvexLarge));
      Report("startup_korvex_nodata_ms", Median(empty));
      Report("startup_korvex_aliasesonly_ms", Median(onlyAliases));
      Report("startup_korvex_historyonly_ms", Median(onlyHistory));
      Report("startup_korvex_noplugins_ms", Median(noPlugins));
    }
    if (wanted("memory")) {
      const Peak bareFloorPeak = PeakMemory(full.folder(), "korvex_bare_floor.exe", "--close");
      const Peak floorPeak = PeakMemory(full.folder(), "korvex_floor.exe", "--close");
      const Peak korvexPeak = PeakMemory(full.folder(), "korvex.exe", "--exec=/exit");
      const Peak largePeak = PeakMemory(large.folder(), "korvex.exe", "--exec=/exit");
      const Peak emptyPeak = PeakMemory(bare.folder(), "korvex.exe", "--exec=/exit");
      Report("peak_ws_bare_floor_kib", bareFloorPeak.workingSet);
      Report("peak_ws_floor_kib", floorPeak.workingSet);
      Report("peak_ws_korvex_kib", korvexPeak.workingSet);
      Report("peak_ws_korvex_100k_kib", largePeak.workingSet);
      Report("peak_ws_korvex_nodata_kib", emptyPeak.workingSet);
      Report("peak_pf_bare_floor_kib", bareFloorPeak.pagefile);
      Report("peak_pf_floor_kib", floorPeak.pagefile);
      Report("peak_pf_korvex_kib", korvexPeak.pagefile);
      Report("peak_pf_korvex_100k_kib", largePeak.pagefile);
      Report("peak_pf_korvex_nodata_kib", emptyPeak.pagefile);
      Report("data_files_10k_kib", static_cast<double>(fullBytes) / 1024);
      Report("data_files_100k_kib", static_cast<double>(largeBytes) / 1024);
    }
  }

  // A keystroke to its completion on the screen, with 1k, 10k and 100k aliases that all match the
  // typed character (and as many history lines), against the bare floor console's echo of the
  // same character; the rounds in turn. Each round types the first character of a line. Then
  // each program's peak memory over the whole session, typing and exit included.
  if (wanted("keystroke")) {
    Install floorInstall(bin, "keystroke-floor");
    floorInstall.Data(kQuietStart, 0, 0);
    Session floor(floorInstall.folder(), "korvex_bare_floor.exe", "KorvexFloor");
    std::vector<double> floorTimes;
    for (int n : {1000, 10000, kLargeData}) {
      const std::string name = std::to_string(n / 1000) + "k";
      Install install(bin, "keystroke-" + name);
      const std::size_t bytes = install.Data(kQuietStart, n, n, "a");
      Session k(install.folder(), "korvex.exe", "TfrmKVXConsole");
      std::vector<double> korvex;
      for (int i = 0; i < rounds; ++i) {
        k.ShowConsole();
        korvex.push_back(k.KeystrokeToScreen('a', true));
        floor.ShowConsole();
        floorTimes.push_back(floor.KeystrokeToScreen('a', false));
      }
      Report(("keystroke_korvex_" + name + "_ms").c_str(), Median(korvex));
      const Peak peak = k.Close();
      Report(("peak_ws_korvex_keystroke_" + name + "_kib").c_str(), peak.workingSet);
      Report(("data_files_keystroke_" + name + "_kib").c_str(), static_cast<double>(bytes) / 1024);
    }
    Report("keystroke_floor_ms", Median(floorTimes));
    Report("peak_ws_bare_floor_keystroke_kib", floor.Close().workingSet);
  }

  // Hotkey to a usable console, the aliases reread on every show.
  if (wanted("hotkey")) {
    Install install(bin, "hotkey");
    install.Data(std::string(kQuietStart) + "RereadHotKey=1\r\n", kData, kData);
    // Both running, their rounds taken in turn: a slow spell of the machine (common under Wine)
    // then falls on both alike instead of on whichever ran during it.
    std::vector<double> korvex, floor;
    {
      Session k(install.folder(), "korvex.exe", "TfrmKVXConsole");
      Session f(install.folder(), "korvex_floor.exe", "KorvexFloor");
      for (int i = 0; i < rounds; ++i) {
        korvex.push_back(k.HotKeyToTypedCharacter());
        floor.push_back(f.HotKeyToTypedCharacter());
      }
    }
    Report("hotkey_floor_ms", Median(floor));
    Report("hotkey_korvex_ms", Median(korvex));
    // Now and then Wine leaves a shown window unpainted on the screen for seconds, either program.
    const auto failedIn = [](const std::vector<double>& v) {
      return std::count_if(v.begin(), v.end(), [](double x) { return x < 0; });
    };
    const auto failed = failedIn(korvex) + failedIn(floor);
    if (failed > 0) Report("hotkey_failed_rounds", static_cast<double>(failed));
  }

  // The Start menu plug-in over 5,000 shortcuts in all users' Start menu: from its Load until
  // its catalog offers them all; then a keystroke to its completion with them and 100,000
  // aliases, against the floor console's echo measured above.
  if (wanted("startmenu")) {
    constexpr int kShortcuts = 5000;
    char programs[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs);
    const std::string root = std::string(programs) + "\\Korvex Bench";
    kvx::test::RemoveTree(root + "\\");
    const double made0 = Now();
    if (!MakeBenchShortcuts(root, kShortcuts, bin + "korvex_floor.exe")) {
      std::fprintf(stderr, "could not make the shortcuts\n");
    }
    Report("startmenu_make_5k_shortcuts_ms", Now() - made0);
    using LoadFn = void (*)(void*);
    using UnloadFn = void (*)();
    using CountFn = std::int32_t (*)(const char*);
    const HMODULE plugin = LoadLibraryA((bin + "Plugins\\StartMenu.dll").c_str());
    const auto load =
        reinterpret_cast<LoadFn>(reinterpret_cast<void (*)()>(GetProcAddress(plugin, "Load")));
    const auto unload =
        reinterpret_cast<UnloadFn>(reinterpret_cast<void (*)()>(GetProcAddress(plugin, "Unload")));
    const auto count = reinterpret_cast<CountFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(plugin, "GetCountET")));
    std::vector<double> times;
    for (int i = 0; load && unload && count && i < rounds; ++i) {
      const double t0 = Now();
      load(nullptr);
      const bool ok = WaitFor([&] { return count("tool") > kShortcuts; }, 120000);
      times.push_back(ok ? Now() - t0 : -1);
      unload();
    }
    if (plugin) FreeLibrary(plugin);
    Report("startmenu_catalog_5k_ms", Median(times));

    Install install(bin, "keystroke-startmenu");
    install.Data(kQuietStart, kLargeData, kLargeData, "a");
    Session k(install.folder(), "korvex.exe", "TfrmKVXConsole");
    k.ShowConsole();
    if (!k.Completes("zzmark", "Zzmark Bench Tool", 120000)) {
      std::fprintf(stderr, "the console never offered the Start menu's programs\n");
    }
    std::vector<double> korvex;
    for (int i = 0; i < rounds; ++i) {
      k.ShowConsole();
      korvex.push_back(k.KeystrokeToScreen('a', true));
    }
    Report("keystroke_korvex_100k_startmenu_ms", Median(korvex));
    Report("peak_ws_korvex_keystroke_startmenu_kib", k.Close().workingSet);
    kvx::test::RemoveTree(root + "\\");
  }

  // Alt+Down on an empty line lists the whole history.
  // Eleven lines are one more than the list shows: its scroll bar comes in, as with 20,000.
  for (int lines : {10, 11, 20000}) {
    if (!wanted("altdown")) break;
    Install install(bin, "dropdown" + std::to_string(lines));
    install.Data(kQuietStart, kData, lines);
    Session s(install.folder(), "korvex.exe", "TfrmKVXConsole");
    s.ShowConsole();
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(s.AltDownToShownList());
    Report(("altdown_history" + std::to_string(lines) + "_ms").c_str(), Median(times));
  }
  return 0;
}
