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

LibraryHandle FakePlatform::LoadLibraryAt(const std::string& absolutePath) {
  const std::string key = Normalise(absolutePath);
  libraryCalls.push_back("load " + key);
  auto it = libraries.find(key);
  if (it == libraries.end()) return nullptr;
  ++it->second.loadCount;
  return &it->second;
}

ExportAddress FakePlatform::FindExport(LibraryHandle library, const char* name) {
  if (!library) return nullptr;
  const auto& exports = static_cast<Library*>(library)->exports;
  auto it = exports.find(name);
  return it == exports.end() ? nullptr : it->second;
}

void FakePlatform::FreeLibraryHandle(LibraryHandle library) {
  for (auto& [path, lib] : libraries) {
    if (&lib == library) {
      --lib.loadCount;
      libraryCalls.push_back("free " + path);
    }
  }
}

}  // namespace kvx::test
