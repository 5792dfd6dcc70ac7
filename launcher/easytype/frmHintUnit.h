// The hint popup: what the console's line will start when its first word is an alias or a system
// alias, with the alias's comment, shown against the console without ever taking the focus.
#pragma once

#include <windows.h>

#include "easytype/HintText.h"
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
  // The same once nothing else waits in the queue (ShowOwed): a completion's line is painted
  // and on the screen before the hint is composed and placed, and of several completions in a
  // row only the last one's hint is. Hide and ShowFor drop it.
  void ShowWhenIdle(const std::string& line, HWND console);
  // True when it showed (or hid) the hint owed.
  bool ShowOwed();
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
  AliasNameLengths nameLengths_;
  std::string owedLine_;
  HWND owedConsole_ = nullptr;  // a hint is owed while set
};

}  // namespace kvx
