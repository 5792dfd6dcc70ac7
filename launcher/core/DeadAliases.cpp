#include "core/DeadAliases.h"

#include <algorithm>
#include <utility>

#include "base/LineText.h"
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

}  // namespace

// Every file of every fixed disk, kept as one block of text: a million paths as strings of their
// own would cost a heap block each.
class DeadAliasCheck::FileList {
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

DeadAliasCheck::DeadAliasCheck(CoreContext& core, PluginStringSource& plugins, std::string deadPath,
                               Budget budget)
    : core_(core),
      plugins_(plugins),
      deadPath_(std::move(deadPath)),
      budget_(budget),
      files_(std::make_unique<FileList>()) {
  budget_.aliases = std::max<std::size_t>(budget_.aliases, 1);
  budget_.walkEntries = std::max<std::size_t>(budget_.walkEntries, 1);
  budget_.candidates = std::max<std::size_t>(budget_.candidates, 1);
  if (!core_.deadAliasCheck.Running()) {
    core_.deadAliasCheck.running_ = this;
    owner_ = true;
  }
}

DeadAliasCheck::~DeadAliasCheck() {
  if (owner_) core_.deadAliasCheck.running_ = nullptr;
}

std::string DeadAliasCheck::Text(std::string_view key) const {
  return InterfaceText(core_.settings.Language, key);
}

void DeadAliasCheck::Answer(DeadAliasAnswer answer) {
  if (phase_ == Phase::Ask) answer_ = answer;
}

std::optional<std::string> DeadAliasCheck::TakeBalloon() {
  return std::exchange(balloon_, std::nullopt);
}

DeadAliasStep DeadAliasCheck::Step() {
  if (phase_ == Phase::Ask && !answer_) return DeadAliasStep::Asking;
  FollowPlace();
  std::size_t aliases = 0;
  std::size_t entries = 0;
  bool stepEnds = false;
  while (!stepEnds) {
    switch (phase_) {
      case Phase::Begin:
        Begin();
        break;
      case Phase::Examine:
        if (cancelled_ || aliases == budget_.aliases) {
          stepEnds = !cancelled_;
          if (cancelled_) phase_ = Phase::Finish;
          break;
        }
        ++aliases;
        if (!ExamineNext()) phase_ = Phase::Finish;
        break;
      case Phase::Walk:
        if (cancelled_) {
          phase_ = Phase::Finish;
          break;
        }
        Walk(entries);
        stepEnds = phase_ == Phase::Walk;
        break;
      case Phase::Candidates:
        Candidates();
        stepEnds = phase_ == Phase::Candidates || phase_ == Phase::Ask;
        break;
      case Phase::Ask:
        if (!answer_) {
          stepEnds = true;
          break;
        }
        Acted();
        break;
      case Phase::Finish:
        Finish();
        stepEnds = true;
        break;
      case Phase::Done:
        stepEnds = true;
        break;
    }
  }
  if (phase_ != Phase::Done && !TakeOutRemoved()) Finish();
  revision_ = core_.aliases.lines.Revision();
  if (phase_ == Phase::Done) return DeadAliasStep::Done;
  return phase_ == Phase::Ask ? DeadAliasStep::Asking : DeadAliasStep::Working;
}

void DeadAliasCheck::Begin() {
  AliasList& aliases = core_.aliases;
  phase_ = Phase::Finish;
  if (!owner_) return;
  // Lines that are not the file's would be judged, then thrown away by the save's reread.
  if (aliases.Unread() && !aliases.Load(core_.platform, core_.aliasPath)) return;
  if (aliases.lines.empty()) return;
  result_.ran = true;
  keepDead_ = core_.settings.Config.CDA_CreateOldFile;
  if (keepDead_ && !LoadDeadList(core_.platform, deadPath_, dead_, deadForm_)) {
    result_.deadFileFailed = true;
    return;
  }
  progress_.aliasCount = aliases.lines.size();
  place_ = 0;
  phase_ = Phase::Examine;
}

void DeadAliasCheck::FollowPlace() {
  const LineList& lines = core_.aliases.lines;
  if (lines.Revision() == revision_) return;
  // The line at the place went (removed, replaced, the whole list read again): the one now
  // there is the next to judge.
  if (const auto now = lines.PlaceNow(revision_, place_)) place_ = *now;
  place_ = std::min(place_, lines.size());
}

bool DeadAliasCheck::ExamineNext() {
  const LineList& lines = core_.aliases.lines;
  // Lines this step removes are still in the list, after the place they were taken at.
  if (place_ >= lines.size()) return false;
  line_ = std::string(lines[place_]);
  action_ = ReadField(AliasField::action, line_);
  target_ = ExpandEnvironment(core_.platform, action_);
  std::erase(target_, '"');
  progress_.position = place_ - removing_.size();
  progress_.label = Text("checkingalias") + " " + ReadField(AliasField::alias, line_);

  Platform& platform = core_.platform;
  // A web address or any other URL ("https:", "ms-settings:") goes to the shell, which opens
  // it: nothing here can tell whether it still leads anywhere.
  if (platform.FileExists(target_) || platform.DirectoryExists(target_) || IsURL(target_) ||
      BeginsWithUrlScheme(target_) || IsEMail(target_) ||
      !SearchPathFor(platform, target_).empty()) {
    ++place_;
    return true;
  }
  if (core_.settings.Config.CDA_SearchPlugins) {
    // Built when first needed and kept for the rest of the check; an empty list is asked again.
    if (pluginStrings_.empty()) pluginStrings_ = plugins_.LoadedFixedStrings();
    if (std::find(pluginStrings_.begin(), pluginStrings_.end(), action_) != pluginStrings_.end()) {
      ++place_;
      return true;
    }
  }
  if (!core_.settings.Config.CDA_SearchFile) {
    Remove();
    return true;
  }
  wanted_.emplace(platform, NameOf(target_), false);
  candidate_ = 0;
  // Built when first needed and kept; a list that came out empty is built again.
  if (files_->Empty()) {
    nextDisk_ = 'A';
    phase_ = Phase::Walk;
  } else {
    phase_ = Phase::Candidates;
  }
  return true;
}

void DeadAliasCheck::Walk(std::size_t& entries) {
  while (entries < budget_.walkEntries) {
    if (!walk_) {
      while (nextDisk_ <= 'Z' && !core_.platform.IsFixedDisk(std::string(1, nextDisk_) + ":\\")) {
        ++nextDisk_;
      }
      if (nextDisk_ > 'Z') {
        phase_ = Phase::Candidates;
        return;
      }
      const std::string root = std::string(1, nextDisk_++) + ":\\";
      progress_.label = Text("generationfilelist") + " [" + root + "]";
      balloon_ = progress_.label;
      walk_ = core_.platform.OpenWalk(root);
    }
    const WalkEntry* entry = walk_->Next();
    ++entries;
    if (!entry) {
      walk_.reset();
    } else if (!entry->directory) {
      files_->Add(entry->path);
    }
  }
}

void DeadAliasCheck::Candidates() {
  if (!wanted_ || wanted_->text().empty()) {
    Remove();
    return;
  }
  const std::size_t end = std::min(files_->Size(), candidate_ + budget_.candidates);
  for (; candidate_ < end; ++candidate_) {
    const std::string_view path = files_->At(candidate_);
    const std::string_view name = NameOf(path);
    // Most files are ruled out by their ASCII letters, without the locale.
    if (!wanted_->Matches(name)) continue;
    asked_ = Asked::Replace;
    if (core_.settings.Config.CDA_Confirmation) {
      question_ = Text("replacepath") + "\r" + line_ + "\r" + action_ + " >>\r" + std::string(path);
      answer_.reset();
      phase_ = Phase::Ask;
    } else {
      answer_ = DeadAliasAnswer::Yes;
      Acted();
    }
    return;
  }
  if (candidate_ == files_->Size()) Remove();
}

void DeadAliasCheck::Remove() {
  asked_ = Asked::Remove;
  if (core_.settings.Config.CDA_Confirmation) {
    question_ = Text("deletethisalias") + "\r" + line_;
    answer_.reset();
    phase_ = Phase::Ask;
  } else {
    answer_ = DeadAliasAnswer::Yes;
    Acted();
  }
}

bool DeadAliasCheck::LineStillThere() const {
  const LineList& lines = core_.aliases.lines;
  return place_ < lines.size() && lines[place_] == line_;
}

void DeadAliasCheck::Acted() {
  const DeadAliasAnswer answer = *std::exchange(answer_, std::nullopt);
  phase_ = cancelled_ ? Phase::Finish : Phase::Examine;
  if (answer == DeadAliasAnswer::Cancel) {
    result_.cancelled = true;
    phase_ = Phase::Finish;
    return;
  }
  if (asked_ == Asked::Replace && answer == DeadAliasAnswer::No) {
    // The next candidate, unless the check is to end.
    ++candidate_;
    if (!cancelled_) phase_ = Phase::Candidates;
    return;
  }
  // Changed since it was judged (another program's edit, read in meanwhile): the line now here
  // is judged instead.
  if (!LineStillThere()) return;
  if (answer == DeadAliasAnswer::No) {
    ++place_;
  } else if (asked_ == Asked::Replace) {
    core_.aliases.ReplaceLine(place_,
                              ReplaceField(line_, AliasField::action, files_->At(candidate_)));
    ++result_.repaired;
    ++place_;
  } else {
    removing_.push_back(place_++);
  }
}

bool DeadAliasCheck::TakeOutRemoved() {
  if (removing_.empty()) return true;
  std::vector<std::size_t> removing = std::exchange(removing_, {});
  AliasList& aliases = core_.aliases;
  if (keepDead_) {
    std::vector<std::string> dead = dead_;
    for (std::size_t p : removing) {
      const std::string_view line = aliases.lines[p];
      if (std::find(dead.begin(), dead.end(), line) == dead.end()) dead.emplace_back(line);
    }
    std::string reason;
    if (!WriteTextFile(core_.platform, deadPath_, JoinLines(dead), deadForm_, reason)) {
      // Kept in the alias list: they are in no file but that one.
      result_.deadFileFailed = true;
      core_.platform.ShowMessage("Cannot write the dead alias file \"" + deadPath_ +
                                 "\": " + reason);
      return false;
    }
    dead_ = std::move(dead);
  }
  for (auto p = removing.rbegin(); p != removing.rend(); ++p) aliases.EraseLine(*p);
  result_.removed += removing.size();
  // Every line removed stood before the place reached.
  place_ -= removing.size();
  return true;
}

void DeadAliasCheck::Finish() {
  TakeOutRemoved();
  walk_.reset();
  if (result_.ran) core_.aliases.Save(core_.platform, core_.settings, core_.aliasPath);
  result_.cancelled = result_.cancelled || cancelled_;
  phase_ = Phase::Done;
  if (owner_) {
    core_.deadAliasCheck.running_ = nullptr;
    owner_ = false;
  }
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
