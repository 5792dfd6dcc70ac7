// EasyType's candidates: every complete line the launcher knows that could replace what was typed,
// and the prefix rule by which a candidate matches the typed head.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LineList.h"
#include "base/LineText.h"
#include "base/TextMatch.h"
#include "easytype/CandidateList.h"

namespace kvx {

class AliasList;
class Platform;
class TSystemAlias;
class UseCounts;
struct TSettingsType;

// What the other subsystems own and completion reads. Absent lists add nothing.
struct CompletionSources {
  const std::vector<std::string>* internalCommands = nullptr;  // in command-table order
  const AliasList* aliases = nullptr;
  const TSystemAlias* systemAliases = nullptr;
  // Appends, plug-in by plug-in in list order, each loaded plug-in's fixed strings and then its
  // EasyType strings for the whole line.
  std::function<void(std::string_view line, std::vector<std::string>& out)> pluginStrings;
  // The plug-ins' strings for the line, asked for already: taken instead of `pluginStrings`, so
  // one keystroke asks the plug-ins once for its passes.
  const std::vector<std::string>* askedPluginStrings = nullptr;
  const LineList* history = nullptr;  // oldest first, as the history list keeps it
  // How often and how lately lines ran: the dropdown and the list of other matches rank by it.
  const UseCounts* useCounts = nullptr;
};

// Whether the first n characters of a candidate equal the first n of the line: exactly when
// `caseSensitive`, otherwise after the locale's lower-casing. A text shorter than n takes part
// with all it has. Built once per line, then asked for many candidates.
class PrefixMatcher {
 public:
  PrefixMatcher(Platform& platform, std::string_view line, std::size_t n, bool caseSensitive);
  // Inlined into the walks over every line of the big sources, which it is most of.
  [[gnu::always_inline]] bool Matches(std::string_view candidate) const {
    // The lower-casing works in place: only as many characters as the head has can match it.
    const std::size_t m = std::min(n_, candidate.size());
    if (m != head_.text().size()) return false;
    if (!bytewise_) return AskLocale(candidate.substr(0, m));
    for (std::size_t i = 0; i < m; ++i) {
      const char c = candidate[i];
      if (c == lower_[i] || c == upper_[i]) continue;
      // Only the locale knows what a byte beyond ASCII lowers to.
      return !caseSensitive_ && (c & 0x80) && AskLocale(candidate.substr(0, m));
    }
    return true;
  }
  // Whether no text beginning with `first` can match. Most candidates differ from the head in
  // their first byte: they are answered here, before anything else of them is looked at.
  bool RulesOut(char first) const {
    if (bytewise_ && !lower_.empty()) {
      return first != lower_[0] && first != upper_[0] && (caseSensitive_ || !(first & 0x80));
    }
    const std::string& head = head_.text();
    if (head.empty() || first == head[0]) return false;
    return caseSensitive_ ||
           (!((first | head[0]) & 0x80) && AsciiLower(first) != AsciiLower(head[0]));
  }
  std::size_t length() const { return n_; }

 private:
  [[gnu::noinline]] bool AskLocale(std::string_view candidate) const {
    return head_.Matches(candidate);
  }

  TextMatcher head_;
  std::size_t n_;
  bool caseSensitive_;
  // Whether a candidate's bytes can be compared with the head's one by one: always when
  // matching is exact, and for a head of ASCII characters alone when it is not. Each byte of the
  // head then matches itself, and, case-free, the other case of an ASCII letter.
  bool bytewise_ = false;
  std::string lower_, upper_;
};

bool PrefixMatch(Platform& platform, std::string_view candidate, std::string_view line,
                 std::size_t n, bool caseSensitive);

// Where a list's candidates from lines of the big sources end and begin again: before
// `frontEnd` the internal commands, aliases and system aliases, from `middleEnd` the history.
struct CandidateGroups {
  std::size_t frontEnd = 0;
  std::size_t middleEnd = 0;
};

// Appends the candidates for the line to `target`, in priority order: internal commands,
// aliases, system aliases, plug-in strings, folder entries for the drive path before the caret,
// the web prefixes, history newest first. Only the folder source looks at the caret (a character
// count). With `filter`, only matching candidates are appended (what every caller keeps anyway).
// Duplicates are removed among this call's candidates when Type/DeleteDuplicates says so.
// The candidates refer to the sources' lines: the sources must outlive the list.
void BuildCandidates(CandidateList& target, std::string_view line, std::size_t caret,
                     const CompletionSources& sources, const TSettingsType& type,
                     Platform& platform, const PrefixMatcher* filter = nullptr,
                     CandidateGroups* groups = nullptr);
// The candidates for a head that begins with the head `previous` was built for, with the same
// sources and settings and without Type/DeleteDuplicates: the lines of `previous` that still
// match, and the texts made for the line (plug-in strings, folder entries, web prefixes) made
// again. Lines never match a longer head that their start did not match, so the result is what
// BuildCandidates gives, without walking the sources again. `groups` is `previous`'s on entry
// and `target`'s on return.
void NarrowCandidates(CandidateList& target, const CandidateList& previous, CandidateGroups& groups,
                      std::string_view line, std::size_t caret, const CompletionSources& sources,
                      const TSettingsType& type, Platform& platform, const PrefixMatcher& filter);
// The same, as copies of the texts.
void BuildCandidates(std::vector<std::string>& target, std::string_view line, std::size_t caret,
                     const CompletionSources& sources, const TSettingsType& type,
                     Platform& platform, const PrefixMatcher* filter = nullptr);

}  // namespace kvx
