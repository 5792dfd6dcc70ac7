// The calls newer Windows versions added and their older systems' ways, both run here: the
// older way by a lookup that is told to find nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/SystemFunctions.h"
#include "platform/win32/Win32Platform.h"
#include "win32/TempFolder.h"

namespace kvx {
namespace {

// Everything the tests create lies below Software\KorvexTest, which the fixture removes as a
// whole.
constexpr char kTestKey[] = "Software\\KorvexTest\\OldestSystem";

// Any failure to open counts as absent, a refused access included.
bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// RegCreateKeyExA also creates missing parents, so one call for "Tree\a\b\c" makes the levels a
// and b. A failed ASSERT leaves only this helper, and the calling test goes on. The 2 bytes are
// "x" and its terminator.
void CreateKeyWithValue(const std::string& path) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, "value", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
  RegCloseKey(key);
}

std::string OwnFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

// Runs each test twice: with true the newer system calls are not found and the fallback is used,
// with false they are looked up normally. Both must give the same results.
class OldestSystem : public ::testing::TestWithParam<bool> {
 protected:
  OldestSystem() {
    if (GetParam()) pretend_.emplace();
  }
  ~OldestSystem() override {
    // Ends the pretence before the cleanup, so the keys are removed by the system's normal way
    // even after a test of the older one.
    pretend_.reset();
    Win32Platform().RegRemoveTree(RegRoot::CurrentUser, "Software\\KorvexTest");
  }

  Win32Platform platform_;

