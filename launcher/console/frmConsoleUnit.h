// The console: the launcher's one-line, borderless, always-on-top window with its tray icon. It
// turns window messages into calls on the console's models and command table (ConsoleCommands)
// and carries out what they ask of the window (ConsoleView).
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleCommands.h"
#include "console/ConsoleEdit.h"
#include "console/ConsoleModel.h"
#include "console/ConsoleView.h"
#include "console/Startup.h"
#include "core/CoreContext.h"
#include "easytype/TypingModel.h"
#include "easytype/frmHintUnit.h"
#include "easytype/frmTypeDownDropUnit.h"
#include "platform/win32/OwnedHandles.h"
#include "platform/win32/SolidBrush.h"
#include "platform/win32/TrayIcon.h"
#include "platform/win32/Win32Window.h"
#include "plugins/Plugins.h"

namespace kvx {

class Platform;
class TfrmAbout;
class TfrmSettings;

inline constexpr int kHotKeyId = 666;

class TfrmKVXConsole final : public Win32Window, public ConsoleView, public ConsoleEdit::Owner {
 public:
  using SettingsPage = kvx::SettingsPage;

  TfrmKVXConsole(Platform& platform, CoreContext& core, PluginHost& plugins, DataPaths paths);
  ~TfrmKVXConsole() override;

  bool Create(HINSTANCE instance, UINT openMessageId);
  // What the plug-ins ask of the console.
  PluginEffects& PluginSide() { return commands_; }

  // Geometry, colours, transparency, font, alignment, tray icon, hotkey, priority, texts.
  void ApplySettings() override;
  void ShowConsole() override;
  void HideConsole() override;
  // A balloon tip when Show/Balloon is on and the tray icon is there, else a message box.
  void ShowMessage(const std::string& text);
  // The same, once the program's loop next reads its messages.
  void ShowMessageLater(std::string text);
  // A balloon tip on the tray icon for `milliseconds`; nothing when Show/Balloon is off. False
  // when no tip could be shown. `icon` is one of the NIIF_ kinds.
  bool ShowBalloon(const std::string& title, const std::string& text, DWORD icon, int milliseconds);
  // Creates the about box on first use, shows it and hides the console.
  void ShowAbout() override;
  // The one entry to the settings dialog, for its menu items, "/settings", "/config" and
  // "--add=": where it is to open, where its alias editor starts, the text the editor makes a new
  // alias of; the console makes way for it.
  void OpenSettingsDialog(SettingsPage page, std::size_t aliasPosition = 0,
                          const std::string& addText = {}) override;
  // A line from the command line or a second start: "--add=", "--exec=" or a plain line.
  // At start-up the line runs at once; otherwise it waits for the running dispatch to end.
  void HandOverArgumentLine(const std::string& line, bool now = false);
  // Settings, aliases and history read from their files, as at start-up.
  void ReadDataFiles();
  // The start-up's dead alias work: every dead alias brought back, then the check started, which
  // the console's loop steps.
  void CheckDeadAliasesAtStart();
  // Nothing waits in the message queue: what follows a keystroke's line (its hint) is done now.
  void OnIdle();

 private:
  // ConsoleView.
  LineState Line() override;
  void SetLine(const std::string& text, std::size_t caret, std::size_t selLength) override;
  void Edit(EditAction action) override;
  void HideHint() override;
  void RefreshHint() override;
  void ApplyColors() override;
  void ShowInfo(const std::string& text) override;
  void Close() override;
  void WakeLines() override;
  void PostCheckStep() override;
  DeadAliasAnswer AskDeadAliasQuestion(const std::string& question) override;
  void ShowDeadAliasProgress(const DeadAliasProgress& progress,
                             const std::optional<std::string>& balloon) override;
  void DeadAliasCheckEnded(const DeadAliasCheckResult& result, bool fromDialog) override;
  void DeadAliasQuestionAnswered() override;

