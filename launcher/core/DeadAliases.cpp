#include "core/DeadAliases.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/LineText.h"
#include "base/TextFile.h"
#include "base/TextLines.h"
#include "base/TextMatch.h"
#include "core/Aliases.h"
#include "core/CoreContext.h"
#include "core/Launch.h"
#include "core/PluginStringSource.h"
#include "platform/Platform.h"
#include "settings/Language.h"

namespace kvx {
namespace {

// The text after the last backslash or colon, as a view into the path.
std::string_view NameOf(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Every file of every fixed disk, kept as one block of text: a million paths as strings of their
// own would cost a heap block each.
class FileList {
 public:
  void Add(std::string_view path) {
    starts_.push_back(text_.size());
    text_ += path;
  }
  bool Empty() const { return starts_.empty(); }
  std::size_t Size() const { return starts_.size(); }
  std::string_view At(std::size_t i) const {
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return std::string_view(text_).substr(starts_[i], end - starts_[i]);
  }

 private:
  std::string text_;
  std::vector<std::size_t> starts_;
};

// The dead list from the dead alias file; a missing file is created empty. False, said, when
// the file can be neither read nor created.
bool LoadDeadList(Platform& platform, const std::string& deadPath, std::vector<std::string>& dead,
                  TextForm& form) {
  ReadResult file = ReadTextFile(platform, deadPath, form);
  switch (file.status) {
    case ReadStatus::Ok:
      dead = SplitLines(file.data);
      return true;
    case ReadStatus::Missing: {
      std::string reason;
      if (WriteTextFile(platform, deadPath, "", form, reason)) return true;
      platform.ShowMessage("Cannot create the dead alias file \"" + deadPath + "\": " + reason);
      return false;
    }
    case ReadStatus::Failed:
      break;
  }
  platform.ShowMessage("Cannot read the dead alias file \"" + deadPath + "\": " + file.error);
  return false;
}

class DeadAliasCheck {
 public:
  DeadAliasCheck(CoreContext& core, PluginStringSource& plugins, DeadAliasUi& ui)
      : core_(core), platform_(core.platform), plugins_(plugins), ui_(ui) {}

  // Walks the alias list; false when it was stopped (Cancel, or the program is to exit).
  bool Run(std::vector<std::string>& dead, DeadAliasCheckResult& result);

 private:
  enum class Repair { Done, NotFound, Stop };

  bool Alive(const std::string& target, const std::string& action);
  bool IsPluginString(const std::string& action);
  Repair TryRepair(std::size_t p, const std::string& line, const std::string& action,
                   const std::string& target);
  // False when the walk was stopped.
  bool BuildFileList();
  std::string Text(std::string_view key) const {
    return InterfaceText(core_.settings.Language, key);
  }

  CoreContext& core_;
  Platform& platform_;
  PluginStringSource& plugins_;
  DeadAliasUi& ui_;
  std::vector<std::string> pluginStrings_;
  FileList files_;
};

bool DeadAliasCheck::Run(std::vector<std::string>& dead, DeadAliasCheckResult& result) {
  const LineList& lines = core_.aliases.lines;
  const TSettingsConfig& config = core_.settings.Config;
  for (std::size_t p = 0; p < lines.size();) {
    const std::string line(lines[p]);
    const std::string action = ReadField(AliasField::action, line);
    std::string target = ExpandEnvironment(platform_, action);
    std::erase(target, '"');
    ui_.Examining(p, Text("checkingalias") + " " + ReadField(AliasField::alias, line));
    if (!ui_.Pump()) return false;
    // Nothing may change the list while the check runs; should anything have, the line now at
    // this place is the one to judge.
    if (p >= lines.size() || lines[p] != line) continue;

    if (Alive(target, action)) {
      ++p;
      continue;
    }
    if (config.CDA_SearchFile) {
      const Repair repair = TryRepair(p, line, action, target);
      if (repair == Repair::Stop) return false;
      if (repair == Repair::Done) {
        ++result.repaired;
        ++p;
        continue;
      }
    }
    const DeadAliasAnswer answer = config.CDA_Confirmation
                                       ? ui_.Confirm(Text("deletethisalias") + "\r" + line)
                                       : DeadAliasAnswer::Yes;
    if (answer == DeadAliasAnswer::Cancel) return false;
    if (answer == DeadAliasAnswer::No) {
      ++p;
      continue;
    }
    if (p >= lines.size() || lines[p] != line) continue;
    if (std::find(dead.begin(), dead.end(), line) == dead.end()) dead.push_back(line);
    core_.aliases.EraseLine(p);
    ++result.removed;
    // The next line has moved up into this place: it is examined next.
  }
  return true;
}

bool DeadAliasCheck::Alive(const std::string& target, const std::string& action) {
  // A web address or any other URL ("https:", "ms-settings:") goes to the shell, which opens
  // it: nothing here can tell whether it still leads anywhere.
  if (platform_.FileExists(target) || platform_.DirectoryExists(target) || IsURL(target) ||
      BeginsWithUrlScheme(target) || IsEMail(target) || !SearchPathFor(platform_, target).empty()) {
    return true;
  }
  return core_.settings.Config.CDA_SearchPlugins && IsPluginString(action);
}

bool DeadAliasCheck::IsPluginString(const std::string& action) {
  // Built when first needed and kept for the rest of the check; an empty list is asked again.
  if (pluginStrings_.empty()) pluginStrings_ = plugins_.LoadedFixedStrings();
  return std::find(pluginStrings_.begin(), pluginStrings_.end(), action) != pluginStrings_.end();
}

DeadAliasCheck::Repair DeadAliasCheck::TryRepair(std::size_t p, const std::string& line,
                                                 const std::string& action,
                                                 const std::string& target) {
  if (files_.Empty() && !BuildFileList()) return Repair::Stop;
  const TextMatcher wanted(platform_, NameOf(target), false);
  if (wanted.text().empty()) return Repair::NotFound;
  const LineList& lines = core_.aliases.lines;
  for (std::size_t i = 0; i < files_.Size(); ++i) {
    const std::string_view path = files_.At(i);
    const std::string_view name = NameOf(path);
    // Most files are ruled out by their ASCII letters, without the locale.
    if (!wanted.Matches(name)) continue;
    const std::string candidate(path);
    const DeadAliasAnswer answer =
        core_.settings.Config.CDA_Confirmation
            ? ui_.Confirm(Text("replacepath") + "\r" + line + "\r" + action + " >>\r" + candidate)
            : DeadAliasAnswer::Yes;
    if (answer == DeadAliasAnswer::Cancel) return Repair::Stop;
    if (answer == DeadAliasAnswer::No) continue;
    if (p >= lines.size() || lines[p] != line) return Repair::NotFound;
    core_.aliases.ReplaceLine(p, ReplaceField(line, AliasField::action, candidate));
    return Repair::Done;
  }
  return Repair::NotFound;
}

bool DeadAliasCheck::BuildFileList() {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string root = std::string(1, letter) + ":\\";
    if (!platform_.IsFixedDisk(root)) continue;
    ui_.WalkingDisk(Text("generationfilelist") + " [" + root + "]");
    const bool finished = platform_.WalkFiles(root, [this](const WalkEntry& entry) {
      if (!entry.directory) files_.Add(entry.path);
      return ui_.Pump();
    });
    if (!finished) return false;
  }
  return true;
}

}  // namespace

void DeadAliasCheckState::Defer(std::function<void()> work) {
  if (running_) {
    deferred_.push_back(std::move(work));
  } else {
    work();
  }
}

void DeadAliasCheckState::RunDeferred() {
  // Moved out first: a deferred step that asks for more work runs it at once, no check running.
  std::vector<std::function<void()>> work = std::move(deferred_);
  deferred_.clear();
  for (const auto& step : work) step();
}

DeadAliasCheckResult CheckDeadAliases(CoreContext& core, PluginStringSource& plugins,
                                      const std::string& deadPath, DeadAliasUi& ui) {
  DeadAliasCheckResult result;
  Platform& platform = core.platform;
  AliasList& aliases = core.aliases;
  if (core.deadAliasCheck.Running()) return result;
  // Lines that are not the file's would be judged, then thrown away by the save's reread.
  if (aliases.Unread() && !aliases.Load(platform, core.aliasPath)) return result;
  if (aliases.lines.empty()) return result;
  result.ran = true;
  {
    const DeadAliasCheckState::Run running(core.deadAliasCheck);
    // The dead list is read and written under one setting, whatever the dialog changes meanwhile.
    const bool keepDead = core.settings.Config.CDA_CreateOldFile;
    std::vector<std::string> dead;
    TextForm deadForm;
    if (keepDead && !LoadDeadList(platform, deadPath, dead, deadForm)) {
      result.deadFileFailed = true;
    } else {
      // Kept until the dead alias file holds what is removed: without it the alias list stays
      // as it was.
      AliasList::Checkpoint before;
      if (keepDead) before = aliases.Mark();
      ui.Started(aliases.lines.size());
      DeadAliasCheck check(core, plugins, ui);
      result.cancelled = !check.Run(dead, result);
      std::string reason;
      if (keepDead && !WriteTextFile(platform, deadPath, JoinLines(dead), deadForm, reason)) {
        aliases.Restore(std::move(before));
        result.repaired = result.removed = 0;
        result.deadFileFailed = true;
        platform.ShowMessage("Cannot write the dead alias file \"" + deadPath + "\": " + reason);
      }
    }
  }
  aliases.Save(platform, core.settings, core.aliasPath);
  core.deadAliasCheck.RunDeferred();
  return result;
}

bool GetBackDeadAliases(CoreContext& core, const std::string& deadPath) {
  Platform& platform = core.platform;
  AliasList& aliases = core.aliases;
  if (core.deadAliasCheck.Running()) return false;
  TextForm form;
  ReadResult file = ReadTextFile(platform, deadPath, form);
  if (file.status == ReadStatus::Missing) return false;
  if (file.status == ReadStatus::Failed) {
    platform.ShowMessage("Cannot read the dead alias file \"" + deadPath + "\": " + file.error);
    return false;
  }
  // The save would first read an unread alias file over the lines brought back.
  if (aliases.Unread() && !aliases.Load(platform, core.aliasPath)) return false;
  AliasList::Checkpoint before = aliases.Mark();
  for (const std::string& line : SplitLines(file.data)) aliases.AppendLine(line);
  if (!aliases.Save(platform, core.settings, core.aliasPath)) {
    aliases.Restore(std::move(before));
    return false;
  }
  if (!platform.RemoveFile(deadPath)) {
    // Left as it is, the file would bring the same lines back a second time.
    std::string reason;
    if (!platform.WriteWholeFile(deadPath, "", reason)) {
      platform.ShowMessage("Cannot remove the dead alias file \"" + deadPath + "\": " + reason);
    }
  }
  return true;
}

}  // namespace kvx
