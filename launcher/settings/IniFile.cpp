/*
 * Holds INI text as an ordered list of sections and entries, answers lookups and edits on it, and
 * writes it back as text. The typed readers build on Find, and the typed writers end in
 * WriteString, which adds the section or key when it is absent. Repeated section headers are
 * folded into one section, but repeated keys stay separate entries: lookups and writes take the
 * first match, while DeleteKey removes them all. MergeIni uses these same operations to combine
 * edits made on two sides.
 */
#include "IniFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/LineText.h"
#include "base/TextLines.h"

namespace kvx {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The value is gathered in 64 bits and checked against its limit after each digit, so a long run
// of digits is refused before the sum can wrap.
std::optional<int> ParseIniInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::uint64_t value = 0;
  if (!s.empty() &&
      (s[0] == '$' || (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')))) {
    s.remove_prefix(s[0] == '$' ? 1 : 2);
    if (s.empty()) return std::nullopt;
    for (char c : s) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(d);
      if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    // Negating the unsigned pattern wraps instead of overflowing: "-$1" becomes FFFFFFFF and reads
    // as -1, while "-$FFFFFFFF" becomes 1.
    if (negative) bits = 0u - bits;
    return static_cast<int>(bits);
  }
  if (s.empty()) return std::nullopt;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // One more than the largest positive int passes here because "-2147483648" needs it; the check
    // after the loop refuses it when there is no minus sign.
    if (value > 0x80000000ull) return std::nullopt;
  }
  if (!negative && value > 0x7FFFFFFFull) return std::nullopt;
  return negative ? static_cast<int>(-static_cast<std::int64_t>(value)) : static_cast<int>(value);
}

void IniFile::Parse(std::string_view text) {
  sections_.clear();
  // Stays valid while entries are added, because sections_ grows only inside SectionFor, whose
  // result replaces this pointer at once.
  Section* current = nullptr;
  // Lines, section names, keys and values lose their blanks at both ends.
  for (const auto& raw : SplitLines(text)) {
    const std::string_view line = TrimLine(raw);
    if (line.empty() || line[0] == ';') continue;
    // A lone "[" fails the second test, so the line has at least two characters and the length
    // below cannot wrap.
    if (line.front() == '[' && line.back() == ']') {
      current = &SectionFor(TrimLine(line.substr(1, line.size() - 2)));
      continue;
    }
    const auto eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    current->entries.push_back(
        {std::string(TrimLine(line.substr(0, eq))), std::string(TrimLine(line.substr(eq + 1)))});
  }
}

std::string IniFile::ToText() const {
  std::string out;
  for (const auto& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\r\n";
    for (const auto& e : s.entries) {
      out += e.key;
      out += '=';
      out += e.value;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  for (const auto& s : sections_) {
    if (SameNameNoCase(s.name, name)) return &s;
  }
  return nullptr;
}

// The reference holds only until a section is added or removed, since either can move the elements
// of sections_.
IniFile::Section& IniFile::SectionFor(std::string_view name) {
  for (auto& s : sections_) {
    if (SameNameNoCase(s.name, name)) return s;
  }
  sections_.push_back({std::string(name), {}});
  return sections_.back();
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  if (const Section* s = FindSection(section)) {
    for (const auto& e : s->entries) {
      if (SameNameNoCase(e.key, key)) return e.value;
    }
  }
  return std::nullopt;
}

// A key that is present with an empty value gives the empty string, not the default.
std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  auto v = Find(section, key);
  return v ? std::move(*v) : std::string(def);
}

// The default serves both for a missing key and for a value that is no integer, such as "yes" or
// an empty one.
int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const auto v = Find(section, key);
  if (!v) return def;
  return ParseIniInteger(*v).value_or(def);
}

// Follows the integer rules: "2" and "-1" are true, but the word "true" is no integer and gives
// the default.
bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// An existing entry keeps its place and the spelling of its key; a new one goes to the end of the
// section.
void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section& s = SectionFor(section);
  for (auto& e : s.entries) {
    if (SameNameNoCase(e.key, key)) {
      e.value = std::string(value);
      return;
    }
  }
  s.entries.push_back({std::string(key), std::string(value)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* s = FindSection(section)) {
    for (const auto& e : s->entries) names.push_back(e.key);
  }
  return names;
}

bool IniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

void IniFile::EraseSection(std::string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return SameNameNoCase(s.name, section); });
}

// Duplicates go as well, so that no later entry of the same name shows up in Find afterwards. A
// missing section is not created.
void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  for (auto& s : sections_) {
    if (SameNameNoCase(s.name, section)) {
      std::erase_if(s.entries, [&](const Entry& e) { return SameNameNoCase(e.key, key); });
    }
  }
}

// Starts from `ours` and applies their changes key by key. If a value was 1 in both bases and is 2
// in `theirs`, the result is 2 while ours is still 1, but stays 3 if ours became 3.
IniFile MergeIni(const IniFile& ourBase, const IniFile& ours, const IniFile& theirBase,
                 const IniFile& theirs) {
  IniFile merged = ours;
  // Their removal of a section wins even over values changed in `ours`.
  for (const std::string& section : theirBase.SectionNames()) {
    if (!theirs.SectionExists(section)) merged.EraseSection(section);
  }
  for (const std::string& section : theirs.SectionNames()) {
    // A section removed here stays removed.
    if (theirBase.SectionExists(section) && !ours.SectionExists(section)) continue;
    for (const std::string& key : theirs.KeyNames(section)) {
      // The key was just listed from `theirs`, so this holds a value and can be dereferenced
      // below.
      const std::optional<std::string> now = theirs.Find(section, key);
      // Optionals are compared, so a key newly added with an empty value differs from a missing
      // one and counts as a change.
      if (now == theirBase.Find(section, key)) continue;
      // Our side is measured against its own base, as that view may hold other values than the
      // file did. A key deleted in `ours` also counts as changed and is not brought back.
      if (ours.Find(section, key) == ourBase.Find(section, key)) {
        merged.WriteString(section, key, *now);
      }
    }
  }
  return merged;
}

}  // namespace kvx
