// The plug-in host against real libraries: test plug-ins that record their calls, and the two
// shipped plug-ins, loaded from a temporary program folder.
#include "plugins/Plugins.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/TextLines.h"
#include "platform/win32/Win32Platform.h"
#include "support/RecordingEffects.h"
#include "win32/ProgramRecords.h"
#include "win32/StackCheck.h"
#include "win32/TempFolder.h"
#include "win32/TestProgramFolder.h"

namespace kvx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::TestProgramFolder;

using test::RecordingEffects;
#if defined(__i386__)
using test::CallMeasuringStack;
using test::StackCall;
#endif

// The console handle the host is given, 0x1234, as the recorder plug-in writes it with "%p": with
// as many hex digits as a pointer of the build has.
const std::string kConsoleHandle = sizeof(void*) == 8 ? "0000000000001234" : "00001234";

// A program folder with a "Plugins" folder holding copies of the test and shipped plug-ins.
class PluginHostWin32 : public ::testing::Test {
 protected:
  // Every test gets its own copies of the libraries. The log's path is put in the environment
  // before any plug-in is loaded, so that even the first Load call is recorded. 0x1234 is no real
  // window; it is a value to recognise in the log.
  PluginHostWin32() {
    CreateDirectoryA((dir / "Plugins").c_str(), nullptr);
    const std::string bin = TestProgramFolder();
    for (const char* name : {"A", "B", "C", "NoRun", "NoLoad", "Utf8"}) {
      CopyFileA((bin + "testplugins\\" + name + ".dll").c_str(),
                (dir / "Plugins\\" + name + ".dll").c_str(), FALSE);
    }
    for (const char* name : {"Calc", "WebSearch", "StartMenu"}) {
      CopyFileA((bin + "Plugins\\" + name + ".dll").c_str(),
                (dir / "Plugins\\" + name + ".dll").c_str(), FALSE);
    }
    SetEnvironmentVariableA("KVX_PLUGIN_LOG", (dir / "calls.log").c_str());
    // Messages are collected instead of shown, so a test can check that a failure stayed quiet.
    platform.SetMessageSink([this](const std::string& text) { messages.push_back(text); });
    host.SetEffects(&effects);
    host.SetConsoleWindow(reinterpret_cast<void*>(0x1234));
  }
  // Unloads while the members still exist: the plug-ins' last calls can be logged, and Windows
  // does not let the file of a loaded library be deleted. The log's variable is cleared only after
  // those calls.
  ~PluginHostWin32() override {
    host.UnloadAll();
    SetEnvironmentVariableA("KVX_PLUGIN_LOG", nullptr);
  }

  // Reading only fills the host's list; no library is loaded until the test calls LoadAtStart or
  // one of the other load methods.
  void ReadList(const std::string& text) {
    dir.Write("Plugins.ini", text);
    ASSERT_TRUE(host.ReadList(dir / "Plugins.ini"));
  }
  // The calls recorded since the last look.
  std::vector<std::string> Calls() {
    // No log file means no call since the last look. Deleting the file after reading is what
    // starts the next look afresh, so tests also call this and drop the result to skip records
    // they do not care about, such as those of loading.
    std::vector<std::string> lines;
    if (GetFileAttributesA((dir / "calls.log").c_str()) == INVALID_FILE_ATTRIBUTES) return lines;
    lines = SplitLines(dir.Read("calls.log"));
    DeleteFileA((dir / "calls.log").c_str());
    return lines;
  }
  // Asks by full path, so a library of the same name from another folder does not count.
  // GetModuleHandleA adds no reference, so asking does not keep the library loaded.
  bool ModuleLoaded(const std::string& name) {
    return GetModuleHandleA((dir / "Plugins\\" + name).c_str()) != nullptr;
  }

  // The order of these members matters. The host is built last, from the platform and the folder's
  // path, and destroyed first, so what it was given outlives it.
  test::TempFolder dir;
  Win32Platform platform;
  std::vector<std::string> messages;
  RecordingEffects effects;
  PluginHost host{platform, dir.path()};
};

