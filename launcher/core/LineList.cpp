#include "core/LineList.h"

#include <atomic>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/LineFingerprint.h"
#include "settings/IniFile.h"

namespace kvx {

struct LineList::Built {
  // The line at `offset` of `text`, whose storage must not move any more: `text` has reached its
  // full size, or was reserved for it.
  [[gnu::always_inline]] void Add(std::size_t offset, std::size_t length) {
    // Past 4 GiB a line cannot be placed by the two numbers: it is kept by its address instead.
    // (Shifted twice: one shift by 32 is undefined where size_t has 32 bits.)
    if ((offset >> 16 >> 16) == 0 && length < kFar) {
      spans.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
    } else {
      spans.push_back({static_cast<std::uint32_t>(far.size()), kFar});
      far.emplace_back(text.data() + offset, length);
    }
  }

  std::string text;
  std::vector<Span> spans;
  std::vector<std::string_view> far;
};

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
void LineList::Assign(const Lines& lines) {
  // The new text is made whole before the old one goes: the lines may be views into it.
  Built b;
  std::size_t total = 0, count = 0;
  for (const auto& line : lines) {
    total += std::string_view(line).size();
    ++count;
  }
  b.text.reserve(total);
  b.spans.reserve(count);
  for (const auto& line : lines) {
    const std::string_view l(line);
    const std::size_t offset = b.text.size();
    b.text.append(l);
    b.Add(offset, l.size());
  }
  Commit(std::move(b));
}

namespace {

// ForEachLine's lines, found in one pass over the text that looks for both breaks at once,
// sixteen bytes at a time where the processor has the instructions for it: a file of short
// lines costs no longer two library searches a line. `line` gets each line's first and
// one-past-last character.
template <class Line>
[[gnu::always_inline]] inline void ForEachLineOnePass(const char* const begin,
                                                      const char* const end, Line line) {
#if defined(__SSE2__)
  const char* start = begin;
  bool afterCr = false;  // the last break was a CR: an LF right after it belongs to it
  auto atBreak = [&](const char* at) {
    if (afterCr && at == start && *at == '\n') {
      afterCr = false;
    } else {
      line(start, at);
      afterCr = *at == '\r';
    }
    start = at + 1;
  };
  const char* p = begin;
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; end - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto breaks = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
    for (; breaks != 0; breaks &= breaks - 1) atBreak(p + std::countr_zero(breaks));
  }
  for (; p < end; ++p) {
    if (*p == '\r' || *p == '\n') atBreak(p);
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

template <class Each>
void LineList::Split(std::string&& text, Each each) {
  Built b;
  b.text = std::move(text);
  const char* const base = b.text.data();
  const char* const end = base + b.text.size();
  b.spans.reserve(EstimatedLines(base, end));
  ForEachLineOnePass(base, end, [&](const char* first, const char* last) {
    const std::string_view line(first, static_cast<std::size_t>(last - first));
    b.Add(static_cast<std::size_t>(first - base), line.size());
    each(line, end);
  });
  // The list is kept for long: room far beyond its lines is given back.
  if (b.spans.capacity() - b.spans.size() > b.spans.size() / 8 + 16) b.spans.shrink_to_fit();
  Commit(std::move(b));
}

void LineList::AssignText(std::string&& text) {
  Split(std::move(text), [](std::string_view, const char*) {});
}

void LineList::AssignText(std::string&& text, std::uint64_t& fingerprint) {
  LineFingerprint f;
  Split(std::move(text), [&](std::string_view line, const char* end) { f.Line(line, end); });
  fingerprint = f.Result();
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

std::string_view LineList::Rejoin() {
  Built b;
  b.text = Joined();
  b.spans.reserve(size());
  std::size_t offset = 0;
  for (const Span& s : spans_) {
    const std::size_t length = At(s).size();
    b.Add(offset, length);
    offset += length + 2;
  }
  Commit(std::move(b));
  return text_;
}

void LineList::Commit(Built&& built) {
  DropAdded();
  text_ = std::move(built.text);
  spans_ = std::move(built.spans);
  far_ = std::move(built.far);
  Changed();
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
  Changed();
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
  return Span{static_cast<std::uint32_t>(far_.size() - 1), kFar};
}

void LineList::Insert(std::size_t at, std::string_view line) {
  const Span s = Added(line);
  spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), s);
  Changed();
}

void LineList::Replace(std::size_t i, std::string_view line) {
  spans_[i] = Added(line);
  Changed();
}

void LineList::Erase(std::size_t i) {
  spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(i));
  Changed();
}

void LineList::MoveToTop(std::size_t i) {
  std::rotate(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(i),
              spans_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  Changed();
}

void LineList::clear() {
  text_ = std::string();
  spans_ = std::vector<Span>();
  DropAdded();
  Changed();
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
