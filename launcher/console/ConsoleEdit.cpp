/*
 * Keeps a system edit control behind one object, whose window may be replaced while the object
 * stays. Messages go from the subclassed window to the owner, which may hand them back through
 * CallDefault. Because the handle changes when Create builds a new window, callers should take it
 * from Handle each time and not store it.
 */
#include "console/ConsoleEdit.h"

#include "platform/win32/Win32Window.h"

namespace kvx {
namespace {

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
  if (created_ && alignment == alignment_) return;
  // Text, focus and place are read while the old window still exists; DestroyWindow takes them
  // with it.
  const std::string text = edit_ ? Text() : std::string();
  const bool focused = edit_ && GetFocus() == edit_;
  RECT r{0, 0, 10, 10};
  if (edit_) {
    GetWindowRect(edit_, &r);
    // Screen coordinates become the parent's, as a child window is placed in those; the rectangle
    // is passed as its two corner points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(edit_);
  }
  edit_ = CreateWindowExA(
      0, "EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | AlignmentStyle(alignment),
      r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, instance, nullptr);
  // Subclassing and font belong to a window, not to this object, so each new window needs them
  // again.
  Subclass<&ConsoleEdit::OnMessage>(edit_, *this);
  if (font_) SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (focused) SetFocus(edit_);
  alignment_ = alignment;
  created_ = true;
}

std::string ConsoleEdit::Text() const {
  const int n = GetWindowTextLengthA(edit_);
  // One extra byte holds the terminating null that GetWindowTextA writes; the resize then drops
  // it.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowTextA(edit_, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

LineState ConsoleEdit::State() const {
  DWORD start = 0, end = 0;
  SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return LineState{Text(), start, end >= start ? end - start : 0};
}

void ConsoleEdit::Set(const std::string& text, std::size_t caret, std::size_t selLength) {
  // A completion adds its tail to the typed text, with the caret at its end: the tail goes in
  // where the caret is, and the field lays out the line once more instead of replacing all of it.
  const LineState now = State();
  // With "no" typed and the caret at 2, setting "notepad" inserts just "tepad". A selection or a
  // caret elsewhere would put the tail in the wrong place.
  if (now.selLength == 0 && now.caret == now.text.size() && text.size() > now.text.size() &&
      text.starts_with(now.text)) {
    SendMessageA(edit_, EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(text.c_str() + now.text.size()));
  } else if (text != now.text) {
    SetWindowTextA(edit_, text.c_str());
  }
  SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(caret),
               static_cast<LPARAM>(caret + selLength));
}

void ConsoleEdit::SetFont(HFONT font) {
  font_ = font;
  SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void ConsoleEdit::Place(int x, int y, int width, int height) {
  RECT r{};
  GetWindowRect(edit_, &r);
  MapWindowPoints(nullptr, GetParent(edit_), reinterpret_cast<POINT*>(&r), 2);
  // An unchanged place returns early, which spares a repaint.
  if (r.left == x && r.top == y && r.right - r.left == width && r.bottom - r.top == height) return;
  MoveWindow(edit_, x, y, width, height, TRUE);
}

LRESULT ConsoleEdit::CallDefault(UINT msg, WPARAM wp, LPARAM lp) {
  return CallOriginal(edit_, msg, wp, lp);
}

LRESULT ConsoleEdit::OnMessage(HWND, UINT msg, WPARAM wp, LPARAM lp) {
  // The owner's answer is kept and returned unchanged after the follow-up call.
  const LRESULT result = owner_.OnEditMessage(msg, wp, lp);
  owner_.AfterEditMessage(msg);
  return result;
}

}  // namespace kvx
