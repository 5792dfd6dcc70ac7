/*
 * Moves values between the settings and a portable model of the dialog's controls, and keeps that
 * model consistent while the user changes it. Showing walks the field map, converts each setting
 * for its control and runs the dependency rules after it; storing walks the same map the other
 * way. Colours, sounds and the font live in working copies on the form, so edits to them reach the
 * settings when a store runs. The texts of translated lists come from the captions step, which has
 * to run before a show for the priority list to find its choice.
 */
#include "settings/SettingsFieldMap.h"

#include <algorithm>
#include <limits>

#include "base/LineText.h"
#include "platform/Platform.h"
#include "settings/SettingsPages.h"

namespace kvx {
namespace {

// The colour of swatch i in a set, in the order of kColorSwatches.
int& SwatchColor(TSettingsColor& set, std::size_t i) {
  // The case numbers are positions in kColorSwatches, so a swatch moved there has to move here as
  // well. Index 8 is served by the default, which also gives a larger index a valid reference.
  switch (i) {
    case 0:
      return set.FontColor;
    case 1:
      return set.BackColor;
    case 2:
      return set.BorderColor;
    case 3:
      return set.HintTextColor;
    case 4:
      return set.HintColor;
    case 5:
      return set.HintBorderColor;
    case 6:
      return set.DropDownTextColor;
    case 7:
      return set.DropDownColor;
    default:
      return set.DropDownBorderColor;
  }
}

int SelectedColorSet(const SettingsForm& form) {
  // The list has no choice (-1) until a show or a pick sets one. Falling back to set 0 keeps the
  // result a valid index into the three entries of form.colors.
  const int set = form.at("boxETColor").selected;
  return set >= 0 && set <= 2 ? set : 0;
}

// Reads the form's working copy and not the settings, so colours picked earlier for a set come
// back when the user returns to that set.
void FillSwatches(SettingsForm& form) {
  TSettingsColor& set = form.colors[static_cast<std::size_t>(SelectedColorSet(form))];
  for (std::size_t i = 0; i < kColorSwatches.size(); ++i) {
    form[kColorSwatches[i]].color = static_cast<std::uint32_t>(SwatchColor(set, i));
  }
}

// Turns a range from the tables into numbers once the screen size is known. For the screen ranges
// the floor of 0 guarantees min <= max, which std::clamp in ShowBinding requires. A screen 1920
// wide gives 0 to 1920, or 0 to 640 for the third; a width of -1 gives 0 to 0.
std::pair<int, int> RangeFor(const SpinRange& range, const FormInputs& inputs) {
  switch (range.kind) {
    case SpinRange::Fixed:
      return {range.min, range.max};
    case SpinRange::ScreenWidth:
      return {0, std::max(0, inputs.screenWidth)};
    case SpinRange::ScreenHeight:
      return {0, std::max(0, inputs.screenHeight)};
    case SpinRange::ScreenWidthThird:
      return {0, std::max(0, inputs.screenWidth) / 3};
    case SpinRange::None:
      break;
  }
  return {0, 0};
}

void SelectRadio(SettingsForm& form, const std::array<std::string_view, 3>& radios,
                 std::size_t chosen) {
  for (std::size_t i = 0; i < radios.size(); ++i) {
    // Groups of two leave their third name empty; without this test operator[] would add an entry
    // with an empty name to the form.
    if (!radios[i].empty()) form[radios[i]].checked = i == chosen;
  }
}

void SetEnabled(SettingsForm& form, std::initializer_list<std::string_view> names, bool enabled) {
  for (std::string_view name : names) form[name].enabled = enabled;
}

void ShowBinding(const FieldBinding& b, const TSettings& s, SettingsForm& form) {
  switch (b.converter) {
    case Converter::None:
      break;
    case Converter::CheckBox:
      form[b.control].checked = b.readFlag(s);
      break;
    case Converter::SpinBox: {
      const auto [min, max] = RangeFor(b.range, form.inputs);
      ControlState& arrows = form[b.control];
      arrows.min = min;
      arrows.max = max;
      // A hand-edited value outside the range shows clamped; it reaches the file only on store.
      arrows.position = std::clamp(b.readNumber(s), min, max);
      // The map names the arrows, so the partner here is the edit box. Both get the clamped number
      // and agree from the start: with a range of 1 to 30000, a stored 0 shows as 1 in both.
      form[SpinPartner(b.control)].text = std::to_string(arrows.position);
      break;
    }
    case Converter::EditBox:
      form[b.control].text = b.readText(s);
      break;
    case Converter::PriorityIndex: {
      const int value = b.readNumber(s);
      ControlState& box = form[b.control];
      // The setting runs one below the list index: -1 is the first entry and 2 the fourth. A value
      // outside the list, such as 7, selects nothing; the store then turns index -1 into -2, which
      // again shows as no choice.
      const int index = value + 1;
      box.selected = index >= 0 && index < static_cast<int>(box.items.size()) ? index : -1;
      break;
    }
    case Converter::ItemIndex: {
      const int value = b.readNumber(s);
      ControlState& box = form[b.control];
      // Unlike the priority list, an unknown value falls back to the first entry, so the next
      // store writes 0 for it.
      box.selected = value >= 0 && value < static_cast<int>(box.items.size()) ? value : 0;
      break;
    }
    case Converter::AlignmentRadios:
    case Converter::EasyTypeRadios: {
      const int value = b.readNumber(s);
      SelectRadio(form, b.radios, value == 1 || value == 2 ? static_cast<std::size_t>(value) : 0);
      break;
    }
    case Converter::AutostartRadios: {
      const int value = b.readNumber(s);
      // Values other than 0 and 1 land on the third radio, while the case above sends unknown
      // values to the first.
      SelectRadio(form, b.radios, value == 0 ? 0 : value == 1 ? 1 : 2);
      break;
    }
    case Converter::SaveHistoryRadios:
      SelectRadio(form, b.radios, b.readFlag(s) ? 0 : 1);
      break;
    case Converter::HotKeyCode: {
      // The field holds a key of 1 to 255; anything else shows as no key.
      const int key = b.readNumber(s);
      form[b.control].position = key > 0 && key <= 255 ? key : 0;
      break;
    }
    case Converter::LanguageName: {
      ControlState& box = form[b.control];
      // The tables give this list no items; it gets them here from the inputs. The pick also
      // counts as readable again, so an unreadable pick made before this show does not block the
      // next store.
      box.items = form.inputs.languages.names;
      box.selected = form.inputs.languages.selected;
      form.languageName = b.readText(s);
      form.languagePickReadable = true;
      form["txtAuthor"].text = InterfaceText(s.Language, "author");
      form["txtVersion"].text = InterfaceText(s.Language, "version");
      break;
    }
    case Converter::ColorSets: {
      // The order matters: FillSwatches reads both the copied colours and the selected set. The
      // list opens on the set numbered like the stored EasyType mode, so mode 2 opens the third
      // set.
      form.colors = s.Colors;
      const int mode = s.Type.EasyType;
      form[b.control].selected = mode >= 0 && mode <= 2 ? mode : 0;
      FillSwatches(form);
      break;
    }
    case Converter::PreviewFont:
      SetPreviewFont(form, FontSpec{s.Font.Name, s.Font.Size, s.Font.Bold, s.Font.Italic,
                                    s.Font.UnderLine, s.Font.StrikeOut});
      break;
    case Converter::SoundList: {
      const TSettingsSound& snd = s.Sound;
      // This order must match the paths array in StoreBinding and the keys in kSoundEvents; a path
      // moved in one of them would appear or be stored under another event. SelectSound has to
      // follow, since it copies entry 0 into the path box.
      form.sounds = {snd.ExecuteInternal, snd.ExecuteAlias,  snd.ExecuteSysAlias,
                     snd.ExecuteURL,      snd.ExecuteEMail,  snd.ExecuteFolder,
                     snd.ExecuteFile,     snd.ExecutePlugin, snd.ExecuteAllOther};
      SelectSound(form, 0);
      break;
    }
    case Converter::DialogPosition:
      form.left = s.Coordinates.SettingsX;
      form.top = s.Coordinates.SettingsY;
      break;
  }
}

// Undoes ShowBinding case by case. It reads through at(), so a control the form lacks yields the
// default state (unchecked, empty text, position 0, no selection), and those values go into the
// setting.
void StoreBinding(const FieldBinding& b, const SettingsForm& form, TSettings& s) {
  // Gives the place of the first checked radio in the group, or -1 when none is checked.
  auto chosen = [&](const std::array<std::string_view, 3>& radios) {
    for (std::size_t i = 0; i < radios.size(); ++i) {
      if (!radios[i].empty() && form.at(radios[i]).checked) return static_cast<int>(i);
    }
    return -1;
  };
  switch (b.converter) {
    case Converter::None:
      break;
    case Converter::CheckBox:
      b.writeFlag(s) = form.at(b.control).checked;
      break;
    case Converter::SpinBox:
      b.writeNumber(s) = form.at(b.control).position;
      break;
    case Converter::EditBox:
      b.writeText(s) = form.at(b.control).text;
      break;
    case Converter::PriorityIndex:
      b.writeNumber(s) = form.at(b.control).selected - 1;
      break;
    case Converter::ItemIndex:
      b.writeNumber(s) = std::max(0, form.at(b.control).selected);
      break;
    case Converter::AlignmentRadios: {
      const int c = chosen(b.radios);
      b.writeNumber(s) = c == 0 ? 0 : c == 1 ? 1 : 2;
      break;
    }
    case Converter::EasyTypeRadios:
    case Converter::AutostartRadios: {
      const int c = chosen(b.radios);
      b.writeNumber(s) = c < 0 ? 0 : c;
      break;
    }
    case Converter::SaveHistoryRadios:
      b.writeFlag(s) = form.at(b.radios[0]).checked;
      break;
    case Converter::HotKeyCode:
      // Keeps the low byte, the size of a key code: 0x141 is stored as 0x41.
      b.writeNumber(s) = form.at(b.control).position & 0xFF;
      break;
    case Converter::LanguageName: {
      const ControlState& box = form.at(b.control);
      const bool picked = box.selected >= 0 && box.selected < static_cast<int>(box.items.size());
      // The old setting stays when nothing is selected, when the name is empty or when the picked
      // language could not be read, so a failed pick never replaces the stored name.
      if (picked && !box.items[static_cast<std::size_t>(box.selected)].empty() &&
          form.languagePickReadable) {
        b.writeText(s) = box.items[static_cast<std::size_t>(box.selected)];
      }
      break;
    }
    case Converter::ColorSets:
      s.Colors = form.colors;
      break;
    case Converter::PreviewFont:
      s.Font.Name = form.font.name;
      s.Font.Size = form.font.size;
      s.Font.Bold = form.font.bold;
      s.Font.Italic = form.font.italic;
      s.Font.UnderLine = form.font.underline;
      s.Font.StrikeOut = form.font.strikeOut;
      break;
    case Converter::SoundList: {
      TSettingsSound& snd = s.Sound;
      std::string* paths[] = {&snd.ExecuteInternal, &snd.ExecuteAlias,  &snd.ExecuteSysAlias,
                              &snd.ExecuteURL,      &snd.ExecuteEMail,  &snd.ExecuteFolder,
                              &snd.ExecuteFile,     &snd.ExecutePlugin, &snd.ExecuteAllOther};
      for (std::size_t i = 0; i < form.sounds.size(); ++i) *paths[i] = form.sounds[i];
      break;
    }
    case Converter::DialogPosition:
      s.Coordinates.SettingsX = form.left;
      s.Coordinates.SettingsY = form.top;
      break;
  }
}

// A spin row yields two states, the edit box under the row's name and the arrows under the
// partner's. List items are not copied, because the table holds keys and ApplyCaptions puts in the
// texts. emplace leaves an existing entry alone, so the first row with a given name wins.
void AddControl(std::map<std::string, ControlState, std::less<>>& controls,
                const ControlSpec& spec) {
  ControlState state;
  state.text = std::string(spec.caption);
  controls.emplace(std::string(spec.name), state);
  if (!spec.partner.empty()) controls.emplace(std::string(spec.partner), ControlState{});
}

}  // namespace

SettingsForm::SettingsForm() {
  for (const ControlSpec& spec : SettingsFrameControls()) AddControl(controls_, spec);
  for (const PageSpec& p : SettingsPages()) {
    for (const ControlSpec& spec : p.controls) AddControl(controls_, spec);
  }
  // The window itself has no row in the tables, but its title is a text target and the position
  // binding names it.
  controls_.emplace("frmSettings", ControlState{});
  controls_["lblChecking"].visible = false;
  controls_["pbrCheckDA"].visible = false;
}

// A std::map never moves its nodes, so a returned reference stays valid while later lookups add
// controls. Callers such as SelectSound rely on this when they hold one state and ask for another.
ControlState& SettingsForm::operator[](std::string_view name) {
  auto it = controls_.find(name);
  if (it == controls_.end()) it = controls_.emplace(std::string(name), ControlState{}).first;
  return it->second;
}

// A const form cannot grow, so missing names share one default state. A caller cannot tell it from
// a real control; Has answers that question.
const ControlState& SettingsForm::at(std::string_view name) const {
  static const ControlState none;
  const auto it = controls_.find(name);
  return it == controls_.end() ? none : it->second;
}

bool SettingsForm::Has(std::string_view name) const {
  return controls_.find(name) != controls_.end();
}

void ShowSettings(const TSettings& settings, const FormInputs& inputs, SettingsForm& form) {
  // Inputs and rights go in first: the ranges and the language list read the inputs, and the rules
  // read both.
  form.inputs = inputs;
  form.registry = settings.Registry;
  // Rules run between the bindings, so table order decides conflicts. With move-to-top and
  // autosort both set, chkMoveTop clears autosort, then chkAutoSort is shown checked and clears
  // chkMoveTop, so autosort wins. Enabled states that depend on a later control are settled by the
  // runs after it.
  for (const FieldBinding& b : FieldMap()) {
    ShowBinding(b, settings, form);
    ApplyControlRules(form, b.control);
    for (std::string_view radio : b.radios) {
      if (!radio.empty()) ApplyControlRules(form, radio);
    }
  }
  ShowHistoryCount(form, settings.Language, inputs.historyLines);
}

void StoreSettings(const SettingsForm& form, TSettings& settings) {
  for (const FieldBinding& b : FieldMap()) StoreBinding(b, form, settings);
}

void ApplyControlRules(SettingsForm& form, std::string_view changed) {
  // The pairs: balloon tips need the tray icon; moving to the top and sorting exclude each other.
  if (changed == "chkShowBalloonTips" && form["chkShowBalloonTips"].checked) {
    form["chkTrayIcon"].checked = true;
  }
  if (changed == "chkTrayIcon" && !form["chkTrayIcon"].checked) {
    form["chkShowBalloonTips"].checked = false;
  }
  if (changed == "chkMoveTop" && form["chkMoveTop"].checked) form["chkAutoSort"].checked = false;
  if (changed == "chkAutoSort" && form["chkAutoSort"].checked) form["chkMoveTop"].checked = false;

  // From here on the changed name no longer matters, so a call with an empty name recomputes the
  // enabled states and leaves the check marks alone.
  SetEnabled(form, {"txtAutoHide", "spnAutoHide"}, form["chkAutoHide"].checked);
  SetEnabled(form, {"txtAutoReread", "spnAutoReread"}, form["chkAutoReread"].checked);
  SetEnabled(form, {"txtConsoleX", "spnConsoleX"}, !form["chkShowCenterX"].checked);
  SetEnabled(form, {"txtConsoleY", "spnConsoleY"}, !form["chkShowCenterY"].checked);
  SetEnabled(
      form,
      {"chkSaveInternal", "chkSaveInternalParam", "chkSaveAlias", "chkSaveAliasParam",
       "chkSaveSysAlias", "chkSaveSysAliasParam", "chkSaveWWW", "chkSaveEMail", "chkSaveFolder",
       "chkSavePlugins", "chkSavePluginParam", "chkSaveShell", "chkSaveCommandLine",
       "chkSaveMessage", "lblMaxHistory", "txtMaxHistory", "spnMaxHistory", "chkInvertScroll"},
      !form["optNoSaveHistory"].checked);
  SetEnabled(form,
             {"chkETInternal", "chkETAlias", "chkETSysAlias", "chkETPath", "chkETPlugins",
              "chkETHistory", "chkSpace"},
             !form["optNoType"].checked);
  SetEnabled(form, {"lstSounds", "txtSoundPath", "btnBrowseSound"},
             form["chkEnableSounds"].checked);

  // Registry: what this user may write, as read at start-up.
  const TSettingsRegistry& reg = form.registry;
  // The Autostart value copied at the last show counts here, not the radio now chosen. Rights of 1
  // enable the three radios. Rights of 2 enable the first and the current-user radio, unless that
  // value is 1. Other rights disable all three.
  const bool allUsersOnly = reg.AutostartRights == 2 && reg.Autostart == 1;
  form["optNoAutorun"].enabled =
      reg.AutostartRights == 1 || (reg.AutostartRights == 2 && !allUsersOnly);
  form["optAutostartLM"].enabled = reg.AutostartRights == 1;
  form["optAutostartCU"].enabled = form["optNoAutorun"].enabled;
  form["chkAddTo"].enabled = reg.ShellMenuWritable;
  SetEnabled(form, {"chkMultiUsers", "lblMultiUsers"}, reg.MultiUsersWritable);

  const FormInputs& in = form.inputs;
  form["btnCheckDeadAliases"].enabled = in.deadAliasActions && !in.deadAliasCheckRunning;
  form["btnBackAllDA"].enabled =
      in.deadAliasActions && in.deadAliasFileExists && !in.deadAliasCheckRunning;
}

NumericText ApplyNumericRule(std::string_view text, int position, int min, int max) {
  NumericText out;
  std::string t(text);
  const std::size_t zeros = t.find_first_not_of('0');
  // Strips leading zeros but keeps one digit: 007 becomes 7 and 000 becomes 0. Doing this before
  // the length test below keeps a small number with many zeros from counting as too long.
  t.erase(0, zeros == std::string::npos ? (t.empty() ? 0 : t.size() - 1) : zeros);
  if (t.empty()) t = "0";
  // A sign, a blank or a letter refuses the whole text and puts back the arrows' number: 12a with
  // the arrows at 12 gives 12.
  if (t.find_first_not_of("0123456789") != std::string::npos) {
    out.text = std::to_string(position);
    out.position = position;
    out.replaced = true;
    return out;
  }
  // Longer than any 32-bit number: too large whatever its digits.
  long long value = t.size() > 10 ? std::numeric_limits<long long>::max() : std::stoll(t);
  // A number above the maximum changes text and position, one below the minimum changes just the
  // position. With 1 to 255, typing 300 gives 255 in both, while typing 0 leaves 0 in the box and
  // the arrows at 1.
  if (value > max) {
    value = max;
    t = std::to_string(max);
  }
  out.text = t;
  // The arrows never leave their range; the box keeps what was typed below it.
  out.position = static_cast<int>(std::max<long long>(value, min));
  out.replaced = t != text;
  return out;
}

// Finds the row by either of its names and returns the other one. The view points into the static
// tables, so it outlives the form.
std::string_view SpinPartner(std::string_view name) {
  const ControlSpec* spec = FindSettingsControl(name);
  if (!spec || spec->kind != ControlKind::Spin) return {};
  return name == spec->name ? spec->partner : spec->name;
}

NumericText OnNumericText(SettingsForm& form, std::string_view edit, std::string_view text) {
  // The name must be the edit box of a spin row; otherwise the partner is empty and the rule would
  // work on a state stored under the empty name.
  ControlState& arrows = form[SpinPartner(edit)];
  NumericText result = ApplyNumericRule(text, arrows.position, arrows.min, arrows.max);
  arrows.position = result.position;
  form[edit].text = result.text;
  return result;
}

void SelectColorSet(SettingsForm& form, int set) {
  form["boxETColor"].selected = set >= 0 && set <= 2 ? set : 0;
  FillSwatches(form);
}

void PickColor(SettingsForm& form, std::string_view swatch, std::uint32_t color) {
  const auto it = std::find(kColorSwatches.begin(), kColorSwatches.end(), swatch);
  if (it == kColorSwatches.end()) return;
  const auto index = static_cast<std::size_t>(it - kColorSwatches.begin());
  // Dropping the top byte keeps 0xFF112233 as 0x112233, which fits the signed field without
  // turning negative. Swatch and set change together, or the next FillSwatches would bring the old
  // colour back.
  form[swatch].color = color & 0xFFFFFF;
  SwatchColor(form.colors[static_cast<std::size_t>(SelectedColorSet(form))], index) =
      static_cast<int>(color & 0xFFFFFF);
}

std::string FontCaption(const FontSpec& font) {
  return font.name + ", " + std::to_string(font.size);
}

void SetPreviewFont(SettingsForm& form, const FontSpec& font) {
  form.font = font;
  form["lblFont"].text = FontCaption(font);
}

void SelectSound(SettingsForm& form, int index) {
  ControlState& list = form["lstSounds"];
  list.selected = index >= 0 && index < static_cast<int>(form.sounds.size()) ? index : -1;
  form["txtSoundPath"].text =
      list.selected >= 0 ? form.sounds[static_cast<std::size_t>(list.selected)] : std::string();
}

// Writes each edit through to the scratch list, because StoreBinding reads that list and not the
// box. With no sound selected the text stays in the box alone.
void EditSoundPath(SettingsForm& form, std::string_view text) {
  form["txtSoundPath"].text = std::string(text);
  const int selected = form["lstSounds"].selected;
  if (selected >= 0 && selected < static_cast<int>(form.sounds.size())) {
    form.sounds[static_cast<std::size_t>(selected)] = std::string(text);
  }
}

std::string RelativeSoundPath(std::string_view chosen, std::string_view programFolder) {
  // The folder is expected to end with its separator. The remainder is taken as it stands, and
  // SoundPickerFolder joins folder and remainder by plain appending.
  if (!programFolder.empty() && chosen.starts_with(programFolder)) {
    return std::string(chosen.substr(programFolder.size()));
  }
  return std::string(chosen);
}

std::string SoundPickerFolder(Platform& platform, std::string_view current,
                              std::string_view programFolder) {
  const std::string folder = FolderPart(current);
  if (!folder.empty() && platform.DirectoryExists(folder)) return folder;
  const std::string inside = std::string(programFolder) + folder;
  if (!folder.empty() && platform.DirectoryExists(inside)) return inside;
  return std::string(programFolder);
}

std::string QuotedWhenBlank(std::string_view path) {
  if (path.find(' ') == std::string_view::npos) return std::string(path);
  return "\"" + std::string(path) + "\"";
}

void PickLanguage(SettingsForm& form, const LanguageCredits& credits) {
  form.languagePickReadable = credits.readable;
  form["txtAuthor"].text = credits.author;
  form["txtVersion"].text = credits.version;
}

void ShowHistoryCount(SettingsForm& form, const TSettingsLanguage& language, std::size_t lines) {
  form.inputs.historyLines = lines;
  ControlState& button = form["btnClearHistory"];
  button.text = ClearHistoryCaption(language, lines);
  button.enabled = lines > 0;
}

void ShowDeadAliasCheckStarted(SettingsForm& form, std::size_t aliasCount) {
  // The flag has to be set before the rules run, since they read it to disable both dead alias
  // buttons.
  form.inputs.deadAliasCheckRunning = true;
  ApplyControlRules(form, "");
  form["lblChecking"].visible = true;
  ControlState& bar = form["pbrCheckDA"];
  bar.visible = true;
  bar.min = 0;
  // Raising the count to at least 1 first keeps the unsigned subtraction from wrapping: 0 aliases
  // give a bar from 0 to 0, and 5 give 0 to 4.
  const auto last = std::max<std::size_t>(aliasCount, 1) - 1;
  bar.max = static_cast<int>(
      std::min<std::size_t>(last, static_cast<std::size_t>(std::numeric_limits<int>::max())));
  bar.position = 0;
}

void ShowDeadAliasCheckStep(SettingsForm& form, std::size_t position, std::string_view label) {
  ShowDeadAliasCheckLabel(form, label);
  ControlState& bar = form["pbrCheckDA"];
  // A step past the end stays at the end: with a maximum of 4, step 7 shows 4.
  bar.position =
      static_cast<int>(std::min(position, static_cast<std::size_t>(std::max(bar.max, 0))));
}

void ShowDeadAliasCheckLabel(SettingsForm& form, std::string_view label) {
  form["lblChecking"].text = std::string(label);
}

void ShowDeadAliasCheckEnded(SettingsForm& form, std::string_view label) {
  form.inputs.deadAliasCheckRunning = false;
  ApplyControlRules(form, "");
  ShowDeadAliasCheckLabel(form, label);
  form["pbrCheckDA"].visible = false;
}

void ApplyCaptions(SettingsForm& form, const TSettingsLanguage& language) {
  std::string_view filling;  // the list whose items are being put in
  std::vector<std::string_view> refilled;
  for (Caption& caption : Captions(language, SettingsDialogTextTargets())) {
    ControlState& control = form[caption.control];
    if (caption.listItem) {
      // A change of control name starts a new list, so the items of one list must come one after
      // another. Split into two runs, the second would wipe the first.
      if (filling != caption.control) {
        control.items.clear();
        filling = caption.control;
        refilled.push_back(filling);
      }
      control.items.push_back(std::move(caption.text));
    } else {
      control.text = std::move(caption.text);
    }
  }
  // A list shows again the item it showed: a reread while the dialog is open must not leave a
  // list without a choice for OK to store.
  for (std::string_view name : refilled) {
    ControlState& list = form[name];
    if (list.selected >= static_cast<int>(list.items.size())) list.selected = -1;
  }
  const auto pages = SettingsPages();
  const std::vector<std::string>& entries = form["lstSettings"].items;
  // Entry i of the page list titles page i, which holds because the text targets add the entries
  // in page order.
  for (std::size_t i = 0; i < pages.size() && i < entries.size(); ++i) {
    form[pages[i].group].text = entries[i];
  }
}

int ShowPage(SettingsForm& form, int index) {
  if (index < 0 || index >= static_cast<int>(kSettingsPageCount)) index = 0;
  // Page and selection are recorded before the test for a running check, so ControlShown can show
  // the page's controls as soon as the check has ended.
  form.page = index;
  form["lstSettings"].selected = index;
  if (index == kEditConfigPage && form.inputs.deadAliasCheckRunning) return -1;
  return index;
}

bool ControlShown(const SettingsForm& form, std::string_view name) {
  const int page = PageOfControl(name);
  // Controls without a page row, such as the frame's buttons, depend on their own flag alone.
  if (page < 0) return form.at(name).visible;
  if (page != form.page) return false;
  if (page == kEditConfigPage && form.inputs.deadAliasCheckRunning) return false;
  return form.at(name).visible;
}

}  // namespace kvx
