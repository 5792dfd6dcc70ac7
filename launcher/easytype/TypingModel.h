// What typing does to the console line: inline completion, Tab cycling, the Linux model, the
// advanced space, backspace and backslash keys, Ctrl+Backspace and the undo stack. The console's
// input field only turns its messages into calls here and applies what comes back:
//   WM_CHAR          -> OnChar; apply `state`, then let the edit control have the character
//                       unless `swallow`; if `completeAfterEdit`, a completion pass is owed;
//   the owed pass    -> AfterEdit with the line the edit control produced, once it has inserted
//                       the character (the console posts itself a message for it) and before
//                       it handles anything else the field receives;
//   Cut, Paste       -> BeforeCutOrPaste with the line before the change;
//   Undo             -> Undo.
// The line is UTF-8; positions are byte offsets into it (0 = before the first character), always
// where a character begins: the model never splits one, and the window turns them into its own
// UTF-16 positions.
// Every character handed to OnChar counts as typed: the console's shortcuts (Ctrl+X, Ctrl+V,
// Ctrl+Z) must be taken as commands before the edit control turns them into characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "easytype/Completion.h"
#include "easytype/OtherMatches.h"
#include "settings/Settings.h"

namespace kvx {

class Platform;
class TSettings;

// The input field: its text, the caret (the selection's start) and the selection's length.
struct LineState {
  std::string text;
  std::size_t caret = 0;
  std::size_t selLength = 0;

  friend bool operator==(const LineState&, const LineState&) = default;
};

// Type/EasyType.
enum class EasyTypeMode { Off = 0, EasyType = 1, Linux = 2 };

// What becomes of the list of the candidates that match the typed text other than by its start.
enum class OtherList : std::uint8_t { Keep, Show, Close };

// What the console does with one message.
struct TypingReaction {
  std::optional<LineState> state;      // set the field to this first
  bool swallow = false;                // the edit control must not see the character
  bool completeAfterEdit = false;      // run a completion pass once the field has the character
  bool showHint = false;               // show the hint for `state->text` (Hint/ShowHint is on)
  OtherList others = OtherList::Keep;  // Show: the list of otherMatches()
};

class TypingModel {
 public:
  // The settings and the sources must outlive the model; settings are read on every call, so
  // changes to them (the mode included) take effect at once.
  TypingModel(Platform& platform, const TSettings& settings, CompletionSources sources);

  // A character reaching the input field, before the field handles it. `shiftMode` is the
  // console's Shift mode. Enter only ends a cycle: the console dispatches the line itself.
  TypingReaction OnChar(char32_t ch, const LineState& before, bool shiftMode);
  // A line is about to run, and running it may move, reload or add the lines the last pass
  // referred to: the next line's first Tab still cycles through that pass's texts.
  void KeepCandidates() {
    list_.Pin();
    basis_.valid = false;
  }
  // The sources may have been changed where the next pass cannot see it (the settings dialog, a
  // reload): the next pass builds its candidates afresh.
  void SourcesChanged() { basis_.valid = false; }
  // The edit control has inserted the character: complete the line the field now holds.
  TypingReaction AfterEdit(const LineState& now, bool shiftMode);
  // Cut and Paste take one snapshot for a run of them, none when typing has not happened since.
  void BeforeCutOrPaste(const LineState& before);
  // The line before the last snapshot, or nothing when there is none or undo is off.
  std::optional<LineState> Undo();

  // The dropdown's items for the line and the caret: history newest first on an empty line,
  // otherwise the candidates that match the head before the caret by their start (the name
  // typed exactly first, then by use) and then, with Type/OtherMatches, those that match it in
  // other ways, best first. They refer to the sources' lines, as the last pass's candidates do.
  CandidateList DropDownItems(std::string_view line, std::size_t caret);
  // The same into `items`, emptied first: its storage is reused, so a list of the whole history
  // does not take fresh memory at every Alt+Down. Gives how many of them match by their start.
  std::size_t DropDownItems(std::string_view line, std::size_t caret, CandidateList& items);

