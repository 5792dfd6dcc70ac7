// The command core starting real programs under the real platform: a recorder program writes
// down how it was started, and the tests read that back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "core/CoreContext.h"
#include "core/Dispatch.h"
#include "core/Launch.h"
#include "core/SystemAliases.h"
#include "platform/win32/Win32Platform.h"
#include "settings/IniFile.h"
#include "support/RecordingHost.h"
#include "win32/ProgramRecords.h"
#include "win32/StartedPrograms.h"
#include "win32/TempFolder.h"
#include "win32/TestProgramFolder.h"

namespace kvx {
namespace {

using Record = test::ProgramRecord;
using test::StartedPrograms;
using test::TestProgramFolder;

// Works on its own copy and passes the length, so the text needs no terminator. Both sides of a
// path comparison go through here because Windows file names ignore case, and a started program
// may report its path in another case than it was given.
std::string Lower(std::string s) {
  CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

// Stops at three characters to keep a drive root whole: "C:\work\" becomes "C:\work", but "C:\"
// stays, since "C:" alone means the current folder of that drive.
std::string NoTrailingSlash(std::string s) {
  while (s.size() > 3 && s.back() == '\\') s.pop_back();
  return s;
}

// Each test gets a temporary folder of its own that serves as program folder, current folder and
// home of the records and settings files. The core is built from the platform, so `platform` has
// to stay declared before `core`.
class Launching : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder_ = TestProgramFolder() + "recorder.exe";
    ASSERT_TRUE(platform.FileExists(recorder_)) << recorder_;
    records_ = dir / "records";
    CreateDirectoryA(records_.c_str(), nullptr);
    // Started programs inherit this process's environment, so the variable has to be set before
    // the first launch.
    SetEnvironmentVariableA("KVX_RECORD_DIR", records_.c_str());
    // Messages are collected instead of shown, so a test can check their exact text or that there
    // were none.
    platform.SetMessageSink([this](const std::string& text) { messages.push_back(text); });
    // An empty IniFile keeps the settings independent of any file on the machine.
    core.settings.LoadFrom(IniFile(), true);
    core.programFolder = dir.path();
    core.aliasPath = dir / "Config.ini";
    core.historyPath = dir / "History.ini";
    // The current folder belongs to the whole process. The tests expect programs to start here
    // when an alias names no usable folder.
    SetCurrentDirectoryA(dir.path().c_str());
  }
  // Windows does not remove a folder that is a process's current one. TearDown runs before the
  // fixture's members are destroyed, so the process has left the test folder by the time `dir`
  // goes.
  void TearDown() override { SetCurrentDirectoryA(TestProgramFolder().c_str()); }

  // A copy of the recorder at `relative` inside the test folder.
  std::string Copy(const std::string& relative) {
    // CopyFileA creates no folders, so a subfolder in `relative` must exist already. FALSE lets it
    // overwrite an earlier copy.
    const std::string target = dir / relative;
    EXPECT_TRUE(CopyFileA(recorder_.c_str(), target.c_str(), FALSE)) << target;
    return target;
  }

  // Waits until `count` programs have written their records, then takes them away.
  std::vector<Record> TakeRecords(std::size_t count) {
    return test::TakeProgramRecords(records_, count, 60000);  // generous for a loaded machine
  }

  // Replaces the whole alias list with one line, which must define the alias "r", then waits for
  // the single record. When none arrives, an empty Record comes back, so the vector is not indexed
  // while empty.
  Record RunOne(const std::string& aliasLine, const std::string& typed) {
    core.aliases.lines = {aliasLine};
    EXPECT_TRUE(Dispatch(core, host, "r " + typed));
    auto records = TakeRecords(1);
    return records.empty() ? Record{} : records[0];
  }

