/*
 * Describes the settings dialog as constant tables and answers questions about them. Small builder
 * functions make the rows, rows form pages, and the pages form one table whose index is the page
 * number. The field map, the text and tooltip targets, the control lookups and the numeric ids are
 * all worked out from these rows, so a control is described in one place. The derived lists are
 * built on first use and then stay unchanged, which keeps the spans handed out valid. Row order
 * carries meaning: it sets the ids and the order in which settings are shown.
 */
#include "settings/SettingsPages.h"

#include <array>
#include <vector>

#include "settings/AliasEditorControls.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

using K = ControlKind;
using C = Converter;

// Reads and writes one field of one group; a binding holds their addresses.
template <auto Group, auto Field>
struct FieldRef {
  static const auto& Read(const TSettings& s) { return (s.*Group).*Field; }
  // Returns a reference, so StoreBinding can assign straight to the call's result. Both functions
  // are static and need no object of their own, so their addresses fit into constexpr rows.
  static auto& Write(TSettings& s) { return (s.*Group).*Field; }
};

// Expands to three arguments: the reader, the writer and the setting's name as text.
// KVX_SETTING(Show, TrayIcon) ends in "Show/TrayIcon". Both parts must name real members, so
// renaming a field without its row stops the build.
#define KVX_SETTING(group, key)                                         \
  &FieldRef<&TSettings::group, &decltype(TSettings::group)::key>::Read, \
      &FieldRef<&TSettings::group, &decltype(TSettings::group)::key>::Write, #group "/" #key

// The binding has no control name yet; Bindings fills it in from the row that carries it. The
// converter can be replaced because the history radios show a flag too, as a choice between two
// buttons.
constexpr FieldBinding Flag(FlagRead read, FlagWrite write, std::string_view setting,
                            Converter converter = C::CheckBox) {
  FieldBinding b;
  b.converter = converter;
  b.readFlag = read;
  b.writeFlag = write;
  b.setting = setting;
  return b;
}
// The same pair of accessors serves list indexes, radio groups, the hot key and the arrows. The
// converter alone decides how the number is turned into a control's state, so it must fit the kind
// of row the binding is put on.
constexpr FieldBinding Number(Converter converter, NumberRead read, NumberWrite write,
                              std::string_view setting) {
  FieldBinding b;
  b.converter = converter;
  b.readNumber = read;
  b.writeNumber = write;
  b.setting = setting;
  return b;
}
// Fixes the converter to SpinBox, the one case in ShowBinding that reads the range.
constexpr FieldBinding Ranged(SpinRange range, NumberRead read, NumberWrite write,
                              std::string_view setting) {
  FieldBinding b = Number(C::SpinBox, read, write, setting);
  b.range = range;
  return b;
}
// Serves plain edit boxes and the language list, which both keep text. The converter tells them
// apart, since an edit box is stored as it stands while a language name is stored under
// conditions.
constexpr FieldBinding Words(Converter converter, TextRead read, TextWrite write,
                             std::string_view setting) {
  FieldBinding b;
  b.converter = converter;
  b.readText = read;
  b.writeText = write;
  b.setting = setting;
  return b;
}
// For settings that span several fields. No accessors are set, so the converter must be one whose
// cases in ShowBinding and StoreBinding name the fields themselves, as ColorSets, PreviewFont,
// SoundList and DialogPosition do.
constexpr FieldBinding Whole(Converter converter, std::string_view setting) {
  FieldBinding b;
  b.converter = converter;
  b.setting = setting;
  return b;
}
// A radio group's binding, on its first radio.
constexpr FieldBinding Among(FieldBinding b, std::array<std::string_view, 3> radios) {
  // For the numeric groups the place of a name is its value: the radio at place 1 is shown for 1
  // and stores 1. A group of two leaves the third name empty, and the loops over the names skip
  // it.
  b.radios = radios;
  return b;
}

constexpr SpinRange Fixed(int min, int max) {
  return {SpinRange::Fixed, min, max};
}
// These carry no limits of their own, because a constant table cannot know the screen size;
// RangeFor works them out from the inputs at each show.
constexpr SpinRange kScreenWidth{SpinRange::ScreenWidth};
constexpr SpinRange kScreenHeight{SpinRange::ScreenHeight};
constexpr SpinRange kScreenThird{SpinRange::ScreenWidthThird};

// Covers the page area from corner to corner, so the group box frames the controls of its page.
constexpr Place kGroupPlace{0, 0, kPageArea.w, kPageArea.h};

