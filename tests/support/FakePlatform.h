// In-memory double of the platform seam for the core's unit tests, with Windows path rules:
// "\" and "/" both separate, and names compare without regard to case.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kvx::test {

class FakePlatform : public Platform {
 public:
  // Files and folders.
  std::map<std::string, std::string> files;  // by normalised path
  std::set<std::string> folders;
  std::set<std::string> unreadable;  // normalised paths whose reads fail
  std::set<std::string> unwritable;  // normalised paths whose writes fail
  std::vector<std::string> messages;
  // Libraries by normalised path, each a table of exports; the handle is the table's address.
  struct Library {
    std::map<std::string, ExportAddress> exports;
    int loadCount = 0;  // loads not yet matched by a free
  };
  std::map<std::string, Library> libraries;
  std::vector<std::string> libraryCalls;  // "load <path>", "free <path>"
  std::optional<OsVersion> version = OsVersion{2, 6, 1, 7601, "Service Pack 1"};

  static std::string Normalise(std::string_view path);

  void PutFile(std::string_view path, std::string_view data) {
    files[Normalise(path)] = std::string(data);
  }
  const std::string* File(std::string_view path) const {
    auto it = files.find(Normalise(path));
    return it == files.end() ? nullptr : &it->second;
  }

  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  ReadResult ReadWholeFile(const std::string& path) override;
  bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error) override;
  std::string LowerCase(std::string_view text) override;
  int CompareTextNoCase(std::string_view a, std::string_view b) override;
  std::optional<OsVersion> GetOsVersion() override { return version; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  LibraryHandle LoadLibraryAt(const std::string& absolutePath) override;
  ExportAddress FindExport(LibraryHandle library, const char* name) override;
  void FreeLibraryHandle(LibraryHandle library) override;
};

}  // namespace kvx::test
