// The process-wide state the command core works on. Start-up owns one and hands it to the
// dispatcher, the runners and the history; nothing of it lives in globals.
#pragma once

#include <string>

#include "core/Aliases.h"
#include "core/DeadAliases.h"
#include "core/History.h"
#include "core/UseCounts.h"
#include "settings/Settings.h"

namespace kvx {

class Platform;

// The three flags that qualify the line being dispatched; Dispatch clears all three when it ends.
struct DispatchFlags {
  bool shiftMode = false;          // the console saw Shift held down
  bool commandLineOrigin = false;  // "--exec=" or a line forwarded by a second start
  bool messageOrigin = false;      // a WM_COPYDATA line
};

struct CoreContext {
  explicit CoreContext(Platform& p) : platform(p) {}

  Platform& platform;
  TSettings settings;  // also owns the system alias list
  AliasList aliases;
  HistoryList history;
  UseCounts useCounts;
  DispatchFlags flags;
  DeadAliasCheckState deadAliasCheck;

  std::string programFolder;  // the program file's folder, with a trailing "\"
  std::string aliasPath;
  std::string historyPath;
  std::string useCountPath;
};

}  // namespace kvx
