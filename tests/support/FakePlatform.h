// In-memory double of the platform seam for the core's unit tests, with Windows path rules:
// "\" and "/" both separate, and names compare without regard to case.
#pragma once

#include <cstdint>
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
  std::map<std::string, std::string> environment;  // names as given; looked up case-free
  std::string currentFolder = "C:\\Program Files\\Korvex";
  std::set<std::string> uncreatable;  // normalised folders that cannot be created
  std::optional<OsVersion> version = OsVersion{2, 6, 1, 7601, "Service Pack 1"};

  // Registry: keys by root and normalised path; values by lower-case name ("" is the default).
  struct RegValue {
    bool isString = true;
    std::string text;
    std::uint32_t number = 0;
  };
  std::map<std::string, std::map<std::string, RegValue>> registry;
  std::set<RegRoot> readOnlyRoots;  // roots where this user may change nothing
  std::string programPath = "C:\\Program Files\\Korvex\\korvex.exe";

  static std::string Normalise(std::string_view path);
  static std::string RegKey(RegRoot root, std::string_view path);
  void PutRegKey(RegRoot root, std::string_view path) { registry[RegKey(root, path)]; }
  bool HasRegKey(RegRoot root, std::string_view path) const {
    return registry.count(RegKey(root, path)) != 0;
  }
  const RegValue* RegGet(RegRoot root, std::string_view path, std::string_view name) const;

  void PutFile(std::string_view path, std::string_view data) {
    files[Normalise(path)] = std::string(data);
    Name(path);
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
  bool RegKeyExists(RegRoot root, const std::string& path) override;
  bool RegValueExists(RegRoot root, const std::string& path, const std::string& name) override;
  std::optional<std::uint32_t> RegReadDword(RegRoot root, const std::string& path,
                                            const std::string& name) override;
  bool RegWriteString(RegRoot root, const std::string& path, const std::string& name,
                      const std::string& value, bool create) override;
  bool RegWriteDword(RegRoot root, const std::string& path, const std::string& name,
                     std::uint32_t value, bool create) override;
  bool RegRemoveValue(RegRoot root, const std::string& path, const std::string& name) override;
  bool RegRemoveTree(RegRoot root, const std::string& path) override;
  bool RegProbeWritable(RegRoot root, const std::string& path) override;
  std::string ProgramPath() override { return programPath; }
  bool CreateFolder(const std::string& path) override;
  // Relative paths are taken against `currentFolder`.
  std::string FullPath(const std::string& path) override;
  std::optional<std::string> EnvironmentVariable(const std::string& name) override;
  std::optional<OsVersion> GetOsVersion() override { return version; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  // --- Language files and the help file ---
  // Folder listing: names keep the case they were given; `hidden` marks hidden or system entries.
  std::map<std::string, std::string> names;  // normalised path -> name as given
  std::set<std::string> hidden;
  // Adds the folder and every folder above it.
  void AddFolder(std::string_view path);
  void Hide(std::string_view path) { hidden.insert(Normalise(path)); }
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  // Every shell execute is recorded, with the current folder at that moment.
  struct Shell {
    std::string file, parameters, folder, verb;
    int showCode = 0;
    std::string currentFolder;
  };
  std::vector<Shell> shells;
  std::intptr_t shellResult = 42;
  std::map<std::string, std::intptr_t> shellResultFor;  // by file name as given
  std::intptr_t ShellOpen(const std::string& file, const std::string& parameters,
                          const std::string& folder, const std::string& verb,
                          int showCode) override;

 private:
  void CreateRegPath(RegRoot root, std::string_view path);
  void Name(std::string_view path);
};

}  // namespace kvx::test
