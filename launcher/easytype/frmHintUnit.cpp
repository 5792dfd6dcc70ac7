/*
 * Shows a small popup beside the console with the hint text composed for a line. A request either
 * goes straight to ShowFor or is parked by ShowWhenIdle until ShowOwed runs it. ShowFor creates
 * the window on first need, composes and measures the text, has LayOutHint place it, then colours
 * and shows it without activation. The background rectangle it stores is what the erase handler
 * paints later, so layout must come before painting.
 */
#include "easytype/frmHintUnit.h"

#include "core/CoreContext.h"
#include "easytype/HintText.h"
#include "easytype/PopupLayout.h"
#include "platform/win32/LayeredWindow.h"
#include "platform/win32/WideText.h"
#include "settings/Language.h"

namespace kvx {
namespace {

constexpr char kClassName[] = "TfrmHint";
constexpr int kLabelId = 1;
// Used for measuring only; the static control draws the text itself. The flags mirror its style:
// tabs expanded, no wrapping, and an ampersand shown as a character.
constexpr UINT kTextFormat = DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX;

// The hint's lines are separated by a bare CR; the static control wants CR LF.
std::string WithLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    out += c;
    if (c == '\r') out += '\n';
  }
  return out;
}

ScreenRect WindowRectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

TfrmHint::TfrmHint(CoreContext& core) : core_(core) {}

TfrmHint::~TfrmHint() {
  Destroy();
}

bool TfrmHint::Create() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // On top like the console it sits beside, without a taskbar button, and never activated, so
  // typing goes on in the console while the hint shows. Not owned by the console: under Wine a
  // console that owned it took about a millisecond longer to show, at every hotkey press.
  if (!CreateRouted(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP,
                    0, 0, 10, 10, nullptr, instance)) {
    return false;
  }
  lblHint_ =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                      0, 10, 10, hwnd_, reinterpret_cast<HMENU>(kLabelId), instance, nullptr);
  SendMessageW(lblHint_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  return true;
}

// Also drops a parked request, so a later ShowOwed cannot bring the hint back.
void TfrmHint::Hide() {
  owedConsole_ = nullptr;
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

// Only the latest request is kept: a second call before ShowOwed replaces the first.
void TfrmHint::ShowWhenIdle(const std::string& line, HWND console) {
  owedLine_ = line;
  owedConsole_ = console;
}

// True means a request was taken up, not that a hint is visible: an empty line or empty hint text
// hides the window instead.
bool TfrmHint::ShowOwed() {
  if (!owedConsole_) return false;
  const HWND console = owedConsole_;
  ShowFor(owedLine_, console);
  return true;
}

void TfrmHint::ApplyLook() {
  const TSettings& s = core_.settings;
  const TSettingsColor& colors = s.ActiveColors();
  backBrush_.SetColor(SettingsColor(colors.HintColor));
  borderBrush_.SetColor(SettingsColor(colors.HintBorderColor));
  SetLayering(hwnd_, s.Hint.Transparent, s.Hint.DestroyForm, SettingsColor(colors.HintColor));
  InvalidateRect(hwnd_, nullptr, TRUE);
  InvalidateRect(lblHint_, nullptr, TRUE);
}

void TfrmHint::ShowFor(const std::string& line, HWND console) {
  // Any direct call settles the parked request too, so it is not shown a second time.
  owedConsole_ = nullptr;
  if (!hwnd_ && !Create()) return;
  if (line.empty()) {
    Hide();
    return;
  }
  const TSettings& s = core_.settings;
  const std::string text = ComposeHintText(
      line, core_.aliases, s.SystemAliases, s.Type.Case, core_.platform,
      [&s](std::string_view key) { return InterfaceText(s.Language, key); }, &nameLengths_);
  if (text.empty()) {
    Hide();
    return;
  }
  // Kept so that ApplySettings can compose the same hint again under changed settings.
  line_ = line;
  const std::wstring shown = Wide(WithLineBreaks(text));
  SetWindowTextW(lblHint_, shown.c_str());

  // The label is as large as its text.
  RECT measured{};
  HDC dc = GetDC(lblHint_);
  // A fresh DC holds the system font; without the label's own font the measured size would not fit
  // the drawn text.
  const HGDIOBJ oldFont =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(lblHint_, WM_GETFONT, 0, 0)));
  DrawTextW(dc, shown.c_str(), -1, &measured, kTextFormat | DT_CALCRECT);
  SelectObject(dc, oldFont);
  ReleaseDC(lblHint_, dc);
  const int labelWidth = measured.right - measured.left;
  const int labelHeight = measured.bottom - measured.top;

  const RECT m = MonitorBoundsOf(console);
  const HintLayout h = LayOutHint(labelWidth, labelHeight, WindowRectOf(console),
                                  {m.left, m.top, m.right - m.left, m.bottom - m.top}, s);
  // From left, top and size to the edges FillRect wants. With a border of 1 and a 100 x 13 label
  // under a wider console, the window is 106 x 19 and this becomes 1, 1, 105, 18.
  lblBack_ = {h.back.left, h.back.top, h.back.left + h.back.width, h.back.top + h.back.height};
  MoveWindow(lblHint_, h.labelLeft, h.labelTop, labelWidth, labelHeight, FALSE);
  SetWindowPos(hwnd_, nullptr, h.window.left, h.window.top, h.window.width, h.window.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyLook();
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

// A visible hint is laid out anew, since border size and language affect its size; a hidden one
// needs only its colours, as the next ShowFor does the rest.
void TfrmHint::ApplySettings(HWND console) {
  if (!hwnd_) return;
  if (Visible()) {
    ShowFor(line_, console);
  } else {
    ApplyLook();
  }
}

LRESULT TfrmHint::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click on the hint must not take the focus from the console.
      return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
      const HDC dc = reinterpret_cast<HDC>(wp);
      RECT r;
      GetClientRect(hwnd_, &r);
      // The border colour fills everything first; the background then covers all but the frame, so
      // the order matters.
      FillRect(dc, &r, borderBrush_.get());
      FillRect(dc, &lblBack_, backBrush_.get());
      return 1;
    }
    case WM_CTLCOLORSTATIC: {
      const TSettingsColor& colors = core_.settings.ActiveColors();
      return ControlColours(wp, SettingsColor(colors.HintTextColor),
                            SettingsColor(colors.HintColor), backBrush_);
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace kvx
