// The one settings object and its groups. Each setting is declared once, in the lists below
// (type, key, default); the group fields, load and save all come from those lists.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/TextFile.h"
#include "base/UnreadFile.h"
#include "settings/IniFile.h"
#include "settings/SystemAliasList.h"

namespace kvx {

class Platform;

// X(type, Key, default). `nt` is true on the Windows NT family during load.
#define KVX_SETTINGS_SHOW(X)          \
  X(bool, ShowConsoleOnStart, true)   \
  X(bool, HideConsole, true)          \
  X(bool, TriggerShow, false)         \
  X(bool, CenterScreenX, true)        \
  X(bool, CenterScreenY, true)        \
  X(int, ConsoleX, 0)                 \
  X(int, ConsoleY, 0)                 \
  X(int, ConsoleHeight, 19)           \
  X(int, ConsoleWidth, 50)            \
  X(bool, ConsoleWidthPercent, true)  \
  X(int, Transparent, 180)            \
  X(bool, DestroyForm, false)         \
  X(int, BorderSize, 1)               \
  X(bool, TrayIcon, true)             \
  X(bool, AutoHide, false)            \
  X(int, AutoHideValue, 1)            \
  X(int, Priority, 1)                 \
  X(bool, Balloon, true)              \
  X(bool, PutMouseIntoConsole, false) \
  X(int, Monitor, 0)

#define KVX_SETTINGS_HINT(X)  \
  X(bool, ShowHint, true)     \
  X(int, Transparent, 255)    \
  X(bool, DestroyForm, false) \
  X(int, BorderSize, 1)

#define KVX_SETTINGS_DROPDOWN(X) \
  X(int, LineNum, 10)            \
  X(int, Transparent, 180)       \
  X(bool, DestroyForm, false)    \
  X(int, BorderSize, 1)

#define KVX_SETTINGS_HOTKEY(X) \
  X(int, Key, 145)             \
  X(bool, WinKey, false)       \
  X(bool, CtrlKey, false)      \
  X(bool, AltKey, false)       \
  X(bool, ShiftKey, false)

#define KVX_SETTINGS_FONT(X)          \
  X(std::string, Name, "Courier New") \
  X(int, Size, 11)                    \
  X(bool, AutoSize, true)             \
  X(bool, Bold, true)                 \
  X(bool, Italic, false)              \
  X(bool, StrikeOut, false)           \
  X(bool, UnderLine, false)           \
  X(int, Alignment, 0)                \
  X(bool, ApplyEnglish, false)        \
  X(bool, LockEnglish, false)

#define KVX_SETTINGS_TYPE(X)       \
  X(int, EasyType, 1)              \
  X(bool, Internal, true)          \
  X(bool, Alias, true)             \
  X(bool, SysAlias, true)          \
  X(bool, Path, true)              \
  X(bool, Plugins, true)           \
  X(bool, History, true)           \
  X(bool, Case, false)             \
  X(bool, Space, false)            \
  X(bool, EnableET, true)          \
  X(bool, AdvancedBackspace, true) \
  X(bool, AdvancedSpace, true)     \
  X(bool, DeleteDuplicates, false) \
  X(bool, OtherMatches, true)

#define KVX_SETTINGS_EXEC(X) \
  X(bool, Internal, true)    \
  X(bool, Alias, true)       \
  X(bool, SysAlias, true)    \
  X(bool, WWW, true)         \
  X(bool, EMail, true)       \
  X(bool, Folder, true)      \
  X(bool, File, true)        \
  X(bool, Plugins, true)     \
  X(bool, Shell, true)       \
  X(bool, DefaultAction, false)

#define KVX_SETTINGS_PATH(X)                                                        \
  X(std::string, Browser, "\"c:\\Program Files\\Internet Explorer\\IEXPLORE.EXE\"") \
  X(std::string, FileManager, "explorer.exe")                                       \
  X(std::string, Shell, nt ? "cmd.exe" : "command.com")                             \
  X(std::string, ShellClose, "/c %s")                                               \
  X(std::string, ShellNoClose, "/k %s")

#define KVX_SETTINGS_HISTORY(X)    \
  X(bool, SaveHistory, true)       \
  X(bool, SaveInternal, false)     \
  X(bool, SaveParamInternal, true) \
  X(bool, SaveAlias, false)        \
  X(bool, SaveParamAlias, true)    \
  X(bool, SaveSysAlias, false)     \
  X(bool, SaveSysParamAlias, true) \
  X(bool, SaveWWW, true)           \
  X(bool, SaveEMail, true)         \
  X(bool, SavePath, false)         \
  X(bool, SavePlugins, true)       \
  X(bool, SaveParamPlugins, true)  \
  X(bool, SaveUnknown, true)       \
  X(bool, SaveCommandLine, false)  \
  X(bool, SaveMessage, false)      \
  X(int, MaxHistory, 0)            \
  X(bool, InvertScroll, false)

#define KVX_SETTINGS_LANGUAGE(X) X(std::string, Language, "English")

#define KVX_SETTINGS_UNDO(X) X(bool, UseUndo, true)

#define KVX_SETTINGS_SOUND(X)         \
  X(bool, EnableSounds, false)        \
  X(std::string, ExecuteInternal, "") \
  X(std::string, ExecuteAlias, "")    \
  X(std::string, ExecuteSysAlias, "") \
  X(std::string, ExecuteURL, "")      \
  X(std::string, ExecuteEMail, "")    \
  X(std::string, ExecuteFolder, "")   \
  X(std::string, ExecuteFile, "")     \
  X(std::string, ExecutePlugin, "")   \
  X(std::string, ExecuteAllOther, "")

#define KVX_SETTINGS_CONFIG(X)     \
  X(bool, MoveTop, true)           \
  X(bool, AutoSort, false)         \
  X(bool, AutoReread, false)       \
  X(int, AutoRereadValue, 1000)    \
  X(bool, RereadHotKey, false)     \
  X(bool, CDA_CreateOldFile, true) \
  X(bool, CDA_Confirmation, false) \
  X(bool, CDA_SearchFile, false)   \
  X(bool, CDA_SearchPlugins, true) \
  X(bool, CDA_Startup, true)

#define KVX_SETTINGS_COORDINATES(X) \
  X(int, SettingsX, 100)            \
  X(int, SettingsY, 100)

// The nine colours of a set, in the order they are written: base name, set 0 default, sets 1 and
// 2 default. Colours hold red in the low byte.
#define KVX_SETTINGS_COLOR(X)           \
  X(BackColor, 65280, 5832704)          \
  X(FontColor, 0, 16777088)             \
  X(BorderColor, 255, 12615680)         \
  X(HintTextColor, 65280, 16777088)     \
  X(HintColor, 0, 5832704)              \
  X(HintBorderColor, 255, 12615680)     \
  X(DropDownTextColor, 65280, 16777088) \
  X(DropDownColor, 0, 5832704)          \
  X(DropDownBorderColor, 255, 12615680)

#define KVX_FIELD(type, name, def) type name{};
#define KVX_COLOR_FIELD(name, def0, def12) int name{};

struct TSettingsShow {
  KVX_SETTINGS_SHOW(KVX_FIELD)
};
struct TSettingsHint {
  KVX_SETTINGS_HINT(KVX_FIELD)
};
struct TSettingsDownDrop {
  KVX_SETTINGS_DROPDOWN(KVX_FIELD)
};
struct TSettingsColor {
  KVX_SETTINGS_COLOR(KVX_COLOR_FIELD)
};
struct TSettingsHotkey {
  KVX_SETTINGS_HOTKEY(KVX_FIELD)
};
struct TSettingsFont {
  KVX_SETTINGS_FONT(KVX_FIELD)
};
struct TSettingsType {
  KVX_SETTINGS_TYPE(KVX_FIELD)
};
struct TSettingsExec {
  KVX_SETTINGS_EXEC(KVX_FIELD)
};
struct TSettingsHistory {
  KVX_SETTINGS_HISTORY(KVX_FIELD)
};
struct TSettingsPath {
  KVX_SETTINGS_PATH(KVX_FIELD)
};
struct TSettingsUndo {
  KVX_SETTINGS_UNDO(KVX_FIELD)
};
struct TSettingsConfig {
  KVX_SETTINGS_CONFIG(KVX_FIELD)
};
struct TSettingsCoordinates {
  KVX_SETTINGS_COORDINATES(KVX_FIELD)
};

struct TSettingsLanguage {
  KVX_SETTINGS_LANGUAGE(KVX_FIELD)
  std::vector<std::string> Lines;  // the loaded language file
};

struct TSettingsSound {
  KVX_SETTINGS_SOUND(KVX_FIELD)
};

// Held in the registry, never in the settings file.
struct TSettingsRegistry {
  bool ShellMenu{};
  int Autostart{};
  bool MultiUsers{};
  bool MultiUsersWritable{};
  int AutostartRights{};
  bool ShellMenuWritable{};
};

#undef KVX_FIELD
#undef KVX_COLOR_FIELD

class TSettings {
 public:
  TSettingsShow Show;
  TSettingsHint Hint;
  TSettingsDownDrop DropDown;
  std::array<TSettingsColor, 3> Colors;
  TSettingsHotkey HotKey;
  TSettingsFont Font;
  TSettingsType Type;
  TSettingsExec Exec;
  TSettingsHistory History;
  TSettingsPath Path;
  TSettingsRegistry Registry;
  TSettingsLanguage Language;
  TSettingsUndo Undo;
  TSettingsSound Sound;
  TSettingsConfig Config;
  TSettingsCoordinates Coordinates;
  TSystemAlias SystemAliases;
  std::string FileName;

