/*
 * Checks how the list of system aliases is rebuilt from the App Paths keys of a fake registry,
 * either at once or put off until the list is first read. The first test fills the registry with
 * good and bad entries and checks which survive and in what form. The second asks for a rebuild
 * ahead of time and shows that reading the list triggers it. In both, a base key that cannot be
 * opened leaves the old entries alone.
 */
#include "core/SystemAliases.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/FakePlatform.h"

namespace kvx {
namespace {

TEST(SystemAliases, RebuildFromAppPaths) {
  test::FakePlatform p;
  const std::string base = kAppPathsKey;
  // The value with the empty name is the key's default and gives the program; "Path" gives the
  // start folder.
  p.PutKey(RegRoot::LocalMachine, base + "\\WORDPAD.EXE").strings = {
      {"", "C:\\Program Files\\wordpad.exe"}, {"Path", "C:\\Docs"}};
  // Skipped because the key name does not end in .exe; the next two are skipped because their
  // default value is empty or missing.
  p.PutKey(RegRoot::LocalMachine, base + "\\readme.txt").strings = {{"", "C:\\readme.txt"}};
  p.PutKey(RegRoot::LocalMachine, base + "\\empty.exe").strings = {{"", ""}};
  p.PutKey(RegRoot::LocalMachine, base + "\\nodefault.exe").strings = {{"Path", "C:\\x"}};
  // The extension is matched without regard to case, and the quotes around the path are removed.
  p.PutKey(RegRoot::LocalMachine, base + "\\quoted.Exe").strings = {{"", "\"C:\\P F\\q.exe\""}};
  p.PutKey(RegRoot::LocalMachine, base + "\\locked.exe").strings = {{"", "C:\\l.exe"}};
  p.unopenableKeys.insert(
      test::FakePlatform::RegistryPath(RegRoot::LocalMachine, base + "\\locked.exe"));
  // Nothing is left once the extension is cut off, yet the entry is kept under an empty name.
  p.PutKey(RegRoot::LocalMachine, base + "\\.exe").strings = {{"", "C:\\dot.exe"}};

  TSystemAlias list;
  list.Add("old", "C:\\old.exe", "");
  ASSERT_TRUE(RebuildSystemAliases(p, list));
  // Three of the seven keys survive, and "old" is gone because a successful rebuild replaces the
  // whole list.
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.Name(0), "WORDPAD");
  EXPECT_EQ(list.ProgramPath(0), "C:\\Program Files\\wordpad.exe");
  EXPECT_EQ(list.StartFolder(0), "C:\\Docs");
  EXPECT_EQ(list.Name(1), "quoted");
  EXPECT_EQ(list.ProgramPath(1), "C:\\P F\\q.exe");
  EXPECT_EQ(list.StartFolder(1), "");
  EXPECT_EQ(list.Name(2), "");
  EXPECT_EQ(list.ProgramPath(2), "C:\\dot.exe");

  // A key that cannot be opened leaves the list as it was.
  p.unopenableKeys.insert(test::FakePlatform::RegistryPath(RegRoot::LocalMachine, base));
  EXPECT_FALSE(RebuildSystemAliases(p, list));
  EXPECT_EQ(list.Count(), 3u);
}

TEST(SystemAliases, RebuildAskedAheadRunsAtFirstUse) {
  test::FakePlatform p;
  const std::string base = kAppPathsKey;
  p.PutKey(RegRoot::LocalMachine, base + "\\one.exe").strings = {{"", "C:\\one.exe"}};
  TSystemAlias list;
  list.Add("old", "C:\\old.exe", "");
  list.RebuildOnFirstUse(p, RebuildSystemAliases);
  EXPECT_TRUE(list.RebuildPending());
  // The registry as it is when the list is first read counts.
  p.PutKey(RegRoot::LocalMachine, base + "\\two.exe").strings = {{"", "C:\\two.exe"}};
  struct Read {
    const char* how;
    // The readers take a const list, so the pending rebuild has to run from within const calls.
    std::function<std::string(const TSystemAlias&)> read;
  };
  const Read reads[] = {
      {"Count", [](const TSystemAlias& l) { return std::to_string(l.Count()); }},
      {"Name", [](const TSystemAlias& l) { return l.Name(0); }},
      {"Names", [](const TSystemAlias& l) { return l.Names().back(); }},
      {"ProgramPath", [](const TSystemAlias& l) { return l.ProgramPath(1); }},
      {"StartFolder", [](const TSystemAlias& l) { return "[" + l.StartFolder(0) + "]"; }},
  };
  // Matches reads by position. The brackets make an empty start folder visible as "[]".
  const char* expected[] = {"2", "one", "two", "C:\\two.exe", "[]"};
  for (std::size_t i = 0; i < std::size(reads); ++i) {
    // A copy carries the pending rebuild with it, so each reader is the first to touch its list
    // and the original stays pending.
    TSystemAlias copy = list;
    EXPECT_EQ(reads[i].read(copy), expected[i]) << reads[i].how;
    EXPECT_FALSE(copy.RebuildPending()) << reads[i].how;
  }
  // A key that cannot be opened at that moment keeps the list as it was.
  p.unopenableKeys.insert(test::FakePlatform::RegistryPath(RegRoot::LocalMachine, base));
  EXPECT_EQ(list.Name(0), "old");
  // The failed attempt also uses up the request: it is not tried again at the next read.
  EXPECT_FALSE(list.RebuildPending());
  // A rebuild made at once settles one asked for before.
  list.RebuildOnFirstUse(p, RebuildSystemAliases);
  p.unopenableKeys.clear();
  ASSERT_TRUE(RebuildSystemAliases(p, list));
  EXPECT_FALSE(list.RebuildPending());
  EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
}  // namespace kvx
