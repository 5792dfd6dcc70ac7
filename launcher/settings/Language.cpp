/*
 * Loads interface texts from the Lang folder, looks them up by key, and finds the languages,
 * credits and help files kept there. LoadLanguageFile has to fill the lines before InterfaceText
 * or Captions can give translated texts. In both, the last line with a key decides, and the key
 * itself is shown when its value is missing or empty. Texts and help fall back to
 * kEnglishLanguage, whereas ReadLanguageCredits reports the language as unreadable. Language names
 * handed in are checked by IsPlainLanguageName before a path is built from them.
 */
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
  // `lines` is left untouched on failure, so a caller keeps what it had.
  if (read.status != ReadStatus::Ok) return false;
  lines = SplitLines(read.data);
  return true;
}

// The size test comes first because the subtraction would wrap for a text shorter than the tail.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && SameNameNoCase(text.substr(text.size() - tail.size()), tail);
}

constexpr TextTarget Text(std::string_view control, std::string_view key) {
  return {control, key, false};
}

constexpr std::array kAboutBox = {
    Text("frmAbout", "aboutprogram"), Text("lblWebPage", "visitoffsite"),
    Text("lblMail1", "mailme1"),      Text("lblMail2", "mailme2"),
    Text("btnClose", "close"),
};

}  // namespace

// With "|" standing for the separator, "close|Shut|note" gives key "close" and value "Shut";
// anything after a second separator is ignored. Without a second one, find returns npos and substr
// takes the whole rest. Both parts are views into `line`, which must outlive them.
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
    // "%p" gives the program name and "%v" the version. Any other "%", including one at the very
    // end as in "100%", is copied as it stands.
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'p' || text[i + 1] == 'v')) {
      out += text[i + 1] == 'p' ? kProgramName : kProgramVersion;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Separators would add folder parts and a colon could name a drive, so names holding them are
// refused, as are "." and "..".
bool IsPlainLanguageName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

// programFolder must end with a backslash, since nothing is put between it and "Lang": "C:\App\"
// with "German" and ".chm" gives "C:\App\Lang\German.chm".
std::string LanguageFolderPath(const std::string& programFolder, std::string_view language,
                               std::string_view extension) {
  std::string path = programFolder;
  path += "Lang\\";
  path += language;
  path += extension;
  return path;
}

// The chosen name in language.Language is not changed by the fallback. False means that the
// fallback file could not be read either, and Lines then keeps its earlier content.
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

// The scan does not stop at a match, because a later line replaces an earlier one. Keys must match
// exactly, case included.
std::string InterfaceText(const TSettingsLanguage& language, std::string_view key) {
  std::string_view result;
  for (const std::string& line : language.Lines) {
    const LanguageLine entry = SplitLanguageLine(line);
    if (entry.key == key) result = entry.value;
  }
  return ExpandProgramNames(result.empty() ? key : result);
}

// The count stands between two separate texts; with neither key in the file, 12 lines give
// "clearhistory 12 clearhistory2".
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
    // A missing key becomes an empty view, so a single test below covers both cases that fall back
    // to the key.
    const std::string_view value = it == values.end() ? std::string_view() : it->second;
    captions.push_back({t.control, ExpandProgramNames(value.empty() ? t.key : value), t.listItem});
  }
  return captions;
}

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const TextTarget> AboutBoxTextTargets() {
  return kAboutBox;
}

LanguageList ListLanguages(Platform& platform, const std::string& programFolder,
                           std::string_view current) {
  LanguageList list;
  for (const FolderEntry& entry : platform.ListFolder(programFolder + "Lang")) {
    // The test for a leading dot drops "." and "..", and also a file named just ".lng", which
    // would leave an empty language name.
    if (entry.name.empty() || entry.name[0] == '.' || !EndsWithNoCase(entry.name, ".lng")) {
      continue;
    }
    list.names.push_back(entry.name.substr(0, entry.name.size() - 4));
    // The name was just added, so its index is size - 1. The comparison respects case, and once an
    // index is set later names cannot replace it.
    if (list.selected < 0 && list.names.back() == current) {
      list.selected = static_cast<int>(list.names.size()) - 1;
    }
  }
  return list;
}

// Author and version are found by position, as the values of the first and second lines, whatever
// their keys are. A shorter file leaves the rest at its defaults but still counts as readable.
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
  // This path is returned without checking that the file exists, so opening it can still fail.
  return LanguageFolderPath(programFolder, kEnglishLanguage, ".chm");
}

bool OpenHelpFile(Platform& platform, const std::string& programFolder, std::string_view language) {
  // ShellExecute reports success with a value above 32; lower values are error codes.
  return platform.ShellOpen(HelpFilePath(platform, programFolder, language), "", "", "open",
                            kShowNormal) > 32;
}

}  // namespace kvx
