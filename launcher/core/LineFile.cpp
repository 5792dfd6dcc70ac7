#include "core/LineFile.h"

#include "core/LineFingerprint.h"
#include "settings/IniFile.h"

namespace kvx {
namespace {

template <class Lines>
std::uint64_t Fingerprint(const Lines& lines) {
  LineFingerprint f;
  for (const auto& line : lines) f.Line(line);
  return f.Result();
}

}  // namespace

std::uint64_t LinesFingerprint(const std::vector<std::string>& lines) {
  return Fingerprint(lines);
}

std::uint64_t LinesFingerprint(const LineList& lines) {
  return Fingerprint(lines);
}

std::string JoinLinesFingerprinted(const LineList& lines, std::uint64_t& fingerprint) {
  LineFingerprint f;
  std::string text = JoinLines(lines, [&](std::string_view line) { f.Line(line); });
  fingerprint = f.Result();
  return text;
}

bool LineFileState::Unchanged(Platform& platform, const std::string& path,
                              const LineList& lines) const {
  if (!stamp_ || path != path_) return false;
  const std::optional<FileStamp> now = platform.StampOf(path);
  // Lines of the same revision are the very lines remembered: no need to walk them.
  return now && *now == *stamp_ &&
         (lines.Revision() == revision_ || LinesFingerprint(lines) == fingerprint_);
}

void LineFileState::Remember(Platform& platform, const std::string& path, const LineList& lines) {
  Remember(platform, path, lines, LinesFingerprint(lines));
}

void LineFileState::Remember(Platform& platform, const std::string& path, const LineList& lines,
                             std::uint64_t fingerprint) {
  path_ = path;
  stamp_ = platform.StampOf(path);
  fingerprint_ = fingerprint;
  revision_ = lines.Revision();
  joined_ = true;
}

void LineFileState::RememberRead(Platform& platform, const std::string& path, const LineList& lines,
                                 std::uint64_t fingerprint, std::size_t textSize) {
  Remember(platform, path, lines, fingerprint);
  // Every break but CR LF is one byte, and a last line without a break has none: only a text in
  // the joined form is two bytes a line longer than its lines.
  std::size_t joinedSize = 2 * lines.size();
  for (std::string_view line : lines) joinedSize += line.size();
  joined_ = textSize == joinedSize;
}

}  // namespace kvx
