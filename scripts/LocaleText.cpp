/*
 * Formats a SYSTEMTIME through Win32 into a fixed buffer; a failed call yields an empty string.
 */
#include "LocaleText.h"

namespace pellamix {

std::string FormatLocalDate(const SYSTEMTIME& time, const char* picture) {
  char text[128];
  const int length = GetDateFormatA(LOCALE_USER_DEFAULT, 0, &time, picture, text, sizeof text);
  // The length counts the terminating null: "05.11" returns 6, and 5 characters are kept.
  return length > 0 ? std::string(text, static_cast<std::size_t>(length - 1)) : std::string();
}

std::string FormatLocalTime(const SYSTEMTIME& time, const char* picture) {
  char text[128];
  const int length = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, picture, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<std::size_t>(length - 1)) : std::string();
}

}  // namespace pellamix
