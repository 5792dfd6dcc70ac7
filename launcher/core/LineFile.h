// What a list of lines last agreed with its file: the file's stamp (size and last write time) and
// a fingerprint of the lines. While neither has changed, reading the file again would give back
// the lines already in memory, so a reload can be skipped for the price of one stamp query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LineList.h"
#include "platform/Platform.h"

namespace kvx {

// A 64-bit fingerprint of the lines, their order and their breaks included. A list filled from a
// text with LineList::AssignText gets the same value from that walk.
std::uint64_t LinesFingerprint(const std::vector<std::string>& lines);
std::uint64_t LinesFingerprint(const LineList& lines);
// The lines joined as JoinLines joins them, and their fingerprint, taken while each is at hand.
std::string JoinLinesFingerprinted(const LineList& lines, std::uint64_t& fingerprint);

class LineFileState {
 public:
  // True when the file at `path` is as it was when `lines` last came from it or went to it.
  bool Unchanged(Platform& platform, const std::string& path, const LineList& lines) const;
  // True when, moreover, the file's bytes are the lines joined as a save joins them: a save
  // would write what is there. A file read with other line breaks is written once in this form.
  bool HoldsJoined(Platform& platform, const std::string& path, const LineList& lines) const {
    return joined_ && Unchanged(platform, path, lines);
  }
  // After a write of `lines` joined.
  void Remember(Platform& platform, const std::string& path, const LineList& lines);
  void Remember(Platform& platform, const std::string& path, const LineList& lines,
                std::uint64_t fingerprint);
  // After a read of a text of `textSize` bytes that gave `lines` with `fingerprint`.
  void RememberRead(Platform& platform, const std::string& path, const LineList& lines,
                    std::uint64_t fingerprint, std::size_t textSize);
  void Forget() { stamp_.reset(); }

 private:
  std::string path_;
  std::optional<FileStamp> stamp_;
  std::uint64_t fingerprint_ = 0;
  std::uint64_t revision_ = 0;  // of the lines remembered
  bool joined_ = false;
};

}  // namespace kvx
