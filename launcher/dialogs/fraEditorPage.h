// The alias editor's window side: the controls of the "Edit Config" page (group box
// `fraEditor`), a thin view over AliasEditorModel. The list `lstConfig` holds no strings of its
// own: it is told only the number of aliases and draws each row from the working copy, so a
// file of thousands of aliases fills it at once.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "dialogs/EditConfigPage.h"

namespace kvx {

class Platform;
class PluginHost;
class TSettings;

// Every control of the page, in id order from kEditConfigFirstId. The labels and the field
// controls follow the order of the nine alias fields.
inline constexpr std::array<std::string_view, 29> kEditorControlNames = {
    "lstConfig",         "txtQuickSearch",    "spnConfig",       "btnAddAlias",
    "btnDeleteAlias",    "lblAliasName",      "lblAliasAction",  "lblAliasParams",
    "lblAliasStartPath", "lblAliasState",     "lblAliasHistory", "lblAliasMoveTop",
    "lblAliasPriori",    "lblAliasComment",   "txtAliasName",    "txtAliasAction",
    "txtAliasParams",    "txtAliasStartPath", "boxAliasState",   "boxAliasHistory",
    "boxAliasMoveTop",   "boxAliasPriori",    "txtAliasComment", "btnAliasAction",
    "btnSelectPlugin",   "btnStartPath",      "txtFullAlias",    "btnApplyFullAlias",
    "treePluginStrings"};

// A control's id by its name; 0 for a name the page does not have.
inline int EditorControlId(std::string_view name) {
  const auto it = std::find(kEditorControlNames.begin(), kEditorControlNames.end(), name);
  return it == kEditorControlNames.end()
             ? 0
             : kEditConfigFirstId + static_cast<int>(it - kEditorControlNames.begin());
}

std::unique_ptr<EditConfigPage> CreateAliasEditorPage(Platform& platform, const TSettings& settings,
                                                      PluginHost& plugins);

}  // namespace kvx
