#include "core/SystemAliases.h"

#include <gtest/gtest.h>

#include "support/FakePlatform.h"

namespace kvx {
namespace {

TEST(SystemAliases, RebuildFromAppPaths) {
  test::FakePlatform p;
  const std::string base = kAppPathsKey;
  p.PutKey(RegRoot::LocalMachine, base + "\\WORDPAD.EXE").strings = {
      {"", "C:\\Program Files\\wordpad.exe"}, {"Path", "C:\\Docs"}};
  p.PutKey(RegRoot::LocalMachine, base + "\\readme.txt").strings = {{"", "C:\\readme.txt"}};
  p.PutKey(RegRoot::LocalMachine, base + "\\empty.exe").strings = {{"", ""}};
  p.PutKey(RegRoot::LocalMachine, base + "\\nodefault.exe").strings = {{"Path", "C:\\x"}};
  p.PutKey(RegRoot::LocalMachine, base + "\\quoted.Exe").strings = {
      {"", "\"C:\\P F\\q.exe\""}};
  p.PutKey(RegRoot::LocalMachine, base + "\\locked.exe").strings = {{"", "C:\\l.exe"}};
  p.unopenableKeys.insert(
      test::FakePlatform::RegistryPath(RegRoot::LocalMachine, base + "\\locked.exe"));
  p.PutKey(RegRoot::LocalMachine, base + "\\.exe").strings = {{"", "C:\\dot.exe"}};

  TSystemAlias list;
  list.Add("old", "C:\\old.exe", "");
  ASSERT_TRUE(RebuildSystemAliases(p, list));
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

}  // namespace
}  // namespace kvx
