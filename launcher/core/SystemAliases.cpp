/*
 * Turns registry subkeys into aliases: the subkey's name without its extension is the alias, its
 * default value the program and its "Path" value the folder.
 */
#include "SystemAliases.h"

#include "platform/Platform.h"

namespace kvx {
namespace {

// Some installers store the path in quotes; the quotes are not part of it.
std::string Unquoted(std::string text) {
  // The size test keeps a lone quote as it is, where `size() - 2` would wrap.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

}  // namespace

bool RebuildSystemAliases(Platform& platform, TSystemAlias& list) {
  list.RebuildStarted();
  const auto subkeys = platform.RegSubkeys(RegRoot::LocalMachine, kAppPathsKey);
  if (!subkeys) return false;
  list.Clear();
  for (const std::string& name : *subkeys) {
    // Length first: for a name such as "a", `size() - 4` would wrap.
    if (name.size() < 4 || platform.LowerCase(name.substr(name.size() - 4)) != ".exe") continue;
    const std::string key = std::string(kAppPathsKey) + "\\" + name;
    const auto program = platform.RegReadString(RegRoot::LocalMachine, key, "");
    if (!program) continue;
    std::string path = Unquoted(*program);
    if (path.empty()) continue;
    const auto folder = platform.RegReadString(RegRoot::LocalMachine, key, "Path");
    list.Add(name.substr(0, name.size() - 4), std::move(path), folder ? Unquoted(*folder) : "");
  }
  return true;
}

}  // namespace kvx
