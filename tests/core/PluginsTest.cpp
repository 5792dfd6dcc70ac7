#include "plugins/Plugins.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugins/PluginPage.h"
#include "settings/SettingsFieldMap.h"
#include "support/FakePlatform.h"
#include "support/RecordingEffects.h"

namespace kvx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ends in a backslash. Relative plug-in paths resolve to the Plugins folder below it, not to the
// folder itself.
constexpr const char* kFolder = "C:\\Korvex\\";

// What an in-process plug-in answers; one set of exports serves every test through it.
struct Script {
  // Exports in the order they were entered. GetCount, GetCountET and GetString do not log
  // themselves, so the expected sequences leave them out.
  std::vector<std::string> calls;
  // Returned by GetCount and GetCountET alike, so one value sets the number of fixed strings and
  // of completion strings together.
  std::int32_t count = 0;
  const char* fixed = nullptr;  // every GetString answer
  // Copied whole into the host's record by RunString. The tests fill it by position: the third
  // value is the text, the fourth the start of the selection and the fifth its length. With 2 as
  // the second value the host replaces the text; with 1 the effects show "prepare".
  KvxRunResult reply{};
  // Called inside RunString, after the call is logged and before the reply is written, so a test
  // can call back into the host while plug-in code is still on the stack. Left empty, nothing is
  // called.
  std::function<void()> duringRun;
  bool silent = false;  // RunString leaves the record as it finds it
};
// Exports are plain functions with no argument that could carry the fixture, so they find the
// current script here. It is null outside a fixture's lifetime, and no export may be called then.
Script* g_script = nullptr;

void FakeLoad(void*) {
  g_script->calls.push_back("Load");
}
void FakeUnload() {
  g_script->calls.push_back("Unload");
}
// Writes just the name and a null author. The other fields keep what the host put there before the
// call, which is how a test can tell that the record was zeroed.
void FakeGetInfo(KvxPluginInfo* info) {
  g_script->calls.push_back("GetInfo");
  info->name = "Fake";
  info->author = nullptr;
}
std::int32_t FakeGetCount() {
  return g_script->count;
}
const char* FakeGetString(std::int32_t) {
  return g_script->fixed;
}
std::int32_t FakeGetCountET(const char*) {
  return g_script->count;
}
// The order matters: the host gets its answer only after duringRun has done whatever it does to
// the host. With silent set, the record goes back exactly as it came.
KvxRunResult* FakeRunString(KvxRunResult* result, const char* line) {
  g_script->calls.push_back(std::string("Run ") + line);
  if (g_script->duringRun) g_script->duringRun();
  if (!g_script->silent) *result = g_script->reply;
  return result;
}

// Erases the signature so that functions of different types fit into one export table. Such a
// pointer has to be converted back to its own type before the call; calling it through another
// function type is undefined behaviour.
template <typename Fn>
ExportAddress Address(Fn* fn) {
  return reinterpret_cast<ExportAddress>(fn);
}

using test::RecordingEffects;

// Members are destroyed in reverse order of declaration, so the host goes first, while the
// effects, the platform and the script still exist. Keep the host last.
class PluginHostTest : public ::testing::Test {
 protected:
  PluginHostTest() { g_script = &script; }
  ~PluginHostTest() override {
    // Unload writes to g_script, so loaded plug-ins have to go before the pointer is cleared. An
    // unload left until the members are destroyed would come too late.
    host.UnloadAll();
    g_script = nullptr;
  }

  void AddLibrary(const std::string& path, bool withRun = true, bool withLoad = true) {
    // Keyed by the normalised path. An entry that exists already is reused, so a second call for
    // the same path adds to its exports and removes none: withLoad = false has an effect only on a
    // new entry.
    auto& lib = platform.libraries[test::FakePlatform::Normalise(path)];
    if (withLoad) lib.exports["Load"] = Address(FakeLoad);
    lib.exports["Unload"] = Address(FakeUnload);
    lib.exports["GetInfo"] = Address(FakeGetInfo);
    lib.exports["GetCount"] = Address(FakeGetCount);
    lib.exports["GetString"] = Address(FakeGetString);
    lib.exports["GetCountET"] = Address(FakeGetCountET);
    if (withRun) lib.exports["RunString"] = Address(FakeRunString);
    platform.PutFile(path, "MZ");
  }

