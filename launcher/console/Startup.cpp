#include "Startup.h"

#include <cstring>

#include "base/LineText.h"
#include "base/WindowsVersion.h"
#include "platform/Platform.h"
#include "platform/Unicode.h"

namespace kvx {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// A path has a folder part when it holds a separator or a drive colon.
bool HasFolderPart(std::string_view path) {
  return path.find_first_of("\\/:") != std::string_view::npos;
}

// A name with a folder part is taken as it is; a bare one is appended directly to `folder`, which
// must therefore end with a separator. An absent and an empty switch both give the default name.
std::string InFolder(const std::string& folder, const std::optional<std::string>& given,
                     const char* defaultName) {
  const std::string name = given.value_or("");
  if (HasFolderPart(name)) return name;
  return folder + (name.empty() ? defaultName : name);
}

}  // namespace

Switches ReadSwitches(const std::vector<std::string>& args) {
  Switches sw;
  struct Text {
    std::string_view prefix;
    std::optional<std::string> Switches::*field;
  };
  static constexpr Text kTexts[] = {{"--settings=", &Switches::settings},
                                    {"--config=", &Switches::config},
                                    {"--history=", &Switches::history},
                                    {"--configold=", &Switches::configold},
                                    {"--plugins=", &Switches::plugins}};
  for (const std::string& arg : args) {
    for (const Text& t : kTexts) {
      // A repeated switch overwrites the earlier value, so the last wins. "--plugins=" with
      // nothing after it stores an empty string, which still counts as given.
      if (StartsWith(arg, t.prefix)) sw.*t.field = arg.substr(t.prefix.size());
    }
    constexpr std::string_view kMulti = "--multiusers=";
    if (StartsWith(arg, kMulti)) {
      const std::string_view v = std::string_view(arg).substr(kMulti.size());
      // Any other value leaves the field as it was; if it stays unset, the registry decides.
      if (v == "1") sw.multiUsers = true;
      if (v == "0") sw.multiUsers = false;
    }
  }
  return sw;
}

std::vector<std::string> SecondPassArguments(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The shell's "Send to" hands the path over as an argument of its own after an empty switch.
    if (arg == "--add=" && i + 1 < args.size() && !StartsWith(args[i + 1], "--")) {
      // "--add=" followed by "C:\a.txt" becomes "--add=C:\a.txt", and the increment keeps the path
      // from being examined again.
      out.push_back(arg + args[++i]);
    } else if (StartsWith(arg, "--add=") || StartsWith(arg, "--exec=")) {
      out.push_back(arg);
    }
  }
  return out;
}

DataPaths ResolveDataPaths(Platform& platform, const std::string& programFolder,
                           bool multiUsersFromRegistry, const Switches& switches) {
  DataPaths paths;
  const bool multiUsers = switches.multiUsers.value_or(multiUsersFromRegistry);
  std::string folder = programFolder;
  if (multiUsers && IsNtFamily(WindowsVersionText(platform))) {
    // Without APPDATA this is "\Korvex\" on the current drive.
    folder = platform.EnvironmentVariable("APPDATA") + "\\Korvex\\";
  }
  if (!platform.DirectoryExists(folder) && !platform.CreateFolder(folder)) folder = programFolder;
  paths.dataFolder = folder;

  paths.settings = InFolder(folder, switches.settings, "Korvex.ini");
  paths.aliases = InFolder(folder, switches.config, "Config.ini");
  paths.history = InFolder(folder, switches.history, "History.ini");
  paths.plugins = InFolder(folder, switches.plugins, "Plugins.ini");
  paths.useCounts = folder + "Usage.ini";
  if (folder != programFolder && !switches.plugins)
    paths.sharedPlugins = programFolder + "Plugins.ini";
  for (std::string* p : {&paths.settings, &paths.aliases, &paths.history, &paths.plugins,
                         &paths.sharedPlugins, &paths.useCounts}) {
    if (!p->empty()) *p = platform.FullPath(*p);
  }
  // From the alias path in its absolute form: "D:/x/a.ini" has its folder there only after the
  // system has read its forward slashes.
  const std::string dead = switches.configold.value_or("");
  if (HasFolderPart(dead)) {
    paths.deadAliases = dead;
  } else {
    // Built by appending only: the 32-bit compiler's -Wrestrict misreads `"~" + string`.
    paths.deadAliases = FolderPart(paths.aliases);
    if (dead.empty()) {
      paths.deadAliases += '~';
      paths.deadAliases += FileNamePart(paths.aliases);
    } else {
      paths.deadAliases += dead;
    }
  }
  paths.deadAliases = platform.FullPath(paths.deadAliases);
  return paths;
}

std::string ForwardedLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) line += arg + ' ';
  return line;
}

ArgumentLine ClassifyArgumentLine(std::string_view line) {
  ArgumentLine result;
  if (StartsWith(line, "--add=")) {
    // A switch with only blanks after it leaves the default result and isn't dispatched as text.
    const std::string_view rest = TrimLine(line.substr(6));
    if (!rest.empty()) result = {ArgumentLine::Add, std::string(rest)};
  } else if (StartsWith(line, "--exec=")) {
    const std::string_view rest = TrimLine(line.substr(7));
    if (!rest.empty()) result = {ArgumentLine::Dispatch, std::string(rest)};
  } else if (const std::string_view t = TrimLine(line); !t.empty()) {
    result = {ArgumentLine::Dispatch, std::string(t)};
  }
  return result;
}

std::string CopyDataWideText(const void* data, std::size_t size) {
  if (data == nullptr || size < 2) return {};
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::u16string units;
  units.reserve(size / 2);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    units += unit;
  }
  return std::string(TrimLine(Utf16ToUtf8(units)));
}

CopyDataLine ReadCopyData(Platform& platform, std::uintptr_t tag, const void* data,
                          std::size_t size) {
  switch (tag) {
    case kForwardedUnicodeLineTag:
      return {CopyDataWideText(data, size), true};
    case kUnicodeLineTag:
      return {CopyDataWideText(data, size), false};
    case kForwardedLineTag:
      return {platform.AnsiToUtf8(CopyDataText(data, size)), true};
    default:
      return {platform.AnsiToUtf8(CopyDataText(data, size)), false};
  }
}

std::string CopyDataText(const void* data, std::size_t size) {
  if (data == nullptr || size == 0) return {};
  const char* bytes = static_cast<const char*>(data);
  const void* zero = std::memchr(bytes, 0, size);
  // The sender need not include a terminating zero: the text ends at the first zero, or at `size`
  // without one.
  const std::size_t n =
      zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : size;
  return std::string(TrimLine(std::string_view(bytes, n)));
}

}  // namespace kvx
