// The dead alias check: aliases whose action leads nowhere are repaired to a same-named file or
// moved aside into the dead alias file, from where they can all be brought back. The rules live
// here; the window side only shows progress and asks the user, through DeadAliasUi.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Checks every alias of core.aliases as the rules say, with core.deadAliasCheck running while it
// walks them; writes the dead list to `deadPath` when Config/CDA_CreateOldFile is on, then saves
// the alias file (every check ends so, at start-up too: removed aliases must not live only in
// memory), then carries out the work deferred meanwhile. A dead alias file that cannot be read or
// written leaves the alias list as it was, and says so.
DeadAliasCheckResult CheckDeadAliases(CoreContext& core, PluginStringSource& plugins,
                                      const std::string& deadPath, DeadAliasUi& ui);

// What the rest of the program shares with a running check, through three doors: whether one
// runs, the work that waits for its end, and the request that it stop. Only the check itself
// starts and ends a run.
class DeadAliasCheckState {
 public:
  // While a check runs it lets window messages through between aliases, and nothing else may
  // replace or store the alias list (the settings dialog shows no alias editor and its OK and
  // Apply skip the aliases).
  bool Running() const { return running_; }

  // Work that must not run under a check (a reload, a removal or a move to the top of an alias,
  // the exit) waits while one runs, and is carried out in order once it has ended and saved.
  // With no check running, the work is carried out at once.
  void Defer(std::function<void()> work);
  bool WorkWaiting() const { return !deferred_.empty(); }

  // Asked when the program is to exit while a check runs: the check stops at its next step, and
  // the exit goes on once it has unwound.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }

 private:
  friend DeadAliasCheckResult CheckDeadAliases(CoreContext& core, PluginStringSource& plugins,
                                               const std::string& deadPath, DeadAliasUi& ui);

  // Marks a check running for as long as it lives, however the check ends.
  class Run {
   public:
    explicit Run(DeadAliasCheckState& state) : state_(state) { state_.running_ = true; }
    ~Run() { state_.running_ = false; }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    DeadAliasCheckState& state_;
  };
  // Once the check has ended and saved.
  void RunDeferred();

  bool running_ = false;
  bool cancelled_ = false;
  std::vector<std::function<void()>> deferred_;
};

// Appends the dead alias file's lines to the alias list, saves the alias file (sorted when
// Config/AutoSort is on), and only then deletes the dead alias file (or empties it, when it cannot
// be deleted). False, with nothing changed, when there is no dead alias file, it cannot be read,
// the alias file cannot be saved, or a check runs.
bool GetBackDeadAliases(CoreContext& core, const std::string& deadPath);

}  // namespace kvx