  Script script;
  test::FakePlatform platform;
  RecordingEffects effects;
  PluginHost host{platform, kFolder};
};

// The input mixes the letter case of keys, both kinds of line end, an unknown key and a section
// without keys. Load and SaveHistory are on when they are left out. Writing brings everything to
// one form: three keys in fixed order, 1 or 0 for the flags, CRLF line ends, a blank line after
// each section, and the unknown Extra dropped.
TEST_F(PluginHostTest, ReadsSectionsInOrderWithDefaultsAndWritesThemBack) {
  platform.PutFile(
      "C:\\Korvex\\Plugins.ini",
      "[Calc]\r\npath=Calc.dll\r\nLOAD=0\r\n[Web]\nPath=C:\\x\\Web.dll\nSaveHistory=7\n"
      "Extra=kept?\n[Bare]\r\n");
  ASSERT_TRUE(host.ReadList("C:\\Korvex\\Plugins.ini"));
  const auto& list = host.List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "Calc");
  EXPECT_EQ(list[0].path, "Calc.dll");
  EXPECT_FALSE(list[0].loadAtStart);
  EXPECT_TRUE(list[0].saveHistory);
  EXPECT_EQ(list[1].path, "C:\\x\\Web.dll");
  EXPECT_TRUE(list[1].loadAtStart);
  EXPECT_TRUE(list[1].saveHistory);  // any non-zero number is on
  EXPECT_EQ(list[2].path, "");
  EXPECT_FALSE(list[2].loaded);

  // [Bare] had no keys, so this flag was on by default. Switching it off shows that an edit of the
  // list reaches the file, as SaveHistory=0 in the last section.
  host.List()[2].saveHistory = false;
  std::string error;
  ASSERT_TRUE(host.WriteList("C:\\Korvex\\Plugins.ini", error));
  EXPECT_EQ(*platform.File("C:\\Korvex\\Plugins.ini"),
            "[Calc]\r\nPath=Calc.dll\r\nLoad=0\r\nSaveHistory=1\r\n\r\n"
            "[Web]\r\nPath=C:\\x\\Web.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n"
            "[Bare]\r\nPath=\r\nLoad=1\r\nSaveHistory=0\r\n\r\n");

  // A missing file is no failure: the call returns true and the three entries read before are
  // gone.
  EXPECT_TRUE(host.ReadList("C:\\Korvex\\None.ini"));
  EXPECT_THAT(host.List(), IsEmpty());
}

TEST_F(PluginHostTest, AUsersFirstStartTakesTheSharedListOnce) {
  const std::string shared = "C:\\Korvex\\Plugins.ini";
  const std::string own = "C:\\Users\\u\\Korvex\\Plugins.ini";
  platform.PutFile(shared, "[Calc]\r\nPath=Calc.dll\r\n");
  // The second path is used because the first file does not exist yet. The own file is written at
  // once, with the defaults spelled out, so Load=1 and SaveHistory=1 appear though the shared file
  // has neither.
  ASSERT_TRUE(host.ReadList(own, shared));
  ASSERT_EQ(host.List().size(), 1u);
  EXPECT_EQ(host.List()[0].path, "Calc.dll");
  // The user's own list from now on: a list emptied by the user stays empty.
  EXPECT_EQ(*platform.File(own), "[Calc]\r\nPath=Calc.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n");
  // What counts is that the file exists, not what it holds. An empty file is the user's choice, so
  // Calc is not taken from the shared list a second time.
  platform.PutFile(own, "");
  ASSERT_TRUE(host.ReadList(own, shared));
  EXPECT_THAT(host.List(), IsEmpty());
}

