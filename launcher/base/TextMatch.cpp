#include "base/TextMatch.h"

#include "base/LineText.h"
#include "platform/Platform.h"

namespace kvx {
namespace {

constexpr bool IsAscii(char c) {
  return (static_cast<unsigned char>(c) & 0x80) == 0;
}

}  // namespace

TextMatcher::TextMatcher(Platform& platform, std::string_view text, bool caseSensitive)
    : platform_(platform), text_(text), caseSensitive_(caseSensitive) {
  if (!caseSensitive_) lower_ = platform_.LowerCase(text_);
}

bool TextMatcher::Matches(std::string_view other) const {
  // The locale's lower-casing works in place, so texts of different lengths never match.
  if (other.size() != text_.size()) return false;
  if (caseSensitive_) return other == text_;
  // Every ANSI code page lowers ASCII letters as ASCII, and a byte below 0x80 reached through
  // ASCII bytes alone is a whole character even in double-byte code pages: the seam is asked
  // only when a text leaves ASCII.
  for (std::size_t i = 0; i < other.size(); ++i) {
    if (!IsAscii(other[i]) || !IsAscii(text_[i])) return platform_.LowerCase(other) == lower_;
    if (AsciiLower(other[i]) != AsciiLower(text_[i])) return false;
  }
  return true;
}

}  // namespace kvx
