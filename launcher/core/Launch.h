// Starting targets: the runners the dispatcher calls once it knows what a line is, and the
// toolbox they share. Runners start programs and return at once; nothing waits for a program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

class DispatchHost;
class Platform;
struct CoreContext;

// --- Toolbox ---

// "%s" becomes the parameters as a whole, then "%1", "%2" ... word n of them, stopping at the
// first n the text does not hold. Inserted text is never searched again. True when anything was
// replaced.
bool SubstitutePlaceholders(std::string& text, std::string_view parameters);
// Word n (from 1) of the text cut at every separator; empty when there are fewer words.
std::string NthWord(std::string_view text, char separator, std::size_t n);
// Every "%NAME%" of a variable of the process environment, names compared without regard to
// case, in the order the system lists the variables. Inserted text is never searched again.
std::string ExpandEnvironment(Platform& platform, std::string_view text);
// The first PATH entry holding the name as given or with one of the PATH extensions; the full
// path found, extension included, or empty.
std::string SearchPathFor(Platform& platform, std::string_view name);
// Shell execute with the verb rule of Exec/DefaultAction; an empty file name is not executed.
std::intptr_t ShellExec(CoreContext& core, const std::string& file, const std::string& parameters,
                        const std::string& folder, const std::string& verb, int showCode);
// Ends every running process with this executable name (case-free), never our own. True when
// the last attempt succeeded.
bool StopProgram(Platform& platform, std::string_view exeName);
// Plays the file (or the program folder's file of that name) when Sounds/EnableSounds is on.
void PlaySoundFile(CoreContext& core, const std::string& file);

// Show code for an alias `state` and priority class for an alias `priori`.
std::optional<int> ShowCodeFromState(std::string_view state);
std::uint32_t PriorityClassFromPriori(std::string_view priori);
// The priority class of a level: -1 idle, 0 normal, 1 high, 2 realtime; nothing for any other.
std::optional<std::uint32_t> PriorityClassOfLevel(int level);
// A program path with a blank is quoted so the system cannot try its shorter prefixes.
std::string QuoteProgram(std::string_view program);

// What an alias's stored action, param and dir become with the parameters typed after its name.
// Run alias starts this and the hint shows it, so both build it here.
struct AliasCommand {
  std::string action;
  std::string param;               // typed parameters joined, every "¦" turned into "|"
  std::string dir;                 // `dir`, or the folder part of `action`; not checked to exist
  bool filledPlaceholder = false;  // some "%s", "%1", "%2" ... of action, param or dir was filled
};

// Fills the placeholders of action, param and dir with the typed parameters and passes each
// through `expand` (Run alias expands the environment; the hint shows the stored text). When no
// placeholder took them, the typed parameters, expanded, follow `param` directly, no blank
// between.
AliasCommand JoinAliasCommand(std::string_view action, std::string_view param, std::string_view dir,
                              std::string_view typed,
                              const std::function<std::string(std::string_view)>& expand = {});

// --- Runners ---

enum class RunOutcome {
  Done,
  Aborted  // a malformed field was reported; the dispatch runs no further matching line
};

// An alias line run with the typed parameters, by mode: in Shift mode a non-URL action's
// program is stopped; in normal mode a URL action is opened as a URL; otherwise Run alias.
RunOutcome LaunchAlias(CoreContext& core, DispatchHost& host, std::string_view aliasLine,
                       const std::string& typed);
RunOutcome RunAlias(CoreContext& core, DispatchHost& host, std::string_view aliasLine,
                    const std::string& typed);
void OpenURL(CoreContext& core, std::string_view url);
void OpenEMail(CoreContext& core, std::string_view address);
void OpenFolder(CoreContext& core, std::string_view folder);
void OpenFile(CoreContext& core, const std::string& file, const std::string& parameters,
              const std::string& folder);
void RunShellLine(CoreContext& core, std::string_view line);
void RunSystemAlias(CoreContext& core, std::size_t index, const std::string& typed);

}  // namespace kvx
