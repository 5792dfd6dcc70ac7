#include "easytype/OtherMatches.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "base/LineText.h"
#include "base/TextMatch.h"
#include "core/Aliases.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "settings/SystemAliasList.h"

namespace kvx {
namespace {

constexpr bool IsAscii(char c) {
  return (static_cast<unsigned char>(c) & 0x80) == 0;
}
constexpr bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Blanks and ASCII punctuation part words; bytes beyond ASCII are letters.
constexpr bool IsSeparator(char c) {
  return IsAscii(c) && !IsUpper(c) && !IsLower(c) && !IsDigit(c);
}

// How many bytes the letter at `at` of the typed letters takes: one for ASCII, the length of its
// UTF-8 sequence otherwise.
std::size_t LetterLength(std::string_view letters, std::size_t at) {
  const auto lead = static_cast<unsigned char>(letters[at]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, letters.size() - at);
}

bool AllAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsAscii);
}

// Where a candidate's words begin and end, from its text as written: after a separator, at a
// capital after a small letter ("ReportBuilder"), and where letters and digits meet.
struct Words {
  static constexpr std::size_t kMax = 32;  // words further on take no part
  std::array<std::uint16_t, kMax> start{}, end{};
  std::size_t count = 0;

  explicit Words(std::string_view shape) {
    const std::size_t n = std::min<std::size_t>(shape.size(), 0xFFFF);
    for (std::size_t i = 0; i < n && count < kMax; ++i) {
      const char c = shape[i];
      if (IsSeparator(c)) continue;
      const bool begins =
          i == 0 || IsSeparator(shape[i - 1]) || (IsUpper(c) && IsLower(shape[i - 1])) ||
          (IsDigit(c) != IsDigit(shape[i - 1]) && IsAscii(shape[i - 1]) && IsAscii(c));
      if (!begins) continue;
      if (count > 0 && end[count - 1] > i) end[count - 1] = static_cast<std::uint16_t>(i);
      start[count] = static_cast<std::uint16_t>(i);
      std::size_t e = i + 1;
      while (e < n && !IsSeparator(shape[e])) ++e;
      end[count] = static_cast<std::uint16_t>(e);
      ++count;
    }
  }
};

// Compares the candidate's bytes with the typed text's, folding ASCII letters when asked.
struct Compare {
  std::string_view text;
  bool fold;
  bool Equal(std::size_t i, char typed) const {
    return (fold ? AsciiLower(text[i]) : text[i]) == typed;
  }
  // Whether `word` stands in the text from `at` on.
  bool At(std::size_t at, std::string_view word) const {
    if (at + word.size() > text.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
      if (!Equal(at + k, word[k])) return false;
    }
    return true;
  }
};

// The typed word as the starts of words j, j+1, ... in a row, each giving one or more of its
// first letters ("zct", "repbui"); the number of words it took, or 0. `failed` remembers the
// (word, position) pairs already tried.
std::size_t Chain(const Compare& cmp, const Words& words, std::size_t j, std::string_view q,
                  std::size_t pos, std::array<std::uint32_t, Words::kMax>& failed) {
  if (pos == q.size()) return 0;
  if (j >= words.count || (pos < 32 && (failed[j] >> pos & 1u))) return 0;
  const std::size_t begin = words.start[j];
  std::size_t len = 0;
  while (pos + len < q.size() && begin + len < words.end[j] && cmp.Equal(begin + len, q[pos + len]))
    ++len;
  // The longest start first: fewer words taken rank higher.
  for (; len > 0; --len) {
    if (pos + len == q.size()) return 1;
    if (const std::size_t more = Chain(cmp, words, j + 1, q, pos + len, failed)) return more + 1;
  }
  if (pos < 32) failed[j] |= 1u << pos;
  return 0;
}

}  // namespace

namespace {

// Each byte's bit of a letter mask.
constexpr std::array<std::uint64_t, 256> kLetterBits = [] {
  std::array<std::uint64_t, 256> bits{};
  for (unsigned u = 0x21; u < 0x80; ++u) bits[u] = 1ull << (36 + u % 27);
  for (unsigned u = 0; u < 26; ++u) bits['a' + u] = bits['A' + u] = 1ull << u;
  for (unsigned u = 0; u < 10; ++u) bits['0' + u] = 1ull << (26 + u);
  for (unsigned u = 0x80; u < 0x100; ++u) bits[u] = 1ull << 63;
  return bits;
}();

}  // namespace

std::uint64_t LetterMask(std::string_view text) {
  std::uint64_t mask = 0;
  for (const char c : text) mask |= kLetterBits[static_cast<unsigned char>(c)];
  return mask;
}

