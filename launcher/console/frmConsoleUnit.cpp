#include "console/frmConsoleUnit.h"

#include "console/SingleInstance.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "core/Dispatch.h"
#include "core/History.h"
#include "core/InternalCommands.h"
#include "core/Launch.h"
#include "core/LineText.h"
#include "core/SystemAliases.h"
#include "platform/win32/Win32Platform.h"
#include "settings/Language.h"

namespace kvx {
namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kDrainMessage = WM_APP + 2;
constexpr UINT kTrayId = 1;
constexpr UINT_PTR kEasyTypeTimer = 1;
constexpr char kTrayTip[] = "Korvex 4.7b6";

// The popup menu: command id, text key, caption, shortcut text, and where it shows.
enum MenuId : int {
  kShowConsole = 100,
  kHideConsole,
  kCut,
  kCopy,
  kPaste,
  kClear,
  kSelectAll,
  kDeleteString,
  kReread,
  kToggleEasyType,
  kHelp,
  kExit,
  kUndo,
  kSeparator = 0,
};
struct MenuItem {
  int id;
  const char* key;
  const char* caption;
  bool inConsole;
  bool inTray;
};
constexpr MenuItem kMenu[] = {
    {kShowConsole, "consoleshow", "Show console", false, true},
    {kHideConsole, "consolehide", "Hide console\tEsc", true, false},
    {kSeparator, nullptr, nullptr, true, false},
    {kCut, "consolecut", "Cut\tCtrl+X", true, false},
    {kCopy, "consolecopy", "Copy\tCtrl+C", true, false},
    {kPaste, "consolepaste", "Paste\tCtrl+V", true, false},
    {kSeparator, nullptr, nullptr, true, false},
    {kClear, "consoleclear", "Clear\tCtrl+W", true, false},
    {kSelectAll, "consoleselectall", "Select all\tCtrl+A", true, false},
    {kUndo, "consoleundo", "Undo\tCtrl+Z", true, false},
    {kSeparator, nullptr, nullptr, true, false},
    {kDeleteString, "consoledeletestring", "Delete this string\tCtrl+Delete", true, false},
    {kSeparator, nullptr, nullptr, true, false},
    {kReread, "consolerereadconfig", "Reread configs\tCtrl+R", true, true},
    {kToggleEasyType, "consoleonoffet", "On\\Off EasyType\tCtrl+T", true, false},
    {kSeparator, nullptr, nullptr, true, true},
    {kHelp, "consolehelp", "Help\tF1", true, true},
    {kSeparator, nullptr, nullptr, true, true},
    {kExit, "consoleexit", "Exit\tCtrl+Q", true, true},
};

// Ctrl shortcuts, which work whether or not their item is visible.
struct Shortcut {
  WPARAM key;
  int id;
};
constexpr Shortcut kCtrlShortcuts[] = {
    {'X', kCut},    {'C', kCopy},           {'V', kPaste},
    {'W', kClear},  {'A', kSelectAll},      {VK_DELETE, kDeleteString},
    {'R', kReread}, {'T', kToggleEasyType}, {'Q', kExit},
    {'Z', kUndo},
};

int Clamp(int v, int lo, int hi) {
  return std::min(std::max(v, lo), hi);
}

COLORREF Color(int value) {
  return static_cast<COLORREF>(value) & 0xFFFFFF;
}

}  // namespace

TfrmKVXConsole::TfrmKVXConsole(Win32Platform& platform, CoreContext& core, PluginHost& plugins,
                               DataPaths paths)
    : platform_(platform),
      core_(core),
      plugins_(plugins),
      paths_(std::move(paths)),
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
                [this] { DispatchLine(EditText(), Origin::Typed); }) {}

TfrmKVXConsole::~TfrmKVXConsole() {
  if (font_) DeleteObject(font_);
  if (backBrush_) DeleteObject(backBrush_);
  if (borderBrush_) DeleteObject(borderBrush_);
  if (trayPicture_) DestroyIcon(trayPicture_);
}

