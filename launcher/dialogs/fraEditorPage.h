// The alias editor's window side: the controls of the "Edit Config" page (group box
// `fraEditor`), a thin view over AliasEditorModel. The list `lstConfig` holds no strings of its
// own: it is told only the number of aliases and draws each row from the working copy, so a
// file of thousands of aliases fills it at once.
#pragma once

#include <memory>
#include <string_view>

#include "dialogs/EditConfigPage.h"
#include "settings/AliasEditorControls.h"

namespace kvx {

class Platform;
class PluginHost;
class TSettings;

// A control's id by its name; 0 for a name the page does not have.
inline int EditorControlId(std::string_view name) {
  const int row = FindAliasEditorRow(name);
  return row < 0 ? 0 : kEditConfigFirstId + row;
}

std::unique_ptr<EditConfigPage> CreateAliasEditorPage(Platform& platform, const TSettings& settings,
                                                      PluginHost& plugins);

}  // namespace kvx