WordMatcher::WordMatcher(Platform& platform, std::string_view typed, bool caseSensitive)
    : platform_(platform),
      caseSensitive_(caseSensitive),
      typed_(caseSensitive ? std::string(typed) : platform.LowerCase(typed)) {
  const std::string_view t = typed_;
  for (std::size_t i = 0; i < t.size();) {
    while (i < t.size() && IsBlank(t[i])) ++i;
    const std::size_t from = i;
    while (i < t.size() && !IsBlank(t[i])) ++i;
    if (i > from) {
      words_.push_back(t.substr(from, i - from));
      letters_ += t.substr(from, i - from);
    }
  }
  needed_ = LetterMask(letters_);
}

MatchScore WordMatcher::Match(std::string_view candidate) const {
  if (letters_.empty()) return {};
  if (caseSensitive_) return MatchFolded(candidate, candidate, false);
  if (AllAscii(candidate)) return MatchFolded(candidate, candidate, true);
  // Only the locale knows what a character beyond ASCII lowers to. The words' bounds come from
  // the text as written while the lowered form keeps its length in bytes.
  const std::string lowered = platform_.LowerCase(candidate);
  return MatchFolded(lowered, lowered.size() == candidate.size() ? candidate : lowered, true);
}

MatchScore WordMatcher::MatchFolded(std::string_view text, std::string_view shape,
                                    bool fold) const {
  const Compare cmp{text, fold};
  // Letters in order, the first place each can stand: what every kind of match needs, and the
  // quickest to rule a candidate out by. A letter of several bytes is compared whole, from a
  // byte that begins a character (no other byte equals its first), so it never matches the tail
  // of another character.
  std::size_t k = 0, last = 0, lastEnd = 0;
  for (std::size_t i = 0; i < text.size() && k < letters_.size(); ++i) {
    const std::size_t length = LetterLength(letters_, k);
    if (length == 1 ? cmp.Equal(i, letters_[k])
                    : cmp.At(i, std::string_view(letters_).substr(k, length))) {
      k += length;
      last = i;
      lastEnd = i + length;
      i += length - 1;
    }
  }
  if (k < letters_.size()) return {};

  // Word starts: each typed word at the start of a word, in order, later words skipped; a typed
  // word stands there whole, or runs through the starts of words in a row.
  const Words words(shape);
  std::size_t next = 0, skipped = 0, spanned = 0;
  bool found = true;
  std::array<std::uint32_t, Words::kMax> failed{};
  for (const std::string_view q : words_) {
    bool placed = false;
    failed.fill(0);
    for (std::size_t j = next; j < words.count && !placed; ++j) {
      std::size_t took = cmp.At(words.start[j], q) ? 1 : 0;
      if (!took) took = Chain(cmp, words, j, q, 0, failed);
      if (!took) continue;
      skipped += j - next;
      spanned += took - 1;
      next = j + took;
      placed = true;
    }
    if (!placed) {
      found = false;
      break;
    }
  }
  if (found) {
    return {MatchKind::WordStart,
            static_cast<std::uint16_t>(std::min<std::size_t>(spanned, 255) * 256 +
                                       std::min<std::size_t>(skipped, 255))};
  }

  // Letters in order, drawn together from the last one found.
  std::size_t first = last;
  for (std::size_t left = letters_.size(), i = lastEnd; left > 0 && i > 0;) {
    std::size_t letter = left - 1;
    while (letter > 0 && (static_cast<unsigned char>(letters_[letter]) & 0xC0) == 0x80) --letter;
    const std::size_t length = left - letter;
    if (i >= length && cmp.At(i - length, std::string_view(letters_).substr(letter, length))) {
      left = letter;
      first = i - length;
      i -= length;
    } else {
      --i;
    }
  }
  const std::size_t gaps = lastEnd - first - letters_.size();
  return {MatchKind::InOrder, static_cast<std::uint16_t>(std::min<std::size_t>(gaps, 0xFFFF))};
}

namespace {

enum Source : std::uint8_t { kInternal, kAlias, kSystemAlias, kPlugin, kHistory };

std::uint64_t MaskOfText(Platform& platform, std::string_view text) {
  std::uint64_t mask = LetterMask(text);
  // A character beyond ASCII may lower to an ASCII letter.
  if (mask >> 63) mask |= LetterMask(platform.LowerCase(text));
  return mask;
}

}  // namespace

const std::vector<std::uint64_t>& OtherMatchFinder::MasksOf(Masks& cache, const LineList& lines,
                                                            LinePart part, Platform& platform) {
  if (cache.list == &lines && cache.revision == lines.Revision()) return cache.masks;
  cache.list = &lines;
  cache.revision = lines.Revision();
  cache.masks.resize(lines.size());
  // One walk over the lines' text in file order, a few lines read ahead, each name's letters
  // gathered up to its bar.
  constexpr std::size_t kAhead = 8;
  const bool name = part == LinePart::BeforeBar;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i + kAhead < lines.size()) __builtin_prefetch(lines[i + kAhead].data());
    const std::string_view line = lines[i];
    std::uint64_t mask = 0;
    std::size_t n = 0;
    for (; n < line.size() && !(name && line[n] == '|'); ++n) {
      mask |= kLetterBits[static_cast<unsigned char>(line[n])];
    }
    // A line without a bar has no name; beyond ASCII only the locale knows the lower case.
    if (name && n == line.size()) mask = 0;
    if (mask >> 63) mask = MaskOfText(platform, line.substr(0, n));
    cache.masks[i] = mask;
  }
  return cache.masks;
}

