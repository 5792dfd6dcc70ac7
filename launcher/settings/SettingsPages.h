// The settings dialog as data: the frame (page list and buttons) and one table per page of the
// controls it holds, with their kind, name, English design caption, place, interface-text keys and
// the setting each shows. The Win32 dialog creates its controls from these tables, and the field
// map's bindings and the dialog's text targets are read off them; nothing here knows a window.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "settings/Language.h"

namespace kvx {

class TSettings;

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
  Tree,        // tree view
};

// A place in dialog units: a quarter of the dialog font's average character width across, an
// eighth of its height down. Page controls are placed relative to the page area.
struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};

// The named converters of the field map: how a setting crosses to its control and back.
enum class Converter {
  None,               // the control shows no setting
  CheckBox,           // bool <-> ticked
  SpinBox,            // int <-> arrows' position (clamped into the range), edit shows it
  EditBox,            // text <-> edit text
  PriorityIndex,      // int <-> selected item: value + 1 / index - 1
  ItemIndex,          // int <-> selected item; a value with no item shows (and stores) the first
  AlignmentRadios,    // 0 left, 1 centre, 2 right; other values show left
  EasyTypeRadios,     // 0 none, 1 EasyType, 2 Linux; other values show none
  SaveHistoryRadios,  // bool <-> "save" selected (second radio: "don't save")
  AutostartRadios,    // 0 none, 1 all users, anything else current user
  HotKeyCode,         // virtual-key code without modifier bits
  LanguageName,       // the language list's text, when not empty
  ColorSets,          // the three colour sets <-> the dialog's copy and the swatches
  PreviewFont,        // the Font group's face, size and styles <-> the preview label
  SoundList,          // the nine paths <-> the sound list's scratch copy
  DialogPosition,     // Coordinates <-> the dialog's left and top
};

// The range of a numeric box; screen-sized ranges are read when the controls are filled.
struct SpinRange {
  enum Kind { None, Fixed, ScreenWidth, ScreenHeight, ScreenWidthThird } kind = None;
  int min = 0, max = 0;
};

using FlagRead = const bool& (*)(const TSettings&);
using FlagWrite = bool& (*)(TSettings&);
using NumberRead = const int& (*)(const TSettings&);
using NumberWrite = int& (*)(TSettings&);
using TextRead = const std::string& (*)(const TSettings&);
using TextWrite = std::string& (*)(TSettings&);

// One row of the field map: a setting, its control (or controls) and its converter. On a page
// row `control` stays empty: it is the row's control (a numeric box's arrows).
struct FieldBinding {
  Converter converter = Converter::None;
  std::string_view control;  // the control; for radio groups the first one
  std::array<std::string_view, 3> radios{};
  SpinRange range{};
  FlagRead readFlag = nullptr;
  FlagWrite writeFlag = nullptr;
  NumberRead readNumber = nullptr;
  NumberWrite writeNumber = nullptr;
  TextRead readText = nullptr;
  TextWrite writeText = nullptr;
  std::string_view setting;  // "Section/Key" for the tests' messages
};

struct ControlSpec {
  ControlKind kind;
  std::string_view name;
  std::string_view caption;  // English design text; empty for controls without one
  Place place;
  std::string_view partner = {};  // Spin: the arrows' name
  std::string_view key = {};      // interface text of the caption; empty: the design text stays
  std::span<const std::string_view> items = {};  // interface texts of a list's items, in order
  std::string_view tip = {};                     // interface text of the tooltip
  FieldBinding binding = {};
};

struct PageSpec {
  std::string_view entryKey;                      // interface-text key of the page list's entry
  std::string_view group;                         // the page's group box
  std::span<const ControlSpec> controls;          // made by the dialog
  std::span<const ControlSpec> ownControls = {};  // made by the page itself (the alias editor)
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

// Read off the tables, in their order: every binding of the pages' rows and then the dialog's
// own position.
std::span<const FieldBinding> FieldMap();

// The dialog's interface texts in the order they are applied: its title, the page list's entries,
// the frame's buttons, then page by page each control's caption followed by its list's items.
std::span<const TextTarget> SettingsDialogTextTargets();
// The tooltips of the controls that show only a symbol ("...", "+", "&P", the order arrows).
std::span<const TextTarget> SettingsDialogTooltipTargets();

// A page's topic in the help: its row of the settings page, anchored by the page list entry's
// key without "settings" ("settings.html#font").
std::string SettingsPageHelpTopic(int page);

}  // namespace kvx
