// Measures the dead alias check's file walk over a tree beside "cmd /c dir /s /b" over the same
// tree in the same run, each the median of the rounds. The walk keeps every file's path as the
// check does; a second figure adds the check's message pump (dialogs/DeadAliasWindowUi) at each
// entry. Prints
// "walk_files <n>", "walk_ms <median>", "walk_pumped_ms <median>", "dir_ms <median>" lines.
//   korvex_walk_bench.exe <tree folder> [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CoreContext.h"
#include "dialogs/DeadAliasWindowUi.h"
#include "platform/win32/Win32Platform.h"

namespace {

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The walk as the check runs it: each file's path kept in one block of text, and with `ui` the
// check's message pump at each entry.
std::size_t Walk(kvx::Win32Platform& platform, const std::string& root, kvx::DeadAliasUi* ui) {
  std::string paths;
  std::size_t files = 0;
  platform.WalkFiles(root, [&](const kvx::WalkEntry& e) {
    if (!e.directory) {
      paths += e.path;
      ++files;
    }
    return !ui || ui->Pump();
  });
  return files;
}

bool RunDir(const std::string& root) {
  std::string line = "cmd.exe /c dir /s /b \"" + root + "\" >NUL";
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi)) {
    return false;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvex_walk_bench <tree folder> [rounds]\n");
    return 2;
  }
  const std::string root = argv[1];
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  kvx::Win32Platform platform;
  kvx::CoreContext core(platform);
  // A window of our own, so the pump has a queue to look at as the program's has.
  HWND window =
      CreateWindowExA(0, "STATIC", "bench", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  kvx::WindowDeadAliasUi ui(core, window);
  std::size_t files = Walk(platform, root, nullptr);  // warms the file system's caches
  RunDir(root);
  std::vector<double> walk, pumped, dir;
  for (int round = 0; round < rounds; ++round) {
    double start = Now();
    files = Walk(platform, root, nullptr);
    walk.push_back(Now() - start);
    start = Now();
    Walk(platform, root, &ui);
    pumped.push_back(Now() - start);
    start = Now();
    if (!RunDir(root)) return 1;
    dir.push_back(Now() - start);
  }
  std::printf("walk_files %zu\nwalk_ms %.1f\nwalk_pumped_ms %.1f\ndir_ms %.1f\n", files,
              Median(walk), Median(pumped), Median(dir));
  return 0;
}
