#include "dialogs/AliasEditorModel.h"

#include <algorithm>
#include <charconv>

#include "base/LineText.h"
#include "easytype/Completion.h"
#include "platform/Platform.h"
#include "platform/Unicode.h"
#include "plugins/Plugins.h"
#include "settings/Language.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

constexpr std::size_t Index(AliasField field) {
  return static_cast<std::size_t>(field);
}

// The value the first item of a combo stands for: `priori` starts at -1 (low).
int FirstValue(AliasField field) {
  return field == AliasField::priori ? -1 : 0;
}

// The item an empty value shows: the field's default (`state` 1 and `priori` 0 are item 1).
int DefaultItem(AliasField field) {
  return field == AliasField::state || field == AliasField::priori ? 1 : 0;
}

// Decimal text with an optional sign; anything else (blanks included) is not a number.
std::optional<int> ParseNumber(std::string_view text) {
  // from_chars accepts a minus but no plus, so one plus is dropped here. "+-5" and a lone "+" keep
  // theirs and fail below.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // `stop != end` turns away a number with something after it, such as "3x"; a number too large
  // for int comes back as an error.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// A CR or LF in a line would split it in two when the file is read again.
std::string WithoutLineBreaks(std::string_view text) {
  std::string out(text);
  std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
  return out;
}

}  // namespace

bool IsComboField(AliasField field) {
  return ComboItemCount(field) != 0;
}

// IsComboField rests on this count, so a field given items here is treated as a combo by the whole
// model.
int ComboItemCount(AliasField field) {
  switch (field) {
    case AliasField::state:
      return 6;
    case AliasField::history:
    case AliasField::top:
      return 3;
    case AliasField::priori:
      return 4;
    default:
      return 0;
  }
}

// For `priori`, a stored "2" gives item 2 - (-1) = 3, the last of its four; "3" would give 4 and
// shows no item.
std::optional<int> ComboItemForValue(AliasField field, std::string_view stored) {
  if (!IsComboField(field)) return std::nullopt;
  if (stored.empty()) return DefaultItem(field);
  const std::optional<int> number = ParseNumber(stored);
  if (!number) return std::nullopt;
  // In 64 bits: the number may be anywhere in int's range.
  const long long item = static_cast<long long>(*number) - FirstValue(field);
  if (item < 0 || item >= ComboItemCount(field)) return std::nullopt;
  return static_cast<int>(item);
}

// The item is not checked here: PickComboItem tests it first, and `items_` holds only items that
// passed such a test. For `priori`, item 0 gives "-1".
std::string ValueForComboItem(AliasField field, int item) {
  return std::to_string(item + FirstValue(field));
}

std::string CleanFieldText(AliasField field, std::string_view text) {
  std::string clean = WithoutLineBreaks(text);
  if (field == AliasField::param) {
    clean = ReplaceAll(clean, "|", kBrokenBar);
  } else {
    std::erase(clean, '|');
  }
  return clean;
}

std::optional<char32_t> TypedFieldChar(AliasField field, char32_t typed) {
  if (field == AliasField::alias && typed == ' ') return std::nullopt;
  if (typed == '|') {
    if (field == AliasField::param) return kBrokenBarCharacter;
    return std::nullopt;
  }
  return typed;
}

