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
  std::optional<OsVersion> version = OsVersion{2, 6, 1, 7601, "Service Pack 1"};

  static std::string Normalise(std::string_view path);

  // Folder listing: names keep the case they were given; `hidden` marks hidden or system entries;
  // a drive in `notReadyDrives` ("d:") has no medium. A drive exists when something is on it.
  std::map<std::string, std::string> names;  // normalised path -> name as given
  std::set<std::string> hidden;
  std::set<std::string> notReadyDrives;

  void PutFile(std::string_view path, std::string_view data) {
    files[Normalise(path)] = std::string(data);
    Name(path);
  }
  // Adds the folder and every folder above it.
  void AddFolder(std::string_view path);
  void Hide(std::string_view path) { hidden.insert(Normalise(path)); }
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
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  bool IsDriveReady(const std::string& drive) override;

 private:
  void Name(std::string_view path);
};

}  // namespace kvx::test
