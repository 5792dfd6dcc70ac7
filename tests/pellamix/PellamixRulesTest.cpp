/*
 * Checks number parsing, display modes, volume levels, file names and BMP headers by comparing
 * returned values with fixed expectations. Most tests run a table of rows through one loop;
 * EXPECT_EQ lets the later rows run after a failure, and the streamed input tells which row
 * failed. The tests share no state, so their order does not matter.
 */
#include "PellamixRules.h"

#include <gtest/gtest.h>

#include <string>

namespace pellamix {
namespace {

// One optional sign is read, then digits up to the first other character. Numbers beyond 32 bits
// stop at the nearest limit; the lower one is written -2147483647 - 1 because 2147483648 does not
// fit an int.
TEST(PellamixRules, ReadNumber) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"", 0},
      {"42", 42},
      {"+42", 42},
      {"-5", -5},
      {"12abc", 12},
      {" 7", 0},
      {"abc", 0},
      {"-", 0},
      {"+-3", 0},
      {"3-4", 3},
      {"007", 7},
      {"1.9", 1},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"99999999999999999999999", 2147483647},
      {"-99999999999999999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
}

// Absent or non-numeric fields count as 0. 65536 is 0x10000, whose low 16 bits are 0; -1 has every
// bit set, which leaves 65535.
TEST(PellamixRules, ParseDisplayMode) {
  const struct {
    const char* text;
    DisplayMode mode;
  } cases[] = {
      {"1024,768,60", {1024, 768, 60}},
      {"800,600", {800, 600, 0}},
      {"800, 600", {800, 0, 0}},  // a blank before the digits reads as 0
      {"1280", {1280, 0, 0}},
      {",,75", {0, 0, 75}},
      {"640,480,60,32", {640, 480, 60}},  // after a third comma nothing counts
      {"640,480,60,", {640, 480, 60}},
      {"65536,65537,-1", {0, 1, 65535}},  // kept to the low 16 bits
      {"x,y,z", {0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDisplayMode(c.text), c.mode) << c.text;
}

// The level is percent * 65535 / 100 with the fraction dropped: 50 gives 32767.5, so 32767. Above
// 100 the level stays full, even where the product would overflow 32 bits. A negative percent has
// no level, which is not the same as level 0.
TEST(PellamixRules, VolumeLevelArithmetic) {
  const struct {
    std::int32_t percent;
    std::optional<std::uint16_t> level;
  } cases[] = {
      {0, 0},
      {1, 655},
      {50, 32767},
      {99, 64879},
      {100, 65535},
      {101, 65535},
      {1000, 65535},
      {2147483647, 65535},
      {-1, std::nullopt},
      {-5, std::nullopt},
      {-2147483647 - 1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VolumeLevel(c.percent), c.level) << c.percent;
}

TEST(PellamixRules, ChannelWritesKeepTheOtherChannel) {
  // Left is the low 16 bits and right the high 16.
  EXPECT_EQ(WithChannelLevel(0x12345678u, Channel::Left, 0xABCD), 0x1234ABCDu);
  EXPECT_EQ(WithChannelLevel(0x12345678u, Channel::Right, 0xABCD), 0xABCD5678u);
  // Left, then right: both channels end at the level whatever they held.
  const std::uint32_t left = WithChannelLevel(0xFFFF0001u, Channel::Left, 32767);
  // 0xFFFF0001 becomes 0xFFFF7FFF after the left write, then 0x7FFF7FFF.
  EXPECT_EQ(WithChannelLevel(left, Channel::Right, 32767), 0x7FFF7FFFu);
}

TEST(PellamixRules, PictureFileNames) {
  const struct {
    const char* argument;
    const char* name;
  } cases[] = {
      {"D:\\shots\\desk.png", "D:\\shots\\desk.bmp"},
      {"D:\\shots\\desk", "D:\\shots\\desk.bmp"},
      {"D:\\shots\\desk.bmp", "D:\\shots\\desk.bmp"},
      {"D:\\shots\\my.desk.png", "D:\\shots\\my.desk.bmp"},
      {"D:\\shot.s\\desk", "D:\\shot.s\\desk.bmp"},  // a dot in the folder is not an extension
      {"D:desk.jpg", "D:desk.bmp"},
      {"D:.x\\desk", "D:.x\\desk.bmp"},
      {"desk.", "desk.bmp"},
      {"desk", "desk.bmp"},
      {"D:\\shots\\", "D:\\shots\\.bmp"},
  };
  // Only a dot after the last backslash or colon starts an extension to replace.
  for (const auto& c : cases) EXPECT_EQ(PictureFileName(c.argument), c.name) << c.argument;
  EXPECT_EQ(DefaultPictureFileName("24.12", "18.05.09"), "C:\\24.12_18.05.09.bmp");
  // The separator stays on the folder, and a bare name yields the current folder.
  EXPECT_EQ(FolderOf("D:\\shots\\desk.bmp"), "D:\\shots\\");
  EXPECT_EQ(FolderOf("D:desk.bmp"), "D:");
  EXPECT_EQ(FolderOf("desk.bmp"), ".");
}

// Null counts as empty, and text is cut to 255 characters before the colon is added.
TEST(PellamixRules, CdElementName) {
  EXPECT_EQ(CdElementName("E"), "E:");
  EXPECT_EQ(CdElementName("E:"), "E::");  // the bare letter is expected
  EXPECT_EQ(CdElementName(""), ":");
  EXPECT_EQ(CdElementName(nullptr), ":");
  const std::string longText(300, 'x');
  EXPECT_EQ(CdElementName(longText.c_str()), std::string(255, 'x') + ":");
}

TEST(PellamixRules, BmpHeaders) {
  const std::string h = BmpHeaders(3, 2);
  // Stops the test here on a wrong size, since the readers below index into the string.
  ASSERT_EQ(h.size(), kBmpHeadersSize);
  const auto u32 = [&h](std::size_t at) {
    std::uint32_t v = 0;
    // BMP fields are little-endian, so the highest byte goes in first; the cast keeps bytes above
    // 0x7F from sign-extending.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(h[at + i]);
    return v;
  };
  const auto u16 = [&h](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(h[at]) |
                                 static_cast<unsigned char>(h[at + 1]) << 8);
  };
  EXPECT_EQ(h.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 54u + 3 * 2 * 4);  // file size
  EXPECT_EQ(u32(10), 54u);             // pixel data offset
  EXPECT_EQ(u32(14), 40u);             // information header size
  EXPECT_EQ(u32(18), 3u);
  EXPECT_EQ(u32(22), 2u);
  EXPECT_EQ(u16(26), 1u);   // planes
  EXPECT_EQ(u16(28), 32u);  // bits per pixel
  EXPECT_EQ(u32(30), 0u);   // uncompressed
  EXPECT_EQ(u32(34), 24u);  // pixel bytes

  EXPECT_EQ(BmpHeaders(0, 10), "");
  EXPECT_EQ(BmpHeaders(10, -1), "");
  // 65536 * 65536 * 4 is 2^34 bytes, too large for the 32-bit size fields.
  EXPECT_EQ(BmpHeaders(65536, 65536), "");  // more than a BMP file can hold
}

}  // namespace
}  // namespace pellamix
