// The console's rules that are not window plumbing: where it sits, how it snaps to the screen's
// edges in move mode, its menu, and what the menu's commands act on. The Win32 window only turns
// messages into calls on these.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/LineList.h"
#include "console/Startup.h"
#include "settings/Language.h"

namespace kvx {

class Platform;
class TSettings;
class TSystemAlias;
struct TSettingsShow;

struct ConsoleGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int border = 0;  // the frame around the input field, on every side
};

// Width in pixels or percent of the screen (rounded half to even), height, centred or stored
// position. A hand-edited file may hold a negative border or a size smaller than the frame: the
// border is at least 0, and the window keeps at least one pixel inside its frame.
ConsoleGeometry ComputeConsoleGeometry(const TSettingsShow& show, int screenWidth,
                                       int screenHeight);

// Timer intervals 0 or more, where 0 means off.
int ClampedInterval(int milliseconds);

// The input field's font height as the system takes it: with Font/AutoSize the cell height in
// pixels fills the field (the console less its frame, at least 1); otherwise the character
// height of Font/Size points (at least 1) at `pixelsPerInch`, as a negative number.
int ConsoleFontHeight(const TSettings& settings, const ConsoleGeometry& geometry,
                      int pixelsPerInch);

enum class TextAlignment { Left, Center, Right };
// Font/Alignment 1 centre, 2 right, any other value left.
TextAlignment ConsoleAlignment(int alignment);

// The keys held down while a key goes down in the input field.
struct HeldModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool win = false;
  bool mouseButton = false;
};
// Move mode starts with exactly Shift, Alt and Ctrl held, and no mouse button.
bool StartsMoveMode(const HeldModifiers& held);

// What the input field does with a character (WM_CHAR): whether EasyType sees it, then whether
// the edit control does. Enter and Esc were handled as keys, other control characters but
// Backspace and Tab make the edit control beep, and it knows nothing of Tab or Ctrl+Backspace
// (character 127).
struct CharacterRoute {
  bool toTyping = false;
  bool toEdit = false;
};
CharacterRoute RouteCharacter(char32_t character);

// A rectangle by its four edges, as the system gives the work area.
struct ScreenEdges {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// Where a window of this size moved to `wanted` lands in move mode: pulled within 6 pixels onto
// the work area's edges, then onto the screen's, each test using the position the one before
// left. With several monitors, the work area and the screen are those of the monitor it moves on.
ScreenPoint SnapToEdges(ScreenPoint wanted, int width, int height, const ScreenEdges& workArea,
                        const ScreenEdges& screen);

// The tray icon shows as the setting says, and also while the hotkey cannot be used: then it is
// the way to the console. The setting itself stays the user's.
bool TrayIconWanted(bool traySetting, bool hotKeyFailed);

// The EasyType mode after "On\Off EasyType": off becomes the standard mode, any other mode off.
int ToggledEasyTypeMode(int mode);

// The menu's items, which are also the tray icon's, by the ids their WM_COMMAND carries. The
// command table (ConsoleCommands) holds what each shows and does.
enum ConsoleMenuId : int {
  kMenuNone = 0,
  kMenuShowConsole = 100,
  kMenuHideConsole,
  kMenuCut,
  kMenuCopy,
  kMenuPaste,
  kMenuClear,
  kMenuSelectAll,
  kMenuUndo,
  kMenuNewAlias,
  kMenuDeleteString,
  kMenuOpenFolder,
  kMenuReread,
  kMenuToggleEasyType,
  kMenuSettings,
  kMenuEditor,
  kMenuHelp,
  kMenuAbout,
  kMenuExit,
};

// Virtual-key codes of the shortcuts that are not letters.
inline constexpr int kKeyEscape = 0x1B;
inline constexpr int kKeyDelete = 0x2E;
inline constexpr int kKeyF1 = 0x70;

// A key that runs a command in the input field: with `ctrl`, while Ctrl alone is held; without,
// with or without Ctrl. Key 0 is none.
struct ConsoleShortcut {
  int key = 0;
  bool ctrl = false;
};
// What a menu entry shows after its caption: "Ctrl+X", "Ctrl+Delete", "F1", "Esc"; empty for none.
std::string ShortcutCaption(const ConsoleShortcut& shortcut);

// The folders "Open alias folder" opens for a line: for its first word, the folder part of each
// matching alias's action, then of each matching system alias's program, in list order. Names
// match exactly, or without regard to case when `caseSensitive` is off.
std::vector<std::string> AliasFoldersFor(Platform& platform, std::string_view line,
                                         const LineList& aliasLines,
                                         const TSystemAlias& systemAliases, bool caseSensitive);

// What "/inifiles" shows: the five data files, one a line, each line ended by a bare CR but the
// last.
std::string IniFilesText(const DataPaths& paths);

}  // namespace kvx