TEST_F(PluginHostTest, WhatItWritesReadsBackAsTheSameList) {
  // A file name beginning with a blank, inside the Plugins folder: shortened, the path would read
  // back as another file.
  const std::string list = "C:\\Korvex\\Plugins.ini";
  AddLibrary("C:\\Korvex\\Plugins\\ (.dll");
  AddLibrary("C:\\Korvex\\Plugins\\x.dll");
  // The lines end in lone carriage returns and the first section has an empty name; both entries
  // must still be read, written and read again.
  platform.PutFile(list,
                   "[]\rPath=C:\\Korvex\\Plugins\\ (.dll\r[X]\rPath=C:\\Korvex\\Plugins\\x.dll\r");
  ASSERT_TRUE(host.ReadList(list));
  // Loading is the step that rewrites stored paths. The second entry loses its folder and becomes
  // x.dll; the first would become a name with a leading blank, which reading trims, so it keeps
  // the full path.
  host.LoadAtStart();
  ASSERT_TRUE(host.List()[0].loaded);
  EXPECT_EQ(host.List()[0].path, "C:\\Korvex\\Plugins\\ (.dll");
  EXPECT_EQ(host.List()[1].path, "x.dll");
  std::string error;
  ASSERT_TRUE(host.WriteList(list, error));
  host.UnloadAll();
  PluginHost again{platform, kFolder};
  ASSERT_TRUE(again.ReadList(list));
  ASSERT_EQ(again.List().size(), 2u);
  EXPECT_EQ(again.List()[0].path, "C:\\Korvex\\Plugins\\ (.dll");
  EXPECT_EQ(again.List()[1].path, "x.dll");
  // A name from a file name with blanks at its ends loses them, as the list file would.
  std::string name;
  AddLibrary("D:\\p\\ y .dll");
  EXPECT_EQ(host.AddFile("D:\\p\\ y .dll", name), PluginHost::AddResult::Added);
  EXPECT_EQ(name, "y");
}

// WriteList merges instead of overwriting: it takes the file as it is now and applies only what
// changed in this host since the last read. A is unchanged here, so the Load=0 from outside wins;
// B was removed here, so it goes; C was added outside, so it stays. C is not in this host's list,
// so its section comes back as found, without the default keys that A receives.
TEST_F(PluginHostTest, AnEditOfTheListFileMeanwhileStays) {
  const std::string list = "C:\\Korvex\\Plugins.ini";
  platform.PutFile(list, "[A]\r\nPath=a.dll\r\n[B]\r\nPath=b.dll\r\n");
  ASSERT_TRUE(host.ReadList(list));
  // Another program adds a plug-in and switches one off; here one is removed.
  platform.PutFile(list,
                   "[A]\r\nPath=a.dll\r\nLoad=0\r\n[B]\r\nPath=b.dll\r\n[C]\r\nPath=c.dll\r\n");
  host.List().erase(host.List().begin() + 1);
  std::string error;
  ASSERT_TRUE(host.WriteList(list, error));
  EXPECT_EQ(*platform.File(list),
            "[A]\r\nPath=a.dll\r\nLoad=0\r\nSaveHistory=1\r\n\r\n[C]\r\nPath=c.dll\r\n\r\n");
  // Removed by the other program while still in the list here: it does not come back.
  platform.PutFile(list, "[C]\r\nPath=c.dll\r\n");
  // Done twice because A remains in the host's list after the first write. The second write must
  // not mistake it for an entry newly added here and put it back into the file.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(host.WriteList(list, error));
    EXPECT_EQ(*platform.File(list), "[C]\r\nPath=c.dll\r\n\r\n");
  }
}

