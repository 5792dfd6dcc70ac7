// The about box: the program's name and version, the project's home page and two mail addresses.
// Created on first use and kept, hidden, between uses.
#pragma once

#include <windows.h>

#include "platform/win32/OwnedHandles.h"
#include "platform/win32/Win32Window.h"

#include <functional>
#include <string>

namespace kvx {

struct TSettingsLanguage;

inline constexpr char kHomePage[] = "https://korvex.invalid";
inline constexpr char kAuthorMail[] = "author@korvex.invalid";
inline constexpr char kBugMail[] = "bugs@korvex.invalid";

// Control ids, also what a click on a link label reports.
enum AboutControl : int {
  kAboutText = 10,
  kAboutWebPage,
  kAboutMail1,
  kAboutMail2,
  kAboutClose = IDCANCEL,
};

class TfrmAbout final : public Win32Window {
 public:
  // How the links open: the page through the browser setting, the addresses as new mail.
  struct Links {
    std::function<void(const std::string& url)> openPage;
    std::function<void(const std::string& address)> openMail;
  };

  explicit TfrmAbout(Links links) : links_(std::move(links)) {}
  ~TfrmAbout();

  bool Create(HINSTANCE instance, HWND owner);
  void ApplyTexts(const TSettingsLanguage& language);
  void Show();

  // The mail addresses with a subject naming the program and its version.
  static std::string MailTarget(const char* address);

 private:
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnCommand(int id, int code);

  Links links_;
  OwnedFont linkFont_;
};

}  // namespace kvx
