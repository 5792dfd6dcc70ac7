// The alias editor's controls (the "Edit Config" page): one row each, in the order the page makes
// them, which is the order Tab takes: the list with its search box and arrows; right of it the
// fields row by row, each label before its box and a box before its pickers; the line preview;
// the two buttons under the list; last the plug-in strings tree, over the field area while it
// shows. Places are in dialog units inside kEditorArea; a control's id is kEditConfigFirstId
// plus its row.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "settings/SettingsPages.h"

namespace kvx {

// Inside the page's group box, clear of its caption.
inline constexpr Place kEditorArea{kPageArea.x + 6, kPageArea.y + 12, kPageArea.w - 12,
                                   kPageArea.h - 18};

namespace editor_layout {

// Boxes and buttons keep their text's height at every DPI, as on the other pages.
inline constexpr int kButtonHeight = 14;
inline constexpr int kRowHeight = 17;
inline constexpr int kBoxHeight = 12;
inline constexpr int kSmallButton = 16;
inline constexpr int kGap = 3;
inline constexpr int kListWidth = kEditorArea.w * 22 / 100;
inline constexpr int kListHeight = kEditorArea.h - kButtonHeight - 2 * kGap;
inline constexpr int kFieldsLeft = kListWidth + 16;
inline constexpr int kFieldsWidth = kEditorArea.w - kFieldsLeft;
inline constexpr int kLabelWidth = kFieldsWidth * 55 / 100;
inline constexpr int kBoxLeft = kFieldsLeft + kLabelWidth + kGap;
inline constexpr int kBoxWidth = kEditorArea.w - kBoxLeft;
inline constexpr int kPreviewTop = 9 * kRowHeight + kGap;
// The buttons may reach under the field area, which ends above them.
inline constexpr int kButtonWidth = std::max((kListWidth - kGap) / 2, 64);

constexpr Place FieldLabel(int row) {
  return {kFieldsLeft, row * kRowHeight + 2, kLabelWidth, 8};
}
// A field's box, narrowed by the pickers that follow it on its row.
constexpr Place FieldBox(int row, int pickers = 0) {
  return {kBoxLeft, row * kRowHeight, kBoxWidth - pickers * (kSmallButton + 1), kBoxHeight};
}
constexpr Place Picker(int row, int pickers, int index) {
  const Place box = FieldBox(row, pickers);
  return {box.x + box.w + 1 + index * (kSmallButton + 1), box.y - 1, kSmallButton, kButtonHeight};
}

inline constexpr std::array<std::string_view, 6> kStates = {
    "statehide",     "statenormal",        "stateminimize",
    "statemaximize", "statenormalnofocus", "stateminimizenofocus"};
inline constexpr std::array<std::string_view, 3> kHistory = {"addhisdefault", "addhisalways",
                                                             "addhisnever"};
inline constexpr std::array<std::string_view, 3> kMoveTop = {"moveupdefault", "moveupalways",
                                                             "moveupnever"};
inline constexpr std::array<std::string_view, 4> kPriorities = {
    "aliaspriorilow", "aliaspriorynormal", "aliaspriorihigh", "aliaspriorirealtime"};

using K = ControlKind;

constexpr ControlSpec Label(std::string_view name, std::string_view caption, std::string_view key,
                            int row) {
  return {K::Label, name, caption, FieldLabel(row), {}, key};
}
constexpr ControlSpec Box(std::string_view name, int row, int pickers = 0) {
  return {K::Edit, name, {}, FieldBox(row, pickers)};
}
constexpr ControlSpec Combo(std::string_view name, int row,
                            std::span<const std::string_view> items) {
  return {K::Combo, name, {}, FieldBox(row), {}, {}, items};
}
constexpr ControlSpec Symbol(std::string_view name, std::string_view caption, Place place,
                             std::string_view tip) {
  return {K::Button, name, caption, place, {}, {}, {}, tip};
}

}  // namespace editor_layout

inline constexpr auto kAliasEditorControls = [] {
  using namespace editor_layout;
  return std::array<ControlSpec, 29>{{
      {K::List, "lstConfig", {}, {0, 0, kListWidth, kListHeight}},
      // Shown under the list, which then gives up the box's height and a gap.
      {K::Edit, "txtQuickSearch", {}, {0, kListHeight - kBoxHeight, kListWidth, kBoxHeight}},
      {K::Arrows, "spnConfig", {}, {kListWidth + 2, 0, 10, 24}, {}, {}, {}, "tipmovealias"},
      Label("lblAliasName", "Alias name:", "aliasname", 0),
      Box("txtAliasName", 0),
      Label("lblAliasAction", "Action:", "aliasaction", 1),
      Box("txtAliasAction", 1, 2),
      Symbol("btnAliasAction", "...", Picker(1, 2, 0), "tipbrowsefile"),
      Symbol("btnSelectPlugin", "&P", Picker(1, 2, 1), "tippluginstrings"),
      Label("lblAliasParams", "Parameters:", "aliasparam", 2),
      Box("txtAliasParams", 2),
      Label("lblAliasStartPath", "Start path:", "aliaspath", 3),
      Box("txtAliasStartPath", 3, 1),
      Symbol("btnStartPath", "...", Picker(3, 1, 0), "tipbrowsefolder"),
      Label("lblAliasState", "State of window:", "aliasstate", 4),
      Combo("boxAliasState", 4, kStates),
      Label("lblAliasHistory", "Add to history?", "aliasaddhistory", 5),
      Combo("boxAliasHistory", 5, kHistory),
      Label("lblAliasMoveTop", "Move runing alias top config?", "aliasmoveup", 6),
      Combo("boxAliasMoveTop", 6, kMoveTop),
      Label("lblAliasPriori", "Priority:", "aliasprioriincantatem", 7),
      Combo("boxAliasPriori", 7, kPriorities),
      Label("lblAliasComment", "Comment:", "aliascomment", 8),
      Box("txtAliasComment", 8),
      {K::Edit,
       "txtFullAlias",
       {},
       {kFieldsLeft, kPreviewTop, kFieldsWidth - kSmallButton - 1, kBoxHeight}},
      Symbol("btnApplyFullAlias", "+",
             {kEditorArea.w - kSmallButton, kPreviewTop - 1, kSmallButton, kButtonHeight},
             "tipapplyline"),
      {K::Button,
       "btnAddAlias",
       "&New Alias",
       {0, kEditorArea.h - kButtonHeight, kButtonWidth, kButtonHeight},
       {},
       "newalias"},
      {K::Button,
       "btnDeleteAlias",
       "&Delete Alias",
       {kButtonWidth + kGap, kEditorArea.h - kButtonHeight, kButtonWidth, kButtonHeight},
       {},
       "deletealias"},
      {K::Tree, "treePluginStrings", {}, {kFieldsLeft, 0, kFieldsWidth, kPreviewTop - kGap}},
  }};
}();

// A control's row by its name; -1 for a name the page does not have.
constexpr int FindAliasEditorRow(std::string_view name) {
  for (std::size_t i = 0; i < kAliasEditorControls.size(); ++i) {
    if (kAliasEditorControls[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The same where the name is written in the code: naming a control the page lacks does not
// compile.
consteval int AliasEditorRow(std::string_view name) {
  const int row = FindAliasEditorRow(name);
  if (row < 0) throw "the alias editor has no control of this name";
  return row;
}

}  // namespace kvx
