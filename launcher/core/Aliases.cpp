/*
 * Splits alias lines at their bars into nine fields, joins fields back into compact lines, and
 * keeps a list of such lines in step with its file. A move, removal, replacement, append or edit
 * changes the lines in memory first, then hands the file object a function that can repeat the
 * change on another version of the list. Where such a function looks for a line it goes by text,
 * because positions may differ there. Edits of unknown shape are repeated by a three-way merge
 * instead.
 */
#include "Aliases.h"

#include <algorithm>
#include <unordered_map>

#include "base/TextMatch.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

// A field is at its default when empty, or "0" for history, top and priori, or "1" for state.
bool AtDefault(std::size_t index, std::string_view value) {
  if (value.empty()) return true;
  switch (static_cast<AliasField>(index)) {
    case AliasField::state:
      return value == "1";
    case AliasField::history:
    case AliasField::top:
    case AliasField::priori:
      return value == "0";
    default:
      return false;
  }
}

}  // namespace

std::optional<AliasField> AliasFieldByName(std::string_view name) {
  for (std::size_t i = 0; i < kAliasFieldCount; ++i) {
    if (kAliasFieldNames[i] == name) return static_cast<AliasField>(i);
  }
  return std::nullopt;
}

AliasFields ReadFields(std::string_view line) {
  AliasFields fields;
  std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) {
    // A line without a bar has no name: all of it is the action.
    fields[1] = std::string(line);
    return fields;
  }
  fields[0] = std::string(line.substr(0, bar));
  line.remove_prefix(bar + 1);
  // Fields the line is too short for stay empty. A ninth bar ends the comment field, and text
  // after it lands in no field.
  for (std::size_t i = 1; i < kAliasFieldCount; ++i) {
    bar = line.find('|');
    if (bar == std::string_view::npos) {
      fields[i] = std::string(line);
      break;
    }
    fields[i] = std::string(line.substr(0, bar));
    line.remove_prefix(bar + 1);
  }
  return fields;
}

std::string ReadField(AliasField field, std::string_view line) {
  return std::move(ReadFields(line)[static_cast<std::size_t>(field)]);
}

// The result points into the text behind `line`, so it must not outlive that text.
std::string_view ReadFieldView(AliasField field, std::string_view line) {
  const auto index = static_cast<std::size_t>(field);
  if (index == 0) return AliasNameView(line);
  std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) return index == 1 ? line : std::string_view();
  line.remove_prefix(bar + 1);
  for (std::size_t i = 1; i < kAliasFieldCount; ++i) {
    bar = line.find('|');
    // Comes before the test for a missing bar, because the last field on a line has none: `bar` is
    // then npos and substr takes the rest.
    if (i == index) return line.substr(0, bar);
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  return {};
}

std::string ReadField(std::string_view fieldName, std::string_view line) {
  const auto field = AliasFieldByName(fieldName);
  return field ? ReadField(*field, line) : std::string();
}

// Searches backwards for the last field that is not at its default and writes nothing after it.
// With alias "a", action "b", state "1", history "5" and the rest empty, history is the last one
// and the line is "a|b||||5": param, dir and the default state leave only their bars.
std::string BuildLine(const AliasFields& f) {
  std::size_t last = 1;  // alias and action are always written
  for (std::size_t i = kAliasFieldCount - 1; i > 1; --i) {
    if (!AtDefault(i, f[i])) {
      last = i;
      break;
    }
  }
  std::string line = f[0] + "|" + f[1];
  for (std::size_t i = 2; i <= last; ++i) {
    line += '|';
    if (!AtDefault(i, f[i])) line += f[i];
  }
  return line;
}

std::string BuildLine(std::string_view alias, std::string_view action, std::string_view param,
                      std::string_view dir, std::string_view state, std::string_view history,
                      std::string_view top, std::string_view priori, std::string_view comment) {
  return BuildLine(AliasFields{std::string(alias), std::string(action), std::string(param),
                               std::string(dir), std::string(state), std::string(history),
                               std::string(top), std::string(priori), std::string(comment)});
}

// The line is rebuilt whole, so it also comes back in compact form, and one without a bar gains an
// empty name: setting param to "x" on "calc" gives "|calc|x".
std::string ReplaceField(std::string_view line, AliasField field, std::string_view value) {
  AliasFields fields = ReadFields(line);
  fields[static_cast<std::size_t>(field)] = std::string(value);
  return BuildLine(fields);
}

std::string ReplaceField(std::string_view line, std::string_view fieldName,
                         std::string_view value) {
  const auto field = AliasFieldByName(fieldName);
  return field ? ReplaceField(line, *field, value) : BuildLine(ReadFields(line));
}

bool NameMatch(Platform& platform, std::string_view typed, std::string_view aliasName,
               bool caseSensitive) {
  return TextMatcher(platform, typed, caseSensitive).Matches(aliasName);
}

bool AliasList::Load(Platform& platform, const std::string& path) {
  return file_.Load(platform, path, lines);
}

bool AliasList::Save(Platform& platform, const TSettings& settings, const std::string& path) {
  return file_.Save(platform, path, lines, [&](LineList& l) {
    if (!settings.Config.AutoSort) return;
    // Whole lines are compared, not just names; lines that differ only in case keep their order.
    l.StableSort([&](std::string_view a, std::string_view b) {
      return platform.CompareTextNoCase(a, b) < 0;
    });
  });
}

namespace {

// The first line equal to `line`, if any.
std::optional<std::size_t> Find(const LineList& lines, std::string_view line) {
  const auto it = std::find(lines.begin(), lines.end(), line);
  if (it == lines.end()) return std::nullopt;
  return static_cast<std::size_t>(it - lines.begin());
}

}  // namespace

