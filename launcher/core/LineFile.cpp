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

// Fed line by line, in order; the count of lines goes in last.
class Fingerprinter {
 public:
  void Line(std::string_view line) {
    // Eight bytes at a time: the walk costs a fraction of reading and splitting the file.
    h_ = Mix(h_, line.size());
    const char* p = line.data();
    std::size_t n = line.size();
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      h_ = Mix(h_, word);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, p, n);
    h_ = Mix(h_, rest);
    ++count_;
  }
  std::uint64_t Result() const { return Mix(h_, count_); }

 private:
  std::uint64_t h_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace

std::uint64_t LinesFingerprint(const std::vector<std::string>& lines) {
  Fingerprinter f;
  for (const std::string& line : lines) f.Line(line);
  return f.Result();
}

std::vector<std::string> SplitLinesFingerprinted(std::string_view text,
                                                 std::uint64_t& fingerprint) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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
