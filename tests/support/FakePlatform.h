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
  std::size_t reads = 0;             // whole-file reads, to tell a reread from none
  std::size_t writes = 0;            // whole-file writes that succeeded
  std::vector<std::string> messages;
  std::size_t lowerCalls = 0;         // how often the locale was asked to lower a text
  std::set<std::string> uncreatable;  // normalised folders that cannot be created
  // Libraries by normalised path, each a table of exports; the handle is the table's address.
  struct Library {
    std::map<std::string, ExportAddress> exports;
    int loadCount = 0;  // loads not yet matched by a free
  };
  std::map<std::string, Library> libraries;
  std::vector<std::string> libraryCalls;  // "load <path>", "free <path>"
  std::optional<OsVersion> version = OsVersion{2, 6, 1, 7601, "Service Pack 1"};

  std::set<RegRoot> readOnlyRoots;  // roots where this user may change nothing
  std::string programPath = "C:\\Program Files\\Korvex\\korvex.exe";
  // --- Launching, processes, environment, registry and sound (command core) ---
  // Every start, shell execute and sound is recorded, with the current folder at that moment.
  struct Start {
    std::string commandLine, folder;
    std::uint16_t showCode = 0;
    std::uint32_t priorityClass = 0;
    std::string currentFolder;
  };
  struct Shell {
    std::string file, parameters, folder, verb;
    int showCode = 0;
    std::string currentFolder;
  };
  std::vector<Start> starts;
  std::vector<Shell> shells;
  std::vector<std::string> sounds;
  std::vector<std::uint32_t> terminated;
  bool startSucceeds = true;
  std::intptr_t shellResult = 42;
  std::map<std::string, std::intptr_t> shellResultFor;  // by file name as given
  std::vector<std::pair<std::string, std::string>> environment;
  std::string currentFolder = "C:\\";
  std::vector<ProcessEntry> processes;
  std::uint32_t ownId = 1;
  std::set<std::uint32_t> unkillable;
  std::int64_t now = 1'700'000'000;  // the clock, in seconds since 1970
  // Registry: keys by normalised path with the root folded in, each with its values and its
  // subkeys in order. Value names compare without regard to case, as the registry's do.
  struct Key {
    std::map<std::string, std::string> strings;  // value name as given -> data
    std::map<std::string, std::uint32_t> dwords;
    std::vector<std::string> subkeys;
  };
  std::map<std::string, Key> registry;
  std::set<std::string> unopenableKeys;

  static std::string RegistryPath(RegRoot root, std::string_view key);
  Key& PutKey(RegRoot root, std::string_view key);
  void SetEnv(const std::string& name, const std::string& value);

  static std::string Normalise(std::string_view path);
  bool HasRegKey(RegRoot root, std::string_view path) const {
    return registry.count(RegistryPath(root, path)) != 0;
  }

  // Folder listing: names keep the case they were given; `hidden` marks hidden or system entries;
  // a drive in `notReadyDrives` ("d:") has no medium. A drive exists when something is on it.
  std::map<std::string, std::string> names;  // normalised path -> name as given
  std::set<std::string> hidden;
  std::set<std::string> notReadyDrives;
  // Roots ("c:\") that are fixed disks; files that cannot be removed. A folder in `unreadable`
  // cannot be entered by a walk.
  std::set<std::string> fixedDisks = {"c:\\"};
  std::set<std::string> unremovable;
  std::vector<std::string> walkedRoots;  // every walk, by its root as asked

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
  std::optional<FileStamp> StampOf(const std::string& path) override;
  bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error) override;
  std::string LowerCase(std::string_view text) override;
  int CompareTextNoCase(std::string_view a, std::string_view b) override;
  // The ANSI code page is 1252, as on a Western Windows.
  std::string AnsiToUtf8(std::string_view ansi) override;
  std::string Utf8ToAnsi(std::string_view utf8, bool* fits = nullptr) override;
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
  std::optional<OsVersion> GetOsVersion() override { return version; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  bool StartProcess(const std::string& commandLine, const std::string& folder,
                    std::uint16_t showCode, std::uint32_t priorityClass) override;
  std::intptr_t ShellOpen(const std::string& file, const std::string& parameters,
                          const std::string& folder, const std::string& verb,
                          int showCode) override;
  std::vector<std::pair<std::string, std::string>> EnvironmentBlock() override {
    return environment;
  }
  std::string EnvironmentVariable(const std::string& name) override;
  std::int64_t SecondsNow() override { return now; }
  std::string CurrentFolder() override { return currentFolder; }
  bool SetCurrentFolder(const std::string& folder) override;
  std::vector<ProcessEntry> ProcessSnapshot() override { return processes; }
  std::uint32_t OwnProcessId() override { return ownId; }
  bool TerminateProcessById(std::uint32_t id) override;
  std::optional<std::vector<std::string>> RegSubkeys(RegRoot root, const std::string& key) override;
  std::optional<std::string> RegReadString(RegRoot root, const std::string& key,
                                           const std::string& value) override;
  bool PlayWaveFile(const std::string& path) override;

 private:
  void CreateRegPath(RegRoot root, std::string_view path);
  Key* FindKey(RegRoot root, std::string_view path);
  LibraryHandle LoadLibraryAt(const std::string& absolutePath) override;
  ExportAddress FindExport(LibraryHandle library, const char* name) override;
  void FreeLibraryHandle(LibraryHandle library) override;
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  bool IsDriveReady(const std::string& drive) override;
  bool RemoveFile(const std::string& path) override;
  std::unique_ptr<FileWalk> OpenWalk(const std::string& root) override;
  bool IsFixedDisk(const std::string& root) override;

 private:
  void Name(std::string_view path);
};

}  // namespace kvx::test
