// The common controls of version 6, with visual styles, for the windows created while an object
// of this class lives. The program's manifest does not ask for them: the console is a plain edit
// control, and with them the loader would bring in comctl32 at every start. The windows made of
// common controls (the dialogs, the message boxes, the dropdown list) are created in the
// activation context of the program's second manifest instead, which the system keeps with each
// window for its messages; comctl32 is loaded when the first of them is created.
#pragma once

#include <windows.h>

namespace kvx {

class ThemedControls {
 public:
  ThemedControls();
  ~ThemedControls();
  ThemedControls(const ThemedControls&) = delete;
  ThemedControls& operator=(const ThemedControls&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

}  // namespace kvx
