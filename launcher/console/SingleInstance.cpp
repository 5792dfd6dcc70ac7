#include "console/SingleInstance.h"

#include <cstring>

#include "console/Startup.h"
#include "platform/win32/SystemFunctions.h"
#include "platform/win32/WideText.h"

namespace kvx {
namespace {

std::string OwnImagePath() {
  return ProcessImagePath(GetCurrentProcessId());
}

struct Search {
  std::wstring image;
  HWND found = nullptr;
};

BOOL CALLBACK VisitWindow(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId()) return TRUE;
  wchar_t cls[256];
  if (!GetClassNameW(hwnd, cls, 256) || lstrcmpiW(cls, kConsoleClass) != 0) return TRUE;
  if (lstrcmpiW(Wide(ProcessImagePath(pid)).c_str(), search->image.c_str()) != 0) return TRUE;
  search->found = hwnd;
  return FALSE;
}

}  // namespace

bool AnotherInstanceRuns() {
  // Never closed: the handle lives as long as the process.
  HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 1, L"KorvexSemaphore");
  return semaphore != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

HWND FindRunningConsole() {
  Search search{Wide(OwnImagePath()), nullptr};
  if (search.image.empty()) return nullptr;
  EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool ForwardLine(HWND console, const std::string& line) {
  // This start holds the foreground (the user just started it, from "Send to" for one): the
  // running instance may take it to show its dialog or console, where the system would refuse a
  // process in the background.
  DWORD running = 0;
  if (GetWindowThreadProcessId(console, &running)) AllowSetForegroundWindow(running);
  std::wstring wide = Wide(line);
  COPYDATASTRUCT data{};
  data.dwData = kForwardedUnicodeLineTag;
  data.cbData = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  data.lpData = wide.data();
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(console, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 10000, &result) != 0;
}

}  // namespace kvx
