#include "dialogs/frmSettingsUnit.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>

#include "base/LineText.h"
#include "core/CoreContext.h"
#include "core/DeadAliases.h"
#include "dialogs/TableControl.h"
#include "dialogs/fraEditorPage.h"
#include "platform/win32/SystemFunctions.h"
#include "platform/win32/WideText.h"
#include "plugins/PluginPage.h"
#include "plugins/Plugins.h"
#include "settings/AliasEditorControls.h"
#include "settings/Language.h"
#include "settings/Registry.h"

namespace kvx {
namespace {

constexpr int kCheckBalloonMs = 3000;
// Both styles go to AdjustWindowRectEx as well as to the window's creation; if the two calls
// disagreed, the client area would miss the size the layout is measured for.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

bool IsCombo(ControlKind kind) {
  return kind == ControlKind::Combo;
}
// Both kinds carry items and a selection and are treated alike in Push and Pull; IsCombo then
// picks which message set the helper has to use.
bool IsList(ControlKind kind) {
  return kind == ControlKind::Combo || kind == ControlKind::List;
}

// Drops every double quote, so the folder part of a quoted path such as "C:\My Tools\run.exe" can
// be cut off without a stray quote at its start.
std::string WithoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

}  // namespace

// Later initialisers read host_ and form_, so both members must stay declared ahead of editor_ and
// plugins_. A null editor means the standard page is created; host_.core and host_.plugins are
// dereferenced here and must not be null.
TfrmSettings::TfrmSettings(Host host, std::unique_ptr<EditConfigPage> editor)
    : host_(std::move(host)),
      editor_(editor ? std::move(editor)
                     : CreateAliasEditorPage(host_.core->platform, host_.core->settings,
                                             *host_.plugins)),
      plugins_(form_, *host_.plugins, host_.core->settings.Language, host_.pluginListPath,
               {host_.showMessage, [this](bool fixedStrings) {
                  editor_->SetPluginStrings(fixedStrings);
                  Push();
                }}) {}

TfrmSettings::~TfrmSettings() {
  if (hwnd_) DestroyWindow(hwnd_);
}

bool TfrmSettings::Create(HINSTANCE instance, HWND owner) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS |
                                            ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES};
  InitCommonControlsOnDemand(&icc);
  font_ = widgets::CreateDialogFont();
  RECT r = widgets::ToPixels(font_, 0, 0, kDialogClient.w, kDialogClient.h);
  AdjustWindowRectEx(&r, kStyle, FALSE, kExStyle);
  // Owned by the console, which has no taskbar button: so the dialog has none either.
  if (!CreateRouted(kExStyle, "TfrmSettings", "", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    r.right - r.left, r.bottom - r.top, owner, instance,
                    GetSysColorBrush(COLOR_BTNFACE))) {
    return false;
  }
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.font.get()), FALSE);
  CreateControls();
  editor_->Create(hwnd_, font_, kEditorArea);
  // Tab follows the order of creation: the page list, the page shown, then OK, Cancel and Apply.
  for (const char* button : {"btnOK", "btnCancel", "btnApply"}) {
    SetWindowPos(Hwnd(button), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  widgets::SetSingleSteps(Hwnd("spnSortPlugins"));
  tooltips_ = widgets::CreateTooltips(hwnd_);
  widgets::RegisterModelessDialog(hwnd_, [this](const MSG& msg) { return RouteKey(msg); });
  return true;
}

// Sorts each message three ways: Handled for a key used up here, Control for one the editor wants
// for itself, and Dialog for ordinary dialog navigation. The order matters, as a key for a hidden
// control must be dropped before it can act as a shortcut.
widgets::KeyRoute TfrmSettings::RouteKey(const MSG& msg) {
  using widgets::KeyRoute;
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return KeyRoute::Dialog;
  if (msg.hwnd != hwnd_ && !IsWindowVisible(msg.hwnd)) {
    // A key for a control that is hidden now (the character of a key that hid it, or a focus left
    // behind) reaches none; a focus still there goes where the user sees it.
    if (GetFocus() == msg.hwnd) SetFocus(Hwnd("lstSettings"));
    return KeyRoute::Handled;
  }
  if (msg.message != WM_KEYDOWN) return KeyRoute::Dialog;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (ctrl && msg.wParam == VK_TAB) {
    SwitchPage(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
    return KeyRoute::Handled;
  }
  if (ctrl && (msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR)) {
    SwitchPage(msg.wParam == VK_NEXT ? 1 : -1);
    return KeyRoute::Handled;
  }
  if (msg.wParam == VK_F1) {
    OpenHelpAtPage();
    return KeyRoute::Handled;
  }
  // While the editor claims Esc or Enter, the key must not reach the dialog, where it would press
  // Cancel or OK and close everything.
  if ((msg.wParam == VK_ESCAPE && editor_->OwnsEscape()) ||
      (msg.wParam == VK_RETURN && editor_->OwnsEnter())) {
    return KeyRoute::Control;
  }
  return KeyRoute::Dialog;
}

void TfrmSettings::SwitchPage(int delta) {
  const int count = static_cast<int>(kSettingsPageCount);
  HWND pages = Hwnd("lstSettings");
  const bool onList = GetFocus() == pages;
  ShowPageNow(((form_.page + delta) % count + count) % count);
  if (onList) return;
  // As a property sheet does: the focus goes to the new page's first control.
  HWND first = GetNextDlgTabItem(hwnd_, pages, FALSE);
  if (!first || first == Hwnd("btnOK")) first = pages;
  SetFocus(first);
  if (SendMessageW(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessageW(first, EM_SETSEL, 0, -1);
  }
}

void TfrmSettings::OpenHelpAtPage() {
  CoreContext& core = *host_.core;
  const std::string& language = core.settings.Language.Language;
  const std::string file = HelpFilePath(core.platform, core.programFolder, language);
  // The shell opens a help file only at its start; the viewer registered for it (hh.exe) takes
  // the file with a topic.
  wchar_t viewer[MAX_PATH] = {};
  if (reinterpret_cast<INT_PTR>(FindExecutableW(Wide(file).c_str(), nullptr, viewer)) > 32) {
    const std::string topic = "\"" + file + "::/" + SettingsPageHelpTopic(form_.page) + "\"";
    if (core.platform.ShellOpen(Utf8(viewer), topic, "", "open", SW_SHOWNORMAL) > 32) return;
  }
  OpenHelpFile(core.platform, core.programFolder, language);
}

void TfrmSettings::OnActivate(bool active) {
  if (!active) {
    // Remembered only when the focus is on a control of this dialog, so an earlier good value is
    // not lost when the focus is already elsewhere.
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd_, focus)) focus_ = focus;
    return;
  }
  // The remembered control may meanwhile have been destroyed, disabled, or hidden by a change of
  // page. Focus on such a control would leave the keyboard dead, so the page list stands in.
  const bool usable = focus_ && IsWindow(focus_) && IsChild(hwnd_, focus_) &&
                      IsWindowVisible(focus_) && IsWindowEnabled(focus_);
  SetFocus(usable ? focus_ : Hwnd("lstSettings"));
}

void TfrmSettings::CreateControls() {
  auto add = [&](const ControlSpec& spec, int dx, int dy, bool firstRadio) {
    const int id = SettingsControlId(spec.name);
    const RECT r =
        widgets::ToPixels(font_, spec.place.x + dx, spec.place.y + dy, spec.place.w, spec.place.h);
    HWND hwnd = CreateTableControl(hwnd_, spec, r, id, font_.font.get(), firstRadio);
    // Arrow keys move only between the radio buttons of one group.
    if (spec.kind != ControlKind::Radio || firstRadio) {
      SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) | WS_GROUP);
    }
    controls_[std::string(spec.name)] = {hwnd, spec.kind, false};
    names_[id] = std::string(spec.name);
    if (spec.kind == ControlKind::Spin) {
      const int arrowsId = SettingsControlId(spec.partner);
      HWND arrows = widgets::CreateArrows(hwnd_, arrowsId, r, hwnd);
      controls_[std::string(spec.partner)] = {arrows, spec.kind, true};
      names_[arrowsId] = std::string(spec.partner);
    }
  };
  for (const ControlSpec& spec : SettingsFrameControls()) add(spec, 0, 0, false);
  for (const PageSpec& page : SettingsPages()) {
    ControlKind previous = ControlKind::Group;
    for (const ControlSpec& spec : page.controls) {
      add(spec, kPageArea.x, kPageArea.y, previous != ControlKind::Radio);
      previous = spec.kind;
    }
  }
}

