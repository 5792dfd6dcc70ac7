#include "core/LineFile.h"

#include <algorithm>
#include <cstring>

#include "settings/IniFile.h"

namespace kvx {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + kMultiplier + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t Word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// Fed line by line, in order; the count of lines goes in last. Each line is hashed on its own,
// sixteen bytes at a time in two independent chains, and only the line's result joins the
// running value: the processor works on several lines at once instead of waiting for every
// multiplication in turn, which made the fingerprint cost as much as splitting the file.
class Fingerprinter {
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
    std::memcpy(&rest, p, n);
    h_ = Mix(h_, Mix(a, rest) ^ (b * kMultiplier));
    ++count_;
  }
  std::uint64_t Result() const { return Mix(h_, count_); }

 private:
  std::uint64_t h_ = 0;
  std::uint64_t count_ = 0;
};

// The number of line feeds in the text, to size the list of its lines in one go.
std::size_t CountLineFeeds(std::string_view text) {
  std::size_t count = 0;
  if (text.empty()) return count;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
    ++count;
    p = static_cast<const char*>(lf) + 1;
  }
  return count;
}

}  // namespace

std::uint64_t LinesFingerprint(const std::vector<std::string>& lines) {
  Fingerprinter f;
  for (const std::string& line : lines) f.Line(line);
  return f.Result();
}

std::vector<std::string> SplitLinesFingerprinted(std::string_view text,
                                                 std::uint64_t& fingerprint) {
  std::vector<std::string> lines;
  lines.reserve(CountLineFeeds(text) + 1);
  Fingerprinter f;
  ForEachLine(text, [&](std::string_view line) {
    lines.emplace_back(line);
    f.Line(line);
  });
  fingerprint = f.Result();
  return lines;
}

std::string JoinLinesFingerprinted(const std::vector<std::string>& lines,
                                   std::uint64_t& fingerprint) {
  Fingerprinter f;
  std::string text = JoinLines(lines, [&](std::string_view line) { f.Line(line); });
  fingerprint = f.Result();
  return text;
}

bool LineFileState::Unchanged(Platform& platform, const std::string& path,
                              const std::vector<std::string>& lines) const {
  if (!stamp_ || path != path_) return false;
  const std::optional<FileStamp> now = platform.StampOf(path);
  return now && *now == *stamp_ && LinesFingerprint(lines) == fingerprint_;
}

void LineFileState::Remember(Platform& platform, const std::string& path,
                             const std::vector<std::string>& lines) {
  Remember(platform, path, LinesFingerprint(lines));
}

void LineFileState::Remember(Platform& platform, const std::string& path,
                             std::uint64_t fingerprint) {
  path_ = path;
  stamp_ = platform.StampOf(path);
  fingerprint_ = fingerprint;
}

}  // namespace kvx