std::string AliasNameForFolder(std::string_view path) {
  // "C:\Tools\" is named after Tools and "D:\" after D, never with an empty name, which no
  // typed line could run.
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  std::string name = FileNamePart(path);
  if (name.empty() && path.size() >= 2 && path[1] == ':') name.assign(path.substr(0, 1));
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

std::string DerivedAliasName(std::string_view path) {
  std::string name = AliasNameForFolder(path);
  const std::size_t dot = name.rfind('.');
  // A dot in front is no extension: ".profile" stays whole, while "notes.tar.gz" loses only ".gz".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string LineForAddText(Platform& platform, std::string_view text,
                           std::string_view fileManager) {
  if (text.empty() || text == kBlankAddText) return std::string(kNewAliasLine);
  AliasFields fields;
  // The folder is looked up by the text as given; cleaning applies only to what goes into the
  // line. A folder "D:\Tools" gives the name "Tools", the file manager as action and "D:\Tools" as
  // `param`.
  if (platform.DirectoryExists(std::string(text))) {
    fields[Index(AliasField::alias)] = CleanFieldText(AliasField::alias, AliasNameForFolder(text));
    fields[Index(AliasField::action)] = CleanFieldText(AliasField::action, fileManager);
    fields[Index(AliasField::param)] = CleanFieldText(AliasField::param, text);
  } else {
    fields[Index(AliasField::alias)] = CleanFieldText(AliasField::alias, DerivedAliasName(text));
    fields[Index(AliasField::action)] = CleanFieldText(AliasField::action, text);
  }
  return BuildLine(fields);
}

std::string ActionPickerFilter(const TSettingsLanguage& language) {
  constexpr std::string_view kPrograms = "*.exe;*.com;*.cmd;*.bat;*.lnk;*.pif";
  std::string filter = InterfaceText(language, "allfiles") + " (*.*)|*.*|";
  filter += InterfaceText(language, "exefiles");
  // The patterns go in twice: once inside the caption for the user to read, once after the bar as
  // the pattern itself.
  filter.append(" (").append(kPrograms).append(")|").append(kPrograms);
  return filter;
}

std::string StartPathForFolder(std::string_view folder) {
  std::string path(folder);
  // Up to three characters are left alone, which covers "C:\" and keeps back() off an empty text;
  // "C:\Tools" becomes "C:\Tools\".
  if (path.size() > 3 && path.back() != '\\') path += '\\';
  return path;
}

std::vector<PluginStringGroup> PluginStringTree(PluginHost& host) {
  std::vector<PluginStringGroup> tree;
  // The size is asked for again on each pass, because FixedStrings may change the list. A loaded
  // plug-in without strings still gets its group, an empty one.
  for (std::size_t i = 0; i < host.List().size(); ++i) {
    if (!host.List()[i].loaded) continue;
    // Copied before the call: a plug-in may change the list while it answers.
    std::string name = host.List()[i].name;
    tree.push_back({std::move(name), host.FixedStrings(i)});
  }
  return tree;
}

bool PluginButtonEnabled(PluginHost& host) {
  return host.TotalFixedStrings() > 0;
}

std::size_t EditorStartPosition(std::string_view line, const LineList& aliasLines) {
  const std::string_view trimmed = TrimLine(line);
  if (trimmed.empty()) return 0;
  for (std::size_t i = 0; i < aliasLines.size(); ++i) {
    // The comparison minds letter case, unlike the quick search. A result of 0 can mean the first
    // alias or no match at all.
    if (ReadFieldView(AliasField::alias, aliasLines[i]) == trimmed) return i;
  }
  return 0;
}

std::size_t AliasEditorStart::FromConsoleText(std::string_view consoleText,
                                              const LineList& aliasLines) {
  // A text that matches no alias also replaces the kept position, with 0.
  position_ = EditorStartPosition(consoleText, aliasLines);
  return position_;
}

// Both are held by reference and must outlive the model. The settings are read when needed, so a
// changed language or file manager counts from the next use.
AliasEditorModel::AliasEditorModel(Platform& platform, const TSettings& settings)
    : platform_(platform), settings_(settings) {}

void AliasEditorModel::Fill(const LineList& aliasLines) {
  lines_ = aliasLines.Strings();
  selected_.reset();
  drag_.reset();
  searchOpen_ = false;
  searchText_.clear();
  treeOpen_ = false;
  edited_ = false;
  ++listRevision_;
  ClearFields();
}

void AliasEditorModel::Store(LineList& aliasLines) const {
  aliasLines = lines_;
}

EditorFocus AliasEditorModel::Open(std::size_t startPosition) {
  Prepare(startPosition);
  if (!pendingAdd_.empty()) return Add();
  return lines_.empty() ? EditorFocus::none : EditorFocus::list;
}

void AliasEditorModel::Reselect(std::size_t position) {
  Prepare(position);
}

void AliasEditorModel::Prepare(std::size_t position) {
  if (lines_.empty()) {
    selected_.reset();
    ClearFields();
    return;
  }
  // The fallback to 0 is made here because Select ignores a position past the end, which would
  // leave the old selection standing.
  Select(position < lines_.size() ? position : 0);
}

void AliasEditorModel::SetPendingAddText(std::string text) {
  pendingAdd_ = std::move(text);
}

std::string_view AliasEditorModel::ItemText(std::size_t index) const {
  // Tested against Count and not the size of `lines_`: while suspended, the lines of an earlier
  // Fill are still held but must not be shown.
  if (index >= Count()) return {};
  return ReadFieldView(AliasField::alias, lines_[index]);
}

PositionRange AliasEditorModel::Range() const {
  const std::size_t count = Count();
  // The test for 0 keeps `count - 1` from wrapping on an empty list.
  return {count > 1, count == 0 ? 0 : count - 1};
}

const std::string& AliasEditorModel::FieldText(AliasField field) const {
  return fields_[Index(field)];
}

std::optional<int> AliasEditorModel::ComboItem(AliasField field) const {
  return items_[Index(field)];
}

// Nothing has to be saved from the line being left, as each edit is already in it. The selected
// position is loaded again too, which ApplyFullLine needs after replacing the line under it.
void AliasEditorModel::Select(std::size_t position) {
  if (position >= Count()) return;
  selected_ = position;
  LoadFields(lines_[position]);
}

// The caller resets `selected_` first; with a selection still set, the empty name would put the
// error text into the preview.
void AliasEditorModel::ClearFields() {
  fields_ = {};
  items_ = {};
  ++fieldsRevision_;
  RefreshPreview();
}

void AliasEditorModel::LoadFields(const std::string& line) {
  fields_ = ReadFields(line);
  for (std::size_t i = 0; i < kAliasFieldCount; ++i) {
    const auto field = static_cast<AliasField>(i);
    // A value without an item, such as `state` "9", stays in `fields_`, so it is not lost until
    // the user picks another.
    items_[i] = IsComboField(field) ? ComboItemForValue(field, fields_[i]) : std::nullopt;
  }
  ++fieldsRevision_;
  RefreshPreview();
}

void AliasEditorModel::RefreshPreview() {
  if (!selected_) {
    preview_.clear();
  } else if (fields_[Index(AliasField::alias)].empty() ||
             fields_[Index(AliasField::action)].empty()) {
    preview_ = InterfaceText(settings_.Language, "erroraliasname");
  } else {
    // A combo showing no item contributes the value stored in the line, which it keeps.
    AliasFields shown = fields_;
    // An empty combo value has its default item by now, so an empty `state` goes into the
    // preview's line as "1" while the stored line keeps it empty.
    for (std::size_t i = 0; i < kAliasFieldCount; ++i) {
      if (items_[i]) shown[i] = ValueForComboItem(static_cast<AliasField>(i), *items_[i]);
    }
    preview_ = BuildLine(shown);
  }
  // Raised even for the same text: a refresh replaces what the user typed into the preview.
  ++previewRevision_;
}

// For text fields only, as `items_` is not updated, and with a text already cleaned. `text` must
// not be a view into `fields_`, since it is read again after the field is assigned.
// `fieldsRevision_` is left to callers whose text did not come from typing.
void AliasEditorModel::ChangeField(AliasField field, std::string_view text) {
  const std::size_t i = Index(field);
  if (!selected_ || fields_[i] == text) return;
  fields_[i] = std::string(text);
  std::string& line = lines_[*selected_];
  line = ReplaceField(line, field, text);
  edited_ = true;
  // The list shows names alone, so edits of other fields need no refresh of it.
  if (field == AliasField::alias) ++listRevision_;
  RefreshPreview();
}

void AliasEditorModel::SetFieldText(AliasField field, std::string_view text) {
  if (IsComboField(field) || !selected_) return;
  const std::string clean = CleanFieldText(field, text);
  // This may find nothing to change: with "ab" stored, a typed bar gives "ab|", cleaned back to
  // "ab". The box still differs then, so the test below compares with the text as it came.
  ChangeField(field, clean);
  // The box shows what the user pasted; it must show the cleaned text instead.
  if (clean != text) ++fieldsRevision_;
}

void AliasEditorModel::PickComboItem(AliasField field, int item) {
  // A text field has 0 items, so any item is refused for it.
  if (!selected_ || item < 0 || item >= ComboItemCount(field)) return;
  const std::size_t i = Index(field);
  items_[i] = item;
  // Written even when the item was already showing: picking item 1 for an empty `state` stores
  // "1".
  fields_[i] = ValueForComboItem(field, item);
  std::string& line = lines_[*selected_];
  line = ReplaceField(line, field, fields_[i]);
  edited_ = true;
  RefreshPreview();
}

bool AliasEditorModel::ApplyFullLine(std::string_view text) {
  if (!selected_) return false;
  // Bars stay, since in a whole line they separate the fields.
  std::string line = WithoutLineBreaks(text);
  if (line == InterfaceText(settings_.Language, "erroraliasname")) return false;
  lines_[*selected_] = std::move(line);
  edited_ = true;
  ++listRevision_;
  Select(*selected_);
  return true;
}

EditorFocus AliasEditorModel::Add() {
  lines_.push_back(LineForAddText(platform_, pendingAdd_, settings_.Path.FileManager));
  pendingAdd_.clear();
  edited_ = true;
  ++listRevision_;
  Select(lines_.size() - 1);
  return EditorFocus::nameBoxAllSelected;
}

void AliasEditorModel::Delete() {
  if (!selected_) return;
  const std::size_t position = *selected_;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(position));
  edited_ = true;
  ++listRevision_;
  if (lines_.empty()) {
    selected_.reset();
    drag_.reset();
    ClearFields();
    return;
  }
  Select(std::min(position, lines_.size() - 1));
  if (drag_) drag_ = selected_;
}

