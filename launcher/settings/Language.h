// Language files and interface texts: every visible text is looked up by a lower-case key in the
// loaded language file ("Lang\<name>.lng" beside the program), with the English file as fallback
// and the key itself as the last resort.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramVersion.h"

namespace kvx {

class Platform;
struct TSettingsLanguage;

inline constexpr char kProgramName[] = KVX_PROGRAM_NAME;
inline constexpr char kProgramVersion[] = KVX_VERSION_TEXT;
inline constexpr char kEnglishLanguage[] = "English";
// A key and its value are joined by exactly this; a bare "=" does not make an entry.
inline constexpr std::string_view kLanguageSeparator = " = ";

// One line of a language file, split as the lookup splits it: the key is the text before the
// first separator (the whole line when there is none), the value the text after it up to the next
// separator or the end of the line.
struct LanguageLine {
  std::string_view key;
  std::string_view value;
};
LanguageLine SplitLanguageLine(std::string_view line);

// Replaces every "%p" with the program's name and every "%v" with its version.
std::string ExpandProgramNames(std::string_view text);

// A name that stays inside the Lang folder: not empty, no folder parts, no drive.
bool IsPlainLanguageName(std::string_view name);

// "<programFolder>Lang\<language><extension>"; `programFolder` ends with "\".
std::string LanguageFolderPath(const std::string& programFolder, std::string_view language,
                               std::string_view extension);

// Refreshes `Lines` from the file of `Language`, else from the English file; when neither can
// be read, `Lines` keeps what it held. `Language` itself never changes. True when `Lines` was
// replaced.
bool LoadLanguageFile(Platform& platform, const std::string& programFolder,
                      TSettingsLanguage& language);

// The interface text for a key. The last matching line wins; no entry, or an empty value, gives
// the key itself. Never fails.
std::string InterfaceText(const TSettingsLanguage& language, std::string_view key);

// The "Clear history" button's caption: the text of `clearhistory`, a blank, the number of
// history lines, a blank and the text of `clearhistory2`.
std::string ClearHistoryCaption(const TSettingsLanguage& language, std::size_t historyLines);

// Where a window puts one interface text: a control's caption, or (`listItem`) the next item of
// a list control, which the window clears before the first of its items.
struct TextTarget {
  std::string_view control;
  std::string_view key;
  bool listItem = false;
};

struct Caption {
  std::string_view control;
  std::string text;
  bool listItem = false;
};

// The texts for a window's targets, in the targets' order.
std::vector<Caption> Captions(const TSettingsLanguage& language,
                              std::span<const TextTarget> targets);

// The targets of each window, in the order the texts are applied. The window itself is named by
// its form name (its title). The console's come with its menu (console/ConsoleModel.h), the
// settings dialog's with its tables (settings/SettingsPages.h).
std::span<const TextTarget> AboutBoxTextTargets();

// The languages the settings dialog offers: every "Lang\*.lng" beside the program without its
// extension, names beginning with "." left out, in the order the folder lists them. `selected`
// is the index of the entry equal to `current` (exact comparison), or -1.
struct LanguageList {
  std::vector<std::string> names;
  int selected = -1;
};
LanguageList ListLanguages(Platform& platform, const std::string& programFolder,
                           std::string_view current);

// The translator and version a language file names on its first two lines, read by position
// (not by key), as the settings dialog shows them for a picked language. Empty texts for lines
// the file does not have, or when it cannot be read.
struct LanguageCredits {
  std::string author;
  std::string version;
  bool readable = false;  // the file was read
};
LanguageCredits ReadLanguageCredits(Platform& platform, const std::string& programFolder,
                                    std::string_view language);

// The help file of a language: its own ".chm" when that exists, else the English one (which is
// not checked: the shell reports a missing file).
std::string HelpFilePath(Platform& platform, const std::string& programFolder,
                         std::string_view language);
// Opens the help file with the shell's "open" verb in a normal window. True when the shell
// accepted it.
bool OpenHelpFile(Platform& platform, const std::string& programFolder, std::string_view language);

}  // namespace kvx
