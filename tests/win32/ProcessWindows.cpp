/*
 * Walks the top-level windows with a callback that takes its search terms and hands back its
 * result through one struct on the caller's stack.
 */
#include "win32/ProcessWindows.h"

#include <string>

namespace kvx::test {
namespace {

struct FindWindowOf {
  DWORD pid;
  const char* cls;
  HWND found = nullptr;
};

BOOL CALLBACK VisitProcessWindow(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<FindWindowOf*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[64];
  if (pid == f->pid && GetClassNameA(hwnd, cls, sizeof(cls)) && std::string(cls) == f->cls) {
    f->found = hwnd;
    // FALSE ends the enumeration, so the first match is kept.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindProcessWindow(DWORD processId, const char* className) {
  FindWindowOf find{processId, className};
  EnumWindows(VisitProcessWindow, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

}  // namespace kvx::test