constexpr ControlSpec Group(std::string_view name, std::string_view caption) {
  return {K::Group, name, caption, kGroupPlace};
}
// An empty key adds no text target, so the design caption stays whatever the interface language
// is, unless other code writes the text.
constexpr ControlSpec Label(std::string_view name, std::string_view caption, std::string_view key,
                            int x, int y, int w) {
  return {K::Label, name, caption, {x, y, w, 8}, {}, key};
}
constexpr ControlSpec Check(std::string_view name, std::string_view caption, std::string_view key,
                            FieldBinding binding, int x, int y, int w = 280) {
  // ControlSpec is filled by position: partner, key and items follow the place, and the binding
  // comes last here. The empty braces hold the skipped members; leaving one out would shift the
  // values behind it.
  return {K::Check, name, caption, {x, y, w, 10}, {}, key, {}, {}, binding};
}
// Takes no binding. One radio of a group gets it through With, and the others are reached by their
// names in Among.
constexpr ControlSpec Radio(std::string_view name, std::string_view caption, std::string_view key,
                            int x, int y, int w = 280) {
  return {K::Radio, name, caption, {x, y, w, 10}, {}, key};
}
// One row stands for two controls: the edit box is the row's name and the arrows are its partner.
// Lookups accept both names, the binding goes to the arrows and the row uses up two ids.
constexpr ControlSpec Spin(std::string_view edit, std::string_view arrows, FieldBinding binding,
                           int x, int y, int w = 50) {
  return {K::Spin, edit, {}, {x, y, w, 12}, arrows, {}, {}, {}, binding};
}
constexpr ControlSpec Edit(std::string_view name, int x, int y, int w) {
  return {K::Edit, name, {}, {x, y, w, 12}};
}
constexpr ControlSpec Shown(std::string_view name, int x, int y, int w) {
  return {K::ReadOnly, name, {}, {x, y, w, 12}};
}
constexpr ControlSpec Button(std::string_view name, std::string_view caption, std::string_view key,
                             int x, int y, int w) {
  return {K::Button, name, caption, {x, y, w, 14}, {}, key};
}
// The items are text keys and not the words the user sees; DerivedTexts turns each of them into a
// list entry to translate. The span refers to the array passed in, so that array needs static
// storage, like the ones below.
constexpr ControlSpec Combo(std::string_view name, std::span<const std::string_view> items, int x,
                            int y, int w) {
  return {K::Combo, name, {}, {x, y, w, 12}, {}, {}, items};
}
constexpr ControlSpec List(std::string_view name, std::span<const std::string_view> items,
                           Place place) {
  return {K::List, name, {}, place, {}, {}, items};
}
// Works on a copy and returns it, so With, Tip and the row builders can be nested inside a
// constant initialiser.
constexpr ControlSpec With(ControlSpec c, FieldBinding binding) {
  c.binding = binding;
  return c;
}
constexpr ControlSpec Tip(ControlSpec c, std::string_view tip) {
  c.tip = tip;
  return c;
}
// Rows of the colours page: a label and its swatch.
#define KVX_COLOR_ROW(label, caption, key, swatch, y) \
  Label(label, caption, key, 10, (y) + 2, 120), {     \
    K::Swatch, swatch, {}, {                          \
      136, y, 40, 12                                  \
    }                                                 \
  }

// Position i stands for the stored value i - 1, as the PriorityIndex converter computes it:
// priorinormal at 1 is stored as 0 and priorirealtime at 3 as 2. Inserting a key before the end
// would change what the values in existing settings mean.
constexpr std::array<std::string_view, 4> kPriorities = {"priorilow", "priorinormal", "priorihigh",
                                                         "priorirealtime"};
// Here the position is the stored value itself, so monitormouse is 1.
constexpr std::array<std::string_view, 3> kMonitors = {"monitorprimary", "monitormouse",
                                                       "monitoractivewindow"};

// chkTrayIcon has to stand before chkShowBalloonTips. With the icon off and the tips on in the
// settings, the icon is shown first and clears the tips, then the tips are shown checked and
// switch the icon on. In the other order both would end up off.
constexpr std::array kAppearance = {
    Group("fraAppearance", "Appearance"),
    Check("chkShowConsoleOnStart", "Show console on start", "showconsoleonstart",
          Flag(KVX_SETTING(Show, ShowConsoleOnStart)), 10, 14),
    Check("chkHideConsole", "Hide console after Enter", "closeafterenter",
          Flag(KVX_SETTING(Show, HideConsole)), 10, 28),
    Check("chkTriggerShow", "Hotkey hides the console when it is shown", "hideconsoletrigger",
          Flag(KVX_SETTING(Show, TriggerShow)), 10, 42),
    Check("chkTrayIcon", "Show icon in system tray", "systemtrayicon",
          Flag(KVX_SETTING(Show, TrayIcon)), 10, 56),
    Check("chkShowBalloonTips", "Show balloon tips in system tray", "showballontips",
          Flag(KVX_SETTING(Show, Balloon)), 10, 70),
    Check("chkPutMouseIntoConsole", "Put mouse cursor into console", "putmouseintoconsole",
          Flag(KVX_SETTING(Show, PutMouseIntoConsole)), 10, 84),
    Check("chkAutoHide", "AutoHide console after (in millisecs):", "autohideconsole",
          Flag(KVX_SETTING(Show, AutoHide)), 10, 100, 196),
    Spin("txtAutoHide", "spnAutoHide", Ranged(Fixed(1, 30000), KVX_SETTING(Show, AutoHideValue)),
         210, 99, 60),
    Label("lblPriority", "Running priority:", "prioriincantatem", 10, 122, 96),
    With(Combo("boxPriority", kPriorities, 110, 120, 100),
         Number(C::PriorityIndex, KVX_SETTING(Show, Priority))),
};

// ApplyControlRules disables the X box while chkShowCenterX is checked, and the Y box likewise.
// Their numbers are stored even then, because StoreBinding does not look at the enabled state, so
// the position is still there when centring is switched off.
constexpr std::array kLook = {
    Group("fraLook", "Console look"),
    Check("chkShowCenterX", "Show in center X", "showcenterx",
          Flag(KVX_SETTING(Show, CenterScreenX)), 10, 15, 126),
    Spin("txtConsoleX", "spnConsoleX", Ranged(kScreenWidth, KVX_SETTING(Show, ConsoleX)), 140, 14),
    Check("chkShowCenterY", "Show in center Y", "showcentery",
          Flag(KVX_SETTING(Show, CenterScreenY)), 10, 31, 126),
    Spin("txtConsoleY", "spnConsoleY", Ranged(kScreenHeight, KVX_SETTING(Show, ConsoleY)), 140, 30),
    Label("lblConsoleWidth", "Width:", "consolewidth", 10, 50, 126),
    Spin("txtConsoleWidth", "spnConsoleWidth",
         Ranged(kScreenWidth, KVX_SETTING(Show, ConsoleWidth)), 140, 48),
    Check("chkConsoleWidthPercent", "(in percents of screen width)", "consolewidthpercent",
          Flag(KVX_SETTING(Show, ConsoleWidthPercent)), 140, 63, 150),
    Label("lblConsoleHeight", "Height:", "consoleheight", 10, 82, 126),
    Spin("txtConsoleHeight", "spnConsoleHeight",
         Ranged(kScreenHeight, KVX_SETTING(Show, ConsoleHeight)), 140, 80),
    Label("lblBorderSize", "Border size:", "bordersize", 10, 98, 126),
    Spin("txtBorderSize", "spnBorderSize", Ranged(kScreenThird, KVX_SETTING(Show, BorderSize)), 140,
         96),
    Check("chkDestroyForm", "Show border only", "showonlyborder",
          Flag(KVX_SETTING(Show, DestroyForm)), 10, 114),
    Label("lblTransparent", "Transparency (0-255):", "transparent", 10, 132, 126),
    Spin("txtTransValue", "spnTransValue", Ranged(Fixed(0, 255), KVX_SETTING(Show, Transparent)),
         140, 130),
    Label("lblMonitor", "Show on:", "consolemonitor", 10, 150, 126),
    With(Combo("boxMonitor", kMonitors, 140, 148, 150),
         Number(C::ItemIndex, KVX_SETTING(Show, Monitor))),
};

