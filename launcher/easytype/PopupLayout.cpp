#include "easytype/PopupLayout.h"

#include <algorithm>

#include "settings/Settings.h"

namespace kvx {
namespace {

// The left edge of a popup `width` wide beside the console: the console's, unless that would
// take the popup off the right or left edge of the console's monitor.
int PopupLeft(int consoleLeft, int width, const ScreenRect& screen) {
  const int right = screen.left + screen.width;
  if (consoleLeft + width > right) consoleLeft = right - width;
  return std::max(consoleLeft, screen.left);
}

}  // namespace

DropDownLayout LayOutDropDown(std::size_t itemCount, const ScreenRect& console,
                              const ScreenRect& screen, const TSettings& settings) {
  DropDownLayout d;
  d.border = std::max(0, settings.DropDown.BorderSize);
  // A line count or line height of 0 or less from the settings would give an invisible list.
  const int maxLines = std::max(1, settings.DropDown.LineNum);
  d.lines = static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(itemCount, 1),
                                                   static_cast<std::size_t>(maxLines)));
  d.lineHeight = std::max(1, console.height - 2 * settings.Show.BorderSize);
  d.window.width = console.width;
  d.window.left = PopupLeft(console.left, d.window.width, screen);
  d.window.height = d.lines * d.lineHeight + 2 * d.border;
  d.window.top = console.top + console.height + d.window.height < screen.top + screen.height
                     ? console.top + console.height
                     : console.top - d.window.height;
  return d;
}

HintLayout LayOutHint(int labelWidth, int labelHeight, const ScreenRect& console,
                      const ScreenRect& screen, const TSettings& settings) {
  HintLayout h;
  const int border = std::max(0, settings.Hint.BorderSize);
  h.window.height = labelHeight + 2 * border + 4;
  h.window.width = console.width < labelWidth ? console.width : labelWidth + 2 * border + 4;
  h.back = {border, border, std::max(0, h.window.width - 2 * border),
            std::max(0, h.window.height - 2 * border)};
  h.labelLeft = border + 2;
  h.labelTop = border + 2;
  h.window.left = PopupLeft(console.left, h.window.width, screen);
  h.window.top = console.top - h.window.height < screen.top + 1 ? console.top + console.height
                                                                : console.top - h.window.height;
  return h;
}

}  // namespace kvx
