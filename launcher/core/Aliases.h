// The alias list and every field-level operation on alias lines. Other code never parses a line
// itself: it goes through ReadField, BuildLine and ReplaceField.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LineFile.h"
#include "base/LineList.h"
#include "base/UnreadFile.h"

namespace kvx {

class Platform;
class TSettings;

// The nine fields of an alias line, in their order, with the names that address them.
enum class AliasField { alias, action, param, dir, state, history, top, priori, comment };
inline constexpr std::size_t kAliasFieldCount = 9;
inline constexpr std::array<std::string_view, kAliasFieldCount> kAliasFieldNames = {
    "alias", "action", "param", "dir", "state", "history", "top", "priori", "comment"};

using AliasFields = std::array<std::string, kAliasFieldCount>;

// Field names compare exactly, in lower case; an unknown name gives nothing.
std::optional<AliasField> AliasFieldByName(std::string_view name);

AliasFields ReadFields(std::string_view line);
std::string ReadField(AliasField field, std::string_view line);
// An unknown field name reads as empty text.
std::string ReadField(std::string_view fieldName, std::string_view line);
// Compact form: trailing defaults are left out, defaults in the middle are stored empty.
std::string BuildLine(const AliasFields& fields);
std::string BuildLine(std::string_view alias, std::string_view action, std::string_view param,
                      std::string_view dir, std::string_view state, std::string_view history,
                      std::string_view top, std::string_view priori, std::string_view comment);
std::string ReplaceField(std::string_view line, AliasField field, std::string_view value);
// An unknown field name gives the line rebuilt with all its fields unchanged.
std::string ReplaceField(std::string_view line, std::string_view fieldName, std::string_view value);

// The same field as ReadField, as a view into the line: no copy, for walks over the whole list
// on every keystroke.
std::string_view ReadFieldView(AliasField field, std::string_view line);
// ReadFieldView of the alias field, for the walks that read nothing else of a line.
inline std::string_view AliasNameView(std::string_view line) {
  const std::size_t bar = line.find('|');
  return bar == std::string_view::npos ? std::string_view() : line.substr(0, bar);
}

// Exact equality, or equality after locale lower-casing when matching is case-free.
bool NameMatch(Platform& platform, std::string_view typed, std::string_view aliasName,
               bool caseSensitive);

// The alias file's lines in memory, in file order; lines are kept exactly as read. Changes go
// through the operations below, which keep them for the file: an edit another program made to the
// file meanwhile is kept, with the change made again on it.
class AliasList {
 public:
  LineList lines;

  // Replaces the list with the file's lines; a missing file is created from the list in memory.
  // A file that cannot be read or written keeps the list as it was and shows the reason, a read
  // failure once until the file reads again. A file that has not changed since the list last came
  // from it or went to it is not read again.
  bool Load(Platform& platform, const std::string& path);
  // Sorts first when Config/AutoSort is on, then replaces the file with every line. A file whose
  // last read failed is read first, and is not written when it still cannot be read. A file
  // another program changed is read first, and the changes made here since are made again on it.
  bool Save(Platform& platform, const TSettings& settings, const std::string& path);
  // Moves line p to the top and saves, unless Config/MoveTop and the line's `top` field say no.
  // True when the line moved.
  bool MoveToTop(Platform& platform, const TSettings& settings, const std::string& path,
                 std::size_t p);
  // Removes every line whose `alias` field equals the name exactly, then saves.
  bool RemoveAliases(Platform& platform, const TSettings& settings, const std::string& path,
                     std::string_view name);
  // Changes that the caller saves: line p removed, line p replaced, a line added at the end.
  // Made again on another program's version of the file, each acts on the first line equal to
  // the one it changed here, if that line is still there.
  void EraseLine(std::size_t p);
  void ReplaceLine(std::size_t p, std::string_view line);
  void AppendLine(std::string_view line);
  // Any other change of the lines, made by `edit` (the alias editor storing its copy). Made again
  // on another program's version of the file, the lines as edited here stay, less the lines the
  // other program removed, with the lines it added after the line they followed.
  void Edit(const std::function<void(LineList&)>& edit);

  // The list as it is now, to be put back if what follows cannot be kept.
  struct Checkpoint {
    LineList lines;
    std::size_t changes = 0;
  };
  Checkpoint Mark() const { return {lines, file_.ChangeCount()}; }
  void Restore(Checkpoint&& checkpoint);

  // The file's last read failed: the lines in memory are not the file's, and a save would read
  // the file again first.
  bool Unread() const { return file_.Unread(); }

 private:
  LineFile file_{"alias file", false};
};

// The lines `ours` with the changes from `base` to `theirs` made on them: the lines `theirs` lost
// are removed, the lines it gained are put after the line that came before them in `theirs`.
// Lines are told apart by their text; equal lines by their count.
LineList MergeLines(const LineList& base, const LineList& ours, const LineList& theirs);

}  // namespace kvx
