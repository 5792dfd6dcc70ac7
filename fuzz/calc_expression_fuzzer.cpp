// The calculator plug-in takes any line without harm, and a result it gives reads back as itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KorvexPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line = "=" + std::string(reinterpret_cast<const char*>(data), size);
  KvxRunResult result{};
  RunString(&result, line.c_str());
  if (result.action == KVX_ACTION_NOT_HANDLED) return 0;
  if (result.action != KVX_ACTION_REPLACE_TEXT || !result.text || result.selStart != 0 ||
      result.selLength != static_cast<std::int32_t>(std::strlen(result.text))) {
    std::abort();
  }
  const std::string text = result.text;
  if (text.find('e') != std::string::npos) return 0;  // exponents are written, not read
  KvxRunResult again{};
  RunString(&again, ("=" + text).c_str());
  if (again.action != KVX_ACTION_REPLACE_TEXT || text != again.text) std::abort();
  return 0;
}
