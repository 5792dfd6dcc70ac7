// The dead alias check: aliases whose action leads nowhere are repaired to a same-named file or
// moved aside into the dead alias file, from where they can all be brought back. The check is a
// job that its owner steps: each step does a bounded piece of work and ends working, asking a
// question, or done, so the program's own message loop runs between steps and nothing runs
// again above the check on its stack. The job reaches no window; its owner shows the question,
// takes the answer and shows the progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextFile.h"
#include "base/TextMatch.h"

namespace kvx {

struct CoreContext;
class FileWalk;
class PluginStringSource;

enum class DeadAliasAnswer { Yes, No, Cancel };

// How a step of the check ended.
enum class DeadAliasStep { Working, Asking, Done };

struct DeadAliasCheckResult {
  bool ran = false;        // false when the alias list was empty or unread, or a check already ran
  bool cancelled = false;  // the Cancel answer, or Cancel()
  std::size_t repaired = 0;
  std::size_t removed = 0;
  bool deadFileFailed = false;  // the dead alias file could not be read or written (shown)
};

// What the check shows while it runs: the alias it examines (its position and the label text) or
// the disk whose files it lists.
struct DeadAliasProgress {
  std::size_t aliasCount = 0;  // the lines when the check began; 0 before
  std::size_t position = 0;
  std::string label;
};

// Whether a check runs, for what must not replace the alias list meanwhile: the settings dialog
// shows no alias editor and neither stores its copy nor saves the alias file, and the dead
// aliases are not brought back. A check marks itself running for as long as it lives, until done.
class DeadAliasCheckState {
 public:
  bool Running() const { return running_ != nullptr; }

 private:
  friend class DeadAliasCheck;
  const void* running_ = nullptr;
};

class DeadAliasCheck {
 public:
  // The work of one step: aliases judged, entries of the disk walk taken, files looked at for a
  // same-named candidate. A step that asks ends at its question.
  struct Budget {
    std::size_t aliases = 16;
    std::size_t walkEntries = 2048;
    std::size_t candidates = 16384;
  };

  // Checks every alias of core.aliases as the rules say; writes what it removes to `deadPath`
  // when Config/CDA_CreateOldFile is on, before the lines leave the alias list, so the alias file
  // can be saved at any time meanwhile; ends by saving the alias file. A dead alias file that
  // cannot be read leaves the alias list as it was; one that cannot be written keeps the lines it
  // would have taken, and the check ends; both are said. While another check runs, this one does
  // nothing.
  DeadAliasCheck(CoreContext& core, PluginStringSource& plugins, std::string deadPath,
                 Budget budget);
  DeadAliasCheck(CoreContext& core, PluginStringSource& plugins, std::string deadPath)
      : DeadAliasCheck(core, plugins, std::move(deadPath), Budget{}) {}
  ~DeadAliasCheck();
  DeadAliasCheck(const DeadAliasCheck&) = delete;
  DeadAliasCheck& operator=(const DeadAliasCheck&) = delete;

  // One bounded step. Other code may change the alias list between steps (a reread, an alias
  // moved to the top or removed): the check follows the line it is at through those changes.
  DeadAliasStep Step();
  // While asking: the question for a Yes/No/Cancel box.
  const std::string& Question() const { return question_; }
  // The answer to the question; the next step acts on it. Cancel ends the check there.
  void Answer(DeadAliasAnswer answer);
  // The check ends at its next step, with what it did kept and written; a question already asked
  // is still answered, and its answer acted on.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }

  const DeadAliasProgress& Progress() const { return progress_; }
  // The walk of a disk began since the last call: its label, for a balloon.
  std::optional<std::string> TakeBalloon();
  // Once done.
  const DeadAliasCheckResult& Result() const { return result_; }

 private:
  enum class Phase { Begin, Examine, Walk, Candidates, Ask, Finish, Done };
  enum class Asked { Replace, Remove };

  void Begin();
  // The alias at the place reached; false when the list has been walked.
  bool ExamineNext();
  void Walk(std::size_t& entries);
  void Candidates();
  void Remove();
  void Acted();
  void Finish();
  // Follows the place through what others changed since the last step.
  void FollowPlace();
  // The lines this step removes, written to the dead alias file and only then taken out of the
  // list. False when the file could not be written: the lines stay.
  bool TakeOutRemoved();
  bool LineStillThere() const;
  std::string Text(std::string_view key) const;

  CoreContext& core_;
  PluginStringSource& plugins_;
  std::string deadPath_;
  Budget budget_;
  bool owner_ = false;  // this check holds the running state

  Phase phase_ = Phase::Begin;
  bool cancelled_ = false;
  std::optional<DeadAliasAnswer> answer_;
  Asked asked_ = Asked::Remove;
  std::string question_;
  DeadAliasProgress progress_;
  std::optional<std::string> balloon_;
  DeadAliasCheckResult result_;

  // The dead list, read and written under one setting whatever the dialog changes meanwhile.
  bool keepDead_ = false;
  std::vector<std::string> dead_;
  TextForm deadForm_;
  // Positions this step removes, rising; they leave the list when the step ends.
  std::vector<std::size_t> removing_;

  // The alias being judged: its place, line, stored action and expanded target.
  std::size_t place_ = 0;
  std::uint64_t revision_ = 0;  // of the list when the place was last taken
  std::string line_;
  std::string action_;
  std::string target_;
  std::optional<TextMatcher> wanted_;  // the target's file name, compared case-free
  std::size_t candidate_ = 0;

  std::vector<std::string> pluginStrings_;
  class FileList;
  std::unique_ptr<FileList> files_;
  std::unique_ptr<FileWalk> walk_;
  char nextDisk_ = 'A';
};

// Appends the dead alias file's lines to the alias list, saves the alias file (sorted when
// Config/AutoSort is on), and only then deletes the dead alias file (or empties it, when it cannot
// be deleted). False, with nothing changed, when there is no dead alias file, it cannot be read,
// the alias file cannot be saved, or a check runs.
bool GetBackDeadAliases(CoreContext& core, const std::string& deadPath);

}  // namespace kvx
