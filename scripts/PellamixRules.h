// The rules of the scripts that need no device: argument reading, the volume arithmetic, picture
// file names and the BMP headers. Portable, so they are tested without Windows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace pellamix {

inline constexpr char kScriptsList[] =
    "SnapShot|ChangeDisplayResolution|SetVolumeLevel|MinimizeWindow|MaximizeWindow|"
    "MinimizeAllWindows|EjectCDTray|CloseCDTray|RunScreenSaver";

inline constexpr char kNoDisplayModeMessage[] = "Define parmeters to set";
inline constexpr char kNoVolumeMessage[] = "No volume preset";

// The locale pictures of the default picture name: C:\dd.MM_HH.mm.ss.bmp.
inline constexpr char kDatePicture[] = "dd.MM";
inline constexpr char kTimePicture[] = "HH.mm.ss";

// A decimal integer: an optional sign in the very first character, then digits up to the first
// other character. Text without leading digits reads as 0. Out-of-range values saturate.
inline std::int32_t ReadNumber(std::string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kMax + 1);
  }
  return static_cast<std::int32_t>(std::clamp(negative ? -value : value, kMin, kMax));
}

struct DisplayMode {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t frequency = 0;
  bool operator==(const DisplayMode&) const = default;
};

// "width,height,frequency": each piece kept to its low 16 bits, a missing piece reads as 0 and
// text after a third comma is ignored.
inline DisplayMode ParseDisplayMode(std::string_view text) {
  std::uint16_t values[3] = {};
  for (std::uint16_t& value : values) {
    const std::size_t comma = text.find(',');
    value =
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadNumber(text.substr(0, comma))));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return {values[0], values[1], values[2]};
}

inline constexpr std::uint16_t kFullLevel = 65535;

// The channel level for a percentage, or nothing for a negative one (the device is left alone).
// Above 100 percent the level stays at full rather than spilling into the other channel.
inline std::optional<std::uint16_t> VolumeLevel(std::int32_t percent) {
  const std::int64_t level = std::int64_t{percent} * kFullLevel / 100;
  if (level < 0) return std::nullopt;
  return static_cast<std::uint16_t>(std::min<std::int64_t>(level, kFullLevel));
}

enum class Channel { Left, Right };

// A wave volume value holds the left channel in its low 16 bits, the right one in its high bits.
inline std::uint32_t WithChannelLevel(std::uint32_t volume, Channel channel, std::uint16_t level) {
  if (channel == Channel::Left) return (volume & 0xFFFF0000u) | level;
  return (volume & 0x0000FFFFu) | (std::uint32_t{level} << 16);
}

// The argument with the extension of its file-name part (after the last "\" or ":") replaced by
// ".bmp"; a name without a dot gets ".bmp" appended. The folder part stays as it is.
inline std::string PictureFileName(std::string_view argument) {
  const std::size_t separator = argument.find_last_of("\\:");
  const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  const std::size_t dot = argument.rfind('.');
  if (dot != std::string_view::npos && dot >= nameStart) argument = argument.substr(0, dot);
  return std::string(argument) + ".bmp";
}

// The picture name when the caller gives none, from the local date and time formatted with
// kDatePicture and kTimePicture.
inline std::string DefaultPictureFileName(std::string_view date, std::string_view time) {
  return "C:\\" + std::string(date) + "_" + std::string(time) + ".bmp";
}

// The folder part of a path, for a temporary file beside it; "." when there is none.
inline std::string FolderOf(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/:");
  if (separator == std::string_view::npos) return ".";
  return std::string(path.substr(0, separator + 1));
}

// The MCI element name of a CD drive: at most 255 characters of the argument, then ":". The
// argument is the bare letter, so "E" gives "E:"; a null argument reads as empty.
inline std::string CdElementName(const char* argument) {
  std::size_t length = 0;
  while (argument != nullptr && length < 255 && argument[length] != '\0') ++length;
  return std::string(argument == nullptr ? "" : argument, length) + ":";
}

inline constexpr std::size_t kBmpHeadersSize = 14 + 40;

// The file and information headers of a bottom-up, 32 bits per pixel, uncompressed BMP file;
// its pixel data follows directly. Empty when the picture would not fit a BMP file.
inline std::string BmpHeaders(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return {};
  const std::uint64_t pixelBytes = std::uint64_t{std::uint32_t(width)} * std::uint32_t(height) * 4;
  const std::uint64_t fileSize = kBmpHeadersSize + pixelBytes;
  if (fileSize > std::numeric_limits<std::uint32_t>::max()) return {};
  std::string out;
  out.reserve(kBmpHeadersSize);
  const auto put = [&out](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  // BITMAPFILEHEADER
  out += "BM";
  put(fileSize, 4);
  put(0, 4);  // reserved
  put(kBmpHeadersSize, 4);
  // BITMAPINFOHEADER
  put(40, 4);
  put(std::uint32_t(width), 4);
  put(std::uint32_t(height), 4);  // positive: rows run bottom-up
  put(1, 2);                      // planes
  put(32, 2);                     // bits per pixel
  put(0, 4);                      // BI_RGB
  put(pixelBytes, 4);
  put(3780, 4);  // 96 dots per inch, in pixels per metre
  put(3780, 4);
  put(0, 4);  // colours used
  put(0, 4);  // important colours
  return out;
}

}  // namespace pellamix
