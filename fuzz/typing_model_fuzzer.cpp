// Any sequence of keys, Tabs, cuts, pastes, undos, caret moves and mode switches keeps the line,
// caret and selection consistent, and throws nothing.
#include <cstdint>
#include <cstdlib>

#include "core/Aliases.h"
#include "easytype/TypingModel.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"
#include "support/TypingDriver.h"

namespace {

// The caret is tested first because the subtraction is unsigned: a caret past the end would wrap
// it to a huge number and let nearly any selection pass. With "cal" and the caret at 2, a
// selection may be 1 at most.
bool Valid(const kvx::LineState& s) {
  return s.caret <= s.text.size() && s.selLength <= s.text.size() - s.caret;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first run and shared by all later ones.
  static kvx::test::FakePlatform platform = [] {
    kvx::test::FakePlatform p;
    p.AddFolder("c:\\Windows\\System32");
    p.PutFile("c:\\boot.ini", "");
    p.PutFile("c:\\Windows\\win.ini", "");
    return p;
  }();
  kvx::TSettings settings;
  settings.LoadFrom(kvx::IniFile(), true);
  kvx::AliasList aliases;
  aliases.lines = {"calc|calc.exe", "calendar|outlook.exe", "c|x", "|empty"};
  kvx::LineList history = {"c:\\Windows", "ca", "c:\\boot.ini"};
  kvx::CompletionSources sources;
  sources.aliases = &aliases;
  sources.history = &history;
  kvx::TypingModel model(platform, settings, sources);
  kvx::test::SimulatedField field;
  kvx::test::TypingDriver driver(model, field);

  static const char kKeys[] = {'c', 'a', 'l', 'e', ':', '\\', '/', ' ', '"', '\b', 127, '\t', '\r'};
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    // The top bit is Shift, the low seven pick the step: 0x8B is Shift with Tab, kKeys[11].
    const bool shift = b & 0x80;
    const unsigned op = b & 0x7F;
    if (op < sizeof(kKeys)) {
      driver.Char(kKeys[op], shift);
    } else if (op < 20) {
      // 13 undoes, 14 cuts, 15 to 19 paste; a key added to kKeys would take over 13.
      driver.Keys(op == 13 ? "<undo>" : op == 14 ? "<cut>" : "<paste:c:\\W>");
    } else if (op < 24) {
      // 20 to 23 give 0, 1, 2, 0.
      settings.Type.EasyType = static_cast<int>(op - 20) % 3;
    } else if (op < 28) {
      settings.Type.Space = op & 1;
      settings.Type.Case = op & 2;
    } else {
      // Caret and selection moved by the mouse or the arrow keys.
      kvx::LineState s = field.state;
      // The + 1 allows the end of the text and avoids a modulo by zero when it is empty. For
      // "calc", op 28 gives caret 196 % 5 = 1, then selection 9 % 4 = 1.
      s.caret = (op * 7) % (s.text.size() + 1);
      s.selLength = (op / 3) % (s.text.size() - s.caret + 1);
      field.state = s;
    }
    if (!Valid(field.state)) std::abort();
    // An empty item is accepted only for an empty line or a caret at its start.
    for (const auto& item : model.DropDownItems(field.state.text, field.state.caret).Texts()) {
      if (item.empty() && !field.state.text.empty() && field.state.caret > 0) std::abort();
    }
  }
  return 0;
}
