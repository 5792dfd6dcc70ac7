#include "console/frmConsoleUnit.h"

#include "console/SingleInstance.h"
#include "console/TrayIcons.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "console/ConsoleModel.h"
#include "core/Dispatch.h"
#include "core/History.h"
#include "core/InternalCommands.h"
#include "core/Launch.h"
#include "core/LineText.h"
#include "core/SystemAliases.h"
#include "core/WindowsVersion.h"
#include "dialogs/frmAboutUnit.h"
#include "dialogs/frmSettingsUnit.h"
#include "platform/Platform.h"
#include "platform/win32/LayeredWindow.h"
#include "settings/Language.h"

namespace kvx {
namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kDrainMessage = WM_APP + 2;
// The settings dialog's window is gone: free the dialog outside its own message handling.
constexpr UINT kSettingsClosedMessage = WM_APP + 3;
constexpr UINT_PTR kEasyTypeTimer = 1;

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
      plugins_(plugins),
      paths_(std::move(paths)),
      outside_([this](const std::string& line, LineOrigin origin) { DispatchLine(line, origin); },
               [this] { PostMessageA(hwnd_, kDrainMessage, 0, 0); }),
      commandNames_(kInternalCommandNames.begin(), kInternalCommandNames.end()),
      typing_(
          platform, core.settings,
          CompletionSources{&commandNames_, &core.aliases, &core.settings.SystemAliases,
                            [this](std::string_view line, std::vector<std::string>& out) {
                              for (std::string& s : plugins_.EasyTypeStrings(std::string(line))) {
                                out.push_back(std::move(s));
                              }
                            },
                            &core.history.entries}),
      hint_(core),
      dropDown_(typing_, core.settings, hint_,
                [this] { outside_.RunNow(EditText(), LineOrigin::Typed); }) {}

TfrmKVXConsole::~TfrmKVXConsole() {
  settings_.reset();
  about_.reset();
  if (font_) DeleteObject(font_);
  if (trayPicture_) DestroyIcon(trayPicture_);
}

bool TfrmKVXConsole::Create(HINSTANCE instance, UINT openMessageId) {
  openMessageId_ = openMessageId;
  if (!CreateRouted(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "TfrmKVXConsole", kProgramName, WS_POPUP, 0,
                    0, 100, 19, nullptr, instance)) {
    return false;
  }
  instance_ = instance;
  CreateEdit(ES_LEFT);
  trayPicture_ = LoadTrayPicture(instance);
  tray_.Attach(hwnd_, kTrayMessage, trayPicture_, KVX_PROGRAM_TITLE);
  created_ = true;
  return true;
}

HICON TfrmKVXConsole::LoadTrayPicture(HINSTANCE instance) const {
  // A "Korvex.ico" beside the program is the user's own choice of picture.
  const std::string file = core_.programFolder + "Korvex.ico";
  if (auto own = static_cast<HICON>(
          LoadImageA(nullptr, file.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE))) {
    return own;
  }
  const bool xp = IsWindowsXp(WindowsVersionText(platform_));
  return static_cast<HICON>(
      LoadImageA(instance, MAKEINTRESOURCEA(xp ? KVX_ICON_TRAY_XP : KVX_ICON_TRAY), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
}

void TfrmKVXConsole::CreateEdit(LONG_PTR alignment) {
  // An edit control takes its alignment only when it is created: a new one replaces the old.
  const std::string text = edit_ ? EditText() : std::string();
  const bool focused = edit_ && GetFocus() == edit_;
  RECT r{0, 0, 10, 10};
  if (edit_) {
    GetWindowRect(edit_, &r);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(edit_);
  }
  edit_ = CreateWindowExA(0, "EDIT", text.c_str(),
                          WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | static_cast<DWORD>(alignment),
                          r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd_, nullptr,
                          instance_, nullptr);
  SetWindowLongPtrA(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  editDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditThunk)));
  if (font_) SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (focused) SetFocus(edit_);
  editAlignment_ = alignment;
}

std::string TfrmKVXConsole::Text(const char* key) const {
  return InterfaceText(core_.settings.Language, key);
}

std::string TfrmKVXConsole::EditText() const {
  const int n = GetWindowTextLengthA(edit_);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowTextA(edit_, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

void TfrmKVXConsole::SetEditText(const std::string& text, int selStart, int selLength) {
  SetWindowTextA(edit_, text.c_str());
  SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(selStart),
               static_cast<LPARAM>(selStart + selLength));
}

LineState TfrmKVXConsole::EditState() const {
  DWORD start = 0, end = 0;
  SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return LineState{EditText(), start, end >= start ? end - start : 0};
}

bool TfrmKVXConsole::ApplyTyping(const TypingReaction& reaction) {
  if (reaction.state) {
    SetEditText(reaction.state->text, static_cast<int>(reaction.state->caret),
                static_cast<int>(reaction.state->selLength));
  }
  if (reaction.startTimer) SetTimer(hwnd_, kEasyTypeTimer, 1, nullptr);
  if (reaction.showHint && reaction.state) hint_.ShowFor(reaction.state->text, hwnd_);
  return !reaction.swallow;
}

void TfrmKVXConsole::ApplySettings() {
  const TSettings& s = core_.settings;
  // The console is shown by ShowConsole only: it is created without WS_VISIBLE.
  switch (s.Show.Priority) {
    case -1:
      SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS);
      break;
    case 0:
      SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
      break;
    case 1:
      SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
      break;
    case 2:
      SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS);
      break;
    default:
      break;
  }
  PlaceConsole();
  ApplyColors();

