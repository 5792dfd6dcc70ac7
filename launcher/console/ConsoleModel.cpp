/*
 * Turns settings, keys, characters and positions into plain answers, with no window calls and no
 * state kept between calls. The geometry is computed first, and the font height is then derived
 * from it, so both agree on the frame. Alias folders are looked up in the lists the caller passes,
 * with names compared through Platform. Odd values from a hand-edited file are corrected where a
 * size, interval or font height is computed, so callers need not check those again.
 */
#include "console/ConsoleModel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/LineText.h"
#include "core/Aliases.h"
#include "settings/Settings.h"
#include "settings/SystemAliasList.h"

namespace kvx {
namespace {

// A position is within reach of an edge when it is less than 7 pixels away.
bool Near(int position, int edge) {
  return edge - 7 < position && position < edge + 7;
}

}  // namespace

ConsoleGeometry ComputeConsoleGeometry(const TSettingsShow& show, int screenWidth,
                                       int screenHeight) {
  ConsoleGeometry g;
  g.border = std::max(0, show.BorderSize);
  // A border of 3 takes 6 pixels, so 7 is the least width and height.
  const int least = 2 * g.border + 1;
  // nearbyint rounds halves to even in the default rounding mode.
  const int width =
      show.ConsoleWidthPercent
          ? static_cast<int>(std::nearbyint(static_cast<double>(screenWidth) *
                                            static_cast<double>(show.ConsoleWidth) / 100.0))
          : show.ConsoleWidth;
  g.width = std::max(width, least);
  g.height = std::max(show.ConsoleHeight, least);
  // Centring uses the corrected width, and each half is cut to a whole pixel by itself: a screen
  // of 1366 and a width of 683 give 683 - 341 = 342. A stored position is taken as it is, even off
  // the screen.
  g.left = show.CenterScreenX ? screenWidth / 2 - g.width / 2 : show.ConsoleX;
  g.top = show.CenterScreenY ? screenHeight / 2 - g.height / 2 : show.ConsoleY;
  return g;
}

int ClampedInterval(int milliseconds) {
  return std::max(0, milliseconds);
}

int ConsoleFontHeight(const TSettings& settings, const ConsoleGeometry& geometry,
                      int pixelsPerInch) {
  // A console 30 high with a border of 3 gives 24.
  if (settings.Font.AutoSize) return std::max(1, geometry.height - 2 * geometry.border);
  // Points to pixels, rounded to the nearest pixel as MulDiv rounds.
  const long long points = std::max(1, settings.Font.Size);
  const long long ppi = std::max(1, pixelsPerInch);
  // 36 is half of 72 and turns the cut of the division into rounding: 11 points at 96 per inch are
  // 1056, plus 36 is 1092, and 1092 / 72 gives 15, so the result is -15.
  return -static_cast<int>((points * ppi + 36) / 72);
}

TextAlignment ConsoleAlignment(int alignment) {
  switch (alignment) {
    case 1:
      return TextAlignment::Center;
    case 2:
      return TextAlignment::Right;
    default:
      return TextAlignment::Left;
  }
}

bool StartsMoveMode(const HeldModifiers& held) {
  return held.ctrl && held.shift && held.alt && !held.win && !held.mouseButton;
}

CharacterRoute RouteCharacter(char32_t character) {
  if (character == '\r' || character == 27) return {};
  if (character < ' ' && character != '\b' && character != '\t') return {};
  // A letter or Backspace goes to both, Tab and character 127 to EasyType only. Ctrl+A arrives as
  // character 1 and has already been dropped above.
  return {true, character != '\t' && character != 127};
}

ScreenPoint SnapToEdges(ScreenPoint wanted, int width, int height, const ScreenEdges& workArea,
                        const ScreenEdges& screen) {
  int top = wanted.y;
  int left = wanted.x;
  // The order decides: the screen's edges come last and win over the work area's. With a work area
  // starting at 4 and a screen at 0, a wanted left of 9 is pulled to 4 and from there to 0, though
  // 9 alone is out of the screen edge's reach.
  if (Near(top, workArea.top)) top = workArea.top;
  if (Near(top, workArea.bottom - height)) top = workArea.bottom - height;
  if (Near(left, workArea.left)) left = workArea.left;
  if (Near(left, workArea.right - width)) left = workArea.right - width;
  if (Near(top, screen.top)) top = screen.top;
  if (Near(top, screen.bottom - height)) top = screen.bottom - height;
  if (Near(left, screen.left)) left = screen.left;
  if (Near(left, screen.right - width)) left = screen.right - width;
  return {left, top};
}

bool TrayIconWanted(bool traySetting, bool hotKeyFailed) {
  return traySetting || hotKeyFailed;
}

int ToggledEasyTypeMode(int mode) {
  return mode == 0 ? 1 : 0;
}

std::string ShortcutCaption(const ConsoleShortcut& shortcut) {
  std::string name;
  switch (shortcut.key) {
    case 0:
      // Returns before the prefix is added, so that no key never shows as a bare "Ctrl+".
      return {};
    case kKeyEscape:
      name = "Esc";
      break;
    case kKeyDelete:
      name = "Delete";
      break;
    case kKeyF1:
      name = "F1";
      break;
    default:
      // The virtual-key codes of letters and digits equal their ASCII characters, letters in upper
      // case.
      name = std::string(1, static_cast<char>(shortcut.key));
      break;
  }
  return (shortcut.ctrl ? "Ctrl+" : "") + name;
}

std::vector<std::string> AliasFoldersFor(Platform& platform, std::string_view line,
                                         const LineList& aliasLines,
                                         const TSystemAlias& systemAliases, bool caseSensitive) {
  std::vector<std::string> folders;
  const std::string trimmed(TrimLine(line));
  // A blank line has no first word to look up.
  if (trimmed.empty()) return folders;
  const std::string word = FirstWord(trimmed);
  for (const std::string_view alias : aliasLines) {
    if (!NameMatch(platform, word, ReadFieldView(AliasField::alias, alias), caseSensitive)) {
      continue;
    }
    std::string folder = FolderPart(ReadFieldView(AliasField::action, alias));
    // An action without a folder part adds nothing. Folders are not compared with each other, so
    // two aliases in one folder list it twice.
    if (!folder.empty()) folders.push_back(std::move(folder));
  }
  // System aliases follow the user's own, so a name found in both lists gives the user's folder
  // first.
  for (std::size_t i = 0; i < systemAliases.Count(); ++i) {
    if (!NameMatch(platform, word, systemAliases.Name(i), caseSensitive)) continue;
    std::string folder = FolderPart(systemAliases.ProgramPath(i));
    if (!folder.empty()) folders.push_back(std::move(folder));
  }
  return folders;
}

std::string IniFilesText(const DataPaths& paths) {
  // The brackets make the ends of a path visible, and an empty path shows as [].
  return "Settings: [" + paths.settings + "]\rConfig: [" + paths.aliases + "]\rConfigOld: [" +
         paths.deadAliases + "]\rHistory: [" + paths.history + "]\rPlugins: [" + paths.plugins +
         "]";
}

}  // namespace kvx
