// Matching past the first letters: candidates that the typed text finds by the start of a later
// word ("builder" finds "Report Builder"), by the starts of words in a row, initials among them
// ("zct" finds "Zeta Common Tool"), or by its letters in order; and the ranking of a list by kind
// of match and then by use.
//
// The order, strongest first: the name typed exactly, a prefix, word starts (initials among
// them), letters in order. Use reorders only within one kind. With equal use, word starts that
// skip fewer words and span fewer words rank first, letters in order that lie closer together
// rank first, then the shorter candidate, then the source's order (internal commands, aliases,
// system aliases, plug-in strings, history newest first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/UseCounts.h"
#include "easytype/CandidateList.h"
#include "easytype/Completion.h"

namespace kvx {

class Platform;
struct TSettingsType;

enum class MatchKind : std::uint8_t { Exact, Prefix, WordStart, InOrder, None };

struct MatchScore {
  MatchKind kind = MatchKind::None;
  std::uint16_t detail = 0;  // within the kind: lower ranks first when use is equal
};

// Which letters a text holds, case folded: ASCII letters and digits a bit each, other ASCII
// characters a few bits shared, any byte beyond ASCII one bit. A text can hold another's letters
// in order only when its mask holds all of the other's bits.
std::uint64_t LetterMask(std::string_view text);

// The typed text, matched against candidates past their first letters. Built once for the typed
// text, asked for many candidates; case follows Type/Case, with the locale's lower-casing.
class WordMatcher {
 public:
  WordMatcher(Platform& platform, std::string_view typed, bool caseSensitive);
  // How a candidate matches other than by its start (a candidate that prefix-matches is the
  // caller's to leave out): WordStart, InOrder or None.
  MatchScore Match(std::string_view candidate) const;
  // Whether a candidate of this letter mask can match at all.
  bool MayMatch(std::uint64_t mask) const { return (needed_ & ~mask) == 0; }
  bool empty() const { return letters_.empty(); }

 private:
  MatchScore MatchFolded(std::string_view text, std::string_view shape, bool fold) const;

  Platform& platform_;
  bool caseSensitive_;
  std::string typed_;                    // lowered when case-free
  std::vector<std::string_view> words_;  // of typed_, split at blanks
  std::string letters_;                  // typed_ without its blanks
  std::uint64_t needed_ = 0;             // LetterMask(letters_)
};

// Finds the candidates of every source but the folders and the web prefixes that match the typed
// text other than by its start, best first. Keeps, for the big line lists, each line's letter
// mask while the list stays as it was, so a keystroke looks at each line's text only when its
// letters allow a match.
class OtherMatchFinder {
 public:
  // At most this many are listed.
  static constexpr std::size_t kMaxMatches = 200;

  // Appends them to `out`. `pluginStrings` are the plug-ins' strings for the line, as the
  // prefix pass got them; `use` ranks them (none: the source order decides ties).
  void Find(CandidateList& out, std::string_view typed, const CompletionSources& sources,
            const std::vector<std::string>& pluginStrings, const TSettingsType& type,
            Platform& platform, const UseCounts::Ranking* use);

 private:
  struct Masks {
    const LineList* list = nullptr;
    std::uint64_t revision = 0;
    std::vector<std::uint64_t> masks;
  };
  static const std::vector<std::uint64_t>& MasksOf(Masks& cache, const LineList& lines,
                                                   LinePart part, Platform& platform);

  struct Found {
    MatchScore score;
    LineUse use;
    std::uint32_t length;
    std::uint32_t order;  // in the sources' order
    std::uint8_t source;  // which list `index` is of
    std::uint32_t index;
  };
  std::vector<Found> found_;
  Masks aliasMasks_, historyMasks_;
};

// Reorders a list of prefix matches (the dropdown's): the name typed exactly first, then by use,
// for the typed text first and overall then; candidates of equal standing keep their order.
void RankPrefixMatches(CandidateList& items, std::string_view typed, bool caseSensitive,
                       Platform& platform, const UseCounts::Ranking& use);

}  // namespace kvx
