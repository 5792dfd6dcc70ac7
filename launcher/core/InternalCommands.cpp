/*
 * Maps commands to names and typed lines to commands through one name table, where command values
 * count from 1 and table positions from 0.
 */
#include "InternalCommands.h"

#include "base/LineText.h"
#include "platform/Platform.h"

namespace kvx {

std::string_view InternalCommandName(InternalCommand command) {
  return kInternalCommandNames[static_cast<std::size_t>(command) - 1];
}

std::optional<InternalCommand> MatchInternalCommand(Platform& platform, std::string_view line,
                                                    bool caseSensitive) {
  const std::string word = FirstWord(line);
  const std::string lower = caseSensitive ? std::string() : platform.LowerCase(line);
  for (std::size_t i = 0; i < kInternalCommandNames.size(); ++i) {
    const std::string_view name = kInternalCommandNames[i];
    // With "/h" every name is cut to two characters, so "/help" wins over "/hide" and "/homedir"
    // by coming first.
    if (word == name.substr(0, line.size()) || (!caseSensitive && lower == name)) {
      return static_cast<InternalCommand>(i + 1);
    }
  }
  return std::nullopt;
}

}  // namespace kvx