HWND TfrmSettings::Hwnd(std::string_view name) const {
  const auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second.hwnd;
}

std::string TfrmSettings::Text(const char* key) const {
  return InterfaceText(host_.core->settings.Language, key);
}

void TfrmSettings::Push() {
  pushing_ = true;
  for (const auto& [name, state] : form_.Controls()) {
    const auto c = controls_.find(name);
    if (c == controls_.end()) {
      if (name == "frmSettings") SetWindowTextW(hwnd_, Wide(state.text).c_str());
      continue;
    }
    const Control& control = c->second;
    const auto old = pushed_.find(name);
    const bool all = !pushedOnce_ || old == pushed_.end();
    const ControlState* before = all ? nullptr : &old->second;
    if (all || before->enabled != state.enabled) EnableWindow(control.hwnd, state.enabled);
    if (control.arrows || control.kind == ControlKind::Arrows) {
      if (all || before->min != state.min || before->max != state.max ||
          before->position != state.position) {
        widgets::SetArrows(control.hwnd, state.min, state.max, state.position);
      }
    } else if (IsList(control.kind)) {
      const bool combo = IsCombo(control.kind);
      if (all || before->items != state.items) widgets::SetItems(control.hwnd, combo, state.items);
      if (all || before->items != state.items || before->selected != state.selected) {
        widgets::Select(control.hwnd, combo, state.selected);
      }
    } else if (control.kind == ControlKind::Progress) {
      if (all || before->max != state.max || before->position != state.position) {
        widgets::SetProgress(control.hwnd, state.position, state.max);
      }
    } else if (control.kind == ControlKind::HotKey) {
      if (all || before->position != state.position) {
        widgets::SetHotKeyCode(control.hwnd, state.position);
      }
    } else if (control.kind == ControlKind::Swatch) {
      if (all || before->color != state.color) InvalidateRect(control.hwnd, nullptr, TRUE);
    } else if (all || before->text != state.text) {
      widgets::SetText(control.hwnd, state.text);
    }
    if ((control.kind == ControlKind::Check || control.kind == ControlKind::Radio) &&
        (all || before->checked != state.checked)) {
      widgets::SetChecked(control.hwnd, state.checked);
    }
    // A control shows when its page does and the model has it visible.
    const bool shown = ControlShown(form_, name);
    auto was = shown_.find(name);
    if (was == shown_.end() || was->second != shown) {
      ShowWindow(control.hwnd, shown ? SW_SHOWNA : SW_HIDE);
      shown_[std::string(name)] = shown;
    }
  }
  // The preview label shows its font, made anew only when the font changed.
  if (!sampleFont_ || !(sampleSpec_ == form_.font)) ShowPreviewFont();
  pushed_ = form_.Controls();
  pushedOnce_ = true;
  pushing_ = false;
}

