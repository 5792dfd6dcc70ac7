// Building the system alias list from the programs registered under the App Paths key.
#pragma once

#include "settings/SystemAliasList.h"

namespace kvx {

class Platform;

// The key under HKEY_LOCAL_MACHINE whose ".exe" subkeys become system aliases.
inline constexpr char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// Rebuilds the list from the App Paths key. A key that cannot be opened keeps the old list
// (false); subkeys without ".exe" or without a program path are skipped.
bool RebuildSystemAliases(Platform& platform, TSystemAlias& list);

}  // namespace kvx
