// EasyType's candidates: every complete line the launcher knows that could replace what was typed,
// and the prefix rule by which a candidate matches the typed head.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LineText.h"
#include "core/TextMatch.h"
#include "easytype/CandidateList.h"

namespace kvx {

class AliasList;
class Platform;
class TSystemAlias;
struct TSettingsType;

// What the other subsystems own and completion reads. Absent lists add nothing.
struct CompletionSources {
  const std::vector<std::string>* internalCommands = nullptr;  // in command-table order
  const AliasList* aliases = nullptr;
  const TSystemAlias* systemAliases = nullptr;
  // Appends, plug-in by plug-in in list order, each loaded plug-in's fixed strings and then its
  // EasyType strings for the whole line.
  std::function<void(std::string_view line, std::vector<std::string>& out)> pluginStrings;
  const std::vector<std::string>* history = nullptr;  // oldest first, as the history list keeps it
};

// Whether the first n characters of a candidate equal the first n of the line: exactly when
// `caseSensitive`, otherwise after the locale's lower-casing. A text shorter than n takes part
// with all it has. Built once per line, then asked for many candidates.
class PrefixMatcher {
 public:
  PrefixMatcher(Platform& platform, std::string_view line, std::size_t n, bool caseSensitive);
  bool Matches(std::string_view candidate) const {
    if (!candidate.empty() && RulesOut(candidate[0])) return false;
    return head_.Matches(candidate.substr(0, std::min(n_, candidate.size())));
  }
  // Whether no text beginning with `first` can match. Most candidates differ from the head in
  // their first byte: they are answered here, before anything else of them is looked at.
  bool RulesOut(char first) const {
    const std::string& head = head_.text();
    if (head.empty() || first == head[0]) return false;
    return caseSensitive_ ||
           (!((first | head[0]) & 0x80) && AsciiLower(first) != AsciiLower(head[0]));
  }
  std::size_t length() const { return n_; }

 private:
  TextMatcher head_;
  std::size_t n_;
  bool caseSensitive_;
};

bool PrefixMatch(Platform& platform, std::string_view candidate, std::string_view line,
                 std::size_t n, bool caseSensitive);

// Appends the candidates for the line to `target`, in priority order: internal commands,
// aliases, system aliases, plug-in strings, folder entries for the drive path before the caret,
// the web prefixes, history newest first. Only the folder source looks at the caret (a character
// count). With `filter`, only matching candidates are appended (what every caller keeps anyway).
// Duplicates are removed among this call's candidates when Type/DeleteDuplicates says so.
// The candidates refer to the sources' lines: the sources must outlive the list.
void BuildCandidates(CandidateList& target, std::string_view line, std::size_t caret,
                     const CompletionSources& sources, const TSettingsType& type,
                     Platform& platform, const PrefixMatcher* filter = nullptr);
// The same, as copies of the texts.
void BuildCandidates(std::vector<std::string>& target, std::string_view line, std::size_t caret,
                     const CompletionSources& sources, const TSettingsType& type,
                     Platform& platform, const PrefixMatcher* filter = nullptr);

}  // namespace kvx
