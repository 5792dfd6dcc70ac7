// The console: the launcher's one-line, borderless, always-on-top window with its tray icon. It
// turns window messages into calls on the command core and carries out what the core asks of it.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/OutsideLines.h"
#include "console/Startup.h"
#include "core/CoreContext.h"
#include "core/DispatchHost.h"
#include "dialogs/AliasEditorModel.h"
#include "easytype/TypingModel.h"
#include "easytype/frmHintUnit.h"
#include "easytype/frmTypeDownDropUnit.h"
#include "platform/win32/SolidBrush.h"
#include "platform/win32/TrayIcon.h"
#include "platform/win32/Win32Window.h"
#include "plugins/Plugins.h"

namespace kvx {

class Platform;
class TfrmAbout;
class TfrmSettings;

inline constexpr int kHotKeyId = 666;

class TfrmKVXConsole final : public Win32Window, public DispatchHost, public PluginEffects {
 public:
  TfrmKVXConsole(Platform& platform, CoreContext& core, PluginHost& plugins, DataPaths paths);
  ~TfrmKVXConsole() override;

  bool Create(HINSTANCE instance, UINT openMessageId);

  // Geometry, colours, transparency, font, alignment, tray icon, hotkey, priority, texts.
  void ApplySettings();
  void ShowConsole();
  void HideConsole();
  // A balloon tip when Show/Balloon is on and the tray icon is there, else a message box.
  void ShowMessage(const std::string& text);
  // A balloon tip on the tray icon for `milliseconds`; nothing when Show/Balloon is off. False
  // when no tip could be shown. `icon` is one of the NIIF_ kinds.
  bool ShowBalloon(const std::string& title, const std::string& text, DWORD icon, int milliseconds);
  // Creates the about box on first use, shows it and hides the console.
  void ShowAbout();
  // The settings dialog's console side: where it is to open, the pending add text of the alias
  // editor, and hiding the console.
  enum class SettingsPage { First, EditConfig };
  void OpenSettingsDialog(SettingsPage page, std::size_t aliasPosition = 0,
                          const std::string& addText = {});
  // A line from the command line or a second start: "--add=", "--exec=" or a plain line.
  // At start-up the line runs at once; otherwise it waits for the running dispatch to end.
  void HandOverArgumentLine(const std::string& line, bool now = false);
  // Reloads settings, aliases, history and system aliases, as "/reread" does.
  void Reread();

  // DispatchHost and PluginEffects.
  void PrepareConsole() override;
  void RunInternalCommand(InternalCommand command, const std::string& parameters) override;
  bool OfferToPlugins(const std::string& line, bool throughAlias) override;
  std::size_t CountPluginStrings(std::string_view action) override;
  void ReplaceConsoleText(const std::string& text, int selStart, int selLength) override;
  void RecordPluginLine(const std::string& line) override;
  void PlayPluginSound() override;

 private:
  static LRESULT CALLBACK EditThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  LRESULT OnEditMessage(UINT msg, WPARAM wp, LPARAM lp);
  bool OnEditKeyDown(WPARAM key);
  void OnEditKeyUp(WPARAM key);
  void OnCommand(int id);
  void OnActivateApp(bool active);
  void OnTimer(UINT_PTR id);
  void OnWindowPosChanging(WINDOWPOS* pos);
  // Older (or Newer) through the history, as the arrow keys and the wheel step.
  void StepHistory(bool older);
  void DeleteThisString();
  void OpenAliasFolder();
  void ToggleEasyType();
  void OnCopyData(const COPYDATASTRUCT* data);
  void ShowTrayMenu(bool fromTray);
  void RunShutdown();

  // One line through the dispatcher, with the flags of where it came from.
  void DispatchLine(const std::string& line, LineOrigin origin);

  std::string Text(const char* key) const;
  std::string EditText() const;
  void SetEditText(const std::string& text, int selStart, int selLength);
  void UpdateTrayIcon();
  // Steps 2 to 4 of showing: size, place, and the input field inside the frame.
  void PlaceConsole();
  // The console's three colours from the active colour set, and a redrawn frame.
  void ApplyColors();
  void CreateEdit(LONG_PTR alignment);
  // "Korvex.ico" beside the program, else the built-in picture for this system.
  HICON LoadTrayPicture(HINSTANCE instance) const;
  // The texts read by ApplySettings, put on the windows that exist.
  void ApplyTexts();
  void SelectEnglishLayout();
  LineState EditState() const;
  // Applies what EasyType answered; false when the character must not reach the edit control.
  bool ApplyTyping(const TypingReaction& reaction);
  void RegisterConsoleHotKey();
  // Alt+Down and Ctrl+Down: the dropdown list and the hint; false for any other Down.
  bool OnPopupKey(UINT msg, LPARAM lp);
  // After the input field has handled a message: an empty line has nothing to hint at.
  void AfterEditMessage(UINT msg);
  // Colours, see-through and font of the dropdown and the hint, from the settings.
  void ApplyPopups();

  Platform& platform_;
  CoreContext& core_;
  PluginHost& plugins_;
  DataPaths paths_;
  HWND edit_ = nullptr;
  HINSTANCE instance_ = nullptr;
  WNDPROC editDefault_ = nullptr;
  LONG_PTR editAlignment_ = -1;
  UINT openMessageId_ = 0;
  HFONT font_ = nullptr;
  SolidBrush backBrush_;
  SolidBrush borderBrush_;
  HICON trayPicture_ = nullptr;
  TrayIcon tray_;
  bool hotKeyRegistered_ = false;
  bool hotKeyFailed_ = false;
  bool created_ = false;
  bool moveMode_ = false;
  int autoHideInterval_ = 0;
  std::unique_ptr<TfrmAbout> about_;
  // The settings dialog while it is open; freed once its window is gone.
  std::unique_ptr<TfrmSettings> settings_;
  // Where the alias editor opens, kept while the dialog comes and goes.
  AliasEditorStart editorStart_;
  OutsideLines outside_;
  std::vector<std::string> commandNames_;
  TypingModel typing_;
  TfrmHint hint_;
  TfrmTypeDropDown dropDown_;
};

}  // namespace kvx
