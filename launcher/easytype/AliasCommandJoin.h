// How an alias's stored action, param and dir meet the parameters typed after its name. Run alias
// and the hint both go through here, so the hint always shows what the alias would run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kvx {

struct AliasCommand {
  std::string action;
  std::string param;               // typed parameters joined, every "¦" turned into "|"
  std::string dir;                 // `dir`, or the folder part of `action` when `dir` is empty
  bool filledPlaceholder = false;  // some "%s", "%1", "%2" ... of action, param or dir was filled
};

// Fills the placeholders of action, param and dir with the typed parameters and passes each
// through `expand` (Run alias expands the environment; the hint shows the stored text). When no
// placeholder took them, the typed parameters, expanded, follow `param` directly, no blank
// between.
AliasCommand JoinAliasCommand(std::string_view action, std::string_view param, std::string_view dir,
                              std::string_view typed,
                              const std::function<std::string(std::string_view)>& expand = {});

// "%s" takes the typed parameters whole; "%1", "%2" ... take their blank-separated words, as long
// as the numbers run on from 1 in the text. Inserted text is never searched again. True when
// anything was replaced.
bool FillPlaceholders(std::string& text, std::string_view typed);

}  // namespace kvx
