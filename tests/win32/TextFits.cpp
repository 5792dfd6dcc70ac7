#include "win32/TextFits.h"

#include <algorithm>

namespace kvx::test {
namespace {

// The font our windows give every control: the system's message font, made again in this
// process. The control's own font cannot be asked for: a font handle means nothing in another
// process, and under Wine a static control of the common controls answers WM_GETFONT with none.
HFONT DialogFont() {
  LOGFONTA lf{};
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    lf = metrics.lfMessageFont;
  } else {
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  }
  return CreateFontIndirectA(&lf);
}

struct Search {
  HFONT font;
  std::vector<std::string> problems;
};

BOOL CALLBACK CheckChild(HWND child, LPARAM lp) {
  auto* search = reinterpret_cast<Search*>(lp);
  if (!IsWindowVisible(child)) return TRUE;
  char cls[64] = {};
  GetClassNameA(child, cls, sizeof(cls));
  const std::string kind = CharLowerA(cls);
  const LONG style = GetWindowLongA(child, GWL_STYLE);
  const LONG type = style & 0x0F;
  // A label that ends long texts with an ellipsis (a path, a font sample) is meant to cut them.
  const bool isStatic = kind == "static" && type <= SS_RIGHT && !(style & SS_ELLIPSISMASK);
  const bool isButton = kind == "button" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ||
                                             type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ||
                                             type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
  if (!isStatic && !isButton) return TRUE;
  char text[1024] = {};
  GetWindowTextA(child, text, sizeof(text));
  if (!*text) return TRUE;

  RECT client{};
  GetClientRect(child, &client);
  int width = client.right;
  // Room the control keeps for itself: the push button's frame, the check box's box and gap.
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    width -= 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
  } else if (isButton) {
    width -= GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE);
  }
  HDC dc = GetDC(child);
  HGDIOBJ old = SelectObject(dc, search->font);
  UINT format = DT_CALCRECT | ((isStatic && (style & SS_NOPREFIX)) ? DT_NOPREFIX : 0u);
  format |= isStatic ? DT_WORDBREAK : DT_SINGLELINE;
  RECT need{0, 0, width, 0};
  DrawTextA(dc, text, -1, &need, format);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(child, dc);
  // A control shows at least one line, however low; a text that wraps to more lines than the
  // control has room for is cut.
  const int line = std::max(1L, metrics.tmHeight);
  const int linesShown = std::max(1, static_cast<int>(client.bottom / line));
  if (need.right > width || need.bottom / line > linesShown) {
    search->problems.push_back(std::string(cls) + " " + std::to_string(GetDlgCtrlID(child)) +
                               " \"" + text + "\" needs " + std::to_string(need.right) + "x" +
                               std::to_string(need.bottom) + ", has " + std::to_string(width) +
                               "x" + std::to_string(client.bottom));
  }
  return TRUE;
}

}  // namespace

std::vector<std::string> TextsThatDoNotFit(HWND window) {
  Search search{DialogFont(), {}};
  EnumChildWindows(window, CheckChild, reinterpret_cast<LPARAM>(&search));
  DeleteObject(search.font);
  return search.problems;
}

}  // namespace kvx::test
