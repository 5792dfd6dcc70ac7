#include "dialogs/fraEditorPage.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/AliasEditorModel.h"
#include "dialogs/TableControl.h"
#include "platform/CaughtErrors.h"
#include "platform/win32/SystemFunctions.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Widgets.h"
#include "platform/win32/Win32Window.h"
#include "settings/Language.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

// A control's row in this table is its number throughout the page: it indexes hwnd_ and, added to
// the first id, gives the window's id. Reordering the rows therefore changes ids and Tab order
// together.
constexpr const auto& kRows = kAliasEditorControls;
constexpr int kControlCount = static_cast<int>(kRows.size());

constexpr int kList = AliasEditorRow("lstConfig");
constexpr int kSearch = AliasEditorRow("txtQuickSearch");
constexpr int kArrows = AliasEditorRow("spnConfig");
constexpr int kAdd = AliasEditorRow("btnAddAlias");
constexpr int kDelete = AliasEditorRow("btnDeleteAlias");
constexpr int kActionPicker = AliasEditorRow("btnAliasAction");
constexpr int kPluginButton = AliasEditorRow("btnSelectPlugin");
constexpr int kStartPathPicker = AliasEditorRow("btnStartPath");
constexpr int kPreview = AliasEditorRow("txtFullAlias");
constexpr int kApplyPreview = AliasEditorRow("btnApplyFullAlias");
constexpr int kTree = AliasEditorRow("treePluginStrings");

// The control of each alias field, in the fields' order.
constexpr std::array<int, kAliasFieldCount> kFieldControls = {
    AliasEditorRow("txtAliasName"),    AliasEditorRow("txtAliasAction"),
    AliasEditorRow("txtAliasParams"),  AliasEditorRow("txtAliasStartPath"),
    AliasEditorRow("boxAliasState"),   AliasEditorRow("boxAliasHistory"),
    AliasEditorRow("boxAliasMoveTop"), AliasEditorRow("boxAliasPriori"),
    AliasEditorRow("txtAliasComment")};

// Row 3 gets id 5003. Command and Notify subtract the same base to get the row back, so the table
// must stay within the page's range of ids.
constexpr int IdOf(int control) {
  return kEditConfigFirstId + control;
}
constexpr int FieldControl(AliasField field) {
  return kFieldControls[static_cast<std::size_t>(field)];
}
// The field a control edits, if it edits one.
std::optional<AliasField> FieldOf(int control) {
  const auto it = std::find(kFieldControls.begin(), kFieldControls.end(), control);
  if (it == kFieldControls.end()) return std::nullopt;
  // The place in the array is the field's number, the reverse of FieldControl: txtAliasParams
  // stands at index 2 and so gives the field with value 2.
  return static_cast<AliasField>(it - kFieldControls.begin());
}

// Posted to the plug-in tree after it lost the focus to another control of the dialog: the
// focus then goes to the action box, once the change under way has ended.
constexpr UINT kFocusActionBox = WM_APP + 41;

HWND CreateOwnerDataList(HWND dialog, const RECT& r, HFONT font) {
  // No strings of its own: LB_SETCOUNT sizes it and WM_DRAWITEM asks the model for each row.
  HWND list = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", L"",
      WS_CHILD | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
          LBS_NODATA | LBS_OWNERDRAWFIXED,
      r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(kList))),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), nullptr);
  // Told after its creation, which refuses strings beside owner data: the system then carries a
  // row's text across processes, to screen readers among others, and RowText answers.
  SetWindowLongW(list, GWL_STYLE, GetWindowLongW(list, GWL_STYLE) | LBS_HASSTRINGS);
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  SendMessageW(list, LB_SETITEMHEIGHT, 0, std::max<LONG>(tm.tmHeight + 2, 12));
  return list;
}

