// pellamix-run: lists the scripts of Pellamix.dll beside this program, or runs one of them.
//   pellamix-run                     lists the scripts, one per line
//   pellamix-run SCRIPT [ARGUMENT]   runs SCRIPT; without ARGUMENT it gets a null argument
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Pellamix.h"

namespace {

enum ExitCode { kDone = 0, kUsage = 1, kNoLibrary = 2, kNoScript = 3 };

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> names;
  for (;;) {
    const std::size_t bar = list.find('|');
    names.emplace_back(list.substr(0, bar));
    if (bar == std::string_view::npos) return names;
    list.remove_prefix(bar + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3) {
    std::fputs("usage: pellamix-run [SCRIPT [ARGUMENT]]\n", stderr);
    return kUsage;
  }
  // By full path, so no other Pellamix.dll along the search path is picked up.
  const std::string library = ProgramFolder() + "Pellamix.dll";
  HMODULE module = LoadLibraryExA(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", library.c_str(), GetLastError());
    return kNoLibrary;
  }
  const auto list =
      PellamixFunction<PellamixListFunction>(GetProcAddress(module, "GetScriptsList"));
  if (list == nullptr) {
    std::fprintf(stderr, "%s has no script list\n", library.c_str());
    FreeLibrary(module);
    return kNoLibrary;
  }
  const std::vector<std::string> names = SplitList(list());
  if (argc == 1) {
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
    FreeLibrary(module);
    return kDone;
  }
  // Only listed names are called: every one of them takes exactly one text argument.
  PellamixScriptFunction script = nullptr;
  for (const std::string& name : names) {
    if (name == argv[1]) {
      script = PellamixFunction<PellamixScriptFunction>(GetProcAddress(module, name.c_str()));
    }
  }
  if (script == nullptr) {
    std::fprintf(stderr, "no script named %s\n", argv[1]);
    FreeLibrary(module);
    return kNoScript;
  }
  script(argc == 3 ? argv[2] : nullptr);
  FreeLibrary(module);
  return kDone;
}