TEST_F(PluginHostWin32, LoadsInListOrderAndTheFirstHandlerWins) {
  // The order C, A, B is not alphabetical, so the Load records below can only follow the list.
  ReadList(
      "[C]\r\nPath=C.dll\r\n[A]\r\nPath=A.dll\r\n[B]\r\nPath=B.dll\r\n[Off]\r\nPath=NoRun.dll\r\n"
      "Load=0\r\n");
  host.LoadAtStart();
  EXPECT_THAT(Calls(), ElementsAre("C Load " + kConsoleHandle, "A Load " + kConsoleHandle,
                                   "B Load " + kConsoleHandle));
  // An entry with Load=0 is not loaded but keeps its place in the list.
  EXPECT_FALSE(host.List()[3].loaded);

  // C is asked first and declines, A takes the line, and B is not asked although it is loaded. The
  // effects come once, for the plug-in that took the line.
  EXPECT_TRUE(host.OfferLine("BA x", false));
  EXPECT_THAT(Calls(), ElementsAre("C RunString BA x", "A RunString BA x"));
  EXPECT_THAT(effects.log, ElementsAre("sound", "prepare", "history BA x"));

  effects.log.clear();
  EXPECT_FALSE(host.OfferLine("zz", false));
  EXPECT_THAT(Calls(), ElementsAre("C RunString zz", "A RunString zz", "B RunString zz"));
  EXPECT_THAT(effects.log, IsEmpty());

  // Unloaded plug-ins are not asked.
  host.UnloadByName("C");
  // Drops the records of the unload, so that the next look shows only who was offered the line.
  Calls();
  EXPECT_TRUE(host.OfferLine("CB y", false));
  EXPECT_THAT(Calls(), ElementsAre("A RunString CB y", "B RunString CB y"));
}

TEST_F(PluginHostWin32, PathsInsideThePluginsFolderAreWrittenBackBare) {
  // Three ways to give a path: A bare, B absolute and loaded, C absolute with Load=0. In the list
  // written back B has become bare, while C, which was not loaded, keeps its path as read. The
  // switches left out for A and B are written as 1.
  ReadList("[A]\r\nPath=A.dll\r\n[B]\r\nPath=" + dir.path() + "Plugins\\B.dll\r\n[C]\r\nPath=" +
           dir.path() + "Plugins\\C.dll\r\nLoad=0\r\nSaveHistory=0\r\n");
  host.LoadAtStart();
  EXPECT_TRUE(host.List()[0].loaded);
  EXPECT_TRUE(host.List()[1].loaded);
  EXPECT_TRUE(ModuleLoaded("A.dll"));
  EXPECT_TRUE(ModuleLoaded("B.dll"));
  // The loader takes absolute paths only: a bare name is not looked for in the current folder.
  char previous[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, previous);
  SetCurrentDirectoryA((dir / "Plugins").c_str());
  EXPECT_EQ(platform.LoadLibraryAt("C.dll"), nullptr);
  // Put back at once: the current folder belongs to the whole process, and Windows does not delete
  // a folder that is some process's current one.
  SetCurrentDirectoryA(previous);
  EXPECT_FALSE(ModuleLoaded("C.dll"));
  std::string error;
  ASSERT_TRUE(host.WriteList(dir / "Plugins.ini", error)) << error;
  EXPECT_EQ(dir.Read("Plugins.ini"),
            "[A]\r\nPath=A.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n"
            "[B]\r\nPath=B.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n"
            "[C]\r\nPath=" +
                dir.path() + "Plugins\\C.dll\r\nLoad=0\r\nSaveHistory=0\r\n\r\n");
}