// BorderSize, Transparent and DestroyForm also exist in the Show and DropDown groups, so the group
// given to KVX_SETTING is what keeps the three pages apart. A row copied from another page
// compiles with the old group and would then edit that page's setting.
constexpr std::array kHintPopup = {
    Group("fraHintPopup", "Hint popup"),
    Check("chkShowHint", "Show hint popup", "showhint", Flag(KVX_SETTING(Hint, ShowHint)), 10, 14),
    Label("lblHintBorderSize", "Border size:", "hintbordersize", 10, 32, 126),
    Spin("txtHintBorderSize", "spnHintBorderSize",
         Ranged(kScreenThird, KVX_SETTING(Hint, BorderSize)), 140, 30),
    Check("chkHintShowBorderOnly", "Show border only", "hintborderonly",
          Flag(KVX_SETTING(Hint, DestroyForm)), 10, 48),
    Label("lblHintTransparent", "Transparency (0-255):", "hinttransparent", 10, 66, 126),
    Spin("txtHintTransparent", "spnHintTransparent",
         Ranged(Fixed(0, 255), KVX_SETTING(Hint, Transparent)), 140, 64),
};

// The line count starts at 1: a stored 0 is shown as 1 and written back as 1 by the next store.
constexpr std::array kDropdownList = {
    Group("fraDropdownList", "Dropdown list"),
    Label("lblDropdownLineNum", "Number of lines:", "dropdownlinenum", 10, 16, 126),
    Spin("txtDropDownLineCount", "spnDropDownLineCount",
         Ranged(Fixed(1, 1000), KVX_SETTING(DropDown, LineNum)), 140, 14),
    Label("lblDropdownBorderSize", "Border size:", "dropdownbordersize", 10, 34, 126),
    Spin("txtDropdownBorderSize", "spnDropdownBorderSize",
         Ranged(kScreenThird, KVX_SETTING(DropDown, BorderSize)), 140, 32),
    Check("chkDropdownShowBorderOnly", "Show border only", "dropdownborderonly",
          Flag(KVX_SETTING(DropDown, DestroyForm)), 10, 50),
    Label("lblDropdownTransparent", "Transparency (0-255):", "dropdowntransparent", 10, 68, 126),
    Spin("txtDropdownTransparent", "spnDropdownTransparent",
         Ranged(Fixed(0, 255), KVX_SETTING(DropDown, Transparent)), 140, 66),
};

// The position is the index into the form's three colour sets, and a show picks it by the stored
// EasyType mode. Reordering the keys would put one set's name on another set's colours.
constexpr std::array<std::string_view, 3> kColorSets = {"noetcolor", "notmaletcolor", "linuxcolor"};

// The hint and dropdown border colour labels have no text of the language file.
constexpr std::array<ControlSpec, 20> kColors = {{
    Group("fraColors", "Colors"),
    With(Combo("boxETColor", kColorSets, 10, 14, 166), Whole(C::ColorSets, "Color/*")),
    KVX_COLOR_ROW("lblTextcolor", "Console text:", "fontcolor", "shpTextColor", 34),
    KVX_COLOR_ROW("lblConsoleColor", "Console background:", "consolecolor", "shpConsoleColor", 50),
    KVX_COLOR_ROW("lblBorderColor", "Console border:", "bordercolor", "shpBorderColor", 66),
    KVX_COLOR_ROW("lblHintTextColor", "Hint text:", "hinttextcolor", "shpHintTextColor", 86),
    KVX_COLOR_ROW("lblHintColor", "Hint background:", "hintcolor", "shpHintColor", 102),
    KVX_COLOR_ROW("lblHintBorderColor", "Hint border:", {}, "shpHintBorderColor", 118),
    KVX_COLOR_ROW("lblDropdownTextColor", "Dropdown text:", "dropdowntextcolor",
                  "shpDropdownTextColor", 138),
    KVX_COLOR_ROW("lblDropdownColor", "Dropdown background:", "dropdowncolor", "shpDropdownColor",
                  154),
    KVX_COLOR_ROW("lblDropdownBorderColor", "Dropdown border:", {}, "shpDropdownBorderColor", 170),
}};

