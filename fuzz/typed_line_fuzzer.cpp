// Any typed line splits, classifies and fills placeholders without reading out of bounds, and
// the placeholder rules keep their promises: no replacement leaves the text as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/LineText.h"
#include "core/InternalCommands.h"
#include "core/Launch.h"
#include "support/FakePlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line is the typed text, the rest a stored action or parameter field.
  const std::size_t split = input.find('\n');
  const std::string typed(input.substr(0, split));
  const std::string stored(split == std::string_view::npos ? "" : input.substr(split + 1));

  const std::string word = kvx::FirstWord(typed);
  const std::string params = kvx::Parameters(typed);
  if (word.size() > typed.size() || params.size() > typed.size()) std::abort();
  kvx::IsURL(typed);
  kvx::IsEMail(typed);
  kvx::FolderPart(typed);
  kvx::ExtensionPart(typed);

  static kvx::test::FakePlatform platform;
  if (platform.environment.empty()) {
    platform.environment = {{"WINDIR", "C:\\Windows"}, {"A", "%A%"}, {"=C:", "C:\\"}};
  }
  kvx::MatchInternalCommand(platform, typed, false);

  std::string text = stored;
  if (!kvx::SubstitutePlaceholders(text, params) && text != stored) std::abort();
  const std::string expanded = kvx::ExpandEnvironment(platform, stored);
  if (stored.find('%') == std::string::npos && expanded != stored) std::abort();
  kvx::NthWord(params, ' ', 3);
  return 0;
}
