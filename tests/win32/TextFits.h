// Whether the texts of a window's controls fit the controls, measured with the controls' own
// fonts as they are shown: a longer translation must not be cut, and a box or button must be as
// high as its text at the program's DPI.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kvx::test {

// One line per child control of `window` whose caption does not fit inside it, or which is lower
// than its text: its class, id, text and the sizes. Empty when all fit. `dpi` is the DPI the
// window's program runs at (a program started after the display's DPI changed sees the new one;
// this process keeps the one it started with).
std::vector<std::string> TextsThatDoNotFit(HWND window, int dpi);

}  // namespace kvx::test
