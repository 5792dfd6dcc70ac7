/*
 * Stores candidates as runs ordered by position and turns a position back into text. A line
 * reaches AddRun only when the last run cannot take it; own texts are packed end to end in `own_`.
 * Sources are kept with their revision, so reading can tell whether a stored place still holds or
 * must be followed through edits.
 */
#include "easytype/CandidateList.h"

#include "core/Aliases.h"

namespace kvx {

std::string_view LinePartOf(std::string_view line, LinePart part) {
  return part == LinePart::BeforeBar ? AliasNameView(line) : line;
}

CandidateList::CandidateList(std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) AddText(t);
}

CandidateList::CandidateList(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) AddText(t);
}

// `i` must be below size(). The view of an own text points into `own_`, so a later AddText can
// invalidate it.
std::optional<std::string_view> CandidateList::At(std::size_t i) const {
  const Run& run = runs_[RunOf(i)];
  if (run.source == 0) return OwnText(run.first + (i - run.start));
  const Source& source = sources_[run.source - 1];
  const std::size_t was = Place(run, i);
  const std::optional<std::size_t> now = source.list->Revision() == source.revision
                                             ? std::optional<std::size_t>(was)
                                             : source.list->PlaceNow(source.revision, was);
  if (!now) return std::nullopt;
  return LinePartOf((*source.list)[*now], run.part);
}

std::vector<std::string> CandidateList::Texts() const {
  std::vector<std::string> out;
  out.reserve(size_);
  Walk(0, size_, [&](const Item& item) { out.emplace_back(item.Text()); });
  return out;
}

void CandidateList::Clear() {
  runs_.clear();
  sources_.clear();
  own_.clear();
  ownEnds_.clear();
  size_ = 0;
  // Otherwise AddRun could reuse `lastSource_` after its entry in `sources_` is gone.
  lastList_ = nullptr;
}

void CandidateList::AddRun(const LineList& source, std::size_t place, LinePart part) {
  if (&source != lastList_ || source.Revision() != lastRevision_) {
    lastList_ = &source;
    lastRevision_ = source.Revision();
    std::size_t s = sources_.size();
    // Ends at index + 1, as runs number their sources, so 0 means not found.
    while (s > 0 &&
           !(sources_[s - 1].list == &source && sources_[s - 1].revision == lastRevision_)) {
      --s;
    }
    if (s == 0) {
      sources_.push_back({&source, lastRevision_});
      s = sources_.size();
    }
    lastSource_ = static_cast<std::uint32_t>(s);
  }
  runs_.push_back(
      {static_cast<std::uint32_t>(size_), static_cast<std::uint32_t>(place), lastSource_, 1, part});
  ++size_;
}

void CandidateList::AddText(std::string_view text) {
  own_.append(text);
  ownEnds_.push_back(static_cast<std::uint32_t>(own_.size()));
  // "ab" then "c" give `own_` "abc", ends 2 and 3, and a single run.
  if (runs_.empty() || runs_.back().source != 0) {
    runs_.push_back({static_cast<std::uint32_t>(size_),
                     static_cast<std::uint32_t>(ownEnds_.size() - 1), 0, 1, LinePart::Whole});
  }
  ++size_;
}

void CandidateList::Pin() {
  CandidateList pinned;
  // Gone lines are skipped, so later candidates move up and size() may shrink.
  Walk(0, size_, [&](const Item& item) { pinned.AddText(item.Text()); });
  *this = std::move(pinned);
}

}  // namespace kvx
