/*
 * Stateless helpers that cut up and classify text passed in as views. TrimLine gives back a view
 * into the caller's text, so it lives no longer than that text; the other string results are
 * copies. FirstWord and Parameters must agree on where the first word ends, because Parameters
 * measures a quoted word by calling FirstWord. ExtensionPart builds on FileNamePart, so a dot in a
 * folder name is not taken for an extension.
 */
#include "LineText.h"

namespace kvx {

std::string_view TrimLine(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string FirstWord(std::string_view line) {
  const std::string_view t = TrimLine(line);
  if (!t.empty() && t.front() == '"') {
    const std::size_t close = t.find('"', 1);
    return close == std::string_view::npos ? std::string() : std::string(t.substr(1, close - 1));
  }
  // With no space, find gives npos and substr takes the whole line.
  return std::string(t.substr(0, t.find(' ')));
}

std::string Parameters(std::string_view line) {
  const std::string_view t = TrimLine(line);
  if (!t.empty() && t.front() == '"') {
    // The opening quote, the word, its closing quote and the separator after it. Without a
    // closing quote the word is empty; the offset is clamped so nothing past the end is read.
    const std::size_t skip = 1 + FirstWord(t).size() + 2;
    // For "a b" c with its quotes, the word has 3 characters, so skip is 6 and the result is c.
    return skip >= t.size() ? std::string() : std::string(t.substr(skip));
  }
  const std::size_t blank = t.find(' ');
  return blank == std::string_view::npos ? std::string() : std::string(t.substr(blank + 1));
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool IsURL(std::string_view text) {
  // substr shortens to what is there, so a text under 4 characters simply compares unequal.
  return AsciiLower(text.substr(0, 4)) == "www." || AsciiLower(text.substr(0, 7)) == "http://";
}

bool BeginsWithUrlScheme(std::string_view text) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (text.empty() || !letter(text[0])) return false;
  std::size_t i = 1;
  while (i < text.size() && (letter(text[i]) || (text[i] >= '0' && text[i] <= '9') ||
                             text[i] == '+' || text[i] == '-' || text[i] == '.')) {
    ++i;
  }
  // "C:" stops at i = 1 and fails; "ms-settings:" stops at its colon with i = 11.
  return i >= 2 && i < text.size() && text[i] == ':';
}

bool IsEMail(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view domain = text.substr(at + 1);
  // front() needs a domain that is not empty, which the dot found first guarantees.
  return domain.find('.') != std::string_view::npos && domain.front() != '.';
}

std::string FolderPart(std::string_view path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FileNamePart(std::string_view path) {
  const std::size_t sep = path.find_last_of("\\:");
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string ExtensionPart(std::string_view path) {
  const std::string name = FileNamePart(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would match at pos without advancing it, and the loop would never end.
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos;
       pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out.append(to);
  }
  // The tail after the last match: "aaa" with "aa" replaced by "b" gives "ba".
  out.append(text.substr(pos));
  return out;
}

}  // namespace kvx
