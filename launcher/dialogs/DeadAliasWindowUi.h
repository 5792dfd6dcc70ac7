// The window side of the dead alias check that start-up and the settings dialog share: the
// confirmation box and the pending-message pump. The settings dialog derives from it to show
// progress.
#pragma once

#include <windows.h>

#include "core/DeadAliases.h"

namespace kvx {

struct CoreContext;

class WindowDeadAliasUi : public DeadAliasUi {
 public:
  // `owner` owns the confirmation boxes; it may be null.
  WindowDeadAliasUi(CoreContext& core, HWND owner) : core_(core), owner_(owner) {}

  DeadAliasAnswer Confirm(const std::string& text) override;
  // Dispatches every pending message (dialog keys included), at most once a timer tick. False
  // once the program was asked to exit (core.deadAliasCheck.Cancelled()) or a WM_QUIT came by; the
  // WM_QUIT is posted again so the main loop still ends.
  bool Pump() override;

 protected:
  CoreContext& core_;
  HWND owner_;

 private:
  bool pumped_ = false;
  DWORD lastPump_ = 0;
};

}  // namespace kvx
