#include "console/frmConsoleUnit.h"

#include "console/SingleInstance.h"
#include "console/TrayIcons.h"

#include <shellapi.h>

#include <algorithm>

#include "base/WindowsVersion.h"
#include "console/ConsoleModel.h"
#include "console/ConsolePlacement.h"
#include "console/StartupPhases.h"
#include "console/SystemMonitors.h"
#include "core/InternalCommands.h"
#include "core/Launch.h"
#include "dialogs/frmAboutUnit.h"
#include "dialogs/frmSettingsUnit.h"
#include "platform/Platform.h"
#include "platform/win32/LayeredWindow.h"
#include "platform/win32/ThemedControls.h"
#include "platform/win32/WideText.h"

// After windows.h: the input method's message flags.
#include <imm.h>
#include "settings/Language.h"
#include "settings/Registry.h"

namespace kvx {
namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kDrainMessage = WM_APP + 2;
// The completion pass owed for a typed character. Posted while the character is handled, it
// arrives once the edit control has inserted it; a timer would wait for the system's timer
// granularity (10 to 16 ms on Windows) and let the bare character be painted first.
constexpr UINT kCompleteMessage = WM_APP + 4;
// A message that waits for the program's own loop: what went wrong inside a window's handling is
// said once that handling is over, not in a message box beneath it.
constexpr UINT kLaterMessage = WM_APP + 5;
// The next step of the dead alias check, taken once the messages before it have been handled.
constexpr UINT kCheckStepMessage = WM_APP + 6;
constexpr int kCheckBalloonMs = 3000;

constexpr UINT_PTR kAutoHideTimer = 2;
constexpr UINT_PTR kAutoRereadTimer = 3;

// The foreground belongs to another thread's window: joins its input state while this lives,
// long enough to take the foreground, then lets go.
class ForegroundInput {
 public:
  ForegroundInput() {
    const HWND front = GetForegroundWindow();
    front_ = front ? GetWindowThreadProcessId(front, nullptr) : 0;
    attached_ = front_ && front_ != own_ && AttachThreadInput(front_, own_, TRUE);
  }
  ~ForegroundInput() {
    if (attached_) AttachThreadInput(front_, own_, FALSE);
  }
  ForegroundInput(const ForegroundInput&) = delete;
  ForegroundInput& operator=(const ForegroundInput&) = delete;

