#include "easytype/DropDownModel.h"

#include <algorithm>

namespace kvx {
namespace {

constexpr char kEnter = '\r';
constexpr char kEscape = 27;
constexpr char kCtrlEnter = '\n';

}  // namespace

bool DropDownModel::Fill(CandidateList items, std::size_t caret) {
  items_ = std::move(items);
  prefixLength_ = caret;
  return !items_.empty();
}

DropDownReaction DropDownModel::OnSelect(std::size_t index, bool showHint) const {
  DropDownReaction r;
  if (index >= items_.size()) return r;
  // An item whose line went away since the fill (a reload) puts nothing into the line.
  const std::optional<std::string_view> item = items_.At(index);
  if (!item) return r;
  r.line = LineState{std::string(*item), item->size(), 0};
  r.showHint = showHint;
  return r;
}

DropDownReaction DropDownModel::OnChar(char ch, std::string_view consoleLine) const {
  DropDownReaction r;
  if (ch != kEnter && ch != kEscape && ch != kCtrlEnter) return r;
  // Esc keeps what the selection last put into the line, like Enter: the typed head stays
  // before the caret and the rest is selected, ready to be typed over.
  const std::size_t caret = std::min(prefixLength_, consoleLine.size());
  r.line = LineState{std::string(consoleLine), caret, consoleLine.size() - caret};
  r.focusConsole = true;
  r.runLine = ch == kCtrlEnter && ctrlHeld_;
  r.swallow = true;
  return r;
}

void DropDownModel::OnKeyDown(bool exactlyCtrl) {
  if (exactlyCtrl) ctrlHeld_ = true;
}

void DropDownModel::OnKeyUp(bool exactlyCtrl) {
  if (exactlyCtrl) ctrlHeld_ = false;
}

}  // namespace kvx
