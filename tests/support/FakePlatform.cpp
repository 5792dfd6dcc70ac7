#include "FakePlatform.h"

namespace kvx::test {
namespace {

// Lower case as the Windows-1252 code page does it: ASCII, and the Latin-1 letters.
char Lower1252(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
    return static_cast<char>(u + 0x20);
  }
  return c;
}

}  // namespace

std::string FakePlatform::Normalise(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) out += c == '/' ? '\\' : Lower1252(c);
  while (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

bool FakePlatform::FileExists(const std::string& path) {
  return files.count(Normalise(path)) != 0;
}

bool FakePlatform::DirectoryExists(const std::string& path) {
  return folders.count(Normalise(path)) != 0;
}

ReadResult FakePlatform::ReadWholeFile(const std::string& path) {
  const std::string key = Normalise(path);
  if (unreadable.count(key)) return {ReadStatus::Failed, {}, "Access denied"};
  auto it = files.find(key);
  if (it == files.end()) return {ReadStatus::Missing, {}, {}};
  return {ReadStatus::Ok, it->second, {}};
}

bool FakePlatform::WriteWholeFile(const std::string& path, std::string_view data,
                                  std::string& error) {
  const std::string key = Normalise(path);
  if (unwritable.count(key)) {
    error = "Access denied";
    return false;
  }
  files[key] = std::string(data);
  return true;
}

std::string FakePlatform::LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower1252(c);
  return out;
}

int FakePlatform::CompareTextNoCase(std::string_view a, std::string_view b) {
  const std::string la = LowerCase(a), lb = LowerCase(b);
  return la < lb ? -1 : (la == lb ? 0 : 1);
}

}  // namespace kvx::test

// --- Launching, processes, environment, registry and sound (command core) ---

namespace kvx::test {

bool FakePlatform::StartProcess(const std::string& commandLine, const std::string& folder,
                                std::uint16_t showCode, std::uint32_t priorityClass) {
  starts.push_back({commandLine, folder, showCode, priorityClass, currentFolder});
  return startSucceeds;
}

std::intptr_t FakePlatform::ShellOpen(const std::string& file, const std::string& parameters,
                                      const std::string& folder, const std::string& verb,
                                      int showCode) {
  shells.push_back({file, parameters, folder, verb, showCode, currentFolder});
  auto it = shellResultFor.find(file);
  return it == shellResultFor.end() ? shellResult : it->second;
}

void FakePlatform::SetEnv(const std::string& name, const std::string& value) {
  for (auto& [n, v] : environment) {
    if (LowerCase(n) == LowerCase(name)) {
      v = value;
      return;
    }
  }
  environment.emplace_back(name, value);
}

std::string FakePlatform::EnvironmentVariable(const std::string& name) {
  for (const auto& [n, v] : environment) {
    if (LowerCase(n) == LowerCase(name)) return v;
  }
  return std::string();
}

bool FakePlatform::SetCurrentFolder(const std::string& folder) {
  if (!DirectoryExists(folder)) return false;
  currentFolder = folder;
  return true;
}

bool FakePlatform::TerminateProcessById(std::uint32_t id) {
  if (id == ownId || unkillable.count(id)) return false;
  terminated.push_back(id);
  std::erase_if(processes, [&](const ProcessEntry& p) { return p.id == id; });
  return true;
}

std::string FakePlatform::RegistryPath(RegistryRoot root, std::string_view key) {
  return (root == RegistryRoot::LocalMachine ? "hklm\\" : "hkcu\\") + Normalise(key);
}

FakePlatform::Key& FakePlatform::PutKey(RegistryRoot root, std::string_view key) {
  const std::string path = RegistryPath(root, key);
  const std::size_t slash = path.rfind('\\');
  Key& parent = registry[path.substr(0, slash)];
  const std::string name(key.substr(key.rfind('\\') + 1));
  bool known = false;
  for (const auto& s : parent.subkeys) known = known || LowerCase(s) == LowerCase(name);
  if (!known) parent.subkeys.push_back(name);
  return registry[path];
}

std::optional<std::vector<std::string>> FakePlatform::RegistrySubkeys(RegistryRoot root,
                                                                      const std::string& key) {
  const std::string path = RegistryPath(root, key);
  if (unopenableKeys.count(path)) return std::nullopt;
  auto it = registry.find(path);
  if (it == registry.end()) return std::nullopt;
  return it->second.subkeys;
}

std::optional<std::string> FakePlatform::RegistryString(RegistryRoot root, const std::string& key,
                                                        const std::string& value) {
  const std::string path = RegistryPath(root, key);
  if (unopenableKeys.count(path)) return std::nullopt;
  auto it = registry.find(path);
  if (it == registry.end()) return std::nullopt;
  auto v = it->second.strings.find(value);
  if (v == it->second.strings.end()) return std::nullopt;
  return v->second;
}

bool FakePlatform::PlayWaveFile(const std::string& path) {
  sounds.push_back(path);
  return true;
}

}  // namespace kvx::test