void OtherMatchFinder::Find(CandidateList& out, std::string_view typed,
                            const CompletionSources& sources,
                            const std::vector<std::string>& pluginStrings,
                            const TSettingsType& type, Platform& platform,
                            const UseCounts::Ranking* use) {
  const WordMatcher matcher(platform, typed, type.Case);
  if (matcher.empty()) return;
  const PrefixMatcher prefix(platform, typed, typed.size(), type.Case);
  found_.clear();
  std::uint32_t order = 0;
  const auto consider = [&](std::string_view text, Source source, std::size_t index) {
    // Prefix matches are listed as such.
    if (text.empty() || prefix.Matches(text)) return;
    const MatchScore score = matcher.Match(text);
    if (score.kind == MatchKind::None) return;
    found_.push_back({score, use ? use->Of(text) : LineUse{},
                      static_cast<std::uint32_t>(text.size()), order, source,
                      static_cast<std::uint32_t>(index)});
  };
  const auto strings = [&](const std::vector<std::string>& list, Source source) {
    for (std::size_t i = 0; i < list.size(); ++i, ++order) {
      if (matcher.MayMatch(MaskOfText(platform, list[i]))) consider(list[i], source, i);
    }
  };

  if (type.Internal && sources.internalCommands) strings(*sources.internalCommands, kInternal);
  if (type.Alias && sources.aliases) {
    const LineList& lines = sources.aliases->lines;
    const std::vector<std::uint64_t>& masks =
        MasksOf(aliasMasks_, lines, LinePart::BeforeBar, platform);
    for (std::size_t i = 0; i < lines.size(); ++i, ++order) {
      if (matcher.MayMatch(masks[i])) consider(AliasNameView(lines[i]), kAlias, i);
    }
  }
  if (type.SysAlias && sources.systemAliases) {
    strings(sources.systemAliases->Names(), kSystemAlias);
  }
  if (type.Plugins) strings(pluginStrings, kPlugin);
  if (type.History && sources.history) {
    const LineList& history = *sources.history;
    const std::vector<std::uint64_t>& masks =
        MasksOf(historyMasks_, history, LinePart::Whole, platform);
    for (std::size_t i = history.size(); i-- > 0; ++order) {
      if (matcher.MayMatch(masks[i])) consider(history[i], kHistory, i);
    }
  }

  const auto better = [](const Found& a, const Found& b) {
    return std::tuple(a.score.kind, -a.use.typed, -a.use.overall, a.score.detail, a.length,
                      a.order) < std::tuple(b.score.kind, -b.use.typed, -b.use.overall,
                                            b.score.detail, b.length, b.order);
  };
  // Equal texts from several sources are listed once: room for them is kept.
  const std::size_t keep = std::min(found_.size(), 2 * kMaxMatches);
  std::partial_sort(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(keep),
                    found_.end(), better);

  std::unordered_set<std::string_view> listed;
  std::string spaced;
  std::size_t added = 0;
  for (std::size_t f = 0; f < keep && added < kMaxMatches; ++f) {
    const Found& m = found_[f];
    std::string_view text;
    switch (m.source) {
      case kInternal:
        text = (*sources.internalCommands)[m.index];
        break;
      case kAlias:
        text = AliasNameView(sources.aliases->lines[m.index]);
        break;
      case kSystemAlias:
        text = sources.systemAliases->Names()[m.index];
        break;
      case kPlugin:
        text = pluginStrings[m.index];
        break;
      default:
        text = (*sources.history)[m.index];
        break;
    }
    if (!listed.insert(text).second) continue;
    ++added;
    if (m.source == kAlias && type.Space) {
      spaced.assign(text);
      spaced += ' ';
      out.AddText(spaced);
    } else if (m.source == kAlias) {
      out.AddLine(sources.aliases->lines, m.index, LinePart::BeforeBar);
    } else if (m.source == kHistory) {
      out.AddLine(*sources.history, m.index, LinePart::Whole);
    } else {
      out.AddText(text);
    }
  }
}

void RankPrefixMatches(CandidateList& items, std::string_view typed, bool caseSensitive,
                       Platform& platform, const UseCounts::Ranking& use) {
  if (typed.empty()) return;
  const TextMatcher exact(platform, typed, caseSensitive);
  items.Promote([&](std::string_view text) -> std::optional<std::tuple<bool, double, double>> {
    std::string_view name = text;
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const bool isExact = exact.Matches(text) || exact.Matches(name);
    const LineUse u = use.Of(text);
    if (!isExact && u.typed == 0 && u.overall == 0) return std::nullopt;
    return std::tuple(!isExact, -u.typed, -u.overall);
  });
}

}  // namespace kvx
