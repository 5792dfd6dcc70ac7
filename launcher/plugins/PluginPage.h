// The plug-in page of the settings dialog, on the dialog's form model: the list of every plug-in
// of the plug-in list file, loaded or not, and what the page shows for the selected one.
#pragma once

#include <string>

namespace kvx {

class PluginHost;
class SettingsForm;
struct TSettingsLanguage;

// Refills the list with the plug-in names in list order and shows the first (or hides what
// needs a plug-in when there is none).
void FillPluginList(SettingsForm& form, PluginHost& host, const TSettingsLanguage& language);
// Shows plug-in `index` (selecting it in the list): status, information, buttons, check boxes,
// fixed strings and the order arrows' position.
void ShowPlugin(SettingsForm& form, PluginHost& host, const TSettingsLanguage& language, int index);
// The selected plug-in's index, or -1.
int SelectedPlugin(const SettingsForm& form);

// A description with a carriage return at each line break, as a multi-line box wants it.
std::string DescriptionLines(const std::string& description);

}  // namespace kvx
