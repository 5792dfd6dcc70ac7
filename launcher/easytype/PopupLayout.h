// Where the dropdown list and the hint popup go and how big they are, against the console.
// The dropdown prefers the space below the console; the hint prefers the space above it. Both
// stay on the console's monitor: they take the other side at its edges and, when the console
// reaches over to another monitor, they move along its edge to stay on the console's.
#pragma once

#include <cstddef>

namespace kvx {

class TSettings;

// A window's place on the screen: its top-left corner and its size.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct DropDownLayout {
  ScreenRect window;
  int lines = 0;       // visible lines
  int lineHeight = 0;  // each as high as the console's input field
  int border = 0;      // inner border width
};

// For `itemCount` items (at least one) under a console at `console` on the monitor `screen`.
DropDownLayout LayOutDropDown(std::size_t itemCount, const ScreenRect& console,
                              const ScreenRect& screen, const TSettings& settings);

struct HintLayout {
  ScreenRect window;
  ScreenRect back;    // the coloured background inside the frame, relative to the window
  int labelLeft = 0;  // the text's top-left corner, relative to the window
  int labelTop = 0;
};

// For a text label measuring `labelWidth` x `labelHeight`, beside a console at `console` on the
// monitor `screen`.
HintLayout LayOutHint(int labelWidth, int labelHeight, const ScreenRect& console,
                      const ScreenRect& screen, const TSettings& settings);

}  // namespace kvx
