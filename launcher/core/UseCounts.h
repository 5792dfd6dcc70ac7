// How often and how lately each line was run, overall and after each text typed before it was
// chosen, kept in the use count file: the ranking of EasyType's lists puts what is used first.
// Uses fade by half every two weeks. Each line of the file is one count:
//   <uses in thousandths> TAB <seconds since 1970 when counted> TAB <typed text> TAB <line>
// with an empty typed text for the line's overall count. The file is a line list as the history
// is: read whole, written whole through a temporary file, another program's edit kept.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/LineFile.h"
#include "base/LineList.h"

namespace kvx {

class Platform;

// What the counts say of one line at one moment.
struct LineUse {
  double typed = 0;    // after the text typed now
  double overall = 0;  // after any text
  friend auto operator<=>(const LineUse&, const LineUse&) = default;
};

class UseCounts {
 public:
  // The file keeps no more counts than this; the weakest go first.
  static constexpr std::size_t kMaxCounts = 2000;
  // A use counts half after this many seconds.
  static constexpr std::int64_t kHalfLife = 14 * 24 * 60 * 60;

  LineList entries;

  // Replaces the counts with the file's, on which the uses not yet written are counted again; a
  // missing file holds none and is not made until there is a use to write.
  bool Load(Platform& platform, const std::string& path);
  // A file another program changed meanwhile is read first, and the uses counted here since are
  // counted again on it.
  bool Save(Platform& platform, const std::string& path);
  bool SavePending() const { return file_.Pending(); }

  // `line` ran after `typed` was typed (nothing typed, or the whole line typed, counts only
  // overall). The typed text is taken as TypedKey makes it.
  void Record(Platform& platform, std::string_view typed, std::string_view line, std::int64_t now);
  // Every count goes ("Clear history").
  void Clear();

  // The counts for ranking the candidates of one typed text at `now`, looked up by a
  // candidate's text (a blank after it is no part of it). Valid until the counts next change.
  // Uses fade alike, so the order they give is the same whatever `now`.
  class Ranking {
   public:
    LineUse Of(std::string_view candidate) const;
    bool empty() const { return overall_.empty(); }

   private:
    friend class UseCounts;
    std::unordered_map<std::string_view, double> overall_, typed_;
    // Lengths of the lines counted (255 and more in the last bit): most candidates are answered
    // by their length alone.
    std::bitset<256> lengths_;
  };
  const Ranking& RankingFor(Platform& platform, std::string_view typed, std::int64_t now) const;

  // The key a typed text is counted under: the locale's lower case, as case-free matching
  // compares.
  static std::string TypedKey(Platform& platform, std::string_view typed);

 private:
  LineFile file_{"use count file", true};
  // The counts read for ranking while the entries stay as they were, and the last ranking made
  // from them, while the typed text stays too.
  struct Read {
    std::string_view typed, line;
    double uses;
  };
  mutable std::vector<Read> read_;
  mutable std::uint64_t readRevision_ = 0;
  mutable bool readValid_ = false;
  mutable Ranking ranking_;
  mutable std::string rankingTyped_;
  mutable bool rankingValid_ = false;
};

}  // namespace kvx
