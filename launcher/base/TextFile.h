// Data files as text. The program's text is UTF-8; a file keeps the encoding it was read in, so
// that no user's file changes form behind the user's back:
// - a file that begins with the UTF-8 mark is UTF-8, and so is one that is valid UTF-8 and holds
//   bytes beyond ASCII; it is written back as UTF-8, with the mark when it had one;
// - a file that begins with a UTF-16 mark (the "Unicode" of an old Notepad) is UTF-16 of that
//   byte order, and is written back so, mark and all;
// - any other file is in the system's ANSI code page, as every file of older versions is, and is
//   written back in it, byte for byte as before, while every character fits the code page; the
//   first character that does not fit makes it UTF-8 with the mark;
// - UTF-32 is not read as text at all, so that it is never written over with what a byte-wise
//   read would make of it.
#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace kvx {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

enum class TextEncoding { Ansi, Utf8, Utf16LittleEndian, Utf16BigEndian };

// How a file's text was stored, to be stored the same way again. A new file is ANSI.
struct TextForm {
  TextEncoding encoding = TextEncoding::Ansi;
  bool mark = false;  // UTF-8 with its mark; UTF-16 always has one

  friend bool operator==(const TextForm&, const TextForm&) = default;
};

// The encoding of the bytes by the rules above, and how many bytes of mark they begin with.
TextForm EncodingOf(std::string_view bytes, std::size_t& markLength);
// The file's text as UTF-8, its form noted in `form`. A file in UTF-32 fails with a reason that
// names its encoding.
ReadResult ReadTextFile(Platform& platform, const std::string& path, TextForm& form);
// The bytes of a UTF-8 text in `form`, or the form it must take instead (which `form` then
// holds): ANSI with a character that does not fit, or whose bytes would read back as another
// encoding, becomes UTF-8 with the mark.
std::string EncodeText(Platform& platform, std::string_view text, TextForm& form);
// Writes the text in the form it was read in, or in the form EncodeText turns it into; `form`
// holds the form written once the write has succeeded.
bool WriteTextFile(Platform& platform, const std::string& path, std::string_view text,
                   TextForm& form, std::string& error);

// The encoding a file's first bytes show when it is one the program cannot read as its text
// ("UTF-32"); empty for everything else.
std::string_view UnsupportedEncoding(std::string_view bytes);

}  // namespace kvx
