// Any language file loads, every text it gives is one InterfaceText would give, and no text
// keeps a placeholder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/TextLines.h"
#include "settings/Language.h"
#include "settings/Settings.h"
#include "settings/SettingsPages.h"
#include "support/FakePlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kvx::test::FakePlatform platform;
  const std::string folder = "C:\\Korvex\\";
  platform.PutFile(folder + "Lang\\English.lng", "ok = OK\r\n");
  platform.PutFile(folder + "Lang\\Fuzz.lng", text);
  kvx::TSettingsLanguage language;
  language.Language = "Fuzz";
  if (!kvx::LoadLanguageFile(platform, folder, language)) std::abort();

  const auto check = [&](std::string_view key) {
    const std::string value = kvx::InterfaceText(language, key);
    if (value.empty() && !key.empty()) std::abort();
    if (value.find("%p") != std::string::npos || value.find("%v") != std::string::npos) {
      // Only a key shown as itself, or a placeholder made of expanded text, may hold one.
      if (value != key && kvx::ExpandProgramNames(value) != value) std::abort();
    }
  };
  std::size_t lines = 0;
  kvx::ForEachLine(text, [&](std::string_view line) {
    if (++lines <= 64) check(kvx::SplitLanguageLine(line).key);
  });
  // A window's captions, read in one pass, are the texts looked up one by one.
  for (const auto targets : {kvx::SettingsDialogTextTargets(), kvx::AboutBoxTextTargets()}) {
    const auto captions = kvx::Captions(language, targets);
    if (captions.size() != targets.size()) std::abort();
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (captions[i].text != kvx::InterfaceText(language, targets[i].key)) std::abort();
    }
  }
  (void)kvx::ReadLanguageCredits(platform, folder, "Fuzz");
  (void)kvx::ClearHistoryCaption(language, 3);
  return 0;
}
