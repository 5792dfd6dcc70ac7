#include "Launch.h"

#include <array>
#include <limits>
#include <vector>

#include "base/LineText.h"
#include "base/TextMatch.h"
#include "core/Aliases.h"
#include "core/CoreContext.h"
#include "core/DispatchHost.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

constexpr int kShowNormal = 1;
// The value ShellExecute returns when no program is associated with the file type; OpenFile
// answers it with the Open With chooser.
constexpr std::intptr_t kNoAssociation = 31;
// Tried in this order, and only after the name exactly as given.
constexpr std::array<std::string_view, 10> kPathExtensions = {
    ".com", ".exe", ".bat", ".cmd", ".vbs", ".vbe", ".js", ".jse", ".wsf", ".wsh"};

// Text being rewritten in place: pieces that came from the original text can still be replaced,
// pieces inserted by a replacement never are.
class SegmentedText {
 public:
  explicit SegmentedText(std::string_view text) { parts_.push_back({std::string(text), false}); }

  // `key(piece)` gives the text to search in, with the places of its bytes in the piece (the
  // piece itself, or its lower-case form). Returns whether anything was replaced.
  template <typename Key>
  bool ReplaceAll(std::string_view pattern, std::string_view value, Key key) {
    if (pattern.empty()) return false;
    bool replaced = false;
    std::vector<Part> out;
    for (Part& part : parts_) {
      if (part.inserted) {
        out.push_back(std::move(part));
        continue;
      }
      const LoweredText searched = key(part.text);
      std::size_t pos = 0, from = 0;  // in the searched text, and in the piece
      for (std::size_t hit; (hit = searched.text.find(pattern, pos)) != std::string::npos;) {
        const std::size_t start = searched.Origin(hit);
        if (start > from) out.push_back({part.text.substr(from, start - from), false});
        out.push_back({std::string(value), true});
        replaced = true;
        pos = hit + pattern.size();
        from = searched.Origin(pos);
      }
      if (from < part.text.size()) out.push_back({part.text.substr(from), false});
    }
    parts_ = std::move(out);
    return replaced;
  }

  // Looks at each original piece on its own, so a pattern is not found across the seam left by a
  // replacement.
  bool Contains(std::string_view pattern) const {
    for (const Part& part : parts_) {
      if (!part.inserted && part.text.find(pattern) != std::string::npos) return true;
    }
    return false;
  }

  std::string Text() const {
    std::string out;
    for (const Part& part : parts_) out += part.text;
    return out;
  }

 private:
  struct Part {
    std::string text;
    bool inserted;
  };
  std::vector<Part> parts_;
};

LoweredText Same(const std::string& s) {
  return {s, {}};
}

std::string BrokenBarsToBars(std::string_view text) {
  return ReplaceAll(text, kBrokenBar, "|");
}

// The current folder goes back to the program's folder on every way out of a runner.
class FolderRestorer {
 public:
  explicit FolderRestorer(CoreContext& core) : core_(core) {}
  ~FolderRestorer() {
    // An empty program folder leaves the current folder as the runner set it.
    if (!core_.programFolder.empty()) core_.platform.SetCurrentFolder(core_.programFolder);
  }
  FolderRestorer(const FolderRestorer&) = delete;
  FolderRestorer& operator=(const FolderRestorer&) = delete;

 private:
  CoreContext& core_;
};

// The folder when it exists, otherwise empty.
std::string ExistingFolder(Platform& platform, std::string folder) {
  if (folder.empty() || !platform.DirectoryExists(folder)) return std::string();
  return folder;
}

// Accepts one optional sign followed by digits to the end, within the range of int. Blanks, a lone
// sign and empty text give nothing.
std::optional<long long> ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Stops long before long long could overflow. One more than the largest int is let through
    // because "-2147483648" reaches 2147483648 before its sign is applied; the check after the
    // loop refuses the positive case.
    if (value > std::numeric_limits<int>::max() + 1LL) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return value;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted += '"';
  return quoted;
}

}  // namespace

