// The program's icon in the notification area, with its balloon tips: the tray widget of our own.
// The icon comes back when a new taskbar is created (Explorer restarted) and when adding it
// failed (no taskbar yet at logon): it is the way back to a program whose hotkey failed.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace kvx {

// The icon's id among the icons of its window.
inline constexpr UINT kTrayIconId = 1;

class TrayIcon {
 public:
  // What talks to the taskbar: Shell_NotifyIconW, or a stand-in of a test.
  using Notify = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAW data);
  // Timers the icon sets on its window.
  static constexpr UINT_PTR kRetryTimer = 0x4B01;
  static constexpr UINT_PTR kBalloonTimer = 0x4B02;

  explicit TrayIcon(Notify notify = &Shell_NotifyIconW);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // The window that owns the icon and receives `callbackMessage` (lParam the mouse message) for
  // clicks on it, the picture and the tooltip.
  void Attach(HWND window, UINT callbackMessage, HICON picture, const std::string& tip);
  // Shows or removes the icon. A wanted icon the taskbar did not take is tried again each second
  // until it is there.
  void SetVisible(bool visible);
  // In the notification area now.
  bool Shown() const { return shown_; }
  // A tip on the icon (no title when empty; `icon` one of the NIIF_ kinds) that the balloon
  // timer takes down after `milliseconds` (never when 0). False when there is no icon to carry
  // it or the taskbar refused it.
  bool ShowBalloon(const std::string& title, const std::string& text, DWORD icon,
                   UINT milliseconds);
  void HideBalloon();
  // The messages of the icon's window that are the icon's: "TaskbarCreated" and the icon's
  // timers. True when the message was the icon's.
  bool OnMessage(UINT msg, WPARAM wp);

 private:
  NOTIFYICONDATAW Data(UINT flags) const;
  void Add();

  Notify notify_;
  UINT taskbarCreated_;
  HWND window_ = nullptr;
  UINT callbackMessage_ = 0;
  HICON picture_ = nullptr;
  std::string tip_;
  bool wanted_ = false;
  bool shown_ = false;
};

}  // namespace kvx
