#include "base/LineList.h"

#include <atomic>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/TextLines.h"

namespace kvx {

struct LineList::Built {
  // The line at `offset` of `text`, whose storage must not move any more: `text` has reached its
  // full size, or was reserved for it.
  [[gnu::always_inline]] void Add(std::size_t offset, std::size_t length) {
    // Past 2 GiB a line cannot be placed by its offset, and a long line whose end is not where
    // its text says (it holds a break, or another line follows it at once): either is kept by
    // its address instead.
    if (offset < kFar && (length < kLong || EndsAtABreak(offset, length))) [[likely]] {
      spans.push_back({static_cast<std::uint32_t>(offset),
                       static_cast<std::uint8_t>(std::min<std::size_t>(length, kLong))});
    } else {
      spans.push_back({static_cast<std::uint32_t>(kFar + far.size()), 0});
      far.emplace_back(text.data() + offset, length);
    }
  }
  bool EndsAtABreak(std::size_t offset, std::size_t length) const {
    const std::size_t end = offset + length;
    if (end < text.size() && text[end] != '\r' && text[end] != '\n') return false;
    return text.find_first_of("\r\n", offset + kLong) >= end;
  }

  std::string text;
  std::vector<Span> spans;
  std::vector<std::string_view> far;
};

std::size_t LineList::LongLength(const char* line) const {
  const char* const end = text_.data() + text_.size();
  const char* p = line + kLong;
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return static_cast<std::size_t>(p - line);
}

std::uint64_t LineList::NewRevision() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

LineList::LineList(std::initializer_list<std::string_view> lines) {
  Assign(lines);
}

LineList::LineList(const std::vector<std::string>& lines) {
  Assign(lines);
}

LineList::LineList(const LineList& other) {
  Assign(other);
}

LineList::LineList(LineList&& other) noexcept {
  Take(other);
}

LineList& LineList::operator=(const LineList& other) {
  if (this != &other) Assign(other);
  return *this;
}

LineList& LineList::operator=(LineList&& other) noexcept {
  if (this != &other) Take(other);
  return *this;
}

LineList& LineList::operator=(std::initializer_list<std::string_view> lines) {
  Assign(lines);
  return *this;
}

LineList& LineList::operator=(const std::vector<std::string>& lines) {
  Assign(lines);
  return *this;
}

template <class Lines>
bool LineList::Holds(const Lines& lines) const {
  if (std::size(lines) != size()) return false;
  std::size_t i = 0;
  for (const auto& line : lines) {
    if (std::string_view(line) != At(spans_[i++])) return false;
  }
  return true;
}

template <class Lines>
void LineList::Assign(const Lines& lines) {
  // The editor stores its copy back on every OK: the same lines are no change to save or reread.
  if (Holds(lines)) return;
  // The new text is made whole before the old one goes: the lines may be views into it.
  Built b;
  std::size_t total = 0, count = 0;
  for (const auto& line : lines) {
    total += std::string_view(line).size();
    ++count;
  }
  b.text.reserve(total);
  b.spans.reserve(count);
  for (const auto& line : lines) b.text.append(std::string_view(line));
  // Placed once the text is whole: whether a long line ends where its text says depends on what
  // follows it.
  std::size_t offset = 0;
  for (const auto& line : lines) {
    const std::size_t length = std::string_view(line).size();
    b.Add(offset, length);
    offset += length;
  }
  Commit(std::move(b));
}

namespace {

// ForEachLine's lines, found in one pass over the text that looks for both breaks at once, 64
// bytes at a time where the processor has the instructions for it: each block gives one mask of
// the bytes that end a line (a CR, or an LF that does not follow one), so the walk stops once a
// line and not once a break, and its branches follow the lines, not the bytes. `line` gets each
// line's first and one-past-last character. `*end` must be readable (a string's terminator): the
// byte after a CR is looked at to see whether an LF belongs to it.
template <class Line>
[[gnu::always_inline]] inline void ForEachLineOnePass(const char* const begin,
                                                      const char* const end, Line line) {
#if defined(__SSE2__)
  const char* start = begin;
  std::uint64_t crBefore = 0;  // the block before ended with a CR
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  auto block = [&](const char* bytes, const char* at) {
    std::uint64_t crs = 0, lfs = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
      crs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))}
             << (16 * k);
      lfs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
             << (16 * k);
    }
    std::uint64_t ends = crs | (lfs & ~((crs << 1) | crBefore));
    crBefore = crs >> 63;
    for (; ends != 0; ends &= ends - 1) {
      const char* const e = at + std::countr_zero(ends);
      line(start, e);
      start = e + 1 + ((*e == '\r') & (e[1] == '\n'));
    }
  };
  const char* p = begin;
  for (; end - p >= 64; p += 64) block(p, p);
  if (p < end) {
    // The last bytes in a block of their own, padded with bytes that are no break.
    alignas(16) char last[64] = {};
    std::memcpy(last, p, static_cast<std::size_t>(end - p));
    block(last, p);
  }
  if (start < end) line(start, end);