// With the text "-a %2 -b %1" and the parameters "x y", the result is "-a y -b x". A text holding
// "%2" but no "%1" keeps its "%2", since the count stops at 1. The result tells whether a
// placeholder was there, not whether it received text: "%s" filled with empty parameters still
// returns true, and JoinAliasCommand relies on that to decide whether to append.
bool SubstitutePlaceholders(std::string& text, std::string_view parameters) {
  SegmentedText t(text);
  bool replaced = t.ReplaceAll("%s", parameters, Same);
  for (std::size_t n = 1;; ++n) {
    std::string placeholder(1, '%');
    placeholder += std::to_string(n);
    if (!t.Contains(placeholder)) break;
    t.ReplaceAll(placeholder, NthWord(parameters, ' ', n), Same);
    replaced = true;
  }
  text = t.Text();
  return replaced;
}

// Two separators in a row enclose an empty word: in "a  b" cut at blanks, word 2 is empty and word
// 3 is "b".
std::string NthWord(std::string_view text, char separator, std::size_t n) {
  if (n == 0) return std::string();
  std::size_t start = 0;
  for (std::size_t word = 1; word < n; ++word) {
    const std::size_t sep = text.find(separator, start);
    if (sep == std::string_view::npos) return std::string();
    start = sep + 1;
  }
  // For the last word find gives npos, and the oversized length is cut by substr to the end of the
  // text.
  return std::string(text.substr(start, text.find(separator, start) - start));
}

std::string ExpandEnvironment(Platform& platform, std::string_view text) {
  if (text.find('%') == std::string_view::npos) return std::string(text);
  SegmentedText t(text);
  const auto lower = [&](const std::string& s) { return LowerWithPlaces(platform, s); };
  // A reference can only lie inside the original text, so that text rules most names out.
  const std::string lowerText = platform.LowerCase(text);
  for (const auto& [name, value] : platform.EnvironmentBlock()) {
    // Entries such as "=C:" are the system's per-drive folders, not variables.
    if (name.empty() || name.front() == '=') continue;
    std::string pattern(1, '%');
    pattern += platform.LowerCase(name);
    pattern += '%';
    if (lowerText.find(pattern) != std::string::npos) t.ReplaceAll(pattern, value, lower);
  }
  return t.Text();
}

// Folder order outranks extension order: a "tool.wsh" in the first PATH folder is found before a
// "tool.exe" in the second. Empty PATH entries are skipped, not taken as the current folder.
std::string SearchPathFor(Platform& platform, std::string_view name) {
  if (name.empty()) return std::string();
  const std::string path = platform.EnvironmentVariable("PATH");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string entry = path.substr(start, end - start);
    // At the last entry this lands one past the end of the path, which ends the loop.
    start = end + 1;
    if (entry.empty()) continue;
    if (entry.back() != '\\') entry += '\\';
    const std::string base = entry + std::string(name);
    if (platform.FileExists(base)) return base;
    for (std::string_view ext : kPathExtensions) {
      if (platform.FileExists(base + std::string(ext))) return base + std::string(ext);
    }
  }
  return std::string();
}

// A verb given by the caller always stands. An empty one becomes "open" when Exec.DefaultAction is
// off and is passed on empty when it is on. The value returned is the system's own, except 0 for
// an empty file name.
std::intptr_t ShellExec(CoreContext& core, const std::string& file, const std::string& parameters,
                        const std::string& folder, const std::string& verb, int showCode) {
  if (file.empty()) return 0;
  std::string useVerb = verb;
  if (useVerb.empty() && !core.settings.Exec.DefaultAction) useVerb = "open";
  return core.platform.ShellOpen(file, parameters, folder, useVerb, showCode);
}

bool StopProgram(Platform& platform, std::string_view exeName) {
  const std::uint32_t self = platform.OwnProcessId();
  bool last = false;
  for (const ProcessEntry& process : platform.ProcessSnapshot()) {
    if (process.id == self) continue;
    // The snapshot's name may carry a folder, so both the whole text and its file name part are
    // compared; zero means equal.
    if (platform.CompareTextNoCase(process.exeFile, exeName) != 0 &&
        platform.CompareTextNoCase(FileNamePart(process.exeFile), exeName) != 0) {
      continue;
    }
    last = platform.TerminateProcessById(process.id);
  }
  return last;
}

