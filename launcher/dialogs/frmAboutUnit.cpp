#include "dialogs/frmAboutUnit.h"

#include "base/LineText.h"
#include "platform/win32/WideText.h"
#include "settings/Language.h"

namespace kvx {
namespace {

constexpr int kWidth = 340;
constexpr int kHeight = 220;

std::string AboutText() {
  return "program name: " + AsciiLower(kProgramName) +
         "\r\nversion: " + AsciiLower(kProgramVersion) + "\r\n\r\nThe " +
         std::string(kProgramName) + " project\r\n" + kHomePage;
}

// These labels need SS_NOTIFY in the table in Create: without it a static control reports no
// clicks and lets the mouse through to its parent, so the hand cursor would not appear either.
bool IsLink(int id) {
  return id == kAboutWebPage || id == kAboutMail1 || id == kAboutMail2;
}

// The layout below is drawn for 96 DPI. The program is system-DPI aware, so the system font grows
// with the DPI and the layout must grow with it, or the texts are cut.
int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  // Falls back to 96, which leaves the layout at its drawn size, when there is no screen DC or the
  // driver reports nothing usable.
  return dpi > 0 ? dpi : 96;
}

}  // namespace

TfrmAbout::~TfrmAbout() {
  if (hwnd_) DestroyWindow(hwnd_);
}

std::string TfrmAbout::MailTarget(const char* address) {
  return std::string(address) + "?subject=" + kProgramName + " " + kProgramVersion;
}

bool TfrmAbout::Create(HINSTANCE instance, HWND owner) {
  // Owned by the console, which has no taskbar button: so the box has none either.
  const int dpi = ScreenDpi();
  auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  if (!CreateRouted(WS_EX_DLGMODALFRAME, "TfrmAbout", "", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                    CW_USEDEFAULT, CW_USEDEFAULT, scaled(kWidth), scaled(kHeight), owner, instance,
                    GetSysColorBrush(COLOR_BTNFACE))) {
    return false;
  }

  const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW lf{};
  GetObjectW(font, sizeof(lf), &lf);
  lf.lfUnderline = TRUE;
  linkFont_.reset(CreateFontIndirectW(&lf));

  struct Control {
    int id;
    const wchar_t* cls;
    DWORD style;
    int x, y, w, h;
  };
  // Paths and names may hold "&": no static here takes it for a mnemonic.
  const Control controls[] = {
      {kAboutText, L"STATIC", SS_LEFT | SS_NOPREFIX, 16, 12, 300, 82},
      {kAboutWebPage, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 16, 96, 300, 18},
      {kAboutMail1, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 16, 118, 300, 18},
      {kAboutMail2, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 16, 140, 300, 18},
      {kAboutClose, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 236, 158, 84, 24},
  };
  for (const Control& c : controls) {
    HWND child = CreateWindowExW(
        0, c.cls, L"", WS_CHILD | WS_VISIBLE | c.style, scaled(c.x), scaled(c.y), scaled(c.w),
        scaled(c.h), hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    SendMessageW(child, WM_SETFONT,
                 reinterpret_cast<WPARAM>(IsLink(c.id) && linkFont_ ? linkFont_.get() : font),
                 FALSE);
  }
  SetDlgItemTextW(hwnd_, kAboutText, Wide(AboutText()).c_str());
  return true;
}

void TfrmAbout::ApplyTexts(const TSettingsLanguage& language) {
  if (!hwnd_) return;
  for (const Caption& caption : Captions(language, AboutBoxTextTargets())) {
    const std::wstring text = Wide(caption.text);
    if (caption.control == "frmAbout") SetWindowTextW(hwnd_, text.c_str());
    if (caption.control == "lblWebPage") SetDlgItemTextW(hwnd_, kAboutWebPage, text.c_str());
    if (caption.control == "lblMail1") SetDlgItemTextW(hwnd_, kAboutMail1, text.c_str());
    if (caption.control == "lblMail2") SetDlgItemTextW(hwnd_, kAboutMail2, text.c_str());
    if (caption.control == "btnClose") SetDlgItemTextW(hwnd_, kAboutClose, text.c_str());
  }
}

void TfrmAbout::Show() {
  if (!hwnd_) return;
  // Centred on the primary screen only when it was hidden; a box already open stays where the user
  // moved it.
  if (!IsWindowVisible(hwnd_)) {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
    SetWindowPos(hwnd_, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
  }
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(GetDlgItem(hwnd_, kAboutClose));
}

void TfrmAbout::OnCommand(int id, int code) {
  // The button's id is IDCANCEL, so a cancel command from the keyboard takes the same way as a
  // click.
  if (id == kAboutClose) {
    ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  if (!IsLink(id) || code != STN_CLICKED) return;
  if (id == kAboutWebPage && links_.openPage) links_.openPage(kHomePage);
  if (id == kAboutMail1 && links_.openMail) links_.openMail(MailTarget(kAuthorMail));
  if (id == kAboutMail2 && links_.openMail) links_.openMail(MailTarget(kBugMail));
}

LRESULT TfrmAbout::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wp);
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
      if (IsLink(id)) SetTextColor(dc, RGB(0, 0, 204));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
      if (IsLink(GetDlgCtrlID(reinterpret_cast<HWND>(wp)))) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // Kept for the next time; the console frees it at shutdown.
      ShowWindow(hwnd_, SW_HIDE);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace kvx
