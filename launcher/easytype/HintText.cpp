#include "easytype/HintText.h"

#include <algorithm>

#include "base/LineText.h"
#include "core/Aliases.h"
#include "core/Launch.h"
#include "easytype/Completion.h"
#include "settings/SystemAliasList.h"

namespace kvx {

const std::vector<std::uint8_t>& AliasNameLengths::Of(const LineList& lines) {
  // The list's address and its revision must both match, since two lists may share a revision
  // number. The returned reference shows new contents after a later call that rebuilds.
  if (list_ == &lines && revision_ == lines.Revision()) return lengths_;
  list_ = &lines;
  revision_ = lines.Revision();
  lengths_.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lengths_[i] = static_cast<std::uint8_t>(
        std::min<std::size_t>(ReadFieldView(AliasField::alias, lines[i]).size(), 255));
  }
  return lengths_;
}

std::string ComposeHintText(std::string_view line, const AliasList& aliases,
                            const TSystemAlias& systemAliases, bool caseSensitive,
                            Platform& platform, const TextLookup& text, AliasNameLengths* lengths) {
  std::string hint;
  if (line.empty()) return hint;
  // The line is split as the dispatcher splits it.
  const std::string word = FirstWord(line);
  const std::string params = Parameters(line);

  // The hint follows every completion: names are compared in place, and only a matching line is
  // split into its fields. Lower-casing keeps lengths, so a name of another length never matches.
  const PrefixMatcher sameName(platform, word, word.size(), caseSensitive);
  auto matches = [&](std::string_view name) {
    // A nameless alias is never run, so it has nothing to tell.
    return !name.empty() && name.size() == word.size() && sameName.Matches(name);
  };
  const LineList& lines = aliases.lines;
  const std::uint8_t* const nameLengths = lengths ? lengths->Of(lines).data() : nullptr;
  const auto wordLength = static_cast<std::uint8_t>(std::min<std::size_t>(word.size(), 255));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (nameLengths && nameLengths[i] != wordLength) continue;
    if (!nameLengths && i + 8 < lines.size()) __builtin_prefetch(lines[i + 8].data());
    const std::string_view aliasLine = lines[i];
    if (!matches(ReadFieldView(AliasField::alias, aliasLine))) continue;
    const AliasFields f = ReadFields(aliasLine);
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
    const std::string p = ReplaceAll(params, kBrokenBar, "|");
    hint = text("sysaliashint") + " '" + systemAliases.ProgramPath(i);
    if (!p.empty()) hint += ' ' + p;
    hint += '\'';
    break;
  }
  return hint;
}

}  // namespace kvx
