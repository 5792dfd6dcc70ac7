// The program's UTF-8 text and the system's UTF-16 (wide) text, at every call of a W function.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Unicode.h"

namespace kvx {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::wstring Wide(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(reinterpret_cast<const wchar_t*>(units.data()), units.size());
}
inline std::string Utf8(std::wstring_view wide) {
  return Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}
// A zero-terminated wide text (a null pointer reads as empty).
inline std::string Utf8(const wchar_t* wide) {
  return wide ? Utf8(std::wstring_view(wide)) : std::string();
}

// Copies the text into a fixed buffer of `size` units, terminated, cut where a whole character
// ends: a surrogate pair is never split.
template <std::size_t size>
void CopyWide(wchar_t (&buffer)[size], std::string_view utf8) {
  const std::wstring wide = Wide(utf8);
  std::size_t n = std::min(wide.size(), size - 1);
  if (n < wide.size() && n > 0 && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
  wide.copy(buffer, n);
  buffer[n] = L'\0';
}

}  // namespace kvx