 private:
  DWORD own_ = GetCurrentThreadId();
  DWORD front_ = 0;
  bool attached_ = false;
};

bool KeyDown(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

TfrmKVXConsole::TfrmKVXConsole(Platform& platform, CoreContext& core, PluginHost& plugins,
                               DataPaths paths)
    : platform_(platform),
      core_(core),
      commandNames_(kInternalCommandNames.begin(), kInternalCommandNames.end()),
      edit_(*this),
      typing_(
          platform, core.settings,
          CompletionSources{&commandNames_, &core.aliases, &core.settings.SystemAliases,
                            [&plugins](std::string_view line, std::vector<std::string>& out) {
                              for (std::string& s : plugins.EasyTypeStrings(std::string(line))) {
                                out.push_back(std::move(s));
                              }
                            },
                            nullptr, &core.history.entries, &core.useCounts}),
      hint_(core),
      dropDown_(typing_, core.settings, hint_,
                [this] { commands_.Lines().RunNow(edit_.Text(), LineOrigin::Typed); }),
      commands_(core, plugins, typing_, *this, std::move(paths)) {}

TfrmKVXConsole::~TfrmKVXConsole() {
  settings_.reset();
  about_.reset();
}

bool TfrmKVXConsole::Create(HINSTANCE instance, UINT openMessageId) {
  openMessageId_ = openMessageId;
  if (!CreateRouted(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "TfrmKVXConsole", kProgramName, WS_POPUP, 0,
                    0, 100, 19, nullptr, instance)) {
    return false;
  }
  instance_ = instance;
  edit_.Create(hwnd_, instance, TextAlignment::Left);
  trayPicture_.reset(LoadTrayPicture(instance));
  tray_.Attach(hwnd_, kTrayMessage, trayPicture_.get(), KVX_PROGRAM_TITLE);
  created_ = true;
  return true;
}

HICON TfrmKVXConsole::LoadTrayPicture(HINSTANCE instance) const {
  // A "Korvex.ico" beside the program is the user's own choice of picture.
  const std::string file = core_.programFolder + "Korvex.ico";
  if (auto own = static_cast<HICON>(LoadImageW(nullptr, Wide(file).c_str(), IMAGE_ICON, 0, 0,
                                               LR_LOADFROMFILE | LR_DEFAULTSIZE))) {
    return own;
  }
  const bool xp = IsWindowsXp(WindowsVersionText(platform_));
  return static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(xp ? KVX_ICON_TRAY_XP : KVX_ICON_TRAY), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
}

std::string TfrmKVXConsole::Text(const char* key) const {
  return InterfaceText(core_.settings.Language, key);
}

bool TfrmKVXConsole::ApplyTyping(const TypingReaction& reaction) {
  if (reaction.state) {
    edit_.Set(reaction.state->text, reaction.state->caret, reaction.state->selLength);
    MarkLineWritten();
  }
  if (reaction.completeAfterEdit) OwePass();
  if (reaction.others == OtherList::Show) {
    dropDown_.Suggest(typing_.otherMatches(), reaction.state ? reaction.state->text : edit_.Text(),
                      hwnd_, edit_.Handle());
  } else if (reaction.others == OtherList::Close) {
    dropDown_.CloseSuggestions();
  }
  if (reaction.showHint && reaction.state) {
    // The completed line is painted now and the hint follows once nothing else waits: composing
    // and placing it takes longer than the whole pass (under Wine, round trips to the display).
    UpdateWindow(edit_.Handle());
    hint_.ShowWhenIdle(reaction.state->text, hwnd_);
  }
  return !reaction.swallow;
}

void TfrmKVXConsole::OnIdle() {
  // Nothing of a closed settings dialog is on the stack here, in the program's own loop.
  if (settings_ && !settings_->Handle()) settings_.reset();
  closedSettings_.clear();
  if (hint_.ShowOwed()) MarkPhase("hint");
}

void TfrmKVXConsole::OwePass() {
  passOwed_ = true;
  // One message on its way serves every pass owed until it arrives.
  if (!passPosted_) passPosted_ = PostMessageW(hwnd_, kCompleteMessage, 0, 0) != 0;
}

void TfrmKVXConsole::RunOwedPass() {
  // While an input method composes, the field is its: the pass waits for the composed text.
  if (!passOwed_ || composing_) return;
  passOwed_ = false;
  MarkPhase("deferred");
  const TypingReaction reaction = typing_.AfterEdit(edit_.State(), core_.flags.shiftMode);
  MarkPhase("pass");
  ApplyTyping(reaction);
}

void TfrmKVXConsole::ApplySettings() {
  // The dialog and the rereads come here after they replaced the lists completion reads.
  typing_.SourcesChanged();
  const TSettings& s = core_.settings;
  // The console is shown by ShowConsole only: it is created without WS_VISIBLE.
  if (const auto priority = PriorityClassOfLevel(s.Show.Priority)) {
    SetPriorityClass(GetCurrentProcess(), *priority);
  }
  PlaceConsole();
  ApplyColors();
  SetLayering(hwnd_, s.Show.Transparent, s.Show.DestroyForm,
              SettingsColor(s.ActiveColors().BackColor));
  UpdateTrayIcon();
  autoHideInterval_ = ClampedInterval(s.Show.AutoHideValue);
  ApplyFont();
  // The dropdown's lines take the console's new font.
  ApplyPopups();

  // The hotkey's failure message needs the texts: they are read before it, and applied after.
  LoadLanguageFile(platform_, core_.programFolder, core_.settings.Language);
  RegisterConsoleHotKey();

  KillTimer(hwnd_, kAutoRereadTimer);
  const int reread = ClampedInterval(s.Config.AutoRereadValue);
  if (s.Config.AutoReread && reread > 0) {
    SetTimer(hwnd_, kAutoRereadTimer, static_cast<UINT>(reread), nullptr);
  }
  ApplyTexts();
}

void TfrmKVXConsole::ApplyFont() {
  const TSettings& s = core_.settings;
  const ConsoleGeometry g =
      ComputeConsoleGeometry(s.Show, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HDC dc = GetDC(hwnd_);
  const int height = ConsoleFontHeight(s, g, GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(hwnd_, dc);
  // Characters the font lacks come from the system's fallback fonts: the edit control draws
  // through Uniscribe's font linking, as every text of the system does. The old font goes once
  // the field has the new one.
  OwnedFont font(CreateFontW(height, 0, 0, 0, s.Font.Bold ? FW_BOLD : FW_NORMAL, s.Font.Italic,
                             s.Font.UnderLine, s.Font.StrikeOut, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, Wide(s.Font.Name).c_str()));
  edit_.Create(hwnd_, instance_, ConsoleAlignment(s.Font.Alignment));
  edit_.SetFont(font.get());
  font_ = std::move(font);
}

void TfrmKVXConsole::ApplyTexts() {
  SetWindowTextW(hwnd_, Wide(Text("systemtrayhint")).c_str());
  // The menu takes its captions each time it opens.
  if (about_) about_->ApplyTexts(core_.settings.Language);
  if (settings_) settings_->ApplyTexts(core_.settings.Language);
}

void TfrmKVXConsole::PlaceConsole() {
  const std::vector<MonitorArea> monitors = SystemMonitors();
  const ConsoleMonitor mode = ConsoleMonitorOf(core_.settings.Show.Monitor);
  const ConsolePlace place =
      PlaceConsoleOnMonitor(core_.settings.Show, mode, CurrentShowContext(monitors, mode));
  const ConsoleGeometry& g = place.geometry;
  placedAt_ = {g.left, g.top};
  placedStore_.reset();
  if (!place.rescued) placedStore_ = place.stored;
  // Every show places the console; a window already where it belongs is left alone, as each move
  // and restack is a round trip to the display server.
  RECT r{};
  GetWindowRect(hwnd_, &r);
  const bool placed = r.left == g.left && r.top == g.top && r.right - r.left == g.width &&
                      r.bottom - r.top == g.height &&
                      (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST);
  if (!placed) {
    SetWindowPos(hwnd_, HWND_TOPMOST, g.left, g.top, g.width, g.height, SWP_NOACTIVATE);
  }
  edit_.Place(g.border, g.border, g.width - 2 * g.border, g.height - 2 * g.border);
}

void TfrmKVXConsole::ApplyColors() {
  const TSettingsColor& colors = core_.settings.ActiveColors();
  backBrush_.SetColor(SettingsColor(colors.BackColor));
  borderBrush_.SetColor(SettingsColor(colors.BorderColor));
  InvalidateRect(hwnd_, nullptr, TRUE);
  InvalidateRect(edit_.Handle(), nullptr, TRUE);
  ApplyPopups();
}

void TfrmKVXConsole::ApplyPopups() {
  hint_.ApplySettings(hwnd_);
  dropDown_.ApplySettings();
}

void TfrmKVXConsole::RegisterConsoleHotKey() {
  // Registering twice would fail the second time: release the old one first.
  if (hotKeyRegistered_) UnregisterHotKey(hwnd_, kHotKeyId);
  const TSettingsHotkey& h = core_.settings.HotKey;
  UINT mods = 0;
  if (h.WinKey) mods |= MOD_WIN;
  if (h.CtrlKey) mods |= MOD_CONTROL;
  if (h.AltKey) mods |= MOD_ALT;
  if (h.ShiftKey) mods |= MOD_SHIFT;
  hotKeyRegistered_ = h.Key > 0 && h.Key <= 255 &&
                      RegisterHotKey(hwnd_, kHotKeyId, mods, static_cast<UINT>(h.Key)) != 0;
  hotKeyFailed_ = !hotKeyRegistered_;
  UpdateTrayIcon();
  if (hotKeyFailed_) ShowMessage(Text("cannotusehotkey"));
}

void TfrmKVXConsole::UpdateTrayIcon() {
  tray_.SetVisible(TrayIconWanted(core_.settings.Show.TrayIcon, hotKeyFailed_));
}

void TfrmKVXConsole::SelectEnglishLayout() {
  LoadKeyboardLayoutW(L"00000409", KLF_ACTIVATE);
}

void TfrmKVXConsole::ShowConsole() {
  // The line the pass was owed for is gone, and with it the list of what it matched.
  passOwed_ = false;
  edit_.Set("", 0, 0);
  dropDown_.CloseSuggestions();
  PlaceConsole();
  ShowWindow(hwnd_, SW_SHOW);
  {
    const ForegroundInput input;
    SetForegroundWindow(hwnd_);
    if (CoveredByAnotherWindow()) {
      SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    SetFocus(edit_.Handle());
  }
  if (core_.settings.Show.PutMouseIntoConsole) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    SetCursorPos(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
  }
  if (core_.settings.Font.ApplyEnglish) SelectEnglishLayout();
  commands_.OnShown();
}

bool TfrmKVXConsole::CoveredByAnotherWindow() const {
  // Our own popups (the hint, the dropdown, the dialogs) may stay above the console; hidden
  // windows cover nothing.
  RECT console{};
  GetWindowRect(hwnd_, &console);
  const DWORD thread = GetCurrentThreadId();
  for (HWND above = GetWindow(hwnd_, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    RECT r{}, overlap{};
    if (IsWindowVisible(above) && GetWindowThreadProcessId(above, nullptr) != thread &&
        GetWindowRect(above, &r) && IntersectRect(&overlap, &r, &console)) {
      return true;
    }
  }
  return false;
}

void TfrmKVXConsole::HideConsole() {
  // A pass would show the hint beside a console that is gone.
  passOwed_ = false;
  ShowWindow(hwnd_, SW_HIDE);
  hint_.Hide();
  dropDown_.Close();
  StopAutoHide();
}

void TfrmKVXConsole::ShowMessageLater(std::string text) {
  laterMessages_.push_back(std::move(text));
  if (laterMessages_.size() == 1) PostMessageW(hwnd_, kLaterMessage, 0, 0);
}

void TfrmKVXConsole::ShowMessage(const std::string& text) {
  if (ShowBalloon("", text, NIIF_INFO, 5000)) return;
  // No tray icon to carry a balloon: a message box says it instead.
  ShowInfo(text);
}

bool TfrmKVXConsole::ShowBalloon(const std::string& title, const std::string& text, DWORD icon,
                                 int milliseconds) {
  if (!core_.settings.Show.Balloon) return false;
  return tray_.ShowBalloon(title, text, icon, static_cast<UINT>(std::max(0, milliseconds)));
}

void TfrmKVXConsole::ShowAbout() {
  if (!about_) {
    about_ = std::make_unique<TfrmAbout>(
        TfrmAbout::Links{[this](const std::string& url) { OpenURL(core_, url); },
                         [this](const std::string& address) { OpenEMail(core_, address); }});
    const ThemedControls themed;
    if (!about_->Create(instance_, hwnd_)) {
      about_.reset();
      return;
    }
    about_->ApplyTexts(core_.settings.Language);
  }
  about_->Show();
  HideConsole();
}

void TfrmKVXConsole::OpenSettingsDialog(SettingsPage page, std::size_t aliasPosition,
                                        const std::string& addText) {
  HideConsole();
  if (settings_ && settings_->Handle()) {
    settings_->BringToFront(addText);
    return;
  }
  if (!registryRightsProbed_) {
    ProbeRegistryRights(platform_, core_.settings.Registry,
                        IsNtFamily(WindowsVersionText(platform_)));
    registryRightsProbed_ = true;
  }
  TfrmSettings::Host host;
  host.core = &core_;
  host.plugins = &commands_.Plugins();
  host.pluginListPath = commands_.Paths().plugins;
  host.deadAliasPath = commands_.Paths().deadAliases;
  host.applySettings = [this] { ApplySettings(); };
  host.showMessage = [this](const std::string& text) { ShowMessage(text); };
  host.showBalloon = [this](const std::string& text, int milliseconds) {
    ShowBalloon("", text, NIIF_INFO, milliseconds);
  };
  host.startCheck = [this] { commands_.StartDeadAliasCheck(true); };
  host.closing = [this] { commands_.CancelDialogsCheck(); };
  host.asking = [this] { return commands_.DeadAliasQuestionOpen(); };
  // A closed dialog's object waits for the loop: its code may still be below on the stack.
  if (settings_) closedSettings_.push_back(std::move(settings_));
  settings_ = std::make_unique<TfrmSettings>(std::move(host), nullptr);
  const ThemedControls themed;
  if (!settings_->Create(instance_, hwnd_)) {
    settings_.reset();
    return;
  }
  settings_->ApplyTexts(core_.settings.Language);
  // The dialog takes the foreground from whichever program has it.
  const ForegroundInput input;
  settings_->Open(page == SettingsPage::EditConfig, aliasPosition, addText);
}

void TfrmKVXConsole::HandOverArgumentLine(const std::string& line, bool now) {
  commands_.HandOverArgumentLine(line, now);
}

void TfrmKVXConsole::ReadDataFiles() {
  commands_.ReadDataFiles();
}

void TfrmKVXConsole::CheckDeadAliasesAtStart() {
  // "--add=" may have opened the alias editor: its copy, the new alias in it, goes to the list
  // first, or the check's end would fill the editor without it.
  if (settings_ && settings_->Handle() && !settings_->HandOverAliasesForCheck()) {
    settings_->ReportAliasesNotSaved();
    return;
  }
  commands_.CheckDeadAliasesAtStart();
}

void TfrmKVXConsole::PostCheckStep() {
  PostMessageW(hwnd_, kCheckStepMessage, 0, 0);
}

DeadAliasAnswer TfrmKVXConsole::AskDeadAliasQuestion(const std::string& question) {
  const HWND dialog = settings_ ? settings_->Handle() : nullptr;
  const HWND owner = dialog && IsWindowVisible(dialog) ? dialog : hwnd_;
  const ThemedControls themed;
  switch (MessageBoxW(owner, Wide(question).c_str(), Wide(kProgramName).c_str(),
                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND)) {
    case IDYES:
      return DeadAliasAnswer::Yes;
    case IDNO:
      return DeadAliasAnswer::No;
    default:
      return DeadAliasAnswer::Cancel;
  }
}

void TfrmKVXConsole::ShowDeadAliasProgress(const DeadAliasProgress& progress,
                                           const std::optional<std::string>& balloon) {
  if (balloon) ShowBalloon("", *balloon, NIIF_INFO, kCheckBalloonMs);
  if (settings_) settings_->ShowDeadAliasProgress(progress);
}

void TfrmKVXConsole::DeadAliasCheckEnded(const DeadAliasCheckResult& result, bool fromDialog) {
  // The dialog stored its settings when it started the check: they take effect now.
  if (fromDialog && result.ran) ApplySettings();
  if (settings_) settings_->DeadAliasCheckEnded(result, fromDialog);
}

void TfrmKVXConsole::DeadAliasQuestionAnswered() {
  if (settings_) settings_->DeadAliasQuestionAnswered();
}

LineState TfrmKVXConsole::Line() {
  return edit_.State();
}

void TfrmKVXConsole::SetLine(const std::string& text, std::size_t caret, std::size_t selLength) {
  // A line put there by a command (the history, a run, undo) is no longer what was typed.
  dropDown_.CloseSuggestions();
  edit_.Set(text, caret, selLength);
}

void TfrmKVXConsole::Edit(EditAction action) {
  switch (action) {
    case EditAction::Cut:
      SendMessageW(edit_.Handle(), WM_CUT, 0, 0);
      break;
    case EditAction::Copy:
      SendMessageW(edit_.Handle(), WM_COPY, 0, 0);
      break;
    case EditAction::Paste:
      SendMessageW(edit_.Handle(), WM_PASTE, 0, 0);
      break;
    case EditAction::SelectAll:
      SendMessageW(edit_.Handle(), EM_SETSEL, 0, -1);
      break;
  }
}

void TfrmKVXConsole::HideHint() {
  hint_.Hide();
}

void TfrmKVXConsole::RefreshHint() {
  hint_.ApplySettings(hwnd_);
}

void TfrmKVXConsole::ShowInfo(const std::string& text) {
  const ThemedControls themed;
  MessageBoxW(hwnd_, Wide(text).c_str(), Wide(kProgramName).c_str(), MB_OK);
}

void TfrmKVXConsole::Close() {
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void TfrmKVXConsole::WakeLines() {
  PostMessageW(hwnd_, kDrainMessage, 0, 0);
}

void TfrmKVXConsole::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data) return;
  CopyDataLine line = ReadCopyData(platform_, data->dwData, data->lpData, data->cbData);
  // Release the sender before anything runs; the line waits for the current dispatch.
  ReplyMessage(0);
  if (line.forwarded) {
    commands_.HandOverArgumentLine(line.text);
  } else if (!line.text.empty()) {
    commands_.Lines().Queue(std::move(line.text), LineOrigin::Message);
  }
}

void TfrmKVXConsole::RunShutdown() {
  if (!created_) return;
  created_ = false;
  passOwed_ = false;
  for (UINT_PTR timer : {kAutoHideTimer, kAutoRereadTimer}) KillTimer(hwnd_, timer);
  hint_.Hide();
  dropDown_.Destroy();
  hint_.Destroy();
  if (about_) ShowWindow(about_->Handle(), SW_HIDE);
  // Closing the program closes the dialog; nothing it holds is stored. The object goes with the
  // console: the dialog's code may be below on the stack.
  if (settings_) settings_->Destroy();
  UnregisterHotKey(hwnd_, kHotKeyId);
  tray_.SetVisible(false);
  commands_.SaveAndUnload();
}

void TfrmKVXConsole::ShowTrayMenu(bool fromTray) {
  HMENU menu = CreatePopupMenu();
  for (const ConsoleCommands::Row& item : ConsoleMenuItems()) {
    if (!MenuItemShown(item, fromTray, core_.settings)) continue;
    if (item.kind == ConsoleCommands::RowKind::Separator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::string caption = Text(std::string(item.key).c_str());
    if (item.shortcut.key != 0) caption += "\t" + ShortcutCaption(item.shortcut);
    UINT flags = MF_STRING;
    if (item.id == kMenuToggleEasyType && core_.settings.Type.EasyType != 0) flags |= MF_CHECKED;
    AppendMenuW(menu, flags, static_cast<UINT_PTR>(item.id), Wide(caption).c_str());
  }
  POINT pt;
  GetCursorPos(&pt);
  SetForegroundWindow(hwnd_);
  const int id =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd_, nullptr);
  DestroyMenu(menu);
  // A tray menu closes properly only when the owner gets a message after it.
  PostMessageW(hwnd_, WM_NULL, 0, 0);
  if (id) commands_.Run(static_cast<ConsoleMenuId>(id));
}

HeldModifiers TfrmKVXConsole::Held() const {
  return {KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), KeyDown(VK_MENU),
          KeyDown(VK_LWIN) || KeyDown(VK_RWIN),
          KeyDown(VK_LBUTTON) || KeyDown(VK_RBUTTON) || KeyDown(VK_MBUTTON)};
}

bool TfrmKVXConsole::OnEditKeyDown(WPARAM key) {
  if (core_.settings.Font.LockEnglish) SelectEnglishLayout();
  const HeldModifiers held = Held();
  if (StartsMoveMode(held)) {
    // The input field leaves the window, so the whole window can be grabbed.
    RECT r;
    GetClientRect(edit_.Handle(), &r);
    const int border = std::max(0, core_.settings.Show.BorderSize);
    edit_.Place(border, -(r.bottom - r.top), r.right - r.left, r.bottom - r.top);
    moveMode_ = true;
  }
  if (OnSuggestionKey(key, held)) return true;
  if (const auto item = ShortcutItem(static_cast<int>(key), held)) {
    commands_.Run(*item);
    return true;
  }
  switch (key) {
    case VK_RETURN: {
      // An input method's Enter ends its composition: the line runs at the next Enter, with
      // every syllable composed.
      if (composing_) return false;
      // Enter ends a Tab cycle as every other character does; the next line starts its own.
      const LineState line = edit_.State();
      typing_.OnChar('\r', line, core_.flags.shiftMode);
      commands_.Lines().RunNow(line.text, LineOrigin::Typed);
      return true;
    }
    case VK_UP:
    case VK_DOWN:
      commands_.StepHistory(key == VK_UP);
      return true;
    default:
      return false;
  }
}

bool TfrmKVXConsole::OnSuggestionKey(WPARAM key, const HeldModifiers& held) {
  if (!dropDown_.Suggesting() || held.ctrl || held.alt || held.shift || held.win) return false;
  switch (key) {
    case VK_DOWN:
    case VK_UP:
      dropDown_.StepSuggestion(key == VK_DOWN ? 1 : -1);
      return true;
    case VK_ESCAPE:
      dropDown_.DismissSuggestions();
      return true;
    case VK_RETURN:
      // The line holds what was picked, or what was typed: it runs as it stands.
      dropDown_.Close();
      return false;
    default:
      return false;
  }
}

bool TfrmKVXConsole::OnPopupKey(UINT msg, LPARAM lp) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  // A WM_SYSKEYDOWN carries in its context bit that Alt is held.
  const bool alt = GetKeyState(VK_MENU) < 0 || (msg == WM_SYSKEYDOWN && (lp & (1 << 29)));
  if (alt && !ctrl && !shift) {
    const LineState line = edit_.State();
    dropDown_.FillAndShow(line.text, line.caret, hwnd_, edit_.Handle());
    return true;
  }
  if (ctrl && !alt && !shift) {
    if (hint_.Visible()) {
      hint_.Hide();
    } else {
      hint_.ShowFor(edit_.Text(), hwnd_);
    }
    return true;
  }
  return false;
}

void TfrmKVXConsole::AfterEditMessage(UINT msg) {
  if ((msg == WM_CHAR || msg == WM_KEYUP) && GetWindowTextLengthW(edit_.Handle()) == 0) {
    hint_.Hide();
    dropDown_.CloseSuggestions();
  }
}

void TfrmKVXConsole::OnEditKeyUp(WPARAM key) {
  if (core_.settings.Font.LockEnglish) SelectEnglishLayout();
  if (key == VK_SHIFT) core_.flags.shiftMode = false;
  moveMode_ = false;
  const int border = std::max(0, core_.settings.Show.BorderSize);
  RECT client;
  GetClientRect(hwnd_, &client);
  edit_.Place(border, border, client.right - 2 * border, client.bottom - 2 * border);
  // In memory only: the settings file gets the position at shutdown.
  RECT r;
  GetWindowRect(hwnd_, &r);
  if (r.left != placedAt_.x || r.top != placedAt_.y) {
    // Moved since it was placed: the monitors tell what its place is now.
    placedAt_ = {r.left, r.top};
    placedStore_ = StoredConsolePosition(ConsoleMonitorOf(core_.settings.Show.Monitor), EdgesOf(r),
                                         SystemMonitors());
  }
  if (placedStore_) {
    core_.settings.Show.ConsoleX = placedStore_->x;
    core_.settings.Show.ConsoleY = placedStore_->y;
  }
}

LRESULT TfrmKVXConsole::OnEditChar(WPARAM character, UINT msg, LPARAM lp) {
  StopAutoHide();
  // A character beyond the first 65,536 comes as two halves: the first waits for the second, so
  // that the typing model and the field only ever see it whole.
  const auto unit = static_cast<wchar_t>(character);
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highHalf_ = unit;
    return 0;
  }
  char32_t c = unit;
  const wchar_t high = highHalf_;
  highHalf_ = 0;
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (!high) return 0;  // half a character
    c = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
  }
  const CharacterRoute route = RouteCharacter(c);
  if (!route.toTyping) return 0;
  if (!ApplyTyping(typing_.OnChar(c, edit_.State(), core_.flags.shiftMode))) return 0;
  if (!route.toEdit) return 0;
  if (c >= 0x10000) edit_.CallDefault(msg, high, lp);
  // After the typing model, which takes a character of two units whole when it widens the
  // selection itself: the field would take only half of one.
  if (c == '\b') edit_.SelectPairAtCaret(true);
  return edit_.CallDefault(msg, character, lp);
}

void TfrmKVXConsole::OnActivateApp(bool active) {
  StopAutoHide();
  if (!active && IsWindowVisible(hwnd_) && core_.settings.Show.AutoHide && autoHideInterval_ > 0) {
    autoHideRunning_ =
        SetTimer(hwnd_, kAutoHideTimer, static_cast<UINT>(autoHideInterval_), nullptr) != 0;
  }
}

void TfrmKVXConsole::StopAutoHide() {
  // Every typed character stops it: only a running timer costs the call (under Wine a round
  // trip to its server).
  if (!autoHideRunning_) return;
  KillTimer(hwnd_, kAutoHideTimer);
  autoHideRunning_ = false;
}

void TfrmKVXConsole::OnTimer(UINT_PTR id) {
  switch (id) {
    case kAutoHideTimer:
      StopAutoHide();
      HideConsole();
      break;
    case kAutoRereadTimer:
      commands_.ReloadAliases();
      break;
    default:
      break;
  }
}

void TfrmKVXConsole::OnWindowPosChanging(WINDOWPOS* pos) {
  if (!moveMode_ || !pos || (pos->flags & SWP_NOMOVE)) return;
  RECT r;
  GetWindowRect(hwnd_, &r);
  const int width = (pos->flags & SWP_NOSIZE) ? r.right - r.left : pos->cx;
  const int height = (pos->flags & SWP_NOSIZE) ? r.bottom - r.top : pos->cy;
  // The edges of the monitor it is being moved on.
  const std::vector<MonitorArea> monitors = SystemMonitors();
  const MonitorArea& on =
      monitors[MonitorOfRect(monitors, {pos->x, pos->y, pos->x + width, pos->y + height})];
  const ScreenPoint p = SnapToEdges({pos->x, pos->y}, width, height, on.work, on.bounds);
  pos->x = p.x;
  pos->y = p.y;
}

void TfrmKVXConsole::OnDisplayChange() {
  if (!IsWindowVisible(hwnd_)) return;  // the next show places it anew
  RECT r;
  GetWindowRect(hwnd_, &r);
  if (const auto to = KeepInSight(EdgesOf(r), SystemMonitors())) {
    SetWindowPos(hwnd_, nullptr, to->x, to->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    placedAt_ = *to;
    placedStore_.reset();
  }
  // The popups follow the console and keep to its monitor.
  ApplyPopups();
}

LRESULT TfrmKVXConsole::OnEditMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      // Keys that come before the owed pass's message (sent, or queued faster than passes run)
      // find the line that pass leaves, as they would after a slower hand: a Tab cycles through
      // the candidates of the whole typed head, and no pass runs twice for one character.
      RunOwedPass();
      break;
    case WM_PAINT: {
      const LRESULT painted = edit_.CallDefault(msg, wp, lp);
      MarkPainted();
      return painted;
    }
    default:
      break;
  }
  if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && wp == VK_DOWN && OnPopupKey(msg, lp)) return 0;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wp == VK_SHIFT) core_.flags.shiftMode = true;
      if (OnEditKeyDown(wp)) return 0;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      OnEditKeyUp(wp);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (core_.settings.Font.LockEnglish) SelectEnglishLayout();
      break;
    case WM_MOUSEWHEEL:
      // A single-line edit has nothing of its own to scroll.
      commands_.StepHistory(GET_WHEEL_DELTA_WPARAM(wp) > 0);
      return 0;
    case WM_CHAR:
      MarkPhase("key");
      return OnEditChar(wp, msg, lp);
    case WM_IME_STARTCOMPOSITION:
      // The composed text goes in as one change that undo takes back.
      typing_.BeforeCutOrPaste(edit_.State());
      composing_ = true;
      break;
    case WM_IME_ENDCOMPOSITION: {
      const LRESULT ended = edit_.CallDefault(msg, wp, lp);
      composing_ = false;
      OwePass();
      return ended;
    }
    case WM_IME_COMPOSITION: {
      // The field takes the result itself; the pass then completes the line it makes.
      const LRESULT composed = edit_.CallDefault(msg, wp, lp);
      if (lp & GCS_RESULTSTR) OwePass();
      return composed;
    }
    case WM_CONTEXTMENU:
      ShowTrayMenu(false);
      return 0;
    case WM_GETDLGCODE:
      // Tab reaches the field as a character: EasyType's.
      return DLGC_WANTALLKEYS | edit_.CallDefault(msg, wp, lp);
    default:
      break;
  }
  return edit_.CallDefault(msg, wp, lp);
}

