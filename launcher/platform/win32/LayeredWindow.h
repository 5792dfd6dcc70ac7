// See-through for the launcher's windows: alpha blending and a colour key, as their settings ask.
#pragma once

#include <windows.h>

namespace kvx {

// A colour value of the settings (0x00BBGGRR) as the system takes it.
inline COLORREF SettingsColor(int value) {
  return static_cast<COLORREF>(value) & 0xFFFFFF;
}

// `transparent` 255 blends nothing; below it the window is blended with that alpha (values out
// of 0..255 are brought into range). With `colourKeyOn`, pixels of `key` are not drawn at all.
void SetLayering(HWND window, int transparent, bool colourKeyOn, COLORREF key);

}  // namespace kvx
