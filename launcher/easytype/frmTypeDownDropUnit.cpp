#include "easytype/frmTypeDownDropUnit.h"

#include <algorithm>

#include "easytype/PopupLayout.h"
#include "easytype/TypingModel.h"
#include "easytype/frmHintUnit.h"
#include "platform/win32/LayeredWindow.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

constexpr char kClassName[] = "TfrmTypeDropDown";
constexpr int kListId = 1;

bool KeyDown(int key) {
  return GetKeyState(key) < 0;
}

bool ExactlyCtrl() {
  return KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT) && !KeyDown(VK_MENU);
}

}  // namespace

TfrmTypeDropDown::TfrmTypeDropDown(TypingModel& typing, const TSettings& settings, TfrmHint& hint,
                                   std::function<void()> runConsoleLine)
    : typing_(typing),
      settings_(settings),
      hint_(hint),
      runConsoleLine_(std::move(runConsoleLine)) {}

TfrmTypeDropDown::~TfrmTypeDropDown() {
  Destroy();
  if (font_) DeleteObject(font_);
}

bool TfrmTypeDropDown::Create(HWND owner) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  // Owned by the console: no taskbar button, and it goes when the console goes.
  if (!CreateRouted(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, 0, 0, 10, 10, owner,
                    instance)) {
    return false;
  }
  lstDropDown_ = CreateWindowExA(
      0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0,
      0, 10, 10, hwnd_, reinterpret_cast<HMENU>(kListId), instance, nullptr);
  if (!lstDropDown_) {
    Destroy();
    return false;
  }
  SetWindowLongPtrA(lstDropDown_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  listDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(lstDropDown_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListThunk)));
  return true;
}

void TfrmTypeDropDown::Close() {
  if (Visible()) ShowWindow(hwnd_, SW_HIDE);
}

void TfrmTypeDropDown::FillAndShow(const std::string& line, std::size_t caret, HWND console,
                                   HWND edit) {
  console_ = console;
  edit_ = edit;
  if (!model_.Fill(typing_.DropDownItems(line, caret), caret)) {
    // An empty list is not shown: the window goes, and the next fill makes a new one.
    Destroy();
    return;
  }
  if (!hwnd_ && !Create(console)) return;

  const std::vector<std::string>& items = model_.items();
  std::size_t bytes = 0;
  for (const std::string& item : items) bytes += item.size() + 1;
  SendMessageA(lstDropDown_, WM_SETREDRAW, FALSE, 0);
  SendMessageA(lstDropDown_, LB_RESETCONTENT, 0, 0);
  SendMessageA(lstDropDown_, LB_INITSTORAGE, items.size(), static_cast<LPARAM>(bytes));
  for (const std::string& item : items) {
    SendMessageA(lstDropDown_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageA(lstDropDown_, WM_SETREDRAW, TRUE, 0);

  ApplyLook();
  Layout();
  // The first item is selected without a notification: the line changes only when the user
  // moves the selection.
  SendMessageA(lstDropDown_, LB_SETCURSEL, 0, 0);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(lstDropDown_);
}

void TfrmTypeDropDown::ApplyLook() {
  const TSettingsColor& colors = settings_.ActiveColors();
  backBrush_.SetColor(SettingsColor(colors.DropDownColor));
  borderBrush_.SetColor(SettingsColor(colors.DropDownBorderColor));
  SetLayering(hwnd_, settings_.DropDown.Transparent, settings_.DropDown.DestroyForm,
              SettingsColor(colors.DropDownColor));

  // The console's font, in a copy of our own: the console replaces its font on every apply.
  LOGFONTA lf{};
  const auto consoleFont = reinterpret_cast<HFONT>(SendMessageA(edit_, WM_GETFONT, 0, 0));
  if (consoleFont && GetObjectA(consoleFont, sizeof(lf), &lf) == sizeof(lf)) {
    const HFONT font = CreateFontIndirectA(&lf);
    SendMessageA(lstDropDown_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (font_) DeleteObject(font_);
    font_ = font;
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TfrmTypeDropDown::Layout() {
  RECT r{};
  GetWindowRect(console_, &r);
  const ScreenRect console{r.left, r.top, r.right - r.left, r.bottom - r.top};
  const DropDownLayout d =
      LayOutDropDown(model_.items().size(), console, GetSystemMetrics(SM_CYSCREEN), settings_);
  SetWindowPos(hwnd_, HWND_TOPMOST, d.window.left, d.window.top, d.window.width, d.window.height,
               SWP_NOACTIVATE);
  // Each line as high as the console's input field (after the font, which resets the height).
  SendMessageA(lstDropDown_, LB_SETITEMHEIGHT, 0, d.lineHeight);
  MoveWindow(lstDropDown_, d.border, d.border, std::max(0, d.window.width - 2 * d.border),
             std::max(0, d.window.height - 2 * d.border), TRUE);
}

void TfrmTypeDropDown::ApplySettings() {
  if (!hwnd_) return;
  ApplyLook();
  if (Visible()) Layout();
}

std::string TfrmTypeDropDown::ConsoleLine() const {
  const int n = GetWindowTextLengthA(edit_);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowTextA(edit_, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return text;
}

void TfrmTypeDropDown::Apply(const DropDownReaction& reaction) {
  if (reaction.line) {
    SetWindowTextA(edit_, reaction.line->text.c_str());
    SendMessageA(edit_, EM_SETSEL, reaction.line->caret,
                 static_cast<LPARAM>(reaction.line->caret + reaction.line->selLength));
    if (reaction.showHint) hint_.ShowFor(reaction.line->text, console_);
  }
  if (reaction.focusConsole) {
    // Activating the console closes the list; closing it here as well keeps that true where
    // activation is not reported.
    SetForegroundWindow(console_);
    SetFocus(edit_);
    Close();
  }
  if (reaction.runLine && runConsoleLine_) runConsoleLine_();
}

LRESULT TfrmTypeDropDown::OnListMessage(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
      model_.OnKeyDown(ExactlyCtrl());
      break;
    case WM_KEYUP:
      model_.OnKeyUp(ExactlyCtrl());
      break;
    case WM_CHAR: {
      const DropDownReaction r = model_.OnChar(static_cast<char>(wp), ConsoleLine());
      if (r.swallow) {
        Apply(r);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return CallWindowProcA(listDefault_, list, msg, wp, lp);
}

LRESULT TfrmTypeDropDown::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == kListId && HIWORD(wp) == LBN_SELCHANGE) {
        const LRESULT index = SendMessageA(lstDropDown_, LB_GETCURSEL, 0, 0);
        if (index >= 0) {
          Apply(model_.OnSelect(static_cast<std::size_t>(index), settings_.Hint.ShowHint));
        }
        return 0;
      }
      break;
    case WM_CTLCOLORLISTBOX: {
      const TSettingsColor& colors = settings_.ActiveColors();
      const HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, SettingsColor(colors.DropDownTextColor));
      SetBkColor(dc, SettingsColor(colors.DropDownColor));
      return reinterpret_cast<LRESULT>(backBrush_.get());
    }
    case WM_ERASEBKGND: {
      // The window's own colour shows as the frame around the list.
      RECT r;
      GetClientRect(hwnd_, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, borderBrush_.get());
      return 1;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK TfrmTypeDropDown::ListThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  auto* self = reinterpret_cast<TfrmTypeDropDown*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  try {
    if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
    return self->OnListMessage(hwnd, msg, wp, lp);
  } catch (...) {
    return 0;
  }
}

}  // namespace kvx