LRESULT TfrmKVXConsole::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (tray_.OnMessage(msg, wp)) return 0;
  if (msg == openMessageId_ && openMessageId_ != 0) {
    wchar_t name[256] = {};
    if (GlobalGetAtomNameW(static_cast<ATOM>(lp), name, 256) > 0) {
      commands_.HandOverArgumentLine(Utf8(name));
    }
    return 0;
  }
  switch (msg) {
    case WM_HOTKEY:
      if (wp == kHotKeyId) {
        if (core_.settings.Show.TriggerShow && IsWindowVisible(hwnd_)) {
          HideConsole();
        } else {
          ShowConsole();
        }
      }
      return 0;
    case WM_COPYDATA:
      OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lp));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) dropDown_.Close();
      break;
    case WM_TIMER:
      OnTimer(wp);
      return 0;
    case WM_COMMAND:
      // Menu commands, also when another program posts them; not the edit's notifications.
      if (lp == 0) {
        RunOwedPass();
        commands_.Run(static_cast<ConsoleMenuId>(LOWORD(wp)));
      }
      return 0;
    case kCompleteMessage:
      passPosted_ = false;
      RunOwedPass();
      return 0;
    case kCheckStepMessage:
      commands_.StepDeadAliasCheck();
      return 0;
    case WM_ACTIVATEAPP:
      OnActivateApp(wp != 0);
      return 0;
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lp));
      break;
    case WM_DISPLAYCHANGE:
      OnDisplayChange();
      break;
    case WM_SETTINGCHANGE:
      if (wp == SPI_SETWORKAREA) OnDisplayChange();
      break;
    case kDrainMessage:
      commands_.Lines().Drain();
      return 0;
    case kLaterMessage:
      while (!laterMessages_.empty()) {
        const std::string text = std::move(laterMessages_.front());
        laterMessages_.pop_front();
        ShowMessage(text);
      }
      return 0;
    case kTrayMessage:
      if (lp == WM_LBUTTONDBLCLK) ShowConsole();
      if (lp == WM_RBUTTONUP) ShowTrayMenu(true);
      return 0;
    case WM_CTLCOLOREDIT: {
      const TSettingsColor& colors = core_.settings.ActiveColors();
      return ControlColours(wp, SettingsColor(colors.FontColor), SettingsColor(colors.BackColor),
                            backBrush_);
    }
    case WM_ERASEBKGND:
      // The window's own colour shows as the frame around the input field.
      return FillFrame(hwnd_, wp, borderBrush_);
    case WM_NCHITTEST:
      // With Ctrl held the frame drags the window; otherwise the frame takes no clicks.
      return KeyDown(VK_CONTROL) ? HTCAPTION : HTNOWHERE;
    case WM_ENDSESSION:
      if (!wp) return 0;
      if (commands_.EndDeadAliasCheck()) {
        RunShutdown();
      } else {
        // The session ends once this returns, with the check's question still open below on the
        // stack: nothing it uses is destroyed. The alias file on disk agrees with the dead alias
        // file as it is.
        commands_.SaveAllButAliases();
      }
      return 0;
    case WM_CLOSE:
      // A running check ends first, with what it did written down; while its question is open
      // the close waits for the answer, and comes again after it.
      if (!commands_.EndDeadAliasCheck()) return 0;
      RunShutdown();
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace kvx
