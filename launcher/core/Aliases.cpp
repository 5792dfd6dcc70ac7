#include "Aliases.h"

#include <algorithm>

#include "core/TextMatch.h"
#include "platform/Platform.h"
#include "settings/IniFile.h"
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

std::string_view ReadFieldView(AliasField field, std::string_view line) {
  const auto index = static_cast<std::size_t>(field);
  if (index == 0) return AliasNameView(line);
  std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) return index == 1 ? line : std::string_view();
  line.remove_prefix(bar + 1);
  for (std::size_t i = 1; i < kAliasFieldCount; ++i) {
    bar = line.find('|');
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
  // The console rereads on every show: an unchanged file costs one stamp query, not a read.
  if (file_.Unchanged(platform, path, lines)) {
    unread_.Note(ReadStatus::Ok);  // the lines in memory are the file's
    return true;
  }
  ReadResult file = platform.ReadWholeFile(path);
  const bool news = unread_.Note(file.status);
  switch (file.status) {
    case ReadStatus::Ok: {
      const std::size_t size = file.data.size();
      lines.AssignText(std::move(file.data));
      file_.RememberRead(platform, path, lines, size);
      return true;
    }
    case ReadStatus::Missing: {
      std::string reason;
      if (platform.WriteWholeFile(path, lines.Joined(), reason)) {
        file_.Remember(platform, path, lines);
        return true;
      }
      platform.ShowMessage("Cannot create the alias file \"" + path + "\": " + reason);
      return false;
    }
    case ReadStatus::Failed:
      break;
  }
  if (news) platform.ShowMessage("Cannot read the alias file \"" + path + "\": " + file.error);
  return false;
}

bool AliasList::Save(Platform& platform, const TSettings& settings, const std::string& path) {
  if (unread_.Pending() && !Load(platform, path)) return false;
  if (settings.Config.AutoSort) {
    lines.StableSort([&](std::string_view a, std::string_view b) {
      return platform.CompareTextNoCase(a, b) < 0;
    });
  }
  // The file holds these very lines already (the save at exit, when nothing changed): no join, no
  // read to compare, no write.
  if (file_.HoldsJoined(platform, path, lines)) return true;
  std::string reason;
  if (platform.WriteWholeFile(path, lines.Joined(), reason)) {
    file_.Remember(platform, path, lines);
    return true;
  }
  file_.Forget();
  platform.ShowMessage("Cannot write the alias file \"" + path + "\": " + reason);
  return false;
}

bool AliasList::MoveToTop(Platform& platform, const TSettings& settings, const std::string& path,
                          std::size_t p) {
  if (p >= lines.size()) return false;
  const std::string top = ReadField(AliasField::top, lines[p]);
  if (!settings.Config.MoveTop && top != "1") return false;
  if (top == "2") return false;
  lines.MoveToTop(p);
  Save(platform, settings, path);
  return true;
}

bool AliasList::RemoveAliases(Platform& platform, const TSettings& settings,
                              const std::string& path, std::string_view name) {
  if (unread_.Pending() && !Load(platform, path)) return false;
  lines.EraseIf(
      [&](std::string_view line) { return ReadFieldView(AliasField::alias, line) == name; });
  return Save(platform, settings, path);
}

}  // namespace kvx
