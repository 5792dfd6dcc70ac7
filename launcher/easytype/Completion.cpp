#include "easytype/Completion.h"

#include <deque>
#include <unordered_set>

#include "core/Aliases.h"
#include "platform/Platform.h"
#include "platform/Unicode.h"
#include "settings/Settings.h"
#include "settings/SystemAliasList.h"

namespace kvx {
namespace {

// The big sources are walked once per keystroke and each text sits somewhere on the heap: asking
// for the text a few entries ahead hides most of the wait for memory.
constexpr std::size_t kPrefetchAhead = 8;
inline void Prefetch(const LineList& lines, std::size_t i) {
  if (i < lines.size()) __builtin_prefetch(lines[i].data());
}

// Receives candidates in order, keeps those the filter accepts and drops repeats when asked, and
// hands them on to `Out`: a line of a source list by its place, any other text by itself.
template <class Out>
class CandidateSink {
 public:
  CandidateSink(Out& out, const PrefixMatcher* filter, bool unique)
      : out_(out), filter_(filter), unique_(unique) {}

  // `text` is the part of line `index` of the source that the candidate is.
  [[gnu::always_inline]] void Line(const LineList& source, std::size_t index, std::string_view text,
                                   LinePart part) {
    if (filter_ && !filter_->Matches(text, &source, index, part)) return;
    if (unique_ && !Unseen(text, false)) return;
    out_.AddLine(source, index, part);
  }
  void Line(const std::vector<std::string>& source, std::size_t index) {
    if (!Wanted(source[index], false)) return;
    out_.AddLine(source, index, source[index].size());
  }
  void Text(std::string_view text) {
    if (!Wanted(text, true)) return;
    out_.AddText(text);
  }

 private:
  [[gnu::always_inline]] bool Wanted(std::string_view text, bool passing) {
    if (filter_ && !filter_->Matches(text)) return false;
    return !unique_ || Unseen(text, passing);
  }
  // Kept out of line: the walk over every line of the big sources stays small without it.
  [[gnu::noinline]] bool Unseen(std::string_view text, bool passing) {
    // Equal candidates match alike, so dropping repeats among the matches alone gives the same
    // list as dropping them before the filter. Source lines stay put during a build; a passing
    // text is kept here for as long as the set needs it.
    if (seen_.contains(text)) return false;
    if (passing) text = kept_.emplace_back(text);
    seen_.insert(text);
    return true;
  }

  Out& out_;
  const PrefixMatcher* filter_;
  bool unique_;
  std::unordered_set<std::string_view> seen_;
  std::deque<std::string> kept_;
};

// Copies for callers that want plain texts.
struct TextOut {
  std::vector<std::string>& target;
  void AddLine(const LineList& source, std::size_t index, LinePart part) {
    target.emplace_back(LinePartOf(source[index], part));
  }
  void AddLine(const std::vector<std::string>& source, std::size_t index, std::size_t length) {
    target.emplace_back(std::string_view(source[index]).substr(0, length));
  }
  void AddText(std::string_view text) { target.emplace_back(text); }
  std::size_t size() const { return target.size(); }
};

template <class Sink>
void AddFolderEntries(Sink& sink, std::string_view line, std::size_t caret, Platform& platform) {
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
    sink.Text(candidate);
  }
}

}  // namespace

