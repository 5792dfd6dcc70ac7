// Measures the dead alias check's file walk over a tree beside "cmd /c dir /s /b" over the same
// tree in the same run, each the median of the rounds. The walk keeps every file's path as the
// check does; a second figure walks as the check's steps do: the check's number of entries a
// step, then a message posted to a window and taken from the queue by the program's kind of loop
// before the next step. Prints
// "walk_files <n>", "walk_ms <median>", "walk_stepped_ms <median>", "dir_ms <median>" lines.
//   korvex_walk_bench.exe <tree folder> [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/DeadAliases.h"
#include "platform/win32/Win32Platform.h"

namespace {

constexpr UINT kStepMessage = WM_APP + 5;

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

// The walk as the check runs it: each file's path kept in one block of text; with `window`, in
// steps of the check's size, each next one asked for by a message through the queue.
std::size_t Walk(kvx::Win32Platform& platform, const std::string& root, HWND window) {
  std::string paths;
  std::size_t files = 0;
  const std::size_t perStep = kvx::DeadAliasCheck::Budget{}.walkEntries;
  const std::unique_ptr<kvx::FileWalk> walk = platform.OpenWalk(root);
  for (;;) {
    for (std::size_t i = 0; i < perStep || !window; ++i) {
      const kvx::WalkEntry* e = walk->Next();
      if (!e) return files;
      if (!e->directory) {
        paths += e->path;
        ++files;
      }
    }
    PostMessageA(window, kStepMessage, 0, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      DispatchMessageA(&msg);
      if (msg.message == kStepMessage) break;
    }
  }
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
  // A window of our own, so the steps' messages go through a queue as the program's do.
  HWND window =
      CreateWindowExA(0, "STATIC", "bench", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  std::size_t files = Walk(platform, root, nullptr);  // warms the file system's caches
  RunDir(root);
  std::vector<double> walk, stepped, dir;
  for (int round = 0; round < rounds; ++round) {
    double start = Now();
    files = Walk(platform, root, nullptr);
    walk.push_back(Now() - start);
    start = Now();
    Walk(platform, root, window);
    stepped.push_back(Now() - start);
    start = Now();
    if (!RunDir(root)) return 1;
    dir.push_back(Now() - start);
  }
  std::printf("walk_files %zu\nwalk_ms %.1f\nwalk_stepped_ms %.1f\ndir_ms %.1f\n", files,
              Median(walk), Median(stepped), Median(dir));
  return 0;
}
