// The folder of the running test program: the helper programs and libraries a test starts or
// loads are built beside it.
#pragma once

#include <windows.h>

#include <string>

namespace kvx::test {

// With a trailing "\".
inline std::string TestProgramFolder() {
  char path[MAX_PATH * 2];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

}  // namespace kvx::test