bool AliasEditorModel::Move(std::size_t from, std::size_t to) {
  const std::size_t count = Count();
  if (from >= count || to >= count) return false;
  const auto begin = lines_.begin();
  const auto f = static_cast<std::ptrdiff_t>(from), t = static_cast<std::ptrdiff_t>(to);
  // Rotating shifts the lines in between by one and keeps their order: in A B C D, moving 0 to 2
  // gives B C A D, and moving 3 to 1 gives A D B C.
  if (from < to) {
    std::rotate(begin + f, begin + f + 1, begin + t + 1);
  } else if (from > to) {
    std::rotate(begin + t, begin + f, begin + f + 1);
  }
  // A move onto its own place still selects the line and succeeds, but counts as no edit.
  if (from != to) {
    edited_ = true;
    ++listRevision_;
  }
  Select(to);
  return true;
}

void AliasEditorModel::MoveSelectedBy(int delta) {
  if (!selected_) return;
  // Signed, so that a step above the first line shows as -1; a step past the end is refused by
  // Move.
  const auto target = static_cast<std::ptrdiff_t>(*selected_) + delta;
  if (target < 0) return;
  Move(*selected_, static_cast<std::size_t>(target));
}

ListKeyResult AliasEditorModel::ListKeyDown(ListKey key, bool ctrlHeld) {
  switch (key) {
    case ListKey::insert:
      return {true, Add()};
    case ListKey::del:
      if (ControlsShown()) Delete();
      return {true, EditorFocus::none};
    case ListKey::control:
      drag_ = selected_;
      return {};
    case ListKey::up:
    case ListKey::down:
    case ListKey::home:
    case ListKey::end:
      break;
  }
  if (!ctrlHeld) drag_.reset();
  // Without a gesture the key is not consumed, and the list moves its selection itself.
  if (!drag_) return {};
  // In a move gesture the key moves the alias and selects it where it lands; the list must not
  // move the selection once more.
  const std::size_t count = Count();
  const std::size_t at = *drag_;
  const std::size_t last = count == 0 ? 0 : count - 1;
  // Up and down move the selected line, home and end the one being carried. After each move
  // `drag_` is set to where the line landed, so the next key goes on from there.
  switch (key) {
    case ListKey::up:
      if (at > 0 && selected_ && *selected_ > 0 && Move(*selected_, *selected_ - 1)) {
        drag_ = selected_;
      }
      break;
    case ListKey::down:
      if (at < last && selected_ && Move(*selected_, *selected_ + 1)) drag_ = selected_;
      break;
    case ListKey::home:
      if (at > 0 && Move(at, 0)) drag_ = 0;
      break;
    case ListKey::end:
      if (at < last && Move(at, last)) drag_ = last;
      break;
    default:
      break;
  }
  // Consumed even at the end of the list where nothing could move, or the list would take the
  // selection away from the carried line.
  return {true, EditorFocus::none};
}

