// Completion candidates that refer to the lines they come from instead of copying them: a pass
// over 100,000 aliases and history entries writes 100,000 references of 20 bytes, not 100,000
// texts. Texts made for the list itself (plug-in strings, folder entries, names followed by a
// blank) are kept by the list. A source line that changed after it was added (a reload, a move, a
// removal) reads as gone: its place, its text's address and its length must all be as they were,
// so nothing ever reads a text that is no longer there. A line list whose revision is the one it
// had is known to hold its lines as they were, without a look at them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LineList.h"

namespace kvx {

class CandidateList {
 public:
  CandidateList() = default;
  CandidateList(std::initializer_list<std::string_view> texts);
  explicit CandidateList(const std::vector<std::string>& texts);

  std::size_t size() const { return refs_.size(); }
  bool empty() const { return refs_.empty(); }
  // The text of candidate i, or nothing when its source line has changed since it was added.
  std::optional<std::string_view> At(std::size_t i) const;
  // Every text still there, in order.
  std::vector<std::string> Texts() const;

  // Empties the list; the storage stays for the next pass.
  void Clear();
  // Room for so many candidates, so a long list is not moved as it grows.
  void Reserve(std::size_t count) { refs_.reserve(count); }
  void Truncate(std::size_t count);
  // The first `length` characters of source[index], referred to.
  [[gnu::always_inline]] void AddLine(const std::vector<std::string>& source, std::size_t index,
                                      std::size_t length) {
    Refer(SlotOf(Source{Tagged(&source, false), 0}), source[index], index, length);
  }
  [[gnu::always_inline]] void AddLine(const LineList& source, std::size_t index,
                                      std::size_t length) {
    Refer(SlotOf(Source{Tagged(&source, true), source.Revision()}), source[index], index, length);
  }
  // Copies every text still referred to into the list, so the sources may change under it.
  void Pin();
  // A text that lives nowhere else, copied into the list.
  void AddText(std::string_view text);
  // Appends, in order, the candidates [from, to) of another list that are still there and whose
  // first min(n, length) characters `keep` accepts. Each source is looked at once, not once a
  // candidate: narrowing 100,000 candidates is one walk over their references.
  template <class Keep>
  void AddMatching(const CandidateList& other, std::size_t from, std::size_t to, std::size_t n,
                   Keep keep) {
    std::uint8_t mapped[kMaxSources + 1];
    bool unchanged[kMaxSources + 1];
    for (std::size_t s = 0; s < other.sources_.size(); ++s) {
      mapped[s + 1] = SlotOf(other.sources_[s]);
      unchanged[s + 1] = other.Unchanged(other.sources_[s]);
    }
    for (std::size_t i = from; i < to; ++i) {
      const Ref& r = other.refs_[i];
      const std::size_t length = std::min<std::size_t>(n, r.length);
      if (!r.slot) {
        const std::string_view text(other.own_.data() + r.index, r.length);
        if (keep(text.substr(0, length))) AddText(text);
        continue;
      }
      if (!unchanged[r.slot] && !other.StillThere(r)) continue;
      const std::string_view head = length <= sizeof r.start ? std::string_view(r.start, length)
                                                             : other.LineNow(r).substr(0, length);
      if (!keep(head)) continue;
      if (mapped[r.slot]) {
        refs_.push_back(r);
        refs_.back().slot = mapped[r.slot];
      } else {
        AddText(other.LineNow(r).substr(0, r.length));
      }
    }
  }
  // Keeps, in order, the candidates still there for which keep(text) holds.
  template <class Keep>
  void KeepIf(Keep keep) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < refs_.size(); ++i) {
      const std::optional<std::string_view> text = At(i);
      if (text && keep(*text)) refs_[next++] = refs_[i];
    }
    refs_.resize(next);
  }

 private:
  // A source list's address, its lowest bit set for a LineList: both are aligned to more than
  // one byte.
  static std::uintptr_t Tagged(const void* list, bool lineList) {
    return reinterpret_cast<std::uintptr_t>(list) | (lineList ? 1u : 0u);
  }
  // A source, and a line list's revision when its lines were added.
  struct Source {
    std::uintptr_t list;
    std::uint64_t revision;
    friend bool operator==(const Source&, const Source&) = default;
  };
  // Twenty bytes, without a pointer: a pass over 100,000 candidates writes 2 MB of them, where
  // 32 bytes each made it half again as slow on a machine with 2 MiB of cache a core.
  struct Ref {
    std::uint32_t index;  // place in the source, or offset in `own_`
    std::uint32_t length;
    std::uint32_t lineSize;  // the source line's whole length when added
    std::uint32_t address;   // the low half of its text's address then: with the place and the
                             // length, another text there is told apart
    std::uint8_t slot;       // 0: the text is the list's own; else sources_[slot - 1]
    char start[3];           // the text's first characters (a source line's only)
  };
  static_assert(sizeof(Ref) == 20);
  static constexpr std::size_t kMaxSources = 255;

  // The slot of the source, 0 when the list holds as many as it can.
  [[gnu::always_inline]] std::uint8_t SlotOf(const Source& source) {
    if (lastSlot_ && sources_[lastSlot_ - 1] == source) return lastSlot_;
    return NewSlot(source);
  }
  [[gnu::noinline]] std::uint8_t NewSlot(const Source& source);
  [[gnu::always_inline]] void Refer(std::uint8_t slot, std::string_view line, std::size_t index,
                                    std::size_t length) {
    if (!slot) {
      AddText(line.substr(0, length));
      return;
    }
    Ref& r = refs_.emplace_back(Ref{static_cast<std::uint32_t>(index),
                                    static_cast<std::uint32_t>(length),
                                    static_cast<std::uint32_t>(line.size()),
                                    Low(line.data()),
                                    slot,
                                    {}});
    // A fixed-size copy where the line allows one: no library call per candidate.
    if (length >= sizeof r.start) {
      std::memcpy(r.start, line.data(), sizeof r.start);
    } else {
      for (std::size_t i = 0; i < length; ++i) r.start[i] = line[i];
    }
  }
  // The source list a tagged address names: a line list, or else a list of strings.
  static const LineList* LinesOf(std::uintptr_t list) {
    return (list & 1) ? reinterpret_cast<const LineList*>(list & ~std::uintptr_t{1}) : nullptr;
  }
  static const std::vector<std::string>& StringsOf(std::uintptr_t list) {
    return *reinterpret_cast<const std::vector<std::string>*>(list);
  }
  // The source's line at the candidate's place; only for a place the source still has.
  std::string_view LineNow(const Ref& r) const {
    const std::uintptr_t list = sources_[r.slot - 1].list;
    if (const LineList* lines = LinesOf(list)) return (*lines)[r.index];
    return StringsOf(list)[r.index];
  }
  static std::uint32_t Low(const char* text) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text));
  }
  // Whether the source is known to hold its lines as they were: a line list of the same revision.
  static bool Unchanged(const Source& was) {
    const LineList* lines = LinesOf(was.list);
    return lines && lines->Revision() == was.revision;
  }
  bool StillThere(const Ref& r) const {
    const Source& was = sources_[r.slot - 1];
    if (Unchanged(was)) return true;
    const LineList* lines = LinesOf(was.list);
    if (r.index >= (lines ? lines->size() : StringsOf(was.list).size())) return false;
    // Anything else (a reload, a move, an erase) and the old text may be freed, or the place
    // may hold another line now.
    const std::string_view line = LineNow(r);
    return Low(line.data()) == r.address && line.size() == r.lineSize;
  }

  std::vector<Ref> refs_;
  std::string own_;
  std::vector<Source> sources_;
  std::uint8_t lastSlot_ = 0;
};

}  // namespace kvx
