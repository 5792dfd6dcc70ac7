// The hint popup: what the console's line will start when its first word is an alias or a system
// alias, with the alias's comment, shown against the console without ever taking the focus.
#pragma once

#include <windows.h>

#include "platform/win32/SolidBrush.h"
#include "platform/win32/Win32Window.h"

#include <string>

namespace kvx {

struct CoreContext;

class TfrmHint final : public Win32Window {
 public:
  explicit TfrmHint(CoreContext& core);
  ~TfrmHint();

  // Shows the hint for the line next to the console window, or hides it when the line is empty
  // or names nothing to tell about. The window is created on first use.
  void ShowFor(const std::string& line, HWND console);
  void Hide();
  // Colours, frame and see-through from the settings; a shown hint is composed and placed anew.
  void ApplySettings(HWND console);

 private:
  bool Create();
  void ApplyLook();
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnDestroyed() override { lblHint_ = nullptr; }

  CoreContext& core_;
  HWND lblHint_ = nullptr;
  RECT lblBack_{};  // the coloured area inside the frame; the window paints it
  SolidBrush backBrush_;
  SolidBrush borderBrush_;
  std::string line_;  // the line the hint was last shown for
};

}  // namespace kvx
