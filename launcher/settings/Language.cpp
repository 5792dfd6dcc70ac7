#include "settings/Language.h"

#include <array>
#include <unordered_map>

#include "base/TextFile.h"
#include "base/TextLines.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

// ShellExecute's SW_SHOWNORMAL.
constexpr int kShowNormal = 1;

// Lines of a file, or nothing when it cannot be read (or is not 8-bit text). An editor's UTF-8
// mark is no part of the first line.
bool ReadLines(Platform& platform, const std::string& path, std::vector<std::string>& lines) {
  TextForm form;
  ReadResult read = ReadTextFile(platform, path, form);
  if (read.status != ReadStatus::Ok) return false;
  lines = SplitLines(read.data);
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && SameNameNoCase(text.substr(text.size() - tail.size()), tail);
}

constexpr TextTarget Text(std::string_view control, std::string_view key) {
  return {control, key, false};
}
constexpr TextTarget Item(std::string_view control, std::string_view key) {
  return {control, key, true};
}

constexpr std::array kAboutBox = {
    Text("frmAbout", "aboutprogram"), Text("lblWebPage", "visitoffsite"),
    Text("lblMail1", "mailme1"),      Text("lblMail2", "mailme2"),
    Text("btnClose", "close"),
};

constexpr std::array kSettingsDialog = {
    Text("frmSettings", "settings"),
    // Page list.
    Item("lstSettings", "settingsappearance"),
    Item("lstSettings", "settingsconsolelook"),
    Item("lstSettings", "settingshintpopup"),
    Item("lstSettings", "settingsdropdownlist"),
    Item("lstSettings", "settingscolors"),
    Item("lstSettings", "settingsfont"),
    Item("lstSettings", "settingshotkey"),
    Item("lstSettings", "settingseasytype"),
    Item("lstSettings", "settingsexec"),
    Item("lstSettings", "settingshistory"),
    Item("lstSettings", "settingspath"),
    Item("lstSettings", "settingsregistry"),
    Item("lstSettings", "settingslanguage"),
    Item("lstSettings", "settingsundo"),
    Item("lstSettings", "settingssounds"),
    Item("lstSettings", "settingsconfig"),
    Item("lstSettings", "settingseditconfig"),
    Item("lstSettings", "settingsplugins"),
    Text("btnOK", "ok"),
    Text("btnCancel", "cancel"),
    Text("btnApply", "apply"),
    // Appearance.
    Text("chkShowConsoleOnStart", "showconsoleonstart"),
    Text("chkHideConsole", "closeafterenter"),
    Text("chkTriggerShow", "hideconsoletrigger"),
    Text("chkTrayIcon", "systemtrayicon"),
    Text("chkShowBalloonTips", "showballontips"),
    Text("chkPutMouseIntoConsole", "putmouseintoconsole"),
    Text("chkAutoHide", "autohideconsole"),
    Text("lblPriority", "prioriincantatem"),
    Item("boxPriority", "priorilow"),
    Item("boxPriority", "priorinormal"),
    Item("boxPriority", "priorihigh"),
    Item("boxPriority", "priorirealtime"),
    // Console look.
    Text("chkShowCenterX", "showcenterx"),
    Text("chkShowCenterY", "showcentery"),
    Text("lblConsoleWidth", "consolewidth"),
    Text("chkConsoleWidthPercent", "consolewidthpercent"),
    Text("lblConsoleHeight", "consoleheight"),
    Text("lblBorderSize", "bordersize"),
    Text("chkDestroyForm", "showonlyborder"),
    Text("lblTransparent", "transparent"),
    Text("lblMonitor", "consolemonitor"),
    Item("boxMonitor", "monitorprimary"),
    Item("boxMonitor", "monitormouse"),
    Item("boxMonitor", "monitoractivewindow"),
    // Hint popup.
    Text("chkShowHint", "showhint"),
    Text("lblHintBorderSize", "hintbordersize"),
    Text("chkHintShowBorderOnly", "hintborderonly"),
    Text("lblHintTransparent", "hinttransparent"),
    // Dropdown list.
    Text("lblDropdownLineNum", "dropdownlinenum"),
    Text("lblDropdownBorderSize", "dropdownbordersize"),
    Text("chkDropdownShowBorderOnly", "dropdownborderonly"),
    Text("lblDropdownTransparent", "dropdowntransparent"),
    // Colours: the hint and dropdown border colour labels keep their design text.
    Item("boxETColor", "noetcolor"),
    Item("boxETColor", "notmaletcolor"),
    Item("boxETColor", "linuxcolor"),
    Text("lblTextcolor", "fontcolor"),
    Text("lblConsoleColor", "consolecolor"),
    Text("lblBorderColor", "bordercolor"),
    Text("lblHintTextColor", "hinttextcolor"),
    Text("lblHintColor", "hintcolor"),
    Text("lblDropdownTextColor", "dropdowntextcolor"),
    Text("lblDropdownColor", "dropdowncolor"),
    // Font.
    Text("btnFont", "changefont"),
    Text("chkFontAutoSize", "fontautosize"),
    Text("lblTextAlignment", "textalign"),
    Text("optAlignLeft", "alignleft"),
    Text("optAlignCenter", "aligncenter"),
    Text("optAlignRight", "alignright"),
    Text("chkApplyEnglish", "applyenglish"),
    Text("chkLockEnglish", "lockenglish"),
    // HotKey.
    Text("chkAlt", "hotkeyalt"),
    Text("chkCtrl", "hotkeyctrl"),
    Text("chkShift", "hotkeyshift"),
    Text("chkWin", "hotkeywin"),
    // EasyType.
    Text("optNoType", "noet"),
    Text("optEasyType", "standartet"),
    Text("optLinuxType", "linuxt"),
    Text("chkETInternal", "etinternal"),
    Text("chkETAlias", "etalias"),
    Text("chkETSysAlias", "etsysalias"),
    Text("chkETPath", "etpath"),
    Text("chkETPlugins", "etplugin"),
    Text("chkETHistory", "ethistory"),
    Text("chkSpace", "addspace"),
    Text("chkCase", "casesensitivity"),
    Text("chkEnableET", "applyet"),
    Text("chkAdvancedBackspace", "advancedbackspace"),
    Text("chkAdvancedSpace", "advancedspace"),
    Text("chkDeleteDuplicate", "deleteduplicates"),
    // Exec.
    Text("chkExecInternal", "runinternal"),
    Text("chkExecAlias", "runalias"),
    Text("chkExecUseDefaultAction", "usedefaultaction"),
    Text("chkExecSysAlias", "runsysalias"),
    Text("chkExecWWW", "runwww"),
    Text("chkExecEMail", "runemail"),
    Text("chkExecFolder", "runfolder"),
    Text("chkExecFile", "runfile"),
    Text("chkExecPlugins", "runplugin"),
    Text("chkExecShell", "runother"),
    // History.
    Text("optNoSaveHistory", "nohistory"),
    Text("optSaveHistory", "hisfile"),
    Text("chkSaveInternal", "hisinternal"),
    Text("chkSaveInternalParam", "hisinternalparam"),
    Text("chkSaveAlias", "hisalias"),
    Text("chkSaveAliasParam", "hisaliasparam"),
    Text("chkSaveSysAlias", "hissysalias"),
    Text("chkSaveSysAliasParam", "hissysaliasparam"),
    Text("chkSaveWWW", "hiswww"),
    Text("chkSaveEMail", "hisemail"),
    Text("chkSaveFolder", "hisfolder"),
    Text("chkSavePlugins", "hisplugin"),
    Text("chkSavePluginParam", "hispluginparam"),
    Text("chkSaveShell", "hisother"),
    Text("chkSaveCommandLine", "hiscommandline"),
    Text("chkSaveMessage", "hismessage"),
    Text("chkInvertScroll", "invertscroll"),
    Text("lblMaxHistory", "maxhistorysize"),
    // Paths.
    Text("lblBrowser", "yourbrowser"),
    Text("lblFileManager", "yourfm"),
    Text("lblShell", "yourshell"),
    Text("lblCmdParamClose", "enterparam"),
    Text("lblCmdParamNoclose", "shiftenterparam"),
    // Registry.
    Text("optNoAutorun", "noautostart"),
    Text("optAutostartLM", "starthklm"),
    Text("optAutostartCU", "starthkcu"),
    Text("chkAddTo", "shellintegration"),
    Text("chkMultiUsers", "multiusers"),
    Text("lblMultiUsers", "murequirerestart"),
    // Config.
    Text("chkMoveTop", "moveupalias"),
    Text("chkAutoSort", "autosortconfig"),
    Text("chkAutoReread", "autoreread"),
    Text("chkRereadHotKey", "rereadhotkey"),
    Text("chkCreateOldFile", "createdabackup"),
    Text("chkConfirm", "confirmkillda"),
    Text("chkSearchFileCDA", "searchdadisk"),
    Text("chkSearchPluginsCDA", "searchdaplugin"),
    Text("chkStartCDA", "searchdaonstart"),
    Text("btnCheckDeadAliases", "searchdanow"),
    Text("btnBackAllDA", "backallda"),
    // Language.
    Text("lblLanguage", "delectlang"),
    Text("lblAuthor", "authorlang"),
    Text("lblVersion", "versionlang"),
    // Undo.
    Text("chkUseUndo", "useundo"),
    // Sounds.
    Text("chkEnableSounds", "enablesounds"),
    Text("btnBrowseSound", "browsesound"),
    Item("lstSounds", "soundexecinternal"),
    Item("lstSounds", "soundexecalias"),
    Item("lstSounds", "soundexecsysalias"),
    Item("lstSounds", "soundexecurl"),
    Item("lstSounds", "soundexecemail"),
    Item("lstSounds", "soundexecfolder"),
    Item("lstSounds", "soundexecfile"),
    Item("lstSounds", "soundexecplugin"),
    Item("lstSounds", "soundexecallother"),
    // Edit Config (the alias editor).
    Text("lblAliasName", "aliasname"),
    Text("lblAliasAction", "aliasaction"),
    Text("lblAliasParams", "aliasparam"),
    Text("lblAliasStartPath", "aliaspath"),
    Text("lblAliasState", "aliasstate"),
    Text("lblAliasHistory", "aliasaddhistory"),
    Text("lblAliasMoveTop", "aliasmoveup"),
    Text("lblAliasPriori", "aliasprioriincantatem"),
    Text("btnAddAlias", "newalias"),
    Text("btnDeleteAlias", "deletealias"),
    Item("boxAliasState", "statehide"),
    Item("boxAliasState", "statenormal"),
    Item("boxAliasState", "stateminimize"),
    Item("boxAliasState", "statemaximize"),
    Item("boxAliasState", "statenormalnofocus"),
    Item("boxAliasState", "stateminimizenofocus"),
    Item("boxAliasHistory", "addhisdefault"),
    Item("boxAliasHistory", "addhisalways"),
    Item("boxAliasHistory", "addhisnever"),
    Item("boxAliasMoveTop", "moveupdefault"),
    Item("boxAliasMoveTop", "moveupalways"),
    Item("boxAliasMoveTop", "moveupnever"),
    Item("boxAliasPriori", "aliaspriorilow"),
    Item("boxAliasPriori", "aliaspriorynormal"),
    Item("boxAliasPriori", "aliaspriorihigh"),
    Item("boxAliasPriori", "aliaspriorirealtime"),
    Text("lblAliasComment", "aliascomment"),
    // Plugins.
    Text("lblPluginName", "pluginname"),
    Text("lblPluginVersion", "pluginversion"),
    Text("lblPluginDescription", "plugindesc"),
    Text("lblPluginAuthor", "pluginauthor"),
    Text("lblPluginCopyright", "plugincopyright"),
    Text("lblPluginHomepage", "pluginsite"),
    Text("lblPluginPath", "pluginpath"),
    Text("btnPluginAdd", "addplugin"),
    Text("btnPluginDelete", "deleteplugin"),
    Text("btnLoadPlugin", "loadplugin"),
    Text("btnUnloadPlugin", "unloadplugin"),
    Text("chkLoadingPlugin", "loadpluginonstart"),
    Text("chkSaveHistoryPlugin", "savehistoryplugin"),
};

