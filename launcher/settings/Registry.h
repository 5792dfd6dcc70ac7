// Autostart, the "Add to Korvex..." shell menu and the multi-user flag, held in the registry.
#pragma once

#include <string>

#include "ProgramVersion.h"

namespace kvx {

class Platform;
struct TSettingsRegistry;

inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunValue[] = KVX_PROGRAM_NAME;
inline constexpr char kFileMenuKey[] = "*\\Shell\\Add to " KVX_PROGRAM_NAME "...";
inline constexpr char kFolderMenuKey[] = "Folder\\Shell\\Add to " KVX_PROGRAM_NAME "...";
inline constexpr char kProgramKey[] = "Software\\" KVX_PROGRAM_NAME;

// The run value: the program's full path in double quotes.
std::string RunValueText(const std::string& programPath);
// The menu command: the quoted program path, a blank, and "--add=%1" in double quotes.
std::string ShellMenuCommand(const std::string& programPath);

// Fills all six fields, probing the write rights without leaving any key behind.
void ReadRegistry(Platform& platform, TSettingsRegistry& reg, bool ntFamily);
// Its two halves. Start-up needs the values (MultiUsers places the data files); only the
// settings dialog needs the rights, and each probe creates a key and deletes it again, about
// 2 ms a probe under Wine.
void ReadRegistryValues(Platform& platform, TSettingsRegistry& reg);
void ProbeRegistryRights(Platform& platform, TSettingsRegistry& reg, bool ntFamily);
// Brings the registry in line with Autostart, ShellMenu and MultiUsers as far as the rights allow.
void WriteRegistry(Platform& platform, const TSettingsRegistry& reg);

}  // namespace kvx
