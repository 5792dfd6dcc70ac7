// Whether the texts of a window's controls fit the controls, measured with the controls' own
// fonts as they are shown: a longer translation must not be cut.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kvx::test {

// One line per child control of `window` whose caption does not fit inside it: its class, id,
// text and the sizes. Empty when all fit.
std::vector<std::string> TextsThatDoNotFit(HWND window);

}  // namespace kvx::test