// The buttons that show only a symbol say in a tooltip what they do.
constexpr std::array kSettingsDialogTooltips = {
    Text("btnBrowser", "tipbrowsefile"),     Text("btnFileManager", "tipbrowsefile"),
    Text("btnShell", "tipbrowsefile"),       Text("spnSortPlugins", "tipmoveplugin"),
    Text("btnAliasAction", "tipbrowsefile"), Text("btnSelectPlugin", "tippluginstrings"),
    Text("btnStartPath", "tipbrowsefolder"), Text("btnApplyFullAlias", "tipapplyline"),
    Text("spnConfig", "tipmovealias"),
};

}  // namespace

LanguageLine SplitLanguageLine(std::string_view line) {
  const std::size_t first = line.find(kLanguageSeparator);
  if (first == std::string_view::npos) return {line, {}};
  const std::string_view rest = line.substr(first + kLanguageSeparator.size());
  return {line.substr(0, first), rest.substr(0, rest.find(kLanguageSeparator))};
}

std::string ExpandProgramNames(std::string_view text) {
  // The replacements hold no "%", so one left-to-right pass leaves no placeholder behind.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'p' || text[i + 1] == 'v')) {
      out += text[i + 1] == 'p' ? kProgramName : kProgramVersion;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsPlainLanguageName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

std::string LanguageFolderPath(const std::string& programFolder, std::string_view language,
                               std::string_view extension) {
  std::string path = programFolder;
  path += "Lang\\";
  path += language;
  path += extension;
  return path;
}

bool LoadLanguageFile(Platform& platform, const std::string& programFolder,
                      TSettingsLanguage& language) {
  // The name comes from a hand-editable file: one with folder parts would read outside Lang.
  if (IsPlainLanguageName(language.Language) &&
      ReadLines(platform, LanguageFolderPath(programFolder, language.Language, ".lng"),
                language.Lines)) {
    return true;
  }
  return ReadLines(platform, LanguageFolderPath(programFolder, kEnglishLanguage, ".lng"),
                   language.Lines);
}

std::string InterfaceText(const TSettingsLanguage& language, std::string_view key) {
  std::string_view result;
  for (const std::string& line : language.Lines) {
    const LanguageLine entry = SplitLanguageLine(line);
    if (entry.key == key) result = entry.value;
  }
  return ExpandProgramNames(result.empty() ? key : result);
}

std::string ClearHistoryCaption(const TSettingsLanguage& language, std::size_t historyLines) {
  return InterfaceText(language, "clearhistory") + ' ' + std::to_string(historyLines) + ' ' +
         InterfaceText(language, "clearhistory2");
}

std::vector<Caption> Captions(const TSettingsLanguage& language,
                              std::span<const TextTarget> targets) {
  // One pass over the file instead of one per text. Later lines overwrite earlier ones, an empty
  // value included, so this gives what InterfaceText gives.
  std::unordered_map<std::string_view, std::string_view> values;
  values.reserve(language.Lines.size());
  for (const std::string& line : language.Lines) {
    const LanguageLine entry = SplitLanguageLine(line);
    values[entry.key] = entry.value;
  }
  std::vector<Caption> captions;
  captions.reserve(targets.size());
  for (const TextTarget& t : targets) {
    const auto it = values.find(t.key);
    const std::string_view value = it == values.end() ? std::string_view() : it->second;
    captions.push_back({t.control, ExpandProgramNames(value.empty() ? t.key : value), t.listItem});
  }
  return captions;
}

std::span<const TextTarget> AboutBoxTextTargets() {
  return kAboutBox;
}
std::span<const TextTarget> SettingsDialogTextTargets() {
  return kSettingsDialog;
}
std::span<const TextTarget> SettingsDialogTooltipTargets() {
  return kSettingsDialogTooltips;
}

LanguageList ListLanguages(Platform& platform, const std::string& programFolder,
                           std::string_view current) {
  LanguageList list;
  for (const FolderEntry& entry : platform.ListFolder(programFolder + "Lang")) {
    if (entry.name.empty() || entry.name[0] == '.' || !EndsWithNoCase(entry.name, ".lng")) {
      continue;
    }
    list.names.push_back(entry.name.substr(0, entry.name.size() - 4));
    if (list.selected < 0 && list.names.back() == current) {
      list.selected = static_cast<int>(list.names.size()) - 1;
    }
  }
  return list;
}

LanguageCredits ReadLanguageCredits(Platform& platform, const std::string& programFolder,
                                    std::string_view language) {
  LanguageCredits credits;
  std::vector<std::string> lines;
  if (!IsPlainLanguageName(language) ||
      !ReadLines(platform, LanguageFolderPath(programFolder, language, ".lng"), lines)) {
    return credits;
  }
  credits.readable = true;
  if (lines.size() > 0) credits.author = SplitLanguageLine(lines[0]).value;
  if (lines.size() > 1) credits.version = SplitLanguageLine(lines[1]).value;
  return credits;
}

std::string HelpFilePath(Platform& platform, const std::string& programFolder,
                         std::string_view language) {
  if (IsPlainLanguageName(language)) {
    std::string own = LanguageFolderPath(programFolder, language, ".chm");
    if (platform.FileExists(own)) return own;
  }
  return LanguageFolderPath(programFolder, kEnglishLanguage, ".chm");
}

bool OpenHelpFile(Platform& platform, const std::string& programFolder, std::string_view language) {
  return platform.ShellOpen(HelpFilePath(platform, programFolder, language), "", "", "open",
                            kShowNormal) > 32;
}

}  // namespace kvx
