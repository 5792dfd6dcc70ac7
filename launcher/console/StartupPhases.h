// Marks of start-up's phases and of a keystroke's for the benchmarks (tools/startup-phases.sh),
// compiled in only with KORVEX_PHASE_MARKS (the CMake option of the same name); the program as it
// ships has none. Each mark appends "<folder>/<program> <phase> <ms since the process was
// created> <working set KiB> <peak working set KiB>" to the file that the environment variable
// KORVEX_PHASES names.
#pragma once

#include <windows.h>

#ifdef KORVEX_PHASE_MARKS
#include <psapi.h>

#include <cstdio>
#include <cstring>
#endif

namespace kvx {

#ifdef KORVEX_PHASE_MARKS
inline void MarkPhase(const char* phase) {
  static FILE* const out = [] {
    char path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("KORVEX_PHASES", path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::fopen(path, "a") : nullptr;
  }();
  if (!out) return;
  // "<folder>/<program>": the folder's own name tells the benchmark's data sets apart.
  static const char* const who = [] {
    static char name[2 * MAX_PATH] = "?";
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* file = n > 0 && n < MAX_PATH ? std::strrchr(path, '\\') : nullptr;
    if (file) {
      *file++ = '\0';
      const char* folder = std::strrchr(path, '\\');
      wsprintfA(name, "%s/%s", folder ? folder + 1 : path, file);
    }
    return name;
  }();
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](FILETIME t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // From kernel32 by name: an import of psapi would load one more library than the program does.
  using MemoryInfo = BOOL WINAPI(HANDLE, PROCESS_MEMORY_COUNTERS*, DWORD);
  static auto* const memoryInfo = reinterpret_cast<MemoryInfo*>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo")));
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  if (memoryInfo) memoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
  std::fprintf(out, "%s %s %.2f %u %u\n", who, phase,
               static_cast<double>(ticks(now) - ticks(created)) / 10000.0,
               static_cast<unsigned>(memory.WorkingSetSize / 1024),
               static_cast<unsigned>(memory.PeakWorkingSetSize / 1024));
  std::fflush(out);
}
// A keystroke's line went into the input field; the field's next paint ends the keystroke.
inline bool& PaintAwaited() {
  static bool awaited = false;
  return awaited;
}
inline void MarkLineWritten() {
  MarkPhase("line");
  PaintAwaited() = true;
}
inline void MarkPainted() {
  if (!PaintAwaited()) return;
  PaintAwaited() = false;
  MarkPhase("painted");
}
#else
inline void MarkPhase(const char*) {}
inline void MarkLineWritten() {}
inline void MarkPainted() {}
#endif

}  // namespace kvx
