// The shell's folder browser as the alias editor's start-path button opens it: it wants COM started
// apartment-threaded on the thread that shows it. A thread of its own shows it here: the program's
// thread has had an apartment since its first window under Wine, whose input method starts one
// for each thread with windows and ends it with the last of them.
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Widgets.h"

namespace kvx {
namespace {

struct PickerThread {
  std::string chosen = "not asked";
  HRESULT afterFirst = E_FAIL;
  HRESULT afterSecond = E_FAIL;
  HRESULT afterOneEnd = E_FAIL;
};

HRESULT Apartment() {
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  const HRESULT hr = CoGetApartmentType(&type, &qualifier);
  if (FAILED(hr)) return hr;
  return type == APTTYPE_STA || type == APTTYPE_MAINSTA ? S_OK : S_FALSE;
}

DWORD WINAPI ShowPickers(void* data) {
  auto* t = static_cast<PickerThread*>(data);
  t->chosen = widgets::BrowseForFolder(nullptr, "Select a folder");
  t->afterFirst = Apartment();
  widgets::BrowseForFolder(nullptr, "Select a folder");
  t->afterSecond = Apartment();
  // Started once: one end leaves the thread without COM.
  CoUninitialize();
  t->afterOneEnd = Apartment();
  return 0;
}

BOOL CALLBACK CancelPicker(HWND hwnd, LPARAM thread) {
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  if (GetWindowThreadProcessId(hwnd, nullptr) == static_cast<DWORD>(thread) &&
      IsWindowVisible(hwnd) && std::string(cls) == "#32770") {
    PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
  }
  return TRUE;
}

TEST(FolderPicker, StartsComApartmentThreadedOnItsThreadOnceAndKeepsIt) {
  PickerThread t;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, ShowPickers, &t, 0, &id);
  ASSERT_NE(thread, nullptr);
  // Each picker is cancelled once it shows.
  for (int waited = 0; WaitForSingleObject(thread, 50) == WAIT_TIMEOUT && waited < 400; ++waited) {
    EnumWindows(CancelPicker, static_cast<LPARAM>(id));
  }
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_EQ(t.chosen, "");
  EXPECT_EQ(t.afterFirst, S_OK);
  EXPECT_EQ(t.afterSecond, S_OK);
  EXPECT_EQ(t.afterOneEnd, CO_E_NOTINITIALIZED);
}

}  // namespace
}  // namespace kvx
