#include "platform/win32/Widgets.h"

#include "platform/win32/SolidBrush.h"
#include "platform/win32/SystemFunctions.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <utility>

namespace kvx::widgets {
namespace {

HWND Make(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent, int id, const RECT& r,
          HFONT font) {
  HWND hwnd = CreateWindowExW(
      exStyle, cls, L"", WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
      parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  if (hwnd && font) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return hwnd;
}

struct ModelessDialog {
  HWND hwnd;
  std::function<KeyRoute(const MSG&)> route;
};
// The list has no lock, so registering, unregistering and routing belong on one thread.
std::vector<ModelessDialog>& Dialogs() {
  static std::vector<ModelessDialog> dialogs;
  return dialogs;
}

// A read-only memo is read with the arrow keys; Tab, Enter and Esc stay the dialog's, where a
// multi-line edit would keep Tab and the user could not leave it by the keyboard.
LRESULT MemoMessage(void*, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_GETDLGCODE) {
    return CallOriginal(hwnd, msg, wp, lp) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  }
  return CallOriginal(hwnd, msg, wp, lp);
}

// "a|b|c" filters as the file dialog wants them: parts separated and ended by NUL characters.
std::wstring Filter(const std::string& bars) {
  std::wstring f = Wide(bars);
  std::replace(f.begin(), f.end(), L'|', L'\0');
  f.push_back(L'\0');
  f.push_back(L'\0');
  return f;
}

}  // namespace

DialogFont CreateDialogFont() {
  DialogFont f;
  NONCLIENTMETRICSW metrics{};
  // The size XP knows: later systems added a field that XP's call refuses.
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof(LOGFONTW);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
    f.font.reset(CreateFontIndirectW(&metrics.lfMessageFont));
  }
  if (!f.font) f.font.reset(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  // Dialog base units as the system computes them for a dialog font: the average width of the
  // alphabet, and the character height.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, f.font.get());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SIZE size{};
  static const wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32W(dc, kAlphabet, 52, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (size.cx > 0) f.baseX = (size.cx / 26 + 1) / 2;
  if (tm.tmHeight > 0) f.baseY = tm.tmHeight;
  return f;
}

// With bases 6 and 13, the units 7, 7, 50, 14 give left 11, top 11, width 75 and height 23, so the
// rectangle {11, 11, 86, 34}. Width and height are rounded apart from the position, so controls of
// equal size in units stay equal in pixels wherever they stand.
RECT ToPixels(const DialogFont& f, int x, int y, int w, int h) {
  const int left = MulDiv(x, f.baseX, 4);
  const int top = MulDiv(y, f.baseY, 8);
  return RECT{left, top, left + MulDiv(w, f.baseX, 4), top + MulDiv(h, f.baseY, 8)};
}

HWND CreateGroupBox(HWND parent, int id, const RECT& r, HFONT font) {
  // A group box is drawn under its neighbours: it must come after them in the z-order and take
  // no clicks (WS_EX_TRANSPARENT), or it would paint over them.
  return Make(L"BUTTON", BS_GROUPBOX, WS_EX_TRANSPARENT, parent, id, r, font);
}

HWND CreateLabel(HWND parent, int id, const RECT& r, HFONT font, bool caption) {
  return Make(L"STATIC", SS_LEFT | (caption ? 0 : SS_NOPREFIX | SS_ENDELLIPSIS), 0, parent, id, r,
              font);
}

HWND CreateCheckBox(HWND parent, int id, const RECT& r, HFONT font) {
  return Make(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, parent, id, r, font);
}

HWND CreateRadioButton(HWND parent, int id, const RECT& r, HFONT font, bool first) {
  return Make(L"BUTTON", BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0), 0, parent, id, r,
              font);
}

HWND CreateEdit(HWND parent, int id, const RECT& r, HFONT font, EditStyle style) {
  DWORD s = WS_TABSTOP | ES_AUTOHSCROLL;
  if (style == EditStyle::ReadOnly) s |= ES_READONLY;
  if (style != EditStyle::MultiLineReadOnly) {
    return Make(L"EDIT", s, WS_EX_CLIENTEDGE, parent, id, r, font);
  }
  s = WS_TABSTOP | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  HWND memo = Make(L"EDIT", s, WS_EX_CLIENTEDGE, parent, id, r, font);
  if (memo) Subclass(memo, &MemoMessage, nullptr);
  return memo;
}

HWND CreateArrows(HWND parent, int id, const RECT& r, HWND buddy) {
  // The buddy's text is left to the owner: arrows that rewrote it on every change would put the
  // caret back to the start while the user types.
  DWORD s = UDS_ARROWKEYS | UDS_NOTHOUSANDS;
  if (buddy) s |= UDS_ALIGNRIGHT;
  HWND arrows = Make(UPDOWN_CLASSW, s, 0, parent, id, r, nullptr);
  if (arrows && buddy) SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  return arrows;
}

void SetSingleSteps(HWND arrows) {
  UDACCEL step{0, 1};
  SendMessageW(arrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
}

HWND CreateComboBox(HWND parent, int id, const RECT& r, HFONT font, int dropHeight) {
  RECT dropped = r;
  dropped.bottom = r.top + dropHeight;
  return Make(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, parent, id, dropped,
              font);
}

HWND CreateListBox(HWND parent, int id, const RECT& r, HFONT font) {
  return Make(L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE, parent, id, r, font);
}

HWND CreateButton(HWND parent, int id, const RECT& r, HFONT font, bool defaultButton) {
  return Make(L"BUTTON", (defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0, parent,
              id, r, font);
}

HWND CreateSwatch(HWND parent, int id, const RECT& r) {
  return Make(L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0, parent, id, r, nullptr);
}

HWND CreateHotKeyField(HWND parent, int id, const RECT& r, HFONT font) {
  HWND field = Make(HOTKEY_CLASSW, WS_TABSTOP, 0, parent, id, r, font);
  // Every combination with Shift, Ctrl or Alt is refused and falls back to the bare key: the
  // modifiers have check boxes of their own.
  SendMessageW(field, HKM_SETRULES,
               HKCOMB_S | HKCOMB_C | HKCOMB_A | HKCOMB_SC | HKCOMB_SA | HKCOMB_CA | HKCOMB_SCA, 0);
  return field;
}

HWND CreateProgressBar(HWND parent, int id, const RECT& r) {
  return Make(PROGRESS_CLASSW, 0, 0, parent, id, r, nullptr);
}

HWND CreateTreeView(HWND parent, int id, const RECT& r, HFONT font) {
  return Make(WC_TREEVIEWW,
              TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP,
              WS_EX_CLIENTEDGE, parent, id, r, font);
}

bool Checked(HWND control) {
  return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND control, bool checked) {
  SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string Text(HWND control) {
  const int n = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(std::max(n, 0)) + 1, L'\0');
  const int got = GetWindowTextW(control, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return Utf8(text);
}

void SetText(HWND control, const std::string& text) {
  SetWindowTextW(control, Wide(text).c_str());
}

int ArrowsPosition(HWND arrows) {
  return static_cast<int>(SendMessageW(arrows, UDM_GETPOS32, 0, 0));
}

void SetArrows(HWND arrows, int min, int max, int position) {
  SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(min), max);
  SendMessageW(arrows, UDM_SETPOS32, 0, position);
}

void SetItems(HWND control, bool combo, const std::vector<std::string>& items) {
  SendMessageW(control, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageW(control, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(Wide(item).c_str()));
  }
}

int Selected(HWND control, bool combo) {
  return static_cast<int>(SendMessageW(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

void Select(HWND control, bool combo, int index) {
  SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int HotKeyCode(HWND field) {
  // The high byte holds the modifiers, which are not part of the key.
  return static_cast<int>(LOBYTE(LOWORD(SendMessageW(field, HKM_GETHOTKEY, 0, 0))));
}

void SetHotKeyCode(HWND field, int key) {
  SendMessageW(field, HKM_SETHOTKEY, static_cast<WPARAM>(key & 0xFF), 0);
}

void SetProgress(HWND bar, int position, int max) {
  SendMessageW(bar, PBM_SETRANGE32, 0, std::max(max, 1));
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const std::string& text) {
  std::wstring wide = Wide(text);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent ? parent : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = wide.data();
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::string SelectedTreeText(HWND tree) {
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return {};
  wchar_t buffer[1024] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = buffer;
  data.cchTextMax = 1024;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return Utf8(buffer);
}

std::vector<std::string> OpenFiles(HWND owner, const std::string& title, const std::string& filter,
                                   const std::string& folder, bool multi) {
  std::wstring buffer(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  const std::wstring filters = Filter(filter), wideFolder = Wide(folder), wideTitle = Wide(title);
  ofn.lpstrFilter = filters.c_str();
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : wideFolder.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : wideTitle.c_str();
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NODEREFERENCELINKS | OFN_NOCHANGEDIR |
              OFN_ENABLESIZING | OFN_FORCESHOWHIDDEN | OFN_EXPLORER | OFN_HIDEREADONLY |
              (multi ? OFN_ALLOWMULTISELECT : 0);
  if (!OpenFileNameDialog(&ofn)) return {};
  // One file: its full path. Several: the folder, then each name, all NUL-separated.
  std::vector<std::string> parts;
  for (const wchar_t* p = buffer.c_str(); *p; p += std::wcslen(p) + 1) parts.push_back(Utf8(p));
  if (parts.size() <= 1) return parts;
  std::string folderPart = parts[0];
  if (folderPart.back() != '\\') folderPart += '\\';
  std::vector<std::string> files;
  for (std::size_t i = 1; i < parts.size(); ++i) files.push_back(folderPart + parts[i]);
  return files;
}

std::string BrowseForFolder(HWND owner, const std::string& title) {
  // The folder browser asks for an apartment-threaded COM on its thread.
  StartComApartmentOnce();
  const std::wstring wideTitle = Wide(title);
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = wideTitle.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
  if (!chosen) return {};
  wchar_t path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(chosen, path) != FALSE;
  FreeTaskMemory(chosen);
  return ok ? Utf8(path) : std::string();
}

HWND CreateTooltips(HWND owner) {
  HWND tips = CreateWindowExW(
      WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
  return tips;
}

void SetTooltip(HWND tooltips, HWND control, const std::string& text) {
  if (!tooltips || !control) return;
  std::wstring wide = Wide(text);
  TTTOOLINFOW tool{};
  // The size before comctl32 6 added a field: the system's version 5 refuses the larger one.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  SendMessageW(tooltips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  tool.lpszText = wide.data();
  SendMessageW(tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DrawSwatch(const DRAWITEMSTRUCT& item, COLORREF color) {
  RECT r = item.rcItem;
  // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill below leaves the edge
  // standing.
  DrawEdge(item.hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  SolidBrush brush;
  brush.SetColor(color);
  FillRect(item.hDC, &r, brush.get());
  if (item.itemState & ODS_FOCUS) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(item.hDC, &focus);
  }
}

void RegisterModelessDialog(HWND dialog, std::function<KeyRoute(const MSG&)> route) {
  Dialogs().push_back({dialog, std::move(route)});
}

void UnregisterModelessDialog(HWND dialog) {
  auto& dialogs = Dialogs();
  dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(),
                               [dialog](const ModelessDialog& d) { return d.hwnd == dialog; }),
                dialogs.end());
}

bool RouteDialogMessage(MSG& msg) {
  // A copy: a dialog may close (and unregister) while it handles the message.
  const std::vector<ModelessDialog> dialogs = Dialogs();
  for (const ModelessDialog& d : dialogs) {
    if (!IsWindow(d.hwnd) || (msg.hwnd != d.hwnd && !IsChild(d.hwnd, msg.hwnd))) continue;
    switch (d.route ? d.route(msg) : KeyRoute::Dialog) {
      case KeyRoute::Handled:
        return true;
      case KeyRoute::Control:
        return false;
      case KeyRoute::Dialog:
        break;
    }
    return IsDialogMessageW(d.hwnd, &msg) != 0;
  }
  return false;
}

}  // namespace kvx::widgets
