/*
 * Carries out the plug-in page's actions on the plug-in host and then shows the result on the form
 * model. The selected row is read from the form at each action, so no index is kept here that
 * could go stale. Changes to the list end in Refresh, which refills the form and tells the window;
 * adding and deleting then write the list file too.
 */
#include "dialogs/PluginPageActions.h"

#include <algorithm>
#include <utility>

#include "plugins/PluginPage.h"
#include "plugins/Plugins.h"
#include "settings/Language.h"
#include "settings/SettingsFieldMap.h"

namespace kvx {

PluginPageActions::PluginPageActions(SettingsForm& form, PluginHost& plugins,
                                     const TSettingsLanguage& language, std::string listPath,
                                     Window window)
    : form_(form),
      plugins_(plugins),
      language_(language),
      listPath_(std::move(listPath)),
      window_(std::move(window)) {}

// The clamp lets callers pass a row that has just gone: after the last of five is deleted, 4
// becomes 3. An empty list passes -1, since clamp needs a lower bound no greater than the upper.
void PluginPageActions::Refresh(int select) {
  FillPluginList(form_, plugins_, language_);
  const int count = static_cast<int>(plugins_.List().size());
  ShowPlugin(form_, plugins_, language_, count == 0 ? -1 : std::clamp(select, 0, count - 1));
  if (window_.refreshed) window_.refreshed(plugins_.TotalFixedStrings() > 0);
}

void PluginPageActions::WriteList() {
  std::string error;
  if (!plugins_.WriteList(listPath_, error) && window_.showMessage) window_.showMessage(error);
}

void PluginPageActions::Add(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::string name;
    switch (plugins_.AddFile(file, name)) {
      case PluginHost::AddResult::Added:
        Refresh(static_cast<int>(plugins_.List().size()) - 1);
        break;
      case PluginHost::AddResult::LoadFailed:
        if (window_.showMessage)
          window_.showMessage(name + " - " + InterfaceText(language_, "badplugin"));
        break;
      case PluginHost::AddResult::NameTaken:
        break;
    }
  }
  // Written even when no file could be added; an empty choice leaves the list file alone.
  if (!files.empty()) WriteList();
}

void PluginPageActions::DeleteSelected() {
  const int selected = SelectedPlugin(form_);
  if (selected < 0 || !plugins_.Remove(static_cast<std::size_t>(selected))) return;
  Refresh(selected);
  WriteList();
}

void PluginPageActions::MoveSelected(int delta) {
  const int selected = SelectedPlugin(form_);
  // With row 3 selected, a delta of 1 gives target 2 and a delta of -1 gives 4. A refused move
  // leaves the form as it was.
  const int target = selected - delta;
  if (selected < 0 || !plugins_.Move(static_cast<std::size_t>(selected), target)) return;
  Refresh(target);
}

bool PluginPageActions::LoadSelected(bool load) {
  const int selected = SelectedPlugin(form_);
  if (selected < 0) return false;
  const auto index = static_cast<std::size_t>(selected);
  if (load) {
    plugins_.Load(index);
  } else {
    plugins_.Unload(index);
  }
  Refresh(selected);
  return true;
}

void PluginPageActions::Select(int index) {
  ShowPlugin(form_, plugins_, language_, index);
}

void PluginPageActions::TakeCheckBox(std::string_view box) {
  const int selected = SelectedPlugin(form_);
  if (selected < 0) return;
  // The reference points into the host's own list, so the assignment below changes the plug-in
  // itself and not a copy.
  TDll& dll = plugins_.List()[static_cast<std::size_t>(selected)];
  (box == "chkLoadingPlugin" ? dll.loadAtStart : dll.saveHistory) = form_.at(box).checked;
}

void PluginPageActions::OfferAlias(int item) {
  const int plugin = SelectedPlugin(form_);
  const auto& items = form_.at("lstPluginAliases").items;
  if (plugin >= 0 && item >= 0 && item < static_cast<int>(items.size())) {
    plugins_.OfferToOne(static_cast<std::size_t>(plugin), items[static_cast<std::size_t>(item)]);
  }
}

}  // namespace kvx
