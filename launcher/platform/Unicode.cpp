/*
 * Decodes UTF-8 in one place, SequenceAt, and builds the walking on it: NextCharacter turns its
 * failure into U+FFFD and a step of one byte, and the counting, offset and conversion functions go
 * through the text with NextCharacter. They therefore agree on where characters begin, even in
 * broken text. Nothing is kept between calls; a position is a byte offset that the caller holds.
 * In the other direction Utf16ToUtf8 pairs the surrogates itself and writes through AppendUtf8.
 */
#include "platform/Unicode.h"

#include <cstdint>
#include <cstring>

namespace kvx {
namespace {

constexpr bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The length of the valid sequence that begins at `at` and its character; 0 when none does.
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(text[at]);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  // C0 and C1 could only begin overlong forms, so they fall to the last branch with the
  // continuation bytes and F5 to FF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    c = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // no overlong form
    if (b0 == 0xED) high = 0x9F;  // no surrogate
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    c = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // The reads below stay inside the text only because of this check.
  if (text.size() - at < length) return 0;
  const auto b1 = static_cast<unsigned char>(text[at + 1]);
  if (b1 < low || b1 > high) return 0;
  // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 and then to 0x20AC.
  c = (c << 6) | (b1 & 0x3F);
  for (std::size_t k = 2; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[at + k]);
    if (!IsContinuation(b)) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  return length;
}

std::size_t Utf16Units(char32_t c) {
  return c >= 0x10000 ? 2 : 1;
}

}  // namespace

bool IsAsciiText(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t bits = 0;
  // 64 bytes a step, the high bits gathered and looked at once a step.
  for (; n >= 64; p += 64, n -= 64) {
    std::uint64_t w[8];
    std::memcpy(w, p, sizeof(w));
    bits |= (w[0] | w[1]) | (w[2] | w[3]) | (w[4] | w[5]) | (w[6] | w[7]);
    if (bits & 0x8080808080808080ULL) return false;
  }
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof(w));
    bits |= w;
  }
  // The last bytes gather in the lowest byte of `bits`, whose high bit the mask below tests too.
  for (; n > 0; ++p, --n) bits |= static_cast<unsigned char>(*p);
  return (bits & 0x8080808080808080ULL) == 0;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // ASCII runs, eight bytes a step.
    while (text.size() - at >= 8) {
      std::uint64_t w;
      std::memcpy(&w, text.data() + at, sizeof(w));
      // ASCII bytes at the front of this word are then taken singly by SequenceAt, until the next
      // eight bytes are all ASCII again.
      if (w & 0x8080808080808080ULL) break;
      at += 8;
    }
    if (at == text.size()) break;
    char32_t c;
    const std::size_t length = SequenceAt(text, at, c);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

char32_t NextCharacter(std::string_view text, std::size_t& at) {
  char32_t c;
  const std::size_t length = SequenceAt(text, at, c);
  if (length == 0) {
    // Only one byte is passed, even when more of the sequence looked right: E2 82 41 reads as
    // U+FFFD, U+FFFD and `A`.
    ++at;
    return kReplacementCharacter;
  }
  at += length;
  return c;
}

std::size_t PreviousCharacterStart(std::string_view text, std::size_t at) {
  // A valid sequence that ends at `at` begins with the first byte before it that is no
  // continuation byte; anything else is one byte of its own.
  for (std::size_t back = 1; back <= 4 && back <= at; ++back) {
    const std::size_t start = at - back;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    char32_t c;
    // The length must match exactly. In 41 80 with `at` 2 the scan passes 80 and stops at 41,
    // whose length 1 is not 2, so the stray 80 stands alone and the result is 1.
    return SequenceAt(text, start, c) == back ? start : at - 1;
  }
  return at - 1;
}

std::size_t CharacterStartAtOrBefore(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  for (std::size_t back = 0; back < 4 && back <= at; ++back) {
    const std::size_t start = at - back;
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    char32_t c;
    // Here the sequence only has to reach past `at`: in E2 82 AC with `at` 2, length 3 is above 2
    // and the result is 0.
    return SequenceAt(text, start, c) > back ? start : at;
  }
  return at;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) NextCharacter(text, at);
  return count;
}

std::size_t ByteOffsetOfCharacter(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (; count > 0 && at < text.size(); --count) NextCharacter(text, at);
  return at;
}

void AppendUtf8(std::string& out, char32_t c) {
  // The limits choose the shortest form; SequenceAt refuses a longer one.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < utf8.size();) units += Utf16Units(NextCharacter(utf8, at));
  return units;
}

std::size_t Utf8OffsetOfUtf16(std::string_view utf8, std::size_t units) {
  std::size_t at = 0, counted = 0;
  while (at < utf8.size() && counted < units) counted += Utf16Units(NextCharacter(utf8, at));
  return at;
}

std::size_t Utf16OffsetOfUtf8(std::string_view utf8, std::size_t bytes) {
  // A character that `bytes` falls inside is counted whole: offsets 1 to 4 of a leading four-byte
  // character all give 2.
  std::size_t at = 0, units = 0;
  while (at < utf8.size() && at < bytes) units += Utf16Units(NextCharacter(utf8, at));
  return units;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: four bytes make at most two units for a valid character, and a bad byte
  // makes one.
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[at]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++at;
      continue;
    }
    const char32_t c = NextCharacter(utf8, at);
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // A first guess only, as one unit can take three bytes.
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
               utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                          (static_cast<char32_t>(utf16[i + 1]) - 0xDC00));
      // Passes the low surrogate, which would otherwise be read again as an unpaired one.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacementCharacter);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string ValidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  // A replaced byte grows to three, so the spare eight cover four of them before the string must
  // grow.
  out.reserve(text.size() + 8);
  for (std::size_t at = 0; at < text.size();) AppendUtf8(out, NextCharacter(text, at));
  return out;
}

}  // namespace kvx
