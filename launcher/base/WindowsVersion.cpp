/*
 * Builds one text from the platform's version data and answers the family questions by searching
 * that text, so its wording decides what the tests find.
 */
#include "WindowsVersion.h"

namespace kvx {

std::string FormatWindowsVersion(const std::optional<OsVersion>& v) {
  if (!v) return {};
  static const char* const kPlatforms[] = {"Win32s", "Windows 95", "Windows NT"};
  // An id past the table adds no name, and the text then starts with " Version".
  std::string text = v->platformId < 3 ? kPlatforms[v->platformId] : "";
  text += " Version " + std::to_string(v->major) + "." + std::to_string(v->minor);
  text += "\r\n (Build " + std::to_string(v->build) + ": " + v->servicePack + ")";
  return text;
}

std::string WindowsVersionText(Platform& platform) {
  return FormatWindowsVersion(platform.GetOsVersion());
}

bool IsNtFamily(const std::string& versionText) {
  return versionText.find("NT") != std::string::npos;
}

bool IsWindowsXp(const std::string& versionText) {
  return IsNtFamily(versionText) && versionText.find("5.1") != std::string::npos;
}

}  // namespace kvx