  test::TempFolder dir;
  Win32Platform platform;
  CoreContext core{platform};
  test::RecordingHost host;
  std::vector<std::string> messages;
  std::string recorder_;
  std::string records_;
};

TEST_F(Launching, AliasCasesStartTheProgramAsAsked) {
  const std::string rec = Copy("rec.exe");
  const std::string upper = Copy("REC2.EXE");
  // The comma operator creates the folder before Copy needs it, within one initialiser.
  const std::string blank =
      (CreateDirectoryA((dir / "with blank").c_str(), nullptr), Copy("with blank\\rec.exe"));
  Copy("with.exe");  // what an unquoted command line would start instead
  CreateDirectoryA((dir / "work").c_str(), nullptr);
  char windir[MAX_PATH];
  // Read from the environment the alias expansion also sees. The alias spells it "%wInDiR%", so
  // the case also checks that the name is matched without regard to case.
  GetEnvironmentVariableA("WINDIR", windir, MAX_PATH);
  const std::string folder = NoTrailingSlash(dir.path());

  // `cmdEnd` is compared with the end of the command line only, because the beginning holds the
  // program path, quoted or not.
  struct Case {
    std::string aliasLine, typed;
    std::string exe, cmdEnd, cwd;
    int show;
    DWORD priority;
  };
  // In an alias line the third field holds parameters, the fourth the start folder, the fifth the
  // window state and the eighth the priority. Typed text is appended directly when there is no
  // placeholder: "-x" with "foo" gives "-xfoo". With "%1" only the first word is used, so "foo
  // bar" gives "-x foo", and "%2" without text stays as it is. A missing start folder falls back.
  // The case with a blank names no start folder and expects the program's own, which for the other
  // copies is also the current folder.
  const Case cases[] = {
      {"r|" + rec + "|-x", "foo", rec, " -xfoo", folder, 1, NORMAL_PRIORITY_CLASS},
      {"r|" + rec + "|-x %1", "foo bar", rec, " -x foo", folder, 1, NORMAL_PRIORITY_CLASS},
      {"r|" + rec + "|%2", "", rec, " %2", folder, 1, NORMAL_PRIORITY_CLASS},
      {"r|" + rec + "|||5", "", rec, " ", folder, SW_SHOWMINNOACTIVE, NORMAL_PRIORITY_CLASS},
      {"r|" + rec + "|--wait||3|||1", "", rec, " --wait", folder, SW_SHOWMAXIMIZED,
       HIGH_PRIORITY_CLASS},
      {"r|" + rec + "|--wait|||||-1", "", rec, " --wait", folder, 1, IDLE_PRIORITY_CLASS},
      // Capital ".EXE" goes through Shell execute: the priority is not applied.
      {"r|" + upper + "|-u||2|||1", "", upper, " -u", folder, SW_SHOWMINIMIZED,
       NORMAL_PRIORITY_CLASS},
      {"r|" + rec + "||" + (dir / "missing"), "", rec, " ", folder, 1, NORMAL_PRIORITY_CLASS},
      {"r|" + rec + "||" + (dir / "work"), "", rec, " ", dir / "work", 1, NORMAL_PRIORITY_CLASS},
      {"r|" + rec + "|%wInDiR%\\x", "", rec, std::string(" ") + windir + "\\x", folder, 1,
       NORMAL_PRIORITY_CLASS},
      {"r|" + blank + "|-b", "", blank, "\" -b", dir / "with blank", 1, NORMAL_PRIORITY_CLASS},
  };
  for (const Case& c : cases) {
    const Record r = RunOne(c.aliasLine, c.typed);
    SCOPED_TRACE(c.aliasLine);
    EXPECT_EQ(Lower(r.at("exe")), Lower(c.exe));
    const std::string& cmd = r.at("cmd");
    // Stops the test here because the lengths are unsigned: a shorter command line would make the
    // subtraction below wrap round.
    ASSERT_GE(cmd.size(), c.cmdEnd.size()) << cmd;
    EXPECT_EQ(cmd.substr(cmd.size() - c.cmdEnd.size()), c.cmdEnd) << cmd;
    EXPECT_EQ(Lower(NoTrailingSlash(r.at("cwd"))), Lower(NoTrailingSlash(c.cwd)));
    EXPECT_EQ(r.at("show"), std::to_string(c.show));
    EXPECT_EQ(r.at("priority"), std::to_string(c.priority));
    // Only a recorder given --wait is sure to be alive when its process id is opened; the others
    // may have ended by now.
    if (c.cmdEnd.find("--wait") != std::string::npos) {
      // Still running: its class seen from outside too, then it is ended.
      HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE,
                             std::stoul(r.at("pid")));
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(GetPriorityClass(h), c.priority);
      TerminateProcess(h, 0);
      CloseHandle(h);
    }
    // Starting a program in another folder must leave this process's own current folder as it was,
    // or the next case would begin elsewhere.
    EXPECT_EQ(Lower(NoTrailingSlash(platform.CurrentFolder())), Lower(folder));
  }
  // The program path with a blank was quoted on the command line.
  core.aliases.lines = {"r|" + blank};
  Dispatch(core, host, "r");
  EXPECT_EQ(TakeRecords(1).at(0).at("cmd").front(), '"');
  EXPECT_TRUE(messages.empty());
}

