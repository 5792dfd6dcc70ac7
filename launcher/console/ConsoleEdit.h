// The console's input field (txtConsole): a single-line edit control of the system, subclassed so
// that the console sees each of its messages first, and replaced by a new one when the alignment
// changes (an edit control takes its alignment only when it is created).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "console/ConsoleModel.h"
#include "easytype/TypingModel.h"

namespace kvx {

class ConsoleEdit {
 public:
  // Where the field's messages go. OnEditMessage answers a message, calling CallDefault for the
  // edit control's own handling where it wants that; AfterEditMessage follows every message.
  class Owner {
   public:
    virtual LRESULT OnEditMessage(UINT msg, WPARAM wp, LPARAM lp) = 0;
    virtual void AfterEditMessage(UINT msg) = 0;

   protected:
    ~Owner() = default;
  };

  explicit ConsoleEdit(Owner& owner) : owner_(owner) {}
  ConsoleEdit(const ConsoleEdit&) = delete;
  ConsoleEdit& operator=(const ConsoleEdit&) = delete;

  // Creates the field in `parent`, or a new one with the alignment in place of the old one,
  // keeping its text, place, font and focus. Nothing happens when the alignment is the same.
  void Create(HWND parent, HINSTANCE instance, TextAlignment alignment);
  HWND Handle() const { return edit_; }

  std::string Text() const;
  LineState State() const;
  void Set(const std::string& text, std::size_t caret, std::size_t selLength);
  void SetFont(HFONT font);
  // Inside the parent's client area.
  void Place(int x, int y, int width, int height);
  // The edit control's own handling of a message.
  LRESULT CallDefault(UINT msg, WPARAM wp, LPARAM lp);
  // Widens an empty selection over a whole surrogate pair before the caret (back) or after it,
  // so that Backspace or Delete takes the character and not half of it.
  void SelectPairAtCaret(bool back);

 private:
  LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // The field's text as the control holds it, in UTF-16, and its selection.
  std::wstring WideText() const;
  // Moves an end of the selection that the control left between the two halves of a surrogate
  // pair past the pair: towards the line's start when `back`.
  void KeepPairsWhole(bool back);

  Owner& owner_;
  HWND edit_ = nullptr;
  bool created_ = false;
  TextAlignment alignment_ = TextAlignment::Left;
  HFONT font_ = nullptr;
};

}  // namespace kvx
