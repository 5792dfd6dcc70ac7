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

}  // namespace kvx