void PlaySoundFile(CoreContext& core, const std::string& file) {
  if (!core.settings.Sound.EnableSounds || file.empty()) return;
  if (core.platform.FileExists(file)) {
    core.platform.PlayWaveFile(file);
  } else if (core.platform.FileExists(core.programFolder + file)) {
    core.platform.PlayWaveFile(core.programFolder + file);
  }
}

// Empty gives 1, "3" gives 3, "5" gives 7 and "abc" gives nothing, which RunAlias reports.
// Negative and large values pass here; RunAlias checks them only where it needs 16 bits.
std::optional<int> ShowCodeFromState(std::string_view state) {
  if (state.empty()) return kShowNormal;
  const auto value = ParseDecimal(state);
  if (!value) return std::nullopt;
  return *value == 5 ? 7 : static_cast<int>(*value);  // 5 asks for SW_SHOWMINNOACTIVE
}

std::optional<std::uint32_t> PriorityClassOfLevel(int level) {
  switch (level) {
    case -1:
      return 0x40;  // IDLE_PRIORITY_CLASS
    case 0:
      return 0x20;  // NORMAL_PRIORITY_CLASS
    case 1:
      return 0x80;  // HIGH_PRIORITY_CLASS
    case 2:
      return 0x100;  // REALTIME_PRIORITY_CLASS
    default:
      return std::nullopt;
  }
}

// "+1" or "1 " therefore means normal priority, not high. Reading the optional without a test
// holds because each level used here has a case in PriorityClassOfLevel.
std::uint32_t PriorityClassFromPriori(std::string_view priori) {
  // Only these exact texts name a level; anything else starts the program normally.
  for (const auto& [text, level] : {std::pair{"-1", -1}, {"1", 1}, {"2", 2}}) {
    if (priori == text) return *PriorityClassOfLevel(level);
  }
  return *PriorityClassOfLevel(0);
}

std::string QuoteProgram(std::string_view program) {
  // A leading quote means the path is already quoted, and a second pair would break it.
  if (program.empty() || program.front() == '"' || program.find(' ') == std::string_view::npos) {
    return std::string(program);
  }
  return Quoted(program);
}

// With the param "-f " and "a.txt" typed, the param becomes "-f a.txt"; with "-f %1 -v" it becomes
// "-f a.txt -v" and nothing is appended.
AliasCommand JoinAliasCommand(std::string_view action, std::string_view param, std::string_view dir,
                              std::string_view typed,
                              const std::function<std::string(std::string_view)>& expand) {
  const auto expanded = [&](std::string_view text) {
    return expand ? expand(text) : std::string(text);
  };
  AliasCommand cmd;
  cmd.action = std::string(action);
  const bool a = SubstitutePlaceholders(cmd.action, typed);
  cmd.action = expanded(cmd.action);

  cmd.param = std::string(param);
  const bool r = SubstitutePlaceholders(cmd.param, typed);
  cmd.param = expanded(cmd.param);

  // The folder is taken from the action as stored, before filling, so any placeholder in it is
  // filled here on its own and counts toward filledPlaceholder.
  cmd.dir = dir.empty() ? FolderPart(action) : std::string(dir);
  const bool d = SubstitutePlaceholders(cmd.dir, typed);
  cmd.dir = expanded(cmd.dir);

  // One filled placeholder in any of the three fields is enough to keep the typed text from being
  // appended to param.
  cmd.filledPlaceholder = a || r || d;
  if (!cmd.filledPlaceholder) cmd.param += expanded(typed);
  cmd.param = BrokenBarsToBars(cmd.param);
  return cmd;
}

// The typed parameters play no part in stopping a program, and Done is returned whether or not a
// process was found. For a URL they reach the target only through placeholders. A URL action in
// Shift mode falls through to RunAlias.
RunOutcome LaunchAlias(CoreContext& core, DispatchHost& host, std::string_view aliasLine,
                       const std::string& typed) {
  const std::string action = ReadField(AliasField::action, aliasLine);
  const bool url = IsURL(action);
  if (core.flags.shiftMode && !url) {
    // Quotes around a stored program path are not part of its executable name.
    std::string program(TrimLine(action));
    if (program.size() >= 2 && program.front() == '"' && program.back() == '"') {
      program = program.substr(1, program.size() - 2);
    }
    StopProgram(core.platform, FileNamePart(program));
    return RunOutcome::Done;
  }
  if (!core.flags.shiftMode && url) {
    std::string target = action;
    SubstitutePlaceholders(target, typed);
    OpenURL(core, target);
    return RunOutcome::Done;
  }
  return RunAlias(core, host, aliasLine, typed);
}