void TfrmSettings::ShowPreviewFont() {
  LOGFONTW lf{};
  CopyWide(lf.lfFaceName, form_.font.name);
  HDC dc = GetDC(hwnd_);
  lf.lfHeight = -MulDiv(std::max(1, form_.font.size), GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(hwnd_, dc);
  lf.lfWeight = form_.font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = form_.font.italic;
  lf.lfUnderline = form_.font.underline;
  lf.lfStrikeOut = form_.font.strikeOut;
  lf.lfCharSet = DEFAULT_CHARSET;
  OwnedFont sample(CreateFontIndirectW(&lf));
  SendMessageW(Hwnd("lblFont"), WM_SETFONT, reinterpret_cast<WPARAM>(sample.get()), TRUE);
  sampleFont_ = std::move(sample);
  sampleSpec_ = form_.font;
}

// Reads the controls the user can change into the model. It is called before storing and after a
// click on a check box or radio button; lists and edit boxes otherwise report their changes one by
// one through OnCommand.
void TfrmSettings::Pull() {
  for (const auto& [name, control] : controls_) {
    ControlState& state = form_[name];
    switch (control.kind) {
      case ControlKind::Check:
      case ControlKind::Radio:
        state.checked = widgets::Checked(control.hwnd);
        break;
      case ControlKind::Edit:
        state.text = widgets::Text(control.hwnd);
        break;
      case ControlKind::Combo:
      case ControlKind::List:
        state.selected = widgets::Selected(control.hwnd, IsCombo(control.kind));
        break;
      case ControlKind::HotKey:
        state.position = widgets::HotKeyCode(control.hwnd);
        break;
      default:
        break;  // spin boxes keep their model through every change of their text
    }
  }
  // The sound box writes through to the scratch list, never around it.
  EditSoundPath(form_, form_.at("txtSoundPath").text);
  // From here the model counts as shown. Changes for the screen must be made after a Pull, because
  // a text or state altered before it and not yet pushed would be skipped by the next Push.
  pushed_ = form_.Controls();
}

// For callers outside the command route. ShowChosenPage alone changes only the model and the
// editor, as OnCommand pushes after it has run a list's handler.
void TfrmSettings::ShowPageNow(int index) {
  ShowChosenPage({}, index);
  Push();
}

void TfrmSettings::ShowTheSettings() {
  if (!hwnd_) return;
  CoreContext& core = *host_.core;
  FormInputs in;
  in.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  in.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  in.languages = ListLanguages(core.platform, core.programFolder, core.settings.Language.Language);
  in.historyLines = core.history.entries.size();
  in.deadAliasFileExists =
      !host_.deadAliasPath.empty() && core.platform.FileExists(host_.deadAliasPath);
  in.deadAliasActions = !host_.deadAliasPath.empty();
  in.deadAliasCheckRunning = core.deadAliasCheck.Running();
  in.pluginStrings = host_.plugins->TotalFixedStrings() > 0;
  ShowSettings(core.settings, in, form_);
  FillPluginList(form_, *host_.plugins, core.settings.Language);
  // While a check runs the editor shows nothing and its copy waits: the check's end fills it.
  if (!core.deadAliasCheck.Running() && !editsHeld_) {
    editor_->Fill(core.aliases.lines);
    editorFromUnread_ = core.aliases.Unread();
  }
  editor_->SetPluginStrings(in.pluginStrings);
  // A position from a hand-edited file or another screen still puts the dialog where it shows.
  RECT window;
  GetWindowRect(hwnd_, &window);
  const int w = window.right - window.left;
  const int h = window.bottom - window.top;
  const int left = std::clamp(
      form_.left, GetSystemMetrics(SM_XVIRTUALSCREEN),
      std::max(GetSystemMetrics(SM_XVIRTUALSCREEN),
               GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - w));
  const int top = std::clamp(
      form_.top, GetSystemMetrics(SM_YVIRTUALSCREEN),
      std::max(GetSystemMetrics(SM_YVIRTUALSCREEN),
               GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - h));
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Push();
  HWND pages = Hwnd("lstSettings");
  if (IsWindowVisible(hwnd_) && IsWindowEnabled(pages)) SetFocus(pages);
}

bool TfrmSettings::StoreTheSettings() {
  if (!hwnd_) return true;
  Pull();
  RECT r;
  GetWindowRect(hwnd_, &r);
  form_.left = r.left;
  form_.top = r.top;
  CoreContext& core = *host_.core;
  StoreSettings(form_, core.settings);
  return StoreWorkingCopy();
}

bool TfrmSettings::StoreWorkingCopy() {
  CoreContext& core = *host_.core;
  if (core.deadAliasCheck.Running()) return true;
  if (editorFromUnread_ || core.aliases.Unread()) {
    // Lines that are not the file's must not be written over it; an untouched copy holds nothing
    // of the user's, and the list keeps what it has.
    editsHeld_ = editor_->Edited();
    return !editsHeld_;
  }
  bool stored = false;
  core.aliases.Edit([&](LineList& lines) { stored = editor_->Store(lines); });
  // A copy that could not be stored stays in the editor, as one the file could not take.
  editsHeld_ = !stored;
  return stored;
}

bool TfrmSettings::HandOverAliasesForCheck() {
  return !hwnd_ || StoreWorkingCopy();
}

void TfrmSettings::ReportAliasesNotSaved() {
  if (host_.showMessage)
    host_.showMessage(Text(editorFromUnread_ || host_.core->aliases.Unread() ? "aliasesnotsaved"
                                                                             : "aliasesnotstored") +
                      "\r\n" + host_.core->aliasPath);
}

void TfrmSettings::ApplyTexts(const TSettingsLanguage& language) {
  if (!hwnd_) return;
  ApplyCaptions(form_, language);
  // Tooltips are not part of the model, so they are set directly; the captions went into the form
  // and reach the windows with the Push at the end.
  for (const Caption& c : Captions(language, SettingsDialogTooltipTargets())) {
    if (HWND control = Hwnd(c.control)) widgets::SetTooltip(tooltips_, control, c.text);
  }
  editor_->ApplyTexts(language);
  Push();
}

void TfrmSettings::Open(bool editConfig, std::size_t aliasPosition, std::string addText) {
  ShowTheSettings();
  // During a check the editor is not available, so the request for it falls back to the first
  // page.
  const bool editor = editConfig && !host_.core->deadAliasCheck.Running();
  ShowPageNow(editor ? kEditConfigPage : 0);
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  if (!editor) SetFocus(Hwnd("lstSettings"));
  // The text is handed over before the editor is opened, so it is already waiting when Open runs.
  editor_->SetPendingAdd(std::move(addText));
  if (!host_.core->deadAliasCheck.Running()) editor_->Open(aliasPosition);
}

void TfrmSettings::BringToFront(std::string addText) {
  if (closeWhenAnswered_) {
    // Closed while the check asked: as good as a new dialog, nothing of the closed one is kept.
    closeWhenAnswered_ = false;
    Open(false, 0, std::move(addText));
    return;
  }
  editor_->SetPendingAdd(std::move(addText));
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

// A settings file that cannot be written is reported but does not stop the registry and the
// aliases from being saved. During a check the aliases are left out, because the list is still
// being changed.
void TfrmSettings::SaveEverything() {
  CoreContext& core = *host_.core;
  std::string error;
  if (!core.settings.Save(core.platform, error) && host_.showMessage) host_.showMessage(error);
  WriteRegistry(core.platform, core.settings.Registry);
  if (!core.deadAliasCheck.Running())
    core.aliases.Save(core.platform, core.settings, core.aliasPath);
}

void TfrmSettings::OnOK() {
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const bool stored = StoreTheSettings();
  SaveEverything();
  if (!stored) {
    // Everything else took effect; the dialog stays with the edits the file could not take.
    if (host_.applySettings) host_.applySettings();
    if (hwnd_) ReportAliasesNotSaved();
    SetCursor(old);
    return;
  }
  Close();
  if (host_.applySettings) host_.applySettings();
  SetCursor(old);
}

void TfrmSettings::OnApply(const std::string&, int) {
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_APPSTARTING));
  const int page = form_.page;
  const std::size_t position = editor_->Position();
  const bool stored = StoreTheSettings();
  SaveEverything();
  // Also renews this dialog's texts in the chosen language.
  if (host_.applySettings) host_.applySettings();
  // Applying may show a message box, and the program may close the dialog meanwhile; the object
  // itself lives on until the program's loop frees it.
  if (!hwnd_) return;
  ShowTheSettings();
  ShowPageNow(page);
  if (!host_.core->deadAliasCheck.Running() && stored) editor_->Reselect(position);
  if (!stored) ReportAliasesNotSaved();
  SetCursor(old);
}

