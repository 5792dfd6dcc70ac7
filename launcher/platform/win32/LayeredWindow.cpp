#include "platform/win32/LayeredWindow.h"

#include <algorithm>

namespace kvx {

void SetLayering(HWND window, int transparent, bool colourKeyOn, COLORREF key) {
  const int alpha = std::clamp(transparent, 0, 255);
  const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
  // Alpha and colour key in one call; without either the window is not layered at all, so it
  // draws as fast as any other.
  if (alpha == 255 && !colourKeyOn) {
    if (ex & WS_EX_LAYERED) {
      SetWindowLongPtrW(window, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    }
    return;
  }
  if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(window, GWL_EXSTYLE, ex | WS_EX_LAYERED);
  DWORD flags = 0;
  if (alpha < 255) flags |= LWA_ALPHA;
  if (colourKeyOn) flags |= LWA_COLORKEY;
  SetLayeredWindowAttributes(window, key, static_cast<BYTE>(alpha), flags);
}

}  // namespace kvx