// In the expected effects, "text A:A:2 x 2,3" is the new text "A:A:2 x" with the selection's start
// 2 and length 3. A reply that replaces the text has no "prepare". The history gets the line as
// typed, not the replacement, and only when the plug-in's switch is on and the line did not come
// from an alias.
TEST_F(PluginHostWin32, ReplacingTextKeepsTheConsoleAndTheHistoryFollowsTheSwitch) {
  struct Case {
    const char* line;
    bool saveHistory;
    bool fromAlias;
    std::vector<std::string> effects;
  };
  const Case cases[] = {
      {"A:2 x", true, false, {"sound", "text A:A:2 x 2,3", "history A:2 x"}},
      {"A:2 x", false, false, {"sound", "text A:A:2 x 2,3"}},
      {"A:2 x", true, true, {"sound", "text A:A:2 x 2,3"}},
      {"A:1 x", true, false, {"sound", "prepare", "history A:1 x"}},
      {"A:5 x", false, false, {"sound", "prepare"}},
      {"A:1 x", true, true, {"sound", "prepare"}},
  };
  ReadList("[A]\r\nPath=A.dll\r\n");
  host.LoadAtStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.saveHistory ? " saving" : "") +
                 (c.fromAlias ? " from alias" : ""));
    // The switch is changed on the list's own entry and counts from the next line on, without
    // loading the plug-in again.
    host.List()[0].saveHistory = c.saveHistory;
    effects.log.clear();
    EXPECT_TRUE(host.OfferLine(c.line, c.fromAlias));
    EXPECT_EQ(effects.log, c.effects);
  }
}

// A plug-in that lacks RunString still loads. It is passed over when a line is offered, while its
// strings are listed like those of the others.
TEST_F(PluginHostWin32, WithoutRunStringAPluginNeverClaimsYetOffersItsStrings) {
  ReadList("[N]\r\nPath=NoRun.dll\r\n[A]\r\nPath=A.dll\r\n");
  host.LoadAtStart();
  ASSERT_TRUE(host.List()[0].loaded);
  Calls();
  EXPECT_TRUE(host.OfferLine("NA x", false));  // A, second in the list, takes it
  EXPECT_THAT(Calls(), ElementsAre("A RunString NA x"));
  // For each plug-in in list order come its fixed strings, then those it makes from the typed
  // text: "ab" gives "ab-N" and "ab-A".
  EXPECT_THAT(host.EasyTypeStrings("ab"),
              ElementsAre("N-fixed0", "N-fixed1", "ab-N", "A-fixed0", "A-fixed1", "ab-A"));
  EXPECT_THAT(host.FixedStrings(0), ElementsAre("N-fixed0", "N-fixed1"));
  // Counts loaded plug-ins only: two from N and two from A make 4, and 2 remain once A is
  // unloaded.
  EXPECT_EQ(host.TotalFixedStrings(), 4);
  host.UnloadByName("A");
  EXPECT_FALSE(host.OfferLine("NA x", false));
  EXPECT_EQ(host.TotalFixedStrings(), 2);
}

// The recorder puts a running number of its GetInfo calls into the version text. "call 1" twice in
// a row therefore shows that the host kept the first answer, and "call 1" after a reload shows
// that the library's counter began anew.
TEST_F(PluginHostWin32, UnloadThenLoadReleasesTheLibraryAndAsksForFreshInfo) {
  ReadList("[Rec]\r\nPath=A.dll\r\n");
  host.LoadAtStart();
  TPluginInfo info = host.Info(0);
  EXPECT_EQ(info.name, "Recorder A");
  EXPECT_EQ(info.version, "call 1");
  EXPECT_EQ(info.description, "line one\rline two");
  EXPECT_EQ(info.author, "");                 // a null pointer
  EXPECT_EQ(host.Info(0).version, "call 1");  // kept for the load
  EXPECT_THAT(Calls(), ElementsAre("A Load " + kConsoleHandle, "A GetInfo"));

  host.UnloadByName("Rec");
  EXPECT_FALSE(ModuleLoaded("A.dll"));
  // After the unload the kept information is gone too, and asking for it gives empty texts without
  // loading the library.
  EXPECT_EQ(host.Info(0).name, "");
  host.LoadByName("rec");  // names match exactly
  EXPECT_FALSE(host.List()[0].loaded);
  host.LoadByName("Rec");
  // The library's own state starts again: it was released, not just forgotten.
  EXPECT_EQ(host.Info(0).version, "call 1");
  // There is a single Load here, from "Rec": the attempt with "rec" did not reach the library.
  EXPECT_THAT(Calls(), ElementsAre("A Unload", "A Load " + kConsoleHandle, "A GetInfo"));
  EXPECT_FALSE(host.Load(0));  // already loaded
}

