// Completion candidates that refer to the lines they come from instead of copying them, by their
// places in runs: the candidates of consecutive lines of one list are one run of a few bytes, so
// a pass over 100,000 aliases that all match holds one run, not 100,000 references. Texts made
// for the list itself (plug-in strings, folder entries, names followed by a blank, the lines of
// short string lists) are kept by the list. A line list's line is followed through the edits
// made since it was added (LineList::PlaceNow); one that has gone (removed, replaced, or the
// whole list read again) reads as gone, so nothing ever reads a text that is no longer there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/LineList.h"

namespace kvx {

// What of a source line a candidate is: the whole line, or its part before the first bar (an
// alias's name; empty when the line has no bar).
enum class LinePart : std::uint8_t { Whole, BeforeBar };
std::string_view LinePartOf(std::string_view line, LinePart part);

class CandidateList {
 public:
  CandidateList() = default;
  CandidateList(std::initializer_list<std::string_view> texts);
  explicit CandidateList(const std::vector<std::string>& texts);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The text of candidate i, or nothing when its source line has gone since it was added.
  std::optional<std::string_view> At(std::size_t i) const;
  // Every text still there, in order.
  std::vector<std::string> Texts() const;

  // Empties the list; the storage stays for the next pass.
  void Clear();
  // The part of line `place` of `source`, referred to. A line taken BeforeBar holds a bar.
  [[gnu::always_inline]] void AddLine(const LineList& source, std::size_t place, LinePart part) {
    if (!runs_.empty() && &source == lastList_ && source.Revision() == lastRevision_) {
      Run& last = runs_.back();
      if (last.source == lastSource_ && last.part == part && Extends(last, place)) {
        ++size_;
        return;
      }
    }
    AddRun(source, place, part);
  }
  // The first `length` characters of source[place], copied: such lists are short.
  void AddLine(const std::vector<std::string>& source, std::size_t place, std::size_t length) {
    AddText(std::string_view(source[place]).substr(0, length));
  }
  // Copies every text still referred to into the list, so the sources may change under it.
  void Pin();
  // A text that lives nowhere else, copied into the list.
  void AddText(std::string_view text);
  // Appends, in order, the candidates [from, to) of another list that are still there and whose
  // first min(n, length) characters `keep` accepts: keep(head), or, told where a candidate comes
  // from, keep(head, source list or nullptr, place, part).
  template <class Keep>
  void AddMatching(const CandidateList& other, std::size_t from, std::size_t to, std::size_t n,
                   Keep keep) {
    if (from >= to) return;
    for (std::size_t r = other.RunOf(from), i = from; i < to; ++r) {
      const Run& run = other.runs_[r];
      const std::size_t end = std::min(other.RunEnd(r), to);
      const Source* source = run.source ? &other.sources_[run.source - 1] : nullptr;
      if (!source || source->list->Revision() != source->revision) {
        // Own texts, and lines followed through the edits since: one at a time.
        other.Walk(i, end, [&](const Item& item) {
          if (!Kept(keep, item, n)) return;
          if (item.source) {
            AddLine(*item.source, item.place, item.part);
          } else {
            AddText(item.line);
          }
        });
        i = end;
        continue;
      }
      // The lines of an unchanged list, in the run's order, straight from the list: narrowing
      // 100,000 candidates is one walk over their lines' heads.
      const LineList& lines = *source->list;
      constexpr std::size_t kAhead = 8;
      for (std::size_t place = Place(run, i); i < end; ++i) {
        if (i + kAhead < end) __builtin_prefetch(lines[Place(run, i + kAhead)].data());
        if (Kept(keep, Item{lines[place], &lines, place, run.part}, n)) {
          AddLine(lines, place, run.part);
        }
        place += static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run.step));
      }
    }
  }
  // Puts first the candidates still there for which rank(text) gives a key, in the order of
  // their keys (equal keys keep the list's order); the others follow in the list's order.
  template <class Rank>
  void Promote(Rank rank) {
    using Key = typename decltype(rank(std::string_view()))::value_type;
    struct Ranked {
      Key key;
      std::size_t at;
      Item item;
    };
    std::vector<Ranked> first;
    std::size_t k = 0;
    Walk(0, size_, [&](const Item& item) {
      if (auto key = rank(item.Text())) first.push_back({std::move(*key), k, item});
      ++k;
    });
    if (first.empty()) return;
    std::stable_sort(first.begin(), first.end(),
                     [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
    std::vector<bool> moved(k, false);
    for (const Ranked& f : first) moved[f.at] = true;
    CandidateList ranked;
    const auto add = [&ranked](const Item& item) {
      if (item.source) {
        ranked.AddLine(*item.source, item.place, item.part);
      } else {
        ranked.AddText(item.line);
      }
    };
    for (const Ranked& f : first) add(f.item);
    k = 0;
    Walk(0, size_, [&](const Item& item) {
      if (!moved[k++]) add(item);
    });
    *this = std::move(ranked);
  }
  // Keeps, in order, the candidates still there for which keep(text) holds.
  template <class Keep>
  void KeepIf(Keep keep) {
    CandidateList kept;
    kept.AddMatching(*this, 0, size_, static_cast<std::size_t>(-1), keep);
    *this = std::move(kept);
  }

 private:
  // Consecutive candidates of one kind: the list's own texts, or lines of one source at places
  // one apart (up or down: the history is offered newest first).
  struct Run {
    std::uint32_t start;   // the position of its first candidate in the list
    std::uint32_t first;   // its first line's place in the source, or its first own text
    std::uint32_t source;  // 0: own texts; else sources_[source - 1]
    std::int8_t step;      // +1 or -1 between the places of consecutive candidates
    LinePart part;
  };
  // A line list, and its revision when its lines were added.
  struct Source {
    const LineList* list;
    std::uint64_t revision;
  };
  // A candidate as a walk meets it: an own text, or a source line and where it stands now.
  struct Item {
    std::string_view line;
    const LineList* source;  // nullptr: an own text
    std::size_t place;
    LinePart part;

    std::string_view Text() const { return source ? LinePartOf(line, part) : line; }
    // A source line's first min(n, length) bytes, looking at no more of the line than it needs:
    // the bar that ends a name lies beyond the first n bytes when none of them is one. An own
    // text whole: they are short, and one of a character that lowers to fewer bytes needs more.
    std::string_view Head(std::size_t n) const {
      if (!source) return line;
      const std::size_t m = std::min(n, line.size());
      if (part == LinePart::Whole) return line.substr(0, m);
      std::size_t k = 0;
      while (k < m && line[k] != '|') ++k;
      return line.substr(0, k);
    }
  };

  template <class Keep>
  [[gnu::always_inline]] static bool Kept(Keep& keep, const Item& item, std::size_t n) {
    if constexpr (std::is_invocable_v<Keep&, std::string_view, const LineList*, std::size_t,
                                      LinePart>) {
      return keep(item.Head(n), item.source, item.place, item.part);
    } else {
      return keep(item.Head(n));
    }
  }

  std::string_view OwnText(std::size_t k) const {
    const std::uint32_t begin = k == 0 ? 0 : ownEnds_[k - 1];
    return std::string_view(own_.data() + begin, ownEnds_[k] - begin);
  }
  // Where candidate i of the source run `run` stood when it was added.
  static std::size_t Place(const Run& run, std::size_t i) {
    const auto offset = static_cast<std::ptrdiff_t>(i - run.start) * run.step;
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run.first) + offset);
  }
  // Whether the next candidate at `place` continues the last run; a run of one candidate takes
  // either direction.
  [[gnu::always_inline]] bool Extends(Run& last, std::size_t place) const {
    const std::size_t next = Place(last, size_ - 1);
    if (place == next + static_cast<std::size_t>(static_cast<std::ptrdiff_t>(last.step))) {
      return true;
    }
    if (size_ - last.start == 1 && place + 1 == last.first) {
      last.step = -1;
      return true;
    }
    return false;
  }
  std::size_t RunEnd(std::size_t r) const {
    return r + 1 < runs_.size() ? runs_[r + 1].start : size_;
  }
  [[gnu::noinline]] void AddRun(const LineList& source, std::size_t place, LinePart part);
  // Calls visit(Item) for each candidate of [from, to) still there, in order.
  template <class Visit>
  void Walk(std::size_t from, std::size_t to, Visit visit) const {
    if (from >= to) return;
    std::size_t r = RunOf(from);
    for (std::size_t i = from; i < to; ++r) {
      const Run& run = runs_[r];
      const std::size_t end = std::min(RunEnd(r), to);
      if (run.source == 0) {
        for (; i < end; ++i) {
          visit(Item{OwnText(run.first + (i - run.start)), nullptr, 0, run.part});
        }
        continue;
      }
      const Source& source = sources_[run.source - 1];
      const LineList& lines = *source.list;
      if (lines.Revision() == source.revision) {
        // The lines are read in the run's order: asking for a few ahead hides most of the wait.
        constexpr std::size_t kAhead = 8;
        for (std::size_t place = Place(run, i); i < end; ++i) {
          if (i + kAhead < end) __builtin_prefetch(lines[Place(run, i + kAhead)].data());
          visit(Item{lines[place], &lines, place, run.part});
          place += static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run.step));
        }
        continue;
      }
      for (; i < end; ++i) {
        if (const std::optional<std::size_t> now = lines.PlaceNow(source.revision, Place(run, i))) {
          visit(Item{lines[*now], &lines, *now, run.part});
        }
      }
    }
  }
  std::size_t RunOf(std::size_t i) const {
    const auto it =
        std::upper_bound(runs_.begin(), runs_.end(), i,
                         [](std::size_t pos, const Run& run) { return pos < run.start; });
    return static_cast<std::size_t>(it - runs_.begin()) - 1;
  }

  std::vector<Run> runs_;
  std::vector<Source> sources_;
  // The source of the last line added, asked first.
  const LineList* lastList_ = nullptr;
  std::uint64_t lastRevision_ = 0;
  std::uint32_t lastSource_ = 0;
  std::string own_;
  std::vector<std::uint32_t> ownEnds_;  // where each own text ends in `own_`
  std::size_t size_ = 0;
};

}  // namespace kvx