std::optional<std::string_view> LoweredLines::Of(Platform& platform, const LineList& lines,
                                                 std::size_t place) {
  auto it = std::find_if(lists_.begin(), lists_.end(),
                         [&](const Lowered& l) { return l.list == &lines; });
  if (it == lists_.end()) it = lists_.insert(lists_.end(), Lowered{&lines, 0, {}, {}, {}});
  Lowered& l = *it;
  if (l.revision != lines.Revision() || l.starts.size() != lines.size()) {
    // One call of the locale for the whole list: the lines beyond ASCII joined by line feeds,
    // which lower to themselves, as every character lowers to one.
    std::string joined;
    l.starts.assign(lines.size(), kAscii);
    l.ends.assign(lines.size(), kAscii);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (IsAsciiText(lines[i])) continue;
      joined.append(lines[i]);
      joined += '\n';
    }
    l.text = platform.LowerCase(joined);
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size() && at < l.text.size(); ++i) {
      if (IsAsciiText(lines[i])) continue;
      std::size_t end = l.text.find('\n', at);
      if (end == std::string::npos) end = l.text.size();
      l.starts[i] = static_cast<std::uint32_t>(at);
      l.ends[i] = static_cast<std::uint32_t>(end);
      at = end + 1;
    }
    l.revision = lines.Revision();
  }
  if (place >= l.starts.size() || l.starts[place] == kAscii) return std::nullopt;
  return std::string_view(l.text).substr(l.starts[place], l.ends[place] - l.starts[place]);
}

PrefixMatcher::PrefixMatcher(Platform& platform, std::string_view line, std::size_t n,
                             bool caseSensitive, LoweredLines* lowered)
    : platform_(platform),
      lowered_(caseSensitive ? nullptr : lowered),
      head_(platform, line.substr(0, std::min(n, line.size())), caseSensitive),
      n_(n),
      caseSensitive_(caseSensitive),
      whole_(n > line.size()) {
  const std::string& head = head_.text();
  bytewise_ = caseSensitive_ ||
              std::none_of(head.begin(), head.end(), [](char c) { return (c & 0x80) != 0; });
  if (!bytewise_) return;
  lower_ = caseSensitive_ ? head : AsciiLower(head);
  upper_ = lower_;
  if (caseSensitive_) return;
  for (char& c : upper_) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

bool PrefixMatcher::AskLowered(std::string_view candidate, const LineList& lines, std::size_t place,
                               LinePart part) const {
  const std::string& head = head_.lowered();
  const std::optional<std::string_view> line = lowered_->Of(platform_, lines, place);
  // A line of ASCII alone folds its own bytes, without the locale.
  if (!line) return AskLocale(candidate);
  // The name of an alias line ends at its first bar, which lowers to itself.
  const std::string_view lowered =
      part == LinePart::Whole ? *line : line->substr(0, line->find('|'));
  return whole_ ? lowered == head : lowered.starts_with(head);
}

std::size_t PrefixMatcher::MatchedLength(std::string_view candidate) const {
  const std::string& head = head_.text();
  if (caseSensitive_ || IsAsciiText(candidate.substr(0, head.size()))) {
    return std::min(head.size(), candidate.size());
  }
  return ByteOffsetOfCharacter(candidate, CharacterCount(head));
}

bool PrefixMatch(Platform& platform, std::string_view candidate, std::string_view line,
                 std::size_t n, bool caseSensitive) {
  return PrefixMatcher(platform, line, n, caseSensitive).Matches(candidate);
}

namespace {

// The sources that refer to lines come first (internal commands, aliases, system aliases) and
// last (history); the texts between them are made for the line at hand.
template <class Sink>
void AddFront(Sink& sink, const CompletionSources& sources, const TSettingsType& type,
              const PrefixMatcher* filter) {
  if (type.Internal && sources.internalCommands) {
    const std::vector<std::string>& names = *sources.internalCommands;
    for (std::size_t i = 0; i < names.size(); ++i) sink.Line(names, i);
  }
  if (type.Alias && sources.aliases) {
    std::string spaced;
    const LineList& lines = sources.aliases->lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Prefetch(lines, i + kPrefetchAhead);
      // A line that begins with a bar, or has none, has an empty name; any other begins with
      // its name: either way its first byte rules it out before its bar is looked for (not so
      // with the blank after the name, which an empty name leaves alone).
      const std::string_view aliasLine = lines[i];
      if (filter && !type.Space && !aliasLine.empty() && filter->RulesOut(aliasLine[0])) continue;
      const std::string_view name = AliasNameView(aliasLine);
      if (type.Space) {
        spaced.assign(name);
        spaced += ' ';
        sink.Text(spaced);
      } else if (name.data()) {
        sink.Line(lines, i, name, LinePart::BeforeBar);
      } else {
        // A line without a bar has no name to refer to: its empty one is the list's own.
        sink.Text(name);
      }
    }
  }
  if (type.SysAlias && sources.systemAliases) {
    const std::vector<std::string>& names = sources.systemAliases->Names();
    for (std::size_t i = 0; i < names.size(); ++i) sink.Line(names, i);
  }
}

template <class Sink>
void AddMiddle(Sink& sink, std::string_view line, std::size_t caret,
               const CompletionSources& sources, const TSettingsType& type, Platform& platform) {
  if (type.Plugins && sources.askedPluginStrings) {
    for (const auto& s : *sources.askedPluginStrings) sink.Text(s);
  } else if (type.Plugins && sources.pluginStrings) {
    std::vector<std::string> strings;
    sources.pluginStrings(line, strings);
    for (const auto& s : strings) sink.Text(s);
  }
  if (type.Path) AddFolderEntries(sink, line, caret, platform);
  for (std::string_view prefix : {"www.", "http://", "http://www."}) sink.Text(prefix);
}

template <class Sink>
void AddHistory(Sink& sink, const CompletionSources& sources, const TSettingsType& type) {
  if (type.History && sources.history) {
    const LineList& history = *sources.history;
    for (std::size_t i = history.size(); i-- > 0;) {
      if (i >= kPrefetchAhead) Prefetch(history, i - kPrefetchAhead);
      sink.Line(history, i, history[i], LinePart::Whole);
    }
  }
}

template <class Out>
void Build(Out& out, std::string_view line, std::size_t caret, const CompletionSources& sources,
           const TSettingsType& type, Platform& platform, const PrefixMatcher* filter,
           CandidateGroups* groups = nullptr) {
  CandidateSink<Out> sink(out, filter, type.DeleteDuplicates);
  AddFront(sink, sources, type, filter);
  if (groups) groups->frontEnd = out.size();
  AddMiddle(sink, line, caret, sources, type, platform);
  if (groups) groups->middleEnd = out.size();
  AddHistory(sink, sources, type);
}

// Keeps candidates [from, to) of `previous` that still match, in order.
void KeepMatching(CandidateList& target, const CandidateList& previous, std::size_t from,
                  std::size_t to, const PrefixMatcher& filter) {
  target.AddMatching(previous, from, to, filter.length(),
                     [&filter](std::string_view head, const LineList* lines, std::size_t place,
                               LinePart part) { return filter.Matches(head, lines, place, part); });
}

}  // namespace

