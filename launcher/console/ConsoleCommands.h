// The console's commands, in one table that the menu, the shortcuts and the internal commands
// all run through (each row its menu entry, shortcut key, internal command and handler), and the
// console's side of dispatch: what the dispatcher and the plug-ins ask of the console. Portable:
// the window is reached through ConsoleView.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/ConsoleModel.h"
#include "console/ConsoleView.h"
#include "console/OutsideLines.h"
#include "console/Startup.h"
#include "core/DeadAliases.h"
#include "core/DispatchHost.h"
#include "dialogs/AliasEditorModel.h"
#include "plugins/Plugins.h"

namespace kvx {

struct CoreContext;
class TSettings;
class TypingModel;

class ConsoleCommands final : public DispatchHost, public PluginEffects {
 public:
  // One row of the command table: a menu item, a separator of the menu, or a command that is
  // only typed. Menu rows stand in the menu's order.
  enum class RowKind { MenuItem, Separator, TypedOnly };
  struct Row {
    RowKind kind;
    ConsoleMenuId id = kMenuNone;          // MenuItem: the item and its WM_COMMAND id
    std::string_view name;                 // MenuItem, Separator: the name its texts address
    std::string_view key;                  // MenuItem: the interface text of its caption
    ConsoleShortcut shortcut = {};         // MenuItem: works whether or not the item shows
    bool inConsole = false;                // shown in the menu opened from the input field
    bool inTray = false;                   // shown in the menu opened from the tray icon
    std::optional<InternalCommand> typed;  // the internal command that runs it too
    void (ConsoleCommands::*run)(const std::string& parameters) = nullptr;
  };
  static std::span<const Row> Table();

  ConsoleCommands(CoreContext& core, PluginHost& plugins, TypingModel& typing, ConsoleView& view,
                  DataPaths paths);
  ~ConsoleCommands() override;
  ConsoleCommands(const ConsoleCommands&) = delete;
  ConsoleCommands& operator=(const ConsoleCommands&) = delete;

  // A menu item, or the shortcut of one.
  void Run(ConsoleMenuId item);

  // A line from the command line or a second start: "--add=", "--exec=" or a plain line. At
  // start-up (`now`) the line runs at once; otherwise it waits for the running dispatch to end.
  void HandOverArgumentLine(const std::string& line, bool now = false);
  // Typed lines and lines from outside, through the dispatcher one at a time.
  OutsideLines& Lines() { return lines_; }
  PluginHost& Plugins() { return plugins_; }
  const DataPaths& Paths() const { return paths_; }

  // Settings, aliases and history read from their files, the system aliases taken anew when
  // next looked at; a settings file that cannot be read is said.
  void ReadDataFiles();
  // The data files read again and the settings applied.
  void Reread();
  // The alias file and the system aliases read again.
  void ReloadAliases();
  // What showing the console does beyond the window: the aliases read again when asked,
  // EasyType switched on when asked, the history cursor past the newest entry, Shift mode off.
  void OnShown();
  // The end of the session: settings, aliases, history and the plug-in list written, each
  // failure shown; the plug-ins unloaded.
  void SaveAndUnload();
  // The same files written but the alias file, the plug-ins left loaded: for a session that ends
  // while the dead alias check's question is open, when the alias file and the dead alias file
  // still agree.
  void SaveAllButAliases();

  // The dead alias check: at most one, stepped by the console's own loop, its progress shown and
  // its question asked through the view.
  // At start-up with Config/CDA_Startup on: every dead alias brought back, then the check.
  void CheckDeadAliasesAtStart();
  // Starts the check unless one runs: from the settings dialog (`fromDialog`) or at start-up. Its
  // first step is taken at once, each next one by the message the view posts after a step.
  bool StartDeadAliasCheck(bool fromDialog);
  // The posted message: the check's question when it asks, and a step.
  void StepDeadAliasCheck();
  bool DeadAliasCheckRunning() const { return check_ != nullptr; }
  // The settings dialog closes: a check it started ends at its next step.
  void CancelDialogsCheck();
  // The program is to end: a running check ends now, what it did written down. False when it
  // cannot end yet, its step being below on the stack (its question is open, or a message box of
  // its step): the check ends once the step has, and the console is closed then (ConsoleView).
  bool EndDeadAliasCheck();
  // A question of the check is open now.
  bool DeadAliasQuestionOpen() const { return asking_; }
  // Older (or newer) through the history, as the arrow keys and the wheel step.
  void StepHistory(bool older);

  // DispatchHost.
  void PrepareConsole() override;
  void RunInternalCommand(InternalCommand command, const std::string& parameters) override;
  bool OfferToPlugins(const std::string& line, bool throughAlias) override;
  std::size_t CountPluginStrings(std::string_view action) override;
  // PluginEffects.
  void ReplaceConsoleText(const std::string& text, int selStart, int selLength) override;
  void RecordPluginLine(const std::string& line) override;
  void PlayPluginSound() override;

 private:
  void DispatchLine(const std::string& line, LineOrigin origin);
  void SaveOwedHistory();
  // After a step: the progress shown, then the next step asked for, or the check's end.
  void AfterCheckStep(DeadAliasStep step);
  void EndCheck();

  void ShowConsole(const std::string&);
  void HideConsole(const std::string&);
  void Cut(const std::string&);
  void Copy(const std::string&);
  void Paste(const std::string&);
  void Clear(const std::string&);
  void SelectAll(const std::string&);
  void Undo(const std::string&);
  void NewAlias(const std::string&);
  void DeleteString(const std::string&);
  void OpenAliasFolder(const std::string&);
  void RereadConfigs(const std::string&);
  void ToggleEasyType(const std::string&);
  void Settings(const std::string&);
  void ConfigEditor(const std::string&);
  void ConfigEditorKept(const std::string&);
  void Help(const std::string&);
  void About(const std::string&);
  void Exit(const std::string&);
  void HomeDir(const std::string&);
  void IniDir(const std::string&);
  void IniFiles(const std::string&);
  void LoadPlugin(const std::string& name);
  void UnloadPlugin(const std::string& name);

  CoreContext& core_;
  PluginHost& plugins_;
  TypingModel& typing_;
  ConsoleView& view_;
  DataPaths paths_;
  OutsideLines lines_;
  // Where the alias editor opens, kept while the dialog comes and goes.
  AliasEditorStart editorStart_;
  std::unique_ptr<DeadAliasCheck> check_;
  bool checkFromDialog_ = false;
  // A step of the check is on the stack (taken, or its question open), and an end of the program
  // was asked for meanwhile.
  bool stepping_ = false;
  bool asking_ = false;
  bool endAsked_ = false;
  // A line added to the history while lines run: written when the last of them has ended.
  bool historyOwed_ = false;
};

// The menu's rows, items and separators, in its order.
std::span<const ConsoleCommands::Row> ConsoleMenuItems();
// Whether a menu row shows in the menu opened from the tray icon or from the input field.
// "Undo" shows only while undo is in use.
bool MenuItemShown(const ConsoleCommands::Row& item, bool fromTray, const TSettings& settings);
// The item a key runs: a Ctrl shortcut with Ctrl alone held, F1 and Esc with or without it.
std::optional<ConsoleMenuId> ShortcutItem(int key, const HeldModifiers& held);
// The console's interface texts: its title, then each menu item's caption, in menu order.
std::span<const TextTarget> ConsoleTextTargets();

}  // namespace kvx
