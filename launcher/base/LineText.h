// Splitting and classifying a line of text: the rules the dispatcher, the runners and EasyType
// share.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

// The broken bar stands for "|" inside an alias's `param`, where a bar would end the field.
inline constexpr std::string_view kBrokenBar = "\u00A6";
inline constexpr char32_t kBrokenBarCharacter = 0xA6;

// Bytes up to 0x20 are blanks: the space and every control character.
constexpr bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}
// ASCII letters only, for rules that must not depend on the locale; every other byte stays.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiLower(std::string_view text);

// Removes leading and trailing blanks.
std::string_view TrimLine(std::string_view text);
// The program word of a line: the quoted text when it begins with a quote, else up to the first
// blank.
std::string FirstWord(std::string_view line);
// What follows the first word and its separator, inner blanks kept.
std::string Parameters(std::string_view line);
// "www." or "http://" at the very start, in any letter case.
bool IsURL(std::string_view text);
// A URL scheme and its colon at the very start ("https:", "ms-settings:"): a letter, then
// letters, digits, "+", "-" or ".", two characters or more. A drive letter ("C:") is none.
bool BeginsWithUrlScheme(std::string_view text);
// Something "@" something-with-a-dot, where neither part starts the text or the domain.
bool IsEMail(std::string_view text);
// The text up to and including the last backslash; empty when there is none.
std::string FolderPart(std::string_view path);
// The text after the last backslash or colon.
std::string FileNamePart(std::string_view path);
// The text from the last dot after the last backslash or colon; empty when there is none.
std::string ExtensionPart(std::string_view path);
// Every occurrence of `from` replaced by `to`, left to right, without searching inserted text.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace kvx