void TfrmSettings::Close() {
  if (!hwnd_) return;
  // A check the dialog started ends at its next step.
  if (host_.closing) host_.closing();
  if (host_.asking && host_.asking()) {
    // The check's question is open, and this window may own the box: it goes once the question
    // is answered.
    closeWhenAnswered_ = true;
    ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  DestroyWindow(hwnd_);
}

void TfrmSettings::OnDestroyed() {
  if (host_.closed) host_.closed();
}

void TfrmSettings::DeadAliasQuestionAnswered() {
  if (!closeWhenAnswered_) return;
  closeWhenAnswered_ = false;
  if (hwnd_) DestroyWindow(hwnd_);
}

void TfrmSettings::OnNumericChange(const std::string& edit) {
  HWND box = Hwnd(edit);
  const NumericText r = OnNumericText(form_, edit, widgets::Text(box));
  if (r.replaced) {
    pushing_ = true;
    widgets::SetText(box, r.text);
    SendMessageW(box, EM_SETSEL, r.text.size(), static_cast<LPARAM>(r.text.size()));
    pushing_ = false;
  }
  Push();
}

void TfrmSettings::PickColor(const std::string& swatch) {
  static COLORREF custom[16] = {};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = hwnd_;
  cc.rgbResult = form_[swatch].color;
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ColorDialog(&cc)) return;
  kvx::PickColor(form_, swatch, cc.rgbResult);
  Push();
}

