#include "core/LineFile.h"

#include <cstring>

namespace kvx {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + kMultiplier + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

}  // namespace

std::uint64_t LinesFingerprint(const std::vector<std::string>& lines) {
  std::uint64_t h = Mix(0, lines.size());
  for (const std::string& line : lines) {
    // Eight bytes at a time: the walk costs a fraction of reading and splitting the file.
    h = Mix(h, line.size());
    const char* p = line.data();
    std::size_t n = line.size();
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      h = Mix(h, word);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, p, n);
    h = Mix(h, rest);
  }
  return h;
}

bool LineFileState::Unchanged(Platform& platform, const std::string& path,
                              const std::vector<std::string>& lines) const {
  if (!stamp_ || path != path_) return false;
  const std::optional<FileStamp> now = platform.StampOf(path);
  return now && *now == *stamp_ && LinesFingerprint(lines) == fingerprint_;
}

void LineFileState::Remember(Platform& platform, const std::string& path,
                             const std::vector<std::string>& lines) {
  path_ = path;
  stamp_ = platform.StampOf(path);
  fingerprint_ = LinesFingerprint(lines);
}

}  // namespace kvx
