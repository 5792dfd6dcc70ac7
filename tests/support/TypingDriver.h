// Drives a TypingModel the way the console does, over an input field: the field is either a small
// model of a single-line edit control (native) or a real EDIT window (under Wine).
//
// Lines are written with their selection: "ca[lc]" is calc with lc selected, "ca|" is ca with the
// caret after it and nothing selected. Keys are text, with named keys in angle brackets: <tab>,
// <s-tab>, <bs>, <s-bs>, <c-bs>, <s-space>, <undo>, <cut>, <paste:TEXT>. Text is UTF-8, and each
// character is one key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "easytype/TypingModel.h"
#include "platform/Unicode.h"

namespace kvx::test {

inline LineState ParseLine(std::string_view marked) {
  LineState s;
  std::size_t selStart = std::string::npos;
  for (char c : marked) {
    if (c == '|') {
      s.caret = s.text.size();
    } else if (c == '[') {
      selStart = s.text.size();
    } else if (c == ']') {
      s.caret = selStart;
      s.selLength = s.text.size() - selStart;
    } else {
      s.text += c;
    }
  }
  return s;
}

inline std::string FormatLine(const LineState& s) {
  std::string out = s.text.substr(0, s.caret);
  if (s.selLength == 0) return out + "|" + s.text.substr(s.caret);
  return out + "[" + s.text.substr(s.caret, s.selLength) + "]" +
         s.text.substr(s.caret + s.selLength);
}

// The console's input field.
class Field {
 public:
  virtual ~Field() = default;
  virtual LineState Get() = 0;
  virtual void Set(const LineState& s) = 0;
  // The edit control's own handling of a character it receives (insert, or Backspace).
  virtual void Type(char32_t ch) = 0;
};

// A single-line edit control's handling of characters: a character replaces the selection;
// Backspace deletes the selection, or the character before the caret.
class SimulatedField : public Field {
 public:
  LineState state;
  LineState Get() override { return state; }
  void Set(const LineState& s) override { state = s; }
  void Type(char32_t ch) override {
    LineState& s = state;
    if (ch == '\b') {
      if (s.selLength > 0) {
        s.text.erase(s.caret, s.selLength);
      } else if (s.caret > 0) {
        const std::size_t start = PreviousCharacterStart(s.text, s.caret);
        s.text.erase(start, s.caret - start);
        s.caret = start;
      }
    } else if (ch >= ' ' && ch != 127) {
      std::string typed;
      AppendUtf8(typed, ch);
      s.text.replace(s.caret, s.selLength, typed);
      s.caret += typed.size();
    }
    s.selLength = 0;
  }
};

// The console's part: hands characters to the model, applies what comes back, runs the timer.
class TypingDriver {
 public:
  TypingDriver(TypingModel& model, Field& field) : model_(model), field_(field) {}

  std::string hint;  // the line the hint was last shown for
  std::string clipboard;

  void Keys(std::string_view keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == '<') {
        const std::size_t end = keys.find('>', i);
        Named(keys.substr(i + 1, end - i - 1));
        i = end;
      } else {
        std::size_t next = i;
        const char32_t ch = NextCharacter(keys, next);
        Char(ch, false);
        i = next - 1;
      }
    }
  }

  void Char(char32_t ch, bool shift) {
    const TypingReaction r = model_.OnChar(ch, field_.Get(), shift);
    Apply(r);
    if (!r.swallow && ch != '\t') field_.Type(ch);
    if (r.completeAfterEdit) Apply(model_.AfterEdit(field_.Get(), shift));
  }

 private:
  void Named(std::string_view name) {
    if (name == "tab") return Char('\t', false);
    if (name == "s-tab") return Char('\t', true);
    if (name == "bs") return Char('\b', false);
    if (name == "s-bs") return Char('\b', true);
    if (name == "c-bs") return Char(127, false);
    if (name == "s-space") return Char(' ', true);
    if (name == "undo") {
      if (auto s = model_.Undo()) field_.Set(*s);
      return;
    }
    LineState s = field_.Get();
    if (name == "cut") {
      model_.BeforeCutOrPaste(s);
      clipboard = s.text.substr(s.caret, s.selLength);
      s.text.erase(s.caret, s.selLength);
    } else if (name.substr(0, 6) == "paste:") {
      model_.BeforeCutOrPaste(s);
      const std::string_view text = name.substr(6);
      s.text.replace(s.caret, s.selLength, text);
      s.caret += text.size();
    }
    s.selLength = 0;
    field_.Set(s);
  }

  void Apply(const TypingReaction& r) {
    if (r.state) field_.Set(*r.state);
    if (r.showHint && r.state) hint = r.state->text;
  }

  TypingModel& model_;
  Field& field_;
};

// One step of a scenario: keys, then the line they leave.
struct TypingStep {
  std::string keys;
  std::string expect;
};

}  // namespace kvx::test
