// The tray widget against the real taskbar, with a stand-in in front of it that refuses the
// first adds, as a taskbar does that does not exist yet at logon.
#include "platform/win32/TrayIcon.h"

#include <gtest/gtest.h>

namespace kvx {
namespace {

int refusals = 0;
int adds = 0;

BOOL WINAPI RefusingFirstAdds(DWORD message, PNOTIFYICONDATAW data) {
  if (message == NIM_ADD) {
    ++adds;
    if (refusals > 0) {
      --refusals;
      return FALSE;
    }
  }
  return Shell_NotifyIconW(message, data);
}

TrayIcon* current = nullptr;

LRESULT CALLBACK IconWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (current && current->OnMessage(msg, wp)) return 0;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

bool InTaskbar(HWND window) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kTrayIconId;
  return Shell_NotifyIconA(NIM_MODIFY, &data) != 0;
}

// Handles this thread's messages until the condition holds, or 10 s have passed.
bool PumpUntil(bool (*condition)(HWND), HWND window, bool wanted) {
  for (int waited = 0; waited < 10000; waited += 20) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (condition(window) == wanted) return true;
    Sleep(20);
  }
  return false;
}

TEST(TrayIcon, ComesWhenTheTaskbarTakesItAndComesBackWithANewTaskbar) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = IconWindow;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KvxTrayIconTest";
  RegisterClassA(&wc);
  const HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                      nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  TrayIcon icon(&RefusingFirstAdds);
  current = &icon;
  icon.Attach(window, WM_APP, nullptr, "Korvex test");

  refusals = 2;
  adds = 0;
  icon.SetVisible(true);
  EXPECT_FALSE(icon.Shown());
  EXPECT_FALSE(InTaskbar(window));
  // Asked again on its timer until the taskbar takes it.
  EXPECT_TRUE(PumpUntil(InTaskbar, window, true));
  EXPECT_TRUE(icon.Shown());
  EXPECT_EQ(adds, 3);

  // Explorer started again: the new taskbar has none of the old icons, and says so.
  NOTIFYICONDATAA gone{};
  gone.cbSize = sizeof(gone);
  gone.hWnd = window;
  gone.uID = kTrayIconId;
  Shell_NotifyIconA(NIM_DELETE, &gone);
  SendMessageA(window, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(InTaskbar(window));

  // Not wanted: gone, and a new taskbar does not bring it back.
  icon.SetVisible(false);
  EXPECT_FALSE(InTaskbar(window));
  SendMessageA(window, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_FALSE(InTaskbar(window));
  EXPECT_EQ(adds, 4);

  current = nullptr;
  DestroyWindow(window);
}

}  // namespace
}  // namespace kvx