#else
  ForEachLine(std::string_view(begin, static_cast<std::size_t>(end - begin)),
              [&](std::string_view l) { line(l.data(), l.data() + l.size()); });
#endif
}

// About how many lines the text has, from the lines of its start: counting them all would take
// one more pass over a text that no longer fits in the processor's caches.
std::size_t EstimatedLines(const char* const begin, const char* const end) {
  const std::size_t size = static_cast<std::size_t>(end - begin);
  const std::size_t sample = std::min<std::size_t>(size, 64 * 1024);
  std::size_t feeds = 0;
  for (const char* p = begin;; ++feeds) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(begin + sample - p));
    if (!lf) break;
    p = static_cast<const char*>(lf) + 1;
  }
  if (sample == size) return feeds + 1;
  // A little more than the sample suggests, so that a list of a text like its start is not
  // moved as it grows.
  return static_cast<std::size_t>(static_cast<double>(feeds) * static_cast<double>(size) /
                                  static_cast<double>(sample) * 1.0625) +
         16;
}

}  // namespace

void LineList::AssignText(std::string&& text) {
  Built b;
  b.text = std::move(text);
  const char* const base = b.text.data();
  const char* const end = base + b.text.size();
  b.spans.reserve(EstimatedLines(base, end));
  ForEachLineOnePass(base, end, [&](const char* first, const char* last) {
    b.Add(static_cast<std::size_t>(first - base), static_cast<std::size_t>(last - first));
  });
  // The list is kept for long: room far beyond its lines is given back.
  if (b.spans.capacity() - b.spans.size() > b.spans.size() / 8 + 16) b.spans.shrink_to_fit();
  Commit(std::move(b));
}

std::string LineList::Joined() const {
  // JoinLines' text, written in place: the history saves it after every line run.
  std::size_t size = 0;
  for (const Span& s : spans_) size += At(s).size() + 2;
  std::string text(size, '\0');
  char* out = text.data();
  for (const Span& s : spans_) {
    const std::string_view line = At(s);
    std::memcpy(out, line.data(), line.size());
    out += line.size();
    *out++ = '\r';
    *out++ = '\n';
  }
  return text;
}

bool LineList::IsJoinedText() const {
  if (!blocks_.empty()) return false;
  std::size_t at = 0;
  for (const Span& s : spans_) {
    if (s.offset >= kFar || s.offset != at) return false;
    at += At(s).size();
    if (text_.size() - at < 2 || text_[at] != '\r' || text_[at + 1] != '\n') return false;
    at += 2;
  }
  return at == text_.size();
}

std::string_view LineList::Rejoin() {
  // The save at exit of a history nobody added to: no second copy of it while it is written.
  if (IsJoinedText()) return text_;
  Built b;
  b.text = Joined();
  b.spans.reserve(size());
  std::size_t offset = 0;
  for (const Span& s : spans_) {
    const std::size_t length = At(s).size();
    b.Add(offset, length);
    offset += length + 2;
  }
  // The same lines at the same places, in a new text: the places taken before still lead to
  // them.
  std::vector<Edit> edits = std::move(edits_);
  const std::uint64_t before = revision_;
  Commit(std::move(b));
  edits_ = std::move(edits);
  Remember(Edit::Rejoined, before, 0);
  return text_;
}

void LineList::Commit(Built&& built) {
  DropAdded();
  text_ = std::move(built.text);
  spans_ = std::move(built.spans);
  far_ = std::move(built.far);
  AllNew();
}

void LineList::Edited(Edit::Kind kind, std::size_t at) {
  Remember(kind, revision_, at);
  revision_ = NewRevision();
}

