// A solid brush that owns its GDI object, for the windows that paint their own colours.
#pragma once

#include <windows.h>

#include "platform/win32/OwnedHandles.h"

namespace kvx {

class SolidBrush {
 public:
  // A brush of the new colour replaces the old one.
  void SetColor(COLORREF color) { brush_.reset(CreateSolidBrush(color)); }
  HBRUSH get() const { return brush_.get(); }

 private:
  OwnedBrush brush_;
};

// WM_CTLCOLOR*: the control's text and background colours, and the brush for the rest of it.
inline LRESULT ControlColours(WPARAM dc, COLORREF text, COLORREF back, const SolidBrush& brush) {
  SetTextColor(reinterpret_cast<HDC>(dc), text);
  SetBkColor(reinterpret_cast<HDC>(dc), back);
  return reinterpret_cast<LRESULT>(brush.get());
}

// WM_ERASEBKGND of a window whose own colour shows as the frame around its one control.
inline LRESULT FillFrame(HWND hwnd, WPARAM dc, const SolidBrush& brush) {
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(reinterpret_cast<HDC>(dc), &r, brush.get());
  return 1;
}

}  // namespace kvx
