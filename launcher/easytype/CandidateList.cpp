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
  if (!r.source) return std::string_view(own_.data() + r.index, r.length);
  if (!StillThere(r)) return std::nullopt;
  return std::string_view(r.data, r.length);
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
}

void CandidateList::Truncate(std::size_t count) {
  if (count < refs_.size()) refs_.resize(count);
}

void CandidateList::AddText(std::string_view text) {
  refs_.push_back({0,
                   nullptr,
                   static_cast<std::uint32_t>(own_.size()),
                   static_cast<std::uint32_t>(text.size()),
                   0,
                   {}});
  own_.append(text);
}

void CandidateList::Pin() {
  std::string own;
  std::vector<Ref> refs;
  refs.reserve(refs_.size());
  for (std::size_t i = 0; i < refs_.size(); ++i) {
    const std::optional<std::string_view> text = At(i);
    if (!text) continue;
    refs.push_back({0,
                    nullptr,
                    static_cast<std::uint32_t>(own.size()),
                    static_cast<std::uint32_t>(text->size()),
                    0,
                    {}});
    own.append(*text);
  }
  refs_ = std::move(refs);
  own_ = std::move(own);
}

}  // namespace kvx
