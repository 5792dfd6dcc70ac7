// The portable rules of start-up: switches, where the data files live, and the lines that reach
// the running launcher from outside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class Platform;

// The switches of the first pass; a switch given more than once keeps its last value.
struct Switches {
  std::optional<std::string> settings, config, history, configold, plugins;
  std::optional<bool> multiUsers;  // "--multiusers=1" / "=0"; other values leave the registry's
};

// Compares every argument case-sensitively with each switch prefix. Unknown arguments are ignored.
Switches ReadSwitches(const std::vector<std::string>& args);

// The arguments of the second pass, "--add=" and "--exec=" ones, in argument order. An empty
// "--add=" followed by an argument that is no switch takes that argument as its path.
std::vector<std::string> SecondPassArguments(const std::vector<std::string>& args);

struct DataPaths {
  std::string dataFolder;  // ends with "\"
  std::string settings, aliases, history, deadAliases, plugins;
  // The plug-in list beside the program, which a user's first start takes for a list of its
  // own: set when the data files live apart from the program and no list was named.
  std::string sharedPlugins;
  // The use counts, "Usage.ini", always in the data folder.
  std::string useCounts;
};

// Where the data folder and the six files are. `programFolder` ends with "\"; `multiUsers` is
// the registry's flag before the switches. Creates the data folder when it is missing (one
// level), falling back to the program's folder when that fails. All six paths come back
// absolute.
DataPaths ResolveDataPaths(Platform& platform, const std::string& programFolder,
                           bool multiUsersFromRegistry, const Switches& switches);

// A second start's arguments as one line: each argument followed by one blank.
std::string ForwardedLine(const std::vector<std::string>& args);

// What an argument line asks for.
struct ArgumentLine {
  enum Kind { None, Add, Dispatch } kind = None;
  std::string text;  // the path to add (trimmed), or the line to dispatch (trimmed)
};
ArgumentLine ClassifyArgumentLine(std::string_view line);

// The text a WM_COPYDATA message carries: its bytes up to the first zero byte, trimmed.
std::string CopyDataText(const void* data, std::size_t size);
// The same of UTF-16 text (Windows' wide characters, low byte first), as UTF-8: its units up to
// the first zero unit; an odd last byte is no character.
std::string CopyDataWideText(const void* data, std::size_t size);

// What WM_COPYDATA's dwData says of its text. Any value but these is a line from another program
// in the ANSI code page, as it always was; other programs mark a UTF-16 line with kUnicodeLineTag.
// A second start of this version forwards its line in UTF-16, and older copies in ANSI.
inline constexpr std::uint32_t kForwardedLineTag = 0x4B565846;         // "KVXF"
inline constexpr std::uint32_t kForwardedUnicodeLineTag = 0x4B565857;  // "KVXW"
inline constexpr std::uint32_t kUnicodeLineTag = 0x4B565855;           // "KVXU"

struct CopyDataLine {
  std::string text;        // UTF-8, trimmed
  bool forwarded = false;  // by a second start: the command-line origin
};
CopyDataLine ReadCopyData(Platform& platform, std::uintptr_t tag, const void* data,
                          std::size_t size);

}  // namespace kvx
