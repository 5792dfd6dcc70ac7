#include "core/LineFile.h"

namespace kvx {

bool LineFileState::Unchanged(Platform& platform, const std::string& path,
                              const LineList& lines) const {
  if (!stamp_ || path != path_ || lines.Revision() != revision_) return false;
  const std::optional<FileStamp> now = platform.StampOf(path);
  return now && *now == *stamp_;
}

void LineFileState::Remember(Platform& platform, const std::string& path, const LineList& lines) {
  path_ = path;
  stamp_ = platform.StampOf(path);
  revision_ = lines.Revision();
  joined_ = true;
}

void LineFileState::RememberRead(Platform& platform, const std::string& path, const LineList& lines,
                                 std::size_t textSize) {
  Remember(platform, path, lines);
  // Every break but CR LF is one byte, and a last line without a break has none: only a text in
  // the joined form is two bytes a line longer than its lines.
  std::size_t joinedSize = 2 * lines.size();
  for (std::string_view line : lines) joinedSize += line.size();
  joined_ = textSize == joinedSize;
}

}  // namespace kvx