// A failed step leaves the working copy as the model left it; the dialog goes on, and the user
// learns of it once. False when the step did not finish.
template <typename F>
bool Guarded(F&& f) noexcept {
  try {
    f();
    return true;
  } catch (...) {
    ReportCaught("a step of the alias editor");
    return false;
  }
}

class AliasEditorPage final : public EditConfigPage {
 public:
  // The settings and the plug-in host are held by reference and must outlive the page.
  AliasEditorPage(Platform& platform, const TSettings& settings, PluginHost& plugins)
      : model_(platform, settings), settings_(settings), plugins_(plugins) {}

  void Create(HWND dialog, const widgets::DialogFont& font, const Place& area) override {
    Guarded([&] { CreateControls(dialog, font, area); });
  }
  void ApplyTexts(const TSettingsLanguage& language) override {
    Guarded([&] { SetTexts(language); });
  }
  void Show(bool visible) override {
    Guarded([&] {
      visible_ = visible;
      ShowControls();
    });
  }
  void Fill(const LineList& aliasLines) override {
    Guarded([&] {
      model_.Fill(aliasLines);
      // A refill after a dead alias check shows the first alias; opening and Apply then select
      // their own position.
      model_.Reselect(0);
      Sync();
    });
  }
  bool Store(LineList& aliasLines) override {
    return Guarded([&] { model_.Store(aliasLines); });
  }
  bool Edited() const override { return model_.Edited(); }
  void SetPendingAdd(std::string text) override {
    Guarded([&] {
      if (!text.empty()) model_.SetPendingAddText(std::move(text));
    });
  }
  void Open(std::size_t position) override {
    Guarded([&] {
      const EditorFocus focus = model_.Open(position);
      Sync();
      Focus(focus);
    });
  }
  void Reselect(std::size_t position) override {
    Guarded([&] {
      model_.Reselect(position);
      Sync();
    });
  }
  std::size_t Position() const override { return model_.Selected().value_or(0); }
  bool OnCommand(int id, int code, HWND control) override {
    bool handled = false;
    Guarded([&] { handled = Command(id - kEditConfigFirstId, code, control); });
    return handled;
  }
  bool OnNotify(const NMHDR& header, LRESULT& result) override {
    bool handled = false;
    Guarded([&] { handled = Notify(header, result); });
    return handled;
  }
  bool OnDrawItem(const DRAWITEMSTRUCT& item) override {
    if (item.CtlID != static_cast<UINT>(IdOf(kList))) return false;
    Guarded([&] { DrawRow(item); });
    return true;
  }
  bool OwnsEscape() const override { return model_.EscIsOwn(); }
  bool OwnsEnter() const override { return model_.EnterIsOwn(); }
  void SetPluginStrings(bool available) override {
    pluginStrings_ = available;
    if (hwnd_[kPluginButton]) EnableWindow(hwnd_[kPluginButton], available);
  }

 private:
  void CreateControls(HWND dialog, const widgets::DialogFont& font, const Place& area);
  void SetTexts(const TSettingsLanguage& language);
  void ShowControls();
  void Sync();
  void SyncList();
  void SyncFields();
  void Focus(EditorFocus focus);
  bool Command(int control, int code, HWND hwnd);
  bool Notify(const NMHDR& header, LRESULT& result);
  void DrawRow(const DRAWITEMSTRUCT& item);
  void PickAction();
  void PickStartPath();
  void FillTree();
  void PickTreeString();
  void SetListHeight();

