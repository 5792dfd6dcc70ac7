#include "base/TextMatch.h"

#include "base/LineText.h"
#include "platform/Platform.h"
#include "platform/Unicode.h"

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

int TextMatcher::AsciiVerdict(std::string_view other, bool prefix) const {
  // The locale lowers ASCII letters as ASCII; a character beyond ASCII is the locale's to lower.
  const std::size_t n = std::min(other.size(), text_.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsAscii(other[i]) || !IsAscii(text_[i])) return -1;
    if (AsciiLower(other[i]) != AsciiLower(text_[i])) return 0;
  }
  // What the longer one has beyond is one character more at least.
  if (other.size() == text_.size()) return 1;
  return prefix && other.size() > text_.size() ? 1 : 0;
}

bool TextMatcher::Matches(std::string_view other) const {
  if (caseSensitive_) return other == text_;
  const int verdict = AsciiVerdict(other, false);
  if (verdict >= 0) return verdict == 1;
  return LowerOther(other, false);
}

bool TextMatcher::Begins(std::string_view other) const {
  if (caseSensitive_) return other.starts_with(text_);
  const int verdict = AsciiVerdict(other, true);
  if (verdict >= 0) return verdict == 1;
  return LowerOther(other, true);
}

bool TextMatcher::LowerOther(std::string_view other, bool prefix) const {
  // A text of ASCII alone lowers as ASCII: the locale is asked only of the others.
  if (IsAsciiText(other)) {
    if (other.size() < lower_.size() || (!prefix && other.size() != lower_.size())) return false;
    for (std::size_t i = 0; i < lower_.size(); ++i) {
      if (AsciiLower(other[i]) != lower_[i]) return false;
    }
    return true;
  }
  const std::string lowered = platform_.LowerCase(other);
  return prefix ? lowered.starts_with(lower_) : lowered == lower_;
}

LoweredText LowerWithPlaces(Platform& platform, std::string_view text) {
  LoweredText out{platform.LowerCase(text), {}};
  if (out.text.size() == text.size() && IsAsciiText(text)) return out;
  // One character lowers to one: walking both side by side pairs them.
  out.origin.reserve(out.text.size() + 1);
  std::size_t from = 0, to = 0;
  while (to < out.text.size()) {
    const std::size_t start = from;
    if (from < text.size()) NextCharacter(text, from);
    const std::size_t next = to;
    NextCharacter(out.text, to);
    for (std::size_t k = next; k < to; ++k) out.origin.push_back(static_cast<std::uint32_t>(start));
  }
  out.origin.push_back(static_cast<std::uint32_t>(text.size()));
  return out;
}

}  // namespace kvx
