#include "base/TextFile.h"

namespace kvx {

std::string_view UnsupportedEncoding(std::string_view bytes) {
  // Known by their byte-order marks only: a NUL inside an 8-bit file is its own business.
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    return "UTF-32";
  }
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return "UTF-16";
  return {};
}

ReadResult ReadTextFile(Platform& platform, const std::string& path, TextForm& form) {
  ReadResult read = platform.ReadWholeFile(path);
  if (read.status != ReadStatus::Ok) return read;
  if (const std::string_view encoding = UnsupportedEncoding(read.data); !encoding.empty()) {
    read.status = ReadStatus::Failed;
    read.error = "the file is saved as " + std::string(encoding) +
                 ", an encoding the program does not support; save it as ANSI text";
    read.data.clear();
    return read;
  }
  form.utf8Mark = std::string_view(read.data).starts_with(kUtf8Mark);
  if (form.utf8Mark) read.data.erase(0, kUtf8Mark.size());
  return read;
}

bool WriteTextFile(Platform& platform, const std::string& path, std::string_view text,
                   const TextForm& form, std::string& error) {
  // A text whose first bytes read as a mark (a first line that begins with "ï»¿" or "ÿþ") gets a
  // mark of its own before them, so that it reads back as itself.
  const bool mark =
      form.utf8Mark || text.starts_with(kUtf8Mark) || !UnsupportedEncoding(text).empty();
  if (!mark) return platform.WriteWholeFile(path, text, error);
  std::string marked;
  marked.reserve(kUtf8Mark.size() + text.size());
  marked.append(kUtf8Mark).append(text);
  return platform.WriteWholeFile(path, marked, error);
}

}  // namespace kvx