  LRESULT OnControlMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  bool ListMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  bool SearchMessage(UINT msg, WPARAM wp);
  bool FieldMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  bool TreeMessage(UINT msg, WPARAM wp);
  // A list box's questions about its rows' texts, answered from the working copy.
  bool RowText(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  void Subclass(HWND hwnd);

  AliasEditorModel model_;
  const TSettings& settings_;
  PluginHost& plugins_;
  HWND dialog_ = nullptr;
  // Indexed by table row. The entries are null until CreateControls fills them, which is what Sync
  // and SetPluginStrings test.
  std::array<HWND, kControlCount> hwnd_{};
  HWND tooltips_ = nullptr;
  // The list's rectangle in pixels with the search box closed, the base from which SetListHeight
  // works out the shortened height.
  RECT listFull_{};
  int searchHeight_ = 0;  // pixels
  bool visible_ = false;
  bool pluginStrings_ = false;
  bool pushing_ = false;  // controls set from the model: their notifications are no user's
  // The revisions last copied to the controls. Starting from the highest value makes the first
  // Sync differ from a model that counts up from a low number, and SetTexts uses the same value to
  // force the fields out again.
  std::uint32_t listRevision_ = ~0u;
  std::uint32_t fieldsRevision_ = ~0u;
  std::uint32_t previewRevision_ = ~0u;
};

void AliasEditorPage::CreateControls(HWND dialog, const widgets::DialogFont& dialogFont,
                                     const Place& area) {
  dialog_ = dialog;
  const HFONT font = dialogFont.font.get();
  auto at = [&](const Place& p) {
    return widgets::ToPixels(dialogFont, area.x + p.x, area.y + p.y, p.w, p.h);
  };
  // Made in the rows' order, which is the order Tab takes.
  for (int c = 0; c < kControlCount; ++c) {
    const ControlSpec& row = kRows[static_cast<std::size_t>(c)];
    hwnd_[c] = c == kList ? CreateOwnerDataList(dialog, at(row.place), font)
                          : CreateTableControl(dialog, row, at(row.place), IdOf(c), font, false);
    if (!row.caption.empty()) SetWindowTextW(hwnd_[c], Wide(row.caption).c_str());
  }
  listFull_ = at(kRows[kList].place);
  // The open search box takes its own height and a gap off the list's.
  const Place& list = kRows[kList].place;
  const Place& search = kRows[kSearch].place;
  searchHeight_ = widgets::ToPixels(dialogFont, 0, 0, 0, list.y + list.h - search.y + 2).bottom;
  widgets::SetSingleSteps(hwnd_[kArrows]);
  for (std::size_t i = 0; i < kAliasFieldCount; ++i) {
    const auto field = static_cast<AliasField>(i);
    if (!IsComboField(field)) Subclass(hwnd_[FieldControl(field)]);
  }
  SetWindowPos(hwnd_[kTree], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EnableWindow(hwnd_[kPluginButton], pluginStrings_);
  Subclass(hwnd_[kList]);
  Subclass(hwnd_[kSearch]);
  Subclass(hwnd_[kTree]);
  tooltips_ = widgets::CreateTooltips(dialog);
}

void AliasEditorPage::SetTexts(const TSettingsLanguage& language) {
  std::array<bool, kControlCount> cleared{};
  for (const Caption& c : Captions(language, SettingsDialogTextTargets())) {
    const int row = FindAliasEditorRow(c.control);
    if (row < 0) continue;
    const auto control = static_cast<std::size_t>(row);
    HWND hwnd = hwnd_[control];
    if (!c.listItem) {
      SetWindowTextW(hwnd, Wide(c.text).c_str());
      continue;
    }
    if (!cleared[control]) SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
    cleared[control] = true;
    SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(c.text).c_str()));
  }
  for (const Caption& c : Captions(language, SettingsDialogTooltipTargets())) {
    const int row = FindAliasEditorRow(c.control);
    if (row >= 0) widgets::SetTooltip(tooltips_, hwnd_[row], c.text);
  }
  // The combos lost their selection with their items.
  fieldsRevision_ = ~0u;
  Sync();
}

