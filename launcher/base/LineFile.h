// A list of lines kept in step with its data file. The file is the user's as much as the
// program's: other programs and the user's editor change it while the program runs. So a save
// first looks whether the file changed since the lines last agreed with it; if it did, the file
// is read again and the changes the program made since are made again on what was read, by the
// lines' text rather than their places, so that both the other program's edit and the program's
// own change are kept.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/LineList.h"
#include "base/TextFile.h"
#include "base/UnreadFile.h"
#include "platform/Platform.h"

namespace kvx {

// What a list of lines last agreed with its file: the file's stamp (size and last write time) and
// the list's revision. While neither has changed, reading the file again would give back the
// lines already in memory, so a reload can be skipped for the price of one stamp query.
class LineFileState {
 public:
  // True when the file at `path` is as it was when `lines` last came from it or went to it, and
  // the lines have not changed since. A list edited and edited back counts as changed: it costs
  // one read more, where comparing the lines on every show would cost a walk over them all.
  bool Unchanged(Platform& platform, const std::string& path, const LineList& lines) const {
    return lines.Revision() == revision_ && FileUnchanged(platform, path);
  }
  // True when the file at `path` is as it was when lines last came from it or went to it.
  bool FileUnchanged(Platform& platform, const std::string& path) const;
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

 private:
  std::string path_;
  std::optional<FileStamp> stamp_;
  std::uint64_t revision_ = 0;  // of the lines remembered
  bool joined_ = false;
};

// A change made to the lines in memory, made again on other lines: the file's lines as another
// program left them.
using LineChange = std::function<void(LineList&)>;

class LineFile {
 public:
  // `what` names the file in messages ("alias file"). With `keepJoined` the lines take the text
  // they are written as for their own (LineList::Rejoin), letting go of lines long removed.
  LineFile(std::string what, bool keepJoined) : what_(std::move(what)), keepJoined_(keepJoined) {}

  // Replaces `lines` with the file's lines, on which the changes not yet written are made again.
  // A file as it was when it last agreed with the lines is not read. A missing file is created
  // from the lines. A file that cannot be read keeps the lines and is said, once until it reads
  // again. Lines changed without Changed give way to the file.
  bool Load(Platform& platform, const std::string& path, LineList& lines);
  // After a change made to `lines`: `redo` makes the same change on other lines.
  void Changed(const LineList& lines, LineChange redo);
  // Writes the lines unless the file holds them already. A file changed since it last agreed with
  // the lines is read first, and the changes made since are made again on what was read.
  // `prepare` runs on the lines right before they are compared and written (the alias file's
  // sort). A file whose last read failed is read first, and is not written while it cannot be.
  bool Save(Platform& platform, const std::string& path, LineList& lines,
            const std::function<void(LineList&)>& prepare = {});

  // The last read failed: the lines are not the file's.
  bool Unread() const { return unread_.Pending(); }
  // Changes not yet written.
  bool Pending() const { return !changes_.empty(); }
  // For a change that is taken back: the changes recorded so far, and forgetting those recorded
  // after, once `lines` are as they were then.
  std::size_t ChangeCount() const { return changes_.size(); }
  void TakeBackChanges(std::size_t count, const LineList& lines);

 private:
  bool Write(Platform& platform, const std::string& path, LineList& lines, const char* verb);
  void Agreed(const LineList& lines);

  std::string what_;
  bool keepJoined_;
  UnreadFile unread_;
  LineFileState agreed_;
  TextForm form_;
  std::vector<LineChange> changes_;
  // The lines' revision after the last change recorded or the last agreement with the file: any
  // other revision means a change that cannot be made again.
  std::uint64_t recorded_ = 0;
};

}  // namespace kvx
