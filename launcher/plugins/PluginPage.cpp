/*
 * Fills the plug-in page's form model from the plug-in host. FillPluginList rebuilds the names and
 * hands over to ShowPlugin, which settles the selection and then sets what each control shows.
 * List positions equal positions in the host's list, so the selected index goes straight back to
 * the host. Showing a loaded plug-in can run that plug-in's code.
 */
#include "plugins/PluginPage.h"

#include <span>

#include "plugins/Plugins.h"
#include "settings/Language.h"
#include "settings/SettingsFieldMap.h"

namespace kvx {
namespace {

// The information block: labels and fields shown only for a loaded plug-in.
constexpr std::string_view kInfoControls[] = {
    "lblPluginName",     "txtPluginName",     "lblPluginVersion",     "txtPluginVersion",
    "lblPluginAuthor",   "txtPluginAuthor",   "lblPluginCopyright",   "txtPluginCopyright",
    "lblPluginHomepage", "txtPluginHomepage", "lblPluginDescription", "txtPluginDescription",
    "lblPluginPath",     "txtPluginPath"};

// Controls that act on the selected plug-in.
constexpr std::string_view kSelectionControls[] = {
    "lblPluginStatus", "lstPluginList",   "btnPluginDelete",  "spnSortPlugins",
    "btnLoadPlugin",   "btnUnloadPlugin", "chkLoadingPlugin", "chkSaveHistoryPlugin"};

void SetVisible(SettingsForm& form, std::span<const std::string_view> names, bool visible) {
  for (std::string_view name : names) form[name].visible = visible;
}

}  // namespace

// Turns "\r" and "\r\n" alike into "\r\n": "a\rb\r\nc" becomes "a\r\nb\r\nc". A "\n" with no "\r"
// before it is copied unchanged.
std::string DescriptionLines(const std::string& description) {
  std::string out;
  for (std::size_t i = 0; i < description.size(); ++i) {
    if (description[i] == '\r') {
      out += "\r\n";
      if (i + 1 < description.size() && description[i + 1] == '\n') ++i;
    } else {
      out += description[i];
    }
  }
  return out;
}

int SelectedPlugin(const SettingsForm& form) {
  return form.at("lstPluginList").selected;
}

void FillPluginList(SettingsForm& form, PluginHost& host, const TSettingsLanguage& language) {
  ControlState& list = form["lstPluginList"];
  list.items.clear();
  for (const TDll& dll : host.List()) list.items.push_back(dll.name);
  // The earlier selection is not kept: the first entry is shown, or -1 for an empty list.
  ShowPlugin(form, host, language, list.items.empty() ? -1 : 0);
}

void ShowPlugin(SettingsForm& form, PluginHost& host, const TSettingsLanguage& language,
                int index) {
  const auto count = static_cast<int>(host.List().size());
  ControlState& list = form["lstPluginList"];
  // Any index outside the list becomes -1: with 3 plug-ins, 0 to 2 are kept, while 3 and -2 both
  // give -1.
  list.selected = index >= 0 && index < count ? index : -1;
  ControlState& arrows = form["spnSortPlugins"];
  arrows.min = 0;
  // The range covers the list positions, so 3 plug-ins give 0 to 2; an empty list gives 0 to 0
  // rather than a maximum of -1.
  arrows.max = count > 0 ? count - 1 : 0;
  if (list.selected < 0) {
    SetVisible(form, kSelectionControls, false);
    SetVisible(form, kInfoControls, false);
    form["lstPluginAliases"].visible = false;
    // The list stays only while it has names to pick from.
    list.visible = count > 0;
    return;
  }
  // Shows both the load and the unload button; the lines below then leave just the one that fits
  // the plug-in's state.
  SetVisible(form, kSelectionControls, true);
  const auto i = static_cast<std::size_t>(list.selected);
  const TDll& dll = host.List()[i];
  arrows.position = list.selected;
  form["chkLoadingPlugin"].checked = dll.loadAtStart;
  form["chkSaveHistoryPlugin"].checked = dll.saveHistory;
  form["btnLoadPlugin"].visible = !dll.loaded;
  form["btnUnloadPlugin"].visible = dll.loaded;
  form["lblPluginStatus"].text =
      InterfaceText(language, dll.loaded ? "statusloaded" : "statusunloaded");
  SetVisible(form, kInfoControls, dll.loaded);
  ControlState& aliases = form["lstPluginAliases"];
  aliases.items.clear();
  // The old selection belonged to another plug-in's strings.
  aliases.selected = -1;
  if (!dll.loaded) {
    aliases.visible = false;
    return;
  }
  // This may call into the plug-in, which can ask for its own unload, so `dll` is not used from
  // here on and the path is read from the list again.
  const TPluginInfo info = host.Info(i);
  form["txtPluginName"].text = info.name;
  form["txtPluginVersion"].text = info.version;
  form["txtPluginAuthor"].text = info.author;
  form["txtPluginCopyright"].text = info.copyright;
  form["txtPluginHomepage"].text = info.homepage;
  form["txtPluginDescription"].text = DescriptionLines(info.description);
  form["txtPluginPath"].text = host.List()[i].path;
  // Empty if the plug-in is no longer loaded or reports a count outside the host's limits; the box
  // is then hidden.
  aliases.items = host.FixedStrings(i);
  aliases.visible = !aliases.items.empty();
}

}  // namespace kvx
