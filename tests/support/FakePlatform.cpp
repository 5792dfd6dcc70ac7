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

std::string LowerCaseAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower1252(c);
  return out;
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

bool FakePlatform::CreateFolder(const std::string& path) {
  const std::string key = Normalise(path);
  const auto sep = key.find_last_of('\\');
  const bool parentExists =
      sep == std::string::npos || sep <= 2 || folders.count(key.substr(0, sep));
  if (uncreatable.count(key) || folders.count(key) || !parentExists) return false;
  folders.insert(key);
  return true;
}

std::string FakePlatform::FullPath(const std::string& path) {
  if (path.empty()) return path;
  if (path.size() >= 2 && path[1] == ':') return path;
  if (path[0] == '\\') return currentFolder.substr(0, 2) + path;
  std::string base = currentFolder;
  if (base.back() != '\\') base += '\\';
  return base + path;
}

std::optional<std::string> FakePlatform::EnvironmentVariable(const std::string& name) {
  for (const auto& [key, value] : environment) {
    if (LowerCaseAscii(key) == LowerCaseAscii(name)) return value;
  }
  return std::nullopt;
}

std::string FakePlatform::RegKey(RegRoot root, std::string_view path) {
  return std::to_string(static_cast<int>(root)) + ":" + Normalise(path);
}

const FakePlatform::RegValue* FakePlatform::RegGet(RegRoot root, std::string_view path,
                                                   std::string_view name) const {
  auto key = registry.find(RegKey(root, path));
  if (key == registry.end()) return nullptr;
  auto value = key->second.find(LowerCaseAscii(name));
  return value == key->second.end() ? nullptr : &value->second;
}

bool FakePlatform::RegKeyExists(RegRoot root, const std::string& path) {
  return HasRegKey(root, path);
}

bool FakePlatform::RegValueExists(RegRoot root, const std::string& path, const std::string& name) {
  return RegGet(root, path, name) != nullptr;
}

std::optional<std::uint32_t> FakePlatform::RegReadDword(RegRoot root, const std::string& path,
                                                        const std::string& name) {
  const RegValue* v = RegGet(root, path, name);
  if (!v || v->isString) return std::nullopt;
  return v->number;
}

bool FakePlatform::RegWriteString(RegRoot root, const std::string& path, const std::string& name,
                                  const std::string& value, bool create) {
  if (readOnlyRoots.count(root) || (!create && !HasRegKey(root, path))) return false;
  if (create) CreateRegPath(root, path);
  registry[RegKey(root, path)][LowerCaseAscii(name)] = RegValue{true, value, 0};
  return true;
}

bool FakePlatform::RegWriteDword(RegRoot root, const std::string& path, const std::string& name,
                                 std::uint32_t value, bool create) {
  if (readOnlyRoots.count(root) || (!create && !HasRegKey(root, path))) return false;
  if (create) CreateRegPath(root, path);
  registry[RegKey(root, path)][LowerCaseAscii(name)] = RegValue{false, {}, value};
  return true;
}

bool FakePlatform::RegRemoveValue(RegRoot root, const std::string& path, const std::string& name) {
  auto key = registry.find(RegKey(root, path));
  if (readOnlyRoots.count(root) || key == registry.end()) return false;
  return key->second.erase(LowerCaseAscii(name)) != 0;
}

bool FakePlatform::RegRemoveTree(RegRoot root, const std::string& path) {
  const std::string key = RegKey(root, path);
  if (readOnlyRoots.count(root) || !registry.count(key)) return false;
  std::erase_if(registry, [&](const auto& entry) {
    return entry.first == key || entry.first.rfind(key + "\\", 0) == 0;
  });
  return true;
}

bool FakePlatform::RegProbeWritable(RegRoot root, const std::string& path) {
  // Keys are created and removed again: only the rights matter.
  (void)path;
  return readOnlyRoots.count(root) == 0;
}

void FakePlatform::CreateRegPath(RegRoot root, std::string_view path) {
  for (std::size_t sep = path.find('\\'); sep != std::string_view::npos;
       sep = path.find('\\', sep + 1)) {
    registry[RegKey(root, path.substr(0, sep))];
  }
  registry[RegKey(root, path)];
}

}  // namespace kvx::test

// --- Language files and the help file ---

namespace kvx::test {

void FakePlatform::Name(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/");
  names[Normalise(path)] = std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

void FakePlatform::AddFolder(std::string_view path) {
  std::string p = Normalise(path);
  Name(path);
  while (p.size() > 3) {
    folders.insert(p);
    const std::size_t cut = p.rfind('\\');
    if (cut == std::string::npos) return;
    p.resize(cut < 3 && p[1] == ':' ? 3 : cut);
  }
  folders.insert(p);
}

std::vector<FolderEntry> FakePlatform::ListFolder(const std::string& folder) {
  std::string parent = Normalise(folder);
  if (parent.empty() || !folders.count(parent)) return {};
  if (parent.back() != '\\') parent += '\\';
  std::map<std::string, bool> found;  // key -> directory, in key order
  auto collect = [&](const std::string& key, bool directory) {
    if (key.size() > parent.size() && key.compare(0, parent.size(), parent) == 0 &&
        key.find('\\', parent.size()) == std::string::npos) {
      found[key] = directory;
    }
  };
  for (const auto& f : folders) collect(f, true);
  for (const auto& f : files) collect(f.first, false);
  std::vector<FolderEntry> entries;
  for (const auto& [key, directory] : found) {
    auto name = names.find(key);
    entries.push_back({name != names.end() ? name->second : key.substr(parent.size()), directory,
                       hidden.count(key) != 0});
  }
  return entries;
}

std::intptr_t FakePlatform::ShellOpen(const std::string& file, const std::string& parameters,
                                      const std::string& folder, const std::string& verb,
                                      int showCode) {
  shells.push_back({file, parameters, folder, verb, showCode, currentFolder});
  auto it = shellResultFor.find(file);
  return it == shellResultFor.end() ? shellResult : it->second;
}

}  // namespace kvx::test
