// Any plug-in list reads, its plug-ins load where they can, and the list written reads back as
// the same list: names, paths and switches.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/Plugins.h"
#include "support/FakePlatform.h"

namespace {

void Load(void*) {}

struct Entry {
  std::string name, path;
  bool loadAtStart, saveHistory;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> Entries(const kvx::PluginHost& host) {
  std::vector<Entry> out;
  for (const kvx::TDll& dll : host.List()) {
    out.push_back({dll.name, dll.path, dll.loadAtStart, dll.saveHistory});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string folder = "C:\\Korvex\\";
  const std::string list = folder + "Plugins.ini";
  kvx::test::FakePlatform platform;
  platform.PutFile(list, text);
  kvx::PluginHost host(platform, folder);
  if (!host.ReadList(list)) return 0;  // not 8-bit text: neither read nor written
  // Every library the list names is there, as a file and, for every other one, as a library.
  for (std::size_t i = 0; i < host.List().size(); ++i) {
    const std::string& path = host.List()[i].path;
    for (const std::string& at : {path, folder + "Plugins\\" + path}) {
      // A path that names the list itself must not change the list behind the host's back: the
      // host would rightly take that for another program's edit.
      using kvx::test::FakePlatform;
      if (FakePlatform::Normalise(at) == FakePlatform::Normalise(list)) continue;
      platform.PutFile(at, "MZ");
      if (i % 2 == 0) {
        platform.libraries[kvx::test::FakePlatform::Normalise(at)].exports["Load"] =
            reinterpret_cast<kvx::ExportAddress>(&Load);
      }
    }
  }
  host.LoadAtStart();
  const std::vector<Entry> loaded = Entries(host);
  std::string error;
  if (!host.WriteList(list, error)) std::abort();
  kvx::PluginHost again(platform, folder);
  if (!again.ReadList(list) || Entries(again) != loaded) std::abort();
  // Written once more, unchanged: the file stays as it is.
  const std::string written = *platform.File(list);
  if (!again.WriteList(list, error) || *platform.File(list) != written) std::abort();
  host.UnloadAll();
  return 0;
}
