// Marks of start-up's phases for the start-up benchmark (tools/startup-phases.sh), compiled in
// only with KORVEX_PHASE_MARKS (the CMake option of the same name); the program as it ships has
// none. Each mark appends "<folder>/<program> <phase> <ms since the process was created>" to the
// file that the environment variable KORVEX_PHASES names.
#pragma once

#include <windows.h>

#ifdef KORVEX_PHASE_MARKS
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
  std::fprintf(out, "%s %s %.2f\n", who, phase,
               static_cast<double>(ticks(now) - ticks(created)) / 10000.0);
  std::fflush(out);
}
#else
inline void MarkPhase(const char*) {}
#endif

}  // namespace kvx
