// A small widget layer of our own over the Win32 common controls: creating each kind of control
// with the styles a dialog wants, reading and writing its value, the system's dialog font with
// its dialog units, and the keyboard handling (Tab, Alt+letter, Enter, Esc) of modeless dialogs.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/OwnedHandles.h"

namespace kvx::widgets {

// The message-box font of the system (what its own dialogs use) and its dialog base units: a
// dialog unit is baseX / 4 pixels across and baseY / 8 pixels down.
struct DialogFont {
  OwnedFont font;
  int baseX = 6;
  int baseY = 13;
};
DialogFont CreateDialogFont();
RECT ToPixels(const DialogFont& f, int x, int y, int w, int h);

// Controls. `r` is in client pixels of `parent`; every control starts hidden and takes `font`.
HWND CreateGroupBox(HWND parent, int id, const RECT& r, HFONT font);
// A caption label may hold a "&" mnemonic; a value label shows text as it is.
HWND CreateLabel(HWND parent, int id, const RECT& r, HFONT font, bool caption);
HWND CreateCheckBox(HWND parent, int id, const RECT& r, HFONT font);
// `first` starts a new group: arrow keys move within a group, Tab between groups.
HWND CreateRadioButton(HWND parent, int id, const RECT& r, HFONT font, bool first);
enum class EditStyle { Normal, Number, ReadOnly, MultiLineReadOnly };
HWND CreateEdit(HWND parent, int id, const RECT& r, HFONT font, EditStyle style);
// Up-down arrows; with a buddy they sit inside its right edge (its text stays the owner's).
HWND CreateArrows(HWND parent, int id, const RECT& r, HWND buddy);
// Arrows that move one step per tick however long they are held: order arrows, whose steps are
// places in a list, must not speed up to 5 or 20 places a tick.
void SetSingleSteps(HWND arrows);
// A drop-down list; `dropHeight` is the height of its open list.
HWND CreateComboBox(HWND parent, int id, const RECT& r, HFONT font, int dropHeight);
HWND CreateListBox(HWND parent, int id, const RECT& r, HFONT font);
HWND CreateButton(HWND parent, int id, const RECT& r, HFONT font, bool defaultButton);
// A colour field: a button the parent draws (see DrawSwatch), so it takes focus and clicks.
HWND CreateSwatch(HWND parent, int id, const RECT& r);
HWND CreateHotKeyField(HWND parent, int id, const RECT& r, HFONT font);
HWND CreateProgressBar(HWND parent, int id, const RECT& r);
HWND CreateTreeView(HWND parent, int id, const RECT& r, HFONT font);

// Values.
bool Checked(HWND control);
void SetChecked(HWND control, bool checked);
std::string Text(HWND control);
void SetText(HWND control, const std::string& text);
int ArrowsPosition(HWND arrows);
void SetArrows(HWND arrows, int min, int max, int position);
// Lists and drop-down lists: `combo` tells which of the two.
void SetItems(HWND control, bool combo, const std::vector<std::string>& items);
int Selected(HWND control, bool combo);
void Select(HWND control, bool combo, int index);
// The hot-key field's key, without modifier bits; it takes no Shift, Ctrl or Alt combination.
int HotKeyCode(HWND field);
void SetHotKeyCode(HWND field, int key);
void SetProgress(HWND bar, int position, int max);
// Tree view: a root item with children; returns the root's handle.
HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const std::string& text);
std::string SelectedTreeText(HWND tree);

// An open-file dialog: the current folder stays, path and file must exist, shortcuts come back as
// themselves, resizable, hidden files shown. `filter` is "caption|pattern|..."; the chosen files
// (several when `multi`), or none when cancelled.
std::vector<std::string> OpenFiles(HWND owner, const std::string& title, const std::string& filter,
                                   const std::string& folder, bool multi);

// The shell's folder browser, owned by `owner`, for file-system folders; empty when cancelled.
// It needs COM, which is started (apartment-threaded) on the calling thread once, at its first use.
std::string BrowseForFolder(HWND owner, const std::string& title);

// Tooltips for the controls of `owner`: one tooltip window, and a tip per control, shown when the
// mouse rests on it. SetTooltip adds the control's tip or replaces its text.
HWND CreateTooltips(HWND owner);
void SetTooltip(HWND tooltips, HWND control, const std::string& text);

// Paints a colour field for WM_DRAWITEM: the colour inside a sunken edge, with the focus mark.
void DrawSwatch(const DRAWITEMSTRUCT& item, COLORREF color);

// Modeless dialogs: the message loop offers each message to the registered dialogs, which then
// handle Tab, Shift+Tab, the arrow keys in groups, Alt+letter, Enter (the default button) and
// Esc (IDCANCEL). `route` sees each message for the dialog first: it may leave it to the dialog's
// keys, keep it for its control untranslated (the loop dispatches it), or have handled it.
enum class KeyRoute { Dialog, Control, Handled };
void RegisterModelessDialog(HWND dialog, std::function<KeyRoute(const MSG&)> route);
void UnregisterModelessDialog(HWND dialog);
// True when a registered dialog took the message; the loop then does not dispatch it.
bool RouteDialogMessage(MSG& msg);

}  // namespace kvx::widgets
