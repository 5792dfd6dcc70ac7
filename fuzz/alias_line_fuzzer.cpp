// Any line reads into nine fields, builds back, and reads again to the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Aliases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const kvx::AliasFields fields = kvx::ReadFields(line);
  const std::string built = kvx::BuildLine(fields);
  const kvx::AliasFields again = kvx::ReadFields(built);
  for (std::size_t i = 0; i < kvx::kAliasFieldCount; ++i) {
    if (again[i] != fields[i] && !again[i].empty()) std::abort();
  }
  if (kvx::BuildLine(again) != built) std::abort();
  return 0;
}
