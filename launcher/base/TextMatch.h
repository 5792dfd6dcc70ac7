// Equality of texts as names compare in the launcher: exactly, or after the locale's
// lower-casing when matching is case-free. Built once for the typed text, then asked for many
// names, so walks over thousands of aliases or candidates stay cheap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class Platform;

class TextMatcher {
 public:
  TextMatcher(Platform& platform, std::string_view text, bool caseSensitive);
  bool Matches(std::string_view other) const;
  // Whether `other` begins with the text: its first characters, as many as the text has, match
  // it. Lower-casing maps one character to one, so a text's lowered start is the start of its
  // lowered form, though not always of the same number of bytes.
  bool Begins(std::string_view other) const;
  const std::string& text() const { return text_; }
  // The text lowered, when case-free.
  const std::string& lowered() const { return lower_; }

 private:
  // Both texts compared as far as they are ASCII: 1 or 0 for a match or none, -1 when only the
  // locale can tell.
  int AsciiVerdict(std::string_view other, bool prefix) const;
  bool LowerOther(std::string_view other, bool prefix) const;

  Platform& platform_;
  std::string text_;
  std::string lower_;  // only when case-free
  bool caseSensitive_;
};

// A text lowered by the locale, with the place in the original text of each of its bytes, for
// finding lowered patterns and cutting the original where they stand.
struct LoweredText {
  std::string text;
  std::vector<std::uint32_t> origin;  // text.size() + 1 places; empty: every place its own

  std::size_t Origin(std::size_t at) const { return origin.empty() ? at : origin[at]; }
};
LoweredText LowerWithPlaces(Platform& platform, std::string_view text);

}  // namespace kvx
