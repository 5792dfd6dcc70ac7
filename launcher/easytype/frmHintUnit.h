// The hint popup: what the console's line will start when its first word is an alias or a system
// alias, with the alias's comment, shown against the console without ever taking the focus.
#pragma once

#include <windows.h>

#include <string>

namespace kvx {

struct CoreContext;

class TfrmHint {
 public:
  explicit TfrmHint(CoreContext& core);
  ~TfrmHint();
  TfrmHint(const TfrmHint&) = delete;
  TfrmHint& operator=(const TfrmHint&) = delete;

  // Shows the hint for the line next to the console window, or hides it when the line is empty
  // or names nothing to tell about. The window is created on first use.
  void ShowFor(const std::string& line, HWND console);
  void Hide();
  bool Visible() const;
  // Colours, frame and see-through from the settings; a shown hint is composed and placed anew.
  void ApplySettings(HWND console);
  void Destroy();
  HWND Handle() const { return hwnd_; }

 private:
  bool Create(HWND owner);
  void ApplyLook();
  static LRESULT CALLBACK WindowThunk(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

  CoreContext& core_;
  HWND hwnd_ = nullptr;
  HWND lblHint_ = nullptr;
  RECT lblBack_{};  // the coloured area inside the frame; the window paints it
  HBRUSH backBrush_ = nullptr;
  HBRUSH borderBrush_ = nullptr;
  std::string line_;  // the line the hint was last shown for
};

}  // namespace kvx
