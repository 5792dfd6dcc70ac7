#include "core/UseCounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "base/LineText.h"
#include "platform/Platform.h"

namespace kvx {
namespace {

constexpr char kSeparator = '\t';
constexpr double kWhole = 1000;  // the file counts uses in thousandths

struct Count {
  std::uint64_t uses = 0;  // thousandths
  std::int64_t time = 0;
  std::string_view typed, line;
};

// A line of the file; nothing for one another program left that is not a count.
std::optional<Count> ReadCount(std::string_view entry) {
  Count c;
  const char* const end = entry.data() + entry.size();
  auto [afterUses, e1] = std::from_chars(entry.data(), end, c.uses);
  if (e1 != std::errc() || afterUses == end || *afterUses != kSeparator) return std::nullopt;
  auto [afterTime, e2] = std::from_chars(afterUses + 1, end, c.time);
  if (e2 != std::errc() || afterTime == end || *afterTime != kSeparator) return std::nullopt;
  const std::string_view rest(afterTime + 1, static_cast<std::size_t>(end - afterTime - 1));
  const std::size_t tab = rest.find(kSeparator);
  if (tab == std::string_view::npos) return std::nullopt;
  c.typed = rest.substr(0, tab);
  c.line = rest.substr(tab + 1);
  return c;
}

std::string WriteCount(std::uint64_t uses, std::int64_t time, std::string_view typed,
                       std::string_view line) {
  std::string s = std::to_string(uses);
  s += kSeparator;
  s += std::to_string(time);
  s += kSeparator;
  s += typed;
  s += kSeparator;
  s += line;
  return s;
}

// The uses of a count as they stand at `now`, whole uses.
double Faded(const Count& c, std::int64_t now) {
  const double age = static_cast<double>(std::max<std::int64_t>(0, now - c.time));
  return static_cast<double>(c.uses) / kWhole *
         std::exp2(-age / static_cast<double>(UseCounts::kHalfLife));
}

// Tabs and line breaks would split a count's fields or lines.
std::string Flattened(std::string_view text) {
  std::string s(text);
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return s;
}

void CountOnce(LineList& entries, std::string_view typed, std::string_view line, std::int64_t now) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<Count> c = ReadCount(entries[i]);
    if (!c || c->typed != typed || c->line != line) continue;
    const auto uses = static_cast<std::uint64_t>(std::llround(Faded(*c, now) * kWhole + kWhole));
    entries.Replace(i, WriteCount(uses, now, typed, line));
    return;
  }
  entries.push_back(WriteCount(static_cast<std::uint64_t>(kWhole), now, typed, line));
}

// Beyond the cap the counts that weigh least now go, lines that are no counts first.
void Cap(LineList& entries, std::int64_t now) {
  if (entries.size() <= UseCounts::kMaxCounts) return;
  std::vector<std::pair<double, std::size_t>> weights;
  weights.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<Count> c = ReadCount(entries[i]);
    weights.emplace_back(c ? Faded(*c, now) : -1.0, i);
  }
  const std::size_t drop = entries.size() - UseCounts::kMaxCounts;
  std::nth_element(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(drop),
                   weights.end());
  std::vector<bool> gone(entries.size(), false);
  for (std::size_t k = 0; k < drop; ++k) gone[weights[k].second] = true;
  std::size_t i = 0;
  entries.EraseIf([&](std::string_view) { return gone[i++]; });
}

void Apply(LineList& entries, const std::string& typed, const std::string& line, std::int64_t now) {
  CountOnce(entries, "", line, now);
  if (!typed.empty()) CountOnce(entries, typed, line, now);
  Cap(entries, now);
}

}  // namespace

std::string UseCounts::TypedKey(Platform& platform, std::string_view typed) {
  return Flattened(platform.LowerCase(typed));
}

bool UseCounts::Load(Platform& platform, const std::string& path) {
  if (!platform.StampOf(path)) {
    // Nothing was counted yet; the uses waiting to be written stay.
    if (!file_.Pending()) entries.clear();
    return true;
  }
  return file_.Load(platform, path, entries);
}

bool UseCounts::Save(Platform& platform, const std::string& path) {
  if (!file_.Pending() && !platform.StampOf(path)) return true;
  return file_.Save(platform, path, entries);
}

void UseCounts::Record(Platform& platform, std::string_view typed, std::string_view line,
                       std::int64_t now) {
  const std::string run = Flattened(TrimLine(line));
  if (run.empty()) return;
  std::string key = TypedKey(platform, typed);
  // The whole line typed out tells nothing of what the typed text stood for.
  if (key == TypedKey(platform, run)) key.clear();
  Apply(entries, key, run, now);
  file_.Changed(entries, [key, run, now](LineList& e) { Apply(e, key, run, now); });
}

void UseCounts::Clear() {
  entries.clear();
  file_.Changed(entries, [](LineList& e) { e.clear(); });
}

const UseCounts::Ranking& UseCounts::RankingFor(Platform& platform, std::string_view typed,
                                                std::int64_t now) const {
  if (!readValid_ || readRevision_ != entries.Revision()) {
    read_.clear();
    ranking_ = Ranking();
    for (std::string_view entry : entries) {
      const std::optional<Count> c = ReadCount(entry);
      if (!c || c->line.empty()) continue;
      read_.push_back({c->typed, c->line, Faded(*c, now)});
      if (c->typed.empty()) {
        ranking_.overall_[c->line] += read_.back().uses;
        ranking_.lengths_.set(std::min<std::size_t>(c->line.size(), 255));
      }
    }
    readValid_ = true;
    readRevision_ = entries.Revision();
    rankingValid_ = false;
  }
  std::string key = TypedKey(platform, typed);
  if (rankingValid_ && rankingTyped_ == key) return ranking_;
  ranking_.typed_.clear();
  for (const Read& r : read_) {
    if (r.typed.empty() || r.typed != key) continue;
    ranking_.typed_[r.line] += r.uses;
    ranking_.lengths_.set(std::min<std::size_t>(r.line.size(), 255));
  }
  rankingValid_ = true;
  rankingTyped_ = std::move(key);
  return ranking_;
}

LineUse UseCounts::Ranking::Of(std::string_view candidate) const {
  while (!candidate.empty() && candidate.back() == ' ') candidate.remove_suffix(1);
  if (!lengths_[std::min<std::size_t>(candidate.size(), 255)]) return {};
  LineUse use;
  if (const auto it = overall_.find(candidate); it != overall_.end()) use.overall = it->second;
  if (const auto it = typed_.find(candidate); it != typed_.end()) use.typed = it->second;
  return use;
}

}  // namespace kvx
