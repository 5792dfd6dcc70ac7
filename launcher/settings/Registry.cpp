/*
 * Reads autostart, the shell menu and the multi-user flag from the registry into
 * TSettingsRegistry, tests which of them this user may change, and later writes the wanted state
 * back. WriteRegistry acts on the rights that ProbeRegistryRights found, so a probe has to come
 * before it; with the rights still at zero it changes nothing. Entries that already exist are kept
 * as they are, not rewritten.
 */
#include "Registry.h"

#include "Settings.h"
#include "platform/Platform.h"

namespace kvx {
namespace {

const std::string kFileMenuCommand = std::string(kFileMenuKey) + "\\command";
const std::string kFolderMenuCommand = std::string(kFolderMenuKey) + "\\command";

// The write test creates and deletes its key, so it gets a subkey of its own and not the real one.
std::string Probe(const std::string& key) {
  return key + "\\test";
}

// Makes the run value under `root` present exactly when `wanted`; an existing value is left
// as it is, whatever path it holds.
void SyncRunValue(Platform& platform, RegRoot root, bool wanted) {
  if (!platform.RegKeyExists(root, kRunKey)) return;
  if (!wanted) {
    platform.RegRemoveValue(root, kRunKey, kRunValue);
  } else if (!platform.RegValueExists(root, kRunKey, kRunValue)) {
    platform.RegWriteString(root, kRunKey, kRunValue, RunValueText(platform.ProgramPath()), false);
  }
}

}  // namespace

std::string RunValueText(const std::string& programPath) {
  return '"' + programPath + '"';
}

std::string ShellMenuCommand(const std::string& programPath) {
  return '"' + programPath + "\" \"--add=%1\"";
}

void ReadRegistryValues(Platform& platform, TSettingsRegistry& reg) {
  reg.Autostart = 0;
  // The machine-wide entry wins: with both present, Autostart is 1 and the user's own entry goes
  // unreported.
  if (platform.RegValueExists(RegRoot::LocalMachine, kRunKey, kRunValue)) {
    reg.Autostart = 1;
  } else if (platform.RegValueExists(RegRoot::CurrentUser, kRunKey, kRunValue)) {
    reg.Autostart = 2;
  }
  // The file menu's command stands for both menus; the folder menu is not looked at.
  reg.ShellMenu = platform.RegKeyExists(RegRoot::ClassesRoot, kFileMenuCommand);
  reg.MultiUsers = false;
  if (const auto flag = platform.RegReadDword(RegRoot::LocalMachine32, kProgramKey, "MultiUsers")) {
    reg.MultiUsers = *flag != 0;
  }
}

void ProbeRegistryRights(Platform& platform, TSettingsRegistry& reg, bool ntFamily) {
  reg.AutostartRights = 0;
  if (platform.RegProbeWritable(RegRoot::LocalMachine, Probe(kRunKey))) {
    reg.AutostartRights = 1;
  } else if (platform.RegProbeWritable(RegRoot::CurrentUser, Probe(kRunKey))) {
    reg.AutostartRights = 2;
  }
  reg.ShellMenuWritable = platform.RegProbeWritable(RegRoot::ClassesRoot, Probe(kFileMenuCommand));
  reg.MultiUsersWritable =
      ntFamily && platform.RegProbeWritable(RegRoot::LocalMachine32, Probe(kProgramKey));
}

void ReadRegistry(Platform& platform, TSettingsRegistry& reg, bool ntFamily) {
  ReadRegistryValues(platform, reg);
  ProbeRegistryRights(platform, reg, ntFamily);
}

void WriteRegistry(Platform& platform, const TSettingsRegistry& reg) {
  // Rights 1 cover both roots, so going from Autostart 1 to 2 removes the machine entry and adds
  // the user's. With rights 2 the machine entry is left alone.
  if (reg.AutostartRights == 1) SyncRunValue(platform, RegRoot::LocalMachine, reg.Autostart == 1);
  if (reg.AutostartRights == 1 || reg.AutostartRights == 2) {
    SyncRunValue(platform, RegRoot::CurrentUser, reg.Autostart == 2);
  }
  if (reg.ShellMenuWritable) {
    if (reg.ShellMenu) {
      const std::string command = ShellMenuCommand(platform.ProgramPath());
      for (const std::string& key : {kFileMenuCommand, kFolderMenuCommand}) {
        if (!platform.RegKeyExists(RegRoot::ClassesRoot, key)) {
          platform.RegWriteString(RegRoot::ClassesRoot, key, "", command, true);
        }
      }
    } else {
      platform.RegRemoveTree(RegRoot::ClassesRoot, kFileMenuKey);
      platform.RegRemoveTree(RegRoot::ClassesRoot, kFolderMenuKey);
    }
  }
  if (reg.MultiUsersWritable) {
    if (reg.MultiUsers) {
      platform.RegWriteDword(RegRoot::LocalMachine32, kProgramKey, "MultiUsers", 1, true);
    } else {
      // Off is the absence of the flag, which ReadRegistryValues reads as false. Anything else
      // under the program's key goes with it.
      platform.RegRemoveTree(RegRoot::LocalMachine32, kProgramKey);
    }
  }
}

}  // namespace kvx