void AliasEditorPage::ShowControls() {
  // The add button ignores this condition and follows the page alone, so an alias can still be
  // added when the model hides the other controls. The search box and the tree have conditions of
  // their own.
  const bool editor = visible_ && model_.ControlsShown();
  for (int c = 0; c < kControlCount; ++c) {
    bool shown = editor;
    if (c == kAdd) shown = visible_;
    if (c == kSearch) shown = visible_ && model_.SearchOpen();
    if (c == kTree) shown = visible_ && model_.PluginTreeOpen();
    // Only a control whose state differs is touched, which spares needless repainting at each
    // Sync. SW_SHOWNA shows it without activating it.
    if (hwnd_[c] && (IsWindowVisible(hwnd_[c]) != 0) != shown) {
      ShowWindow(hwnd_[c], shown ? SW_SHOWNA : SW_HIDE);
    }
  }
}

void AliasEditorPage::SetListHeight() {
  const int full = listFull_.bottom - listFull_.top;
  // With a full height of 300 pixels and a search height of 24 the list shrinks to 276 while the
  // search is open, and returns to 300 when it closes.
  const int height = full - (model_.SearchOpen() ? searchHeight_ : 0);
  RECT r;
  GetWindowRect(hwnd_[kList], &r);
  // Screen coordinates are fine here, as only the height is compared. Leaving early avoids a
  // resize at each Sync.
  if (r.bottom - r.top == height) return;
  SetWindowPos(hwnd_[kList], nullptr, 0, 0, listFull_.right - listFull_.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AliasEditorPage::SyncList() {
  HWND list = hwnd_[kList];
  if (model_.ListRevision() != listRevision_) {
    listRevision_ = model_.ListRevision();
    const auto top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_SETCOUNT, model_.Count(), 0);
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max<LRESULT>(top, 0)), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  const auto selected = model_.Selected();
  const LRESULT want = selected ? static_cast<LRESULT>(*selected) : -1;
  if (SendMessageW(list, LB_GETCURSEL, 0, 0) != want) {
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(want), 0);
  }
  const PositionRange range = model_.Range();
  EnableWindow(hwnd_[kArrows], range.enabled);
  widgets::SetArrows(hwnd_[kArrows], 0, static_cast<int>(range.max),
                     selected ? static_cast<int>(*selected) : 0);
}

void AliasEditorPage::SyncFields() {
  if (model_.FieldsRevision() != fieldsRevision_) {
    fieldsRevision_ = model_.FieldsRevision();
    for (std::size_t i = 0; i < kAliasFieldCount; ++i) {
      const auto field = static_cast<AliasField>(i);
      HWND hwnd = hwnd_[FieldControl(field)];
      if (IsComboField(field)) {
        const auto item = model_.ComboItem(field);
        SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(item ? *item : -1), 0);
      } else if (widgets::Text(hwnd) != model_.FieldText(field)) {
        // What the user is typing keeps its caret; a cleaned paste puts it at the end.
        SetWindowTextW(hwnd, Wide(model_.FieldText(field)).c_str());
        const auto end = static_cast<WPARAM>(Utf16Length(model_.FieldText(field)));
        if (GetFocus() == hwnd) SendMessageW(hwnd, EM_SETSEL, end, static_cast<LPARAM>(end));
      }
    }
  }
  if (model_.PreviewRevision() != previewRevision_) {
    previewRevision_ = model_.PreviewRevision();
    SetWindowTextW(hwnd_[kPreview], Wide(model_.PreviewText()).c_str());
  }
}

void AliasEditorPage::Sync() {
  if (!hwnd_[kList]) return;
  pushing_ = true;
  SyncList();
  SyncFields();
  if (!model_.SearchOpen() && !widgets::Text(hwnd_[kSearch]).empty()) {
    SetWindowTextW(hwnd_[kSearch], L"");
  }
  SetListHeight();
  ShowControls();
  pushing_ = false;
}