// The state field is checked before anything starts, so a malformed one leaves no half-run alias.
// After that the first match wins: plug-in strings, then an existing folder, then a program or
// document.
RunOutcome RunAlias(CoreContext& core, DispatchHost& host, std::string_view aliasLine,
                    const std::string& typed) {
  Platform& platform = core.platform;
  const AliasFields f = ReadFields(aliasLine);
  const auto field = [&](AliasField which) -> const std::string& {
    return f[static_cast<std::size_t>(which)];
  };

  const AliasCommand cmd = JoinAliasCommand(
      field(AliasField::action), field(AliasField::param), field(AliasField::dir), typed,
      [&](std::string_view text) { return ExpandEnvironment(platform, text); });
  const std::string& action = cmd.action;
  const std::string& param = cmd.param;
  // A folder that does not exist becomes empty: the current folder stays unchanged and the target
  // starts without a folder of its own.
  const std::string dir = ExistingFolder(platform, cmd.dir);

  const std::optional<int> show = ShowCodeFromState(field(AliasField::state));
  if (!show) {
    platform.ShowMessage("'" + field(AliasField::state) + "' is not a valid integer value");
    return RunOutcome::Aborted;
  }
  const std::uint32_t priority = PriorityClassFromPriori(field(AliasField::priori));

  const std::string trimmedAction(TrimLine(action));
  if (const std::size_t strings = host.CountPluginStrings(trimmedAction); strings > 0) {
    const std::string line(TrimLine(action + " " + param));
    // The same line is offered once for each string counted, so two strings give two offers.
    for (std::size_t i = 0; i < strings; ++i) host.OfferToPlugins(line, true);
    return RunOutcome::Done;
  }

  if (platform.DirectoryExists(action)) {
    // Param, state and priority are not used for a folder, and OpenFolder plays the folder sound
    // in place of the alias sound.
    OpenFolder(core, action);
    return RunOutcome::Done;
  }

  {
    // The inner block ends the guard's life before the sound plays; the early return below
    // restores the folder too.
    FolderRestorer restore(core);
    if (!dir.empty()) platform.SetCurrentFolder(dir);
    // Only an ".exe" is started directly, because the priority class can be given to StartProcess
    // but not to ShellExec.
    if (ExtensionPart(action) != ".exe") {
      ShellExec(core, action, param, dir, "", *show);
    } else {
      // StartProcess takes the show code as 16 bits; without this check 65537 would be cut to 1.
      if (*show < 0 || *show > 0xFFFF) {
        platform.ShowMessage("Range check error");
        return RunOutcome::Aborted;
      }
      const std::string commandLine = QuoteProgram(action) + " " + param;
      if (!platform.StartProcess(commandLine, dir, static_cast<std::uint16_t>(*show), priority)) {
        // When the process cannot be started, the shell gets the unquoted action and the param
        // separately, and the priority is lost.
        ShellExec(core, action, param, dir, "", *show);
      }
    }
  }
  PlaySoundFile(core, core.settings.Sound.ExecuteAlias);
  return RunOutcome::Done;
}

void OpenURL(CoreContext& core, std::string_view url) {
  std::string target(url);
  // Only the prefix is lowered; the rest keeps its case, since paths in a URL can depend on it.
  if (AsciiLower(target.substr(0, 4)) == "www.") target = "www." + target.substr(4);
  if (AsciiLower(target.substr(0, 7)) == "http://") target = "http://" + target.substr(7);
  const std::string& browser = core.settings.Path.Browser;
  if (browser.empty() || core.flags.shiftMode) {
    ShellExec(core, target, "", "", "open", kShowNormal);
  } else {
    // One quoted argument: the text cannot end the quote and add switches of its own.
    const std::string argument = Quoted(ReplaceAll(target, "\"", "%22"));
    // The browser setting may hold switches after the program; they go before the URL.
    const std::string own = Parameters(browser);
    ShellExec(core, FirstWord(browser), own.empty() ? argument : own + " " + argument, "", "open",
              kShowNormal);
  }
  PlaySoundFile(core, core.settings.Sound.ExecuteURL);
}

