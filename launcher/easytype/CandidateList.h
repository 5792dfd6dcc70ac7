// Completion candidates that refer to the lines they come from instead of copying them: a pass
// over 100,000 aliases and history entries writes 100,000 small references, not 100,000 texts.
// Texts made for the list itself (plug-in strings, folder entries, names followed by a blank)
// are kept by the list. A source line that changed after it was added (a reload, a move, a
// removal) reads as gone: its place, its text's address and its length must all be as they were,
// so nothing ever reads a text that is no longer there.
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
    Refer(Tagged(&source, false), source[index], index, length);
  }
  [[gnu::always_inline]] void AddLine(const LineList& source, std::size_t index,
                                      std::size_t length) {
    Refer(Tagged(&source, true), source[index], index, length);
  }
  // The first min(n, its length) characters of candidate i, or nothing when its source line has
  // changed since it was added. Short heads are read from the list itself: a walk over many
  // candidates for a short head does not visit each line's text.
  std::optional<std::string_view> Head(std::size_t i, std::size_t n) const {
    const Ref& r = refs_[i];
    const std::size_t length = std::min<std::size_t>(n, r.length);
    if (!r.source) return std::string_view(own_.data() + r.index, length);
    if (!StillThere(r)) return std::nullopt;
    return std::string_view(length <= sizeof r.start ? r.start : r.data, length);
  }
  // Copies every text still referred to into the list, so the sources may change under it.
  void Pin();
  // A text that lives nowhere else, copied into the list.
  void AddText(std::string_view text);
  // Candidate i of another list: the same line referred to, an own text copied.
  void AddFrom(const CandidateList& other, std::size_t i) {
    const Ref& r = other.refs_[i];
    if (r.source) {
      refs_.push_back(r);
    } else {
      AddText(std::string_view(other.own_.data() + r.index, r.length));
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
  // one byte, and the tag keeps a candidate as small as it was with one kind of source.
  static std::uintptr_t Tagged(const void* list, bool lineList) {
    return reinterpret_cast<std::uintptr_t>(list) | (lineList ? 1u : 0u);
  }
  struct Ref {
    std::uintptr_t source;  // 0: the text is the list's own
    const char* data;       // the source line's text when added
    std::uint32_t index;    // position in the source, or offset in `own_`
    std::uint32_t length;
    std::uint32_t lineSize;  // the source line's whole length when added
    char start[4];           // the text's first characters (a source line's only)
  };
  [[gnu::always_inline]] void Refer(std::uintptr_t source, std::string_view line, std::size_t index,
                                    std::size_t length) {
    Ref& r = refs_.emplace_back(Ref{source,
                                    line.data(),
                                    static_cast<std::uint32_t>(index),
                                    static_cast<std::uint32_t>(length),
                                    static_cast<std::uint32_t>(line.size()),
                                    {}});
    // A fixed-size copy where the line allows one: no library call per candidate.
    if (length >= sizeof r.start) {
      std::memcpy(r.start, line.data(), sizeof r.start);
    } else {
      for (std::size_t i = 0; i < length; ++i) r.start[i] = line[i];
    }
  }
  // The source's line at the candidate's place now, or nothing when there is none.
  static std::optional<std::string_view> LineNow(const Ref& r) {
    if (r.source & 1) {
      const auto& list = *reinterpret_cast<const LineList*>(r.source & ~std::uintptr_t{1});
      if (r.index >= list.size()) return std::nullopt;
      return list[r.index];
    }
    const auto& list = *reinterpret_cast<const std::vector<std::string>*>(r.source);
    if (r.index >= list.size()) return std::nullopt;
    return std::string_view(list[r.index]);
  }
  bool StillThere(const Ref& r) const {
    // The line must still be the one that was added: same place, same text, same length.
    // Anything else (a reload, a move, an erase) and the old text may be freed, or the place
    // may hold another line now.
    const std::optional<std::string_view> line = LineNow(r);
    return line && line->data() == r.data && line->size() == r.lineSize;
  }

  std::vector<Ref> refs_;
  std::string own_;
};

}  // namespace kvx