void TfrmSettings::PickFont(const std::string&, int) {
  LOGFONTW lf{};
  GetObjectW(sampleFont_.get(), sizeof(lf), &lf);
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = hwnd_;
  cf.lpLogFont = &lf;
  cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_EFFECTS;
  if (!FontDialog(&cf)) return;
  // Colours belong to the Colors page: the sample keeps the window text colour.
  SetPreviewFont(form_, FontSpec{Utf8(lf.lfFaceName), cf.iPointSize / 10, lf.lfWeight >= FW_BOLD,
                                 lf.lfItalic != 0, lf.lfUnderline != 0, lf.lfStrikeOut != 0});
  Push();
}

void TfrmSettings::BrowsePath(const std::string& button, int) {
  const std::string box = button == "btnBrowser"       ? "txtBrowser"
                          : button == "btnFileManager" ? "txtFileManager"
                                                       : "txtShell";
  const std::string folder = FolderPart(WithoutQuotes(widgets::Text(Hwnd(box))));
  const auto files =
      widgets::OpenFiles(hwnd_, Text("selectfile"), Text("allfiles") + " (*.*)|*.*", folder, false);
  if (files.empty()) return;
  form_[box].text = QuotedWhenBlank(files[0]);
  Push();
}

void TfrmSettings::BrowseSound(const std::string&, int) {
  CoreContext& core = *host_.core;
  const std::string folder =
      SoundPickerFolder(core.platform, form_.at("txtSoundPath").text, core.programFolder);
  const auto files = widgets::OpenFiles(
      hwnd_, Text("selectfile"),
      Text("allfiles") + " (*.*)|*.*|" + Text("wavfiles") + " (*.wav)|*.wav", folder, false);
  if (files.empty()) return;
  // Goes through the same function as typing in the box, so the path also reaches the sound chosen
  // in the list.
  EditSoundPath(form_, RelativeSoundPath(files[0], core.programFolder));
  Push();
}