void AliasEditorPage::Focus(EditorFocus focus) {
  if (!visible_) return;
  switch (focus) {
    case EditorFocus::none:
      return;
    case EditorFocus::list:
      SetFocus(hwnd_[kList]);
      return;
    case EditorFocus::nameBoxAllSelected:
      SetFocus(hwnd_[FieldControl(AliasField::alias)]);
      SendMessageW(hwnd_[FieldControl(AliasField::alias)], EM_SETSEL, 0, -1);
      return;
    case EditorFocus::actionBox:
      SetFocus(hwnd_[FieldControl(AliasField::action)]);
      return;
    case EditorFocus::searchBox: {
      pushing_ = true;
      SetWindowTextW(hwnd_[kSearch], Wide(model_.SearchText()).c_str());
      pushing_ = false;
      SetFocus(hwnd_[kSearch]);
      const auto end = static_cast<WPARAM>(Utf16Length(model_.SearchText()));
      SendMessageW(hwnd_[kSearch], EM_SETSEL, end, static_cast<LPARAM>(end));
      return;
    }
    case EditorFocus::pluginTree:
      SetFocus(hwnd_[kTree]);
      return;
  }
}

bool AliasEditorPage::Command(int control, int code, HWND hwnd) {
  if (control < 0 || control >= kControlCount) return false;
  if (const auto edited = FieldOf(control)) {
    const AliasField field = *edited;
    if (IsComboField(field)) {
      if (code != CBN_SELCHANGE || pushing_) return true;
      model_.PickComboItem(field, static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)));
    } else {
      if (code != EN_CHANGE || pushing_) return true;
      model_.SetFieldText(field, widgets::Text(hwnd));
    }
    Sync();
    return true;
  }
  switch (control) {
    case kList:
      if (code == LBN_SELCHANGE && !pushing_) {
        const auto row = SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
        if (row >= 0) model_.Select(static_cast<std::size_t>(row));
        Sync();
      }
      return true;
    case kSearch:
      if (pushing_) return true;
      if (code == EN_CHANGE) {
        model_.SearchTextChanged(widgets::Text(hwnd));
        Sync();
      } else if (code == EN_KILLFOCUS) {
        model_.CloseSearch();
        Sync();
      }
      return true;
    default:
      break;
  }
  if (code != BN_CLICKED) return true;
  switch (control) {
    case kAdd: {
      const EditorFocus focus = model_.Add();
      Sync();
      Focus(focus);
      break;
    }
    case kDelete:
      model_.Delete();
      Sync();
      // The pressed button is hidden with the last alias.
      if (!model_.ControlsShown() && visible_) SetFocus(hwnd_[kAdd]);
      break;
    case kApplyPreview:
      model_.ApplyFullLine(widgets::Text(hwnd_[kPreview]));
      Sync();
      break;
    case kActionPicker:
      PickAction();
      break;
    case kStartPathPicker:
      PickStartPath();
      break;
    case kPluginButton: {
      const EditorFocus focus = model_.TogglePluginTree();
      if (model_.PluginTreeOpen()) FillTree();
      Sync();
      Focus(focus);
      break;
    }
    default:
      break;
  }
  return true;
}

bool AliasEditorPage::Notify(const NMHDR& header, LRESULT& result) {
  const int control = static_cast<int>(header.idFrom) - kEditConfigFirstId;
  if (control == kArrows && header.code == UDN_DELTAPOS) {
    // The page decides every position; the upper arrow (a rising position to the control)
    // moves the alias towards the top, one place a step (the arrows take single steps).
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    model_.MoveSelectedBy(-change.iDelta);
    Sync();
    // A nonzero answer stops the arrows from changing their own position; Sync has already set it
    // from the model.
    result = TRUE;
    return true;
  }
  if (control == kTree && header.code == NM_DBLCLK) {
    PickTreeString();
    // A nonzero answer suppresses the tree's own double-click action, which would open or close a
    // plug-in's node a second time after PickTreeString did.
    result = TRUE;
    return true;
  }
  return false;
}

