// Equality of texts as names compare in the launcher: exactly, or after the locale's
// lower-casing when matching is case-free. Built once for the typed text, then asked for many
// names, so walks over thousands of aliases or candidates stay cheap.
#pragma once

#include <string>
#include <string_view>

namespace kvx {

class Platform;

class TextMatcher {
 public:
  TextMatcher(Platform& platform, std::string_view text, bool caseSensitive);
  bool Matches(std::string_view other) const;
  const std::string& text() const { return text_; }

 private:
  Platform& platform_;
  std::string text_;
  std::string lower_;  // only when case-free
  bool caseSensitive_;
};

}  // namespace kvx
