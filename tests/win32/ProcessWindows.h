// Finding a program's windows from outside, as the end-to-end tests and the benchmarks do.
#pragma once

#include <windows.h>

namespace kvx::test {

// A top-level window of the process with the class, or nullptr.
HWND FindProcessWindow(DWORD processId, const char* className);

}  // namespace kvx::test