  // The window and its input field.
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  LRESULT OnEditMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void AfterEditMessage(UINT msg) override;
  bool OnEditKeyDown(WPARAM key);
  void OnEditKeyUp(WPARAM key);
  // Down, Up, Esc and Enter while the list of other matches is shown: its keys; false for the
  // console's own.
  bool OnSuggestionKey(WPARAM key, const HeldModifiers& held);
  // Alt+Down and Ctrl+Down: the dropdown list and the hint; false for any other Down.
  bool OnPopupKey(UINT msg, LPARAM lp);
  LRESULT OnEditChar(WPARAM character, UINT msg, LPARAM lp);
  void OnActivateApp(bool active);
  void StopAutoHide();
  void OnTimer(UINT_PTR id);
  void OnWindowPosChanging(WINDOWPOS* pos);
  // The monitors changed (one came or went, a resolution or the taskbar changed): a shown console
  // that is now out of sight comes back inside the nearest monitor.
  void OnDisplayChange();
  void OnCopyData(const COPYDATASTRUCT* data);
  void ShowTrayMenu(bool fromTray);
  void RunShutdown();

  std::string Text(const char* key) const;
  void UpdateTrayIcon();
  // Steps 2 to 4 of showing: size, place, and the input field inside the frame.
  void PlaceConsole();
  // Whether a visible window of another owner lies above the console in the Z order.
  bool CoveredByAnotherWindow() const;
  void ApplyFont();
  // "Korvex.ico" beside the program, else the built-in picture for this system.
  HICON LoadTrayPicture(HINSTANCE instance) const;
  // The texts read by ApplySettings, put on the windows that exist.
  void ApplyTexts();
  void SelectEnglishLayout();
  // Applies what EasyType answered; false when the character must not reach the edit control.
  bool ApplyTyping(const TypingReaction& reaction);
  // A completion pass is owed for the character being typed: it runs when the message posted
  // for it arrives, after the edit control's handling of the character, or before the field's
  // next key or click when that comes first. Showing or hiding the console drops it.
  void OwePass();
  void RunOwedPass();
  void RegisterConsoleHotKey();
  // Colours, see-through and font of the dropdown and the hint, from the settings.
  void ApplyPopups();
  HeldModifiers Held() const;

  Platform& platform_;
  CoreContext& core_;
  HINSTANCE instance_ = nullptr;
  UINT openMessageId_ = 0;
  // The first half of a surrogate pair typed, waiting for its second.
  wchar_t highHalf_ = 0;
  // An input method is composing text in the field.
  bool composing_ = false;
  OwnedFont font_;
  SolidBrush backBrush_;
  SolidBrush borderBrush_;
  OwnedIcon trayPicture_;
  TrayIcon tray_;
  bool hotKeyRegistered_ = false;
  bool hotKeyFailed_ = false;
  std::deque<std::string> laterMessages_;
  bool registryRightsProbed_ = false;
  bool created_ = false;
  bool moveMode_ = false;
  bool passOwed_ = false;
  bool passPosted_ = false;  // the message that runs it is on its way
  // Where the console was last placed, and what a key release stores while it stays there; none
  // when it was put there because its own place was out of sight, which the user's setting keeps.
  ScreenPoint placedAt_;
  std::optional<ScreenPoint> placedStore_;
  int autoHideInterval_ = 0;
  bool autoHideRunning_ = false;
  std::unique_ptr<TfrmAbout> about_;
  // The settings dialog while it is open; freed by the program's loop once its window is gone,
  // never from a message that its own code may be below on the stack of (a box it shows lets
  // messages through).
  std::unique_ptr<TfrmSettings> settings_;
  std::vector<std::unique_ptr<TfrmSettings>> closedSettings_;
  std::vector<std::string> commandNames_;
  ConsoleEdit edit_;
  TypingModel typing_;
  TfrmHint hint_;
  TfrmTypeDropDown dropDown_;
  ConsoleCommands commands_;
};

}  // namespace kvx
