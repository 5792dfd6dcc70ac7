#include "platform/win32/Widgets.h"

#include "platform/win32/SolidBrush.h"
#include "platform/win32/SystemFunctions.h"
#include "platform/win32/Win32Window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kvx::widgets {
namespace {

HWND Make(const char* cls, DWORD style, DWORD exStyle, HWND parent, int id, const RECT& r,
          HFONT font) {
  HWND hwnd = CreateWindowExA(
      exStyle, cls, "", WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
  if (hwnd && font) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return hwnd;
}

struct ModelessDialog {
  HWND hwnd;
  std::function<KeyRoute(const MSG&)> route;
};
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
std::string Filter(const std::string& bars) {
  std::string f = bars;
  std::replace(f.begin(), f.end(), '|', '\0');
  f.push_back('\0');
  f.push_back('\0');
  return f;
}

}  // namespace

DialogFont CreateDialogFont() {
  DialogFont f;
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    f.font.reset(CreateFontIndirectA(&metrics.lfMessageFont));
  }
  if (!f.font) f.font.reset(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  // Dialog base units as the system computes them for a dialog font: the average width of the
  // alphabet, and the character height.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, f.font.get());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SIZE size{};
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32A(dc, kAlphabet, 52, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (size.cx > 0) f.baseX = (size.cx / 26 + 1) / 2;
  if (tm.tmHeight > 0) f.baseY = tm.tmHeight;
  return f;
}

RECT ToPixels(const DialogFont& f, int x, int y, int w, int h) {
  const int left = MulDiv(x, f.baseX, 4);
  const int top = MulDiv(y, f.baseY, 8);
  return RECT{left, top, left + MulDiv(w, f.baseX, 4), top + MulDiv(h, f.baseY, 8)};
}

HWND CreateGroupBox(HWND parent, int id, const RECT& r, HFONT font) {
  // A group box is drawn under its neighbours: it must come after them in the z-order and take
  // no clicks (WS_EX_TRANSPARENT), or it would paint over them.
  return Make("BUTTON", BS_GROUPBOX, WS_EX_TRANSPARENT, parent, id, r, font);
}

HWND CreateLabel(HWND parent, int id, const RECT& r, HFONT font, bool caption) {
  return Make("STATIC", SS_LEFT | (caption ? 0 : SS_NOPREFIX | SS_ENDELLIPSIS), 0, parent, id, r,
              font);
}

HWND CreateCheckBox(HWND parent, int id, const RECT& r, HFONT font) {
  return Make("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, parent, id, r, font);
}

HWND CreateRadioButton(HWND parent, int id, const RECT& r, HFONT font, bool first) {
  return Make("BUTTON", BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0), 0, parent, id, r,
              font);
}

HWND CreateEdit(HWND parent, int id, const RECT& r, HFONT font, EditStyle style) {
  DWORD s = WS_TABSTOP | ES_AUTOHSCROLL;
  if (style == EditStyle::ReadOnly) s |= ES_READONLY;
  if (style != EditStyle::MultiLineReadOnly) {
    return Make("EDIT", s, WS_EX_CLIENTEDGE, parent, id, r, font);
  }
  s = WS_TABSTOP | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  HWND memo = Make("EDIT", s, WS_EX_CLIENTEDGE, parent, id, r, font);
  if (memo) Subclass(memo, &MemoMessage, nullptr);
  return memo;
}

HWND CreateArrows(HWND parent, int id, const RECT& r, HWND buddy) {
  // The buddy's text is left to the owner: arrows that rewrote it on every change would put the
  // caret back to the start while the user types.
  DWORD s = UDS_ARROWKEYS | UDS_NOTHOUSANDS;
  if (buddy) s |= UDS_ALIGNRIGHT;
  HWND arrows = Make(UPDOWN_CLASSA, s, 0, parent, id, r, nullptr);
  if (arrows && buddy) SendMessageA(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  return arrows;
}

void SetSingleSteps(HWND arrows) {
  UDACCEL step{0, 1};
  SendMessageA(arrows, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
}

HWND CreateComboBox(HWND parent, int id, const RECT& r, HFONT font, int dropHeight) {
  RECT dropped = r;
  dropped.bottom = r.top + dropHeight;
  return Make("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, parent, id, dropped, font);
}

HWND CreateListBox(HWND parent, int id, const RECT& r, HFONT font) {
  return Make("LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE, parent, id, r, font);
}

HWND CreateButton(HWND parent, int id, const RECT& r, HFONT font, bool defaultButton) {
  return Make("BUTTON", (defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0, parent,
              id, r, font);
}

HWND CreateSwatch(HWND parent, int id, const RECT& r) {
  return Make("BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0, parent, id, r, nullptr);
}

HWND CreateHotKeyField(HWND parent, int id, const RECT& r, HFONT font) {
  HWND field = Make(HOTKEY_CLASSA, WS_TABSTOP, 0, parent, id, r, font);
  // Every combination with Shift, Ctrl or Alt is refused and falls back to the bare key: the
  // modifiers have check boxes of their own.
  SendMessageA(field, HKM_SETRULES,
               HKCOMB_S | HKCOMB_C | HKCOMB_A | HKCOMB_SC | HKCOMB_SA | HKCOMB_CA | HKCOMB_SCA, 0);
  return field;
}

HWND CreateProgressBar(HWND parent, int id, const RECT& r) {
  return Make(PROGRESS_CLASSA, 0, 0, parent, id, r, nullptr);
}

HWND CreateTreeView(HWND parent, int id, const RECT& r, HFONT font) {
  return Make(WC_TREEVIEWA,
              TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP,
              WS_EX_CLIENTEDGE, parent, id, r, font);
}

bool Checked(HWND control) {
  return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND control, bool checked) {
  SendMessageA(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string Text(HWND control) {
  const int n = GetWindowTextLengthA(control);
  std::string text(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  const int got = GetWindowTextA(control, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

void SetText(HWND control, const std::string& text) {
  SetWindowTextA(control, text.c_str());
}

int ArrowsPosition(HWND arrows) {
  return static_cast<int>(SendMessageA(arrows, UDM_GETPOS32, 0, 0));
}

void SetArrows(HWND arrows, int min, int max, int position) {
  SendMessageA(arrows, UDM_SETRANGE32, static_cast<WPARAM>(min), max);
  SendMessageA(arrows, UDM_SETPOS32, 0, position);
}

void SetItems(HWND control, bool combo, const std::vector<std::string>& items) {
  SendMessageA(control, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageA(control, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(item.c_str()));
  }
}

int Selected(HWND control, bool combo) {
  return static_cast<int>(SendMessageA(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

void Select(HWND control, bool combo, int index) {
  SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int HotKeyCode(HWND field) {
  // The high byte holds the modifiers, which are not part of the key.
  return static_cast<int>(LOBYTE(LOWORD(SendMessageA(field, HKM_GETHOTKEY, 0, 0))));
}

void SetHotKeyCode(HWND field, int key) {
  SendMessageA(field, HKM_SETHOTKEY, static_cast<WPARAM>(key & 0xFF), 0);
}

void SetProgress(HWND bar, int position, int max) {
  SendMessageA(bar, PBM_SETRANGE32, 0, std::max(max, 1));
  SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const std::string& text) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent ? parent : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<char*>(text.c_str());
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::string SelectedTreeText(HWND tree) {
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return {};
  char buffer[1024] = {};
  TVITEMA data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = buffer;
  data.cchTextMax = sizeof(buffer);
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
  return buffer;
}

std::vector<std::string> OpenFiles(HWND owner, const std::string& title, const std::string& filter,
                                   const std::string& folder, bool multi) {
  std::string buffer(32768, '\0');
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  const std::string filters = Filter(filter);
  ofn.lpstrFilter = filters.c_str();
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NODEREFERENCELINKS | OFN_NOCHANGEDIR |
              OFN_ENABLESIZING | OFN_FORCESHOWHIDDEN | OFN_EXPLORER | OFN_HIDEREADONLY |
              (multi ? OFN_ALLOWMULTISELECT : 0);
  if (!OpenFileNameDialog(&ofn)) return {};
  // One file: its full path. Several: the folder, then each name, all NUL-separated.
  std::vector<std::string> parts;
  for (const char* p = buffer.c_str(); *p; p += std::strlen(p) + 1) parts.emplace_back(p);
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
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  if (!chosen) return {};
  char path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListA(chosen, path) != FALSE;
  FreeTaskMemory(chosen);
  return ok ? std::string(path) : std::string();
}

HWND CreateTooltips(HWND owner) {
  HWND tips = CreateWindowExA(
      WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)), nullptr);
  return tips;
}

void SetTooltip(HWND tooltips, HWND control, const std::string& text) {
  if (!tooltips || !control) return;
  TTTOOLINFOA tool{};
  // The size before comctl32 6 added a field: the system's version 5 refuses the larger one.
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  SendMessageA(tooltips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  tool.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(tooltips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void DrawSwatch(const DRAWITEMSTRUCT& item, COLORREF color) {
  RECT r = item.rcItem;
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
    return IsDialogMessageA(d.hwnd, &msg) != 0;
  }
  return false;
}

}  // namespace kvx::widgets