// The binding on lblFont covers six font fields at once, and SetPreviewFont replaces its design
// caption at a show. Autosize, alignment and the two keyboard flags are bound separately, although
// they belong to the same settings group. The alignment binding sits on the first radio and names
// the other two.
constexpr std::array kFont = {
    Group("fraFont", "Font"),
    Button("btnFont", "Change font", "changefont", 10, 14, 76),
    With(ControlSpec{K::FontSample, "lblFont", "Courier New, 11", {94, 12, 196, 40}},
         Whole(C::PreviewFont, "Font/Name, Size, Bold, Italic, StrikeOut, UnderLine")),
    Check("chkFontAutoSize", "Autosize font", "fontautosize", Flag(KVX_SETTING(Font, AutoSize)), 10,
          58),
    Label("lblTextAlignment", "Text alignment:", "textalign", 10, 76, 280),
    With(Radio("optAlignLeft", "Left", "alignleft", 20, 90, 270),
         Among(Number(C::AlignmentRadios, KVX_SETTING(Font, Alignment)),
               {"optAlignLeft", "optAlignCenter", "optAlignRight"})),
    Radio("optAlignCenter", "Center", "aligncenter", 20, 104, 270),
    Radio("optAlignRight", "Right", "alignright", 20, 118, 270),
    Check("chkApplyEnglish", "Switch to the English keyboard layout", "applyenglish",
          Flag(KVX_SETTING(Font, ApplyEnglish)), 10, 136),
    Check("chkLockEnglish", "Lock the English keyboard layout", "lockenglish",
          Flag(KVX_SETTING(Font, LockEnglish)), 10, 150),
};

// The four modifiers are separate flags and the key is a number beside them, so a key code never
// carries modifier bits. lblHotkey has no text key, so its caption is not translated.
constexpr std::array kHotkey = {
    Group("fraHotkey", "HotKey"),
    Check("chkAlt", "Alt", "hotkeyalt", Flag(KVX_SETTING(HotKey, AltKey)), 10, 14, 80),
    Check("chkCtrl", "Ctrl", "hotkeyctrl", Flag(KVX_SETTING(HotKey, CtrlKey)), 10, 28, 80),
    Check("chkShift", "Shift", "hotkeyshift", Flag(KVX_SETTING(HotKey, ShiftKey)), 10, 42, 80),
    Check("chkWin", "Win", "hotkeywin", Flag(KVX_SETTING(HotKey, WinKey)), 10, 56, 80),
    Label("lblHotkey", "Key:", {}, 10, 76, 40),
    With(ControlSpec{K::HotKey, "htkHotkey", {}, {54, 74, 110, 12}},
         Number(C::HotKeyCode, KVX_SETTING(HotKey, Key))),
};

// The seven indented rows are the ones ApplyControlRules disables while optNoType is checked; the
// check boxes at x 10 stay enabled. A new dependent row has to be added to that function by name,
// since nothing derives its list from this table.
constexpr std::array kEasyType = {
    Group("fraType", "EasyType"),
    With(Radio("optNoType", "Don't use EasyType", "noet", 10, 14),
         Among(Number(C::EasyTypeRadios, KVX_SETTING(Type, EasyType)),
               {"optNoType", "optEasyType", "optLinuxType"})),
    Radio("optEasyType", "EasyType", "standartet", 10, 27),
    Radio("optLinuxType", "Linux model of EasyType", "linuxt", 10, 40),
    Check("chkETInternal", "Complete internal commands", "etinternal",
          Flag(KVX_SETTING(Type, Internal)), 22, 56, 268),
    Check("chkETAlias", "Complete aliases", "etalias", Flag(KVX_SETTING(Type, Alias)), 22, 68, 268),
    Check("chkETSysAlias", "Complete system aliases", "etsysalias",
          Flag(KVX_SETTING(Type, SysAlias)), 22, 80, 268),
    Check("chkETPath", "Complete folders and files", "etpath", Flag(KVX_SETTING(Type, Path)), 22,
          92, 268),
    Check("chkETPlugins", "Complete plugin strings", "etplugin", Flag(KVX_SETTING(Type, Plugins)),
          22, 104, 268),
    Check("chkETHistory", "Complete from history", "ethistory", Flag(KVX_SETTING(Type, History)),
          22, 116, 268),
    Check("chkSpace", "Add space to alias name", "addspace", Flag(KVX_SETTING(Type, Space)), 22,
          128, 268),
    Check("chkCase", "Case sensitive", "casesensitivity", Flag(KVX_SETTING(Type, Case)), 10, 146),
    Check("chkEnableET", "Switch EasyType on with the hotkey", "applyet",
          Flag(KVX_SETTING(Type, EnableET)), 10, 158),
    Check("chkAdvancedBackspace", "Advanced Backspace", "advancedbackspace",
          Flag(KVX_SETTING(Type, AdvancedBackspace)), 10, 170),
    Check("chkAdvancedSpace", "Advanced Space", "advancedspace",
          Flag(KVX_SETTING(Type, AdvancedSpace)), 10, 182),
    Check("chkDeleteDuplicate", "Delete duplicates from the list", "deleteduplicates",
          Flag(KVX_SETTING(Type, DeleteDuplicates)), 10, 194),
    Check("chkOtherMatches", "List names found by later words, initials or letters in order",
          "othermatches", Flag(KVX_SETTING(Type, OtherMatches)), 10, 206),
};

// Each flag stands alone: ApplyControlRules names none of these boxes, so the indent of
// chkExecUseDefaultAction is layout and not a dependency.
constexpr std::array kExec = {
    Group("fraExec", "Exec"),
    Check("chkExecInternal", "Execute internal commands", "runinternal",
          Flag(KVX_SETTING(Exec, Internal)), 10, 14),
    Check("chkExecAlias", "Execute aliases", "runalias", Flag(KVX_SETTING(Exec, Alias)), 10, 27),
    Check("chkExecUseDefaultAction", "... with default shell action", "usedefaultaction",
          Flag(KVX_SETTING(Exec, DefaultAction)), 22, 40, 268),
    Check("chkExecSysAlias", "Execute system aliases", "runsysalias",
          Flag(KVX_SETTING(Exec, SysAlias)), 10, 53),
    Check("chkExecWWW", "Open URLs", "runwww", Flag(KVX_SETTING(Exec, WWW)), 10, 66),
    Check("chkExecEMail", "Open e-mail addresses", "runemail", Flag(KVX_SETTING(Exec, EMail)), 10,
          79),
    Check("chkExecFolder", "Open folders", "runfolder", Flag(KVX_SETTING(Exec, Folder)), 10, 92),
    Check("chkExecFile", "Open files", "runfile", Flag(KVX_SETTING(Exec, File)), 10, 105),
    Check("chkExecPlugins", "Execute plugin strings", "runplugin", Flag(KVX_SETTING(Exec, Plugins)),
          10, 118),
    Check("chkExecShell", "Pass all other lines to the command shell", "runother",
          Flag(KVX_SETTING(Exec, Shell)), 10, 131),
};

