#include "dialogs/DeadAliasWindowUi.h"

#include "core/CoreContext.h"
#include "platform/win32/ThemedControls.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Widgets.h"
#include "settings/Language.h"

namespace kvx {
namespace {

constexpr DWORD kPumpIntervalMs = 10;

}  // namespace

DeadAliasAnswer WindowDeadAliasUi::Confirm(const std::string& text) {
  const ThemedControls themed;
  switch (MessageBoxW(owner_, Wide(text).c_str(), Wide(kProgramName).c_str(),
                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND)) {
    case IDYES:
      return DeadAliasAnswer::Yes;
    case IDNO:
      return DeadAliasAnswer::No;
    default:
      return DeadAliasAnswer::Cancel;
  }
}

bool WindowDeadAliasUi::Pump() {
  // The file walk comes here at every entry, and asking for messages costs more than an entry
  // (under Wine a round trip to its server each time): the queue is looked at once a tick.
  const DWORD now = GetTickCount();
  if (pumped_ && now - lastPump_ < kPumpIntervalMs) return !core_.deadAliasCheck.Cancelled();
  pumped_ = true;
  lastPump_ = now;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (widgets::RouteDialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return !core_.deadAliasCheck.Cancelled();
}

}  // namespace kvx