void AliasEditorPage::DrawRow(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::string_view text = model_.ItemText(item.itemID);
  RECT r = item.rcItem;
  r.left += 2;
  const std::wstring wide = Wide(text);
  DrawTextW(item.hDC, wide.data(), static_cast<int>(wide.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

void AliasEditorPage::PickAction() {
  // Without a selected alias there is no field to put the choice in, so no dialog opens.
  if (!model_.Selected()) return;
  const TSettingsLanguage& language = settings_.Language;
  const auto files =
      widgets::OpenFiles(dialog_, InterfaceText(language, "selectfile"),
                         ActionPickerFilter(language), model_.ActionPickerFolder(), false);
  // An empty result leaves the alias unchanged.
  if (files.empty()) return;
  model_.ActionPicked(files[0]);
  Sync();
}

void AliasEditorPage::PickStartPath() {
  if (!model_.Selected()) return;
  const std::string path =
      widgets::BrowseForFolder(dialog_, InterfaceText(settings_.Language, "selectdirectory"));
  if (path.empty()) return;
  model_.StartPathPicked(path);
  Sync();
}

void AliasEditorPage::FillTree() {
  HWND tree = hwnd_[kTree];
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  for (const PluginStringGroup& group : PluginStringTree(plugins_)) {
    HTREEITEM node = widgets::AddTreeItem(tree, nullptr, group.plugin);
    for (const std::string& s : group.strings) widgets::AddTreeItem(tree, node, s);
  }
}

void AliasEditorPage::PickTreeString() {
  HWND tree = hwnd_[kTree];
  const auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!item) return;
  if (!SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item))) {
    // A plug-in's own node opens and closes.
    SendMessageW(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(item));
    return;
  }
  const EditorFocus focus = model_.PluginStringPicked(widgets::SelectedTreeText(tree));
  Sync();
  Focus(focus);
}

void AliasEditorPage::Subclass(HWND hwnd) {
  kvx::Subclass<&AliasEditorPage::OnControlMessage>(hwnd, *this);
}

// Each subclassed control has its own handler. A handler returns true when the message is
// finished, and the result is then 0 unless it set another; on false the control's original
// procedure gets the message.
LRESULT AliasEditorPage::OnControlMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  bool handled = false;
  if (hwnd == hwnd_[kList]) {
    handled = ListMessage(msg, wp, lp, result);
  } else if (hwnd == hwnd_[kSearch]) {
    handled = SearchMessage(msg, wp);
  } else if (hwnd == hwnd_[kTree]) {
    handled = TreeMessage(msg, wp);
  } else {
    handled = FieldMessage(hwnd, msg, wp, lp, result);
  }
  return handled ? result : CallOriginal(hwnd, msg, wp, lp);
}

std::optional<ListKey> KeyOf(WPARAM key) {
  switch (key) {
    case VK_UP:
      return ListKey::up;
    case VK_DOWN:
      return ListKey::down;
    case VK_HOME:
      return ListKey::home;
    case VK_END:
      return ListKey::end;
    case VK_INSERT:
      return ListKey::insert;
    case VK_DELETE:
      return ListKey::del;
    // Ctrl is a key of its own to the model, which is told of its press and its release as well as
    // whether it is held during another key.
    case VK_CONTROL:
      return ListKey::control;
    default:
      return std::nullopt;
  }
}

bool AliasEditorPage::RowText(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (wp >= model_.Count()) {
    result = LB_ERR;
    return true;
  }
  // The list's procedure is a wide one: rows go out as UTF-16.
  const std::wstring text = Wide(model_.ItemText(wp));
  if (msg == LB_GETTEXT) {
    if (!lp) return false;
    auto* out = reinterpret_cast<wchar_t*>(lp);
    text.copy(out, text.size());
    out[text.size()] = L'\0';
  }
  result = static_cast<LRESULT>(text.size());
  return true;
}