// The group's binding sits on optNoSaveHistory, yet Among lists optSaveHistory first, because the
// SaveHistoryRadios converter takes place 0 as true. Swapping the two names would invert the
// setting. Some fields are named unlike their control: chkSaveFolder goes to SavePath and
// chkSaveShell to SaveUnknown.
constexpr std::array kHistory = {
    Group("fraHistory", "History"),
    With(Radio("optNoSaveHistory", "Don't save history to file", "nohistory", 10, 14),
         Among(Flag(KVX_SETTING(History, SaveHistory), C::SaveHistoryRadios),
               {"optSaveHistory", "optNoSaveHistory"})),
    Radio("optSaveHistory", "Save history to file:", "hisfile", 10, 27),
    Check("chkSaveInternal", "Internal commands", "hisinternal",
          Flag(KVX_SETTING(History, SaveInternal)), 22, 42, 128),
    Check("chkSaveInternalParam", "... with parameters", "hisinternalparam",
          Flag(KVX_SETTING(History, SaveParamInternal)), 22, 54, 128),
    Check("chkSaveAlias", "Aliases", "hisalias", Flag(KVX_SETTING(History, SaveAlias)), 22, 66,
          128),
    Check("chkSaveAliasParam", "... with parameters", "hisaliasparam",
          Flag(KVX_SETTING(History, SaveParamAlias)), 22, 78, 128),
    Check("chkSaveSysAlias", "System aliases", "hissysalias",
          Flag(KVX_SETTING(History, SaveSysAlias)), 22, 90, 128),
    Check("chkSaveSysAliasParam", "... with parameters", "hissysaliasparam",
          Flag(KVX_SETTING(History, SaveSysParamAlias)), 22, 102, 128),
    Check("chkSaveWWW", "URLs", "hiswww", Flag(KVX_SETTING(History, SaveWWW)), 22, 114, 128),
    Check("chkSaveEMail", "E-mail addresses", "hisemail", Flag(KVX_SETTING(History, SaveEMail)),
          154, 42, 140),
    Check("chkSaveFolder", "Folders", "hisfolder", Flag(KVX_SETTING(History, SavePath)), 154, 54,
          140),
    Check("chkSavePlugins", "Plugin strings", "hisplugin", Flag(KVX_SETTING(History, SavePlugins)),
          154, 66, 140),
    Check("chkSavePluginParam", "... with parameters", "hispluginparam",
          Flag(KVX_SETTING(History, SaveParamPlugins)), 154, 78, 140),
    Check("chkSaveShell", "Files and all other lines", "hisother",
          Flag(KVX_SETTING(History, SaveUnknown)), 154, 90, 140),
    Check("chkSaveCommandLine", "Lines from the command line", "hiscommandline",
          Flag(KVX_SETTING(History, SaveCommandLine)), 154, 102, 140),
    Check("chkSaveMessage", "Lines sent by other programs", "hismessage",
          Flag(KVX_SETTING(History, SaveMessage)), 154, 114, 140),
    Check("chkInvertScroll", "Invert history scroll", "invertscroll",
          Flag(KVX_SETTING(History, InvertScroll)), 10, 132),
    Label("lblMaxHistory", "Maximum history size (0 means no limit):", "maxhistorysize", 10, 150,
          176),
    Spin("txtMaxHistory", "spnMaxHistory",
         Ranged(Fixed(0, 10000), KVX_SETTING(History, MaxHistory)), 190, 148, 60),
    // Its caption carries the number of lines: the field map writes it.
    Button("btnClearHistory", "Clear 0 history lines", {}, 10, 170, 160),
};

// The browse buttons have a tip but no text key, so they keep their three dots in each language.
// The edit boxes are stored exactly as typed; nothing here tests whether a path exists.
constexpr std::array kPathes = {
    Group("fraPathes", "Pathes"),
    Label("lblBrowser", "Browser:", "yourbrowser", 10, 14, 280),
    With(Edit("txtBrowser", 10, 24, 256), Words(C::EditBox, KVX_SETTING(Path, Browser))),
    Tip(Button("btnBrowser", "...", {}, 270, 23, 20), "tipbrowsefile"),
    Label("lblFileManager", "File manager:", "yourfm", 10, 42, 280),
    With(Edit("txtFileManager", 10, 52, 256), Words(C::EditBox, KVX_SETTING(Path, FileManager))),
    Tip(Button("btnFileManager", "...", {}, 270, 51, 20), "tipbrowsefile"),
    Label("lblShell", "Command shell:", "yourshell", 10, 70, 280),
    With(Edit("txtShell", 10, 80, 256), Words(C::EditBox, KVX_SETTING(Path, Shell))),
    Tip(Button("btnShell", "...", {}, 270, 79, 20), "tipbrowsefile"),
    Label("lblCmdParamClose", "Shell parameters for Enter:", "enterparam", 10, 98, 280),
    With(Edit("txtCmdParamClose", 10, 108, 140), Words(C::EditBox, KVX_SETTING(Path, ShellClose))),
    Label("lblCmdParamNoclose", "Shell parameters for Shift+Enter:", "shiftenterparam", 10, 126,
          280),
    With(Edit("txtCmdParamNoclose", 10, 136, 140),
         Words(C::EditBox, KVX_SETTING(Path, ShellNoClose))),
};

