// The calls newer Windows versions added and their older systems' ways, both run here: the
// older way by a lookup that is told to find nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/win32/SystemFunctions.h"
#include "platform/win32/Win32Platform.h"

namespace kvx {
namespace {

constexpr char kTestKey[] = "Software\\KorvexTest\\OldestSystem";

bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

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

class OldestSystem : public ::testing::TestWithParam<bool> {
 protected:
  OldestSystem() {
    if (GetParam()) pretend_.emplace();
  }
  ~OldestSystem() override {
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
  CreateKeyWithValue(tree + "\\a\\b\\c");
  CreateKeyWithValue(tree + "\\d");
  CreateKeyWithValue(std::string(kTestKey) + "\\Sibling");
  EXPECT_TRUE(platform_.RegRemoveTree(RegRoot::CurrentUser, tree));
  EXPECT_FALSE(KeyExists(tree));
  EXPECT_TRUE(KeyExists(std::string(kTestKey) + "\\Sibling"));
  EXPECT_FALSE(platform_.RegRemoveTree(RegRoot::CurrentUser, tree));

  const std::string probe = std::string(kTestKey) + "\\New\\Deeper";
  EXPECT_TRUE(platform_.RegProbeWritable(RegRoot::CurrentUser, probe));
  EXPECT_FALSE(KeyExists(std::string(kTestKey) + "\\New"));
}

TEST_P(OldestSystem, ProcessImagePathIsTheProgramFile) {
  char own[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, own, MAX_PATH);
  EXPECT_EQ(lstrcmpiA(ProcessImagePath(GetCurrentProcessId()).c_str(), std::string(own, n).c_str()),
            0);
  EXPECT_EQ(ProcessImagePath(0xFFFFFFF0u), "");
}

TEST_P(OldestSystem, LibrariesLoadByTheirFullPath) {
  LibraryHandle library = platform_.LoadLibraryAt(OwnFolder() + "Pellamix.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(platform_.FindExport(library, "GetScriptsList"), nullptr);
  platform_.FreeLibraryHandle(library);
}

TEST_P(OldestSystem, ErrorModeIsSetAndGivenBack) {
  const DWORD quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
  DWORD before = 0;
  SetErrorModeOfThread(quiet, &before);
  DWORD seen = 0;
  SetErrorModeOfThread(before, &seen);
  EXPECT_EQ(seen & quiet, quiet);
  DWORD after = 0;
  SetErrorModeOfThread(before, &after);
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(SystemAndOlderWay, OldestSystem, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& way) {
                           return way.param ? std::string("OlderWay") : std::string("SystemWay");
                         });

}  // namespace
}  // namespace kvx
