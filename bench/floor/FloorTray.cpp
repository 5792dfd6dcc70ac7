// The floor Korvex is measured against: the least a tray program of its kind does. It loads the
// system libraries of a tray program, creates a hidden window with an edit control and a tray
// icon, and exits on WM_CLOSE. The hotkey message shows the window, empties the edit and focuses
// it; Esc in the edit hides it again: the floor of the hotkey-to-console figure, and the edit's
// echo of a typed character the floor of a keystroke's completion.
//   korvex_floor.exe            runs until closed
//   korvex_floor.exe --close    closes itself as soon as its message loop runs
// Built twice: korvex_bare_floor.exe imports what any tray program does (user32, gdi32, kernel32,
// shell32, advapi32, winmm, the C runtime); korvex_floor.exe also comctl32 and ole32, which
// Korvex's dialog and pickers use.
#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>
#ifndef KORVEX_BARE_FLOOR
#include <commctrl.h>
#include <objbase.h>
#endif

#include <cstring>

#include "console/StartupPhases.h"

namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr int kHotKeyId = 666;

HWND g_window = nullptr;
HWND g_edit = nullptr;
WNDPROC g_editDefault = nullptr;

// One function of each library, so the loader maps the whole set.
void* volatile g_imports[] = {
    reinterpret_cast<void*>(&RegOpenKeyExA),  // advapi32
#ifndef KORVEX_BARE_FLOOR
    reinterpret_cast<void*>(&InitCommonControlsEx),  // comctl32
    reinterpret_cast<void*>(&CoTaskMemFree),         // ole32
#endif
    reinterpret_cast<void*>(&CreateSolidBrush),   // gdi32
    reinterpret_cast<void*>(&Shell_NotifyIconA),  // shell32
    reinterpret_cast<void*>(&PlaySoundA),         // winmm
    reinterpret_cast<void*>(&std::strlen),        // the C runtime
};

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN && wp == VK_ESCAPE) {
    ShowWindow(g_window, SW_HIDE);
    return 0;
  }
  if (msg == WM_CHAR) kvx::MarkPhase("key");
  const LRESULT result = CallWindowProcA(g_editDefault, hwnd, msg, wp, lp);
  // The echo's phases, as Korvex marks a keystroke's.
  if (msg == WM_CHAR) kvx::MarkLineWritten();
  if (msg == WM_PAINT) kvx::MarkPainted();
  return result;
}

void TrayIcon(DWORD action) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof(data);
  data.hWnd = g_window;
  data.uID = 1;
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  lstrcpynA(data.szTip, "floor", sizeof(data.szTip));
  Shell_NotifyIconA(action, &data);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_HOTKEY:
      if (wp == kHotKeyId) {
        SetWindowTextA(g_edit, "");
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        SetFocus(g_edit);
      }
      return 0;
    case WM_CLOSE:
      TrayIcon(NIM_DELETE);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  kvx::MarkPhase("program");
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "KorvexFloor";
  if (!RegisterClassA(&wc)) return 1;
  // Where and how large Korvex shows its console by default: the same pixels to put on the
  // screen, and no other window (Wine's tray window at the top left) over them.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), width = screenWidth / 2, height = 19;
  g_window =
      CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "Korvex floor", WS_POPUP,
                      (screenWidth - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                      width, height, nullptr, nullptr, instance, nullptr);
  if (!g_window) return 1;
  g_edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 1, 1, width - 2,
                           height - 2, g_window, nullptr, instance, nullptr);
  g_editDefault = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(g_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
  kvx::MarkPhase("window");
  TrayIcon(NIM_ADD);
  kvx::MarkPhase("settings");
  if (std::strstr(commandLine, "--close")) PostMessageA(g_window, WM_CLOSE, 0, 0);

  kvx::MarkPhase("loop");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  kvx::MarkPhase("closed");
  return g_imports[0] ? 0 : 1;
}
