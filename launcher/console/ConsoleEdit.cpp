/*
 * Wraps the system's edit control so that the console can work in whole characters and UTF-8
 * offsets while the control counts UTF-16 units. Each message enters through OnMessage, goes to
 * the owner, which may pass it on with CallDefault, and is then followed by a caret repair and the
 * owner's after-call. State and Set are the two conversion points: one reads text and selection as
 * byte offsets, the other writes them back. Create comes first, since the other methods address
 * the window it makes.
 */
#include "console/ConsoleEdit.h"

#include <algorithm>

#include "platform/win32/WideText.h"
#include "platform/win32/Win32Window.h"

namespace kvx {
namespace {

bool IsHighSurrogate(wchar_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}
// Position p of the text lies between the halves of a pair.
bool InsidePair(std::wstring_view text, std::size_t p) {
  // Both ends of the text count as outside. For "a" followed by one emoji (three units), position
  // 2 is inside the pair, 1 and 3 are not.
  return p > 0 && p < text.size() && IsHighSurrogate(text[p - 1]) && IsLowSurrogate(text[p]);
}

DWORD AlignmentStyle(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center:
      return ES_CENTER;
    case TextAlignment::Right:
      return ES_RIGHT;
    case TextAlignment::Left:
      break;
  }
  return ES_LEFT;
}

}  // namespace

void ConsoleEdit::Create(HWND parent, HINSTANCE instance, TextAlignment alignment) {
  // alignment_ starts as Left, so without created_ a first call asking for Left would return with
  // no window made.
  if (created_ && alignment == alignment_) return;
  const std::string text = edit_ ? Text() : std::string();
  // Text, focus and place are all read before DestroyWindow, which takes them away with the old
  // window.
  const bool focused = edit_ && GetFocus() == edit_;
  RECT r{0, 0, 10, 10};
  if (edit_) {
    GetWindowRect(edit_, &r);
    // GetWindowRect answers in screen coordinates, while a child window is created in its parent's
    // client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(edit_);
  }
  edit_ = CreateWindowExW(0, L"EDIT", Wide(text).c_str(),
                          WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | AlignmentStyle(alignment),
                          r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                          instance, nullptr);
  Subclass<&ConsoleEdit::OnMessage>(edit_, *this);
  if (font_) SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (focused) SetFocus(edit_);
  alignment_ = alignment;
  created_ = true;
}

std::wstring ConsoleEdit::WideText() const {
  const int n = GetWindowTextLengthW(edit_);
  // One unit more for the terminating null that GetWindowTextW writes; the resize to the count it
  // returns cuts that off again.
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const int got = GetWindowTextW(edit_, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

std::string ConsoleEdit::Text() const {
  return Utf8(WideText());
}

LineState ConsoleEdit::State() const {
  // The control counts UTF-16 units, the typing model bytes of UTF-8.
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  LineState state{Text(), 0, 0};
  // The caret reported is the lower end of the selection, whichever end the user is moving. With
  // "é" and an emoji, the emoji selected is units 1 to 3, which gives caret 2 and selLength 4 in
  // bytes.
  state.caret = Utf8OffsetOfUtf16(state.text, start);
  const std::size_t last = Utf8OffsetOfUtf16(state.text, std::max(start, end));
  state.selLength = last - state.caret;
  return state;
}

void ConsoleEdit::Set(const std::string& text, std::size_t caret, std::size_t selLength) {
  // A completion adds its tail to the typed text, with the caret at its end: the tail goes in
  // where the caret is, and the field lays out the line once more instead of replacing all of it.
  const LineState now = State();
  // "not" completed to "notepad" with caret 3 and selLength 4 inserts only "epad", then selects it
  // below. Equal text takes neither branch, and only the selection is set.
  if (now.selLength == 0 && now.caret == now.text.size() && text.size() > now.text.size() &&
      text.starts_with(now.text)) {
    SendMessageW(
        edit_, EM_REPLACESEL, FALSE,
        reinterpret_cast<LPARAM>(Wide(std::string_view(text).substr(now.text.size())).c_str()));
  } else if (text != now.text) {
    SetWindowTextW(edit_, Wide(text).c_str());
  }
  const std::size_t start = Utf16OffsetOfUtf8(text, caret);
  const std::size_t end = Utf16OffsetOfUtf8(text, caret + selLength);
  SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void ConsoleEdit::SetFont(HFONT font) {
  font_ = font;
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void ConsoleEdit::KeepPairsWhole(bool back) {
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = WideText();
  const bool startInside = InsidePair(text, start), endInside = InsidePair(text, end);
  if (!startInside && !endInside) return;
  // A bare caret must leave the pair in the direction it was travelling. Left from position 3 of
  // "a" plus an emoji lands on 2 and goes on to 1; Right from 1 lands on 2 and goes on to 3.
  // Pushed the other way, the key would never get past the character.
  if (start == end) {
    start = end = back ? start - 1 : start + 1;
  } else {
    // A selection takes in the whole pair at either end.
    if (startInside) --start;
    if (endInside) ++end;
  }
  SendMessageW(edit_, EM_SETSEL, start, static_cast<LPARAM>(end));
}

void ConsoleEdit::SelectPairAtCaret(bool back) {
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // An existing selection is what the key deletes, so it stays as it is.
  if (start != end) return;
  const std::wstring text = WideText();
  // start is unsigned: the test for 2 keeps start - 2 from wrapping near the line's beginning. In
  // the other direction, a position past the end is never inside a pair, so nothing is widened
  // there.
  if (back && start >= 2 && InsidePair(text, start - 1)) {
    SendMessageW(edit_, EM_SETSEL, start - 2, static_cast<LPARAM>(start));
  } else if (!back && InsidePair(text, start + 1)) {
    SendMessageW(edit_, EM_SETSEL, start, static_cast<LPARAM>(start + 2));
  }
}

void ConsoleEdit::Place(int x, int y, int width, int height) {
  RECT r{};
  GetWindowRect(edit_, &r);
  MapWindowPoints(nullptr, GetParent(edit_), reinterpret_cast<POINT*>(&r), 2);
  // An unchanged place returns early and spares the field a needless repaint.
  if (r.left == x && r.top == y && r.right - r.left == width && r.bottom - r.top == height) return;
  MoveWindow(edit_, x, y, width, height, TRUE);
}

LRESULT ConsoleEdit::CallDefault(UINT msg, WPARAM wp, LPARAM lp) {
  return CallOriginal(edit_, msg, wp, lp);
}

LRESULT ConsoleEdit::OnMessage(HWND, UINT msg, WPARAM wp, LPARAM lp) {
  // The control moves the caret and deletes by UTF-16 units: a character of two is kept whole.
  if (msg == WM_KEYDOWN && wp == VK_DELETE) SelectPairAtCaret(false);
  const LRESULT result = owner_.OnEditMessage(msg, wp, lp);
  // These are the messages by which keys and mouse move the caret, a mouse move only while
  // dragging. The repair runs after the control has moved it and before AfterEditMessage, so that
  // the owner then reads a selection of whole characters. The selection messages the repair sends
  // are not in this list and do not set it off again.
  if (msg == WM_KEYDOWN || msg == WM_LBUTTONUP || msg == WM_LBUTTONDOWN ||
      (msg == WM_MOUSEMOVE && (wp & MK_LBUTTON))) {
    KeepPairsWhole(msg == WM_KEYDOWN && (wp == VK_LEFT || wp == VK_HOME || wp == VK_UP));
  }
  owner_.AfterEditMessage(msg);
  return result;
}

}  // namespace kvx
