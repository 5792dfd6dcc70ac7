// The settings dialog of a running korvex.exe, driven from outside as an accessibility tool
// would: controls found by their names' ids, clicked, typed into and chosen by messages.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

#include "console/ConsoleModel.h"
#include "dialogs/fraEditorPage.h"
#include "platform/win32/WideText.h"
#include "settings/SettingsPages.h"
#include "win32/AppDriver.h"

namespace kvx::test {

// The dialog of a running program, and its controls by name.
class Dialog {
 public:
  explicit Dialog(HWND hwnd) : hwnd_(hwnd) {}
  HWND hwnd() const { return hwnd_; }
  HWND Item(std::string_view name) const { return GetDlgItem(hwnd_, Id(name)); }

  void Click(std::string_view name) const { SendMessageA(Item(name), BM_CLICK, 0, 0); }
  // For buttons that open a modal picker: the click must not wait for it.
  void ClickLater(std::string_view name) const { PostMessageA(Item(name), BM_CLICK, 0, 0); }
  void Type(std::string_view name, const std::string& text) const {
    SendMessageW(Item(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
  }
  std::string Text(std::string_view name) const { return TextOf(Item(name)); }
  bool Checked(std::string_view name) const {
    return SendMessageA(Item(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  bool Enabled(std::string_view name) const { return IsWindowEnabled(Item(name)) != 0; }
  bool Shown(std::string_view name) const { return IsWindowVisible(Item(name)) != 0; }
  // A list or drop-down list entry chosen as a user's click chooses it.
  void Choose(std::string_view name, int index, bool combo) const {
    SendMessageA(Item(name), combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(Id(name), combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(name)));
  }
  int Selected(std::string_view name, bool combo) const {
    return static_cast<int>(SendMessageA(Item(name), combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
  }
  int Count(std::string_view name, bool combo) const {
    return static_cast<int>(SendMessageA(Item(name), combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  }
  // Read as wide text: Wine hands a list item's ANSI text across processes cut short.
  std::string ItemText(std::string_view name, int index) const {
    wchar_t wide[512] = {};
    SendMessageW(Item(name), LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(wide));
    return Utf8(wide);
  }
  void Page(int index) const { Choose("lstSettings", index, false); }
  // The dialog shows before the alias editor has selected its first alias (taking the
  // foreground lets other programs' messages in): what a test does first must wait for that.
  bool EditorOpened() const {
    return WaitFor(
        [&] { return Count("lstConfig", false) == 0 || Selected("lstConfig", false) >= 0; });
  }

 private:
  // The dialog's own controls, then the alias editor page's.
  static int Id(std::string_view name) {
    const int editor = EditorControlId(name);
    return editor ? editor : SettingsControlId(name);
  }
  HWND hwnd_;
};

class SettingsDialog : public App {
 protected:
  // Opens the dialog with a console line ("/settings", "/config") and waits until it shows.
  Dialog Open(Running& r, const char* line = "/settings") {
    SendLine(r.console, line);
    return Shown(r);
  }
  // Opens it as the tray menu's command does.
  Dialog OpenFromTrayMenu(Running& r) {
    Command(r.console, kMenuSettings);
    return Shown(r);
  }
  // Opens it on the alias editor and waits until the editor has selected its first alias.
  Dialog OpenEditor(Running& r) {
    Dialog d = Open(r, "/config");
    EXPECT_TRUE(WaitFor([&] { return d.Selected("lstSettings", false) == kEditConfigPage; }));
    EXPECT_TRUE(d.EditorOpened());
    return d;
  }
  // Waits until the dialog shows, also one that opened by itself (an add switch, which comes
  // while the program is still starting).
  Dialog Shown(Running& r) {
    const HWND hwnd = WaitForProcessWindow(r.pi.dwProcessId, "TfrmSettings", 15000);
    EXPECT_NE(hwnd, nullptr);
    EXPECT_TRUE(WaitVisible(hwnd, true));
    return Dialog(hwnd);
  }
  static bool Gone(const Dialog& d) {
    return WaitFor([&] { return !IsWindow(d.hwnd()); });
  }
  // A common dialog (a picker or a message box) of the program, once it has filled in.
  static HWND Picker(DWORD pid) {
    HWND box = nullptr;
    WaitFor([&] {
      box = FindProcessWindow(pid, "#32770");
      return box && IsWindowVisible(box);
    });
    return box;
  }
  // Answers a file picker with a path.
  static void ChooseFile(DWORD pid, const std::string& path) {
    const HWND picker = Picker(pid);
    ASSERT_NE(picker, nullptr);
    // The name box is an edit or a combo box with an edit, by the system's version.
    for (int id : {1152, 1148}) {
      if (HWND box = GetDlgItem(picker, id)) {
        SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
      }
    }
    PostMessageA(picker, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(picker); }));
  }
};

}  // namespace kvx::test
