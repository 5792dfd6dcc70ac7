// The alias editor ("Edit Config" page): a working copy of the alias lines and every rule of the
// page that is not a window. The page is a thin view over it:
//   - what each control shows is a query (Count/ItemText for the owner-data list, Selected,
//     FieldText, ComboItem, PreviewText, ControlsShown, Range, SearchOpen, ListHeight);
//   - each user action is one call (Select, SetFieldText, PickComboItem, ApplyFullLine, Add,
//     Delete, MoveSelectedBy, ListKeyDown/Up, the mouse calls, the pickers, the quick search);
//   - after a call the page shows the model again; the revisions say cheaply whether the list,
//     the field controls or the line preview must be refreshed from the model, so the page never
//     overwrites what the user is typing. A focus to give comes back from the call that asks.
// The working copy changes the program's alias list only through Store.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Aliases.h"

namespace kvx {

class Platform;
class PluginHost;
class TSettings;
struct TSettingsLanguage;

// A pending add text meaning "no path: a blank alias".
inline constexpr std::string_view kBlankAddText = "!@#$%^&*()";
inline constexpr std::string_view kNewAliasName = "alias_name";
inline constexpr std::string_view kNewAliasLine = "alias_name|C:\\Path\\To\\Document.exe";

// --- Conversions between a field and its control ---

// `state`, `history`, `top` and `priori` are shown by combo boxes, the other fields by text boxes.
bool IsComboField(AliasField field);
// The number of items of a field's combo; 0 for a text field.
int ComboItemCount(AliasField field);
// The item a stored value shows: an empty value shows the default item; a value that is not a
// decimal number, or is out of the combo's range, shows no item.
std::optional<int> ComboItemForValue(AliasField field, std::string_view stored);
// The value stored for a picked item (`priori` is the item minus 1, the others the item).
std::string ValueForComboItem(AliasField field, int item);
// A text as the field may hold it: a "|" would split the line, so in `param` it becomes the
// broken bar and elsewhere it is removed; CR and LF would split the file and are removed.
std::string CleanFieldText(AliasField field, std::string_view text);
// What a character typed into a field's text box becomes: nothing for a blank in the name box and
// for a "|" outside `param`, the broken bar for a "|" in `param`, else the character.
std::optional<char32_t> TypedFieldChar(AliasField field, char32_t typed);

// --- Names and paths ---

// The name the editor gives a path: its file-name part (after the last backslash or colon;
// trailing backslashes ignored, a drive root gives its letter) with every blank made "_".
std::string AliasNameForFolder(std::string_view path);
// The same without its extension (the part from the last dot on), unless nothing would be left.
std::string DerivedAliasName(std::string_view path);
// The line Add makes for a pending add text: a folder runs the file manager with the folder as
// its parameter, anything else is the action itself; no text (or kBlankAddText) makes the blank
// alias.
std::string LineForAddText(Platform& platform, std::string_view text, std::string_view fileManager);
// The action picker's filter in the "caption|pattern|caption|pattern" form (a file dialog wants
// NULs where the bars are): all files first, then programs and shortcuts.
std::string ActionPickerFilter(const TSettingsLanguage& language);
// A folder chosen for the start path, with a trailing backslash unless it is a drive root or
// already ends with one.
std::string StartPathForFolder(std::string_view folder);

// --- The "&P" tree: each loaded plug-in, in list order, with its fixed strings ---

struct PluginStringGroup {
  std::string plugin;
  std::vector<std::string> strings;
};
std::vector<PluginStringGroup> PluginStringTree(PluginHost& host);
// "&P" is enabled only while the loaded plug-ins offer at least one fixed string.
bool PluginButtonEnabled(PluginHost& host);

// --- Where the editor opens ---

// The alias editor's start position for a line: the first alias named exactly as the trimmed
// line, or 0.
std::size_t EditorStartPosition(std::string_view line, const LineList& aliasLines);

// Kept by the console for the life of the program (the dialog is freed when it closes):
// "Config Editor..." sets the position, "/config" and the add entry points reuse it.
class AliasEditorStart {
 public:
  // The first alias named exactly as the trimmed console text, else 0; remembered.
  std::size_t FromConsoleText(std::string_view consoleText, const LineList& aliasLines);
  std::size_t Kept() const { return position_; }

 private:
  std::size_t position_ = 0;
};

// --- The working copy ---

enum class EditorFocus { none, list, nameBoxAllSelected, actionBox, searchBox, pluginTree };

// Keys of the list that the editor acts on; `control` is the Ctrl key itself.
enum class ListKey { up, down, home, end, insert, del, control };

struct ListKeyResult {
  bool consumed = false;  // the list must not handle the key itself
  EditorFocus focus = EditorFocus::none;
};

struct PositionRange {
  bool enabled = false;  // only with two aliases or more
  std::size_t max = 0;   // the range is 0..max
};

class AliasEditorModel {
 public:
  // Heights of the list in pixels at 96 DPI, without and with the quick search box below it.
  static constexpr int kListHeight = 383;
  static constexpr int kListHeightSearching = 357;

  // The settings give the file manager for folder aliases and the language texts.
  AliasEditorModel(Platform& platform, const TSettings& settings);

  // Fill: the working copy becomes a copy of the alias lines, nothing selected, no move gesture.
  // The dialog fills, stores and opens none while a dead alias check runs.
  void Fill(const LineList& aliasLines);
  // The alias lines become the working copy.
  void Store(LineList& aliasLines) const;
  // The user changed the working copy since it was filled: a line edited, added, deleted or moved.
  bool Edited() const { return edited_; }
  // The page opens: the alias at the start position is selected (the first one when the position
  // lies past the end), then a pending add text is turned into an alias. Returns where the focus
  // goes: the name box after an add, else the list when it holds an alias.
  EditorFocus Open(std::size_t startPosition);
  // After Apply: the alias at the same position is selected again; a pending add text waits.
  void Reselect(std::size_t position);

