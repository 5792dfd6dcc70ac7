// What a list of lines last agreed with its file: the file's stamp (size and last write time) and
// a fingerprint of the lines. While neither has changed, reading the file again would give back
// the lines already in memory, so a reload can be skipped for the price of one stamp query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kvx {

// A 64-bit fingerprint of the lines, their order and their breaks included.
std::uint64_t LinesFingerprint(const std::vector<std::string>& lines);

class LineFileState {
 public:
  // True when the file at `path` is as it was when `lines` last came from it or went to it.
  bool Unchanged(Platform& platform, const std::string& path,
                 const std::vector<std::string>& lines) const;
  // After a read or a write that left `lines` and the file in agreement.
  void Remember(Platform& platform, const std::string& path, const std::vector<std::string>& lines);
  void Forget() { stamp_.reset(); }

 private:
  std::string path_;
  std::optional<FileStamp> stamp_;
  std::uint64_t fingerprint_ = 0;
};

}  // namespace kvx
