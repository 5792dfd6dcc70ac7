/*
 * Keeps one tray icon in step with what its owner asks: wanted_ holds the wish, shown_ whether the
 * last add succeeded and still counts. SetVisible before Attach only records the wish, as there is
 * no window yet. The owner passes its window messages to OnMessage, which adds the icon again for
 * a new taskbar, retries a failed add and ends balloons.
 */
#include "platform/win32/TrayIcon.h"

#include "platform/win32/WideText.h"

namespace kvx {
namespace {

// Balloon tips stay up to the system's longest time-out; the balloon timer takes them down.
constexpr UINT kBalloonSystemTimeout = 60000;
constexpr UINT kRetryMilliseconds = 1000;

}  // namespace

TrayIcon::TrayIcon(Notify notify)
    : notify_(notify), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {}

TrayIcon::~TrayIcon() {
  SetVisible(false);
}

void TrayIcon::Attach(HWND window, UINT callbackMessage, HICON picture, const std::string& tip) {
  window_ = window;
  callbackMessage_ = callbackMessage;
  picture_ = picture;
  tip_ = tip;
}

NOTIFYICONDATAW TrayIcon::Data(UINT flags) const {
  // The size Windows XP knows, which every later system takes too; the newer fields (a balloon's
  // own icon) stay unused.
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V3_SIZE;
  data.hWnd = window_;
  data.uID = kTrayIconId;
  data.uFlags = flags;
  return data;
}

void TrayIcon::Add() {
  NOTIFYICONDATAW data = Data(NIF_ICON | NIF_MESSAGE | NIF_TIP);
  data.uCallbackMessage = callbackMessage_;
  data.hIcon = picture_ ? picture_ : LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
  CopyWide(data.szTip, tip_);
  shown_ = notify_(NIM_ADD, &data) != 0;
  if (shown_) {
    KillTimer(window_, kRetryTimer);
  } else {
    // Setting a timer with the same id replaces the running one, so repeated failures do not pile
    // up timers.
    SetTimer(window_, kRetryTimer, kRetryMilliseconds, nullptr);
  }
}

void TrayIcon::SetVisible(bool visible) {
  wanted_ = visible;
  if (!window_) return;
  if (visible) {
    if (!shown_) Add();
    return;
  }
  KillTimer(window_, kRetryTimer);
  KillTimer(window_, kBalloonTimer);
  if (shown_) {
    NOTIFYICONDATAW data = Data(0);
    notify_(NIM_DELETE, &data);
    shown_ = false;
  }
}

bool TrayIcon::ShowBalloon(const std::string& title, const std::string& text, DWORD icon,
                           UINT milliseconds) {
  if (!shown_) return false;
  HideBalloon();
  NOTIFYICONDATAW data = Data(NIF_INFO);
  data.dwInfoFlags = icon;
  data.uTimeout = kBalloonSystemTimeout;
  CopyWide(data.szInfoTitle, title);
  CopyWide(data.szInfo, text);
  if (!notify_(NIM_MODIFY, &data)) return false;
  // An earlier balloon's timer would otherwise take this one down too soon. With 0 milliseconds
  // none is set.
  KillTimer(window_, kBalloonTimer);
  if (milliseconds > 0) SetTimer(window_, kBalloonTimer, milliseconds, nullptr);
  return true;
}

void TrayIcon::HideBalloon() {
  if (!shown_) return;
  // An empty text takes the tip down.
  NOTIFYICONDATAW data = Data(NIF_INFO);
  notify_(NIM_MODIFY, &data);
}

bool TrayIcon::OnMessage(UINT msg, WPARAM wp) {
  // RegisterWindowMessageW returns 0 on failure, which is also WM_NULL; the second test keeps that
  // message from passing for a new taskbar.
  if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
    // The new taskbar knows no icons yet.
    shown_ = false;
    if (wanted_) Add();
    return true;
  }
  if (msg != WM_TIMER) return false;
  switch (wp) {
    case kRetryTimer:
      // KillTimer leaves a WM_TIMER already posted in the queue, so a late one can arrive when
      // nothing needs adding.
      if (wanted_ && !shown_) {
        Add();
      } else {
        KillTimer(window_, kRetryTimer);
      }
      return true;
    case kBalloonTimer:
      // Window timers repeat until killed.
      KillTimer(window_, kBalloonTimer);
      HideBalloon();
      return true;
    default:
      return false;
  }
}

}  // namespace kvx