void TfrmSettings::ShowChosenPlugin(const std::string&, int selected) {
  plugins_.Select(selected);
}

// OnCommand has already read the new tick into the model when this runs, and pushes the result
// afterwards.
void TfrmSettings::TakePluginCheckBox(const std::string& box, int) {
  plugins_.TakeCheckBox(box);
}

void TfrmSettings::OfferPluginAlias(const std::string&, int selected) {
  plugins_.OfferAlias(selected);
}

void TfrmSettings::AddPlugins(const std::string&, int) {
  // The folder name is appended directly, so programFolder has to end in a backslash. Several
  // files may be chosen at once.
  plugins_.Add(widgets::OpenFiles(hwnd_, Text("selectfile"), Text("plugins") + " (*.dll)|*.dll",
                                  host_.core->programFolder + "Plugins", true));
}

void TfrmSettings::DeletePlugin(const std::string&, int) {
  plugins_.DeleteSelected();
}

void TfrmSettings::LoadPlugin(const std::string&, int) {
  // A successful load or unload swaps the two buttons, which hides the one just pressed and would
  // leave the focus on it.
  if (plugins_.LoadSelected(true)) FocusLoadButton();
}

void TfrmSettings::UnloadPlugin(const std::string&, int) {
  if (plugins_.LoadSelected(false)) FocusLoadButton();
}

void TfrmSettings::FocusLoadButton() {
  // "Load plugin" and "Unload plugin" take turns in one place: the one shown now.
  SetFocus(Hwnd(form_.at("btnUnloadPlugin").visible ? "btnUnloadPlugin" : "btnLoadPlugin"));
}

void TfrmSettings::ClearHistory(const std::string&, int) {
  CoreContext& core = *host_.core;
  kvx::ClearHistory(core);
  ShowHistoryCount(form_, core.settings.Language, core.history.entries.size());
  Push();
}

void TfrmSettings::CheckDeadAliasesNow(const std::string&, int) {
  if (host_.core->deadAliasCheck.Running() || host_.deadAliasPath.empty()) return;
  // The check works on the alias list: the editor's copy goes there first.
  if (!StoreTheSettings()) return ReportAliasesNotSaved();
  if (host_.startCheck) host_.startCheck();
}

void TfrmSettings::ShowDeadAliasProgress(const DeadAliasProgress& progress) {
  if (!hwnd_ || progress.aliasCount == 0) return;
  if (!form_.at("pbrCheckDA").visible) {
    ShowDeadAliasCheckStarted(form_, progress.aliasCount);
    // Takes the editor away should it show.
    ShowPageNow(form_.page);
  }
  ShowDeadAliasCheckStep(form_, progress.position, progress.label);
  Push();
}

void TfrmSettings::DeadAliasCheckEnded(const DeadAliasCheckResult& result, bool fromDialog) {
  if (!hwnd_) return;
  form_.inputs.deadAliasCheckRunning = false;
  if (result.ran) {
    // A dead alias file that could not be read or written was reported: that stands, and the
    // label says the check did not complete.
    const std::string done = Text(result.deadFileFailed ? "decheckfailed" : "decheckcomplete");
    ShowDeadAliasCheckEnded(form_, done);
    if (fromDialog && !result.deadFileFailed && host_.showBalloon) {
      host_.showBalloon(done, kCheckBalloonMs);
    }
  }
  if (fromDialog && result.ran) {
    // The settings were applied; the editor's copy is taken from the changed list before
    // anything can store it again.
    ShowTheSettings();
    ShowPageNow(form_.page);
    return;
  }
  // A check the dialog did not start: the editor takes the checked list and the buttons their
  // state; the other pages keep what the user changed.
  TakeCheckedList();
}

