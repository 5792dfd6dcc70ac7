// A line typed into the alias editor's full-alias box, or a text typed into one of its field
// boxes, is stored as a line that fills the editor again to the same fields, and stores again as
// the same line; the line shown in the box, applied as it stands, shows again as itself.
//
// The input is the typed text; its first byte picks the box.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Aliases.h"
#include "dialogs/AliasEditorModel.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace {

kvx::LineList StoreAndFill(kvx::AliasEditorModel& editor, bool select = true) {
  kvx::LineList stored;
  editor.Store(stored);
  editor.Fill(stored);
  if (select) editor.Select(0);
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view typed(reinterpret_cast<const char*>(data) + 1, size - 1);
  static kvx::test::FakePlatform platform;
  static const kvx::TSettings settings = [] {
    kvx::TSettings s;
    s.LoadFrom(kvx::IniFile(), true);
    return s;
  }();
  kvx::AliasEditorModel editor(platform, settings);
  editor.Fill(kvx::LineList{"first|a.exe", "np|notepad.exe|-x||3|1|2|-1|note"});
  editor.Select(1);

  const std::size_t box = data[0] % (kvx::kAliasFieldCount + 1);
  if (box == kvx::kAliasFieldCount) {
    if (!editor.ApplyFullLine(typed)) return 0;
    std::string expected(typed);
    std::erase(expected, '\r');
    std::erase(expected, '\n');
    if (editor.Lines()[1] != expected) std::abort();
  } else {
    const auto field = static_cast<kvx::AliasField>(box);
    if (kvx::IsComboField(field)) {
      editor.PickComboItem(field, static_cast<int>(typed.size()) % 8 - 1);
    } else {
      editor.SetFieldText(field, typed);
      if (kvx::ReadFields(editor.Lines()[1])[box] != kvx::CleanFieldText(field, typed)) {
        std::abort();
      }
    }
  }
  const std::string line = editor.Lines()[1];
  if (line.find_first_of("\r\n") != std::string::npos) std::abort();

  // Stored and filled again: the same line, the same fields.
  kvx::LineList stored = StoreAndFill(editor, false);
  editor.Select(1);
  if (stored[1] != line || editor.Lines()[1] != line) std::abort();
  const kvx::AliasFields fields = kvx::ReadFields(line);
  for (std::size_t i = 0; i < kvx::kAliasFieldCount; ++i) {
    const auto f = static_cast<kvx::AliasField>(i);
    if (!kvx::IsComboField(f) && editor.FieldText(f) != fields[i]) std::abort();
  }
  if (StoreAndFill(editor, false) != stored) std::abort();

  // The line the box shows, applied as it stands, shows as itself again.
  editor.Select(1);
  const std::string shown = editor.PreviewText();
  if (editor.ApplyFullLine(shown)) {
    if (editor.Lines()[1] != shown || editor.PreviewText() != shown) std::abort();
  }
  return 0;
}