// A console stand-in: "/unload <name>" sent as WM_COPYDATA unloads that plug-in.
LRESULT CALLBACK ConsoleStandIn(HWND window, UINT message, WPARAM wp, LPARAM lp) noexcept {
  // The window's user data must hold the host before the first WM_COPYDATA arrives. Messages sent
  // while the window is being created take the other branch, which does not touch it.
  if (message == WM_COPYDATA) {
    auto* host = reinterpret_cast<PluginHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    // The text is taken by its length, with no need for a closing zero. "/unload " is 8 characters
    // long, so "/unload Self" leaves the name "Self".
    const std::string line(static_cast<const char*>(data->lpData), data->cbData);
    if (line.starts_with("/unload ")) host->UnloadByName(line.substr(8));
    return TRUE;
  }
  return DefWindowProcA(window, message, wp, lp);
}

TEST_F(PluginHostWin32, APluginUnloadingItselfIsReleasedAfterItsCallReturns) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ConsoleStandIn;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KvxPluginTestConsole";
  RegisterClassA(&wc);
  // A message-only window is never shown, but it has a handle that messages can be sent to, which
  // is all the plug-in needs.
  HWND console = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr);
  ASSERT_NE(console, nullptr);
  SetWindowLongPtrA(console, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
  // Set before loading, because a plug-in is given the console's handle in its Load call.
  host.SetConsoleWindow(console);
  ReadList("[Self]\r\nPath=A.dll\r\n[B]\r\nPath=B.dll\r\n");
  host.LoadAtStart();
  Calls();

  // Code still running when the unload is asked for: it must not be freed under it.
  EXPECT_TRUE(host.OfferLine("tell /unload Self", false));
  // "A told" is written when the message has been answered and A is running again. "A Unload"
  // after it shows that the host put the unload off until RunString had returned.
  EXPECT_THAT(Calls(), ElementsAre("A RunString tell /unload Self", "A told", "A Unload"));
  // The reply of the plug-in being unloaded still counts: its text is shown and the line goes into
  // the history.
  EXPECT_THAT(effects.log, ElementsAre("sound", "text A told 0,0", "history tell /unload Self"));
  EXPECT_FALSE(host.List()[0].loaded);
  EXPECT_FALSE(ModuleLoaded("A.dll"));

  // Another plug-in is unloaded at once.
  host.LoadByName("Self");
  Calls();
  EXPECT_TRUE(host.OfferLine("tell /unload B", false));
  EXPECT_FALSE(ModuleLoaded("B.dll"));
  // Here "B Unload" stands before "A told": B had no call running, so it went while A was still
  // waiting for its message to be answered.
  EXPECT_THAT(Calls(), ElementsAre("A RunString tell /unload B", "B Unload", "A told"));
  EXPECT_TRUE(host.List()[0].loaded);
  DestroyWindow(console);
}

TEST_F(PluginHostWin32, RereadIsToldToTheLoadedPluginsInListOrder) {
  // B stands before A to tell list order from alphabetical order, and C is listed but not loaded,
  // so it must not be told.
  ReadList("[B]\r\nPath=B.dll\r\n[A]\r\nPath=A.dll\r\n[C]\r\nPath=C.dll\r\nLoad=0\r\n");
  host.LoadAtStart();
  Calls();
  host.Reread();
  EXPECT_THAT(Calls(), ElementsAre("B Reread", "A Reread"));
}

TEST_F(PluginHostWin32, ALibraryWithoutLoadFailsQuietlyAndIsReleased) {
  // Two ways to fail: a library that is there but does not export Load, and a file that does not
  // exist. Both entries stay in the list, marked as not loaded.
  ReadList("[L]\r\nPath=NoLoad.dll\r\n[Missing]\r\nPath=Missing.dll\r\n");
  host.LoadAtStart();
  EXPECT_FALSE(host.List()[0].loaded);
  EXPECT_FALSE(host.List()[1].loaded);
  EXPECT_FALSE(ModuleLoaded("NoLoad.dll"));
  EXPECT_THAT(Calls(), IsEmpty());
  EXPECT_THAT(messages, IsEmpty());
  // Adding by hand reports the failure to its caller and, unlike reading the list, leaves no entry
  // behind: the size stays 2.
  EXPECT_EQ(host.Add("Again", dir.path() + "Plugins\\NoLoad.dll"),
            PluginHost::AddResult::LoadFailed);
  EXPECT_EQ(host.List().size(), 2u);
}