void TfrmSettings::GetBackDeadAliasesNow(const std::string&, int) {
  CoreContext& core = *host_.core;
  if (core.deadAliasCheck.Running() || host_.deadAliasPath.empty()) return;
  if (!StoreTheSettings()) return ReportAliasesNotSaved();
  const int page = form_.page;
  if (GetBackDeadAliases(core, host_.deadAliasPath)) {
    if (host_.applySettings) host_.applySettings();
    // Applying may show a message box, and the program may close the dialog meanwhile.
    if (!hwnd_) return;
    // The editor's copy is taken from the changed list before anything can store it again.
    ShowTheSettings();
    ShowPageNow(page);
    return;
  }
  // Nothing came back; the button still learns whether the file is there.
  form_.inputs.deadAliasFileExists = core.platform.FileExists(host_.deadAliasPath);
  ApplyControlRules(form_, "");
  Push();
}

void TfrmSettings::TakeCheckedList() {
  if (!hwnd_) return;
  CoreContext& core = *host_.core;
  form_.inputs.deadAliasCheckRunning = false;
  form_.inputs.deadAliasFileExists =
      !host_.deadAliasPath.empty() && core.platform.FileExists(host_.deadAliasPath);
  ApplyControlRules(form_, "");
  editor_->Fill(core.aliases.lines);
  editorFromUnread_ = core.aliases.Unread();
  ShowPageNow(form_.page);
}

// A row names a control, the notification it answers to and the method to run. All handlers share
// one signature, the control's name and the selected index, with -1 for controls that are not
// lists, so one method can serve several buttons.
std::span<const TfrmSettings::Command> TfrmSettings::Commands() {
  using T = TfrmSettings;
  static constexpr Command kCommands[] = {
      {"lstSettings", LBN_SELCHANGE, &T::ShowChosenPage},
      {"btnApply", BN_CLICKED, &T::OnApply},
      {"boxETColor", CBN_SELCHANGE, &T::ShowChosenColorSet},
      {"btnFont", BN_CLICKED, &T::PickFont},
      {"btnClearHistory", BN_CLICKED, &T::ClearHistory},
      {"btnBrowser", BN_CLICKED, &T::BrowsePath},
      {"btnFileManager", BN_CLICKED, &T::BrowsePath},
      {"btnShell", BN_CLICKED, &T::BrowsePath},
      {"boxLanguage", CBN_SELCHANGE, &T::ShowChosenLanguage},
      {"lstSounds", LBN_SELCHANGE, &T::ShowChosenSound},
      {"txtSoundPath", EN_CHANGE, &T::TakeSoundPath},
      {"btnBrowseSound", BN_CLICKED, &T::BrowseSound},
      {"btnCheckDeadAliases", BN_CLICKED, &T::CheckDeadAliasesNow},
      {"btnBackAllDA", BN_CLICKED, &T::GetBackDeadAliasesNow},
      {"lstPluginList", LBN_SELCHANGE, &T::ShowChosenPlugin},
      {"lstPluginAliases", LBN_DBLCLK, &T::OfferPluginAlias},
      {"chkLoadingPlugin", BN_CLICKED, &T::TakePluginCheckBox},
      {"chkSaveHistoryPlugin", BN_CLICKED, &T::TakePluginCheckBox},
      {"btnPluginAdd", BN_CLICKED, &T::AddPlugins},
      {"btnPluginDelete", BN_CLICKED, &T::DeletePlugin},
      {"btnLoadPlugin", BN_CLICKED, &T::LoadPlugin},
      {"btnUnloadPlugin", BN_CLICKED, &T::UnloadPlugin},
  };
  return kCommands;
}

bool TfrmSettings::RunCommand(const std::string& control, int code, int selected) {
  for (const Command& command : Commands()) {
    if (command.control == control && command.code == code) {
      (this->*command.run)(control, selected);
      return true;
    }
  }
  return false;
}

void TfrmSettings::ShowChosenPage(const std::string&, int selected) {
  // The model returns the page it really shows, and the editor follows that answer, not the index
  // asked for.
  const int shown = ShowPage(form_, selected);
  editor_->Show(shown == kEditConfigPage);
}

void TfrmSettings::ShowChosenColorSet(const std::string&, int selected) {
  SelectColorSet(form_, selected);
}

void TfrmSettings::ShowChosenSound(const std::string&, int selected) {
  SelectSound(form_, selected);
}

