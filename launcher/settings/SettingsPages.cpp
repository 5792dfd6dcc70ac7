#include "settings/SettingsPages.h"

#include <array>

namespace kvx {
namespace {

using K = ControlKind;

constexpr Place kGroupPlace{0, 0, kPageArea.w, kPageArea.h};

constexpr ControlSpec Group(std::string_view name, std::string_view caption) {
  return {K::Group, name, caption, kGroupPlace};
}
constexpr ControlSpec Label(std::string_view name, std::string_view caption, int x, int y, int w) {
  return {K::Label, name, caption, {x, y, w, 8}};
}
constexpr ControlSpec Check(std::string_view name, std::string_view caption, int x, int y,
                            int w = 280) {
  return {K::Check, name, caption, {x, y, w, 10}};
}
constexpr ControlSpec Radio(std::string_view name, std::string_view caption, int x, int y,
                            int w = 280) {
  return {K::Radio, name, caption, {x, y, w, 10}};
}
constexpr ControlSpec Spin(std::string_view edit, std::string_view arrows, int x, int y,
                           int w = 50) {
  return {K::Spin, edit, {}, {x, y, w, 12}, arrows};
}
constexpr ControlSpec Edit(std::string_view name, int x, int y, int w) {
  return {K::Edit, name, {}, {x, y, w, 12}};
}
constexpr ControlSpec Shown(std::string_view name, int x, int y, int w) {
  return {K::ReadOnly, name, {}, {x, y, w, 12}};
}
constexpr ControlSpec Button(std::string_view name, std::string_view caption, int x, int y, int w) {
  return {K::Button, name, caption, {x, y, w, 14}};
}
constexpr ControlSpec Combo(std::string_view name, int x, int y, int w) {
  return {K::Combo, name, {}, {x, y, w, 12}};
}
// Rows of the colours page: a label and its swatch.
#define KVX_COLOR_ROW(label, caption, swatch, y) \
  Label(label, caption, 10, (y) + 2, 120), {     \
    K::Swatch, swatch, {}, {                     \
      136, y, 40, 12                             \
    }                                            \
  }

constexpr std::array kAppearance = {
    Group("fraAppearance", "Appearance"),
    Check("chkShowConsoleOnStart", "Show console on start", 10, 14),
    Check("chkHideConsole", "Hide console after Enter", 10, 28),
    Check("chkTriggerShow", "Hotkey hides the console when it is shown", 10, 42),
    Check("chkTrayIcon", "Show icon in system tray", 10, 56),
    Check("chkShowBalloonTips", "Show balloon tips in system tray", 10, 70),
    Check("chkPutMouseIntoConsole", "Put mouse cursor into console", 10, 84),
    Check("chkAutoHide", "AutoHide console after (in millisecs):", 10, 100, 196),
    Spin("txtAutoHide", "spnAutoHide", 210, 99, 60),
    Label("lblPriority", "Running priority:", 10, 122, 96),
    Combo("boxPriority", 110, 120, 100),
};

constexpr std::array kLook = {
    Group("fraLook", "Console look"),
    Check("chkShowCenterX", "Show in center X", 10, 15, 126),
    Spin("txtConsoleX", "spnConsoleX", 140, 14),
    Check("chkShowCenterY", "Show in center Y", 10, 31, 126),
    Spin("txtConsoleY", "spnConsoleY", 140, 30),
    Label("lblConsoleWidth", "Width:", 10, 50, 126),
    Spin("txtConsoleWidth", "spnConsoleWidth", 140, 48),
    Check("chkConsoleWidthPercent", "(in percents of screen width)", 140, 63, 150),
    Label("lblConsoleHeight", "Height:", 10, 82, 126),
    Spin("txtConsoleHeight", "spnConsoleHeight", 140, 80),
    Label("lblBorderSize", "Border size:", 10, 98, 126),
    Spin("txtBorderSize", "spnBorderSize", 140, 96),
    Check("chkDestroyForm", "Show border only", 10, 114),
    Label("lblTransparent", "Transparency (0-255):", 10, 132, 126),
    Spin("txtTransValue", "spnTransValue", 140, 130),
    Label("lblMonitor", "Show on:", 10, 150, 126),
    Combo("boxMonitor", 140, 148, 150),
};

constexpr std::array kHintPopup = {
    Group("fraHintPopup", "Hint popup"),
    Check("chkShowHint", "Show hint popup", 10, 14),
    Label("lblHintBorderSize", "Border size:", 10, 32, 126),
    Spin("txtHintBorderSize", "spnHintBorderSize", 140, 30),
    Check("chkHintShowBorderOnly", "Show border only", 10, 48),
    Label("lblHintTransparent", "Transparency (0-255):", 10, 66, 126),
    Spin("txtHintTransparent", "spnHintTransparent", 140, 64),
};

constexpr std::array kDropdownList = {
    Group("fraDropdownList", "Dropdown list"),
    Label("lblDropdownLineNum", "Number of lines:", 10, 16, 126),
    Spin("txtDropDownLineCount", "spnDropDownLineCount", 140, 14),
    Label("lblDropdownBorderSize", "Border size:", 10, 34, 126),
    Spin("txtDropdownBorderSize", "spnDropdownBorderSize", 140, 32),
    Check("chkDropdownShowBorderOnly", "Show border only", 10, 50),
    Label("lblDropdownTransparent", "Transparency (0-255):", 10, 68, 126),
    Spin("txtDropdownTransparent", "spnDropdownTransparent", 140, 66),
};

constexpr std::array<ControlSpec, 20> kColors = {{
    Group("fraColors", "Colors"),
    Combo("boxETColor", 10, 14, 166),
    KVX_COLOR_ROW("lblTextcolor", "Console text:", "shpTextColor", 34),
    KVX_COLOR_ROW("lblConsoleColor", "Console background:", "shpConsoleColor", 50),
    KVX_COLOR_ROW("lblBorderColor", "Console border:", "shpBorderColor", 66),
    KVX_COLOR_ROW("lblHintTextColor", "Hint text:", "shpHintTextColor", 86),
    KVX_COLOR_ROW("lblHintColor", "Hint background:", "shpHintColor", 102),
    KVX_COLOR_ROW("lblHintBorderColor", "Hint border:", "shpHintBorderColor", 118),
    KVX_COLOR_ROW("lblDropdownTextColor", "Dropdown text:", "shpDropdownTextColor", 138),
    KVX_COLOR_ROW("lblDropdownColor", "Dropdown background:", "shpDropdownColor", 154),
    KVX_COLOR_ROW("lblDropdownBorderColor", "Dropdown border:", "shpDropdownBorderColor", 170),
}};

constexpr std::array kFont = {
    Group("fraFont", "Font"),
    Button("btnFont", "Change font", 10, 14, 76),
    ControlSpec{K::FontSample, "lblFont", "Courier New, 11", {94, 12, 196, 40}},
    Check("chkFontAutoSize", "Autosize font", 10, 58),
    Label("lblTextAlignment", "Text alignment:", 10, 76, 280),
    Radio("optAlignLeft", "Left", 20, 90, 270),
    Radio("optAlignCenter", "Center", 20, 104, 270),
    Radio("optAlignRight", "Right", 20, 118, 270),
    Check("chkApplyEnglish", "Switch to the English keyboard layout", 10, 136),
    Check("chkLockEnglish", "Lock the English keyboard layout", 10, 150),
};

constexpr std::array kHotkey = {
    Group("fraHotkey", "HotKey"),
    Check("chkAlt", "Alt", 10, 14, 80),
    Check("chkCtrl", "Ctrl", 10, 28, 80),
    Check("chkShift", "Shift", 10, 42, 80),
    Check("chkWin", "Win", 10, 56, 80),
    Label("lblHotkey", "Key:", 10, 76, 40),
    ControlSpec{K::HotKey, "htkHotkey", {}, {54, 74, 110, 12}},
};

constexpr std::array kEasyType = {
    Group("fraType", "EasyType"),
    Radio("optNoType", "Don't use EasyType", 10, 14),
    Radio("optEasyType", "EasyType", 10, 27),
    Radio("optLinuxType", "Linux model of EasyType", 10, 40),
    Check("chkETInternal", "Complete internal commands", 22, 56, 268),
    Check("chkETAlias", "Complete aliases", 22, 68, 268),
    Check("chkETSysAlias", "Complete system aliases", 22, 80, 268),
    Check("chkETPath", "Complete folders and files", 22, 92, 268),
    Check("chkETPlugins", "Complete plugin strings", 22, 104, 268),
    Check("chkETHistory", "Complete from history", 22, 116, 268),
    Check("chkSpace", "Add space to alias name", 22, 128, 268),
    Check("chkCase", "Case sensitive", 10, 146),
    Check("chkEnableET", "Switch EasyType on with the hotkey", 10, 158),
    Check("chkAdvancedBackspace", "Advanced Backspace", 10, 170),
    Check("chkAdvancedSpace", "Advanced Space", 10, 182),
    Check("chkDeleteDuplicate", "Delete duplicates from the list", 10, 194),
};

constexpr std::array kExec = {
    Group("fraExec", "Exec"),
    Check("chkExecInternal", "Execute internal commands", 10, 14),
    Check("chkExecAlias", "Execute aliases", 10, 27),
    Check("chkExecUseDefaultAction", "... with default shell action", 22, 40, 268),
    Check("chkExecSysAlias", "Execute system aliases", 10, 53),
    Check("chkExecWWW", "Open URLs", 10, 66),
    Check("chkExecEMail", "Open e-mail addresses", 10, 79),
    Check("chkExecFolder", "Open folders", 10, 92),
    Check("chkExecFile", "Open files", 10, 105),
    Check("chkExecPlugins", "Execute plugin strings", 10, 118),
    Check("chkExecShell", "Pass all other lines to the command shell", 10, 131),
};

constexpr std::array kHistory = {
    Group("fraHistory", "History"),
    Radio("optNoSaveHistory", "Don't save history to file", 10, 14),
    Radio("optSaveHistory", "Save history to file:", 10, 27),
    Check("chkSaveInternal", "Internal commands", 22, 42, 128),
    Check("chkSaveInternalParam", "... with parameters", 22, 54, 128),
    Check("chkSaveAlias", "Aliases", 22, 66, 128),
    Check("chkSaveAliasParam", "... with parameters", 22, 78, 128),
    Check("chkSaveSysAlias", "System aliases", 22, 90, 128),
    Check("chkSaveSysAliasParam", "... with parameters", 22, 102, 128),
    Check("chkSaveWWW", "URLs", 22, 114, 128),
    Check("chkSaveEMail", "E-mail addresses", 154, 42, 140),
    Check("chkSaveFolder", "Folders", 154, 54, 140),
    Check("chkSavePlugins", "Plugin strings", 154, 66, 140),
    Check("chkSavePluginParam", "... with parameters", 154, 78, 140),
    Check("chkSaveShell", "Files and all other lines", 154, 90, 140),
    Check("chkSaveCommandLine", "Lines from the command line", 154, 102, 140),
    Check("chkSaveMessage", "Lines sent by other programs", 154, 114, 140),
    Check("chkInvertScroll", "Invert history scroll", 10, 132),
    Label("lblMaxHistory", "Maximum history size (0 means no limit):", 10, 150, 176),
    Spin("txtMaxHistory", "spnMaxHistory", 190, 148, 60),
    Button("btnClearHistory", "Clear 0 history lines", 10, 170, 160),
};

constexpr std::array kPathes = {
    Group("fraPathes", "Pathes"),
    Label("lblBrowser", "Browser:", 10, 14, 280),
    Edit("txtBrowser", 10, 24, 256),
    Button("btnBrowser", "...", 270, 23, 20),
    Label("lblFileManager", "File manager:", 10, 42, 280),
    Edit("txtFileManager", 10, 52, 256),
    Button("btnFileManager", "...", 270, 51, 20),
    Label("lblShell", "Command shell:", 10, 70, 280),
    Edit("txtShell", 10, 80, 256),
    Button("btnShell", "...", 270, 79, 20),
    Label("lblCmdParamClose", "Shell parameters for Enter:", 10, 98, 280),
    Edit("txtCmdParamClose", 10, 108, 140),
    Label("lblCmdParamNoclose", "Shell parameters for Shift+Enter:", 10, 126, 280),
    Edit("txtCmdParamNoclose", 10, 136, 140),
};

constexpr std::array kRegistry = {
    Group("fraRegistry", "Registry"),
    Radio("optNoAutorun", "Don't start with Windows", 10, 14),
    Radio("optAutostartLM", "Start with Windows for all users", 10, 27),
    Radio("optAutostartCU", "Start with Windows for the current user", 10, 40),
    Check("chkAddTo", "Add \"Add to Korvex...\" to the Explorer menu", 10, 58),
    Check("chkMultiUsers", "Multi-user configuration", 10, 74),
    Label("lblMultiUsers", "(takes effect when Korvex starts again)", 22, 86, 268),
};

constexpr std::array kLanguage = {
    Group("fraLanguage", "Language"),  Label("lblLanguage", "Language:", 10, 16, 60),
    Combo("boxLanguage", 74, 14, 150), Label("lblAuthor", "Author:", 10, 34, 60),
    Shown("txtAuthor", 74, 32, 216),   Label("lblVersion", "Version:", 10, 52, 60),
    Shown("txtVersion", 74, 50, 216),
};

constexpr std::array kUndo = {
    Group("fraUndo", "Undo"),
    Check("chkUseUndo", "Use undo", 10, 14),
};

constexpr std::array kSounds = {
    Group("fraSounds", "Sounds"),
    Check("chkEnableSounds", "&Enable sounds", 10, 14),
    ControlSpec{K::List, "lstSounds", {}, {10, 30, 280, 110}},
    Edit("txtSoundPath", 10, 146, 210),
    Button("btnBrowseSound", "Browse...", 226, 145, 64),
};

constexpr std::array kConfig = {
    Group("fraConfig", "Config"),
    Check("chkMoveTop", "Move executed alias to first position", 10, 14),
    Check("chkAutoSort", "Autosort config by alias name", 10, 27),
    Check("chkAutoReread", "Auto reread Config.ini every (in millisecs):", 10, 41, 196),
    Spin("txtAutoReread", "spnAutoReread", 210, 40, 60),
    Check("chkRereadHotKey", "Reread Config.ini on hotkey", 10, 55),
    Check("chkCreateOldFile", "Keep removed dead aliases in a file", 10, 72),
    Check("chkConfirm", "Confirm replacing and removing dead aliases", 10, 85),
    Check("chkSearchFileCDA", "Search the fixed disks for moved files", 10, 98),
    Check("chkSearchPluginsCDA", "Aliases of loaded plugins are alive", 10, 111),
    Check("chkStartCDA", "Check dead aliases on start", 10, 124),
    Button("btnCheckDeadAliases", "Check dead aliases!", 10, 142, 136),
    Button("btnBackAllDA", "Get back all dead aliases", 154, 142, 136),
    ControlSpec{K::Value, "lblChecking", {}, {10, 162, 280, 8}},
    ControlSpec{K::Progress, "pbrCheckDA", {}, {10, 174, 280, 10}},
};

constexpr std::array kEditConfig = {
    Group("fraEditor", "Edit Config"),
};

constexpr std::array kPlugins = {
    Group("fraPlugins", "Plugins"),
    ControlSpec{K::List, "lstPluginList", {}, {10, 14, 90, 168}},
    ControlSpec{K::Arrows, "spnSortPlugins", {}, {104, 14, 12, 24}},
    ControlSpec{K::Value, "lblPluginStatus", {}, {122, 14, 168, 8}},
    Label("lblPluginName", "Name:", 122, 30, 50),
    Shown("txtPluginName", 174, 28, 116),
    Label("lblPluginVersion", "Version:", 122, 44, 50),
    Shown("txtPluginVersion", 174, 42, 116),
    Label("lblPluginAuthor", "Author:", 122, 58, 50),
    Shown("txtPluginAuthor", 174, 56, 116),
    Label("lblPluginCopyright", "Copyright:", 122, 72, 50),
    Shown("txtPluginCopyright", 174, 70, 116),
    Label("lblPluginHomepage", "Home page:", 122, 86, 50),
    Shown("txtPluginHomepage", 174, 84, 116),
    Label("lblPluginDescription", "Description:", 122, 100, 50),
    ControlSpec{K::Memo, "txtPluginDescription", {}, {174, 98, 116, 30}},
    Label("lblPluginPath", "Path:", 122, 134, 50),
    Shown("txtPluginPath", 174, 132, 116),
    ControlSpec{K::List, "lstPluginAliases", {}, {122, 148, 168, 34}},
    Check("chkLoadingPlugin", "Load plugin on Korvex start", 10, 188),
    Check("chkSaveHistoryPlugin", "Save history of this plugin", 10, 201),
    Button("btnPluginAdd", "&Add plugin...", 10, 218, 84),
    Button("btnPluginDelete", "&Delete plugin", 98, 218, 84),
    Button("btnLoadPlugin", "Load plugin", 206, 218, 84),
    Button("btnUnloadPlugin", "Unload plugin", 206, 218, 84),
};

#undef KVX_COLOR_ROW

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
    {"settingseditconfig", "fraEditor", kEditConfig},
    {"settingsplugins", "fraPlugins", kPlugins},
}};