TEST_F(Launching, MalformedStateStartsNothingAndRestoresTheFolder) {
  CreateDirectoryA((dir / "work").c_str(), nullptr);
  const std::string rec = Copy("rec.exe");
  // Two aliases share the name, and the second one is valid. With "big" as the window state of the
  // first, nothing may start, so the error must also keep the second from running.
  core.aliases.lines = {"r|" + rec + "||" + (dir / "work") + "|big", "r|" + rec};
  // Comparing a count taken beforehand avoids waiting for a record that should not come.
  const std::size_t before = StartedPrograms::OfThisProcess().Count();
  EXPECT_TRUE(Dispatch(core, host, "r"));
  EXPECT_EQ(messages, (std::vector<std::string>{"'big' is not a valid integer value"}));
  EXPECT_EQ(StartedPrograms::OfThisProcess().Count(), before) << "something started";
  EXPECT_EQ(Lower(platform.CurrentFolder()), Lower(NoTrailingSlash(dir.path())));
}

TEST_F(Launching, StopProgramEndsEveryRunningCopy) {
  const std::string stop = Copy("stopme.exe");
  std::vector<HANDLE> processes;
  // Started directly and not through Dispatch, so the test holds a handle to each process and can
  // ask for its end later.
  for (int i = 0; i < 3; ++i) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // CreateProcessA takes a writable command line, hence the string and `data()`. The quotes keep
    // a path with blanks in one piece.
    std::string line = "\"" + stop + "\" --wait";
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &info));
    CloseHandle(info.hThread);
    // An open process handle keeps the exit code readable after the process has ended.
    processes.push_back(info.hProcess);
  }
  TakeRecords(3);  // all three are running
  core.aliases.lines = {"s|\"" + stop + "\""};
  // With this flag set, the same alias line ends the running copies of its program instead of
  // starting another.
  core.flags.shiftMode = true;
  EXPECT_TRUE(Dispatch(core, host, "s"));
  // TRUE waits for all three processes, not just the first to end.
  EXPECT_EQ(WaitForMultipleObjects(3, processes.data(), TRUE, 30000), WAIT_OBJECT_0);
  for (HANDLE p : processes) {
    // Starts at 1 so that a failed query cannot pass for exit code 0.
    DWORD code = 1;
    GetExitCodeProcess(p, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(p);
  }
  // Nothing of the name runs any more; asking again finds nothing to end.
  EXPECT_FALSE(StopProgram(platform, "stopme.exe"));
}

TEST_F(Launching, PathSearchFindsANameOnlyInTheLastEntry) {
  for (const char* d : {"p1", "p2", "last"}) CreateDirectoryA((dir / d).c_str(), nullptr);
  const std::string found = Copy("last\\findme.exe");
  char old[32767];
  const DWORD oldLength = GetEnvironmentVariableA("PATH", old, sizeof(old));
  // The empty entry between the two semicolons must not end the search, and the match sits in the
  // last folder, so every entry has to be tried.
  const std::string path = (dir / "p1") + ";;" + (dir / "p2") + ";" + (dir / "last");
  SetEnvironmentVariableA("PATH", path.c_str());
  // The extension is left out on purpose: "findme" has to lead to findme.exe.
  EXPECT_EQ(Lower(SearchPathFor(platform, "findme")), Lower(found));
  EXPECT_EQ(SearchPathFor(platform, "nosuchprogram"), "");
  // The file kind finds it and hands it the line's parameters.
  EXPECT_TRUE(Dispatch(core, host, "findme doc.txt"));
  // Put back before the ASSERT below, which could leave the test early. A length of 0 stands for a
  // variable that was not set, and nullptr removes it again.
  SetEnvironmentVariableA("PATH", oldLength ? std::string(old, oldLength).c_str() : nullptr);
  const auto records = TakeRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Lower(records[0].at("exe")), Lower(found));
  const std::string& cmd = records[0].at("cmd");
  EXPECT_EQ(cmd.substr(cmd.size() - 8), " doc.txt");
}