bool AliasList::MoveToTop(Platform& platform, const TSettings& settings, const std::string& path,
                          std::size_t p) {
  if (p >= lines.size()) return false;
  const std::string top = ReadField(AliasField::top, lines[p]);
  // A `top` of "1" moves the line even with MoveTop off, "2" holds it even with MoveTop on, and
  // any other value follows the setting.
  if (!settings.Config.MoveTop && top != "1") return false;
  if (top == "2") return false;
  lines.MoveToTop(p);
  // The line stands at index 0 by now, so its text is copied from there and not from `p`.
  file_.Changed(lines, [moved = std::string(lines[0])](LineList& l) {
    if (const auto at = Find(l, moved)) l.MoveToTop(*at);
  });
  Save(platform, settings, path);
  return true;
}

bool AliasList::RemoveAliases(Platform& platform, const TSettings& settings,
                              const std::string& path, std::string_view name) {
  // After a failed read the lines in memory are not the file's, so the file must be read before
  // names are looked up.
  if (Unread() && !Load(platform, path)) return false;
  // Owns its copy of the name, since the file object may call it after the caller's text is gone.
  // An empty name also matches lines without a bar.
  const auto named = [name = std::string(name)](std::string_view line) {
    return ReadFieldView(AliasField::alias, line) == name;
  };
  lines.EraseIf(named);
  file_.Changed(lines, [named](LineList& l) { l.EraseIf(named); });
  return Save(platform, settings, path);
}

void AliasList::EraseLine(std::size_t p) {
  if (p >= lines.size()) return;
  // Copied before the erase, after which `p` no longer leads to this line.
  std::string gone(lines[p]);
  lines.Erase(p);
  file_.Changed(lines, [gone = std::move(gone)](LineList& l) {
    if (const auto at = Find(l, gone)) l.Erase(*at);
  });
}

void AliasList::ReplaceLine(std::size_t p, std::string_view line) {
  if (p >= lines.size() || lines[p] == line) return;
  std::string old(lines[p]);
  lines.Replace(p, line);
  file_.Changed(lines, [old = std::move(old), line = std::string(line)](LineList& l) {
    if (const auto at = Find(l, old)) l.Replace(*at, line);
  });
}

void AliasList::AppendLine(std::string_view line) {
  lines.push_back(line);
  file_.Changed(lines, [line = std::string(line)](LineList& l) { l.push_back(line); });
}

void AliasList::Edit(const std::function<void(LineList&)>& edit) {
  // The revision tells whether `edit` changed anything; if not, no change is recorded. The copy of
  // the list is the common base for a later merge.
  const std::uint64_t before = lines.Revision();
  LineList base = lines;
  edit(lines);
  if (lines.Revision() == before) return;
  file_.Changed(lines, [base = std::move(base), ours = lines](LineList& l) {
    l = MergeLines(base, ours, l);
  });
}

void AliasList::Restore(Checkpoint&& checkpoint) {
  lines = std::move(checkpoint.lines);
  file_.TakeBackChanges(checkpoint.changes, lines);
}

// Lines that `theirs` merely moved keep their place from `ours`. For base A B C, ours A C X and
// theirs B N C, A is lost and N gained: C X is kept, N goes to the top, and the result is N C X. B
// stays out because `ours` removed it.
LineList MergeLines(const LineList& base, const LineList& ours, const LineList& theirs) {
  // How many more times each line is in `theirs` than in `base`: below 0 lost, above 0 gained.
  std::unordered_map<std::string_view, std::ptrdiff_t> gained;
  // The map keys are views into the three lists, which must stay unchanged until `merged` holds
  // its own copies.
  for (std::string_view line : base) --gained[line];
  for (std::string_view line : theirs) ++gained[line];

  std::vector<std::string_view> kept;
  kept.reserve(ours.size());
  std::unordered_map<std::string_view, std::ptrdiff_t> lost;
  for (const auto& [line, count] : gained) {
    if (count < 0) lost[line] = -count;
  }
  // Drops as many copies as `theirs` lost, the earliest ones first.
  for (std::string_view line : ours) {
    if (auto it = lost.find(line); it != lost.end() && it->second > 0) {
      --it->second;
      continue;
    }
    kept.push_back(line);
  }
  // Where each kept line stands, by its first place.
  std::unordered_map<std::string_view, std::size_t> place;
  // Runs backwards so that the first of several equal lines is written last and wins.
  for (std::size_t i = kept.size(); i-- > 0;) place[kept[i]] = i;
  // The gained lines, each after the place of the line before it in `theirs` (0: at the top).
  std::vector<std::vector<std::string_view>> after(kept.size() + 1);
  std::size_t anchor = 0;
  for (std::string_view line : theirs) {
    // A gained line leaves the anchor alone, so several in a row keep their order behind the same
    // kept line. A line that was neither gained nor kept does not move it either.
    if (auto it = gained.find(line); it != gained.end() && it->second > 0) {
      --it->second;
      after[anchor].push_back(line);
    } else if (auto at = place.find(line); at != place.end()) {
      anchor = at->second + 1;
    }
  }
  std::vector<std::string> merged;
  merged.reserve(kept.size() + theirs.size());
  for (std::size_t i = 0; i <= kept.size(); ++i) {
    if (i > 0) merged.emplace_back(kept[i - 1]);
    for (std::string_view line : after[i]) merged.emplace_back(line);
  }
  return LineList(merged);
}

}  // namespace kvx
