/*
 * Asks the dead-alias question in a message box, and between calls keeps the windows responsive by
 * draining the thread's message queue.
 */
#include "console/DeadAliasWindowUi.h"

#include "core/CoreContext.h"
#include "platform/win32/Widgets.h"
#include "settings/Language.h"

namespace kvx {

DeadAliasAnswer WindowDeadAliasUi::Confirm(const std::string& text) {
  switch (MessageBoxA(owner_, text.c_str(), kProgramName,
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
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PeekMessageA has already removed WM_QUIT, so it is posted again with its exit code;
      // otherwise the outer message loop would never end.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (widgets::RouteDialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return !core_.deadAliasCheckCancel;
}

}  // namespace kvx