  // Set by "--add=" and "New alias..."; arriving while the page is shown it waits for the next
  // Add. Empty text means none.
  void SetPendingAddText(std::string text);
  const std::string& PendingAddText() const { return pendingAdd_; }

  // The list. ItemText is a view into the working copy, valid until the next change: it is what
  // an owner-data list draws for row `index` (empty past the end).
  std::size_t Count() const { return lines_.size(); }
  std::string_view ItemText(std::size_t index) const;
  const std::vector<std::string>& Lines() const { return lines_; }
  std::optional<std::size_t> Selected() const { return selected_; }
  // Every control of the page except "New Alias", the search box and the plug-in tree.
  bool ControlsShown() const { return Count() != 0; }
  PositionRange Range() const;
  // The position of the alias a move gesture carries; nothing when no gesture is active.
  std::optional<std::size_t> DragPosition() const { return drag_; }

  // The field controls of the selected alias.
  const std::string& FieldText(AliasField field) const;
  std::optional<int> ComboItem(AliasField field) const;
  // The whole line built from the nine controls, or the `erroraliasname` text while the name or
  // the action is empty.
  const std::string& PreviewText() const { return preview_; }

  // Revisions, raised whenever the list (count, order or names), the field controls (other than
  // by the user's own typing) or the line preview change.
  std::uint32_t ListRevision() const { return listRevision_; }
  std::uint32_t FieldsRevision() const { return fieldsRevision_; }
  std::uint32_t PreviewRevision() const { return previewRevision_; }

  // The list selection moved (click, keys); out of range is ignored.
  void Select(std::size_t position);
  // A text box changed: the field is cleaned and the selected line rewritten with it; the other
  // fields keep their stored values. The same text again changes nothing.
  void SetFieldText(AliasField field, std::string_view text);
  // An item of a combo was picked.
  void PickComboItem(AliasField field, int item);
  // "+": the hand-edited preview becomes the selected line as it stands (line breaks removed) and
  // the alias is selected again. False when nothing is selected or the text is the untouched
  // `erroraliasname` message, which is no alias.
  bool ApplyFullLine(std::string_view text);

  // "New Alias", the Insert key, or a pending add text when the page opens.
  EditorFocus Add();
  // "Delete Alias", or the Delete key while the controls are shown: no confirmation.
  void Delete();
  // Moves a line and selects its destination; a destination outside the list is ignored.
  bool Move(std::size_t from, std::size_t to);
  // The position arrows (increment -1): -1 for the upper arrow, +1 for the lower one.
  void MoveSelectedBy(int delta);

  // Keys in the list. Ctrl starts a move gesture, its release ends it; `ctrlHeld` is whether
  // Ctrl is down now (a release the list never saw ends the gesture too).
  ListKeyResult ListKeyDown(ListKey key, bool ctrlHeld);
  void ListKeyUp(ListKey key);
  // The mouse on the list: a press starts a move gesture at the selected alias, a move with the
  // button held drags it onto the row under the pointer, the release ends the gesture.
  void MousePressed();
  void MouseDraggedTo(std::size_t row);
  void MouseReleased();

  // The action picker: its initial folder, and a picked file (the name follows it unless the user
  // chose the name).
  std::string ActionPickerFolder() const;
  void ActionPicked(std::string_view path);
  // The start-path picker chose a folder.
  void StartPathPicked(std::string_view folder);

  // Quick search. A printable character typed into the list opens it: the search box gets the
  // focus with SearchText (the character) as its text and the caret at the end; the character
  // must not reach the list. Anything else gives no focus and is the list's.
  EditorFocus ListCharTyped(char32_t ch);
  void SearchTextChanged(std::string_view text);
  // Up (false) and Down (true) in the search box: the nearest match above or below. The box
  // never sees these two keys.
  void SearchStep(bool down);
  // The search box lost the focus (Esc in it sends the focus to the list).
  void CloseSearch();
  bool SearchOpen() const { return searchOpen_; }
  const std::string& SearchText() const { return searchText_; }
  int ListHeight() const { return searchOpen_ ? kListHeightSearching : kListHeight; }

  // The plug-in strings tree: "&P" toggles it; a picked string becomes the action.
  EditorFocus TogglePluginTree();
  EditorFocus PluginStringPicked(std::string_view text);
  // The tree lost the focus.
  EditorFocus ClosePluginTree();
  bool PluginTreeOpen() const { return treeOpen_; }

  // Keys the dialog leaves to the page: Esc while the search is open (Cancel ignores it), Enter
  // while the plug-in tree is open (OK is not the default button then).
  bool EscIsOwn() const { return searchOpen_; }
  bool EnterIsOwn() const { return treeOpen_; }

 private:
  void Prepare(std::size_t position);
  void ClearFields();
  void LoadFields(const std::string& line);
  void ChangeField(AliasField field, std::string_view text);
  void RefreshPreview();
  void SelectMatch(std::size_t from, bool down);

  Platform& platform_;
  const TSettings& settings_;
  std::vector<std::string> lines_;
  std::optional<std::size_t> selected_;
  std::optional<std::size_t> drag_;
  std::string pendingAdd_;

  AliasFields fields_;  // text boxes as shown; combo fields as stored in the line
  std::array<std::optional<int>, kAliasFieldCount> items_;
  std::string preview_;

  bool searchOpen_ = false;
  std::string searchText_;
  bool treeOpen_ = false;
  bool edited_ = false;

  std::uint32_t listRevision_ = 0;
  std::uint32_t fieldsRevision_ = 0;
  std::uint32_t previewRevision_ = 0;
};

}  // namespace kvx
