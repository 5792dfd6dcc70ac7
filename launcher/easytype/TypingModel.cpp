#include "easytype/TypingModel.h"

#include <algorithm>

#include "base/LineText.h"
#include "core/Aliases.h"
#include "platform/Platform.h"
#include "platform/Unicode.h"
#include "settings/Settings.h"
#include "settings/SystemAliasList.h"

namespace kvx {
namespace {

constexpr char32_t kTab = '\t';
constexpr char32_t kEnter = '\r';
constexpr char32_t kBackspace = '\b';
constexpr char32_t kCtrlBackspace = 127;

// Inside the line, and at the starts of characters.
LineState Clamped(const LineState& s) {
  LineState out = s;
  const std::size_t size = out.text.size();
  const std::size_t caret = std::min(s.caret, size);
  const std::size_t end = s.selLength >= size - caret ? size : caret + s.selLength;
  out.caret = CharacterStartAtOrBefore(out.text, caret);
  out.selLength = CharacterStartAtOrBefore(out.text, end) - out.caret;
  return out;
}

}  // namespace

TypingModel::TypingModel(Platform& platform, const TSettings& settings, CompletionSources sources)
    : platform_(platform), settings_(settings), sources_(std::move(sources)) {
  passSources_ = sources_;
  passSources_.pluginStrings = nullptr;
  passSources_.askedPluginStrings = &pluginStrings_;
}

EasyTypeMode TypingModel::Mode() const {
  switch (settings_.Type.EasyType) {
    case 1:
      return EasyTypeMode::EasyType;
    case 2:
      return EasyTypeMode::Linux;
    default:
      return EasyTypeMode::Off;
  }
}

TypingReaction TypingModel::OnChar(char32_t ch, const LineState& before, bool shiftMode) {
  const EasyTypeMode mode = Mode();
  const LineState line = Clamped(before);
  TypingReaction r;

  if (ch == kTab) {
    if (mode == EasyTypeMode::EasyType) {
      r = Complete(line, line.caret, line.selLength, true, shiftMode);
    } else if (mode == EasyTypeMode::Linux) {
      // The first Tab of a cycle remembers the line, an empty one too: the next Tab must not
      // take the completed candidate for the prefix.
      if (!prefix_) prefix_ = line.text;
      r = CompleteForMode(line, true, shiftMode);
    }
    r.swallow = true;
    return r;
  }

  // Any other character ends a cycle.
  prefix_.reset();
  current_ = 0;
  if (ch == kEnter) return r;

  if (!snapshotTaken_ && settings_.Undo.UseUndo) undo_.push_back(line);
  snapshotTaken_ = false;

  const TSettingsType& type = settings_.Type;
  LineState s = line;
  if (type.AdvancedSpace && s.selLength > 0 && ch == ' ') {
    // The blank accepts the completion and lands after it; with Shift it replaces the tail.
    if (!shiftMode) {
      s.caret += s.selLength;
      s.selLength = 0;
      r.state = s;
    }
    if (mode == EasyTypeMode::EasyType) r.completeAfterEdit = true;
  }

  if (ch == '\\' && lastCompletion_) {
    r.swallow = BackslashRule(s, r);
    lastCompletion_ = false;
  } else if (ch == kBackspace) {
    if (type.AdvancedBackspace && mode == EasyTypeMode::EasyType && !shiftMode) {
      // Widen the selection by the last typed character, so the Backspace takes it together
      // with the completed tail and the pass completes the shorter text anew.
      const bool whole = s.caret == 0 && s.selLength == s.text.size();
      const bool oneCharacter =
          !s.text.empty() && PreviousCharacterStart(s.text, s.text.size()) == 0;
      if (!whole && (s.selLength > 0 || oneCharacter)) {
        // One character more: the one before the caret, or at the line's start the one after
        // the selection.
        const std::size_t start = s.caret > 0 ? PreviousCharacterStart(s.text, s.caret) : 0;
        std::size_t end = s.caret + s.selLength;
        if (s.caret == 0 && end < s.text.size()) NextCharacter(s.text, end);
        s.selLength = end - start;
        s.caret = start;
        r.state = s;
      }
      if (!(s.caret == 0 && s.selLength == s.text.size())) r.completeAfterEdit = true;
    }
  } else if (ch == kCtrlBackspace) {
    r.swallow = true;
    if (!s.text.empty()) {
      // Deletes the last path component; the separator before it stays.
      std::string text = s.text.substr(0, PreviousCharacterStart(s.text, s.text.size()));
      const std::size_t sep = text.find_last_of("\\/");
      text.resize(sep == std::string::npos ? 0 : sep + 1);
      r.state = Clamped(LineState{std::move(text), s.caret, s.selLength});
    }
  } else if (ch == '"') {
    // A quote starts no pass: quoted names are typed as they are.
  } else if (mode == EasyTypeMode::EasyType) {
    r.completeAfterEdit = true;
  }
  // A line changed without a pass has no list of other matches.
  if (!r.completeAfterEdit) r.others = OtherList::Close;
  return r;
}

bool TypingModel::BackslashRule(const LineState& s, TypingReaction& r) const {
  const bool easyType = Mode() == EasyTypeMode::EasyType;
  const std::size_t colon = std::string_view(s.text).substr(0, s.caret).rfind(":\\");
  const std::string path =
      colon == std::string::npos ? s.text : s.text.substr(colon > 0 ? colon - 1 : 0);
  const char before = s.caret > 0 ? s.text[s.caret - 1] : '\0';
  const LineState atEnd{s.text, s.text.size(), 0};

  if (before != ':' && platform_.FileExists(path)) {
    // A completed file name is accepted as it is: nothing can follow a backslash after a file.
    r.state = atEnd;
    return true;
  }
  if (before == ':') {
    if (easyType) r.completeAfterEdit = true;
    return false;
  }
  if (platform_.DirectoryExists(path)) {
    // The completed folder is accepted and the backslash goes after it, so the next pass lists
    // the folder's entries.
    if (easyType) r.completeAfterEdit = true;
    r.state = atEnd;
  }
  return false;
}

TypingReaction TypingModel::AfterEdit(const LineState& now, bool shiftMode) {
  if (Mode() == EasyTypeMode::Off) return {};
  return CompleteForMode(Clamped(now), false, shiftMode);
}

TypingReaction TypingModel::CompleteForMode(const LineState& now, bool tab, bool shiftMode) {
  if (Mode() == EasyTypeMode::Linux) {
    const std::size_t c = std::min(prefix_ ? prefix_->size() : 0, now.text.size());
    return Complete(now, c, now.text.size() - c, tab, shiftMode);
  }
  return Complete(now, now.caret, now.selLength, tab, shiftMode);
}

TypingReaction TypingModel::Complete(const LineState& line, std::size_t c, std::size_t s, bool tab,
                                     bool shiftMode) {
  const std::string& L = line.text;
  const PrefixMatcher matcher(platform_, L, c, settings_.Type.Case, &lowered_);
  if (tab && Mode() == EasyTypeMode::EasyType) {
    // Tab cycles through what the last pass found; only the filter runs again. A line changed
    // or reloaded since that pass has left the list.
    list_.KeepIf([&](std::string_view cand, const LineList* lines, std::size_t place,
                     LinePart part) { return matcher.Matches(cand, lines, place, part); });
    basis_.valid = false;
  } else {
    Rebuild(L, c, matcher);
  }

  const std::size_t n = list_.size();
  const bool bareHead = s == 0 && c == L.size();
  std::size_t take = 0;
  if (n > 0) {
    if (tab && shiftMode) {
      if (bareHead) {
        take = n;
      } else if (current_ > 1) {
        take = std::min(current_ - 1, n);
      }
    } else if (current_ == 0) {
      if (bareHead) take = 1;
    } else if (current_ < n) {
      take = current_ + 1;
    }
  }

  TypingReaction r;
  if (take != 0) {
    std::string cand(list_.At(take - 1).value_or(std::string_view()));
    offer_ = Offer{cand, L.substr(0, c)};
    // The typed head and the candidate's start may differ in bytes, not in characters.
    const std::size_t at = matcher.MatchedLength(cand);
    const std::size_t tail = cand.size() - at;
    r = Put(std::move(cand), at, tail);
    current_ = take;
  } else {
    // Back to the bare typed head: the completion tail goes.
    r = s > 0 ? Put(L.substr(0, c), c, 0) : Put(L, c, 0);
    current_ = 0;
    offer_.reset();
  }
  lastCompletion_ = take != 0;
  // A Tab leaves the list of other matches as it is; a pass after typing renews or closes it.
  if (!tab) {
    r.others = OtherList::Close;
    if (n == 0 && OffersOthers(L, c, s)) {
      FindOthers(L, others_);
      if (!others_.empty()) r.others = OtherList::Show;
    }
  }
  return r;
}

bool TypingModel::OffersOthers(const std::string& line, std::size_t caret,
                               std::size_t selLength) const {
  // While typing at the end of the line, two characters or more; a drive path is the folders'.
  return Mode() == EasyTypeMode::EasyType && settings_.Type.OtherMatches && selLength == 0 &&
         caret == line.size() && line.size() >= 2 && line.find(":\\") == std::string::npos;
}

void TypingModel::FindOthers(std::string_view typed, CandidateList& out) {
  out.Clear();
  const UseCounts::Ranking* use =
      sources_.useCounts ? &sources_.useCounts->RankingFor(platform_, typed, platform_.SecondsNow())
                         : nullptr;
  finder_.Find(out, typed, sources_, pluginStrings_, settings_.Type, platform_, use);
}

void TypingModel::AskPlugins(std::string_view line) {
  pluginLine_.assign(line);
  pluginStrings_.clear();
  if (settings_.Type.Plugins && sources_.pluginStrings)
    sources_.pluginStrings(line, pluginStrings_);
}

void TypingModel::Offered(std::string text, std::string typed) {
  offer_ = Offer{std::move(text), std::move(typed)};
}

std::string TypingModel::TypedFor(std::string_view line) {
  std::string typed(line);
  if (offer_ && TrimLine(offer_->text) == TrimLine(line)) typed = std::move(offer_->typed);
  offer_.reset();
  return typed;
}

namespace {

#define KVX_SAME_FIELD(type, name, init) &&a.name == b.name
bool SameType(const TSettingsType& a, const TSettingsType& b) {
  return true KVX_SETTINGS_TYPE(KVX_SAME_FIELD);
}
#undef KVX_SAME_FIELD

}  // namespace

std::vector<TypingModel::SourceStamp> TypingModel::Stamps() const {
  const TSettingsType& type = settings_.Type;
  std::vector<SourceStamp> stamps;
  auto stamp = [&](bool on, const std::vector<std::string>* list) {
    if (on && list) stamps.push_back({list, list->data(), list->size(), 0});
  };
  auto stampLines = [&](bool on, const LineList* list) {
    if (on && list) stamps.push_back({list, nullptr, 0, list->Revision()});
  };
  stamp(type.Internal, sources_.internalCommands);
  stampLines(type.Alias, sources_.aliases ? &sources_.aliases->lines : nullptr);
  stamp(type.SysAlias, sources_.systemAliases ? &sources_.systemAliases->Names() : nullptr);
  stampLines(type.History, sources_.history);
  return stamps;
}

void TypingModel::Rebuild(const std::string& line, std::size_t caret,
                          const PrefixMatcher& matcher) {
  const TSettingsType& type = settings_.Type;
  const std::string_view head = std::string_view(line).substr(0, std::min(caret, line.size()));
  std::vector<SourceStamp> stamps = Stamps();
  // A longer head keeps only lines that matched the shorter one: the locale lowers character by
  // character, so a line whose start matches the longer head matched its first characters.
  const bool narrow = basis_.valid && !type.DeleteDuplicates && SameType(type, basis_.type) &&
                      head.size() >= basis_.head.size() && head.starts_with(basis_.head) &&
                      stamps == basis_.stamps;
  AskPlugins(line);
  if (narrow) {
    NarrowCandidates(spare_, list_, basis_.groups, line, caret, passSources_, type, platform_,
                     matcher);
    std::swap(list_, spare_);
  } else {
    list_.Clear();
    BuildCandidates(list_, line, caret, passSources_, type, platform_, &matcher, &basis_.groups);
  }
  basis_.valid = true;
  basis_.head.assign(head);
  basis_.type = type;
  basis_.stamps = std::move(stamps);
}

TypingReaction TypingModel::Put(std::string text, std::size_t caret, std::size_t selLength) const {
  TypingReaction r;
  LineState s{std::move(text), caret, selLength};
  if (Mode() == EasyTypeMode::Linux) {
    s.caret = s.text.size();
    s.selLength = 0;
  }
  r.state = Clamped(s);
  r.showHint = settings_.Hint.ShowHint;
  return r;
}

void TypingModel::BeforeCutOrPaste(const LineState& before) {
  if (snapshotTaken_ || !settings_.Undo.UseUndo) return;
  undo_.push_back(Clamped(before));
  snapshotTaken_ = true;
}

std::optional<LineState> TypingModel::Undo() {
  if (undo_.empty() || !settings_.Undo.UseUndo) return std::nullopt;
  LineState top = std::move(undo_.back());
  undo_.pop_back();
  return top;
}

std::vector<std::string> TypingModel::candidates() const {
  std::vector<std::string> all{std::string()};
  for (std::string& text : list_.Texts()) all.push_back(std::move(text));
  return all;
}

CandidateList TypingModel::DropDownItems(std::string_view line, std::size_t caret) {
  CandidateList items;
  DropDownItems(line, caret, items);
  return items;
}

std::size_t TypingModel::DropDownItems(std::string_view line, std::size_t caret,
                                       CandidateList& items) {
  items.Clear();
  if (line.empty()) {
    if (sources_.history) {
      const LineList& history = *sources_.history;
      for (std::size_t i = history.size(); i-- > 0;) items.AddLine(history, i, LinePart::Whole);
    }
    return items.size();
  }
  const PrefixMatcher matcher(platform_, line, caret, settings_.Type.Case, &lowered_);
  if (Mode() == EasyTypeMode::EasyType) {
    // The list the last pass left, untouched, so Tab afterwards continues the same cycle.
    items.AddMatching(
        list_, 0, list_.size(), matcher.length(),
        [&matcher](std::string_view head, const LineList* lines, std::size_t place, LinePart part) {
          return matcher.Matches(head, lines, place, part);
        });
    if (pluginLine_ != line) AskPlugins(line);
  } else {
    AskPlugins(line);
    BuildCandidates(items, line, caret, passSources_, settings_.Type, platform_, &matcher);
  }
  const std::string_view head = line.substr(0, std::min(caret, line.size()));
  const std::int64_t now = platform_.SecondsNow();
  if (sources_.useCounts) {
    RankPrefixMatches(items, head, settings_.Type.Case, platform_,
                      sources_.useCounts->RankingFor(platform_, head, now));
  } else {
    RankPrefixMatches(items, head, settings_.Type.Case, platform_, UseCounts::Ranking());
  }
  const std::size_t prefixMatches = items.size();
  if (settings_.Type.OtherMatches && !head.empty()) {
    const UseCounts::Ranking* use =
        sources_.useCounts ? &sources_.useCounts->RankingFor(platform_, head, now) : nullptr;
    finder_.Find(items, head, sources_, pluginStrings_, settings_.Type, platform_, use);
  }
  return prefixMatches;
}

}  // namespace kvx
