#include "Dispatch.h"

#include <algorithm>
#include <vector>

#include "base/LineText.h"
#include "base/TextMatch.h"
#include "core/Aliases.h"
#include "core/CoreContext.h"
#include "core/DispatchHost.h"
#include "core/History.h"
#include "core/InternalCommands.h"
#include "core/Launch.h"
#include "platform/Platform.h"

namespace kvx {
namespace {

// Clears the flags from its destructor, so that every way out of Dispatch, an exception included,
// leaves none set for the next line.
class FlagClearer {
 public:
  explicit FlagClearer(DispatchFlags& flags) : flags_(flags) {}
  ~FlagClearer() { flags_ = DispatchFlags{}; }
  FlagClearer(const FlagClearer&) = delete;
  FlagClearer& operator=(const FlagClearer&) = delete;

 private:
  DispatchFlags& flags_;
};

// History gets the name InternalCommandName returns, not the word as it was typed.
bool TryInternal(CoreContext& core, DispatchHost& host, const std::string& line) {
  const auto command = MatchInternalCommand(core.platform, line, core.settings.Type.Case);
  if (!command) return false;
  const std::string parameters = Parameters(line);
  host.PrepareConsole();
  host.RunInternalCommand(*command, parameters);
  PlaySoundFile(core, core.settings.Sound.ExecuteInternal);
  RecordInternalCommand(core, InternalCommandName(*command), parameters);
  return true;
}

// The line moved to the top, found where it is now: an earlier save may have re-sorted the list,
// a dead alias check removed lines.
void MoveAliasToTop(CoreContext& core, std::size_t position, const std::string& line) {
  auto& lines = core.aliases.lines;
  std::size_t at = position;
  if (at >= lines.size() || lines[at] != line) {
    // When the line is gone, find returns the end: in a list of 5 that makes `at` 5, which fails
    // the test below, and nothing is moved.
    at = static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  }
  if (at < lines.size()) core.aliases.MoveToTop(core.platform, core.settings, core.aliasPath, at);
}

bool TryAliases(CoreContext& core, DispatchHost& host, const std::string& line) {
  const std::string word = FirstWord(line);
  // Matching lines are collected first: a move to the top, or the save after it re-sorting the
  // list, must not disturb the walk.
  struct Match {
    std::size_t position;
    std::string line;
  };
  std::vector<Match> matches;
  const TextMatcher typed(core.platform, word, core.settings.Type.Case);
  for (std::size_t i = 0; i < core.aliases.lines.size(); ++i) {
    const std::string_view aliasLine = core.aliases.lines[i];
    const std::string_view name = ReadFieldView(AliasField::alias, aliasLine);
    if (name.empty()) continue;
    if (typed.Matches(name)) {
      matches.push_back({i, std::string(aliasLine)});
    }
  }
  if (matches.empty()) return false;

  const std::string parameters = Parameters(line);
  for (const Match& match : matches) {
    host.PrepareConsole();
    if (LaunchAlias(core, host, match.line, parameters) == RunOutcome::Aborted) break;
    RecordAlias(core, match.line, parameters);
    MoveAliasToTop(core, match.position, match.line);
  }
  return true;
}

// Plain indexes are enough here, since nothing in the loop reorders the system aliases. With Shift
// held the matching programs are stopped instead of started, and no history entry is made.
bool TrySystemAliases(CoreContext& core, DispatchHost& host, const std::string& line) {
  const std::string word = FirstWord(line);
  const TSystemAlias& list = core.settings.SystemAliases;
  std::vector<std::size_t> matches;
  const TextMatcher typed(core.platform, word, core.settings.Type.Case);
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (typed.Matches(list.Name(i))) {
      matches.push_back(i);
    }
  }
  if (matches.empty()) return false;
  const std::string parameters = Parameters(line);
  for (std::size_t i : matches) {
    host.PrepareConsole();
    if (core.flags.shiftMode) {
      StopProgram(core.platform, FileNamePart(list.ProgramPath(i)));
    } else {
      RunSystemAlias(core, i, parameters);
      RecordSystemAlias(core, i, parameters);
    }
  }
  return true;
}

// The whole line is tried as a file before it is split, so a path with blanks in it is found
// without quotes and then has no parameters. Only after that is the first word tried, as a path
// and then through the search path.
bool TryFile(CoreContext& core, DispatchHost& host, const std::string& line) {
  Platform& platform = core.platform;
  const std::string bare = ReplaceAll(line, "\"", "");
  std::string file, parameters, folder;
  if (platform.FileExists(bare)) {
    file = bare;
    folder = FolderPart(bare);
  } else {
    const std::string word = FirstWord(bare);
    if (word.empty()) return false;
    if (platform.FileExists(word)) {
      file = word;
    } else {
      file = SearchPathFor(platform, word);
      if (file.empty()) return false;
    }
    // Taken from the line as typed, because `bare` has already lost the quotes that may belong to
    // the parameters.
    parameters = Parameters(line);
    folder = FolderPart(word);
  }
  host.PrepareConsole();
  OpenFile(core, file, parameters, folder);
  RecordFileOrShellLine(core, line);
  return true;
}

}  // namespace

bool Dispatch(CoreContext& core, DispatchHost& host, const std::string& line) {
  // Set up before the test for an empty line, so that a rejected line clears the flags as well.
  FlagClearer clear(core.flags);
  if (TrimLine(line).empty()) return false;
  const TSettingsExec& exec = core.settings.Exec;
  Platform& platform = core.platform;

  if (exec.Internal && TryInternal(core, host, line)) return true;
  if (exec.Alias && TryAliases(core, host, line)) return true;
  if (exec.SysAlias && TrySystemAliases(core, host, line)) return true;
  if (exec.WWW && IsURL(line)) {
    host.PrepareConsole();
    OpenURL(core, line);
    RecordURL(core, line);
    return true;
  }
  if (exec.EMail && IsEMail(line)) {
    host.PrepareConsole();
    OpenEMail(core, line);
    RecordEMail(core, line);
    return true;
  }
  if (exec.Folder && platform.DirectoryExists(line)) {
    host.PrepareConsole();
    OpenFolder(core, line);
    RecordFolder(core, line);
    return true;
  }
  if (exec.File && TryFile(core, host, line)) return true;
  // No console or history call follows, because the plug-in host does both itself; false tells it
  // that the line did not come through an alias.
  if (exec.Plugins && host.OfferToPlugins(line, false)) return true;
  // The shell takes whatever is left without looking at it, so a kind placed after this one would
  // be reached only with the shell switched off or its path empty.
  if (exec.Shell && !core.settings.Path.Shell.empty()) {
    host.PrepareConsole();
    RunShellLine(core, line);
    RecordFileOrShellLine(core, line);
    return true;
  }
  return false;
}

}  // namespace kvx
