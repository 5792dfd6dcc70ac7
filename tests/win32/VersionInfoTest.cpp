// The version as Windows itself reads it from the binaries (Explorer's properties show this).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramVersion.h"
#include "win32/TestProgramFolder.h"

namespace kvx::test {
namespace {

// Each pair holds a four-part version as Windows packs it: MS has the first two parts, LS the last
// two, 16 bits each.
struct VersionInfo {
  DWORD fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
  std::string fileVersion, productVersion, productName, originalName;
};

// Returns false, with `info` untouched, when the file has no readable version resource; a missing
// string alone only leaves its field empty.
bool ReadVersionInfo(const std::string& path, VersionInfo& info) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return false;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) return false;
  // `fixed` and the string pointers below point into `data`, so everything is copied out before
  // the buffer goes.
  info.fileMS = fixed->dwFileVersionMS;
  info.fileLS = fixed->dwFileVersionLS;
  info.productMS = fixed->dwProductVersionMS;
  info.productLS = fixed->dwProductVersionLS;
  auto text = [&](const char* name) {
    char* value = nullptr;
    UINT chars = 0;
    // Only this language and code page block is searched; strings stored under another one come
    // back empty.
    const std::string key = std::string("\\StringFileInfo\\040904E4\\") + name;
    return VerQueryValueA(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &chars) &&
                   value
               ? std::string(value)
               : std::string();
  };
  info.fileVersion = text("FileVersion");
  info.productVersion = text("ProductVersion");
  info.productName = text("ProductName");
  info.originalName = text("OriginalFilename");
  return true;
}

TEST(VersionInfo, ProgramAndScriptsLibraryCarryTheOneVersion) {
  // The macro must expand to at least four numbers, since indexes 0 to 3 are used below.
  constexpr DWORD kNumbers[] = {KVX_VERSION_NUMBERS};
  for (const char* file : {"korvex.exe", "Pellamix.dll"}) {
    VersionInfo info;
    ASSERT_TRUE(ReadVersionInfo(TestProgramFolder() + file, info)) << file;
    // MAKELONG takes the low word first, hence the swapped indexes: parts 4 and 7 give 0x00040007.
    EXPECT_EQ(info.fileMS, MAKELONG(kNumbers[1], kNumbers[0])) << file;
    EXPECT_EQ(info.fileLS, MAKELONG(kNumbers[3], kNumbers[2])) << file;
    EXPECT_EQ(info.productMS, info.fileMS) << file;
    EXPECT_EQ(info.productLS, info.fileLS) << file;
    // The texts are literals, not derived from the numbers, so a version change has to be made
    // here too.
    EXPECT_EQ(info.fileVersion, "4.7b6") << file;
    EXPECT_EQ(info.productVersion, "4.7b6") << file;
    EXPECT_EQ(info.productName, "Korvex") << file;
    EXPECT_EQ(info.originalName, file);
  }
}

}  // namespace
}  // namespace kvx::test