void AliasEditorModel::ListKeyUp(ListKey key) {
  if (key == ListKey::control) drag_.reset();
}

void AliasEditorModel::MousePressed() {
  drag_ = selected_;
}

void AliasEditorModel::MouseDraggedTo(std::size_t row) {
  if (!drag_ || row == *drag_) return;
  // A row outside the list is refused by Move; the gesture then stays where it was and goes on
  // with the next row.
  if (Move(*drag_, row)) drag_ = row;
}

void AliasEditorModel::MouseReleased() {
  drag_.reset();
}

std::string AliasEditorModel::ActionPickerFolder() const {
  return FolderPart(fields_[Index(AliasField::action)]);
}

void AliasEditorModel::ActionPicked(std::string_view path) {
  if (!selected_ || path.empty()) return;
  const std::string& name = fields_[Index(AliasField::alias)];
  const std::string& action = fields_[Index(AliasField::action)];
  // A name the user chose stays: only the placeholder name, or the name the current action
  // would give, follows the picked file (and not a name that is the action itself).
  const bool follows =
      (name == kNewAliasName || name == DerivedAliasName(action)) && name != action;
  // `name` and `action` refer into `fields_`, so `follows` is settled before either changes. With
  // the action "C:\edit.exe" and the name "edit", picking "C:\view.exe" renames the alias to
  // "view"; a name "ed" would stay.
  if (follows)
    ChangeField(AliasField::alias, CleanFieldText(AliasField::alias, DerivedAliasName(path)));
  ChangeField(AliasField::action, CleanFieldText(AliasField::action, path));
  // The picked text is not in the boxes yet, so they must be loaded again.
  ++fieldsRevision_;
}

