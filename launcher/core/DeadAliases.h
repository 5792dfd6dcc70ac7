// The dead alias check: aliases whose action leads nowhere are repaired to a same-named file or
// moved aside into the dead alias file, from where they can all be brought back. The rules live
// here; the window side only shows progress and asks the user, through DeadAliasUi.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvx {

struct CoreContext;
class PluginStringSource;

enum class DeadAliasAnswer { Yes, No, Cancel };

// What the check needs of whoever started it. Start-up's asks with plain message boxes and lets
// messages through; the settings dialog's also shows progress on its Config page.
class DeadAliasUi {
 public:
  virtual ~DeadAliasUi() = default;
  // A Yes/No/Cancel confirmation box with this text.
  virtual DeadAliasAnswer Confirm(const std::string& text) = 0;
  // Lets pending window messages through. False when the check must stop at once (the program
  // is asked to exit); the check then ends as after Cancel.
  virtual bool Pump() = 0;
  // Progress: the check starts over `aliasCount` lines, examines the alias at `position` (its
  // label text is ready to show), begins the file walk of a disk (label and balloon text).
  virtual void Started(std::size_t /*aliasCount*/) {}
  virtual void Examining(std::size_t /*position*/, const std::string& /*labelText*/) {}
  virtual void WalkingDisk(const std::string& /*labelText*/) {}
};

struct DeadAliasCheckResult {
  bool ran = false;        // false when the alias list was empty or unread, or a check already runs
  bool cancelled = false;  // Cancel, or Pump asked to stop
  std::size_t repaired = 0;
  std::size_t removed = 0;
  bool deadFileFailed = false;  // the dead alias file could not be read or written (shown)
};

// Checks every alias of core.aliases as the rules say, with core.deadAliasCheckRunning set while
// it runs; writes the dead list to `deadPath` when Config/CDA_CreateOldFile is on, then saves the
// alias file (every check ends so, at start-up too: removed aliases must not live only in memory),
// then carries out core.afterDeadAliasCheck. A dead alias file that cannot be read or written
// leaves the alias list as it was, and says so.
DeadAliasCheckResult CheckDeadAliases(CoreContext& core, PluginStringSource& plugins,
                                      const std::string& deadPath, DeadAliasUi& ui);

// Appends the dead alias file's lines to the alias list, saves the alias file (sorted when
// Config/AutoSort is on), and only then deletes the dead alias file (or empties it, when it cannot
// be deleted). False, with nothing changed, when there is no dead alias file, it cannot be read,
// the alias file cannot be saved, or a check runs.
bool GetBackDeadAliases(CoreContext& core, const std::string& deadPath);

}  // namespace kvx
