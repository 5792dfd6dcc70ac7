// What EasyType completes from, held in one place for the typing tests and the benchmarks:
// default settings, an alias list, a history and the internal command names, over the seam's
// double.
#pragma once

#include <string>
#include <vector>

#include "base/LineList.h"
#include "core/Aliases.h"
#include "core/InternalCommands.h"
#include "easytype/Completion.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace kvx::test {

struct CompletionData {
  CompletionData() { settings.LoadFrom(IniFile(), true); }

  CompletionSources Sources() {
    CompletionSources s;
    s.internalCommands = &internalCommands;
    s.aliases = &aliases;
    s.systemAliases = &settings.SystemAliases;
    s.history = &history;
    return s;
  }

  TSettings settings;
  AliasList aliases;
  LineList history;  // oldest first
  std::vector<std::string> internalCommands{kInternalCommandNames.begin(),
                                            kInternalCommandNames.end()};
  FakePlatform platform;
};

}  // namespace kvx::test
