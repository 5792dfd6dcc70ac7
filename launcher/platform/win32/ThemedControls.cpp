#include "platform/win32/ThemedControls.h"

namespace kvx {
namespace {

// The context of the program's manifest with the common controls (resource 2), made once; none
// when the system cannot make it, and the windows then get the controls of the system's default.
HANDLE Context() {
  static const HANDLE context = [] {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return INVALID_HANDLE_VALUE;
    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
    request.lpSource = path;
    request.hModule = GetModuleHandleW(nullptr);
    request.lpResourceName = MAKEINTRESOURCEW(2);  // ISOLATIONAWARE_MANIFEST_RESOURCE_ID
    return CreateActCtxW(&request);
  }();
  return context;
}

}  // namespace

ThemedControls::ThemedControls() {
  const HANDLE context = Context();
  active_ = context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie_);
}

ThemedControls::~ThemedControls() {
  if (active_) DeactivateActCtx(0, cookie_);
}

}  // namespace kvx
