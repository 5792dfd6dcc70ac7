// Registry integration against Wine's real registry.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/Win32Platform.h"
#include "settings/Registry.h"
#include "settings/Settings.h"

namespace kvx {
namespace {

const std::string kMenuCommand = std::string(kFileMenuKey) + "\\command";

struct RegistryWin32 : ::testing::Test {
  Win32Platform p;
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  void Clean() {
    p.RegRemoveTree(RegRoot::ClassesRoot, kFileMenuKey);
    p.RegRemoveTree(RegRoot::ClassesRoot, "Folder\\Shell\\Add to Korvex...");
    p.RegRemoveTree(RegRoot::LocalMachine32, kProgramKey);
    p.RegRemoveValue(RegRoot::LocalMachine, kRunKey, kRunValue);
    p.RegRemoveValue(RegRoot::CurrentUser, kRunKey, kRunValue);
  }
};

TEST_F(RegistryWin32, ReadProbesLeaveNoKeyBehind) {
  TSettingsRegistry reg;
  ReadRegistry(p, reg, true);
  EXPECT_EQ(reg.AutostartRights, 1);  // the Wine user may write everywhere
  EXPECT_TRUE(reg.ShellMenuWritable);
  EXPECT_TRUE(reg.MultiUsersWritable);
  EXPECT_FALSE(reg.ShellMenu);
  EXPECT_FALSE(reg.MultiUsers);
  EXPECT_FALSE(p.RegKeyExists(RegRoot::LocalMachine, std::string(kRunKey) + "\\test"));
  EXPECT_FALSE(p.RegKeyExists(RegRoot::CurrentUser, std::string(kRunKey) + "\\test"));
  // The probe created the menu keys' parents too, and removed them again.
  EXPECT_FALSE(p.RegKeyExists(RegRoot::ClassesRoot, kFileMenuKey));
  EXPECT_FALSE(p.RegKeyExists(RegRoot::LocalMachine32, kProgramKey));
  EXPECT_TRUE(p.RegKeyExists(RegRoot::ClassesRoot, "*"));  // what existed before stays

  // A second read does not mistake a probe's leftovers for a menu entry.
  ReadRegistry(p, reg, true);
  EXPECT_FALSE(reg.ShellMenu);

  // A probe below a key that existed leaves the key and its values alone.
  ASSERT_TRUE(p.RegWriteDword(RegRoot::LocalMachine32, kProgramKey, "MultiUsers", 1, true));
  ReadRegistry(p, reg, true);
  EXPECT_TRUE(reg.MultiUsers);
  EXPECT_TRUE(p.RegKeyExists(RegRoot::LocalMachine32, kProgramKey));
  EXPECT_FALSE(p.RegKeyExists(RegRoot::LocalMachine32, std::string(kProgramKey) + "\\test"));
}

TEST_F(RegistryWin32, WriteThenReadBack) {
  TSettingsRegistry reg;
  ReadRegistry(p, reg, true);
  reg.Autostart = 2;
  reg.ShellMenu = true;
  reg.MultiUsers = true;
  WriteRegistry(p, reg);

  TSettingsRegistry back;
  ReadRegistry(p, back, true);
  EXPECT_EQ(back.Autostart, 2);
  EXPECT_TRUE(back.ShellMenu);
  EXPECT_TRUE(back.MultiUsers);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  char value[MAX_PATH * 2] = {};
  DWORD size = sizeof(value), type = 0;
  EXPECT_EQ(RegQueryValueExA(key, kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::string(value), RunValueText(p.ProgramPath()));
  EXPECT_EQ(std::string(value).front(), '"');

  // The 32-bit view holds the flag, so a 32-bit copy of the program sees it too.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProgramKey, 0, KEY_READ | KEY_WOW64_32KEY, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);

  back.Autostart = 0;
  back.ShellMenu = false;
  back.MultiUsers = false;
  WriteRegistry(p, back);
  ReadRegistry(p, reg, true);
  EXPECT_EQ(reg.Autostart, 0);
  EXPECT_FALSE(reg.ShellMenu);
  EXPECT_FALSE(reg.MultiUsers);
  EXPECT_FALSE(p.RegKeyExists(RegRoot::LocalMachine32, kProgramKey));
}

}  // namespace
}  // namespace kvx
