// The settings dialog as data: the frame (page list and buttons) and one table per page of the
// controls it holds, with their kind, name, English design caption and place. The Win32 dialog
// creates its controls from these tables; nothing here knows a window.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kvx {

enum class ControlKind {
  Group,       // a page's frame (group box)
  Label,       // static text; a caption the language file may replace
  Value,       // static text showing data (no mnemonics)
  Check,       // check box
  Radio,       // radio button; consecutive radios of a page form one group
  Edit,        // single-line edit
  ReadOnly,    // single-line edit that only shows
  Memo,        // multi-line read-only edit
  Spin,        // edit joined to up-down arrows: `name` is the edit, `partner` the arrows
  Arrows,      // up-down arrows of their own (no edit)
  Combo,       // drop-down list
  List,        // list box
  Button,      // push button
  Swatch,      // a colour field that opens the colour dialog
  FontSample,  // a label drawn in the font it shows
  HotKey,      // hot-key field
  Progress,    // progress bar
};

// A place in dialog units: a quarter of the dialog font's average character width across, an
// eighth of its height down. Page controls are placed relative to the page area.
struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};

struct ControlSpec {
  ControlKind kind;
  std::string_view name;
  std::string_view caption;  // English design text; empty for controls without one
  Place place;
  std::string_view partner = {};  // Spin: the arrows' name
};

struct PageSpec {
  std::string_view entryKey;  // interface-text key of the page list's entry
  std::string_view group;     // the page's group box
  std::span<const ControlSpec> controls;
};

inline constexpr std::size_t kSettingsPageCount = 18;
inline constexpr int kEditConfigPage = 16;
inline constexpr int kPluginsPage = 17;

// The page area and the frame controls, in dialog units.
inline constexpr Place kPageArea{104, 6, 300, 238};
inline constexpr Place kDialogClient{0, 0, 410, 272};

std::span<const PageSpec> SettingsPages();
// The page list and the OK, Cancel and Apply buttons.
std::span<const ControlSpec> SettingsFrameControls();

// A control of the frame or of any page, by its name (or its arrows' name); null when none.
const ControlSpec* FindSettingsControl(std::string_view name);
// The page holding a control, -1 for the frame or an unknown name.
int PageOfControl(std::string_view name);

// The dialog's id of a control: the frame and then the pages in table order from 1000 on, the
// arrows of a numeric box right after its edit box; OK and Cancel have the standard ids 1 and 2.
// 0 for an unknown name. Tests find controls by these ids.
int SettingsControlId(std::string_view name);

// Controls that share one place on purpose and never show together.
bool SharePlaceOnPurpose(std::string_view a, std::string_view b);

// A page's topic in the help: its row of the settings page, anchored by the page list entry's
// key without "settings" ("settings.html#font").
std::string SettingsPageHelpTopic(int page);

}  // namespace kvx