bool AliasEditorPage::ListMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  HWND list = hwnd_[kList];
  switch (msg) {
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
      return RowText(msg, wp, lp, result);
    case WM_GETDLGCODE:
      // Every key of the list is its own, so the dialog leaves the arrows and characters here.
      result = CallOriginal(list, msg, wp, lp) | DLGC_WANTARROWS | DLGC_WANTCHARS;
      return true;
    case WM_KEYDOWN: {
      const auto key = KeyOf(wp);
      if (!key) return false;
      const ListKeyResult r = model_.ListKeyDown(*key, GetKeyState(VK_CONTROL) < 0);
      if (!r.consumed) return false;
      Sync();
      Focus(r.focus);
      return true;
    }
    case WM_KEYUP:
      if (const auto key = KeyOf(wp)) model_.ListKeyUp(*key);
      return false;
    case WM_CHAR: {
      const EditorFocus focus = model_.ListCharTyped(static_cast<char32_t>(wp));
      if (focus == EditorFocus::none) return false;
      Sync();
      Focus(focus);
      return true;
    }
    case WM_LBUTTONDOWN:
      result = CallOriginal(list, msg, wp, lp);
      model_.MousePressed();
      return true;
    case WM_MOUSEMOVE: {
      result = CallOriginal(list, msg, wp, lp);
      if (!(wp & MK_LBUTTON) || !model_.DragPosition()) return true;
      const auto row = SendMessageW(list, LB_GETCURSEL, 0, 0);
      if (row >= 0 && static_cast<std::size_t>(row) != *model_.DragPosition()) {
        model_.MouseDraggedTo(static_cast<std::size_t>(row));
        Sync();
      }
      return true;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      result = CallOriginal(list, msg, wp, lp);
      model_.MouseReleased();
      return true;
    default:
      return false;
  }
}

bool AliasEditorPage::SearchMessage(UINT msg, WPARAM wp) {
  if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN)) {
    // Down steps forwards and Up backwards. The key stops here, so the edit's caret stays where it
    // is.
    model_.SearchStep(wp == VK_DOWN);
    Sync();
    return true;
  }
  if (msg == WM_KEYDOWN && wp == VK_ESCAPE) {
    // Moving the focus is enough: the edit's EN_KILLFOCUS reaches Command, which closes the
    // search.
    SetFocus(hwnd_[kList]);
    return true;
  }
  // The edit would beep at the Esc character.
  return msg == WM_CHAR && wp == VK_ESCAPE;
}

bool AliasEditorPage::FieldMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg != WM_CHAR) return false;
  const auto control =
      static_cast<int>(std::find(hwnd_.begin(), hwnd_.end(), hwnd) - hwnd_.begin());
  const auto field = FieldOf(control);
  if (!field) return false;
  const auto typed = TypedFieldChar(*field, static_cast<char32_t>(wp));
  if (!typed) return true;
  result = CallOriginal(hwnd, msg, static_cast<WPARAM>(*typed), lp);
  return true;
}

bool AliasEditorPage::TreeMessage(UINT msg, WPARAM wp) {
  if (msg == WM_KEYDOWN && wp == VK_RETURN) {
    PickTreeString();
    return true;
  }
  if (msg == kFocusActionBox) {
    Focus(EditorFocus::actionBox);
    return true;
  }
  // Leaving the tree for another control of the dialog closes it and puts the focus in the action
  // box; "&P" closes it by its click. Another program taking the foreground leaves it open, and
  // the dialog gives it the focus back when it is active again.
  const auto next = reinterpret_cast<HWND>(wp);
  if (msg == WM_KILLFOCUS && model_.PluginTreeOpen() && next != hwnd_[kPluginButton] && next &&
      IsChild(dialog_, next)) {
    model_.ClosePluginTree();
    Sync();
    PostMessageW(hwnd_[kTree], kFocusActionBox, 0, 0);
  }
  return false;
}

}  // namespace

// The caller owns the page and must keep the settings and the plug-in host alive as long as it
// does.
std::unique_ptr<EditConfigPage> CreateAliasEditorPage(Platform& platform, const TSettings& settings,
                                                      PluginHost& plugins) {
  return std::make_unique<AliasEditorPage>(platform, settings, plugins);
}

}  // namespace kvx
