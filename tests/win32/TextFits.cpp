#include "win32/TextFits.h"

#include <algorithm>

namespace kvx::test {
namespace {

int OwnDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The font our windows give every control: the system's message font, made again in this process
// at the program's DPI. The control's own font cannot be asked for: a font handle means nothing in
// another process, and under Wine a static control of the common controls answers WM_GETFONT
// with none.
HFONT DialogFont(int dpi) {
  LOGFONTA lf{};
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    lf = metrics.lfMessageFont;
  } else {
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  }
  lf.lfHeight = MulDiv(lf.lfHeight, dpi, OwnDpi());
  return CreateFontIndirectA(&lf);
}

struct Search {
  HFONT font;
  int dpi;
  std::vector<std::string> problems;
};

// A system size of this process as the program sees it at its DPI.
int Metric(const Search& search, int index) {
  return MulDiv(GetSystemMetrics(index), search.dpi, OwnDpi());
}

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
  // An edit box's text may be longer than the box, which scrolls; it must be high enough.
  const bool isEdit = kind == "edit" && !(style & ES_MULTILINE);
  if (!isStatic && !isButton && !isEdit) return TRUE;
  char text[1024] = {};
  GetWindowTextA(child, text, sizeof(text));
  if (!*text && !isEdit) return TRUE;

  RECT client{};
  GetClientRect(child, &client);
  int width = client.right;
  // Room the control keeps for itself: the push button's frame, the check box's box and gap.
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    width -= 2 * (Metric(*search, SM_CXEDGE) + 1);
  } else if (isButton) {
    width -= Metric(*search, SM_CXMENUCHECK) + Metric(*search, SM_CXEDGE);
  }
  HDC dc = GetDC(child);
  HGDIOBJ old = SelectObject(dc, search->font);
  UINT format = DT_CALCRECT | ((isStatic && (style & SS_NOPREFIX)) ? DT_NOPREFIX : 0u);
  format |= isStatic ? DT_WORDBREAK : DT_SINGLELINE;
  RECT need{0, 0, width, 0};
  DrawTextA(dc, *text ? text : "Ag", -1, &need, format);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(child, dc);
  // A text that wraps to more lines than the control has room for is cut, and so is one in a
  // control lower than a line.
  const int line = std::max(1L, metrics.tmHeight);
  const int linesShown = client.bottom / line;
  const bool wide = !isEdit && need.right > width;
  if (wide || linesShown < 1 || need.bottom / line > linesShown) {
    search->problems.push_back(std::string(cls) + " " + std::to_string(GetDlgCtrlID(child)) +
                               " \"" + text + "\" needs " + std::to_string(need.right) + "x" +
                               std::to_string(need.bottom) + ", has " + std::to_string(width) +
                               "x" + std::to_string(client.bottom));
  }
  return TRUE;
}

}  // namespace

std::vector<std::string> TextsThatDoNotFit(HWND window, int dpi) {
  Search search{DialogFont(dpi), dpi, {}};
  EnumChildWindows(window, CheckChild, reinterpret_cast<LPARAM>(&search));
  DeleteObject(search.font);
  return search.problems;
}

}  // namespace kvx::test