void LineList::Remember(Edit::Kind kind, std::uint64_t before, std::size_t at) {
  if (edits_.size() == kEditsKept) edits_.erase(edits_.begin());
  edits_.push_back({kind, before, at, {}});
}

void LineList::ErasedMany(std::vector<std::size_t> places) {
  // A place is looked up among them at every step it is followed through: few are kept.
  if (places.size() > 4096) return AllNew();
  Edited(Edit::ErasedMany, 0);
  edits_.back().places = std::move(places);
}

void LineList::AllNew() {
  edits_.clear();
  revision_ = NewRevision();
}

std::optional<std::size_t> LineList::PlaceNow(std::uint64_t revision, std::size_t place) const {
  std::size_t e = edits_.size();
  if (revision != revision_) {
    e = 0;
    while (e < edits_.size() && edits_[e].before != revision) ++e;
    if (e == edits_.size()) return std::nullopt;
  }
  for (; e < edits_.size(); ++e) {
    const Edit& edit = edits_[e];
    switch (edit.kind) {
      case Edit::Inserted:
        if (place >= edit.at) ++place;
        break;
      case Edit::Erased:
      case Edit::Replaced:
        if (place == edit.at) return std::nullopt;
        if (place > edit.at && edit.kind == Edit::Erased) --place;
        break;
      case Edit::MovedToTop:
        if (place == edit.at) {
          place = 0;
        } else if (place < edit.at) {
          ++place;
        }
        break;
      case Edit::ErasedMany: {
        const auto it = std::lower_bound(edit.places.begin(), edit.places.end(), place);
        if (it != edit.places.end() && *it == place) return std::nullopt;
        place -= static_cast<std::size_t>(it - edit.places.begin());
        break;
      }
      case Edit::Rejoined:
        break;
    }
  }
  if (place >= size()) return std::nullopt;
  return place;
}

void LineList::Take(LineList& other) noexcept {
  // A short text moves its bytes along with it; spans are offsets, so they still fit.
  text_ = std::move(other.text_);
  spans_ = std::move(other.spans_);
  far_ = std::move(other.far_);
  blocks_ = std::move(other.blocks_);
  blockFree_ = other.blockFree_;
  blockNext_ = other.blockNext_;
  other.clear();
  AllNew();
}

std::vector<std::string> LineList::Strings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (const Span& s : spans_) out.emplace_back(At(s));
  return out;
}

LineList::Span LineList::Added(std::string_view line) {
  std::string_view stored;
  if (line.empty()) {
    stored = std::string_view("");
  } else if (line.size() > kBlockSize / 4) {
    // A long line alone: a shared block would waste the rest of the one before.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(line.size()));
    std::memcpy(blocks_.back().get(), line.data(), line.size());
    stored = std::string_view(blocks_.back().get(), line.size());
  } else {
    if (line.size() > blockFree_) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
      blockNext_ = blocks_.back().get();
      blockFree_ = kBlockSize;
    }
    std::memcpy(blockNext_, line.data(), line.size());
    stored = std::string_view(blockNext_, line.size());
    blockNext_ += line.size();
    blockFree_ -= line.size();
  }
  far_.push_back(stored);
  return Span{static_cast<std::uint32_t>(kFar + far_.size() - 1), 0};
}

void LineList::Insert(std::size_t at, std::string_view line) {
  const Span s = Added(line);
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), s);
  Edited(Edit::Inserted, at);
}

void LineList::Replace(std::size_t i, std::string_view line) {
  if (At(spans_[i]) == line) return;
  spans_[i] = Added(line);
  Edited(Edit::Replaced, i);
}

void LineList::Erase(std::size_t i) {
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(i));
  Edited(Edit::Erased, i);
}

void LineList::MoveToTop(std::size_t i) {
  if (i == 0) return;
  std::rotate(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(i),
              spans_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  Edited(Edit::MovedToTop, i);
}

void LineList::clear() {
  text_ = std::string();
  spans_ = std::vector<Span>();
  DropAdded();
  AllNew();
}

void LineList::DropAdded() noexcept {
  far_ = std::vector<std::string_view>();
  blocks_ = std::vector<std::unique_ptr<char[]>>();
  blockFree_ = 0;
  blockNext_ = nullptr;
}

bool operator==(const LineList& a, const LineList& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const LineList& a, const std::vector<std::string>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace kvx
