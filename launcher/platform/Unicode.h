// UTF-8, the program's text inside, and UTF-16, the system's wide text: walking characters and
// converting between the two with no system call. A byte that starts no valid sequence (a stray
// continuation byte, an overlong or cut-off sequence, a surrogate written as UTF-8) reads as one
// U+FFFD, and an unpaired surrogate of UTF-16 does too: no text is ever cut short by what it holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvx {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// No byte of the text is 0x80 or above. Eight bytes a step: most of what the program reads is
// ASCII, and this is the check that lets it skip every conversion.
bool IsAsciiText(std::string_view text);
// The text is UTF-8 as the standard defines it: no overlong form, no surrogate, nothing above
// U+10FFFF, no sequence cut off.
bool IsValidUtf8(std::string_view text);

// The character that begins at byte `at`, and `at` moved past it; one U+FFFD for one byte that
// begins no valid sequence. `at` must be before the end.
char32_t NextCharacter(std::string_view text, std::size_t& at);
// The first byte of the character that ends right before byte `at` (0 < at <= size); a byte that
// belongs to no valid sequence is a character of its own.
std::size_t PreviousCharacterStart(std::string_view text, std::size_t at);
// `at` moved back, when needed, to the first byte of the character it falls in.
std::size_t CharacterStartAtOrBefore(std::string_view text, std::size_t at);
// How many characters the text holds.
std::size_t CharacterCount(std::string_view text);
// The byte where the text's character number `count` begins (the size when it has fewer).
std::size_t ByteOffsetOfCharacter(std::string_view text, std::size_t count);

void AppendUtf8(std::string& out, char32_t c);

// How many UTF-16 units the text takes, and the byte offset of a UTF-16 position (one inside a
// surrogate pair counts as after it), and back: the windows count in UTF-16 units.
std::size_t Utf16Length(std::string_view utf8);
std::size_t Utf8OffsetOfUtf16(std::string_view utf8, std::size_t units);
std::size_t Utf16OffsetOfUtf8(std::string_view utf8, std::size_t bytes);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// The text with every byte that begins no valid sequence replaced by U+FFFD: what the program
// takes from a peer that says it speaks UTF-8.
std::string ValidUtf8(std::string_view text);

}  // namespace kvx
