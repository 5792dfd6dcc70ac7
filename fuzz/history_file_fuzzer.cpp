// Any history file loads, and what the history writes reads back as the same entries, through
// lines added and removed, other programs' edits and rereads; the cursor never leaves the list.
//
// The input is the file, then steps, each after a 0xFF byte: its first byte says what it does and
// the rest is its text. Another program's edit stores its text in any of the encodings a file may
// have: as it is (ANSI or UTF-8 by its bytes), behind a UTF-8 mark, or as UTF-16 of either order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextFile.h"
#include "core/History.h"
#include "platform/Unicode.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace {

std::vector<std::string_view> Parts(std::string_view input) {
  std::vector<std::string_view> parts;
  for (std::size_t at; (at = input.find('\xFF')) != std::string_view::npos;) {
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + 1);
  }
  parts.push_back(input);
  return parts;
}

// What the file holds reads back as the entries.
void CheckFile(kvx::test::FakePlatform& platform, const std::string& path,
               const kvx::HistoryList& history) {
  const std::string* file = platform.File(path);
  if (!file) std::abort();
  kvx::HistoryList again;
  kvx::test::FakePlatform other;
  other.PutFile(path, *file);
  if (!again.Load(other, path) || !(again.entries == history.entries)) std::abort();
}

// The text stored as a file in the encoding `form` picks.
std::string Stored(std::string_view text, unsigned form) {
  switch (form % 4) {
    case 1:
      return std::string(kvx::kUtf8Mark) + std::string(text);
    case 2:
    case 3: {
      const bool big = form % 4 == 3;
      std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
      for (const char16_t u : kvx::Utf8ToUtf16(text)) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += big ? high : low;
        bytes += big ? low : high;
      }
      return bytes;
    }
    default:
      return std::string(text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      Parts(std::string_view(reinterpret_cast<const char*>(data), size));
  kvx::test::FakePlatform platform;
  const std::string path = "C:\\Korvex\\History.ini";
  platform.PutFile(path, parts[0]);
  kvx::TSettings settings;
  settings.LoadFrom(kvx::IniFile(), true);
  kvx::HistoryList history;
  // A file saved as UTF-32 is not read, nor written over: the saves below then fail.
  history.Load(platform, path);
  for (std::size_t i = 1; i < parts.size() && i < 32; ++i) {
    if (parts[i].empty()) continue;
    const auto step = static_cast<std::uint8_t>(parts[i][0]);
    // Lines from the console, other programs and plug-ins are UTF-8 inside.
    const std::string text = kvx::ValidUtf8(parts[i].substr(1));
    switch (step % 8) {
      case 0: {
        settings.History.MaxHistory = step / 8 % 4;
        history.Add(platform, settings, path, text);
        std::string entry = text;
        for (char& c : entry) c = (c == '\r' || c == '\n') ? ' ' : c;
        if (history.entries.empty() || history.entries.back() != entry) std::abort();
        std::size_t same = 0;
        for (std::string_view e : history.entries) same += e == entry;
        if (same != 1) std::abort();
        if (history.Save(platform, path)) CheckFile(platform, path, history);
        break;
      }
      case 1:
        (void)history.RemoveEntries(platform, path, text);
        if (history.Save(platform, path)) CheckFile(platform, path, history);
        break;
      case 2:
        platform.PutFile(path, Stored(parts[i].substr(1), step / 8));  // another program's edit
        break;
      case 3:
        (void)history.Older(false);
        break;
      case 4:
        (void)history.Newer(false);
        break;
      case 5:
        if (history.Save(platform, path)) CheckFile(platform, path, history);
        break;
      case 6:
        history.Load(platform, path);
        break;
      default:
        history.Clear(platform, path);
        if (!history.entries.empty()) std::abort();
        break;
    }
    if (history.cursor < 0 || history.cursor > history.Count()) std::abort();
  }
  return 0;
}