void TfrmSettings::ShowChosenLanguage(const std::string& list, int selected) {
  // No selection gives a negative index, which the cast below would turn into a huge one.
  if (selected < 0) return;
  CoreContext& core = *host_.core;
  PickLanguage(form_,
               ReadLanguageCredits(core.platform, core.programFolder,
                                   form_.at(list).items[static_cast<std::size_t>(selected)]));
}

void TfrmSettings::TakeSoundPath(const std::string& box, int) {
  // The typed text is taken from the model, where OnCommand has put it just before.
  EditSoundPath(form_, form_.at(box).text);
}

void TfrmSettings::OnCommand(int id, int code, HWND control) {
  if (id >= kEditConfigFirstId && id <= kEditConfigLastId) {
    editor_->OnCommand(id, code, control);
    return;
  }
  if (id == IDOK) return OnOK();
  if (id == IDCANCEL) return Close();
  if (pushing_) return;
  const auto it = names_.find(id);
  if (it == names_.end()) return;
  const std::string& name = it->second;
  const Control& c = controls_[name];
  switch (c.kind) {
    case ControlKind::Check:
    case ControlKind::Radio:
      if (code != BN_CLICKED) return;
      Pull();
      ApplyControlRules(form_, name);
      RunCommand(name, code, -1);
      Push();
      return;
    case ControlKind::Spin:
      if (code == EN_CHANGE && !c.arrows) OnNumericChange(name);
      return;
    case ControlKind::Edit:
      if (code != EN_CHANGE) return;
      form_[name].text = widgets::Text(control);
      RunCommand(name, code, -1);
      // The box shows what was typed already.
      pushed_ = form_.Controls();
      return;
    case ControlKind::Combo:
    case ControlKind::List: {
      const int selected = widgets::Selected(control, IsCombo(c.kind));
      if (code != (IsCombo(c.kind) ? CBN_SELCHANGE : LBN_SELCHANGE)) {
        RunCommand(name, code, selected);
        return;
      }
      form_[name].selected = selected;
      RunCommand(name, code, selected);
      Push();
      return;
    }
    case ControlKind::Swatch:
      if (code == BN_CLICKED) PickColor(name);
      return;
    case ControlKind::Button:
      RunCommand(name, code, -1);
      return;
    default:
      return;
  }
}

bool TfrmSettings::OnNotify(const NMHDR& header, LRESULT& result) {
  const int id = static_cast<int>(header.idFrom);
  if (id >= kEditConfigFirstId && id <= kEditConfigLastId) {
    return editor_->OnNotify(header, result);
  }
  const auto it = names_.find(id);
  // UDN_DELTAPOS arrives before the arrows move, which is what makes it possible to refuse the
  // move below.
  if (it == names_.end() || header.code != UDN_DELTAPOS) return false;
  const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
  const std::string& name = it->second;
  // The model decides every position, not the click.
  result = TRUE;
  // These arrows have no number beside them: a click moves the chosen plugin in the list.
  if (name == "spnSortPlugins") {
    plugins_.MoveSelected(change.iDelta);
    return true;
  }
  const std::string edit(SpinPartner(name));
  if (edit.empty()) return false;
  const ControlState& arrows = form_.at(name);
  // Added in a wider type, so a position near the limit of int cannot overflow. With position 98,
  // step 5 and a maximum of 100, the sum 103 is cut to 100.
  const long long next = static_cast<long long>(arrows.position) + change.iDelta;
  const int position = static_cast<int>(std::clamp<long long>(next, arrows.min, arrows.max));
  pushing_ = true;
  widgets::SetText(Hwnd(edit), std::to_string(position));
  pushing_ = false;
  // The text was set silently, so this call treats the new number as if it had been typed, and its
  // Push moves the arrows to match.
  OnNumericChange(edit);
  return true;
}

LRESULT TfrmSettings::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(*reinterpret_cast<const NMHDR*>(lp), result)) return result;
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      const int id = static_cast<int>(item.CtlID);
      if (id >= kEditConfigFirstId && id <= kEditConfigLastId) {
        if (editor_->OnDrawItem(item)) return TRUE;
        break;
      }
      const auto it = names_.find(static_cast<int>(item.CtlID));
      if (it == names_.end()) break;
      widgets::DrawSwatch(item, form_.at(it->second).color);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lp) == Hwnd("lblFont")) {
        SetTextColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_ACTIVATE:
      if (!HIWORD(wp)) OnActivate(LOWORD(wp) != WA_INACTIVE);
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      widgets::UnregisterModelessDialog(hwnd_);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace kvx