// The order of the radios is the Autostart value: 0 for none, 1 for all users, 2 for the current
// user. Whether a control here can be used comes from the rights copied into the form, which
// ApplyControlRules reads, and not from this table.
constexpr std::array kRegistry = {
    Group("fraRegistry", "Registry"),
    With(Radio("optNoAutorun", "Don't start with Windows", "noautostart", 10, 14),
         Among(Number(C::AutostartRadios, KVX_SETTING(Registry, Autostart)),
               {"optNoAutorun", "optAutostartLM", "optAutostartCU"})),
    Radio("optAutostartLM", "Start with Windows for all users", "starthklm", 10, 27),
    Radio("optAutostartCU", "Start with Windows for the current user", "starthkcu", 10, 40),
    Check("chkAddTo", "Add \"Add to Korvex...\" to the Explorer menu", "shellintegration",
          Flag(KVX_SETTING(Registry, ShellMenu)), 10, 58),
    Check("chkMultiUsers", "Multi-user configuration", "multiusers",
          Flag(KVX_SETTING(Registry, MultiUsers)), 10, 74),
    Label("lblMultiUsers", "(takes effect when Korvex starts again)", "murequirerestart", 22, 86,
          268),
};

// boxLanguage has no items here, so ApplyCaptions leaves its contents alone; the language names
// come from the inputs at a show. txtAuthor and txtVersion are unbound and get their text from the
// LanguageName case and from PickLanguage.
constexpr std::array kLanguage = {
    Group("fraLanguage", "Language"),
    Label("lblLanguage", "Language:", "delectlang", 10, 16, 60),
    With(Combo("boxLanguage", {}, 74, 14, 150),
         Words(C::LanguageName, KVX_SETTING(Language, Language))),
    Label("lblAuthor", "Author:", "authorlang", 10, 34, 60),
    Shown("txtAuthor", 74, 32, 216),
    Label("lblVersion", "Version:", "versionlang", 10, 52, 60),
    Shown("txtVersion", 74, 50, 216),
};

constexpr std::array kUndo = {
    Group("fraUndo", "Undo"),
    Check("chkUseUndo", "Use undo", "useundo", Flag(KVX_SETTING(Undo, UseUndo)), 10, 14),
};

// The position links a key to a path in the form's sound list: index 3 is soundexecurl and holds
// ExecuteURL. A new event needs a place here, in that list's size and in both the show and the
// store.
constexpr std::array<std::string_view, 9> kSoundEvents = {
    "soundexecinternal", "soundexecalias",  "soundexecsysalias",
    "soundexecurl",      "soundexecemail",  "soundexecfolder",
    "soundexecfile",     "soundexecplugin", "soundexecallother"};

// txtSoundPath has no binding, because it shows just one of nine paths at a time. EditSoundPath
// copies its text into the scratch list, and the binding on lstSounds stores all nine.
constexpr std::array kSounds = {
    Group("fraSounds", "Sounds"),
    Check("chkEnableSounds", "&Enable sounds", "enablesounds",
          Flag(KVX_SETTING(Sound, EnableSounds)), 10, 14),
    With(List("lstSounds", kSoundEvents, {10, 30, 280, 110}),
         Whole(C::SoundList, "Sounds/Execute*")),
    Edit("txtSoundPath", 10, 146, 210),
    Button("btnBrowseSound", "Browse...", "browsesound", 226, 145, 64),
};

// chkMoveTop stands before chkAutoSort, and this order settles settings that have both switched
// on. lblChecking and pbrCheckDA have neither key nor binding: the form starts them hidden, and
// the dead alias check writes to them while it runs.
constexpr std::array kConfig = {
    Group("fraConfig", "Config"),
    Check("chkMoveTop", "Move executed alias to first position", "moveupalias",
          Flag(KVX_SETTING(Config, MoveTop)), 10, 14),
    Check("chkAutoSort", "Autosort config by alias name", "autosortconfig",
          Flag(KVX_SETTING(Config, AutoSort)), 10, 27),
    Check("chkAutoReread", "Auto reread Config.ini every (in millisecs):", "autoreread",
          Flag(KVX_SETTING(Config, AutoReread)), 10, 41, 196),
    Spin("txtAutoReread", "spnAutoReread",
         Ranged(Fixed(1, 30000), KVX_SETTING(Config, AutoRereadValue)), 210, 40, 60),
    Check("chkRereadHotKey", "Reread Config.ini on hotkey", "rereadhotkey",
          Flag(KVX_SETTING(Config, RereadHotKey)), 10, 55),
    Check("chkCreateOldFile", "Keep removed dead aliases in a file", "createdabackup",
          Flag(KVX_SETTING(Config, CDA_CreateOldFile)), 10, 72),
    Check("chkConfirm", "Confirm replacing and removing dead aliases", "confirmkillda",
          Flag(KVX_SETTING(Config, CDA_Confirmation)), 10, 85),
    Check("chkSearchFileCDA", "Search the fixed disks for moved files", "searchdadisk",
          Flag(KVX_SETTING(Config, CDA_SearchFile)), 10, 98),
    Check("chkSearchPluginsCDA", "Aliases of loaded plugins are alive", "searchdaplugin",
          Flag(KVX_SETTING(Config, CDA_SearchPlugins)), 10, 111),
    Check("chkStartCDA", "Check dead aliases on start", "searchdaonstart",
          Flag(KVX_SETTING(Config, CDA_Startup)), 10, 124),
    Button("btnCheckDeadAliases", "Check dead aliases!", "searchdanow", 10, 142, 136),
    Button("btnBackAllDA", "Get back all dead aliases", "backallda", 154, 142, 136),
    ControlSpec{K::Value, "lblChecking", {}, {10, 162, 280, 8}},
    ControlSpec{K::Progress, "pbrCheckDA", {}, {10, 174, 280, 10}},
};