bool TfrmKVXConsole::Create(HINSTANCE instance, UINT openMessageId) {
  openMessageId_ = openMessageId;
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowThunk;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "TfrmKVXConsole";
  if (!RegisterClassA(&wc)) return false;
  hwnd_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "Korvex", WS_POPUP, 0,
                          0, 100, 19, nullptr, nullptr, instance, this);
  if (!hwnd_) return false;
  edit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10,
                          hwnd_, nullptr, instance, nullptr);
  SetWindowLongPtrA(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  editDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditThunk)));
  const std::string icon = core_.programFolder + "Korvex.ico";
  trayPicture_ = static_cast<HICON>(
      LoadImageA(nullptr, icon.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  platform_.SetOwnerWindow(hwnd_);
  platform_.SetMessageSink([this](const std::string& text) { ShowMessage(text); });
  created_ = true;
  return true;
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
  // Values from a hand-edited file are brought into range before they reach the system.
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
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  const int border = std::max(0, s.Show.BorderSize);
  const int height = std::max(s.Show.ConsoleHeight, 2 * border + 1);
  const int width =
      std::max(s.Show.ConsoleWidthPercent
                   ? static_cast<int>(static_cast<long long>(screenW) * s.Show.ConsoleWidth / 100)
                   : s.Show.ConsoleWidth,
               2 * border + 1);
  const int x = s.Show.CenterScreenX ? screenW / 2 - width / 2 : s.Show.ConsoleX;
  const int y = s.Show.CenterScreenY ? screenH / 2 - height / 2 : s.Show.ConsoleY;
  SetWindowPos(hwnd_, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE);
  MoveWindow(edit_, border, border, width - 2 * border, height - 2 * border, TRUE);

  const TSettingsColor& colors = s.ActiveColors();
  if (backBrush_) DeleteObject(backBrush_);
  if (borderBrush_) DeleteObject(borderBrush_);
  backBrush_ = CreateSolidBrush(Color(colors.BackColor));
  borderBrush_ = CreateSolidBrush(Color(colors.BorderColor));

  // Alpha and colour key in one call; without either the window is not layered at all.
  const int alpha = Clamp(s.Show.Transparent, 0, 255);
  LONG_PTR ex = GetWindowLongPtrA(hwnd_, GWL_EXSTYLE);
  if (alpha < 255 || s.Show.DestroyForm) {
    SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    DWORD flags = 0;
    if (alpha < 255) flags |= LWA_ALPHA;
    if (s.Show.DestroyForm) flags |= LWA_COLORKEY;
    SetLayeredWindowAttributes(hwnd_, Color(colors.BackColor), static_cast<BYTE>(alpha), flags);
  } else {
    SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
  }

  if (font_) DeleteObject(font_);
  HDC dc = GetDC(hwnd_);
  const int fontHeight = s.Font.AutoSize
                             ? std::max(1, height - 2 * border)
                             : -MulDiv(std::max(1, s.Font.Size), GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(hwnd_, dc);
  font_ = CreateFontA(fontHeight, 0, 0, 0, s.Font.Bold ? FW_BOLD : FW_NORMAL, s.Font.Italic,
                      s.Font.UnderLine, s.Font.StrikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, s.Font.Name.c_str());
  SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  const LONG_PTR align = s.Font.Alignment == 1   ? ES_CENTER
                         : s.Font.Alignment == 2 ? ES_RIGHT
                                                 : ES_LEFT;
  LONG_PTR style =
      GetWindowLongPtrA(edit_, GWL_STYLE) & ~static_cast<LONG_PTR>(ES_CENTER | ES_RIGHT);
  SetWindowLongPtrA(edit_, GWL_STYLE, style | align);

  LoadLanguageFile(platform_, core_.programFolder, core_.settings.Language);
  SetWindowTextA(hwnd_, Text("systemtrayhint").c_str());
  RegisterConsoleHotKey();
  UpdateTrayIcon();
  InvalidateRect(hwnd_, nullptr, TRUE);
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
  hotKeyRegistered_ =
      RegisterHotKey(hwnd_, kHotKeyId, mods, static_cast<UINT>(Clamp(h.Key, 0, 255))) != 0;
  if (!hotKeyRegistered_) {
    // The tray icon stays the way in.
    core_.settings.Show.TrayIcon = true;
    UpdateTrayIcon();
    ShowMessage(Text("cannotusehotkey"));
  }
}

void TfrmKVXConsole::UpdateTrayIcon() {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof(data);
  data.hWnd = hwnd_;
  data.uID = kTrayId;
  if (!core_.settings.Show.TrayIcon) {
    if (trayShown_) Shell_NotifyIconA(NIM_DELETE, &data);
    trayShown_ = false;
    return;
  }
  data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = trayPicture_ ? trayPicture_ : LoadIcon(nullptr, IDI_APPLICATION);
  lstrcpynA(data.szTip, kTrayTip, sizeof(data.szTip));
  trayShown_ = Shell_NotifyIconA(trayShown_ ? NIM_MODIFY : NIM_ADD, &data) != 0 || trayShown_;
}

void TfrmKVXConsole::ShowConsole() {
  TSettings& s = core_.settings;
  if (s.Type.EnableET && s.Type.EasyType == 0) s.Type.EasyType = 1;
  if (s.Config.RereadHotKey) {
    core_.aliases.Load(platform_, core_.aliasPath);
    RebuildSystemAliases(platform_, s.SystemAliases);
  }
  core_.flags.shiftMode = false;
  core_.history.ResetCursor();
  SetEditText("", 0, 0);
  if (s.Font.ApplyEnglish) LoadKeyboardLayoutA("00000409", KLF_ACTIVATE);
  ShowWindow(hwnd_, SW_SHOW);
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The foreground belongs to another thread's window: join its input state long enough to
  // take it, then let go.
  const HWND front = GetForegroundWindow();
  const DWORD frontThread = front ? GetWindowThreadProcessId(front, nullptr) : 0;
  const DWORD ownThread = GetCurrentThreadId();
  const bool attached =
      frontThread && frontThread != ownThread && AttachThreadInput(ownThread, frontThread, TRUE);
  SetForegroundWindow(hwnd_);
  SetFocus(edit_);
  if (attached) AttachThreadInput(ownThread, frontThread, FALSE);
  if (s.Show.PutMouseIntoConsole) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
}

void TfrmKVXConsole::HideConsole() {
  ShowWindow(hwnd_, SW_HIDE);
  hint_.Hide();
  dropDown_.Close();
}

void TfrmKVXConsole::ShowMessage(const std::string& text) {
  if (core_.settings.Show.Balloon && trayShown_) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof(data);
    data.hWnd = hwnd_;
    data.uID = kTrayId;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO;
    data.uTimeout = 5000;
    lstrcpynA(data.szInfo, text.c_str(), sizeof(data.szInfo));
    if (Shell_NotifyIconA(NIM_MODIFY, &data)) return;
  }
  // No tray icon to carry a balloon: a message box says it instead.
  MessageBoxA(hwnd_, text.c_str(), "Korvex", MB_OK);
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
      MessageBoxA(hwnd_, text.c_str(), "Korvex", MB_OK);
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
    case InternalCommand::Config:
    case InternalCommand::Settings:
      // The about box and the settings dialog are not part of this build yet.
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
  if (!core_.settings.Load(platform_, error)) ShowMessage(error);
  ApplySettings();
  core_.aliases.Load(platform_, core_.aliasPath);
  core_.history.Load(platform_, core_.historyPath);
  RebuildSystemAliases(platform_, core_.settings.SystemAliases);
}

void TfrmKVXConsole::HandOverArgumentLine(const std::string& line, bool now) {
  const ArgumentLine a = ClassifyArgumentLine(line);
  if (a.kind != ArgumentLine::Dispatch) return;
  if (now && dispatchDepth_ == 0) {
    DispatchLine(a.text, Origin::CommandLine);
  } else {
    Queue(a.text, Origin::CommandLine);
  }
  // "--add=" opens the alias editor, which this build does not have yet.
}

void TfrmKVXConsole::Queue(std::string text, Origin origin) {
  pending_.push_back({std::move(text), origin});
  PostMessageA(hwnd_, kDrainMessage, 0, 0);
}

void TfrmKVXConsole::DrainQueue() {
  while (dispatchDepth_ == 0 && !pending_.empty()) {
    PendingLine next = std::move(pending_.front());
    pending_.pop_front();
    DispatchLine(next.text, next.origin);
  }
}

void TfrmKVXConsole::DispatchLine(const std::string& line, Origin origin) {
  ++dispatchDepth_;
  // Lines from outside never run in Shift mode.
  core_.flags.shiftMode = origin == Origin::Typed && core_.flags.shiftMode;
  core_.flags.commandLineOrigin = origin == Origin::CommandLine;
  core_.flags.messageOrigin = origin == Origin::Message;
  Dispatch(core_, *this, line);
  --dispatchDepth_;
}

void TfrmKVXConsole::OnCopyData(const COPYDATASTRUCT* data) {
  if (!data) return;
  std::string text = CopyDataText(data->lpData, data->cbData);
  // Release the sender before anything runs; the line waits for the current dispatch.
  ReplyMessage(0);
  if (data->dwData == kForwardedLineTag) {
    HandOverArgumentLine(text);
  } else if (!text.empty()) {
    Queue(std::move(text), Origin::Message);
  }
}

void TfrmKVXConsole::RunShutdown() {
  if (!created_) return;
  created_ = false;
  hint_.Hide();
  dropDown_.Destroy();
  hint_.Destroy();
  UnregisterHotKey(hwnd_, kHotKeyId);
  if (trayShown_) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof(data);
    data.hWnd = hwnd_;
    data.uID = kTrayId;
    Shell_NotifyIconA(NIM_DELETE, &data);
    trayShown_ = false;
  }
  std::string error;
  if (!core_.settings.Save(platform_, error)) MessageBoxA(hwnd_, error.c_str(), "Korvex", MB_OK);
  core_.aliases.Save(platform_, core_.settings, core_.aliasPath);
  core_.history.Save(platform_, core_.historyPath);
  if (!plugins_.WriteList(paths_.plugins, error))
    MessageBoxA(hwnd_, error.c_str(), "Korvex", MB_OK);
  plugins_.UnloadAll();
}

