// The settings dialog made in the test's own process, with an alias editor page that stands in
// for the real one: what the dialog does when the page cannot hand over its copy.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreContext.h"
#include "dialogs/frmSettingsUnit.h"
#include "platform/CaughtErrors.h"
#include "platform/win32/Win32Platform.h"
#include "plugins/Plugins.h"
#include "win32/TempFolder.h"

namespace kvx {
namespace {

// An editor page with no controls whose copy, edited, cannot be stored.
class UnstorablePage final : public EditConfigPage {
 public:
  explicit UnstorablePage(bool throws) : throws_(throws) {}
  void Create(HWND, const widgets::DialogFont&, const Place&) override {}
  void ApplyTexts(const TSettingsLanguage&) override {}
  void Show(bool) override {}
  void Fill(const LineList&) override {}
  bool Store(LineList&) override {
    // The real page catches what its model throws and reports it; this one does the same.
    if (!throws_) return false;
    try {
      throw std::runtime_error("the copy is gone");
    } catch (...) {
      ReportCaught("a step of the alias editor");
    }
    return false;
  }
  bool Edited() const override { return true; }
  void SetPendingAdd(std::string) override {}
  void Open(std::size_t) override {}
  void Reselect(std::size_t) override {}
  std::size_t Position() const override { return 0; }
  bool OnCommand(int, int, HWND) override { return false; }
  bool OnNotify(const NMHDR&, LRESULT&) override { return false; }
  bool OnDrawItem(const DRAWITEMSTRUCT&) override { return false; }
  bool OwnsEscape() const override { return false; }
  bool OwnsEnter() const override { return false; }
  void SetPluginStrings(bool) override {}

 private:
  bool throws_;
};

TEST(SettingsDialogWin32, OkAndApplyKeepTheDialogWhenTheEditorCannotStoreItsCopy) {
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "the store throws" : "the store fails");
    test::TempFolder dir;
    dir.Write("Config.ini", "np|notepad.exe\r\n");
    Win32Platform platform;
    CoreContext core(platform);
    core.programFolder = dir.path();
    core.aliasPath = dir / "Config.ini";
    core.historyPath = dir / "History.ini";
    core.settings.SetFileName(dir / "Korvex.ini");
    ASSERT_TRUE(core.aliases.Load(platform, core.aliasPath));
    PluginHost plugins(platform, dir.path());
    std::vector<std::string> messages, caught;
    SetCaughtSink([&](const std::string& text) { caught.push_back(text); });
    bool closed = false;
    TfrmSettings::Host host;
    host.core = &core;
    host.plugins = &plugins;
    host.pluginListPath = dir / "Plugins.ini";
    host.showMessage = [&](const std::string& text) { messages.push_back(text); };
    host.closed = [&] { closed = true; };
    TfrmSettings dialog(std::move(host), std::make_unique<UnstorablePage>(throws));
    ASSERT_TRUE(dialog.Create(GetModuleHandleA(nullptr), nullptr));
    dialog.Open(false, 0, "");
    const HWND hwnd = dialog.Handle();

    const HWND apply = FindWindowExA(hwnd, nullptr, "Button", "Apply");
    ASSERT_NE(apply, nullptr);
    for (const int button : {IDOK, GetDlgCtrlID(apply)}) {
      messages.clear();
      SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      EXPECT_TRUE(IsWindow(hwnd)) << button;
      EXPECT_FALSE(closed) << button;
      ASSERT_FALSE(messages.empty()) << button;
      EXPECT_NE(messages.back().find("aliasesnotstored"), std::string::npos) << messages.back();
    }
    // The live list and the file are as they were; the settings went to their file.
    EXPECT_EQ(core.aliases.lines, (std::vector<std::string>{"np|notepad.exe"}));
    EXPECT_EQ(dir.Read("Config.ini"), "np|notepad.exe\r\n");
    EXPECT_NE(dir.Read("Korvex.ini").find("[Show]"), std::string::npos);
    // What the page caught is said once, however often it happened.
    ASSERT_EQ(caught.size(), throws ? 1u : 0u);
    if (throws) {
      EXPECT_NE(caught[0].find("the copy is gone"), std::string::npos) << caught[0];
    }
    SetCaughtSink(nullptr);
    DestroyWindow(hwnd);
  }
}

}  // namespace
}  // namespace kvx
