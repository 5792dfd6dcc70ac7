// Korvex's entry point: a graphical program with no text console.
#include <windows.h>

#include <string>

#include "core/Aliases.h"
#include "platform/win32/Win32Platform.h"
#include "settings/Settings.h"

namespace {

struct App {
  kvx::Win32Platform platform;
  kvx::TSettings settings;
  kvx::AliasList aliases;
  std::string aliasPath;
  HWND console = nullptr;
  HWND edit = nullptr;
  HBRUSH background = nullptr;
};

App* g_app = nullptr;

std::string ProgramFolder() {
  char path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

void SaveAll(App& app) {
  std::string error;
  if (!app.settings.Save(app.platform, error)) app.platform.ShowMessage(error);
  app.aliases.Save(app.platform, app.settings, app.aliasPath);
}

LRESULT CALLBACK ConsoleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  switch (msg) {
    case WM_CTLCOLOREDIT:
      if (g_app) {
        const auto& colors = g_app->settings.ActiveColors();
        SetTextColor(reinterpret_cast<HDC>(wp), static_cast<COLORREF>(colors.FontColor));
        SetBkColor(reinterpret_cast<HDC>(wp), static_cast<COLORREF>(colors.BackColor));
        return reinterpret_cast<LRESULT>(g_app->background);
      }
      break;
    case WM_CLOSE:
      if (g_app) SaveAll(*g_app);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  SetErrorMode(SEM_FAILCRITICALERRORS);
  App app;
  g_app = &app;
  const std::string folder = ProgramFolder();
  SetCurrentDirectoryA(folder.c_str());

  app.settings.SetFileName(folder + "Korvex.ini");
  std::string error;
  if (!app.settings.Load(app.platform, error)) app.platform.ShowMessage(error);
  app.aliasPath = folder + "Config.ini";
  app.aliases.Load(app.platform, app.aliasPath);

  WNDCLASSA wc{};
  wc.lpfnWndProc = ConsoleProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
  wc.lpszClassName = "TfrmKVXConsole";
  const auto& colors = app.settings.ActiveColors();
  wc.hbrBackground = CreateSolidBrush(static_cast<COLORREF>(colors.BorderColor));
  RegisterClassA(&wc);
  app.background = CreateSolidBrush(static_cast<COLORREF>(colors.BackColor));

  const auto& show = app.settings.Show;
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  const int width =
      show.ConsoleWidthPercent ? screenW * show.ConsoleWidth / 100 : show.ConsoleWidth;
  const int height = show.ConsoleHeight > 0 ? show.ConsoleHeight : 1;
  const int x = show.CenterScreenX ? screenW / 2 - width / 2 : show.ConsoleX;
  const int y = show.CenterScreenY ? screenH / 2 - height / 2 : show.ConsoleY;
  app.console = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "TfrmKVXConsole", "Korvex",
                                WS_POPUP, x, y, width, height, nullptr, nullptr, instance, nullptr);
  const int border = show.BorderSize > 0 ? show.BorderSize : 0;
  app.edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, border, border,
                             width - 2 * border, height - 2 * border, app.console, nullptr,
                             instance, nullptr);
  ShowWindow(app.console, SW_SHOW);
  SetForegroundWindow(app.console);
  SetFocus(app.edit);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      PostMessageA(app.console, WM_CLOSE, 0, 0);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  g_app = nullptr;
  DeleteObject(app.background);
  return 0;
}