  void SetFileName(std::string path) { FileName = std::move(path); }

  // Every group from the file except Registry, the language lines and SystemAliases. A missing
  // file gives every default. False when the file exists but cannot be read: the settings keep
  // the values they hold, the defaults when they held none yet; `error` names the file and the
  // reason the first time, and stays empty while the file goes on failing.
  bool Load(Platform& platform, std::string& error);
  // Writes every group into the file, keeping its other sections and keys. A file whose last
  // read failed is read first (the settings take its values), and is not written while it
  // cannot be read; `error` then says so once, as Load does.
  bool Save(Platform& platform, std::string& error);

  // The same rules over an INI file already in memory; `nt` picks the Path/Shell default.
  void LoadFrom(const IniFile& ini, bool nt);
  void SaveTo(IniFile& ini) const;

  // Colour set 0 with EasyType off, 1 for EasyType, 2 for the Linux model.
  const TSettingsColor& ActiveColors() const;

 private:
  // Takes the values of the file read or written, and remembers them.
  void Agree(IniFile&& file, bool nt);

  UnreadFile file_;
  TextForm form_;
  // The file as it was last read or written, with the values in the form a save writes them.
  IniFile agreed_;
  bool hasValues_ = false;  // LoadFrom has run: the fields hold settings, not zeros
};

}  // namespace kvx
