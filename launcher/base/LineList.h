// The lines of a data file in memory, kept as the file's own text: one buffer, read in one go, and
// the place and length of each line in it. A list of 100,000 lines is then two blocks of memory,
// not 100,000, and walking it reads the text in the order the file has it.
//
// Lines are handed out as views. A view stays valid, and its text unchanged, for as long as the
// list keeps the lines it was taken from: a line added or replaced goes to blocks of its own that
// are never moved, and a reorder or an erase moves only places and lengths. Only replacing the
// whole list (a new text, an assignment, clear, Rejoin) lets go of the old text.
//
// A place taken at one revision can be followed to where its line stands now through the last
// edits, which the list remembers: what refers to lines by their places (completion candidates)
// needs no copy of them, nor of their addresses, to survive a line added or removed elsewhere.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class LineList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const std::string_view;

    const_iterator() = default;
    const_iterator(const LineList* list, std::size_t i) : list_(list), i_(i) {}

    const std::string_view operator*() const { return (*list_)[i_]; }
    const std::string_view operator[](difference_type n) const {
      return (*list_)[i_ + static_cast<std::size_t>(n)];
    }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) { return {list_, i_++}; }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator operator--(int) { return {list_, i_--}; }
    const_iterator& operator+=(difference_type n) {
      i_ += static_cast<std::size_t>(n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      i_ -= static_cast<std::size_t>(n);
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.i_ == b.i_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.i_ <=> b.i_;
    }

   private:
    const LineList* list_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = std::size_t;

  LineList() = default;
  LineList(std::initializer_list<std::string_view> lines);
  explicit LineList(const std::vector<std::string>& lines);
  // A copy holds its lines in one text of its own.
  LineList(const LineList& other);
  LineList(LineList&& other) noexcept;
  LineList& operator=(const LineList& other);
  LineList& operator=(LineList&& other) noexcept;
  LineList& operator=(std::initializer_list<std::string_view> lines);
  LineList& operator=(const std::vector<std::string>& lines);

  // Replaces the list with the lines of a file's text, which the list keeps as its buffer. Lines
  // end as SplitLines ends them.
  void AssignText(std::string&& text);
  // The lines joined as JoinLines joins them: each followed by CR LF.
  std::string Joined() const;
  // The same text, kept by the list as its buffer in place of the old text and every added line:
  // the list holds what a read of a file with this text gives, and no more. Gives the text, valid
  // until the list next changes. A list that already holds just that (the history's, read from
  // its file and not changed since) is no change: it keeps its text and revision.
  std::string_view Rejoin();

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  // Const, so that assigning to a line does not compile: Replace does that.
  const std::string_view operator[](std::size_t i) const { return At(spans_[i]); }
  const std::string_view front() const { return (*this)[0]; }
  const std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  // Copies of the lines, for a working copy that edits them.
  std::vector<std::string> Strings() const;

  void push_back(std::string_view line) { Insert(size(), line); }
  void Insert(std::size_t at, std::string_view line);
  void Replace(std::size_t i, std::string_view line);
  void Erase(std::size_t i);
  // Removes every line for which remove(line) holds; gives how many went.
  template <class Remove>
  std::size_t EraseIf(Remove remove) {
    std::vector<std::size_t> gone;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
      if (remove(At(spans_[i]))) {
        gone.push_back(i);
      } else {
        spans_[kept++] = spans_[i];
      }
    }
    if (gone.empty()) return 0;
    spans_.resize(kept);
    const std::size_t count = gone.size();
    ErasedMany(std::move(gone));
    return count;
  }
  // Line i goes first, the lines before it one place down.
  void MoveToTop(std::size_t i);
  // Equal lines keep their order.
  template <class Less>
  void StableSort(Less less) {
    const auto byLine = [&](const Span& a, const Span& b) { return less(At(a), At(b)); };
    // A sorted list (every save of a sorted alias file sorts it) is left as it is, revision too.
    if (std::is_sorted(spans_.begin(), spans_.end(), byLine)) return;
    std::stable_sort(spans_.begin(), spans_.end(), byLine);
    AllNew();
  }
  void clear();

  // A number that changes with every change of the list, and that no other list has had: equal
  // numbers mean the same lines at the same places and addresses. What leaves every line as it
  // was (a line replaced by itself, the same lines assigned, a sort of sorted lines) is no
  // change: it keeps the number, the views and the text.
  std::uint64_t Revision() const { return revision_; }
  // Where the line that stood at `place` when the list had `revision` stands now; nothing when
  // it has gone (erased, replaced, or the whole list assigned, read, sorted or cleared since), or
  // when more edits were made since than the list remembers.
  std::optional<std::size_t> PlaceNow(std::uint64_t revision, std::size_t place) const;

  friend bool operator==(const LineList& a, const LineList& b);
  friend bool operator==(const LineList& a, const std::vector<std::string>& b);

 private:
  // A line of the text by its offset and length, five bytes a line: a length of kLong or more is
  // kLong, and the end of such a line is the first CR or LF after its first kLong characters, or
  // the end of the text. With kFar added to the offset, an entry of far_ by its index: a line in
  // an added block, or one that the numbers cannot place.
  struct [[gnu::packed]] Span {
    std::uint32_t offset;
    std::uint8_t length;
  };
  static_assert(sizeof(Span) == 5);
  static constexpr std::uint32_t kFar = 0x80000000;
  static constexpr std::uint8_t kLong = 0xFF;
  // Added lines share blocks of this size; one longer than a quarter of a block has its own.
  static constexpr std::size_t kBlockSize = 4096;

  std::string_view At(Span s) const {
    if (s.offset < kFar) [[likely]] {
      const char* const line = text_.data() + s.offset;
      if (s.length < kLong) [[likely]]
        return std::string_view(line, s.length);
      return std::string_view(line, LongLength(line));
    }
    return far_[s.offset - kFar];
  }
  std::size_t LongLength(const char* line) const;
  // A new text and its spans, made whole before they replace the list's.
  struct Built;
  template <class Lines>
  void Assign(const Lines& lines);
  template <class Lines>
  bool Holds(const Lines& lines) const;
  void Commit(Built&& built);
  void Take(LineList& other) noexcept;
  // The line copied into the added blocks, and its span.
  Span Added(std::string_view line);
  void DropAdded() noexcept;
  // The text holds the lines in order, each followed by CR LF and nothing else, and no line is
  // kept elsewhere.
  bool IsJoinedText() const;

  // An edit that moved or removed lines by their places, remembered with the revision it was
  // made on; Rejoined moved none.
  struct Edit {
    enum Kind : std::uint8_t { Inserted, Erased, Replaced, MovedToTop, ErasedMany, Rejoined };
    Kind kind;
    std::uint64_t before;
    std::size_t at = 0;
    std::vector<std::size_t> places;  // ErasedMany's, ascending
  };
  static constexpr std::size_t kEditsKept = 16;
  void Edited(Edit::Kind kind, std::size_t at);
  void Remember(Edit::Kind kind, std::uint64_t before, std::size_t at);
  void ErasedMany(std::vector<std::size_t> places);
  // Every line is new: no earlier place leads to one of them.
  void AllNew();

  std::string text_;
  std::vector<Span> spans_;
  std::vector<std::string_view> far_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockFree_ = 0;  // room left in the last shared block
  char* blockNext_ = nullptr;  // where the next line goes in it
  std::uint64_t revision_ = NewRevision();
  std::vector<Edit> edits_;  // the last few, oldest first

  static std::uint64_t NewRevision();
};

}  // namespace kvx
