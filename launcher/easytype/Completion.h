// EasyType's candidates: every complete line the launcher knows that could replace what was typed,
// and the prefix rule by which a candidate matches the typed head.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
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

// The locale's lowered forms of a line list's lines beyond ASCII, made once a revision of the list
// and then kept: a head that needs the locale is compared with a hundred thousand lines at every
// keystroke without asking it again for each. A line of ASCII alone needs none: its bytes fold as
// ASCII. Made for a list only when a comparison first needs it.
class LoweredLines {
 public:
  // The lowered form of line `place` of `lines`; nothing for a line of ASCII alone.
  std::optional<std::string_view> Of(Platform& platform, const LineList& lines, std::size_t place);

 private:
  struct Lowered {
    const LineList* list = nullptr;
    std::uint64_t revision = 0;
    std::string text;                   // the lowered lines beyond ASCII, one after another
    std::vector<std::uint32_t> starts;  // per line: where it starts in `text`, or kAscii
    std::vector<std::uint32_t> ends;
  };
  static constexpr std::uint32_t kAscii = 0xFFFFFFFF;
  std::vector<Lowered> lists_;
};

// Whether a candidate begins as the line's first n bytes do (a whole number of characters):
// exactly when `caseSensitive`, otherwise after the locale's lower-casing, character by
// character. When the line is shorter than n, the candidate must be the whole line. Built once
// per line, then asked for many candidates.
class PrefixMatcher {
 public:
  // With `lowered`, the lines of line lists are compared by their kept lowered forms.
  PrefixMatcher(Platform& platform, std::string_view line, std::size_t n, bool caseSensitive,
                LoweredLines* lowered = nullptr);
  // Inlined into the walks over every line of the big sources, which it is most of.
  [[gnu::always_inline]] bool Matches(std::string_view candidate) const {
    return MatchesWith(candidate, [&] { return AskLocale(candidate); });
  }
  // The same of `candidate`, the part `part` of line `place` of `lines`.
  [[gnu::always_inline]] bool Matches(std::string_view candidate, const LineList* lines,
                                      std::size_t place, LinePart part) const {
    if (!lines || !lowered_) return Matches(candidate);
    return MatchesWith(candidate, [&] { return AskLowered(candidate, *lines, place, part); });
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
  // How many of a line's first bytes a walk hands Matches: past them, a line that needs the
  // locale is compared by its kept lowered form, which is whole.
  std::size_t length() const { return n_; }
  // Where the text that matched the head ends in a candidate that matches.
  std::size_t MatchedLength(std::string_view candidate) const;

 private:
  template <class Locale>
  [[gnu::always_inline]] bool MatchesWith(std::string_view candidate, Locale ask) const {
    if (!bytewise_) return ask();
    const std::size_t m = lower_.size();
    if (candidate.size() < m) return false;
    for (std::size_t i = 0; i < m; ++i) {
      const char c = candidate[i];
      if (c == lower_[i] || c == upper_[i]) continue;
      // Only the locale knows what a character beyond ASCII lowers to.
      return !caseSensitive_ && (c & 0x80) && ask();
    }
    return !whole_ || candidate.size() == m;
  }
  [[gnu::noinline]] bool AskLowered(std::string_view candidate, const LineList& lines,
                                    std::size_t place, LinePart part) const;

  [[gnu::noinline]] bool AskLocale(std::string_view candidate) const {
    return whole_ ? head_.Matches(candidate) : head_.Begins(candidate);
  }

  Platform& platform_;
  LoweredLines* lowered_;
  TextMatcher head_;
  std::size_t n_;
  bool caseSensitive_;
  bool whole_;  // the line is shorter than n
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
