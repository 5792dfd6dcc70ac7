// What the dropdown list does with its selection and keys. The window shows the items and carries
// out what comes back:
//   filled           -> Fill with the items and the caret they were built for;
//   LBN_SELCHANGE    -> OnSelect;
//   WM_CHAR          -> OnChar with the console's line; swallow the character when told;
//   WM_KEYDOWN/KEYUP -> OnKeyDown / OnKeyUp with whether exactly Ctrl is held.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "easytype/CandidateList.h"
#include "easytype/TypingModel.h"

namespace kvx {

struct DropDownReaction {
  std::optional<LineState> line;  // put into the console's input field
  bool focusConsole = false;      // give the input field the focus back (which closes the list)
  bool runLine = false;           // then run the line as Enter in the console does
  bool showHint = false;          // show the hint for `line->text`
  bool swallow = false;           // the list box must not see the character
};

class DropDownModel {
 public:
  // Keeps the items and the caret they were built for; false when there is nothing to show.
  bool Fill(CandidateList items, std::size_t caret);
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
  // Enter and Esc hand the line back to the console; Ctrl+Enter (a line feed) also runs it.
  DropDownReaction OnChar(char ch, std::string_view consoleLine) const;
  void OnKeyDown(bool exactlyCtrl);
  void OnKeyUp(bool exactlyCtrl);
  bool ctrlHeld() const { return ctrlHeld_; }

 private:
  CandidateList items_;
  std::size_t prefixLength_ = 0;
  bool ctrlHeld_ = false;
};

}  // namespace kvx
