// The history: lines the user has run, oldest first, kept in the history file, and the cursor
// that the arrow keys and the wheel move through it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LineFile.h"
#include "base/LineList.h"

namespace kvx {

class Platform;
class TSettings;
struct CoreContext;
struct DispatchFlags;

class HistoryList {
 public:
  LineList entries;
  // 0 to entries.size(); entries.size() means past the newest entry (the user's own text).
  std::ptrdiff_t cursor = 0;

  std::ptrdiff_t Count() const { return static_cast<std::ptrdiff_t>(entries.size()); }
  void ResetCursor() { cursor = Count(); }

  // Asked for after a line was added, in place of a save at once: the program saves soon after,
  // outside the handling of the line that ran, and once for many lines that run in a row.
  std::function<void()> saveSoon;

  // Replaces the list with the file's lines, on which the changes not yet saved are made again;
  // a missing file is created from the list. A file that cannot be read or written keeps the
  // list and shows the reason, a read failure once until the file reads again. The cursor goes
  // past the newest entry either way.
  bool Load(Platform& platform, const std::string& path);
  // A file whose last read failed is read first, and is not written when it still cannot be. A
  // file another program changed is read first, and the changes made here since are made again
  // on it.
  bool Save(Platform& platform, const std::string& path);
  // Changes not yet saved.
  bool SavePending() const { return file_.Pending(); }

  // Removes every equal entry, drops the oldest when History/MaxHistory is reached, appends the
  // text (line breaks become blanks), then saves, or asks for a save soon.
  void Add(Platform& platform, const TSettings& settings, const std::string& path,
           std::string_view text);

  // The console text after Older or Newer, or nothing when the text stays. Both are ignored in
  // Shift mode. After Older the caret goes to the end of the text in every case.
  std::optional<std::string> Older(bool shiftMode);
  std::optional<std::string> Newer(bool shiftMode);

  // Removes every entry equal to the trimmed text, saves and reloads, and returns the text the
  // console shows next (empty when the history is empty); nothing when the text is empty.
  std::optional<std::string> RemoveEntries(Platform& platform, const std::string& path,
                                           std::string_view consoleText);

  // Empties the list, saves and reloads.
  void Clear(Platform& platform, const std::string& path);

 private:
  // Before a change: a file whose last read failed is read again, so the change lands on it.
  void ReadIfUnread(Platform& platform, const std::string& path);
  // Saves, then loads what was saved: the entries in memory are what the load would read back,
  // so they are kept instead of read.
  void SaveAndReload(Platform& platform, const std::string& path);

  LineFile file_{"history file", true};
};

// "Clear history": the history emptied, saved and loaded again, and with it what the use counts
// know of the lines run.
void ClearHistory(CoreContext& core);

// The recording rules, each behind the gate of History/SaveHistory and the origin flags.
bool HistoryGateOpen(const TSettings& settings, const DispatchFlags& flags);
void RecordInternalCommand(CoreContext& core, std::string_view commandName,
                           const std::string& parameters);
void RecordAlias(CoreContext& core, std::string_view aliasLine, const std::string& parameters);
void RecordSystemAlias(CoreContext& core, std::size_t index, const std::string& parameters);
void RecordURL(CoreContext& core, const std::string& line);
void RecordEMail(CoreContext& core, const std::string& line);
void RecordFolder(CoreContext& core, const std::string& line);
void RecordFileOrShellLine(CoreContext& core, const std::string& line);
// For the plug-in host: a line a plug-in handled straight from the dispatcher, when that
// plug-in's own history switch is on.
void RecordPluginLine(CoreContext& core, const std::string& line);

}  // namespace kvx
