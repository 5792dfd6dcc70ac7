#include "base/TextFile.h"

#include "platform/Unicode.h"

namespace kvx {
namespace {

constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  std::string text = Utf16ToUtf8(units);
  // A last odd byte is half a character.
  if (bytes.size() % 2) AppendUtf8(text, kReplacementCharacter);
  return text;
}

std::string ToUtf16(std::string_view text, bool bigEndian) {
  const std::u16string units = Utf8ToUtf16(text);
  std::string bytes(bigEndian ? kUtf16BigMark : kUtf16LittleMark);
  bytes.reserve(2 + 2 * units.size());
  for (const char16_t u : units) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Whether these bytes, read again, give the ANSI text back: not when their first bytes read as
// a mark, nor when they read as UTF-8.
bool ReadsBackAsAnsi(std::string_view bytes) {
  std::size_t mark = 0;
  return EncodingOf(bytes, mark).encoding == TextEncoding::Ansi;
}

}  // namespace

std::string_view UnsupportedEncoding(std::string_view bytes) {
  // Known by their byte-order marks only: a NUL inside an 8-bit file is its own business.
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    return "UTF-32";
  }
  return {};
}

TextForm EncodingOf(std::string_view bytes, std::size_t& markLength) {
  markLength = 0;
  if (bytes.starts_with(kUtf8Mark)) {
    markLength = kUtf8Mark.size();
    return {TextEncoding::Utf8, true};
  }
  if (bytes.starts_with(kUtf16LittleMark)) {
    markLength = 2;
    return {TextEncoding::Utf16LittleEndian, true};
  }
  if (bytes.starts_with(kUtf16BigMark)) {
    markLength = 2;
    return {TextEncoding::Utf16BigEndian, true};
  }
  // Text in a code page beyond ASCII is almost never valid UTF-8 by chance: two or three bytes
  // above 0x7F in just the order UTF-8 puts them.
  if (IsAsciiText(bytes) || !IsValidUtf8(bytes)) return {TextEncoding::Ansi, false};
  return {TextEncoding::Utf8, false};
}

ReadResult ReadTextFile(Platform& platform, const std::string& path, TextForm& form) {
  ReadResult read = platform.ReadWholeFile(path);
  if (read.status != ReadStatus::Ok) return read;
  if (const std::string_view encoding = UnsupportedEncoding(read.data); !encoding.empty()) {
    read.status = ReadStatus::Failed;
    read.error = "the file is saved as " + std::string(encoding) +
                 ", an encoding the program does not support; save it as UTF-8 or ANSI text";
    read.data.clear();
    return read;
  }
  std::size_t mark = 0;
  // ASCII is the same in every code page and in UTF-8: most files need no conversion, and one
  // look at their bytes tells.
  if (IsAsciiText(read.data)) {
    form = {};
    return read;
  }
  form = EncodingOf(read.data, mark);
  switch (form.encoding) {
    case TextEncoding::Ansi:
      read.data = platform.AnsiToUtf8(read.data);
      break;
    case TextEncoding::Utf8:
      read.data.erase(0, mark);
      break;
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
      read.data = FromUtf16(std::string_view(read.data).substr(mark),
                            form.encoding == TextEncoding::Utf16BigEndian);
      break;
  }
  return read;
}

std::string EncodeText(Platform& platform, std::string_view text, TextForm& form) {
  switch (form.encoding) {
    case TextEncoding::Ansi: {
      if (IsAsciiText(text)) return std::string(text);
      // Bytes whose start reads as a mark (a first line that begins with "ï»¿" or "ÿþ"), or
      // that happen to be valid UTF-8, would not read back as this text.
      bool fits = true;
      std::string ansi = platform.Utf8ToAnsi(text, &fits);
      if (fits && ReadsBackAsAnsi(ansi) && UnsupportedEncoding(ansi).empty()) return ansi;
      form = {TextEncoding::Utf8, true};
      break;
    }
    case TextEncoding::Utf8:
      // Without a mark, a text that begins with the character the mark is would lose it to the
      // next read.
      if (!form.mark && (text.starts_with(kUtf8Mark) || text.starts_with(kUtf16LittleMark) ||
                         text.starts_with(kUtf16BigMark))) {
        form.mark = true;
      }
      break;
    case TextEncoding::Utf16LittleEndian:
      // Its mark and a first character U+0000 would read as the mark of UTF-32.
      if (text.starts_with('\0')) {
        form = {TextEncoding::Utf8, true};
        break;
      }
      return ToUtf16(text, false);
    case TextEncoding::Utf16BigEndian:
      return ToUtf16(text, true);
  }
  std::string bytes;
  if (form.mark) {
    bytes.reserve(kUtf8Mark.size() + text.size());
    bytes.append(kUtf8Mark);
  }
  bytes.append(text);
  return bytes;
}

bool WriteTextFile(Platform& platform, const std::string& path, std::string_view text,
                   TextForm& form, std::string& error) {
  // Most files are ASCII in the form they were read in: written as they stand, without a copy.
  if ((form.encoding == TextEncoding::Ansi || form == TextForm{TextEncoding::Utf8, false}) &&
      IsAsciiText(text)) {
    return platform.WriteWholeFile(path, text, error);
  }
  TextForm written = form;
  const std::string bytes = EncodeText(platform, text, written);
  if (!platform.WriteWholeFile(path, bytes, error)) return false;
  form = written;
  return true;
}

}  // namespace kvx