void BuildCandidates(CandidateList& target, std::string_view line, std::size_t caret,
                     const CompletionSources& sources, const TSettingsType& type,
                     Platform& platform, const PrefixMatcher* filter, CandidateGroups* groups) {
  Build(target, line, caret, sources, type, platform, filter, groups);
}

void NarrowCandidates(CandidateList& target, const CandidateList& previous, CandidateGroups& groups,
                      std::string_view line, std::size_t caret, const CompletionSources& sources,
                      const TSettingsType& type, Platform& platform, const PrefixMatcher& filter) {
  target.Clear();
  CandidateSink<CandidateList> sink(target, &filter, false);
  KeepMatching(target, previous, 0, groups.frontEnd, filter);
  const std::size_t frontEnd = target.size();
  AddMiddle(sink, line, caret, sources, type, platform);
  const std::size_t middleEnd = target.size();
  KeepMatching(target, previous, groups.middleEnd, previous.size(), filter);
  groups = {frontEnd, middleEnd};
}

void BuildCandidates(std::vector<std::string>& target, std::string_view line, std::size_t caret,
                     const CompletionSources& sources, const TSettingsType& type,
                     Platform& platform, const PrefixMatcher* filter) {
  TextOut out{target};
  Build(out, line, caret, sources, type, platform, filter);
}

}  // namespace kvx
