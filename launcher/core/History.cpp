#include "History.h"

#include <algorithm>

#include "base/LineText.h"
#include "core/Aliases.h"
#include "core/CoreContext.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

namespace kvx {

// The cursor is reset even when the load fails, since its old place may no longer fit the entries.
bool HistoryList::Load(Platform& platform, const std::string& path) {
  const bool ok = file_.Load(platform, path, entries);
  ResetCursor();
  return ok;
}

// The clamp applies whether or not the save succeeded. With the cursor at 9 and 7 entries left it
// becomes 7, the empty line after the newest entry.
bool HistoryList::Save(Platform& platform, const std::string& path) {
  const bool saved = file_.Save(platform, path, entries);
  // Another program's edit read back may have left fewer entries.
  cursor = std::min(cursor, Count());
  return saved;
}

// Called ahead of each edit so that it works on the file's entries. A failed load is not reported
// from here; the caller goes on with what the list holds.
void HistoryList::ReadIfUnread(Platform& platform, const std::string& path) {
  if (file_.Unread()) Load(platform, path);
}

namespace {

// The equal entry goes first, so repeating a line costs no other entry its place: with a maximum
// of 3, adding b to a, b, c gives a, c, b, while adding d gives b, c, d. At most one entry is
// dropped for room, and a maximum of 0 or less sets no limit.
void AddTo(LineList& entries, const std::string& entry, int max) {
  entries.EraseIf([&](std::string_view e) { return e == entry; });
  if (max > 0 && entries.size() >= static_cast<std::size_t>(max)) entries.Erase(0);
  entries.push_back(entry);
}

}  // namespace

void HistoryList::Add(Platform& platform, const TSettings& settings, const std::string& path,
                      std::string_view text) {
  ReadIfUnread(platform, path);
  // A line break inside an entry would split it in two at the next reload.
  std::string entry(text);
  std::replace(entry.begin(), entry.end(), '\r', ' ');
  std::replace(entry.begin(), entry.end(), '\n', ' ');
  const int max = settings.History.MaxHistory;
  AddTo(entries, entry, max);
  // The captures are copies, so the function stays valid if it is applied after this call has
  // returned.
  file_.Changed(entries, [entry, max](LineList& e) { AddTo(e, entry, max); });
  ResetCursor();
  // With saveSoon set, the writing is left to it; the entry is already in the list either way, so
  // Older can show it at once.
  if (saveSoon) {
    saveSoon();
  } else {
    SaveAndReload(platform, path);
  }
}

void HistoryList::SaveAndReload(Platform& platform, const std::string& path) {
  // The entries hold no line breaks (Add turns them into blanks, a load splits at them), so the
  // file just written reads back as exactly these entries.
  if (Save(platform, path)) ResetCursor();
}

// From the empty line at 3 in a list of 3, calls give entries 2, 1 and 0, then nullopt. The min
// brings a cursor beyond the end back first, so 5 also leads to entry 2.
std::optional<std::string> HistoryList::Older(bool shiftMode) {
  if (shiftMode || cursor <= 0) return std::nullopt;
  cursor = std::min(cursor, Count()) - 1;
  return std::string(entries[static_cast<std::size_t>(cursor)]);
}

std::optional<std::string> HistoryList::Newer(bool shiftMode) {
  if (shiftMode) return std::nullopt;
  if (cursor < Count() - 1) {
    // The max lifts a cursor below -1, so that the step lands on entry 0 and never on a negative
    // index.
    cursor = std::max<std::ptrdiff_t>(cursor, -1) + 1;
    return std::string(entries[static_cast<std::size_t>(cursor)]);
  }
  // One step past the newest entry gives an empty string, which empties the console. A further
  // call gives nullopt, which leaves its text alone.
  if (cursor < Count()) {
    cursor = Count();
    return std::string();
  }
  return std::nullopt;
}

std::optional<std::string> HistoryList::RemoveEntries(Platform& platform, const std::string& path,
                                                      std::string_view consoleText) {
  const std::string text(TrimLine(consoleText));
  if (text.empty()) return std::nullopt;
  ReadIfUnread(platform, path);
  std::ptrdiff_t lastRemoved = -1;
  for (std::ptrdiff_t i = 0; i < Count(); ++i) {
    // The index is noted before the erase, while it still refers to the list the user was looking
    // at.
    if (entries[static_cast<std::size_t>(i)] == text) lastRemoved = i;
  }
  const auto equal = [text](std::string_view e) { return e == text; };
  entries.EraseIf(equal);
  file_.Changed(entries, [equal](LineList& e) { e.EraseIf(equal); });
  SaveAndReload(platform, path);
  // This must come before the clamp below, which needs at least one entry for its upper bound. It
  // also means that an empty history empties the console even when nothing matched.
  if (entries.empty()) {
    ResetCursor();
    return std::string();
  }
  if (lastRemoved < 0) return std::nullopt;  // nothing matched: the console keeps its text
  // Show the entry before the removed one, or the first entry when it was the first.
  cursor = std::clamp<std::ptrdiff_t>(lastRemoved - 1, 0, Count() - 1);
  return std::string(entries[static_cast<std::size_t>(cursor)]);
}

void HistoryList::Clear(Platform& platform, const std::string& path) {
  ReadIfUnread(platform, path);
  entries.clear();
  file_.Changed(entries, [](LineList& e) { e.clear(); });
  SaveAndReload(platform, path);
  // SaveAndReload resets the cursor only after a successful save; this covers the failed one.
  ResetCursor();
}

void ClearHistory(CoreContext& core) {
  core.history.Clear(core.platform, core.historyPath);
  core.useCounts.Clear();
  core.useCounts.Save(core.platform, core.useCountPath);
}

// Each origin is tested on its own, so a line carrying both flags needs both switches on. A line
// with neither flag depends on SaveHistory alone.
bool HistoryGateOpen(const TSettings& settings, const DispatchFlags& flags) {
  const auto& h = settings.History;
  return h.SaveHistory && (!flags.commandLineOrigin || h.SaveCommandLine) &&
         (!flags.messageOrigin || h.SaveMessage);
}

namespace {

void AddEntry(CoreContext& core, std::string_view text) {
  core.history.Add(core.platform, core.settings, core.historyPath, text);
}

// The shared shape of the internal, alias and system alias rules.
void RecordNamed(CoreContext& core, std::string_view name, const std::string& parameters,
                 bool withParameters, bool bare) {
  // Parameters that may not be saved are dropped rather than the whole entry: "calc 1 2" becomes
  // "calc" when only `bare` is on. With only `withParameters` on, a plain "calc" is not recorded.
  if (withParameters && !parameters.empty()) {
    AddEntry(core, std::string(name) + " " + parameters);
  } else if (bare) {
    AddEntry(core, name);
  }
}

void RecordWhole(CoreContext& core, const std::string& line, bool on) {
  if (on && HistoryGateOpen(core.settings, core.flags)) AddEntry(core, line);
}

}  // namespace

void RecordInternalCommand(CoreContext& core, std::string_view commandName,
                           const std::string& parameters) {
  if (!HistoryGateOpen(core.settings, core.flags)) return;
  const auto& h = core.settings.History;
  RecordNamed(core, commandName, parameters, h.SaveParamInternal, h.SaveInternal);
}

void RecordAlias(CoreContext& core, std::string_view aliasLine, const std::string& parameters) {
  if (!HistoryGateOpen(core.settings, core.flags)) return;
  const AliasFields fields = ReadFields(aliasLine);
  // The alias's own field can overrule the settings: "2" keeps it out of the history and "1" saves
  // it with its parameters even when SaveParamAlias is off. Without parameters "1" changes
  // nothing, and SaveAlias decides.
  const std::string& rule = fields[static_cast<std::size_t>(AliasField::history)];
  if (rule == "2") return;
  const auto& h = core.settings.History;
  RecordNamed(core, fields[static_cast<std::size_t>(AliasField::alias)], parameters,
              h.SaveParamAlias || rule == "1", h.SaveAlias);
}

void RecordSystemAlias(CoreContext& core, std::size_t index, const std::string& parameters) {
  if (!HistoryGateOpen(core.settings, core.flags)) return;
  if (index >= core.settings.SystemAliases.Count()) return;
  const auto& h = core.settings.History;
  // Copied: adding reloads nothing of the system aliases, but the name must outlive the call.
  const std::string name = core.settings.SystemAliases.Name(index);
  RecordNamed(core, name, parameters, h.SaveSysParamAlias, h.SaveSysAlias);
}

void RecordURL(CoreContext& core, const std::string& line) {
  RecordWhole(core, line, core.settings.History.SaveWWW);
}

void RecordEMail(CoreContext& core, const std::string& line) {
  RecordWhole(core, line, core.settings.History.SaveEMail);
}

void RecordFolder(CoreContext& core, const std::string& line) {
  RecordWhole(core, line, core.settings.History.SavePath);
}

// Opened files and shell lines share the one switch, and the line is stored as typed, quotes
// included.
void RecordFileOrShellLine(CoreContext& core, const std::string& line) {
  RecordWhole(core, line, core.settings.History.SaveUnknown);
}

void RecordPluginLine(CoreContext& core, const std::string& line) {
  if (!HistoryGateOpen(core.settings, core.flags)) return;
  const auto& h = core.settings.History;
  // The two switches do not back each other up as in RecordNamed: a line with parameters is left
  // out when SaveParamPlugins is off, even if SavePlugins is on.
  const bool on = Parameters(line).empty() ? h.SavePlugins : h.SaveParamPlugins;
  if (on) AddEntry(core, line);
}

}  // namespace kvx