// Korvex's own writes and another program's edits, one after the other: after each write here
// the file as written is what the next write compares with.
TEST_F(PluginHostTest, OwnWritesAndOutsideEditsInTurnKeepBoth) {
  const std::string list = "C:\\Korvex\\Plugins.ini";
  AddLibrary("C:\\Korvex\\Plugins\\Calc.dll");
  const std::string calc = "[Calc]\r\nPath=Calc.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n";
  platform.PutFile(list, calc);
  ASSERT_TRUE(host.ReadList(list));
  host.LoadAtStart();
  std::string error, name;
  const auto write = [&] { ASSERT_TRUE(host.WriteList(list, error)) << error; };

  // Deleted on the page, then added again: the list holds it, and so does the file.
  ASSERT_TRUE(host.Remove(0));
  write();
  EXPECT_EQ(*platform.File(list), "");
  ASSERT_EQ(host.AddFile("C:\\Korvex\\Plugins\\Calc.dll", name), PluginHost::AddResult::Added);
  write();
  EXPECT_EQ(*platform.File(list), calc);

  // Another program adds a section: it stays through two writes here.
  const std::string other = "[Other]\r\nPath=o.dll\r\n\r\n";
  platform.PutFile(list, calc + other);
  host.List()[0].saveHistory = false;
  write();
  const std::string calcNoHistory = "[Calc]\r\nPath=Calc.dll\r\nLoad=1\r\nSaveHistory=0\r\n\r\n";
  EXPECT_EQ(*platform.File(list), calcNoHistory + other);
  host.List()[0].loadAtStart = false;
  write();
  const std::string calcOff = "[Calc]\r\nPath=Calc.dll\r\nLoad=0\r\nSaveHistory=0\r\n\r\n";
  EXPECT_EQ(*platform.File(list), calcOff + other);

  // The other program removes its section and Calc's; the next writes here bring back neither.
  platform.PutFile(list, "");
  write();
  EXPECT_EQ(*platform.File(list), "");
  ASSERT_TRUE(host.Remove(0));
  write();
  ASSERT_EQ(host.AddFile("C:\\Korvex\\Plugins\\Calc.dll", name), PluginHost::AddResult::Added);
  write();
  EXPECT_EQ(*platform.File(list), calc);
}

