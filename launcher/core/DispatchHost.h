// What dispatch calls but does not own: the console, the internal commands' effects and the
// plug-in host. The console and plug-in code implement it; tests use a recording double.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvx {

// Positions in the internal command table, 1 to 12.
enum class InternalCommand {
  About = 1,
  Config,
  Exit,
  Help,
  Hide,
  HomeDir,
  IniDir,
  IniFiles,
  Load,
  Reread,
  Settings,
  Unload
};

class DispatchHost {
 public:
  virtual ~DispatchHost() = default;

  // Hides the console when Show/HideConsole is on, empties its line and hides the hint.
  virtual void PrepareConsole() = 0;

  // The effect of an internal command, with the line's parameters as split (not trimmed). The
  // dispatcher has prepared the console before and plays the internal sound after.
  virtual void RunInternalCommand(InternalCommand command, const std::string& parameters) = 0;

  // Offers the line to the loaded plug-ins in list order; true when one handled it. The plug-in
  // host plays the plug-in sound, updates the console and, unless the line came through an
  // alias, applies the plug-in history rule (RecordPluginLine).
  virtual bool OfferToPlugins(const std::string& line, bool throughAlias) = 0;

  // How many fixed strings of the loaded plug-ins equal `action` exactly.
  virtual std::size_t CountPluginStrings(std::string_view action) = 0;
};

}  // namespace kvx
