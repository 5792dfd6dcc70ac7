// Data files as text: the program reads and writes 8-bit text in the system's code page. Editors
// also save such files with a UTF-8 byte-order mark, or as UTF-16 ("Unicode"): the mark is no
// part of the text and is written back; UTF-16 is not read as text at all, so that it is never
// written over with what a byte-wise read would make of it.
#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace kvx {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// How a file's text was stored, to be stored the same way again.
struct TextForm {
  bool utf8Mark = false;
};

// The file's text without a UTF-8 mark, which `form` then notes. A file in UTF-16 or UTF-32 fails
// with a reason that names its encoding.
ReadResult ReadTextFile(Platform& platform, const std::string& path, TextForm& form);
// Writes the text in the form it was read in; with a UTF-8 mark, too, when its own first bytes
// would otherwise be taken for one.
bool WriteTextFile(Platform& platform, const std::string& path, std::string_view text,
                   const TextForm& form, std::string& error);

// The encoding a file's first bytes show when it is one the program cannot read as its text
// ("UTF-16", "UTF-32"); empty for 8-bit text, with or without a UTF-8 mark.
std::string_view UnsupportedEncoding(std::string_view bytes);

}  // namespace kvx