// Deletes the named registry keys in its destructor, so they go even when an ASSERT leaves the
// test early. Create does not register a name; each key has to be listed in the constructor too.
class AppPathsKeys {
 public:
  explicit AppPathsKeys(std::vector<std::string> names) : names_(std::move(names)) {}
  ~AppPathsKeys() {
    for (const auto& name : names_) {
      // The result is ignored, so a listed name whose key was not created is passed over.
      // RegDeleteKeyA refuses a key that has subkeys.
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, (std::string(kAppPathsKey) + "\\" + name).c_str());
    }
  }
  // Returns null when the key cannot be created, for instance without rights to
  // HKEY_LOCAL_MACHINE. The caller closes the handle.
  static HKEY Create(const std::string& name) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kAppPathsKey) + "\\" + name).c_str(), 0,
                    nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
  }
  // A null `value` writes the key's default value. The size counts the terminating zero, as
  // registry strings require.
  static void Set(HKEY key, const char* value, DWORD type, const std::string& data) {
    RegSetValueExA(key, value, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
  }

 private:
  std::vector<std::string> names_;
};

TEST_F(Launching, AppPathsEntriesBecomeSystemAliases) {
  const std::string rec = Copy("rec.exe");
  CreateDirectoryA((dir / "start here").c_str(), nullptr);
  AppPathsKeys cleanup({"KvxRecA.EXE", "KvxRecB.exe", "KvxRecC.exe", "KvxRecD.txt"});
  HKEY a = AppPathsKeys::Create("KvxRecA.EXE");
  ASSERT_NE(a, nullptr) << "cannot write HKLM";
  // The quotes are part of the stored data; the list must give the path without them.
  AppPathsKeys::Set(a, nullptr, REG_SZ, "\"" + rec + "\"");
  AppPathsKeys::Set(a, "Path", REG_SZ, dir / "start here");
  RegCloseKey(a);
  HKEY b = AppPathsKeys::Create("KvxRecB.exe");
  // The REG_EXPAND_SZ value below refers to this variable, so it must be set before the list is
  // rebuilt.
  SetEnvironmentVariableA("KVX_TEST_FOLDER", NoTrailingSlash(dir.path()).c_str());
  AppPathsKeys::Set(b, nullptr, REG_EXPAND_SZ, "%KVX_TEST_FOLDER%\\rec.exe");
  RegCloseKey(b);
  HKEY c = AppPathsKeys::Create("KvxRecC.exe");
  const DWORD number = 5;
  RegSetValueExA(c, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
  RegCloseKey(c);
  RegCloseKey(AppPathsKeys::Create("KvxRecD.txt"));

  // A reference to the settings' own list, so the Dispatch calls further down use what is rebuilt
  // here.
  TSystemAlias& list = core.settings.SystemAliases;
  ASSERT_TRUE(RebuildSystemAliases(platform, list));
  std::map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < list.Count(); ++i) byName[list.Name(i)] = i;
  ASSERT_EQ(byName.count("KvxRecA"), 1u);
  ASSERT_EQ(byName.count("KvxRecB"), 1u);
  EXPECT_EQ(byName.count("KvxRecC"), 0u);  // not a string
  EXPECT_EQ(byName.count("KvxRecD"), 0u);  // not ".exe"
  EXPECT_EQ(byName.count("iexplore"), 1u);
  EXPECT_EQ(Lower(list.ProgramPath(byName["KvxRecA"])), Lower(rec));
  EXPECT_EQ(Lower(list.ProgramPath(byName["KvxRecB"])), Lower(rec));

  // Typed in lower case although the key is "KvxRecA.EXE": names match in any case and without the
  // extension.
  EXPECT_TRUE(Dispatch(core, host, "kvxreca hello there"));
  EXPECT_TRUE(Dispatch(core, host, "KvxRecB"));
  auto records = TakeRecords(2);
  ASSERT_EQ(records.size(), 2u);
  // Two programs running at once may write their records in either order, so the one with
  // parameters is then picked by its "hello" and the other is taken as the bare one.
  std::sort(records.begin(), records.end(),
            [](const Record& x, const Record& y) { return x.at("cmd") < y.at("cmd"); });
  const Record& withParams =
      records[0].at("cmd").find("hello") != std::string::npos ? records[0] : records[1];
  const Record& bare = &withParams == &records[0] ? records[1] : records[0];
  EXPECT_NE(withParams.at("cmd").find(" hello there"), std::string::npos);
  // The key's "Path" value became the start folder; KvxRecB has none and starts in the test
  // folder.
  EXPECT_EQ(Lower(withParams.at("cwd")), Lower(dir / "start here"));
  EXPECT_EQ(Lower(NoTrailingSlash(bare.at("cwd"))), Lower(NoTrailingSlash(dir.path())));
  EXPECT_EQ(Lower(platform.CurrentFolder()), Lower(NoTrailingSlash(dir.path())));
}