TEST_F(PluginHostWin32, CalculatorReplacesTheLineByItsResult) {
  ReadList("[Calc]\r\nPath=Calc.dll\r\n");
  host.LoadAtStart();
  ASSERT_TRUE(host.List()[0].loaded);
  EXPECT_EQ(host.Info(0).name, "Calculator");
  struct Case {
    const char* line;
    const char* result;  // nullptr: not claimed
  };
  // Some rows fix a rule of the calculator. "-2^2" is -(2^2), so -4. "2^3^2" groups from the
  // right: 2^9 is 512, where grouping from the left would give 64. A comma serves as a decimal
  // point, so "1,5*2" is 3. "0.1+0.2" must not show the rounding error of a double, and "-(0)"
  // must not print as -0. 10^400 is beyond the range of a double and is refused, as is a division
  // by zero.
  const Case cases[] = {
      {"= 2*(3+4)", "14"},
      {"=1/4", "0.25"},
      {"  = -2^2", "-4"},
      {"=2^3^2", "512"},
      {"= 7 % 3", "1"},
      {"=0.1+0.2", "0.3"},
      {"=10/3", "3.33333333333333"},
      {"=-(0)", "0"},
      {"=1,5*2", "3"},
      {"= 2*(", nullptr},
      {"=1/0", nullptr},
      {"= abc", nullptr},
      {"2+2", nullptr},
      {"=", nullptr},
      {"=1 2", nullptr},
      {"=10^400", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    effects.log.clear();
    // A refused line must return false and leave no effect at all, so that it is still free for
    // others to handle.
    EXPECT_EQ(host.OfferLine(c.line, false), c.result != nullptr);
    if (c.result) {
      const std::string text(c.result);
      // The whole result is selected, from 0 over its full length: "14" gives "text 14 0,2".
      EXPECT_THAT(effects.log,
                  ElementsAre("sound", "text " + text + " 0," + std::to_string(text.size()),
                              std::string("history ") + c.line));
    } else {
      EXPECT_THAT(effects.log, IsEmpty());
    }
  }
  // A line of brackets too deep to be typed by hand is refused, not a crash.
  EXPECT_FALSE(host.OfferLine("=" + std::string(100000, '(') + "1", false));
}

// An ANSI plug-in gets and gives text in the ANSI code page (1252 here), converted at the
// boundary; one that declares UTF-8 gets and gives UTF-8, every character whole.
TEST_F(PluginHostWin32, TextsCrossTheBoundaryInThePluginsEncoding) {
  ReadList("[A]\r\nPath=A.dll\r\n[U]\r\nPath=Utf8.dll\r\n");
  host.LoadAtStart();
  ASSERT_TRUE(host.List()[0].loaded && host.List()[1].loaded);
  EXPECT_FALSE(host.List()[0].utf8);
  EXPECT_TRUE(host.List()[1].utf8);
  Calls();
  const std::string names = "Zo\u00EB \u0437\u0430\u043F\u0443\u0441\u043A";
  ASSERT_TRUE(host.OfferLine("A:2 " + names, false));
  EXPECT_THAT(Calls(), ElementsAre("A RunString A:2 Zo\xEB ??????"));
  ASSERT_TRUE(host.OfferLine("U:2 " + names, false));
  // The ANSI plug-in comes first in the list, so it is offered this line too, in its own encoding,
  // before the UTF-8 plug-in gets it whole.
  EXPECT_THAT(Calls(), ElementsAre("A RunString U:2 Zo\xEB ??????", "U RunString U:2 " + names));
  // The replies: the ANSI plug-in's text back in UTF-8 with what it had; the UTF-8 plug-in's
  // whole. Both select their characters 2 to 4.
  EXPECT_THAT(effects.log,
              ElementsAre("sound", "text A:A:2 Zo\u00EB ?????? 2,3", "history A:2 " + names,
                          "sound", "text U:U:2 " + names + " 2,3", "history U:2 " + names));
  EXPECT_THAT(host.FixedStrings(1),
              ElementsAre("U-fixed0", "U-fixed1-\u0437\u0430\u043F\u0443\u0441\u043A"));
  EXPECT_THAT(host.CompletionStrings(0, "\u00C4"), ElementsAre("\u00C4-A"));
  EXPECT_THAT(host.CompletionStrings(1, "\u8D77"), ElementsAre("\u8D77-U"));
  EXPECT_THAT(Calls(), ElementsAre("U GetCount", "A GetCountET \xC4", "U GetCountET \u8D77"));
}

TEST_F(PluginHostWin32, WebSearchOpensTheBrowserOnTheEncodedTerms) {
  // The recorder program takes the browser's place, named in an ini file next to the library. It
  // inherits this process's environment, so KVX_RECORD_DIR has to be set before the first search
  // starts it.
  dir.Write("Plugins\\WebSearch.ini",
            "[WebSearch]\r\nBrowser=" + TestProgramFolder() + "recorder.exe\r\n");
  const std::string records = dir / "records";
  CreateDirectoryA(records.c_str(), nullptr);
  SetEnvironmentVariableA("KVX_RECORD_DIR", records.c_str());
  ReadList("[WebSearch]\r\nPath=WebSearch.dll\r\n");
  host.LoadAtStart();
  ASSERT_TRUE(host.List()[0].loaded);
  EXPECT_THAT(host.FixedStrings(0), ElementsAre("g", "ddg", "wiki"));
  // Declined lines: a keyword alone, a keyword with only blanks after it, and a word that merely
  // begins with a keyword.
  EXPECT_FALSE(host.OfferLine("g", false));
  EXPECT_FALSE(host.OfferLine("g   ", false));
  EXPECT_FALSE(host.OfferLine("google this", false));

  struct Case {
    const char* line;
    const char* url;
  };
  const Case cases[] = {
      {"g a\" --evil b&c", "https://www.google.com/search?q=a%22+--evil+b%26c"},
      {"G  two words ", "https://www.google.com/search?q=two+words"},
      {"wiki Caf\u00E9 http://x.test/?a=1",
       "https://en.wikipedia.org/w/index.php?search=Caf%C3%A9+"
       "http%3A%2F%2Fx.test%2F%3Fa%3D1"},
      // UTF-8 from the host, percent-encoded as UTF-8, whatever the ANSI code page lacks.
      {"g \u6771\u4EAC", "https://www.google.com/search?q=%E6%9D%B1%E4%BA%AC"},
      {"ddg caf\u00E9 \u0437\u0430\u043F\u0443\u0441\u043A rocket\U0001F600",
       "https://duckduckgo.com/"
       "?q=caf%C3%A9+%D0%B7%D0%B0%D0%BF%D1%83%D1%81%D0%BA+rocket%F0%9F%98%80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    effects.log.clear();
    EXPECT_TRUE(host.OfferLine(c.line, false));
    EXPECT_THAT(effects.log, ElementsAre("sound", "prepare", std::string("history ") + c.line));
    // The browser runs on its own; wait for its record: one start, given the URL alone.
    const auto started = test::TakeProgramRecords(records, 1, 15000);
    ASSERT_EQ(started.size(), 1u);
    // The program's own name is not counted here: 1 means that the URL was the only argument.
    EXPECT_EQ(started[0].at("argc"), "1");
    EXPECT_EQ(started[0].at("arg1"), c.url);
  }
  SetEnvironmentVariableA("KVX_RECORD_DIR", nullptr);
}

// The records as the interface documents them, byte by byte: what a plug-in written in another
// language fills in. Read here from a buffer larger than the record, so a plug-in that wrote past
// the record's end would show it.
struct DocumentedLayout {
  std::size_t infoSize, runSize;
  std::size_t name, version, description, author, copyright, homepage;
  std::size_t action, text, selStart, selLength;
};
// The offsets are written out as numbers, not taken from the header, so a changed field there
// makes the test fail. With 4-byte pointers, the reserved number and six pointers make 7 * 4 = 28
// bytes. With 8-byte pointers, the first one is aligned to offset 8, which leaves 4 unused bytes
// before it, and the record ends at 8 + 6 * 8 = 56.
constexpr DocumentedLayout kLayout =
    sizeof(void*) == 4 ? DocumentedLayout{28, 20, 4, 8, 12, 16, 20, 24, 4, 8, 12, 16}
                       : DocumentedLayout{56, 24, 8, 16, 24, 32, 40, 48, 4, 8, 16, 20};

class RawRecord {
 public:
  // The size must not exceed the 96 bytes of the buffer. The largest record used is 56 bytes,
  // which leaves 40 marked bytes behind it.
  explicit RawRecord(std::size_t size) : size_(size) {
    std::memset(bytes_, kUntouched, sizeof bytes_);
  }
  // The record's own bytes zeroed, as the host hands it over; the rest keeps its marks.
  void* Zeroed() {
    std::memset(bytes_, 0, size_);
    return bytes_;
  }
  std::string TextAt(std::size_t offset) const {
    // Copied out rather than read through a cast pointer, as the buffer is only an array of bytes.
    // A null pointer becomes "(null)", so it cannot pass for an empty text.
    const char* text = nullptr;
    std::memcpy(&text, bytes_ + offset, sizeof text);
    return text ? text : "(null)";
  }
  std::int32_t IntAt(std::size_t offset) const {
    std::int32_t value = 0;
    std::memcpy(&value, bytes_ + offset, sizeof value);
    return value;
  }
  bool TailUntouched() const {
    for (std::size_t i = size_; i < sizeof bytes_; ++i) {
      if (bytes_[i] != kUntouched) return false;
    }
    return true;
  }

 private:
  // Not zero, so that even a stray closing zero behind the record is noticed.
  static constexpr unsigned char kUntouched = 0xA5;
  std::size_t size_;
  // Follows a std::size_t and so starts where a pointer field may stand. A smaller member put
  // between the two could spoil that alignment for the plug-in that fills the record.
  unsigned char bytes_[96];
};

TEST_F(PluginHostWin32, ShippedPluginsFillTheRecordsAtTheDocumentedOffsets) {
  HMODULE calc = LoadLibraryA((dir / "Plugins\\Calc.dll").c_str());
  ASSERT_NE(calc, nullptr);
  // The exports are called through plain types that know only addresses, without the header's
  // records. The cast goes by way of void (*)(), which GCC accepts as a step between unlike
  // function types without a warning.
  const auto getInfo = reinterpret_cast<void (*)(void*)>(
      reinterpret_cast<void (*)()>(GetProcAddress(calc, "GetInfo")));
  const auto runString = reinterpret_cast<void* (*)(void*, const char*)>(
      reinterpret_cast<void (*)()>(GetProcAddress(calc, "RunString")));
  ASSERT_NE(getInfo, nullptr);
  ASSERT_NE(runString, nullptr);

  RawRecord info(kLayout.infoSize);
  getInfo(info.Zeroed());
  EXPECT_EQ(info.IntAt(0), 0);  // reserved
  EXPECT_EQ(info.TextAt(kLayout.name), "Calculator");
  EXPECT_EQ(info.TextAt(kLayout.version), "1.0");
  EXPECT_EQ(info.TextAt(kLayout.description).rfind("Type = and an expression", 0), 0u);
  EXPECT_EQ(info.TextAt(kLayout.author), "The Korvex developers");
  EXPECT_EQ(info.TextAt(kLayout.copyright), "Free to use and share");
  EXPECT_EQ(info.TextAt(kLayout.homepage), "");
  EXPECT_TRUE(info.TailUntouched());

  RawRecord run(kLayout.runSize);
  void* record = run.Zeroed();
  // RunString hands back the very record it was given, filled in, and not one of its own.
  EXPECT_EQ(runString(record, "= 6*7"), record);
  EXPECT_EQ(run.IntAt(0), 0);
  // 2 is the action that replaces the console's text, as the same line offered through the host
  // shows at the end.
  EXPECT_EQ(run.IntAt(kLayout.action), 2);
  EXPECT_EQ(run.TextAt(kLayout.text), "42");
  EXPECT_EQ(run.IntAt(kLayout.selStart), 0);
  EXPECT_EQ(run.IntAt(kLayout.selLength), 2);
  EXPECT_TRUE(run.TailUntouched());
  // Freed only after the last text was read, since the records hold pointers that may lead into
  // the library. It also lets the host's load below start from a fresh copy.
  FreeLibrary(calc);

  // The host reads the same places.
  ReadList("[Calc]\r\nPath=Calc.dll\r\n");
  host.LoadAtStart();
  EXPECT_EQ(host.Info(0).author, "The Korvex developers");
  EXPECT_TRUE(host.OfferLine("= 6*7", false));
  EXPECT_THAT(effects.log, ElementsAre("sound", "text 42 0,2", "history = 6*7"));
}

#if defined(__i386__)
// A 32-bit host of any make calls the exports as cdecl functions: the caller pushes the
// arguments and removes them again. An export that removed them itself would move every
// caller's stack.
TEST_F(PluginHostWin32, ExportsLeaveTheirArgumentsToTheCaller) {
  // No part of an address is lost here, as this test is built only where pointers have 32 bits.
  const auto word = [](const void* address) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
  };
  RawRecord info(kLayout.infoSize);
  RawRecord run(kLayout.runSize);
  struct Call {
    const char* name;
    std::vector<std::uint32_t> arguments;
  };
  // Called in this order for each library: Load comes first, Unload last, and each count is asked
  // for before the string at index 0. Every argument is passed as one 32-bit word.
  const Call calls[] = {
      {"Load", {0x1234}},
      {"GetInfo", {word(info.Zeroed())}},
      {"GetCount", {}},
      {"GetString", {0}},
      {"GetCountET", {word("ab")}},
      {"GetStringET", {0}},
      {"RunString", {word(run.Zeroed()), word("zz no plug-in's line")}},
      {"Reread", {}},
      {"Unload", {}},
  };
  for (const char* plugin : {"A.dll", "Calc.dll", "WebSearch.dll", "StartMenu.dll"}) {
    HMODULE module = LoadLibraryA((dir / "Plugins\\" + plugin).c_str());
    ASSERT_NE(module, nullptr) << plugin;
    int found = 0;
    for (const Call& call : calls) {
      const FARPROC function = GetProcAddress(module, call.name);
      // Not every library exports all of these functions. Those it lacks are skipped, and the
      // count of the others is checked after the loop.
      if (function == nullptr) continue;
      ++found;
      const StackCall made =
          CallMeasuringStack(reinterpret_cast<const void*>(function), call.arguments);
      // A cdecl function leaves its arguments on the stack, which grows downwards, so the stack
      // pointer ends 4 bytes lower for each one: -4 after Load, -8 after RunString, 0 after
      // Reread. An export that removed its arguments itself would give 0 every time.
      EXPECT_EQ(made.moved, -4 * static_cast<std::int32_t>(call.arguments.size()))
          << plugin << " " << call.name;
      if (std::strcmp(call.name, "GetCount") == 0) {
        // WebSearch has three fixed strings, its keywords g, ddg and wiki; the other libraries
        // that export GetCount have two.
        EXPECT_EQ(made.result, std::strcmp(plugin, "WebSearch.dll") == 0 ? 3u : 2u) << plugin;
      }
    }
    // Keeps the loop from passing because nothing was found: the recorder must export all nine
    // functions of the table, the shipped plug-ins at least three.
    EXPECT_GE(found, std::strcmp(plugin, "A.dll") == 0 ? 9 : 3) << plugin;
    FreeLibrary(module);
  }
  // The recorder saw the calls with their arguments in place.
  EXPECT_THAT(Calls(),
              ElementsAre("A Load " + kConsoleHandle, "A GetInfo", "A GetCount", "A GetCountET ab",
                          "A RunString zz no plug-in's line", "A Reread", "A Unload"));
}
#endif

}  // namespace
}  // namespace kvx