void AliasEditorModel::StartPathPicked(std::string_view folder) {
  if (!selected_ || folder.empty()) return;
  ChangeField(AliasField::dir, CleanFieldText(AliasField::dir, StartPathForFolder(folder)));
  ++fieldsRevision_;
}

EditorFocus AliasEditorModel::ListCharTyped(char32_t ch) {
  // Control characters (Enter, Esc, Backspace, Ctrl+letters) stay the list's and the dialog's, and
  // so does half of a character that comes in two UTF-16 units.
  if (ch < 0x20 || ch == 0x7F || (ch >= 0xD800 && ch <= 0xDFFF)) return EditorFocus::none;
  searchOpen_ = true;
  std::string typed;
  AppendUtf8(typed, ch);
  SearchTextChanged(typed);
  return EditorFocus::searchBox;
}

void AliasEditorModel::SearchTextChanged(std::string_view text) {
  searchText_ = std::string(text);
  if (searchText_.empty()) return;
  // Each change searches from the top and not from the selection, so shortening the text can
  // return to an earlier alias.
  SelectMatch(0, true);
}

void AliasEditorModel::SearchStep(bool down) {
  if (searchText_.empty()) return;
  if (down) {
    // Starting one past the selection keeps the current alias from matching itself. Neither
    // direction wraps around.
    SelectMatch(selected_ ? *selected_ + 1 : 0, true);
  } else if (selected_ && *selected_ > 0) {
    SelectMatch(*selected_ - 1, false);
  }
}

// Selects the first alias from `from` on (down) or back (up) whose name begins with the search
// text, letter case aside; the selection stays when none does.
void AliasEditorModel::SelectMatch(std::size_t from, bool down) {
  const PrefixMatcher matcher(platform_, searchText_, searchText_.size(), false);
  const std::size_t count = Count();
  if (down) {
    for (std::size_t i = from; i < count; ++i) {
      if (matcher.Matches(ItemText(i))) return Select(i);
    }
    return;
  }
  // The index is lowered after the test, so the unsigned count reaches 0 and stops: from 2 it
  // visits 2, 1 and 0. The minimum keeps a start past the end inside the list.
  for (std::size_t i = std::min(from + 1, count); i-- > 0;) {
    if (matcher.Matches(ItemText(i))) return Select(i);
  }
}

void AliasEditorModel::CloseSearch() {
  searchOpen_ = false;
  searchText_.clear();
}

EditorFocus AliasEditorModel::TogglePluginTree() {
  treeOpen_ = !treeOpen_;
  return treeOpen_ ? EditorFocus::pluginTree : EditorFocus::none;
}

EditorFocus AliasEditorModel::PluginStringPicked(std::string_view text) {
  if (selected_) {
    ChangeField(AliasField::action, CleanFieldText(AliasField::action, text));
    ++fieldsRevision_;
  }
  // Closed before the focus moves, so a ClosePluginTree call that follows finds nothing open and
  // asks for no focus. Without a selection the string is dropped, but the tree closes all the
  // same.
  treeOpen_ = false;
  return EditorFocus::actionBox;
}

EditorFocus AliasEditorModel::ClosePluginTree() {
  if (!treeOpen_) return EditorFocus::none;
  treeOpen_ = false;
  return EditorFocus::actionBox;
}

}  // namespace kvx
