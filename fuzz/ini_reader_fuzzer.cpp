// Any bytes parse, and what the reader wrote reads back to the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kvx::IniFile ini(text);
  for (const auto& section : ini.SectionNames()) {
    for (const auto& key : ini.KeyNames(section)) {
      (void)ini.ReadInteger(section, key, 0);
      (void)ini.ReadBool(section, key, false);
    }
  }
  const std::string once = ini.ToText();
  if (kvx::IniFile(once).ToText() != once) std::abort();
  return 0;
}
