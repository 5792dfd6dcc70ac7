// The process-wide state the command core works on. Start-up owns one and hands it to the
// dispatcher, the runners and the history; nothing of it lives in globals.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Aliases.h"
#include "core/History.h"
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
  DispatchFlags flags;
  // A dead alias check is running: it lets window messages through between aliases, and while it
  // runs nothing else may replace or store the alias list (the settings dialog shows no alias
  // editor and its OK and Apply skip the aliases).
  bool deadAliasCheckRunning = false;
  // Set when the program is asked to exit while a check runs: the check stops at its next step
  // and the exit goes on once it has unwound.
  bool deadAliasCheckCancel = false;
  // Changes to the alias list asked for while a check runs (a reload, a removal, a move to the
  // top), carried out in order once it has ended and saved.
  std::vector<std::function<void()>> afterDeadAliasCheck;

  std::string programFolder;  // the program file's folder, with a trailing "\"
  std::string aliasPath;
  std::string historyPath;
};

}  // namespace kvx
