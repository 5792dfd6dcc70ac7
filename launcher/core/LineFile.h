// What a list of lines last agreed with its file: the file's stamp (size and last write time) and
// the list's revision. While neither has changed, reading the file again would give back the
// lines already in memory, so a reload can be skipped for the price of one stamp query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/LineList.h"
#include "platform/Platform.h"

namespace kvx {

class LineFileState {
 public:
  // True when the file at `path` is as it was when `lines` last came from it or went to it, and
  // the lines have not changed since. A list edited and edited back counts as changed: it costs
  // one read more, where comparing the lines on every show would cost a walk over them all.
  bool Unchanged(Platform& platform, const std::string& path, const LineList& lines) const;
  // True when, moreover, the file's bytes are the lines joined as a save joins them: a save
  // would write what is there. A file read with other line breaks is written once in this form.
  bool HoldsJoined(Platform& platform, const std::string& path, const LineList& lines) const {
    return joined_ && Unchanged(platform, path, lines);
  }
  // After a write of `lines` joined.
  void Remember(Platform& platform, const std::string& path, const LineList& lines);
  // After a read of a text of `textSize` bytes that gave `lines`.
  void RememberRead(Platform& platform, const std::string& path, const LineList& lines,
                    std::size_t textSize);
  void Forget() { stamp_.reset(); }

 private:
  std::string path_;
  std::optional<FileStamp> stamp_;
  std::uint64_t revision_ = 0;  // of the lines remembered
  bool joined_ = false;
};

}  // namespace kvx