// Holds the group box alone; the page's other rows are attached as ownControls in kPages. Those
// rows supply texts and tips, but the bindings, ids and lookups below walk the controls member and
// do not see them.
constexpr std::array kEditConfig = {
    Group("fraEditor", "Edit Config"),
};

// Nothing on this page goes through the field map: the two check boxes carry an empty binding, so
// showing and storing the settings pass them by. spnSortPlugins is of kind Arrows and not Spin, so
// it has no edit box and SpinPartner returns an empty name for it.
constexpr std::array kPlugins = {
    Group("fraPlugins", "Plugins"),
    List("lstPluginList", {}, {10, 14, 90, 168}),
    Tip(ControlSpec{K::Arrows, "spnSortPlugins", {}, {104, 14, 12, 24}}, "tipmoveplugin"),
    ControlSpec{K::Value, "lblPluginStatus", {}, {122, 14, 168, 8}},
    Label("lblPluginName", "Name:", "pluginname", 122, 30, 50),
    Shown("txtPluginName", 174, 28, 116),
    Label("lblPluginVersion", "Version:", "pluginversion", 122, 44, 50),
    Shown("txtPluginVersion", 174, 42, 116),
    Label("lblPluginAuthor", "Author:", "pluginauthor", 122, 58, 50),
    Shown("txtPluginAuthor", 174, 56, 116),
    Label("lblPluginCopyright", "Copyright:", "plugincopyright", 122, 72, 50),
    Shown("txtPluginCopyright", 174, 70, 116),
    Label("lblPluginHomepage", "Home page:", "pluginsite", 122, 86, 50),
    Shown("txtPluginHomepage", 174, 84, 116),
    Label("lblPluginDescription", "Description:", "plugindesc", 122, 100, 50),
    ControlSpec{K::Memo, "txtPluginDescription", {}, {174, 98, 116, 30}},
    Label("lblPluginPath", "Path:", "pluginpath", 122, 134, 50),
    Shown("txtPluginPath", 174, 132, 116),
    List("lstPluginAliases", {}, {122, 148, 168, 34}),
    Check("chkLoadingPlugin", "Load plugin on Korvex start", "loadpluginonstart", {}, 10, 188),
    Check("chkSaveHistoryPlugin", "Save history of this plugin", "savehistoryplugin", {}, 10, 201),
    Button("btnPluginAdd", "&Add plugin...", "addplugin", 10, 218, 84),
    Button("btnPluginDelete", "&Delete plugin", "deleteplugin", 98, 218, 84),
    Button("btnLoadPlugin", "Load plugin", "loadplugin", 206, 218, 84),
    Button("btnUnloadPlugin", "Unload plugin", "unloadplugin", 206, 218, 84),
};

#undef KVX_COLOR_ROW
#undef KVX_SETTING

// The index is the page number that ShowPage, PageOfControl and the help topics use.
// settingseditconfig stands at index 16, the page that stays empty during a dead alias check, so a
// page inserted before it needs that number changed too. Moving a page also changes the ids of
// controls in the pages around it.
constexpr std::array<PageSpec, kSettingsPageCount> kPages = {{
    {"settingsappearance", "fraAppearance", kAppearance},
    {"settingsconsolelook", "fraLook", kLook},
    {"settingshintpopup", "fraHintPopup", kHintPopup},
    {"settingsdropdownlist", "fraDropdownList", kDropdownList},
    {"settingscolors", "fraColors", kColors},
    {"settingsfont", "fraFont", kFont},
    {"settingshotkey", "fraHotkey", kHotkey},
    {"settingseasytype", "fraType", kEasyType},
    {"settingsexec", "fraExec", kExec},
    {"settingshistory", "fraHistory", kHistory},
    {"settingspath", "fraPathes", kPathes},
    {"settingsregistry", "fraRegistry", kRegistry},
    {"settingslanguage", "fraLanguage", kLanguage},
    {"settingsundo", "fraUndo", kUndo},
    {"settingssounds", "fraSounds", kSounds},
    {"settingsconfig", "fraConfig", kConfig},
    {"settingseditconfig", "fraEditor", kEditConfig, kAliasEditorControls},
    {"settingsplugins", "fraPlugins", kPlugins},
}};

// The frame: the page list on the left, the three buttons under the page area. The page list's
// items are the pages' entries.
constexpr std::array kFrame = {
    List("lstSettings", {}, {6, 6, 92, kPageArea.h}),
    Button("btnOK", "OK", "ok", 242, 252, 50),
    Button("btnCancel", "Cancel", "cancel", 298, 252, 50),
    Button("btnApply", "Apply", "apply", 354, 252, 50),
};

// The dialog's own binding: where it stood.
constexpr FieldBinding kDialogPosition = [] {
  // The name is set by hand, since Bindings takes names from rows and the window has no row.
  FieldBinding b = Whole(C::DialogPosition, "Coordinates/SettingsX, SettingsY");
  b.control = "frmSettings";
  return b;
}();

// Gathers the language keys scattered over the rows. Tips go to a list of their own, because
// captions and list items change a control's text while a tip belongs beside it.
struct DerivedTexts {
  std::vector<TextTarget> texts;
  std::vector<TextTarget> tips;

  // One row can give several targets or none. boxMonitor has no key but three items, so it adds
  // three list entries and no caption; txtSoundPath adds nothing. The items of a row are added
  // together, which ApplyCaptions needs in order to refill a list in one run.
  void Add(const ControlSpec& c) {
    if (!c.key.empty()) texts.push_back({c.name, c.key, false});
    for (std::string_view item : c.items) texts.push_back({c.name, item, true});
    if (!c.tip.empty()) tips.push_back({c.name, c.tip, false});
  }
};

