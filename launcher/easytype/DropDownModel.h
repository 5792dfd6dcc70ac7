// What the dropdown list does with its selection and keys. The window shows the items and carries
// out what comes back:
//   filled           -> Fill with the items and the caret they were built for;
//   LBN_SELCHANGE    -> OnSelect;
//   WM_CHAR          -> OnChar with the console's line; swallow the character when told;
//   WM_KEYDOWN/KEYUP -> OnKeyDown / OnKeyUp with whether exactly Ctrl is held.
// A list that opens by itself while the user types (Suggest: what the typed text matches other
// than by its start) leaves the focus and the keys to the console, which hands it Down and Up
// (OnStep) and Esc (OnDismiss); nothing in it is selected until Down.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "easytype/CandidateList.h"
#include "easytype/TypingModel.h"

namespace kvx {

struct DropDownReaction {
  std::optional<LineState> line;      // put into the console's input field
  bool focusConsole = false;          // give the input field the focus back (which closes the list)
  bool runLine = false;               // then run the line as Enter in the console does
  bool showHint = false;              // show the hint for `line->text`
  bool swallow = false;               // the list box must not see the character
  std::optional<std::size_t> select;  // select this item; the count of items selects none
  bool close = false;                 // hide the list
};

class DropDownModel {
 public:
  static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

  // Keeps the items and the caret they were built for; false when there is nothing to show. The
  // first `prefixMatches` match the typed text `typed` by its start, the others in other ways.
  bool Fill(CandidateList items, std::size_t caret, std::size_t prefixMatches = kAll,
            std::string typed = {});
  // The items the text `typed` matches other than by its start, listed while the user types.
  bool Suggest(CandidateList items, std::string typed);
  bool suggesting() const { return suggesting_; }
  // The text typed when the list was filled.
  const std::string& typed() const { return typed_; }
  const CandidateList& items() const { return items_; }
  // The items of the last fill, emptied, for the next fill to reuse their storage: a fresh list
  // of 20,000 items costs a fault on each of its new pages.
  CandidateList Recycle() {
    CandidateList storage = std::move(items_);
    items_ = CandidateList();
    storage.Clear();
    return storage;
  }
  // The caret the list was last filled for: Enter and Esc give the line back with the caret
  // there and the rest selected.
  std::size_t prefixLength() const { return prefixLength_; }

  // The selection moved to item `index` (arrow keys, mouse): it goes into the console's line.
  DropDownReaction OnSelect(std::size_t index, bool showHint) const;
  // Enter and Esc hand the line back to the console; Ctrl+Enter (a line feed) also runs it. With
  // item `selected` one of the other matches, the caret goes to the end of the line.
  DropDownReaction OnChar(char ch, std::string_view consoleLine, std::size_t selected = 0) const;
  // Down (+1) or Up (-1) in the console from item `selected` (the count: none). Up from the
  // first item selects none and gives the typed text back.
  DropDownReaction OnStep(int step, std::size_t selected, bool showHint) const;
  // Esc in the console: the list closes and the typed text comes back.
  DropDownReaction OnDismiss() const;
  void OnKeyDown(bool exactlyCtrl);
  void OnKeyUp(bool exactlyCtrl);
  bool ctrlHeld() const { return ctrlHeld_; }

 private:
  CandidateList items_;
  std::size_t prefixLength_ = 0;
  std::size_t prefixMatches_ = kAll;
  std::string typed_;
  bool suggesting_ = false;
  bool ctrlHeld_ = false;
};

}  // namespace kvx
