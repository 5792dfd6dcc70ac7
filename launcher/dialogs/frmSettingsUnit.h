// The settings dialog: a page list, eighteen pages built from the tables of SettingsPages, and
// OK, Cancel and Apply. Its controls mirror the portable form model of SettingsFieldMap; this
// window only creates them, copies values between them and the model, and opens the pickers.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/DeadAliases.h"
#include "dialogs/EditConfigPage.h"
#include "dialogs/PluginPageActions.h"
#include "platform/win32/OwnedHandles.h"
#include "platform/win32/Widgets.h"
#include "platform/win32/Win32Window.h"
#include "settings/SettingsFieldMap.h"
#include "settings/SettingsPages.h"

namespace kvx {

struct CoreContext;
class PluginHost;

class TfrmSettings final : public Win32Window {
 public:
  // What the dialog reaches outside itself.
  struct Host {
    CoreContext* core = nullptr;
    PluginHost* plugins = nullptr;
    std::string pluginListPath;
    std::string deadAliasPath;
    // Applies the settings to the running program (and the texts to this dialog).
    std::function<void()> applySettings;
    // A message as the console shows them: a balloon tip or a message box.
    std::function<void(const std::string&)> showMessage;
    // The window is gone; the owner frees the dialog later, from its loop: the dialog's own code
    // may be below on the stack now.
    std::function<void()> closed;
    // A tray balloon for that many milliseconds when Show/Balloon is on; nothing otherwise.
    std::function<void(const std::string&, int)> showBalloon;
    // The dead alias check, which the console owns and steps: started (the alias list holds the
    // editor's copy by then); the dialog closes, which ends a check it started; its question is
    // open now.
    std::function<void()> startCheck;
    std::function<void()> closing;
    std::function<bool()> asking;
  };

  TfrmSettings(Host host, std::unique_ptr<EditConfigPage> editor);
  ~TfrmSettings();

  bool Create(HINSTANCE instance, HWND owner);
  // The show sequence: fill, the page (Edit Config when asked and no dead alias check runs),
  // show, then the alias editor's start position and pending add text.
  void Open(bool editConfig, std::size_t aliasPosition, std::string addText);
  // Opened again while shown: to the front only; an add text waits for the editor. A dialog
  // closed while the dead alias check asked shows again, filled afresh.
  void BringToFront(std::string addText);
  // The dead alias check's progress, on the Config page; its end, from here (`fromDialog`) or
  // from start-up; its question answered, so a dialog closed meanwhile may go.
  void ShowDeadAliasProgress(const DeadAliasProgress& progress);
  void DeadAliasCheckEnded(const DeadAliasCheckResult& result, bool fromDialog);
  void DeadAliasQuestionAnswered();
  void ApplyTexts(const TSettingsLanguage& language);
  // Show the settings and Store the settings (also for the dead alias check). Store is false when
  // the alias editor holds edits that must not replace the alias list: its copy does not come
  // from Config.ini as read (the file could not be read when it was filled, or has failed a read
  // since). The list then stays as it is, and the edits stay in the editor until they can.
  void ShowTheSettings();
  bool StoreTheSettings();
  // Before a dead alias check that the console starts while the dialog is open (the one at
  // start-up, after "--add=" opened it): the editor's copy goes to the alias list, as for the
  // dialog's own check. False, with nothing stored, when the copy must not replace the list (see
  // StoreTheSettings); the check must not run then.
  bool HandOverAliasesForCheck();
  // After such a check: the editor takes the checked list and the buttons their state; the other
  // pages keep what the user changed.
  void TakeCheckedList();
  void ReportAliasesNotSaved();

  const SettingsForm& Form() const { return form_; }

 private:
  struct Control {
    HWND hwnd = nullptr;
    ControlKind kind = ControlKind::Label;
    bool arrows = false;  // the up-down half of a Spin
  };

  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnDestroyed() override;
  // One row of the dialog's command table: what a control's notification does beyond what
  // every control of its kind does. A check box's or radio button's click, an edit box's text
  // and a list's selection are in the form model before the row runs, and the controls follow
  // the model after it; a button's row brings the controls up to date itself.
  struct Command {
    std::string_view control;
    int code;  // the notification
    void (TfrmSettings::*run)(const std::string& control, int selected);
  };
  static std::span<const Command> Commands();
  // The row of the control and notification run; false when there is none.
  bool RunCommand(const std::string& control, int code, int selected);

  void OnCommand(int id, int code, HWND control);
  bool OnNotify(const NMHDR& header, LRESULT& result);
  void OnOK();
  void OnApply(const std::string&, int);
  void Close();
  // Keys the dialog takes before its controls: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp
  // switch pages, F1 opens the help at the page's topic, and a key meant for a control the user
  // cannot see reaches none.
  widgets::KeyRoute RouteKey(const MSG& msg);
  void SwitchPage(int delta);
  // F1: the help at the topic of the page shown.
  void OpenHelpAtPage();
  // The control that had the focus when the dialog was deactivated gets it back.
  void OnActivate(bool active);
  // Settings file, registry and alias file, as OK and Apply write them.
  void SaveEverything();

  void CreateControls();
  // Copies the model to the controls (only what changed since the last time) and back.
  void Push();
  void Pull();
  void ShowPageNow(int index);
  void ShowPreviewFont();
  bool StoreWorkingCopy();
  HWND Hwnd(std::string_view name) const;

  void OnNumericChange(const std::string& edit);
  void PickColor(const std::string& swatch);
  // The rows of the command table.
  void ShowChosenPage(const std::string&, int selected);
  void ShowChosenColorSet(const std::string&, int selected);
  void ShowChosenSound(const std::string&, int selected);
  void ShowChosenLanguage(const std::string& list, int selected);
  void TakeSoundPath(const std::string& box, int);
  void PickFont(const std::string&, int);
  void BrowsePath(const std::string& button, int);
  void BrowseSound(const std::string&, int);
  void ClearHistory(const std::string&, int);
  void ShowChosenPlugin(const std::string&, int selected);
  void TakePluginCheckBox(const std::string& box, int);
  void OfferPluginAlias(const std::string&, int selected);
  void AddPlugins(const std::string&, int);
  void DeletePlugin(const std::string&, int);
  void LoadPlugin(const std::string&, int);
  void UnloadPlugin(const std::string&, int);
  void FocusLoadButton();
  // The Config page's two dead alias buttons.
  void CheckDeadAliasesNow(const std::string&, int);
  void GetBackDeadAliasesNow(const std::string&, int);
  std::string Text(const char* key) const;

  Host host_;
  std::unique_ptr<EditConfigPage> editor_;
  SettingsForm form_;
  PluginPageActions plugins_;
  std::map<std::string, ControlState, std::less<>> pushed_;
  std::map<std::string, Control, std::less<>> controls_;
  std::map<int, std::string> names_;  // by control id
  std::map<std::string, bool, std::less<>> shown_;
  widgets::DialogFont font_;
  // The preview label's font and what it was made of.
  OwnedFont sampleFont_;
  FontSpec sampleSpec_;
  HWND tooltips_ = nullptr;
  HWND focus_ = nullptr;
  // The controls are being set from the model: their notifications are no user's.
  bool pushing_ = false;
  bool pushedOnce_ = false;
  // Closed while the dead alias check's question was open: hidden until it is answered.
  bool closeWhenAnswered_ = false;
  // The editor's copy was filled while Config.ini could not be read: it is not the file's.
  bool editorFromUnread_ = false;
  // The editor holds edits that a store refused: refilling the controls keeps them.
  bool editsHeld_ = false;
};

}  // namespace kvx
