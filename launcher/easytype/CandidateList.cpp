#include "easytype/CandidateList.h"

namespace kvx {

CandidateList::CandidateList(std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) AddText(t);
}

CandidateList::CandidateList(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) AddText(t);
}

std::optional<std::string_view> CandidateList::At(std::size_t i) const {
  const Ref& r = refs_[i];
  if (!r.slot) return std::string_view(own_.data() + r.index, r.length);
  if (!StillThere(r)) return std::nullopt;
  return LineNow(r).substr(0, r.length);
}

std::vector<std::string> CandidateList::Texts() const {
  std::vector<std::string> out;
  out.reserve(refs_.size());
  for (std::size_t i = 0; i < refs_.size(); ++i) {
    if (const auto t = At(i)) out.emplace_back(*t);
  }
  return out;
}

void CandidateList::Clear() {
  refs_.clear();
  own_.clear();
  sources_.clear();
  lastSlot_ = 0;
}

void CandidateList::Truncate(std::size_t count) {
  if (count < refs_.size()) refs_.resize(count);
}

void CandidateList::AddText(std::string_view text) {
  refs_.push_back({static_cast<std::uint32_t>(own_.size()),
                   static_cast<std::uint32_t>(text.size()),
                   0,
                   0,
                   0,
                   {}});
  own_.append(text);
}

std::uint8_t CandidateList::NewSlot(const Source& source) {
  std::size_t at = std::find(sources_.begin(), sources_.end(), source) - sources_.begin();
  if (at == sources_.size()) {
    if (at == kMaxSources) return 0;
    sources_.push_back(source);
  }
  lastSlot_ = static_cast<std::uint8_t>(at + 1);
  return lastSlot_;
}

void CandidateList::Pin() {
  CandidateList pinned;
  pinned.refs_.reserve(refs_.size());
  for (std::size_t i = 0; i < refs_.size(); ++i) {
    if (const std::optional<std::string_view> text = At(i)) pinned.AddText(*text);
  }
  *this = std::move(pinned);
}

}  // namespace kvx
