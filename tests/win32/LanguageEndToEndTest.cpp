// The shipped languages in the running program: the windows take the chosen language's texts,
// and the longer ones still fit their controls.
#include <windows.h>

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "settings/SettingsPages.h"
#include "win32/AppDriver.h"
#include "win32/RealInput.h"
#include "win32/SettingsDialogDriver.h"
#include "win32/TestProgramFolder.h"
#include "win32/TextFits.h"

namespace kvx::test {
namespace {

// Lang is created first because CopyFileA makes no folders. An ASSERT that fails in here leaves
// only this helper: the failure is recorded and the calling test goes on.
void CopyShippedLanguages(const TempFolder& dir) {
  CreateDirectoryA((dir / "Lang").c_str(), nullptr);
  for (const char* file : {"English.lng", "German.lng"}) {
    const std::string name = std::string("Lang\\") + file;
    ASSERT_TRUE(CopyFileA((TestProgramFolder() + name).c_str(), (dir / name).c_str(), FALSE));
  }
}

// Gives the whole text of a settings file, so writing it replaces what an earlier pass chose. The
// language goes in as the bare file name: "German" selects Lang\German.lng.
std::string SettingsIn(const char* language) {
  return std::string("[Show]\r\nShowConsoleOnStart=0\r\n[Language]\r\nLanguage=") + language +
         "\r\n";
}

// The settings are written before each Start and the program is closed at the end of each pass, so
// every pass looks at a program started with its own language.
TEST_F(App, EachLanguagesCaptionsFitTheAboutBox) {
  CopyShippedLanguages(dir);
  struct Case {
    const char* language;
    const char* title;
  };
  for (const Case& c : {Case{"English", "About Korvex"}, Case{"German",
                                                              "\u00DC"
                                                              "ber Korvex"}}) {
    SCOPED_TRACE(c.language);
    dir.Write("Korvex.ini", SettingsIn(c.language));
    Running& r = Start("");
    ASSERT_NE(r.console, nullptr);
    SendLine(r.console, "/about");
    const HWND about = WaitForProcessWindow(r.pi.dwProcessId, "TfrmAbout");
    ASSERT_NE(about, nullptr);
    // The window can be found before it is on the screen, so its title and texts are looked at
    // only once it is visible.
    ASSERT_TRUE(WaitVisible(about, true));
    EXPECT_EQ(TextOf(about), c.title);
    EXPECT_THAT(TextsThatDoNotFit(about, 96), ::testing::IsEmpty());
    Close(r);
  }
}

// The DPI of the display for the programs started while this lives: Wine reads it when a
// program starts.
class DisplayDpi {
 public:
  // Saves each value before overwriting it, in the order of kKeys. A 0 stands for a value that
  // could not be read as a DWORD, such as one that does not exist: 96 under the first key and
  // nothing under the second gives {96, 0}.
  explicit DisplayDpi(int dpi) {
    for (const Key& k : kKeys) {
      DWORD value = 0, size = sizeof(value);
      previous_.push_back(RegGetValueA(k.root, k.path, "LogPixels", RRF_RT_REG_DWORD, nullptr,
                                       &value, &size) == ERROR_SUCCESS
                              ? static_cast<int>(value)
                              : 0);
      Set(k, dpi);
    }
  }
  // Undoes the constructor by index: previous_[i] belongs to kKeys[i]. With {96, 0} the first key
  // gets 96 back and the second loses its LogPixels value again, rather than keeping a 0.
  ~DisplayDpi() {
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
      if (previous_[i]) {
        Set(kKeys[i], previous_[i]);
      } else {
        RegDeleteKeyValueA(kKeys[i].root, kKeys[i].path, "LogPixels");
      }
    }
  }
  DisplayDpi(const DisplayDpi&) = delete;
  DisplayDpi& operator=(const DisplayDpi&) = delete;

