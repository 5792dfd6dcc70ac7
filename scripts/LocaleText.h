// Date and time texts by the user's default locale, from format pictures such as "dd.MM".
#pragma once

#include <windows.h>

#include <string>

namespace pellamix {

std::string FormatLocalDate(const SYSTEMTIME& time, const char* picture);
std::string FormatLocalTime(const SYSTEMTIME& time, const char* picture);

}  // namespace pellamix
