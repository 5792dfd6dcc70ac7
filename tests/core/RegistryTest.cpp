/*
 * Checks how settings travel between TSettingsRegistry and a fake registry whose roots can be made
 * read-only. ReadRegistry turns the presence of keys and values, and the right to write them, into
 * fields; WriteRegistry goes the other way and does no more than those fields permit. A test that
 * writes therefore sets the rights or writable fields itself first. The fixture starts with the
 * Run key under both roots, and tests that loop over cases empty the registry and call SetUp
 * again.
 */
#include "settings/Registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

const std::string kMenuCommand = std::string(kFileMenuKey) + "\\command";
const std::string kFolderCommand = std::string(kFolderMenuKey) + "\\command";

struct RegistryTest : ::testing::Test {
  test::FakePlatform p;
  TSettingsRegistry reg;
  void SetUp() override {
    p.PutKey(RegRoot::LocalMachine, kRunKey);
    p.PutKey(RegRoot::CurrentUser, kRunKey);
  }
  // The default value is not the program's path. Reading looks only at whether a value is there,
  // so any text will do.
  void SetRun(RegRoot root, const std::string& value = "\"x.exe\"") {
    p.RegWriteString(root, kRunKey, kRunValue, value, false);
  }
};

// Autostart is 0 for none, 1 for the machine value and 2 for the user value; with both present the
// machine value wins. Rights are 1 when both roots can be written, 2 when only the user's can, and
// 0 when neither can.
TEST_F(RegistryTest, ReadsAutostartAndRights) {
  struct Case {
    bool machineValue, userValue, machineWritable, userWritable;
    int autostart, rights;
  };
  const Case cases[] = {
      {false, false, true, true, 0, 1},   {true, true, true, true, 1, 1},
      {false, true, true, true, 2, 1},    {true, false, false, true, 1, 2},
      {false, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    p.registry.clear();
    // Clearing removed the Run keys as well, so they have to be made again for each row.
    SetUp();
    if (c.machineValue) SetRun(RegRoot::LocalMachine);
    if (c.userValue) SetRun(RegRoot::CurrentUser);
    p.readOnlyRoots.clear();
    if (!c.machineWritable) p.readOnlyRoots.insert(RegRoot::LocalMachine);
    if (!c.userWritable) p.readOnlyRoots.insert(RegRoot::CurrentUser);
    ReadRegistry(p, reg, true);
    EXPECT_EQ(reg.Autostart, c.autostart);
    EXPECT_EQ(reg.AutostartRights, c.rights);
  }
}

TEST_F(RegistryTest, ReadsShellMenuAndMultiUsers) {
  ReadRegistry(p, reg, true);
  EXPECT_FALSE(reg.ShellMenu);
  EXPECT_TRUE(reg.ShellMenuWritable);
  EXPECT_FALSE(reg.MultiUsers);
  EXPECT_TRUE(reg.MultiUsersWritable);

  // The key alone switches ShellMenu on; no command has been written into it.
  p.PutKey(RegRoot::ClassesRoot, kMenuCommand);
  p.RegWriteDword(RegRoot::LocalMachine32, kProgramKey, "MultiUsers", 1, true);
  p.readOnlyRoots = {RegRoot::ClassesRoot};
  // The third argument affects only the right to change the flag. MultiUsers itself is still read
  // as true.
  ReadRegistry(p, reg, false);  // outside the NT family the flag cannot be changed
  EXPECT_TRUE(reg.ShellMenu);
  EXPECT_FALSE(reg.ShellMenuWritable);
  EXPECT_TRUE(reg.MultiUsers);
  EXPECT_FALSE(reg.MultiUsersWritable);
  // The flag lives in the view both builds share, not in the native 64-bit one.
  p.registry.erase(test::FakePlatform::RegistryPath(RegRoot::LocalMachine32, kProgramKey));
  p.RegWriteDword(RegRoot::LocalMachine, kProgramKey, "MultiUsers", 1, true);
  ReadRegistry(p, reg, true);
  EXPECT_FALSE(reg.MultiUsers);
}

TEST_F(RegistryTest, WritesAutostartAsFarAsTheRightsAllow) {
  using Value = std::optional<std::string>;
  // The text WriteRegistry writes itself. The two below are put there beforehand and differ from
  // it and from each other, so the comparison tells a kept value from a rewritten one.
  const std::string quoted = "\"" + p.programPath + "\"";
  const std::string other = "\"x.exe\"";
  const std::string elsewhere = "\"elsewhere.exe\"";
  // An empty optional means the value is absent, both in the setup and in the expected result.
  struct Case {
    const char* name;
    Value machineBefore, userBefore;
    int rights, autostart;
    Value machineAfter, userAfter;
  };
  const Case cases[] = {
      {"rights 1: all users wanted, a current-user value goes", {}, other, 1, 1, quoted, {}},
      {"an existing value is left as it is", elsewhere, {}, 1, 1, elsewhere, {}},
      {"rights 2, all users: the machine value stays, the user value goes",
       elsewhere,
       other,
       2,
       1,
       elsewhere,
       {}},
      {"rights 1, no autostart: both go", elsewhere, other, 1, 0, {}, {}},
      {"rights 0: nothing changes", {}, other, 0, 0, {}, other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.registry.clear();
    SetUp();
    if (c.machineBefore) SetRun(RegRoot::LocalMachine, *c.machineBefore);
    if (c.userBefore) SetRun(RegRoot::CurrentUser, *c.userBefore);
    reg.AutostartRights = c.rights;
    reg.Autostart = c.autostart;
    WriteRegistry(p, reg);
    EXPECT_EQ(p.RegReadString(RegRoot::LocalMachine, kRunKey, kRunValue), c.machineAfter);
    EXPECT_EQ(p.RegReadString(RegRoot::CurrentUser, kRunKey, kRunValue), c.userAfter);
  }
}

TEST_F(RegistryTest, WritesShellMenuAndMultiUsers) {
  reg.ShellMenuWritable = true;
  reg.ShellMenu = true;
  // The folder command exists already. Writing fills in only the missing file command and leaves
  // this text alone.
  p.RegWriteString(RegRoot::ClassesRoot, kFolderCommand, "", "kept", true);
  WriteRegistry(p, reg);
  EXPECT_EQ(*p.RegReadString(RegRoot::ClassesRoot, kMenuCommand, ""),
            "\"C:\\Program Files\\Korvex\\korvex.exe\" \"--add=%1\"");
  EXPECT_EQ(*p.RegReadString(RegRoot::ClassesRoot, kFolderCommand, ""), "kept");
  // Switching off deletes whole keys, so the folder command goes too although it was not written
  // by WriteRegistry.
  reg.ShellMenu = false;
  WriteRegistry(p, reg);
  EXPECT_FALSE(p.HasRegKey(RegRoot::ClassesRoot, kFileMenuKey));
  EXPECT_FALSE(p.HasRegKey(RegRoot::ClassesRoot, kFolderCommand));

  reg.MultiUsersWritable = true;
  reg.MultiUsers = true;
  WriteRegistry(p, reg);
  EXPECT_EQ(p.RegReadDword(RegRoot::LocalMachine32, kProgramKey, "MultiUsers"), 1u);
  // A subkey below the program key. Switching the flag off has to remove the key with everything
  // under it, not just the value.
  p.PutKey(RegRoot::LocalMachine32, std::string(kProgramKey) + "\\Sub");
  reg.MultiUsers = false;
  WriteRegistry(p, reg);
  EXPECT_FALSE(p.HasRegKey(RegRoot::LocalMachine32, kProgramKey));
  EXPECT_FALSE(p.HasRegKey(RegRoot::LocalMachine32, std::string(kProgramKey) + "\\Sub"));
}

}  // namespace
}  // namespace kvx