 private:
  struct Key {
    HKEY root;
    const char* path;
  };
  // The constructor and the destructor both walk this table, so a key added here is saved, set and
  // restored with no other change.
  inline static const Key kKeys[] = {{HKEY_CURRENT_USER, "Control Panel\\Desktop"},
                                     {HKEY_CURRENT_CONFIG, "Software\\Fonts"}};
  // Writes a REG_DWORD, the one type the constructor's read accepts.
  static void Set(const Key& k, int dpi) {
    const DWORD value = static_cast<DWORD>(dpi);
    RegSetKeyValueA(k.root, k.path, "LogPixels", REG_DWORD, &value, sizeof(value));
  }
  std::vector<int> previous_;
};

// Every page of the settings dialog in each shipped language at 96, 120 and 144 DPI: every
// caption fits its control, and every box, button and label is as high as its text.
TEST_F(SettingsDialog, EachLanguagesCaptionsFitEveryPageAtEachDpi) {
  CopyShippedLanguages(dir);
  for (const int dpi : {96, 120, 144}) {
    // Lives for one pass of the outer loop, around both languages' programs. It is destroyed
    // before the next DPI's object is made, so each one saves the display's own values and not
    // those of the pass before.
    const DisplayDpi display(dpi);
    for (const char* language : {"English", "German"}) {
      SCOPED_TRACE(std::string(language) + " at " + std::to_string(dpi) + " DPI");
      dir.Write("Korvex.ini", SettingsIn(language));
      // An alias, so that the alias editor shows every control.
      dir.Write("Config.ini", "calc|calc.exe\r\n");
      Running& r = Start("");
      const Dialog d = Open(r);
      ASSERT_TRUE(d.EditorOpened());
      // The loop below counts on this number: the pages are numbered 0 to 17.
      EXPECT_EQ(d.Count("lstSettings", false), 18);
      for (int page = 0; page < 18; ++page) {
        d.Page(page);
        EXPECT_THAT(TextsThatDoNotFit(d.hwnd(), dpi), ::testing::IsEmpty()) << "page " << page;
      }
      d.Click("btnCancel");
      EXPECT_TRUE(Gone(d));
      Close(r);
    }
  }
}

struct TipSearch {
  DWORD pid;
  std::string text;
};

// Called by EnumWindows for each top-level window. TRUE goes on to the next window, FALSE stops at
// the first match. A tooltip window can exist while hidden, so visibility is checked as well as
// the class, and the process id keeps out the tooltips of other programs.
BOOL CALLBACK FindShownTip(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<TipSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  if (pid != search->pid || !IsWindowVisible(hwnd) || lstrcmpiA(cls, TOOLTIPS_CLASSA) != 0) {
    return TRUE;
  }
  search->text = TextOf(hwnd);
  return FALSE;
}

// The tooltip the program shows now; empty when none shows.
std::string ShownTooltip(DWORD pid) {
  // EnumWindows returns only after its last callback, so a pointer to this local is good for the
  // whole search. Its result says nothing useful here, as it is also FALSE when the callback stops
  // at a match.
  TipSearch search{pid, {}};
  EnumWindows(FindShownTip, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// The buttons that show only a symbol say in a tooltip what they do, in the chosen language: the
// pointer rests on each, as a user's does.
TEST_F(SettingsDialog, SymbolButtonsSayWhatTheyDoInTheirTooltips) {
  CopyShippedLanguages(dir);
  CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
  ASSERT_TRUE(CopyFileA((TestProgramFolder() + "Plugins\\WebSearch.dll").c_str(),
                        (dir / "Plugins\\WebSearch.dll").c_str(), FALSE));
  // The second plug-in is only a list entry: it has Load=0 and no library is copied for it.
  dir.Write("Plugins.ini",
            "[WebSearch]\r\nPath=WebSearch.dll\r\nLoad=1\r\n[Other]\r\n"
            "Path=Other.dll\r\nLoad=0\r\n");
  dir.Write("Config.ini", "calc|calc.exe\r\nnotepad|notepad.exe\r\n");
  struct Tip {
    int page;
    const char* control;
    const char* english;
    const char* german;
  };
  const Tip tips[] = {
      {10, "btnBrowser", "Choose a file", "Datei w\u00E4hlen"},
      {10, "btnShell", "Choose a file", "Datei w\u00E4hlen"},
      {16, "btnAliasAction", "Choose a file", "Datei w\u00E4hlen"},
      {16, "btnSelectPlugin", "Choose a plugin string as the action",
       "Plugin-Text als Aktion w\u00E4hlen"},
      {16, "btnStartPath", "Choose a folder", "Ordner w\u00E4hlen"},
      {16, "btnApplyFullAlias", "Store this line as the alias",
       "Diese Zeile als Alias \u00FC"
       "bernehmen"},
      {16, "spnConfig", "Move the alias up or down", "Alias nach oben oder unten schieben"},
      {17, "spnSortPlugins", "Move the plugin up or down", "Plugin nach oben oder unten schieben"},
  };
  for (const bool german : {false, true}) {
    SCOPED_TRACE(german ? "German" : "English");
    dir.Write("Korvex.ini", SettingsIn(german ? "German" : "English"));
    Running& r = Start("");
    const Dialog d = Open(r);
    ASSERT_TRUE(d.EditorOpened());
    RealInput input(d.hwnd());
    for (const Tip& tip : tips) {
      SCOPED_TRACE(tip.control);
      d.Page(tip.page);
      ASSERT_TRUE(d.Shown(tip.control));
      input.PointAt(d.Item(tip.control));
      const std::string want = german ? tip.german : tip.english;
      // A tooltip comes up some time after the pointer rests, so its text is polled. Waiting for
      // the wanted text, not just for some text, lets a differing tip of the control before go
      // away first.
      EXPECT_TRUE(WaitFor([&] { return ShownTooltip(r.pi.dwProcessId) == want; }))
          << "shows \"" << ShownTooltip(r.pi.dwProcessId) << "\"";
    }
    d.Click("btnCancel");
    EXPECT_TRUE(Gone(d));
    Close(r);
  }
}

}  // namespace
}  // namespace kvx::test
