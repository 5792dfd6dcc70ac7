// The settings dialog's field map: which control shows each setting and how a value crosses in
// each direction. The dialog's controls are mirrored by a portable form model (`SettingsForm`);
// Show the settings fills it from `TSettings`, Store the settings writes it back, and the rules
// for dependent controls, numeric boxes, colours, font, sounds and languages act on it. The
// Win32 dialog only copies this model to and from its real controls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Language.h"
#include "settings/Settings.h"
#include "settings/SettingsPages.h"

namespace kvx {

class Platform;

// What one control shows. Which fields matter depends on the control's kind.
struct ControlState {
  bool enabled = true;
  bool visible = true;
  bool checked = false;            // check boxes and radio buttons
  int position = 0;                // up-down arrows; the hot-key field's key code
  int min = 0, max = 0;            // up-down arrows
  std::string text;                // caption, or an edit box's text
  std::vector<std::string> items;  // lists and drop-down lists
  int selected = -1;               // lists and drop-down lists; -1 for none
  std::uint32_t color = 0;         // colour swatches, red in the low byte
};

// The preview label's font.
struct FontSpec {
  std::string name;
  int size = 0;  // points
  bool bold = false, italic = false, underline = false, strikeOut = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// What showing the settings needs besides the settings themselves.
struct FormInputs {
  int screenWidth = 0, screenHeight = 0;
  LanguageList languages;
  std::size_t historyLines = 0;
  bool deadAliasFileExists = false;
  // Whether the dialog can start the dead alias check and the recovery at all.
  bool deadAliasActions = false;
  bool deadAliasCheckRunning = false;
  bool pluginStrings = false;  // the loaded plug-ins offer at least one fixed string
};

class SettingsForm {
 public:
  // Every control of the dialog's tables, with its design caption; pages' lists start empty.
  SettingsForm();

  // A control by its name (arrows by their own name). An unknown name gets a fresh state, so a
  // typo shows up in the tests that compare names against the tables.
  ControlState& operator[](std::string_view name);
  const ControlState& at(std::string_view name) const;
  bool Has(std::string_view name) const;
  const std::map<std::string, ControlState, std::less<>>& Controls() const { return controls_; }

  std::array<TSettingsColor, 3> colors{};  // the dialog's copy of the three colour sets
  std::array<std::string, 9> sounds;       // the sound list's scratch copy of the nine paths
  FontSpec font;                           // the preview label's font
  int left = 0, top = 0;                   // the dialog's position
  TSettingsRegistry registry;              // the rights shown (and the values read)
  FormInputs inputs;                       // from the last show
  std::string languageName;                // `Language`/`Language` when last shown
  bool languagePickReadable = true;        // the language picked last could be read
  int page = 0;                            // the page shown

 private:
  std::map<std::string, ControlState, std::less<>> controls_;
};

// Show the settings: every bound control from the settings, the ranges, the lists, the captions
// that carry numbers and every dependent state. Rules run after each control is set, as they
// would on a user's change.
void ShowSettings(const TSettings& settings, const FormInputs& inputs, SettingsForm& form);
// Store the settings: every setting from its control. Rights and the alias list are not touched.
void StoreSettings(const SettingsForm& form, TSettings& settings);

// The rules that follow a change of `changed` (a control's name): check marks of the pairs
// (tray icon and balloon tips, move to top and autosort), and every enabled state.
void ApplyControlRules(SettingsForm& form, std::string_view changed);

// The five steps run on every change of a numeric box's text.
struct NumericText {
  std::string text;       // the text the box should hold
  int position = 0;       // the arrows' new position
  bool replaced = false;  // the box's text must be set to `text`
};
NumericText ApplyNumericRule(std::string_view text, int position, int min, int max);
// Runs the rule for the box `edit` with its new text and updates the model.
NumericText OnNumericText(SettingsForm& form, std::string_view edit, std::string_view text);
// The edit box joined to the arrows, or the arrows of an edit box; empty when none.
std::string_view SpinPartner(std::string_view name);

// Colours page.
inline constexpr std::array<std::string_view, 9> kColorSwatches = {
    "shpTextColor",         "shpConsoleColor",  "shpBorderColor",
    "shpHintTextColor",     "shpHintColor",     "shpHintBorderColor",
    "shpDropdownTextColor", "shpDropdownColor", "shpDropdownBorderColor"};
void SelectColorSet(SettingsForm& form, int set);
// A colour picked for a swatch: the swatch and the matching colour of the selected set.
void PickColor(SettingsForm& form, std::string_view swatch, std::uint32_t color);

// Font page: "Courier New, 11".
std::string FontCaption(const FontSpec& font);
void SetPreviewFont(SettingsForm& form, const FontSpec& font);

// Sounds page.
void SelectSound(SettingsForm& form, int index);
void EditSoundPath(SettingsForm& form, std::string_view text);
// A chosen sound file inside the program folder (exact, case-sensitive prefix) becomes relative
// to it; any other keeps its full path.
std::string RelativeSoundPath(std::string_view chosen, std::string_view programFolder);
// Where the sound picker starts: the current path's folder if it exists, else that folder inside
// the program folder if it exists, else the program folder.
std::string SoundPickerFolder(Platform& platform, std::string_view current,
                              std::string_view programFolder);

// "Pathes" page: the picker starts in the folder part of the box's text (FolderPart), and a
// chosen path with a blank goes in quoted, since the browser and file manager settings are split
// at their first blank.
std::string QuotedWhenBlank(std::string_view path);

// Language page: a picked language's author and version; an unreadable file shows both empty
// and is not taken on store.
void PickLanguage(SettingsForm& form, const LanguageCredits& credits);

// History page: after "Clear history".
void ShowHistoryCount(SettingsForm& form, const TSettingsLanguage& language, std::size_t lines);

// Config page: a dead alias check reports on `lblChecking` and `pbrCheckDA`, which stay hidden
// until the dialog's first check. While it runs both buttons are disabled, the Edit Config page
// shows nothing and the bar runs from 0 to the alias count minus 1.
void ShowDeadAliasCheckStarted(SettingsForm& form, std::size_t aliasCount);
void ShowDeadAliasCheckStep(SettingsForm& form, std::size_t position, std::string_view label);
// The file walk names its disk on the label.
void ShowDeadAliasCheckLabel(SettingsForm& form, std::string_view label);
// The label keeps `label`, the bar goes and the check button takes its usual state again.
void ShowDeadAliasCheckEnded(SettingsForm& form, std::string_view label);

// The interface texts on the model: captions, the lists that hold texts (refilled, each keeping
// the item it showed), and each page's group box titled like its page list entry.
void ApplyCaptions(SettingsForm& form, const TSettingsLanguage& language);

// Shows page `index` (16 only while no dead alias check runs; otherwise its entry stays selected
// and the page stays empty). Returns the page whose controls show, or -1 for none.
int ShowPage(SettingsForm& form, int index);
// Whether a control of page `page` shows now.
bool ControlShown(const SettingsForm& form, std::string_view name);

}  // namespace kvx
