#include "easytype/frmTypeDownDropUnit.h"

#include <algorithm>
#include <cstdint>

#include "easytype/PopupLayout.h"
#include "easytype/TypingModel.h"
#include "easytype/frmHintUnit.h"
#include "platform/win32/LayeredWindow.h"
#include "platform/win32/ThemedControls.h"
#include "platform/win32/WideText.h"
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
}

bool TfrmTypeDropDown::Create(HWND owner) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Owned by the console: no taskbar button, and it goes when the console goes.
  const ThemedControls themed;
  if (!CreateRouted(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, 0, 0, 10, 10, owner,
                    instance)) {
    return false;
  }
  // Owner data: the list asks for each line as it draws it, so filling it costs the same for
  // ten lines as for twenty thousand. Without strings of its own the list cannot search by the
  // first letter; it asks us (WM_CHARTOITEM).
  lstDropDown_ =
      CreateWindowExW(0, L"LISTBOX", L"",
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                          LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT,
                      0, 0, 10, 10, hwnd_, reinterpret_cast<HMENU>(kListId), instance, nullptr);
  if (!lstDropDown_) {
    Destroy();
    return false;
  }
  // A Unicode procedure: the lines are handed out as wide text to whoever asks (LB_GETTEXT),
  // in this process or another, as a list with strings of its own would.
  Subclass<&TfrmTypeDropDown::OnListMessage>(lstDropDown_, *this);
  return true;
}

void TfrmTypeDropDown::Close() {
  if (Visible()) ShowWindow(hwnd_, SW_HIDE);
}

void TfrmTypeDropDown::FillAndShow(const std::string& line, std::size_t caret, HWND console,
                                   HWND edit) {
  console_ = console;
  edit_ = edit;
  CandidateList items = model_.Recycle();
  const std::size_t prefixMatches = typing_.DropDownItems(line, caret, items);
  if (!model_.Fill(std::move(items), caret, prefixMatches,
                   line.substr(0, std::min(caret, line.size())))) {
    // An empty list is not shown: the window goes, and the next fill makes a new one.
    Destroy();
    return;
  }
  if (!hwnd_ && !Create(console)) return;
  ShowItems();
  // The first item is selected without a notification: the line changes only when the user
  // moves the selection.
  SendMessageW(lstDropDown_, LB_SETCURSEL, 0, 0);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(lstDropDown_);
}

void TfrmTypeDropDown::ShowItems() {
  SendMessageW(lstDropDown_, LB_SETCOUNT, model_.items().size(), 0);
  ApplyLook();
  Layout();
}

