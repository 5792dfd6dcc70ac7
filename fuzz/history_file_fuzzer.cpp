// Any history file loads, and what the history writes reads back as the same entries, through
// lines added and removed, other programs' edits and rereads; the cursor never leaves the list.
//
// The input is the file, then steps, each after a 0xFF byte: its first byte says what it does and
// the rest is its text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/History.h"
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
  // A file saved as UTF-16 is not read, nor written over: the saves below then fail.
  history.Load(platform, path);
  for (std::size_t i = 1; i < parts.size() && i < 32; ++i) {
    if (parts[i].empty()) continue;
    const std::string text(parts[i].substr(1));
    switch (static_cast<std::uint8_t>(parts[i][0]) % 8) {
      case 0: {
        settings.History.MaxHistory = static_cast<std::uint8_t>(parts[i][0]) / 8 % 4;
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
        platform.PutFile(path, text);  // another program's edit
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
