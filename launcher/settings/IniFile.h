// In-memory INI file: sections of "key=value" lines, names compared without regard to case.
// Sections and keys the program does not know survive a load and save untouched.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view text) { Parse(text); }

  // Replaces the content with the parsed text. Lines are split at CR, LF or CR LF; blank lines
  // and lines beginning with ";" are dropped; a line is split at its first "=" and both sides
  // are trimmed. Lines before the first section, and lines without "=", are ignored.
  void Parse(std::string_view text);
  // Each section as "[name]", its "key=value" lines, then one empty line; CR LF line ends.
  std::string ToText() const;

  // The value when the key is present (possibly empty), nothing when it is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* FindSection(std::string_view name) const;
  Section& SectionFor(std::string_view name);

  std::vector<Section> sections_;
};

// `ours` with what another program changed in the file made on it. `theirs` is the file now and
// `theirBase` the file as it was when `ourBase`, the program's view of it, was taken; `ours` is
// that view now. Sections the other program removed go, sections it added come at the end, and
// a value it changed or added is taken unless the program changed that value too. Keys are never
// removed.
IniFile MergeIni(const IniFile& ourBase, const IniFile& ours, const IniFile& theirBase,
                 const IniFile& theirs);

// The integer rules of the settings file: optional sign, then decimal digits, "$" and hex digits
// or "0x" and hex digits, in the signed 32-bit range (hex up to FFFFFFFF, read as its bit
// pattern). Anything else is not an integer.
std::optional<int> ParseIniInteger(std::string_view text);

// ASCII case-free equality, the rule for section and key names.
bool SameNameNoCase(std::string_view a, std::string_view b);

}  // namespace kvx