  // After a pass that found nothing by the typed text's start: the candidates that match it in
  // other ways, best first (what a reaction's OtherList::Show shows).
  const CandidateList& otherMatches() const { return others_; }
  // A list put `text` into the line for the typed text `typed`.
  void Offered(std::string text, std::string typed);
  // What was typed before the line about to run was chosen: the typed text a completion or a
  // list put it into the line for, or else the line itself. Asked once a line.
  std::string TypedFor(std::string_view line);

  // Candidate 1 .. n of the last pass, copied; entry 0 is the empty placeholder.
  std::vector<std::string> candidates() const;
  std::size_t candidateCount() const { return list_.size(); }
  std::size_t currentCandidate() const { return current_; }
  // The Linux model's cycle: whether one runs, and the line its first Tab found.
  bool cycleRunning() const { return prefix_.has_value(); }
  std::string_view rememberedPrefix() const { return prefix_ ? *prefix_ : std::string_view(); }
  bool lastCompletion() const { return lastCompletion_; }
  std::size_t undoDepth() const { return undo_.size(); }

 private:
  EasyTypeMode Mode() const;
  // Runs a completion pass and returns the line to put into the field.
  TypingReaction Complete(const LineState& line, std::size_t caret, std::size_t selLength, bool tab,
                          bool shiftMode);
  TypingReaction CompleteForMode(const LineState& now, bool tab, bool shiftMode);
  TypingReaction Put(std::string text, std::size_t caret, std::size_t selLength) const;
  // The backslash after a completion: true when the backslash is swallowed.
  bool BackslashRule(const LineState& before, TypingReaction& reaction) const;
  // Puts the candidates for the head into `list_`: from the last pass's when the head extends
  // its head and nothing it was built from has moved, otherwise from the sources.
  void Rebuild(const std::string& line, std::size_t caret, const PrefixMatcher& matcher);

  // A source list as a pass saw it: which list, where its lines were and how many, or, for a
  // line list, its revision.
  struct SourceStamp {
    const void* list = nullptr;
    const void* data = nullptr;
    std::size_t size = 0;
    std::uint64_t revision = 0;  // a line list's, which changes with any change of it
    friend bool operator==(const SourceStamp&, const SourceStamp&) = default;
  };
  // What the last pass's candidates were built for.
  struct PassBasis {
    bool valid = false;
    std::string head;
    TSettingsType type;
    std::vector<SourceStamp> stamps;
    CandidateGroups groups;
  };
  std::vector<SourceStamp> Stamps() const;
  // The plug-ins' strings for the line, asked once for the passes of one keystroke.
  void AskPlugins(std::string_view line);
  // The other matches of the typed text into `out`, ranked by use.
  void FindOthers(std::string_view typed, CandidateList& out);
  // Whether the list of other matches opens for the line after a pass that found nothing.
  bool OffersOthers(const std::string& line, std::size_t caret, std::size_t selLength) const;

  Platform& platform_;
  const TSettings& settings_;
  CompletionSources sources_;
  // The source lists' lowered forms, kept while their revisions last.
  LoweredLines lowered_;
  // The same, with the plug-ins' strings as asked for the line at hand.
  CompletionSources passSources_;
  std::vector<std::string> pluginStrings_;
  std::string pluginLine_;  // the line they were asked for
  OtherMatchFinder finder_;
  CandidateList others_;
  // What a completion or a list last put into the line, and the typed text it was for.
  struct Offer {
    std::string text, typed;
  };
  std::optional<Offer> offer_;
  CandidateList list_;   // candidates 1 .. n; the placeholder is not stored
  CandidateList spare_;  // the next narrowed list, built beside the one it narrows
  PassBasis basis_;
  std::size_t current_ = 0;
  // Set from the first Tab of a cycle to the first other character; the empty line is a prefix.
  std::optional<std::string> prefix_;
  bool lastCompletion_ = false;
  std::vector<LineState> undo_;
  bool snapshotTaken_ = false;
};

}  // namespace kvx