// The frame: the page list on the left, the three buttons under the page area.
constexpr std::array kFrame = {
    ControlSpec{K::List, "lstSettings", {}, {6, 6, 92, kPageArea.h}},
    Button("btnOK", "OK", 242, 252, 50),
    Button("btnCancel", "Cancel", 298, 252, 50),
    Button("btnApply", "Apply", 354, 252, 50),
};

}  // namespace

std::span<const PageSpec> SettingsPages() {
  return kPages;
}

std::span<const ControlSpec> SettingsFrameControls() {
  return kFrame;
}

const ControlSpec* FindSettingsControl(std::string_view name) {
  for (const ControlSpec& c : kFrame) {
    if (c.name == name) return &c;
  }
  for (const PageSpec& page : kPages) {
    for (const ControlSpec& c : page.controls) {
      if (c.name == name || (!c.partner.empty() && c.partner == name)) return &c;
    }
  }
  return nullptr;
}

int PageOfControl(std::string_view name) {
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    for (const ControlSpec& c : kPages[i].controls) {
      if (c.name == name || (!c.partner.empty() && c.partner == name)) return static_cast<int>(i);
    }
  }
  return -1;
}

int SettingsControlId(std::string_view name) {
  if (name == "btnOK") return 1;
  if (name == "btnCancel") return 2;
  int id = 1000;
  auto match = [&](const ControlSpec& c) {
    if (c.name == name) return id;
    if (!c.partner.empty() && c.partner == name) return id + 1;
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

bool SharePlaceOnPurpose(std::string_view a, std::string_view b) {
  // "Load plugin" and "Unload plugin" take turns in one place.
  return (a == "btnLoadPlugin" && b == "btnUnloadPlugin") ||
         (a == "btnUnloadPlugin" && b == "btnLoadPlugin");
}

std::string SettingsPageHelpTopic(int page) {
  constexpr std::string_view kPrefix = "settings";
  std::string_view key = kPages[static_cast<std::size_t>(page) % kPages.size()].entryKey;
  if (key.starts_with(kPrefix)) key.remove_prefix(kPrefix.size());
  return "settings.html#" + std::string(key);
}

}  // namespace kvx
