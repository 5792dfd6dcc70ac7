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

bool FakePlatform::IsDriveReady(const std::string& drive) {
  const std::string d = Normalise(drive);
  if (d.size() != 2 || d[1] != ':' || notReadyDrives.count(d)) return false;
  auto onDrive = [&](const std::string& key) { return key.compare(0, 2, d) == 0; };
  for (const auto& f : folders) {
    if (onDrive(f)) return true;
  }
  for (const auto& f : files) {
    if (onDrive(f.first)) return true;
  }
  return false;
}

}  // namespace kvx::test