// Blanks are encoded so that the address stays one piece in the MAILTO link.
void OpenEMail(CoreContext& core, std::string_view address) {
  ShellExec(core, "MAILTO:" + ReplaceAll(address, " ", "%20"), "", "", "open", kShowNormal);
  PlaySoundFile(core, core.settings.Sound.ExecuteEMail);
}

void OpenFolder(CoreContext& core, std::string_view folder) {
  const std::string& manager = core.settings.Path.FileManager;
  const std::string own = Parameters(manager);
  const std::string argument = Quoted(folder);
  ShellExec(core, FirstWord(manager), own.empty() ? argument : own + " " + argument, "", "open",
            kShowNormal);
  PlaySoundFile(core, core.settings.Sound.ExecuteFolder);
}

// In Shift mode the file goes through the shell with the ShellNoClose command; otherwise it is
// opened directly. The sound plays after either way, whatever the result.
void OpenFile(CoreContext& core, const std::string& file, const std::string& parameters,
              const std::string& folder) {
  const auto& path = core.settings.Path;
  if (core.flags.shiftMode) {
    std::string command = path.ShellNoClose;
    const std::string line = file + " " + parameters;
    // Expanding after filling covers the command and the file line together. Without a placeholder
    // only the line is expanded, and ShellNoClose is used as stored.
    if (SubstitutePlaceholders(command, line)) {
      command = ExpandEnvironment(core.platform, command);
    } else {
      command = path.ShellNoClose + " " + ExpandEnvironment(core.platform, line);
    }
    ShellExec(core, path.Shell, BrokenBarsToBars(command), folder, "open", kShowNormal);
  } else if (ShellExec(core, file, parameters, folder, "", kShowNormal) == kNoAssociation) {
    // The Open With chooser, from the system folder only, given the file alone.
    const std::string root = core.platform.EnvironmentVariable("SystemRoot");
    if (!root.empty()) {
      ShellExec(core, root + "\\System32\\rundll32.exe", "shell32,OpenAs_RunDLL " + file, folder,
                "open", kShowNormal);
    }
  }
  PlaySoundFile(core, core.settings.Sound.ExecuteFile);
}

void RunShellLine(CoreContext& core, std::string_view line) {
  const auto& path = core.settings.Path;
  std::string command = core.flags.shiftMode ? path.ShellNoClose : path.ShellClose;
  // Both "/c %s" and "/c" with the line "dir" end as "/c dir": the first by filling, the second by
  // the append below, which adds the blank itself.
  const bool k = SubstitutePlaceholders(command, line);
  command = ExpandEnvironment(core.platform, command);
  if (!k) {
    command += ' ';
    command += ExpandEnvironment(core.platform, line);
  }
  ShellExec(core, path.Shell, BrokenBarsToBars(command), "", "open", kShowNormal);
  PlaySoundFile(core, core.settings.Sound.ExecuteAllOther);
}

void RunSystemAlias(CoreContext& core, std::size_t index, const std::string& typed) {
  const TSystemAlias& list = core.settings.SystemAliases;
  // An index past the list starts nothing and plays no sound.
  if (index >= list.Count()) return;
  const std::string program = list.ProgramPath(index);
  // An empty start folder falls back to the folder of the program.
  const std::string folder =
      ExistingFolder(core.platform, list.StartFolder(index).empty() ? FolderPart(program)
                                                                    : list.StartFolder(index));
  {
    FolderRestorer restore(core);
    if (!folder.empty()) core.platform.SetCurrentFolder(folder);
    ShellExec(core, program, typed, folder, "open", kShowNormal);
  }
  PlaySoundFile(core, core.settings.Sound.ExecuteSysAlias);
}

}  // namespace kvx
