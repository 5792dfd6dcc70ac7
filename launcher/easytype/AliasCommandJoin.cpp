#include "easytype/AliasCommandJoin.h"

#include <array>

namespace kvx {
namespace {

// Word n (from 1) of the text cut at every single blank; two blanks in a row give an empty word.
std::string_view NthWord(std::string_view text, std::size_t n) {
  for (std::size_t i = 1;; ++i) {
    const std::size_t blank = text.find(' ');
    if (i == n) return text.substr(0, blank);
    if (blank == std::string_view::npos) return {};
    text.remove_prefix(blank + 1);
  }
}

}  // namespace

bool FillPlaceholders(std::string& text, std::string_view typed) {
  // "%10" reads as "%1" and a "0": by the time 10 would be tried, "%1" has taken every "%1".
  // So only single digits matter, and they count while they run on unbroken from 1.
  std::array<bool, 10> present{};
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
      present[text[i + 1] - '0'] = true;
  }
  int last = 0;
  while (last < 9 && present[last + 1]) ++last;

  std::string out;
  bool replaced = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 's') {
        out += typed;
        replaced = true;
        ++i;
        continue;
      }
      if (next >= '1' && next - '0' <= last) {
        out += NthWord(typed, static_cast<std::size_t>(next - '0'));
        replaced = true;
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  if (replaced) text = std::move(out);
  return replaced;
}

AliasCommand JoinAliasCommand(std::string_view action, std::string_view param, std::string_view dir,
                              std::string_view typed,
                              const std::function<std::string(std::string_view)>& expand) {
  auto expanded = [&](std::string_view text) { return expand ? expand(text) : std::string(text); };
  AliasCommand cmd;
  cmd.action = std::string(action);
  const bool a = FillPlaceholders(cmd.action, typed);
  cmd.action = expanded(cmd.action);

  cmd.param = std::string(param);
  const bool r = FillPlaceholders(cmd.param, typed);
  cmd.param = expanded(cmd.param);

  if (!dir.empty()) {
    cmd.dir = std::string(dir);
  } else {
    const std::size_t slash = action.rfind('\\');
    cmd.dir =
        slash == std::string_view::npos ? std::string() : std::string(action.substr(0, slash + 1));
  }
  const bool d = FillPlaceholders(cmd.dir, typed);
  cmd.dir = expanded(cmd.dir);

  cmd.filledPlaceholder = a || r || d;
  if (!cmd.filledPlaceholder) cmd.param += expanded(typed);
  for (char& c : cmd.param) {
    if (c == '\xA6')
      c = '|';  // "¦" in the ANSI code page stands for a bar the alias file cannot hold
  }
  return cmd;
}

}  // namespace kvx