 private:
  std::optional<PretendOldestSystem> pretend_;
};

TEST_P(OldestSystem, RegistryTreesGoWholeAndProbesLeaveNothing) {
  const std::string tree = std::string(kTestKey) + "\\Tree";
  CreateKeyWithValue(tree);
  // A nested branch, because a plain key deletion fails on a key with subkeys and the fallback has
  // to work through the levels itself.
  CreateKeyWithValue(tree + "\\a\\b\\c");
  CreateKeyWithValue(tree + "\\d");
  CreateKeyWithValue(std::string(kTestKey) + "\\Sibling");
  EXPECT_TRUE(platform_.RegRemoveTree(RegRoot::CurrentUser, tree));
  EXPECT_FALSE(KeyExists(tree));
  EXPECT_TRUE(KeyExists(std::string(kTestKey) + "\\Sibling"));
  // A second removal finds no tree and must say so.
  EXPECT_FALSE(platform_.RegRemoveTree(RegRoot::CurrentUser, tree));

  // Neither "New" nor "Deeper" exists. A probe that removed only the deepest key would leave "New"
  // behind, which is why the parent is checked.
  const std::string probe = std::string(kTestKey) + "\\New\\Deeper";
  EXPECT_TRUE(platform_.RegProbeWritable(RegRoot::CurrentUser, probe));
  EXPECT_FALSE(KeyExists(std::string(kTestKey) + "\\New"));
}

TEST_P(OldestSystem, ProcessImagePathIsTheProgramFile) {
  char own[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, own, MAX_PATH);
  // Compared without regard to case, since the two calls may spell the same path differently.
  EXPECT_EQ(lstrcmpiA(ProcessImagePath(GetCurrentProcessId()).c_str(), std::string(own, n).c_str()),
            0);
  // For an id that belongs to no process, the answer is an empty path.
  EXPECT_EQ(ProcessImagePath(0xFFFFFFF0u), "");
}

TEST_P(OldestSystem, LibrariesLoadByTheirFullPath) {
  // Pellamix.dll has to lie beside the test program.
  LibraryHandle library = platform_.LoadLibraryAt(OwnFolder() + "Pellamix.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(platform_.FindExport(library, "GetScriptsList"), nullptr);
  platform_.FreeLibraryHandle(library);
}

TEST_P(OldestSystem, ErrorModeIsSetAndGivenBack) {
  const DWORD quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
  DWORD before = 0;
  // Each call sets a mode and hands back the one it replaced, so the next call serves as the
  // check: the second restores `before` and reports the quiet bits in `seen`, and the third shows
  // that `before` was in force again.
  SetErrorModeOfThread(quiet, &before);
  DWORD seen = 0;
  SetErrorModeOfThread(before, &seen);
  EXPECT_EQ(seen & quiet, quiet);
  DWORD after = 0;
  SetErrorModeOfThread(before, &after);
  EXPECT_EQ(after, before);
}

TEST_P(OldestSystem, FileWalkGoesDepthFirstWithoutMovingTheCurrentFolder) {
  test::TempFolder dir;
  // Parents come before children, since CreateDirectoryA makes one level only. The walk is
  // expected to skip names that begin with a dot, so neither ".git" with its file nor ".e.txt"
  // appears in the expected map.
  for (const char* folder : {"sub", "sub\\deeper", "empty", ".git", "z"}) {
    ASSERT_TRUE(CreateDirectoryA((dir / folder).c_str(), nullptr)) << folder;
  }
  for (const char* file :
       {"a.txt", "sub\\b.txt", "sub\\deeper\\c.sys", ".git\\d.txt", ".e.txt", "z\\f.txt"}) {
    dir.Write(file, "x");
  }
  // Files of every attribute are listed.
  SetFileAttributesA((dir / "sub\\deeper\\c.sys").c_str(),
                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  char before[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, before);

  struct Entry {
    std::string path;
    bool directory;
  };
  std::vector<Entry> seen;
  EXPECT_TRUE(platform_.WalkFiles(dir.path(), [&](const WalkEntry& e) {
    seen.push_back({e.path, e.directory});
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    // Checked on every visit, because a walk that changed folders and returned at the end would
    // pass a single check afterwards.
    EXPECT_STREQ(now, before);
    return true;
  }));
  // Back to normal attributes before the temporary folder is cleared away.
  SetFileAttributesA((dir / "sub\\deeper\\c.sys").c_str(), FILE_ATTRIBUTE_NORMAL);

  std::map<std::string, bool> kinds;
  for (const Entry& e : seen) kinds[e.path] = e.directory;
  const std::map<std::string, bool> expected = {{dir / "a.txt", false},
                                                {dir / "sub", true},
                                                {dir / "sub\\b.txt", false},
                                                {dir / "sub\\deeper", true},
                                                {dir / "empty", true},
                                                {dir / "z", true},
                                                {dir / "sub\\deeper\\c.sys", false},
                                                {dir / "z\\f.txt", false}};
  EXPECT_EQ(kinds, expected);
  // The map folds duplicates together; comparing the sizes shows that no entry was visited twice.
  EXPECT_EQ(seen.size(), expected.size());
  // Whatever order the file system lists a folder in, its contents come right after it.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (!seen[i].directory) continue;
    const std::string prefix = seen[i].path + "\\";
    std::size_t below = 0;
    // Counts the entries whose path starts with the folder's. For "sub" these are b.txt, deeper
    // and c.sys, so the next three entries must all lie below "sub".
    for (const Entry& e : seen) below += e.path.rfind(prefix, 0) == 0;
    for (std::size_t k = 1; k <= below; ++k) {
      ASSERT_LT(i + k, seen.size());
      EXPECT_EQ(seen[i + k].path.rfind(prefix, 0), 0u) << seen[i + k].path << " after " << prefix;
    }
  }

  // The visitor stops the walk at once.
  int visits = 0;
  // The first visit returns 1 < 2, which is true, and the walk goes on; the second returns 2 < 2,
  // which is false, and ends it. Only a walk ended by its visitor returns false.
  EXPECT_FALSE(platform_.WalkFiles(dir.path(), [&](const WalkEntry&) { return ++visits < 2; }));
  EXPECT_EQ(visits, 2);
  // A folder that cannot be listed walks nothing.
  visits = 0;
  EXPECT_TRUE(platform_.WalkFiles(dir / "none", [&](const WalkEntry&) { return ++visits > 0; }));
  EXPECT_EQ(visits, 0);
}

// Bool() supplies false and true, and the lambda turns them into readable test name endings.
INSTANTIATE_TEST_SUITE_P(SystemAndOlderWay, OldestSystem, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& way) {
                           return way.param ? std::string("OlderWay") : std::string("SystemWay");
                         });

}  // namespace
}  // namespace kvx
