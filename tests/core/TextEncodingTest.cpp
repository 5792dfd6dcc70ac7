// Data files keep the encoding they were read in: an ANSI file stays ANSI byte for byte while
// its text fits the code page (the fake platform's is 1252, as on a Western Windows), a UTF-8
// file stays UTF-8 with its mark as read, and UTF-16 stays UTF-16.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/LineFile.h"
#include "base/TextFile.h"
#include "platform/Unicode.h"
#include "support/FakePlatform.h"

namespace kvx {
namespace {

using namespace std::string_literals;

constexpr char kPath[] = "C:\\Korvex\\Config.ini";

struct EncodingCase {
  const char* name;
  std::string stored;   // the file as the user's editor left it
  std::string read;     // its text inside, UTF-8
  std::string written;  // the text written back: what was read with one more line, unless empty
  std::string after;    // the file then
};

const std::string kMark = "\xEF\xBB\xBF";

const EncodingCase kCases[] = {
    {"ASCII stays as it is", "a|x.exe\r\n", "a|x.exe\r\n", "", "a|x.exe\r\nb\r\n"},
    {"ANSI stays ANSI, byte for byte", "Zo\xEB|\x80\xA6\r\n", "Zo\u00EB|\u20AC\u00A6\r\n", "",
     "Zo\xEB|\x80\xA6\r\nb\r\n"},
    {"ANSI keeps the bytes its code page leaves free", "\x81\x8D\x8F\x90\x9D\r\n",
     "\u0081\u008D\u008F\u0090\u009D\r\n", "", "\x81\x8D\x8F\x90\x9D\r\nb\r\n"},
    {"the first character that does not fit makes ANSI UTF-8 with the mark", "Zo\xEB\r\n",
     "Zo\u00EB\r\n", "Zo\u00EB\r\n\u0437\u0430\u043F\u0443\u0441\u043A\r\n",
     kMark + "Zo\u00EB\r\n\u0437\u0430\u043F\u0443\u0441\u043A\r\n"},
    {"an emoji does not fit either", "a\r\n", "a\r\n", "rocket\U0001F600.exe\r\n",
     kMark + "rocket\U0001F600.exe\r\n"},
    {"invalid UTF-8 is read as ANSI", "\xC3\x28 \xE9\r\n", "\u00C3( \u00E9\r\n", "",
     "\xC3\x28 \xE9\r\nb\r\n"},
    {"a cut-off sequence is invalid", "\xE8\xB5\r\n", "\u00E8\u00B5\r\n", "", "\xE8\xB5\r\nb\r\n"},
    {"an overlong form is invalid", "\xC0\xAF\r\n", "\u00C0\u00AF\r\n", "", "\xC0\xAF\r\nb\r\n"},
    {"UTF-8 with the mark stays so", kMark + "\u8D77\u52D5|x\r\n", "\u8D77\u52D5|x\r\n", "",
     kMark + "\u8D77\u52D5|x\r\nb\r\n"},
    {"UTF-8 with the mark stays so when all is ASCII", kMark + "a\r\n", "a\r\n", "",
     kMark + "a\r\nb\r\n"},
    {"valid UTF-8 beyond ASCII is UTF-8, and stays without a mark", "Zo\u00EB\r\n", "Zo\u00EB\r\n",
     "", "Zo\u00EB\r\nb\r\n"},
    {"ANSI whose bytes would read as UTF-8 becomes UTF-8 with the mark", "\xFF\r\n", "\u00FF\r\n",
     "\u00C3\u00A9\r\n", kMark + "\u00C3\u00A9\r\n"},
    {"ANSI whose first bytes would read as a mark becomes UTF-8 with the mark", "\xFF\r\n",
     "\u00FF\r\n", "\u00EF\u00BB\u00BFx\r\n", kMark + "\u00EF\u00BB\u00BFx\r\n"},
    {"UTF-8 without a mark that begins with the mark's character takes the mark", "\u00E9\r\n",
     "\u00E9\r\n", "\uFEFFx\r\n", kMark + "\uFEFFx\r\n"},
    {"UTF-16 stays UTF-16",
     "\xFF\xFE"
     "a\0\x36\x04\r\0\n\0"s,
     "a\u0436\r\n", "",
     "\xFF\xFE"
     "a\0\x36\x04\r\0\n\0b\0\r\0\n\0"s},
    {"UTF-16 of the other byte order too", "\xFE\xFF\0a\x04\x36\0\r\0\n"s, "a\u0436\r\n", "",
     "\xFE\xFF\0a\x04\x36\0\r\0\n\0b\0\r\0\n"s},
    {"UTF-16 that would read as UTF-32 becomes UTF-8 with the mark", "\xFF\xFEx\0"s, "x", "\0x"s,
     kMark + "\0x"s},
    {"UTF-16 keeps an emoji whole", "\xFF\xFE\x3D\xD8\x00\xDE\r\0\n\0"s, "\U0001F600\r\n", "",
     "\xFF\xFE\x3D\xD8\x00\xDE\r\0\n\0b\0\r\0\n\0"s},
};

TEST(TextEncoding, AFileKeepsItsEncoding) {
  for (const EncodingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    test::FakePlatform platform;
    platform.PutFile(kPath, c.stored);
    TextForm form;
    const ReadResult read = ReadTextFile(platform, kPath, form);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.data, c.read);
    const std::string text = c.written.empty() ? c.read + "b\r\n" : c.written;
    std::string error;
    ASSERT_TRUE(WriteTextFile(platform, kPath, text, form, error)) << error;
    EXPECT_EQ(*platform.File(kPath), c.after);
    // What was written reads back as the text, in the form it was written in.
    TextForm again;
    EXPECT_EQ(ReadTextFile(platform, kPath, again).data, text);
    EXPECT_EQ(again, form);
  }
}

TEST(TextEncoding, Utf32IsNotReadNorWrittenOver) {
  for (const std::string& stored : {"\xFF\xFE\0\0a\0\0\0"s, "\0\0\xFE\xFF\0\0\0a"s}) {
    test::FakePlatform platform;
    platform.PutFile(kPath, stored);
    TextForm form;
    const ReadResult read = ReadTextFile(platform, kPath, form);
    EXPECT_EQ(read.status, ReadStatus::Failed);
    EXPECT_THAT(read.error, ::testing::HasSubstr("UTF-32"));
    EXPECT_EQ(read.data, "");
  }
}

// A line list's file read as ANSI and saved unchanged is not written at all; changed, it is
// written in its code page again.
TEST(TextEncoding, AnAnsiLineFileIsWrittenBackByteForByte) {
  test::FakePlatform platform;
  const std::string stored = "Zo\xEB.exe\r\n\xC4rger|x\r\n";
  platform.PutFile(kPath, stored);
  LineFile file("alias file", false);
  LineList lines;
  ASSERT_TRUE(file.Load(platform, kPath, lines));
  EXPECT_THAT(lines, ::testing::ElementsAre("Zo\u00EB.exe", "\u00C4rger|x"));
  const std::size_t writes = platform.writes;
  ASSERT_TRUE(file.Save(platform, kPath, lines));
  EXPECT_EQ(platform.writes, writes);
  lines.push_back("\u00E9t\u00E9");
  file.Changed(lines, [](LineList& l) { l.push_back("\u00E9t\u00E9"); });
  ASSERT_TRUE(file.Save(platform, kPath, lines));
  EXPECT_EQ(*platform.File(kPath), stored + "\xE9t\xE9\r\n");
}

// Walking and converting characters, where a byte that begins no valid sequence is one
// character of its own.
TEST(TextEncoding, CharactersAreWalkedWhole) {
  const std::string text = "a\u00E9\u8D77\U0001F600\xFFz";
  EXPECT_EQ(CharacterCount(text), 6u);
  EXPECT_EQ(Utf16Length(text), 7u);
  EXPECT_EQ(PreviousCharacterStart(text, text.size()), text.size() - 1);
  EXPECT_EQ(PreviousCharacterStart(text, text.size() - 1), text.size() - 2);
  EXPECT_EQ(PreviousCharacterStart(text, 10), 6u);  // before the emoji
  EXPECT_EQ(CharacterStartAtOrBefore(text, 8), 6u);
  EXPECT_EQ(ByteOffsetOfCharacter(text, 3), 6u);
  EXPECT_EQ(Utf8OffsetOfUtf16(text, 3), 6u);
  EXPECT_EQ(Utf8OffsetOfUtf16(text, 4), 10u);  // inside the pair counts as after it
  EXPECT_EQ(Utf16OffsetOfUtf8(text, 10), 5u);
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), "a\u00E9\u8D77\U0001F600\uFFFDz");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\uFFFDx");
  EXPECT_EQ(ValidUtf8("a\xC3"), "a\uFFFD");
  EXPECT_TRUE(IsValidUtf8("\u0437\u0430\u043F\u0443\u0441\u043A"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
}

}  // namespace
}  // namespace kvx
