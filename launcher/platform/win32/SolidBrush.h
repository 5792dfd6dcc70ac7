// A solid brush that owns its GDI object, for the windows that paint their own colours.
#pragma once

#include <windows.h>

namespace kvx {

class SolidBrush {
 public:
  SolidBrush() = default;
  ~SolidBrush() { Release(); }
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;

  // A brush of the new colour replaces the old one.
  void SetColor(COLORREF color) {
    Release();
    brush_ = CreateSolidBrush(color);
  }
  HBRUSH get() const { return brush_; }

 private:
  void Release() {
    if (brush_) DeleteObject(brush_);
    brush_ = nullptr;
  }

  HBRUSH brush_ = nullptr;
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