void TfrmKVXConsole::ShowTrayMenu(bool fromTray) {
  HMENU menu = CreatePopupMenu();
  for (const MenuItem& item : kMenu) {
    if (!(fromTray ? item.inTray : item.inConsole)) continue;
    if (item.id == kSeparator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::string caption = Text(item.key);
    const char* tab = std::strchr(item.caption, '\t');
    if (tab) caption += tab;
    UINT flags = MF_STRING;
    if (item.id == kToggleEasyType && core_.settings.Type.EasyType != 0) flags |= MF_CHECKED;
    AppendMenuA(menu, flags, static_cast<UINT_PTR>(item.id), caption.c_str());
  }
  POINT pt;
  GetCursorPos(&pt);
  SetForegroundWindow(hwnd_);
  const int id =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwnd_, nullptr);
  DestroyMenu(menu);
  if (id) OnCommand(id);
}

void TfrmKVXConsole::OnCommand(int id) {
  switch (id) {
    case kShowConsole:
      ShowConsole();
      break;
    case kHideConsole:
      HideConsole();
      break;
    case kCut:
      typing_.BeforeCutOrPaste(EditState());
      SendMessageA(edit_, WM_CUT, 0, 0);
      break;
    case kCopy:
      SendMessageA(edit_, WM_COPY, 0, 0);
      break;
    case kPaste:
      typing_.BeforeCutOrPaste(EditState());
      SendMessageA(edit_, WM_PASTE, 0, 0);
      break;
    case kUndo:
      if (core_.settings.Undo.UseUndo) {
        if (auto line = typing_.Undo()) {
          SetEditText(line->text, static_cast<int>(line->caret), static_cast<int>(line->selLength));
        }
      }
      break;
    case kClear:
      SetEditText("", 0, 0);
      break;
    case kSelectAll:
      SendMessageA(edit_, EM_SETSEL, 0, -1);
      break;
    case kDeleteString: {
      const std::string text(TrimLine(EditText()));
      core_.aliases.RemoveAliases(platform_, core_.settings, core_.aliasPath, text);
      if (auto next = core_.history.RemoveEntries(platform_, core_.historyPath, text)) {
        SetEditText(*next, static_cast<int>(next->size()), 0);
      }
      break;
    }
    case kReread:
      Reread();
      break;
    case kToggleEasyType:
      core_.settings.Type.EasyType = core_.settings.Type.EasyType == 0 ? 1 : 0;
      ApplySettings();
      break;
    case kHelp:
      PrepareConsole();
      OpenHelpFile(platform_, core_.programFolder, core_.settings.Language.Language);
      break;
    case kExit:
      HideConsole();
      PostMessageA(hwnd_, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

bool TfrmKVXConsole::OnEditKeyDown(WPARAM key) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (ctrl) {
    for (const Shortcut& s : kCtrlShortcuts) {
      if (s.key == key) {
        OnCommand(s.id);
        return true;
      }
    }
  }
  switch (key) {
    case VK_RETURN: {
      const std::string line = EditText();
      DispatchLine(line, Origin::Typed);
      return true;
    }
    case VK_ESCAPE:
      HideConsole();
      return true;
    case VK_UP:
    case VK_DOWN: {
      const bool older = (key == VK_UP) != core_.settings.History.InvertScroll;
      const bool shift = core_.flags.shiftMode;
      auto text = older ? core_.history.Older(shift) : core_.history.Newer(shift);
      if (text) SetEditText(*text, static_cast<int>(text->size()), 0);
      return true;
    }
    case VK_F1:
      OnCommand(kHelp);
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

LRESULT TfrmKVXConsole::OnEditMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if ((msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && wp == VK_DOWN && OnPopupKey(msg, lp)) return 0;
  switch (msg) {
    case WM_KEYDOWN:
      if (wp == VK_SHIFT) core_.flags.shiftMode = true;
      if (OnEditKeyDown(wp)) return 0;
      break;
    case WM_KEYUP:
      if (wp == VK_SHIFT) core_.flags.shiftMode = false;
      break;
    case WM_CHAR: {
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
      if (wp == kEasyTypeTimer) {
        KillTimer(hwnd_, kEasyTypeTimer);
        ApplyTyping(typing_.OnTimer(EditState(), core_.flags.shiftMode));
      }
      return 0;
    case kDrainMessage:
      DrainQueue();
      return 0;
    case kTrayMessage:
      if (lp == WM_LBUTTONDBLCLK) ShowConsole();
      if (lp == WM_RBUTTONUP) ShowTrayMenu(true);
      return 0;
    case WM_CTLCOLOREDIT: {
      const TSettingsColor& colors = core_.settings.ActiveColors();
      SetTextColor(reinterpret_cast<HDC>(wp), Color(colors.FontColor));
      SetBkColor(reinterpret_cast<HDC>(wp), Color(colors.BackColor));
      return reinterpret_cast<LRESULT>(backBrush_);
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd_, &r);
      FillRect(reinterpret_cast<HDC>(wp), &r, borderBrush_);
      return 1;
    }
    case WM_NCHITTEST:
      return (GetKeyState(VK_CONTROL) & 0x8000) ? HTCAPTION : HTCLIENT;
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

LRESULT CALLBACK TfrmKVXConsole::WindowThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<TfrmKVXConsole*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TfrmKVXConsole*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  try {
    return self->OnMessage(msg, wp, lp);
  } catch (...) {
    return 0;
  }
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