const DerivedTexts& Texts() {
  // A function-local static is built once, on the first call, even when several threads arrive
  // together, and it lives until the program ends. The spans returned further down depend on that.
  static const DerivedTexts derived = [] {
    DerivedTexts d;
    d.texts.push_back({"frmSettings", "settings", false});
    // The page names go in one after another, in page order, so that entry i of lstSettings
    // belongs to page i. They come from entryKey, which is why the list's own row in kFrame has no
    // items; giving it some would start a second run and wipe these.
    for (const PageSpec& page : kPages) d.texts.push_back({"lstSettings", page.entryKey, true});
    for (const ControlSpec& c : kFrame) d.Add(c);
    for (const PageSpec& page : kPages) {
      // ownControls is included here, unlike in Bindings, so the alias editor's texts are
      // translated with the rest.
      for (auto rows : {page.controls, page.ownControls}) {
        for (const ControlSpec& c : rows) d.Add(c);
      }
    }
    return d;
  }();
  return derived;
}

// Flattens the bound rows into one list, in page and row order. Each binding is copied first, so
// its control name can be added without touching the constant table.
const std::vector<FieldBinding>& Bindings() {
  static const std::vector<FieldBinding> bindings = [] {
    std::vector<FieldBinding> rows;
    for (const PageSpec& page : kPages) {
      for (const ControlSpec& c : page.controls) {
        // Labels, buttons and the radios that leave the binding to another radio of their group
        // drop out here.
        if (c.binding.converter == C::None) continue;
        FieldBinding b = c.binding;
        // A spin row binds its arrows, because position and range live there; ShowBinding finds
        // the box again through SpinPartner. For the row txtAutoHide the control becomes
        // spnAutoHide.
        b.control = c.kind == K::Spin ? c.partner : c.name;
        rows.push_back(b);
      }
    }
    // Standing last, it gives ShowSettings one more run of the rules after the settings on the
    // pages have been shown.
    rows.push_back(kDialogPosition);
    return rows;
  }();
  return bindings;
}

}  // namespace

std::span<const PageSpec> SettingsPages() {
  return kPages;
}

std::span<const ControlSpec> SettingsFrameControls() {
  return kFrame;
}

// Callers may keep the span, since the list behind it never changes. Its order is the one in which
// ShowSettings and StoreSettings go through the settings.
std::span<const FieldBinding> FieldMap() {
  return Bindings();
}

std::span<const TextTarget> SettingsDialogTextTargets() {
  return Texts().texts;
}

std::span<const TextTarget> SettingsDialogTooltipTargets() {
  return Texts().tips;
}

// Searches the frame, then the pages, so txtAutoHide and spnAutoHide give the same row; a caller
// that cares which half was asked for has to compare the name itself, as SpinPartner does. The
// pointer refers to a constant table and stays valid. Names without a row there, such as
// frmSettings, give null.
const ControlSpec* FindSettingsControl(std::string_view name) {
  for (const ControlSpec& c : kFrame) {
    if (c.name == name) return &c;
  }
  for (const PageSpec& page : kPages) {
    for (const ControlSpec& c : page.controls) {
      // The test for an empty partner keeps an empty name from matching a row that has no partner.
      if (c.name == name || (!c.partner.empty() && c.partner == name)) return &c;
    }
  }
  return nullptr;
}

// Frame controls give -1, just as unknown names do. ControlShown relies on this to treat them as
// independent of the page.
int PageOfControl(std::string_view name) {
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    for (const ControlSpec& c : kPages[i].controls) {
      if (c.name == name || (!c.partner.empty() && c.partner == name)) return static_cast<int>(i);
    }
  }
  return -1;
}

// Counts through the tables instead of storing ids, so a result depends on the rows ahead of it:
// lstSettings is 1000, fraAppearance 1004, txtAutoHide 1012 and spnAutoHide 1013. Inserting a row
// shifts the ids after it, so they must not be written down anywhere that outlives a build. A
// result of 0 means there is no such control.
int SettingsControlId(std::string_view name) {
  // These are the Win32 values IDOK and IDCANCEL, which Windows also uses for Enter and Esc in a
  // dialog, so the two buttons must not take their numbers from the count.
  if (name == "btnOK") return 1;
  if (name == "btnCancel") return 2;
  int id = 1000;
  auto match = [&](const ControlSpec& c) {
    if (c.name == name) return id;
    if (!c.partner.empty() && c.partner == name) return id + 1;
    // A row that does not match still uses up its numbers, two when it has a partner. The 0
    // returned afterwards tells the loops to go on; it cannot be mistaken for an id, since the
    // count starts at 1000.
    id += c.partner.empty() ? 1 : 2;
    return 0;
  };
  for (const ControlSpec& c : kFrame) {
    if (const int found = match(c)) return found;
  }
  for (const PageSpec& page : kPages) {
    for (const ControlSpec& c : page.controls) {
      if (const int found = match(c)) return found;
    }
  }
  return 0;
}

// Both orders are tested, so a caller comparing pairs of controls may pass the names either way
// round.
bool SharePlaceOnPurpose(std::string_view a, std::string_view b) {
  // "Load plugin" and "Unload plugin" take turns in one place.
  return (a == "btnLoadPlugin" && b == "btnUnloadPlugin") ||
         (a == "btnUnloadPlugin" && b == "btnLoadPlugin");
}

std::string SettingsPageHelpTopic(int page) {
  constexpr std::string_view kPrefix = "settings";
  // The remainder keeps the index inside the table: a number one past the last page wraps to page
  // 0 instead of reading beyond the end.
  std::string_view key = kPages[static_cast<std::size_t>(page) % kPages.size()].entryKey;
  // Help anchors are the entry keys without their prefix: page 5 has the key settingsfont and
  // gives settings.html#font. A key without the prefix would be used whole, so renaming a page's
  // key also moves its help anchor.
  if (key.starts_with(kPrefix)) key.remove_prefix(kPrefix.size());
  return "settings.html#" + std::string(key);
}

}  // namespace kvx