void TfrmTypeDropDown::Suggest(const CandidateList& items, const std::string& typed, HWND console,
                               HWND edit) {
  console_ = console;
  edit_ = edit;
  CandidateList storage = model_.Recycle();
  storage.AddMatching(items, 0, items.size(), 0, [](std::string_view) { return true; });
  if (!model_.Suggest(std::move(storage), typed)) {
    Close();
    return;
  }
  if (!hwnd_ && !Create(console)) return;
  ShowItems();
  // Nothing selected: Enter runs what was typed until Down picks a line.
  SendMessageW(lstDropDown_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // The console keeps the focus and the user goes on typing.
  if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

bool TfrmTypeDropDown::Suggesting() const {
  return hwnd_ && model_.suggesting() && IsWindowVisible(hwnd_);
}

void TfrmTypeDropDown::StepSuggestion(int step) {
  Apply(model_.OnStep(step, SelectedItem(), settings_.Hint.ShowHint));
}

void TfrmTypeDropDown::DismissSuggestions() {
  Apply(model_.OnDismiss());
}

void TfrmTypeDropDown::CloseSuggestions() {
  if (Suggesting()) Close();
}

void TfrmTypeDropDown::ApplyLook() {
  const TSettingsColor& colors = settings_.ActiveColors();
  backBrush_.SetColor(SettingsColor(colors.DropDownColor));
  borderBrush_.SetColor(SettingsColor(colors.DropDownBorderColor));
  SetLayering(hwnd_, settings_.DropDown.Transparent, settings_.DropDown.DestroyForm,
              SettingsColor(colors.DropDownColor));

  // The console's font, in a copy of our own: the console replaces its font on every apply.
  LOGFONTW lf{};
  const auto consoleFont = reinterpret_cast<HFONT>(SendMessageW(edit_, WM_GETFONT, 0, 0));
  if (consoleFont && GetObjectW(consoleFont, sizeof(lf), &lf) == sizeof(lf)) {
    OwnedFont font(CreateFontIndirectW(&lf));
    SendMessageW(lstDropDown_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    font_ = std::move(font);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TfrmTypeDropDown::Layout() {
  RECT r{};
  GetWindowRect(console_, &r);
  const ScreenRect console{r.left, r.top, r.right - r.left, r.bottom - r.top};
  const RECT m = MonitorBoundsOf(console_);
  const DropDownLayout d =
      LayOutDropDown(model_.items().size(), console,
                     {m.left, m.top, m.right - m.left, m.bottom - m.top}, settings_);
  SetWindowPos(hwnd_, HWND_TOPMOST, d.window.left, d.window.top, d.window.width, d.window.height,
               SWP_NOACTIVATE);
  // Each line as high as the console's input field (after the font, which resets the height).
  SendMessageW(lstDropDown_, LB_SETITEMHEIGHT, 0, d.lineHeight);
  MoveWindow(lstDropDown_, d.border, d.border, std::max(0, d.window.width - 2 * d.border),
             std::max(0, d.window.height - 2 * d.border), TRUE);
}

void TfrmTypeDropDown::ApplySettings() {
  if (!hwnd_) return;
  ApplyLook();
  if (Visible()) Layout();
}

std::size_t TfrmTypeDropDown::SelectedItem() const {
  const LRESULT index = CallOriginal(lstDropDown_, LB_GETCURSEL, 0, 0);
  return index >= 0 ? static_cast<std::size_t>(index) : model_.items().size();
}

std::wstring TfrmTypeDropDown::ItemText(std::size_t index) const {
  if (index >= model_.items().size()) return {};
  const std::string_view text = model_.items().At(index).value_or(std::string_view());
  if (text.empty()) return {};
  return Wide(text);
}

void TfrmTypeDropDown::DrawItem(const DRAWITEMSTRUCT& item) const {
  if (item.itemID == static_cast<UINT>(-1)) return;
  // As the list draws its own lines: the set's colours, the system's for the selected line.
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const TSettingsColor& colors = settings_.ActiveColors();
  const COLORREF back =
      selected ? GetSysColor(COLOR_HIGHLIGHT) : SettingsColor(colors.DropDownColor);
  const COLORREF fore =
      selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : SettingsColor(colors.DropDownTextColor);
  SetBkColor(item.hDC, back);
  SetTextColor(item.hDC, fore);
  const std::wstring text = ItemText(item.itemID);
  ExtTextOutW(item.hDC, item.rcItem.left + 1, item.rcItem.top, ETO_OPAQUE, &item.rcItem,
              text.c_str(), static_cast<UINT>(text.size()), nullptr);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

LRESULT TfrmTypeDropDown::NextItemStartingWith(wchar_t ch, LRESULT current) const {
  // The list's own search by first letter, over the model's lines: the next line after the
  // selection that begins with the letter, in any letter case, wrapping round.
  const std::size_t count = model_.items().size();
  const wchar_t wanted = static_cast<wchar_t>(reinterpret_cast<std::uintptr_t>(
      CharLowerW(reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(ch)))));
  for (std::size_t step = 1; step <= count; ++step) {
    const std::size_t i =
        (static_cast<std::size_t>(std::max<LRESULT>(current, -1) + 1) + step - 1) % count;
    const std::wstring text = ItemText(i);
    if (text.empty()) continue;
    const auto first = static_cast<wchar_t>(reinterpret_cast<std::uintptr_t>(
        CharLowerW(reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(text[0])))));
    if (first == wanted) return static_cast<LRESULT>(i);
  }
  return -2;
}

std::string TfrmTypeDropDown::ConsoleLine() const {
  const int n = GetWindowTextLengthW(edit_);
  std::wstring text(static_cast<std::size_t>(std::max(n, 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(edit_, text.data(), n + 1), 0)));
  return Utf8(text);
}

void TfrmTypeDropDown::Apply(const DropDownReaction& reaction) {
  if (reaction.select) {
    // Without a notification: the line follows below.
    const std::size_t i = *reaction.select;
    SendMessageW(lstDropDown_, LB_SETCURSEL,
                 i < model_.items().size() ? static_cast<WPARAM>(i) : static_cast<WPARAM>(-1), 0);
  }
  if (reaction.line) {
    const LineState& line = *reaction.line;
    SetWindowTextW(edit_, Wide(line.text).c_str());
    // The field counts UTF-16 units.
    SendMessageW(edit_, EM_SETSEL, Utf16OffsetOfUtf8(line.text, line.caret),
                 static_cast<LPARAM>(Utf16OffsetOfUtf8(line.text, line.caret + line.selLength)));
    if (reaction.showHint) hint_.ShowFor(reaction.line->text, console_);
    // What runs now was chosen for the typed text, which its use counts under.
    if (reaction.line->text != model_.typed()) typing_.Offered(reaction.line->text, model_.typed());
  }
  if (reaction.close) Close();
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
    case LB_GETTEXTLEN:
      if (wp >= model_.items().size()) return LB_ERR;
      return static_cast<LRESULT>(ItemText(wp).size());
    case LB_GETTEXT: {
      if (wp >= model_.items().size() || !lp) return LB_ERR;
      const std::wstring text = ItemText(wp);
      std::copy(text.begin(), text.end(), reinterpret_cast<wchar_t*>(lp));
      reinterpret_cast<wchar_t*>(lp)[text.size()] = L'\0';
      return static_cast<LRESULT>(text.size());
    }
    // The list's own text is the selected line, as a reader of the screen finds it. Another
    // process gets no line through LB_GETTEXT from a list without strings of its own: the
    // system copies only an item's data across.
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(ItemText(SelectedItem()).size());
    case WM_GETTEXT: {
      if (wp == 0 || !lp) return 0;
      std::wstring text = ItemText(SelectedItem());
      text.resize(std::min<std::size_t>(text.size(), wp - 1));
      std::copy(text.begin(), text.end(), reinterpret_cast<wchar_t*>(lp));
      reinterpret_cast<wchar_t*>(lp)[text.size()] = L'\0';
      return static_cast<LRESULT>(text.size());
    }
    case WM_KEYDOWN:
      model_.OnKeyDown(ExactlyCtrl());
      break;
    case WM_KEYUP:
      model_.OnKeyUp(ExactlyCtrl());
      break;
    case WM_LBUTTONDOWN:
      if (model_.suggesting()) {
        // A click picks the line and leaves the focus in the console, where typing goes on.
        const auto hit = static_cast<DWORD>(CallOriginal(list, LB_ITEMFROMPOINT, 0, lp));
        if (HIWORD(hit) == 0 && LOWORD(hit) < model_.items().size()) {
          const std::size_t index = LOWORD(hit);
          DropDownReaction r = model_.OnSelect(index, settings_.Hint.ShowHint);
          r.select = index;
          Apply(r);
        }
        return 0;
      }
      break;
    case WM_CHAR: {
      if (wp >= 0x80) break;  // the keys that matter here are all ASCII
      const DropDownReaction r =
          model_.OnChar(static_cast<char>(wp), ConsoleLine(), SelectedItem());
      if (r.swallow) {
        Apply(r);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return CallOriginal(list, msg, wp, lp);
}

LRESULT TfrmTypeDropDown::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == kListId && HIWORD(wp) == LBN_SELCHANGE) {
        const LRESULT index = SendMessageW(lstDropDown_, LB_GETCURSEL, 0, 0);
        if (index >= 0) {
          Apply(model_.OnSelect(static_cast<std::size_t>(index), settings_.Hint.ShowHint));
        }
        return 0;
      }
      break;
    case WM_DRAWITEM:
      if (wp == kListId) {
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
      }
      break;
    case WM_CHARTOITEM:
      if (reinterpret_cast<HWND>(lp) == lstDropDown_) {
        return NextItemStartingWith(static_cast<wchar_t>(LOWORD(wp)),
                                    static_cast<LRESULT>(HIWORD(wp)));
      }
      break;
    case WM_VKEYTOITEM:
      return -1;  // the list moves the selection itself
    case WM_MOUSEACTIVATE:
      // A list that opened by itself never takes the focus from the console.
      if (model_.suggesting()) return MA_NOACTIVATE;
      break;
    case WM_CTLCOLORLISTBOX: {
      const TSettingsColor& colors = settings_.ActiveColors();
      return ControlColours(wp, SettingsColor(colors.DropDownTextColor),
                            SettingsColor(colors.DropDownColor), backBrush_);
    }
    case WM_ERASEBKGND:
      // The window's own colour shows as the frame around the list.
      return FillFrame(hwnd_, wp, borderBrush_);
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace kvx
