#include "easytype/DropDownModel.h"

#include <algorithm>

namespace kvx {
namespace {

constexpr char kEnter = '\r';
constexpr char kEscape = 27;
constexpr char kCtrlEnter = '\n';

}  // namespace

bool DropDownModel::Fill(CandidateList items, std::size_t caret, std::size_t prefixMatches,
                         std::string typed) {
  items_ = std::move(items);
  prefixLength_ = caret;
  prefixMatches_ = prefixMatches;
  typed_ = std::move(typed);
  suggesting_ = false;
  return !items_.empty();
}

bool DropDownModel::Suggest(CandidateList items, std::string typed) {
  const std::size_t caret = typed.size();
  Fill(std::move(items), caret, 0, std::move(typed));
  suggesting_ = true;
  return !items_.empty();
}

DropDownReaction DropDownModel::OnStep(int step, std::size_t selected, bool showHint) const {
  DropDownReaction r;
  r.swallow = true;
  const std::size_t n = items_.size();
  if (n == 0) return r;
  const bool none = selected >= n;
  if (step < 0 && (none || selected == 0)) {
    if (none) return r;
    r.select = n;
    r.line = LineState{typed_, typed_.size(), 0};
    return r;
  }
  const std::size_t next = step < 0 ? selected - 1 : none ? 0 : std::min(selected + 1, n - 1);
  r = OnSelect(next, showHint);
  r.select = next;
  r.swallow = true;
  return r;
}

DropDownReaction DropDownModel::OnDismiss() const {
  DropDownReaction r;
  r.line = LineState{typed_, typed_.size(), 0};
  r.close = true;
  r.swallow = true;
  return r;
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

DropDownReaction DropDownModel::OnChar(char ch, std::string_view consoleLine,
                                       std::size_t selected) const {
  DropDownReaction r;
  if (ch != kEnter && ch != kEscape && ch != kCtrlEnter) return r;
  // Esc keeps what the selection last put into the line, like Enter: the typed head stays
  // before the caret and the rest is selected, ready to be typed over. An item the typed text
  // does not begin has no such head.
  const std::size_t caret = selected >= prefixMatches_ && selected < items_.size()
                                ? consoleLine.size()
                                : std::min(prefixLength_, consoleLine.size());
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
