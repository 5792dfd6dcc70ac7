#include "easytype/Completion.h"

#include <unordered_set>

#include "core/Aliases.h"
#include "core/SystemAliases.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

// The big sources are walked once per keystroke and each text sits somewhere on the heap: asking
// for the text a few entries ahead hides most of the wait for memory.
constexpr std::size_t kPrefetchAhead = 8;
inline void Prefetch(const std::vector<std::string>& v, std::size_t i) {
  if (i < v.size()) __builtin_prefetch(v[i].data());
}

// Receives candidates in order, keeps those the filter accepts and drops repeats when asked.
class CandidateSink {
 public:
  CandidateSink(std::vector<std::string>& target, std::size_t keep, const PrefixMatcher* filter,
                bool unique)
      : target_(target), next_(std::min(keep, target.size())), filter_(filter), unique_(unique) {}
  ~CandidateSink() { target_.resize(next_); }
  CandidateSink(const CandidateSink&) = delete;
  CandidateSink& operator=(const CandidateSink&) = delete;

  void Add(std::string_view candidate) {
    if (filter_ && !filter_->Matches(candidate)) return;
    // Equal candidates match alike, so dropping repeats among the matches alone gives the same
    // list as dropping them before the filter.
    if (unique_ && !seen_.insert(std::string(candidate)).second) return;
    if (next_ < target_.size()) {
      target_[next_].assign(candidate);
    } else {
      target_.emplace_back(candidate);
    }
    ++next_;
  }

 private:
  std::vector<std::string>& target_;
  std::size_t next_;
  const PrefixMatcher* filter_;
  bool unique_;
  std::unordered_set<std::string> seen_;
};

void AddFolderEntries(CandidateSink& sink, std::string_view line, std::size_t caret,
                      Platform& platform) {
  const std::string_view head = line.substr(0, std::min(caret, line.size()));
  const std::size_t colon = head.rfind(":\\");
  // The drive letter must stand before ":\"; a head starting with ":\" names no drive.
  if (colon == std::string_view::npos || colon == 0) return;
  const std::string_view lead = head.substr(0, colon - 1);
  const std::string_view path = head.substr(colon - 1);
  if (!platform.IsDriveReady(std::string(path.substr(0, 2)))) return;
  const std::string_view folder = path.substr(0, path.rfind('\\') + 1);
  std::string candidate;
  for (const FolderEntry& entry : platform.ListFolder(std::string(folder))) {
    if (entry.name.empty() || entry.name[0] == '.') continue;
    candidate.assign(lead);
    candidate += folder;
    candidate += entry.name;
    sink.Add(candidate);
  }
}

}  // namespace

PrefixMatcher::PrefixMatcher(Platform& platform, std::string_view line, std::size_t n,
                             bool caseSensitive)
    : head_(platform, line.substr(0, std::min(n, line.size())), caseSensitive),
      n_(n),
      caseSensitive_(caseSensitive) {}

bool PrefixMatch(Platform& platform, std::string_view candidate, std::string_view line,
                 std::size_t n, bool caseSensitive) {
  return PrefixMatcher(platform, line, n, caseSensitive).Matches(candidate);
}

void BuildCandidates(std::vector<std::string>& target, std::string_view line, std::size_t caret,
                     const CompletionSources& sources, const TSettingsType& type,
                     Platform& platform, const PrefixMatcher* filter) {
  RebuildCandidates(target, target.size(), line, caret, sources, type, platform, filter);
}

void RebuildCandidates(std::vector<std::string>& list, std::size_t keep, std::string_view line,
                       std::size_t caret, const CompletionSources& sources,
                       const TSettingsType& type, Platform& platform, const PrefixMatcher* filter) {
  CandidateSink sink(list, keep, filter, type.DeleteDuplicates);
  if (type.Internal && sources.internalCommands) {
    for (const auto& name : *sources.internalCommands) sink.Add(name);
  }
  if (type.Alias && sources.aliases) {
    std::string spaced;
    const std::vector<std::string>& lines = sources.aliases->lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Prefetch(lines, i + kPrefetchAhead);
      const std::string_view name = ReadFieldView(AliasField::alias, lines[i]);
      if (type.Space) {
        spaced.assign(name);
        spaced += ' ';
        sink.Add(spaced);
      } else {
        sink.Add(name);
      }
    }
  }
  if (type.SysAlias && sources.systemAliases) {
    for (std::size_t i = 0; i < sources.systemAliases->Count(); ++i) {
      sink.Add(sources.systemAliases->Name(i));
    }
  }
  if (type.Plugins && sources.pluginStrings) {
    std::vector<std::string> strings;
    sources.pluginStrings(line, strings);
    for (const auto& s : strings) sink.Add(s);
  }
  if (type.Path) AddFolderEntries(sink, line, caret, platform);
  for (std::string_view prefix : {"www.", "http://", "http://www."}) sink.Add(prefix);
  if (type.History && sources.history) {
    const std::vector<std::string>& history = *sources.history;
    for (std::size_t i = history.size(); i-- > 0;) {
      if (i >= kPrefetchAhead) Prefetch(history, i - kPrefetchAhead);
      sink.Add(history[i]);
    }
  }
}

}  // namespace kvx