  SetLayering(hwnd_, s.Show.Transparent, s.Show.DestroyForm,
              SettingsColor(s.ActiveColors().BackColor));

  UpdateTrayIcon();
  autoHideInterval_ = ClampedInterval(s.Show.AutoHideValue);

  const ConsoleGeometry g =
      ComputeConsoleGeometry(s.Show, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HFONT old = font_;
  HDC dc = GetDC(hwnd_);
  const int fontHeight = s.Font.AutoSize
                             ? std::max(1, g.height - 2 * g.border)
                             : -MulDiv(std::max(1, s.Font.Size), GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(hwnd_, dc);
  font_ = CreateFontA(fontHeight, 0, 0, 0, s.Font.Bold ? FW_BOLD : FW_NORMAL, s.Font.Italic,
                      s.Font.UnderLine, s.Font.StrikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, s.Font.Name.c_str());
  const LONG_PTR align = s.Font.Alignment == 1   ? ES_CENTER
                         : s.Font.Alignment == 2 ? ES_RIGHT
                                                 : ES_LEFT;
  if (align != editAlignment_) CreateEdit(align);
  SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  if (old) DeleteObject(old);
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

void TfrmKVXConsole::ApplyTexts() {
  SetWindowTextA(hwnd_, Text("systemtrayhint").c_str());
  // The menu takes its captions each time it opens.
  if (about_) about_->ApplyTexts(core_.settings.Language);
  if (settings_) settings_->ApplyTexts(core_.settings.Language);
}

void TfrmKVXConsole::PlaceConsole() {
  const ConsoleGeometry g = ComputeConsoleGeometry(
      core_.settings.Show, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  SetWindowPos(hwnd_, HWND_TOPMOST, g.left, g.top, g.width, g.height, SWP_NOACTIVATE);
  MoveWindow(edit_, g.border, g.border, g.width - 2 * g.border, g.height - 2 * g.border, TRUE);
}

void TfrmKVXConsole::ApplyColors() {
  const TSettingsColor& colors = core_.settings.ActiveColors();
  backBrush_.SetColor(SettingsColor(colors.BackColor));
  borderBrush_.SetColor(SettingsColor(colors.BorderColor));
  InvalidateRect(hwnd_, nullptr, TRUE);
  InvalidateRect(edit_, nullptr, TRUE);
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
  LoadKeyboardLayoutA("00000409", KLF_ACTIVATE);
}

void TfrmKVXConsole::ShowConsole() {
  TSettings& s = core_.settings;
  SetEditText("", 0, 0);
  PlaceConsole();
  ShowWindow(hwnd_, SW_SHOW);
  {
    const ForegroundInput input;
    SetForegroundWindow(hwnd_);
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetFocus(edit_);
  }
  if (s.Show.PutMouseIntoConsole) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    SetCursorPos(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
  }
  if (s.Config.RereadHotKey) {
    core_.aliases.Load(platform_, core_.aliasPath);
    s.SystemAliases.RebuildOnFirstUse(platform_);
  }
  if (s.Font.ApplyEnglish) SelectEnglishLayout();
  if (s.Type.EnableET && s.Type.EasyType == 0) {
    s.Type.EasyType = 1;
    ApplyColors();
  }
  core_.history.ResetCursor();
  core_.flags.shiftMode = false;
}

void TfrmKVXConsole::HideConsole() {
  ShowWindow(hwnd_, SW_HIDE);
  hint_.Hide();
  dropDown_.Close();
  KillTimer(hwnd_, kAutoHideTimer);
}

void TfrmKVXConsole::ShowMessage(const std::string& text) {
  if (ShowBalloon("", text, NIIF_INFO, 5000)) return;
  // No tray icon to carry a balloon: a message box says it instead.
  MessageBoxA(hwnd_, text.c_str(), kProgramName, MB_OK);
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
  TfrmSettings::Host host;
  host.core = &core_;
  host.plugins = &plugins_;
  host.pluginListPath = paths_.plugins;
  host.deadAliasPath = paths_.deadAliases;
  host.applySettings = [this] { ApplySettings(); };
  host.showMessage = [this](const std::string& text) { ShowMessage(text); };
  host.closed = [this] { PostMessageA(hwnd_, kSettingsClosedMessage, 0, 0); };
  settings_ = std::make_unique<TfrmSettings>(std::move(host), nullptr);
  if (!settings_->Create(instance_, hwnd_)) {
    settings_.reset();
    return;
  }
  settings_->ApplyTexts(core_.settings.Language);
  // The dialog takes the foreground from whichever program has it.
  const ForegroundInput input;
  settings_->Open(page == SettingsPage::EditConfig, aliasPosition, addText);
}

void TfrmKVXConsole::PrepareConsole() {
  if (core_.settings.Show.HideConsole) HideConsole();
  SetEditText("", 0, 0);
  hint_.Hide();
}

void TfrmKVXConsole::RunInternalCommand(InternalCommand command, const std::string& parameters) {
  switch (command) {
    case InternalCommand::Exit:
      HideConsole();
      // The shutdown runs from the message loop, after this dispatch has unwound.
      PostMessageA(hwnd_, WM_CLOSE, 0, 0);
      break;
    case InternalCommand::Hide:
      HideConsole();
      break;
    case InternalCommand::Help:
      PrepareConsole();
      OpenHelpFile(platform_, core_.programFolder, core_.settings.Language.Language);
      break;
    case InternalCommand::HomeDir:
      OpenFolder(core_, core_.programFolder);
      break;
    case InternalCommand::IniDir:
      OpenFolder(core_, FolderPart(core_.aliasPath));
      break;
    case InternalCommand::IniFiles: {
      HideConsole();
      const std::string text = "Settings: [" + paths_.settings + "]\rConfig: [" + paths_.aliases +
                               "]\rConfigOld: [" + paths_.deadAliases + "]\rHistory: [" +
                               paths_.history + "]\rPlugins: [" + paths_.plugins + "]";
      MessageBoxA(hwnd_, text.c_str(), kProgramName, MB_OK);
      break;
    }
    case InternalCommand::Load:
      plugins_.LoadByName(parameters);
      break;
    case InternalCommand::Unload:
      plugins_.UnloadByName(parameters);
      break;
    case InternalCommand::Reread:
      Reread();
      break;
    case InternalCommand::About:
      ShowAbout();
      break;
    case InternalCommand::Config:
      OpenSettingsDialog(SettingsPage::EditConfig, editorStart_.Kept());
      break;
    case InternalCommand::Settings:
      OpenSettingsDialog(SettingsPage::First);
      break;
  }
  if (core_.settings.Sound.EnableSounds) PlaySoundFile(core_, core_.settings.Sound.ExecuteInternal);
}

bool TfrmKVXConsole::OfferToPlugins(const std::string& line, bool throughAlias) {
  return plugins_.OfferLine(line, throughAlias);
}

std::size_t TfrmKVXConsole::CountPluginStrings(std::string_view action) {
  return plugins_.CountFixedStrings(action);
}

void TfrmKVXConsole::ReplaceConsoleText(const std::string& text, int selStart, int selLength) {
  SetEditText(text, selStart, selLength);
}

void TfrmKVXConsole::RecordPluginLine(const std::string& line) {
  kvx::RecordPluginLine(core_, line);
}

void TfrmKVXConsole::PlayPluginSound() {
  if (core_.settings.Sound.EnableSounds) PlaySoundFile(core_, core_.settings.Sound.ExecutePlugin);
}

void TfrmKVXConsole::Reread() {
  std::string error;
  if (!core_.settings.Load(platform_, error) && !error.empty()) ShowMessage(error);
  ApplySettings();
  core_.aliases.Load(platform_, core_.aliasPath);
  core_.history.Load(platform_, core_.historyPath);
  core_.settings.SystemAliases.RebuildOnFirstUse(platform_);
  // A hint on show was composed from the lists as they were before.
  hint_.ApplySettings(hwnd_);
}

void TfrmKVXConsole::HandOverArgumentLine(const std::string& line, bool now) {
  const ArgumentLine a = ClassifyArgumentLine(line);
  if (a.kind == ArgumentLine::Add) {
    OpenSettingsDialog(SettingsPage::EditConfig, editorStart_.Kept(), a.text);
    return;
  }
  if (a.kind != ArgumentLine::Dispatch) return;
  if (now && !outside_.Running()) {
    outside_.RunNow(a.text, LineOrigin::CommandLine);
  } else {
    outside_.Queue(a.text, LineOrigin::CommandLine);
  }
}

void TfrmKVXConsole::DispatchLine(const std::string& line, LineOrigin origin) {
  typing_.KeepCandidates();
  // Lines from outside never run in Shift mode.
  core_.flags.shiftMode = origin == LineOrigin::Typed && core_.flags.shiftMode;
  core_.flags.commandLineOrigin = origin == LineOrigin::CommandLine;
  core_.flags.messageOrigin = origin == LineOrigin::Message;
  Dispatch(core_, *this, line);
}

void TfrmKVXConsole::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data) return;
  std::string text = CopyDataText(data->lpData, data->cbData);
  // Release the sender before anything runs; the line waits for the current dispatch.
  ReplyMessage(0);
  if (data->dwData == kForwardedLineTag) {
    HandOverArgumentLine(text);
  } else if (!text.empty()) {
    outside_.Queue(std::move(text), LineOrigin::Message);
  }
}

void TfrmKVXConsole::RunShutdown() {
  if (!created_) return;
  created_ = false;
  for (UINT_PTR timer : {kEasyTypeTimer, kAutoHideTimer, kAutoRereadTimer}) {
    KillTimer(hwnd_, timer);
  }
  hint_.Hide();
  dropDown_.Destroy();
  hint_.Destroy();
  if (about_) ShowWindow(about_->Handle(), SW_HIDE);
  // Closing the program closes the dialog; nothing it holds is stored.
  settings_.reset();
  UnregisterHotKey(hwnd_, kHotKeyId);
  tray_.SetVisible(false);
  std::string error;
  if (!core_.settings.Save(platform_, error) && !error.empty()) {
    MessageBoxA(hwnd_, error.c_str(), kProgramName, MB_OK);
  }
  core_.aliases.Save(platform_, core_.settings, core_.aliasPath);
  core_.history.Save(platform_, core_.historyPath);
  if (!plugins_.WriteList(paths_.plugins, error) && !error.empty()) {
    MessageBoxA(hwnd_, error.c_str(), kProgramName, MB_OK);
  }
  plugins_.UnloadAll();
}

void TfrmKVXConsole::ShowTrayMenu(bool fromTray) {
  HMENU menu = CreatePopupMenu();
  for (const ConsoleMenuItem& item : ConsoleMenuItems()) {
    if (!MenuItemShown(item, fromTray, core_.settings)) continue;
    if (item.id == kMenuSeparator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::string caption = Text(std::string(item.key).c_str());
    if (!item.shortcut.empty()) caption += "\t" + std::string(item.shortcut);
    UINT flags = MF_STRING;
    if (item.id == kMenuToggleEasyType && core_.settings.Type.EasyType != 0) flags |= MF_CHECKED;
    AppendMenuA(menu, flags, static_cast<UINT_PTR>(item.id), caption.c_str());
  }
  POINT pt;
  GetCursorPos(&pt);
  SetForegroundWindow(hwnd_);
  const int id =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd_, nullptr);
  DestroyMenu(menu);
  // A tray menu closes properly only when the owner gets a message after it.
  PostMessageA(hwnd_, WM_NULL, 0, 0);
  if (id) OnCommand(id);
}

void TfrmKVXConsole::OnCommand(int id) {
  switch (id) {
    case kMenuShowConsole:
      ShowConsole();
      break;
    case kMenuHideConsole:
      HideConsole();
      break;
    case kMenuCut:
      typing_.BeforeCutOrPaste(EditState());
      SendMessageA(edit_, WM_CUT, 0, 0);
      break;
    case kMenuCopy:
      SendMessageA(edit_, WM_COPY, 0, 0);
      break;
    case kMenuPaste:
      typing_.BeforeCutOrPaste(EditState());
      SendMessageA(edit_, WM_PASTE, 0, 0);
      break;
    case kMenuUndo:
      if (core_.settings.Undo.UseUndo) {
        if (auto line = typing_.Undo()) {
          SetEditText(line->text, static_cast<int>(line->caret), static_cast<int>(line->selLength));
        }
      }
      break;
    case kMenuClear:
      SetEditText("", 0, 0);
      break;
    case kMenuSelectAll:
      SendMessageA(edit_, EM_SETSEL, 0, -1);
      break;
    case kMenuNewAlias: {
      // The alias editor reads this text as "no path: a blank alias".
      const std::string line = EditText();
      HandOverArgumentLine("--add=" + (line.empty() ? std::string(kBlankAddText) : line));
      break;
    }
    case kMenuDeleteString:
      DeleteThisString();
      break;
    case kMenuOpenFolder:
      OpenAliasFolder();
      break;
    case kMenuReread:
      Reread();
      break;
    case kMenuToggleEasyType:
      ToggleEasyType();
      break;
    case kMenuSettings:
      OpenSettingsDialog(SettingsPage::First);
      break;
    case kMenuEditor:
      OpenSettingsDialog(SettingsPage::EditConfig,
                         editorStart_.FromConsoleText(EditText(), core_.aliases.lines));
      break;
    case kMenuHelp:
      PrepareConsole();
      OpenHelpFile(platform_, core_.programFolder, core_.settings.Language.Language);
      break;
    case kMenuAbout:
      ShowAbout();
      break;
    case kMenuExit:
      HideConsole();
      PostMessageA(hwnd_, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

void TfrmKVXConsole::DeleteThisString() {
  const std::string text(TrimLine(EditText()));
  if (text.empty()) return;
  const std::size_t before = core_.aliases.lines.size();
  core_.aliases.RemoveAliases(platform_, core_.settings, core_.aliasPath, text);
  if (core_.aliases.lines.size() != before) SetEditText("", 0, 0);
  if (auto next = core_.history.RemoveEntries(platform_, core_.historyPath, text)) {
    SetEditText(*next, static_cast<int>(next->size()), 0);
  }
}

void TfrmKVXConsole::OpenAliasFolder() {
  const std::string line(TrimLine(EditText()));
  PrepareConsole();
  for (const std::string& folder :
       AliasFoldersFor(platform_, line, core_.aliases.lines, core_.settings.SystemAliases,
                       core_.settings.Type.Case)) {
    OpenFolder(core_, folder);
  }
}

void TfrmKVXConsole::ToggleEasyType() {
  core_.settings.Type.EasyType = ToggledEasyTypeMode(core_.settings.Type.EasyType);
  ApplyColors();
}

void TfrmKVXConsole::StepHistory(bool older) {
  if (core_.settings.History.InvertScroll) older = !older;
  const bool shift = core_.flags.shiftMode;
  auto text = older ? core_.history.Older(shift) : core_.history.Newer(shift);
  if (text) SetEditText(*text, static_cast<int>(text->size()), 0);
}

bool TfrmKVXConsole::OnEditKeyDown(WPARAM key) {
  if (core_.settings.Font.LockEnglish) SelectEnglishLayout();
  const bool ctrl = KeyDown(VK_CONTROL);
  const bool noButton = !KeyDown(VK_LBUTTON) && !KeyDown(VK_RBUTTON) && !KeyDown(VK_MBUTTON);
  if (ctrl && KeyDown(VK_SHIFT) && KeyDown(VK_MENU) && !KeyDown(VK_LWIN) && !KeyDown(VK_RWIN) &&
      noButton) {
    // Move mode: the input field leaves the window, so the whole window can be grabbed.
    RECT r;
    GetClientRect(edit_, &r);
    const int border = std::max(0, core_.settings.Show.BorderSize);
    MoveWindow(edit_, border, -(r.bottom - r.top), r.right - r.left, r.bottom - r.top, TRUE);
    moveMode_ = true;
  }
  // Ctrl shortcuts take Ctrl alone: Ctrl+Alt+Shift+Q moves the window and does not exit.
  const bool ctrlOnly = ctrl && !KeyDown(VK_SHIFT) && !KeyDown(VK_MENU);
  for (const ConsoleShortcut& s : ConsoleShortcuts()) {
    if (static_cast<WPARAM>(s.key) == key && (!s.ctrl || ctrlOnly)) {
      OnCommand(s.id);
      return true;
    }
  }
  switch (key) {
    case VK_RETURN: {
      // Enter ends a Tab cycle as every other character does; the next line starts its own.
      const LineState line = EditState();
      typing_.OnChar('\r', line, core_.flags.shiftMode);
      outside_.RunNow(line.text, LineOrigin::Typed);
      return true;
    }
    case VK_UP:
    case VK_DOWN:
      StepHistory(key == VK_UP);
      return true;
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
    const LineState line = EditState();
    dropDown_.FillAndShow(line.text, line.caret, hwnd_, edit_);
    return true;
  }
  if (ctrl && !alt && !shift) {
    if (hint_.Visible()) {
      hint_.Hide();
    } else {
      hint_.ShowFor(EditText(), hwnd_);
    }
    return true;
  }
  return false;
}

void TfrmKVXConsole::AfterEditMessage(UINT msg) {
  if ((msg == WM_CHAR || msg == WM_KEYUP) && GetWindowTextLengthA(edit_) == 0) hint_.Hide();
}

void TfrmKVXConsole::OnEditKeyUp(WPARAM key) {
  if (core_.settings.Font.LockEnglish) SelectEnglishLayout();
  if (key == VK_SHIFT) core_.flags.shiftMode = false;
  moveMode_ = false;
  const int border = std::max(0, core_.settings.Show.BorderSize);
  RECT client;
  GetClientRect(hwnd_, &client);
  MoveWindow(edit_, border, border, client.right - 2 * border, client.bottom - 2 * border, TRUE);
  // In memory only: the settings file gets the position at shutdown.
  RECT r;
  GetWindowRect(hwnd_, &r);
  core_.settings.Show.ConsoleX = r.left;
  core_.settings.Show.ConsoleY = r.top;
}

void TfrmKVXConsole::OnActivateApp(bool active) {
  KillTimer(hwnd_, kAutoHideTimer);
  if (!active && IsWindowVisible(hwnd_) && core_.settings.Show.AutoHide && autoHideInterval_ > 0) {
    SetTimer(hwnd_, kAutoHideTimer, static_cast<UINT>(autoHideInterval_), nullptr);
  }
}

void TfrmKVXConsole::OnTimer(UINT_PTR id) {
  switch (id) {
    case kEasyTypeTimer:
      KillTimer(hwnd_, kEasyTypeTimer);
      ApplyTyping(typing_.OnTimer(EditState(), core_.flags.shiftMode));
      break;
    case kAutoHideTimer:
      KillTimer(hwnd_, kAutoHideTimer);
      HideConsole();
      break;
    case kAutoRereadTimer:
      core_.aliases.Load(platform_, core_.aliasPath);
      core_.settings.SystemAliases.RebuildOnFirstUse(platform_);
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
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const ScreenPoint p =
      SnapToEdges({pos->x, pos->y}, width, height, {work.left, work.top, work.right, work.bottom},
                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  pos->x = p.x;
  pos->y = p.y;
}

LRESULT TfrmKVXConsole::OnEditMessage(UINT msg, WPARAM wp, LPARAM lp) {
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
      StepHistory(GET_WHEEL_DELTA_WPARAM(wp) > 0);
      return 0;
    case WM_CHAR: {
      KillTimer(hwnd_, kAutoHideTimer);
      // Enter, Esc and the Ctrl shortcuts were handled as keys; the edit control must not beep.
      if (wp == '\r' || wp == 27) return 0;
      const bool ctrlBackspace = wp == 127;
      if (wp < ' ' && wp != '\b' && wp != '\t') return 0;
      if (!ApplyTyping(typing_.OnChar(static_cast<char>(wp), EditState(), core_.flags.shiftMode))) {
        return 0;
      }
      // The edit control knows nothing of Tab or Ctrl+Backspace.
      if (wp == '\t' || ctrlBackspace) return 0;
      break;
    }
    case WM_CONTEXTMENU:
      ShowTrayMenu(false);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | CallWindowProcA(editDefault_, edit_, msg, wp, lp);
    default:
      break;
  }
  return CallWindowProcA(editDefault_, edit_, msg, wp, lp);
}

LRESULT TfrmKVXConsole::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (tray_.OnMessage(msg, wp)) return 0;
  if (msg == openMessageId_ && openMessageId_ != 0) {
    char name[256] = {};
    if (GlobalGetAtomNameA(static_cast<ATOM>(lp), name, sizeof(name)) > 0) {
      HandOverArgumentLine(name);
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
      if (lp == 0) OnCommand(LOWORD(wp));
      return 0;
    case WM_ACTIVATEAPP:
      OnActivateApp(wp != 0);
      return 0;
    case WM_MOUSEWHEEL:
      StepHistory(GET_WHEEL_DELTA_WPARAM(wp) > 0);
      return 0;
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lp));
      break;
    case kDrainMessage:
      outside_.Drain();
      return 0;
    case kSettingsClosedMessage:
      if (settings_ && !settings_->Handle()) settings_.reset();
      return 0;
    case kTrayMessage:
      if (lp == WM_LBUTTONDBLCLK) ShowConsole();
      if (lp == WM_RBUTTONUP) ShowTrayMenu(true);
      return 0;
    case WM_CTLCOLOREDIT: {
      const TSettingsColor& colors = core_.settings.ActiveColors();
      SetTextColor(reinterpret_cast<HDC>(wp), SettingsColor(colors.FontColor));
      SetBkColor(reinterpret_cast<HDC>(wp), SettingsColor(colors.BackColor));
      return reinterpret_cast<LRESULT>(backBrush_.get());
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd_, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, borderBrush_.get());
      return 1;
    }
    case WM_NCHITTEST:
      // With Ctrl held the frame drags the window; otherwise the frame takes no clicks.
      return KeyDown(VK_CONTROL) ? HTCAPTION : HTNOWHERE;
    case WM_ENDSESSION:
      if (wp) RunShutdown();
      return 0;
    case WM_CLOSE:
      RunShutdown();
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK TfrmKVXConsole::EditThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  auto* self = reinterpret_cast<TfrmKVXConsole*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  try {
    const LRESULT result = self->OnEditMessage(msg, wp, lp);
    self->AfterEditMessage(msg);
    return result;
  } catch (...) {
    return 0;
  }
}

}  // namespace kvx
