#include "easytype/HintText.h"

#include "core/Aliases.h"
#include "core/SystemAliases.h"
#include "easytype/AliasCommandJoin.h"
#include "easytype/Completion.h"

namespace kvx {
namespace {

// The line is split as the dispatcher splits it: trimmed of blanks and control characters; a
// leading quote makes the quoted text the first word.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') line.remove_prefix(1);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
  return line;
}

std::string_view FirstWord(std::string_view line) {
  const std::string_view t = Trimmed(line);
  if (!t.empty() && t.front() == '"') {
    const std::size_t close = t.find('"', 1);
    return close == std::string_view::npos ? std::string_view() : t.substr(1, close - 1);
  }
  return t.substr(0, t.find(' '));
}

std::string_view Parameters(std::string_view line) {
  const std::string_view t = Trimmed(line);
  if (!t.empty() && t.front() == '"') {
    // The quote, the word, the closing quote and the separator after it; an unclosed quote
    // leaves nothing.
    const std::size_t close = t.find('"', 1);
    if (close == std::string_view::npos) return {};
    return t.substr(std::min(close + 2, t.size()));
  }
  const std::size_t blank = t.find(' ');
  return blank == std::string_view::npos ? std::string_view() : t.substr(blank + 1);
}

void BarsForBrokenBars(std::string& text) {
  for (char& c : text) {
    if (c == '\xA6') c = '|';
  }
}

}  // namespace

std::string ComposeHintText(std::string_view line, const AliasList& aliases,
                            const TSystemAlias& systemAliases, bool caseSensitive,
                            Platform& platform, const TextLookup& text) {
  std::string hint;
  if (line.empty()) return hint;
  const std::string_view word = FirstWord(line);
  const std::string_view params = Parameters(line);

  // The hint follows every completion: names are compared in place, and only a matching line is
  // split into its fields. Lower-casing keeps lengths, so a name of another length never matches.
  const PrefixMatcher sameName(platform, word, word.size(), caseSensitive);
  auto matches = [&](std::string_view name) {
    // A nameless alias is never run, so it has nothing to tell.
    return !name.empty() && name.size() == word.size() && sameName.Matches(name);
  };
  const std::vector<std::string>& lines = aliases.lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i + 8 < lines.size()) __builtin_prefetch(lines[i + 8].data());  // hides memory waits
    if (!matches(ReadFieldView(AliasField::alias, lines[i]))) continue;
    const AliasFields f = ReadFields(lines[i]);
    const AliasCommand cmd = JoinAliasCommand(f[static_cast<std::size_t>(AliasField::action)],
                                              f[static_cast<std::size_t>(AliasField::param)],
                                              f[static_cast<std::size_t>(AliasField::dir)], params);
    if (!hint.empty()) hint += '\r';
    hint += text("aliashint");
    hint += " '";
    hint += cmd.action;
    if (!cmd.param.empty()) {
      hint += ' ';
      hint += cmd.param;
    }
    hint += '\'';
    const std::string& comment = f[static_cast<std::size_t>(AliasField::comment)];
    if (!comment.empty()) {
      hint += '\r';
      hint += comment;
    }
  }
  if (!hint.empty()) return hint;

  for (std::size_t i = 0; i < systemAliases.Count(); ++i) {
    if (!matches(systemAliases.Name(i))) continue;
    std::string p(params);
    BarsForBrokenBars(p);
    hint = text("sysaliashint") + " '" + systemAliases.ProgramPath(i);
    if (!p.empty()) hint += ' ' + p;
    hint += '\'';
    break;
  }
  return hint;
}

}  // namespace kvx
