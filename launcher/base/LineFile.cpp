#include "base/LineFile.h"

namespace kvx {

bool LineFileState::FileUnchanged(Platform& platform, const std::string& path) const {
  if (!stamp_ || path != path_) return false;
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

void LineFile::Changed(const LineList& lines, LineChange redo) {
  changes_.push_back(std::move(redo));
  recorded_ = lines.Revision();
}

void LineFile::TakeBackChanges(std::size_t count, const LineList& lines) {
  if (count < changes_.size()) changes_.resize(count);
  recorded_ = lines.Revision();
}

void LineFile::Agreed(const LineList& lines) {
  changes_.clear();
  recorded_ = lines.Revision();
}

bool LineFile::Load(Platform& platform, const std::string& path, LineList& lines) {
  const bool recorded = lines.Revision() == recorded_;
  // The console rereads on every show: an unchanged file costs one stamp query, not a read. The
  // lines are then the file's with the changes not yet written.
  if (recorded && agreed_.FileUnchanged(platform, path)) {
    unread_.Note(ReadStatus::Ok);
    return true;
  }
  ReadResult file = ReadTextFile(platform, path, form_);
  const bool news = unread_.Note(file.status);
  switch (file.status) {
    case ReadStatus::Ok: {
      const std::size_t size = file.data.size();
      lines.AssignText(std::move(file.data));
      agreed_.RememberRead(platform, path, lines, size);
      // What was changed and not yet written is not lost to the file's lines.
      for (const LineChange& redo : changes_) redo(lines);
      recorded_ = lines.Revision();
      return true;
    }
    case ReadStatus::Missing:
      return Write(platform, path, lines, "create");
    case ReadStatus::Failed:
      break;
  }
  if (news) {
    platform.ShowMessage("Cannot read the " + what_ + " \"" + path + "\": " + file.error);
  }
  return false;
}

bool LineFile::Save(Platform& platform, const std::string& path, LineList& lines,
                    const std::function<void(LineList&)>& prepare) {
  if (unread_.Pending() && !Load(platform, path, lines)) return false;
  // Changed by another program since the lines last agreed with it: its lines with the changes
  // made here since, unless a change cannot be made again; then the lines in memory win, as
  // they always did.
  if (lines.Revision() == recorded_ && !agreed_.FileUnchanged(platform, path) &&
      platform.StampOf(path) && !Load(platform, path, lines)) {
    return false;
  }
  if (prepare) prepare(lines);
  // The file holds these very lines already (the save at exit, when nothing changed): no join, no
  // read to compare, no write.
  if (agreed_.HoldsJoined(platform, path, lines)) {
    Agreed(lines);
    return true;
  }
  return Write(platform, path, lines, "write");
}

bool LineFile::Write(Platform& platform, const std::string& path, LineList& lines,
                     const char* verb) {
  std::string joined;
  std::string_view text;
  if (keepJoined_) {
    // The list keeps the text it writes: what a reload would read, without lines long gone. That
    // is no change of its lines.
    const bool recorded = lines.Revision() == recorded_;
    text = lines.Rejoin();
    if (recorded) recorded_ = lines.Revision();
  } else {
    joined = lines.Joined();
    text = joined;
  }
  std::string reason;
  if (!WriteTextFile(platform, path, text, form_, reason)) {
    // The file is as it was: the changes wait for the next save.
    platform.ShowMessage(std::string("Cannot ") + verb + " the " + what_ + " \"" + path +
                         "\": " + reason);
    return false;
  }
  agreed_.Remember(platform, path, lines);
  Agreed(lines);
  return true;
}

}  // namespace kvx