// The loader gets a full path: a relative name is put below the Plugins folder, an absolute one is
// used as it stands. The expected loader paths are in lower case because the log records them so.
TEST_F(PluginHostTest, ResolvesPathsInsideThePluginsFolderOnly) {
  struct Case {
    const char* stored;
    const char* libraryAt;  // where the library file is
    const char* loaded;     // the path handed to the loader
    // The list entry's path after loading: cut to the part below the Plugins folder if it began
    // with exactly that folder, otherwise unchanged.
    const char* storedAfter;
  };
  const Case cases[] = {
      {"Calc.dll", "C:\\Korvex\\Plugins\\Calc.dll", "c:\\korvex\\plugins\\calc.dll", "Calc.dll"},
      {"C:\\Korvex\\Plugins\\Calc.dll", "C:\\Korvex\\Plugins\\Calc.dll",
       "c:\\korvex\\plugins\\calc.dll", "Calc.dll"},
      {"C:\\Korvex\\Plugins\\sub\\Calc.dll", "C:\\Korvex\\Plugins\\sub\\Calc.dll",
       "c:\\korvex\\plugins\\sub\\calc.dll", "sub\\Calc.dll"},
      // The prefix must match exactly, letter case included, to be shortened.
      {"C:\\Korvex\\plugins\\Calc.dll", "C:\\Korvex\\Plugins\\Calc.dll",
       "c:\\korvex\\plugins\\calc.dll", "C:\\Korvex\\plugins\\Calc.dll"},
      {"D:\\Tools\\Calc.dll", "D:\\Tools\\Calc.dll", "d:\\tools\\calc.dll", "D:\\Tools\\Calc.dll"},
      // A relative name never resolves against the current folder, even where a file by that
      // name exists there.
      {"sub\\Calc.dll", "sub\\Calc.dll", "c:\\korvex\\plugins\\sub\\calc.dll", "sub\\Calc.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // All rows share one platform and one host. With libraries, log and list emptied,
    // libraryCalls[0] is the load of this row.
    platform.libraries.clear();
    platform.libraryCalls.clear();
    AddLibrary(c.libraryAt);
    host.List().clear();
    // Put straight into the list, past Add, so that the path is still as stored when Load sees it.
    host.List().push_back(TDll{.name = "Calc", .path = c.stored});
    host.Load(0);
    ASSERT_FALSE(platform.libraryCalls.empty());
    EXPECT_EQ(platform.libraryCalls[0], std::string("load ") + c.loaded);
    EXPECT_EQ(host.List()[0].path, c.storedAfter);
    // The next row clears the platform's libraries, so this one is released while its entry still
    // exists.
    host.Unload(0);
  }
}

// Each block gives the host one kind of bad answer: null strings, impossible counts, a half-filled
// record, a reply never written, a selection outside the text, and text far too long. The host has
// to turn each into a defined value and not pass it on.
TEST_F(PluginHostTest, ReadsGarbageAnswersAsEmpty) {
  AddLibrary("C:\\Korvex\\Plugins\\a.dll");
  ASSERT_EQ(host.Add("A", "a.dll"), PluginHost::AddResult::Added);
  host.SetEffects(&effects);

  script.count = 2;  // null strings read as empty
  EXPECT_THAT(host.FixedStrings(0), ElementsAre("", ""));
  EXPECT_THAT(host.CompletionStrings(0, "x"), ElementsAre("", ""));
  // A count out of range means no strings at all; it is not cut down to the limit. That holds for
  // negative numbers and for the largest 32-bit one. The limit itself is still accepted, as the
  // check after this loop shows.
  for (std::int32_t bad : {100001, -1, 0x7FFFFFFF}) {
    script.count = bad;
    EXPECT_THAT(host.FixedStrings(0), IsEmpty());
    EXPECT_THAT(host.CompletionStrings(0, "x"), IsEmpty());
    EXPECT_EQ(host.TotalFixedStrings(), 0);
  }
  script.count = kMaxPluginStrings;
  EXPECT_EQ(host.TotalFixedStrings(), kMaxPluginStrings);

  const TPluginInfo info = host.Info(0);
  EXPECT_EQ(info.name, "Fake");
  EXPECT_EQ(info.author, "");
  EXPECT_EQ(info.version, "");  // never written: the record was zeroed

  // A reply that writes nothing is no claim, whatever the stack held.
  script.silent = true;
  EXPECT_FALSE(host.OfferLine("x", false));
  script.silent = false;

  // Replace with a null text: empty text, selection kept inside it.
  script.reply = {7, 2, nullptr, 3, 4};
  EXPECT_TRUE(host.OfferLine("x", false));
  // Start 4 lies inside the six characters, but only two follow it, so the length 9 is cut to 2
  // and the effect reads 4,2.
  script.reply = {0, 2, "abcdef", 4, 9};
  EXPECT_TRUE(host.OfferLine("x", false));
  // Negative values become 0 each, so nothing is selected and the start is at the front of the
  // text.
  script.reply = {0, 2, "abcdef", -5, -1};
  EXPECT_TRUE(host.OfferLine("x", false));
  EXPECT_THAT(effects.log,
              ElementsAre("sound", "text  0,0", "history x", "sound", "text abcdef 4,2",
                          "history x", "sound", "text abcdef 0,0", "history x"));

  // A megabyte is cut to the longest line the console holds; the selection stays inside it.
  const std::string huge(1 << 20, 'h');
  script.fixed = huge.c_str();
  script.count = 1;
  EXPECT_THAT(host.FixedStrings(0), ElementsAre(std::string(kMaxPluginText, 'h')));
  effects.log.clear();
  script.reply = {0, 2, huge.c_str(), 0x7FFFFFFF, 0x7FFFFFFF};
  EXPECT_TRUE(host.OfferLine("x", false));
  // Entry 0 is the sound, so the text is entry 1. The text is cut first and the selection is
  // fitted to what is left: the start stops at the end, 32767, which leaves a length of 0.
  EXPECT_EQ(effects.log[1], "text " + std::string(kMaxPluginText, 'h') + " 32767,0");
}

// The plug-in asks for its own unload while RunString is running. Freeing the library then would
// remove the code being executed, so the host has to remember the request and carry it out after
// the call returns.
TEST_F(PluginHostTest, UnloadAskedForDuringItsOwnCallWaitsUntilTheCallReturns) {
  AddLibrary("C:\\Korvex\\Plugins\\a.dll");
  ASSERT_EQ(host.Add("A", "a.dll"), PluginHost::AddResult::Added);
  host.SetEffects(&effects);
  static char text[] = "kept";
  script.reply = {0, 2, text, 0, 4};
  script.duringRun = [&] {
    host.UnloadByName("A");
    // Still there while its code runs.
    script.calls.push_back(platform.libraries.begin()->second.loadCount == 1 ? "alive" : "freed");
  };
  EXPECT_TRUE(host.OfferLine("line", false));
  // Unload comes after "alive" but before OfferLine returns, so the postponed request is not left
  // for a later call. The reply is still used: its text and selection appear among the effects.
  EXPECT_THAT(script.calls, ElementsAre("Load", "Run line", "alive", "Unload"));
  EXPECT_EQ(platform.libraries.begin()->second.loadCount, 0);
  EXPECT_FALSE(host.List()[0].loaded);
  EXPECT_THAT(effects.log, ElementsAre("sound", "text kept 0,4", "history line"));
}

// Names are compared without regard to letter case, so CALC is refused though its library would
// load. A plug-in that fails to load leaves no entry behind, so four calls give a list of one.
TEST_F(PluginHostTest, AddRefusesTakenNamesAndDropsWhatCannotLoad) {
  AddLibrary("C:\\Korvex\\Plugins\\a.dll");
  AddLibrary("C:\\Korvex\\Plugins\\noload.dll", true, false);
  EXPECT_EQ(host.Add("Calc", "a.dll"), PluginHost::AddResult::Added);
  EXPECT_EQ(host.Add("CALC", "a.dll"), PluginHost::AddResult::NameTaken);
  EXPECT_EQ(host.Add("Other", "noload.dll"), PluginHost::AddResult::LoadFailed);
  EXPECT_EQ(host.Add("Gone", "missing.dll"), PluginHost::AddResult::LoadFailed);
  ASSERT_EQ(host.List().size(), 1u);
  // The library without Load was released again.
  EXPECT_EQ(platform.libraries[test::FakePlatform::Normalise("C:\\Korvex\\Plugins\\noload.dll")]
                .loadCount,
            0);
}

TEST_F(PluginHostTest, AliasLinesCountFixedStringsAndAreOfferedWithoutHistory) {
  AddLibrary("C:\\Korvex\\Plugins\\a.dll");
  ASSERT_EQ(host.Add("A", "a.dll"), PluginHost::AddResult::Added);
  host.SetEffects(&effects);
  script.count = 1;
  script.fixed = "calc";
  script.reply = {0, 1, nullptr, 0, 0};
  // A fixed string counts only when the whole text equals it: "calcx" is longer and "cal" is
  // shorter than "calc", so both give 0.
  EXPECT_EQ(host.CountFixedStrings("calcx"), 0u);
  EXPECT_EQ(host.CountFixedStrings("cal"), 0u);
  EXPECT_EQ(host.CountFixedStrings("calc"), 1u);
  // The second argument is true here, and the effects hold no history entry. The line reaches
  // RunString in full, parameters included.
  EXPECT_TRUE(host.OfferLine("calc 1+2", true));
  EXPECT_THAT(script.calls, ElementsAre("Load", "Run calc 1+2"));
  EXPECT_THAT(effects.log, ElementsAre("sound", "prepare"));
}

TEST_F(PluginHostTest, ThePageAddsFilesByNameDeletesAndMovesWithTheFileFollowing) {
  for (const char* f : {"a.dll", "b.dll", "c.dll", "noload.dll"}) {
    // Only noload.dll goes without the Load export, which is enough to make adding it fail.
    AddLibrary(std::string("D:\\P\\") + f, true, std::string(f) != "noload.dll");
  }
  std::string name;
  EXPECT_EQ(host.AddFile("D:\\P\\a.dll", name), PluginHost::AddResult::Added);
  EXPECT_EQ(name, "a");
  EXPECT_EQ(host.AddFile("D:\\P\\b.dll", name), PluginHost::AddResult::Added);
  EXPECT_EQ(host.AddFile("D:\\P\\c.dll", name), PluginHost::AddResult::Added);
  // The name comes from the file name without its extension. A.dll gives "A", which differs from
  // the "a" in the list by letter case alone and is therefore taken.
  EXPECT_EQ(host.AddFile("D:\\P\\A.dll", name), PluginHost::AddResult::NameTaken);
  EXPECT_EQ(host.AddFile("D:\\P\\noload.dll", name), PluginHost::AddResult::LoadFailed);
  // The name is filled in even when loading fails, so a caller can mention it in a message.
  EXPECT_EQ(name, "noload");
  ASSERT_EQ(host.List().size(), 3u);
  EXPECT_TRUE(host.List()[2].loaded);
  EXPECT_EQ(host.List()[2].path, "D:\\P\\c.dll");

  struct Move {
    std::size_t from;
    std::ptrdiff_t to;
    bool moved;
    const char* order;
  };
  // The rows work on one list, so each starts from the order the row before it left: abc, bac,
  // bca, cba. A plug-in moves by one place only. 0 to 2 is refused although both places exist, and
  // so are targets before the start or past the end and a source that is not there.
  const Move moves[] = {
      {0, -1, false, "abc"}, {2, 3, false, "abc"}, {0, 2, false, "abc"}, {5, 4, false, "abc"},
      {0, 1, true, "bac"},   {2, 1, true, "bca"},  {1, 0, true, "cba"},
  };
  for (const Move& m : moves) {
    EXPECT_EQ(host.Move(m.from, m.to), m.moved) << m.from << "->" << m.to;
    std::string order;
    for (const TDll& dll : host.List()) order += dll.name;
    EXPECT_EQ(order, m.order) << m.from << "->" << m.to;
  }

  const int freesBefore = static_cast<int>(platform.libraryCalls.size());
  EXPECT_TRUE(host.Remove(1));  // "b", loaded: unloaded first
  EXPECT_EQ(static_cast<int>(platform.libraryCalls.size()), freesBefore + 1);
  EXPECT_EQ(platform.libraryCalls.back(), "free d:\\p\\b.dll");
  // Two entries are left, so index 2 is just past the end; the call returns false and changes
  // nothing.
  EXPECT_FALSE(host.Remove(2));
  std::string error;
  ASSERT_TRUE(host.WriteList("C:\\Korvex\\Plugins.ini", error));
  EXPECT_EQ(*platform.File("C:\\Korvex\\Plugins.ini"),
            "[c]\r\nPath=D:\\P\\c.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n"
            "[a]\r\nPath=D:\\P\\a.dll\r\nLoad=1\r\nSaveHistory=1\r\n\r\n");
}

// Deleting or moving would change the list under the call in progress. The host therefore refuses
// both outright; it does not postpone them as it does an unload.
TEST_F(PluginHostTest, NoDeleteOrMoveWhileAPluginCallRuns) {
  AddLibrary("C:\\Korvex\\Plugins\\a.dll");
  AddLibrary("C:\\Korvex\\Plugins\\b.dll");
  ASSERT_EQ(host.Add("A", "a.dll"), PluginHost::AddResult::Added);
  ASSERT_EQ(host.Add("B", "b.dll"), PluginHost::AddResult::Added);
  // Both start as true, so a false afterwards can only come from the host's refusal, not from a
  // callback that never ran.
  bool removed = true, moved = true;
  script.reply = {0, 1, nullptr, 0, 0};
  script.duringRun = [&] {
    removed = host.Remove(1);
    moved = host.Move(0, 1);
  };
  EXPECT_TRUE(host.OfferLine("x", false));
  EXPECT_FALSE(removed);
  EXPECT_FALSE(moved);
  EXPECT_EQ(host.List().size(), 2u);
  EXPECT_EQ(host.List()[0].name, "A");
}

TEST_F(PluginHostTest, PageShowsLoadedAndUnloadedPluginsAndHidesItselfWhenEmpty) {
  AddLibrary("C:\\Korvex\\Plugins\\a.dll");
  TSettingsLanguage language;
  // Only one caption is translated. A caption without a line shows its own key, hence
  // "statusunloaded" further down.
  language.Lines = {"statusloaded = Geladen"};
  SettingsForm form;

  // With an empty list the controls that describe a plug-in are hidden, while the button that adds
  // one stays.
  FillPluginList(form, host, language);
  for (const char* hidden : {"lblPluginStatus", "lstPluginList", "btnPluginDelete",
                             "spnSortPlugins", "txtPluginName", "lstPluginAliases"}) {
    EXPECT_FALSE(form[hidden].visible) << hidden;
  }
  EXPECT_TRUE(form["btnPluginAdd"].visible);

  ASSERT_EQ(host.Add("A", "a.dll"), PluginHost::AddResult::Added);
  // Put into the list without loading, so no library file is needed and the page has an unloaded
  // entry to show.
  host.List().push_back(TDll{.name = "Idle", .path = "idle.dll", .loadAtStart = false});
  script.count = 2;
  script.fixed = "calc";
  // Filling the list also selects its first entry and shows it, which is why the fields below can
  // be checked without a call of ShowPlugin.
  FillPluginList(form, host, language);
  EXPECT_EQ(form["lstPluginList"].items, (std::vector<std::string>{"A", "Idle"}));
  EXPECT_EQ(SelectedPlugin(form), 0);
  EXPECT_EQ(form["lblPluginStatus"].text, "Geladen");
  EXPECT_EQ(form["txtPluginName"].text, "Fake");
  EXPECT_TRUE(form["txtPluginName"].visible && form["lblPluginName"].visible);
  EXPECT_EQ(form["txtPluginPath"].text, "a.dll");
  EXPECT_EQ(form["lstPluginAliases"].items, (std::vector<std::string>{"calc", "calc"}));
  EXPECT_TRUE(form["lstPluginAliases"].visible);
  EXPECT_TRUE(form["btnUnloadPlugin"].visible);
  EXPECT_FALSE(form["btnLoadPlugin"].visible);
  // The arrows run over list indexes, so two plug-ins give the range 0 to 1.
  EXPECT_EQ(form["spnSortPlugins"].max, 1);

  // An unloaded plug-in has no code to ask, so its name, path and alias fields are hidden. The
  // flags kept in the list, start loading and history, still show.
  ShowPlugin(form, host, language, 1);
  EXPECT_EQ(form["lblPluginStatus"].text, "statusunloaded");
  EXPECT_FALSE(form["txtPluginName"].visible || form["lblPluginPath"].visible ||
               form["lstPluginAliases"].visible);
  EXPECT_TRUE(form["btnLoadPlugin"].visible);
  EXPECT_FALSE(form["btnUnloadPlugin"].visible);
  EXPECT_FALSE(form["chkLoadingPlugin"].checked);
  EXPECT_TRUE(form["chkSaveHistoryPlugin"].checked);
  EXPECT_EQ(form["spnSortPlugins"].position, 1);

  // A loaded plug-in without fixed strings shows no alias list.
  script.count = 0;
  ShowPlugin(form, host, language, 0);
  EXPECT_FALSE(form["lstPluginAliases"].visible);
}

// A lone carriage return becomes CRLF, while one already followed by a line feed is left alone, so
// no line end is doubled.
TEST(PluginPage, DescriptionsBreakAtEachCarriageReturn) {
  EXPECT_EQ(DescriptionLines("one\rtwo\r\nthree"), "one\r\ntwo\r\nthree");
  EXPECT_EQ(DescriptionLines("plain"), "plain");
}

}  // namespace
}  // namespace kvx
