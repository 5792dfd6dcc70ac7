// What the settings dialog's plug-in page does: add, delete, load, unload, move, the two check
// boxes and a double click on one of the plug-in's aliases. Each acts on the plug-ins at once
// (Cancel undoes none of it) and shows the outcome on the dialog's form model. Portable: the
// window picks the files and moves the focus.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class PluginHost;
class SettingsForm;
struct TSettingsLanguage;

class PluginPageActions {
 public:
  struct Window {
    // A message as the console shows them.
    std::function<void(const std::string&)> showMessage;
    // The page was filled anew: the controls follow the form model; `fixedStrings` is whether
    // the loaded plug-ins offer at least one fixed string.
    std::function<void(bool fixedStrings)> refreshed;
  };

  PluginPageActions(SettingsForm& form, PluginHost& plugins, const TSettingsLanguage& language,
                    std::string listPath, Window window);

  // The list filled anew, showing plug-in `select` (kept inside the list).
  void Refresh(int select);
  // The chosen files added in turn; then the list file written, once for them all.
  void Add(const std::vector<std::string>& files);
  void DeleteSelected();
  // The order arrows' step: they count down, so the upper arrow moves the plug-in one place up.
  void MoveSelected(int delta);
  // False when no plug-in is selected.
  bool LoadSelected(bool load);
  void Select(int index);
  // `chkLoadingPlugin` or `chkSaveHistoryPlugin` took the check mark the form shows.
  void TakeCheckBox(std::string_view box);
  // One of the plug-in's aliases run through the plug-in alone.
  void OfferAlias(int item);

 private:
  void WriteList();

  SettingsForm& form_;
  PluginHost& plugins_;
  const TSettingsLanguage& language_;
  std::string listPath_;
  Window window_;
};

}  // namespace kvx
