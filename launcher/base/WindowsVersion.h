// The Windows version text; callers test it for "NT" (NT family) and "NT" with "5.1" (XP).
#pragma once

#include <optional>
#include <string>

#include "platform/Platform.h"

namespace kvx {

// "Windows NT Version 6.1\r\n (Build 7601: Service Pack 1)"; empty when the version is unknown.
std::string FormatWindowsVersion(const std::optional<OsVersion>& version);
std::string WindowsVersionText(Platform& platform);
bool IsNtFamily(const std::string& versionText);
bool IsWindowsXp(const std::string& versionText);

}  // namespace kvx
