// Any command line gives absolute data file paths, and a first start and a second start that
// forwards the same arguments ask for the same thing, where both take all of them as one request.
//
// The input is the arguments, one a line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/Startup.h"
#include "support/FakePlatform.h"

namespace {

bool Absolute(std::string_view path) {
  return (path.size() >= 2 && path[1] == ':') || path.starts_with("\\");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 0; i <= size; ++i) {
    // Windows arguments hold no zero byte.
    if (i == size || data[i] == '\n' || data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }

  static kvx::test::FakePlatform platform = [] {
    kvx::test::FakePlatform p;
    p.currentFolder = "C:\\Program Files\\Korvex";
    p.AddFolder("C:\\Program Files\\Korvex");
    p.AddFolder("C:\\Users\\u\\AppData");
    p.SetEnv("APPDATA", "C:\\Users\\u\\AppData");
    return p;
  }();
  const kvx::Switches switches = kvx::ReadSwitches(args);
  for (bool registry : {false, true}) {
    const kvx::DataPaths paths =
        kvx::ResolveDataPaths(platform, "C:\\Program Files\\Korvex\\", registry, switches);
    if (paths.dataFolder.empty() || paths.dataFolder.back() != '\\') std::abort();
    for (const std::string* p :
         {&paths.settings, &paths.aliases, &paths.history, &paths.deadAliases, &paths.plugins}) {
      if (!Absolute(*p)) std::abort();
    }
    if (!paths.sharedPlugins.empty() && !Absolute(paths.sharedPlugins)) std::abort();
  }

  // The first start acts on each "--add=" and "--exec=" argument; a second start sends all its
  // arguments as one line through WM_COPYDATA, which the first hands over as one.
  const std::vector<std::string> second = kvx::SecondPassArguments(args);
  const std::string forwarded = kvx::ForwardedLine(args);
  const kvx::ArgumentLine sent =
      kvx::ClassifyArgumentLine(kvx::CopyDataText(forwarded.data(), forwarded.size()));
  // "--add=" followed by a path that is no switch is one request, as the shell's "Send to" gives.
  const bool oneRequest =
      second.size() == 1 &&
      (args.size() == 1 || (args.size() == 2 && args[0] == "--add=" && !args[1].starts_with("--")));
  if (oneRequest) {
    const kvx::ArgumentLine first = kvx::ClassifyArgumentLine(second[0]);
    if (first.kind != sent.kind || first.text != sent.text) std::abort();
  }
  if (sent.kind != kvx::ArgumentLine::None && sent.text.empty()) std::abort();
  return 0;
}
