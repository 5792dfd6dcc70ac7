// A 64-bit fingerprint of a list of lines, their order and their breaks included: what the alias
// list compares to know that the lines in memory are still those of its file.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kvx {

// Fed line by line, in order; the count of lines goes in last. Each line is hashed on its own,
// sixteen bytes at a time in two independent chains, and only the line's result joins the
// running value: the processor works on several lines at once instead of waiting for every
// multiplication in turn, which made the fingerprint cost as much as splitting the file.
class LineFingerprint {
 public:
  void Line(std::string_view line) {
    const char* p = line.data();
    std::size_t n = line.size();
    std::uint64_t a = n, b = ~n;
    for (; n >= 16; p += 16, n -= 16) {
      a = Mix(a, Word(p));
      b = Mix(b, Word(p + 8));
    }
    if (n >= 8) {
      a = Mix(a, Word(p));
      p += 8;
      n -= 8;
    }
    std::uint64_t rest = 0;
    if (n > 0) std::memcpy(&rest, p, n);
    h_ = Mix(h_, Mix(a, rest) ^ (b * kMultiplier));
    ++count_;
  }
  // The same, for a line inside a text that may be read up to `readable`: the bytes after the
  // last eight of the line are read as a word and masked, not copied one by one, which spares
  // the walk over a file a branch it cannot predict on every line.
  [[gnu::always_inline]] void Line(std::string_view line, const char* readable) {
    const char* p = line.data();
    std::size_t n = line.size();
    if (readable - (p + n) < 8 || std::endian::native != std::endian::little) return Line(line);
    std::uint64_t a = n, b = ~n;
    for (; n >= 16; p += 16, n -= 16) {
      a = Mix(a, Word(p));
      b = Mix(b, Word(p + 8));
    }
    const bool eight = n >= 8;
    const std::uint64_t withEight = Mix(a, Word(p));
    a = eight ? withEight : a;
    p += eight ? 8 : 0;
    n -= eight ? 8 : 0;
    const std::uint64_t rest = n ? Word(p) & (~std::uint64_t{0} >> (64 - 8 * n)) : 0;
    h_ = Mix(h_, Mix(a, rest) ^ (b * kMultiplier));
    ++count_;
  }
  std::uint64_t Result() const { return Mix(h_, count_); }

 private:
  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

  static std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + kMultiplier + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
  }
  static std::uint64_t Word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }

  std::uint64_t h_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace kvx