TEST_F(Launching, HistoryFileHoldsWhatTheRulesAsk) {
  core.history.Load(platform, core.historyPath);
  EXPECT_EQ(dir.Read("History.ini"), "");
  // With room for two, "/load a" is stored first, "/load b" once despite its repeat, and "/load c"
  // pushes "/load a" out. "/hide" is not stored at all.
  core.settings.History.MaxHistory = 2;
  for (const char* line : {"/load a", "/load b", "/load b", "/load c", "/hide"}) {
    Dispatch(core, host, line);
  }
  EXPECT_EQ(dir.Read("History.ini"), "/load b\r\n/load c\r\n");
  core.flags.commandLineOrigin = true;
  Dispatch(core, host, "/load d");
  // A line that came by message is left out too as long as SaveMessage is off, so the file stays
  // unchanged.
  core.flags.messageOrigin = true;
  Dispatch(core, host, "/load e");
  EXPECT_EQ(dir.Read("History.ini"), "/load b\r\n/load c\r\n");
  core.settings.History.SaveMessage = true;
  core.flags.messageOrigin = true;
  // The CR and the LF each become a blank, which keeps the entry on one line of the file: "/load e
  // x" with two blanks. It pushes out "/load b".
  Dispatch(core, host, "/load e\r\nx");
  EXPECT_EQ(dir.Read("History.ini"), "/load c\r\n/load e  x\r\n");
  // Emptied first, so the entries compared below can only come from the file.
  core.history.entries.clear();
  core.history.Load(platform, core.historyPath);
  EXPECT_EQ(core.history.entries, (std::vector<std::string>{"/load c", "/load e  x"}));
}

TEST_F(Launching, SoundsFailSilentlyWithoutADevice) {
  // A valid one-sample wave file: Wine here has no sound device to play it on.
  const std::string wave(
      "RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x44\xAC\0\0"
      "\x01\0\x08\0data\x02\0\0\0\x80\x80",
      46);
  // The explicit length of 46 above keeps the zero bytes, at which a plain C string would end.
  dir.Write("beep.wav", wave);
  core.settings.Sound.EnableSounds = true;
  core.settings.Sound.ExecuteInternal = "beep.wav";  // found in the program folder
  EXPECT_TRUE(Dispatch(core, host, "/hide"));
  // Asynchronous playing reports nothing back; what matters is that nothing is shown.
  platform.PlayWaveFile(dir / "beep.wav");
  // A file that does not exist must be passed over as quietly as a device that does not.
  platform.PlayWaveFile(dir / "none.wav");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace kvx
