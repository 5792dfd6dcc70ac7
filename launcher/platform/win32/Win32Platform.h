// The real platform over the Win32 API.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/Platform.h"

namespace kvx {

// The system's text for an error code, without the trailing line break.
std::string SystemErrorText(unsigned long code);

class Win32Platform final : public Platform {
 public:
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  ReadResult ReadWholeFile(const std::string& path) override;
  std::optional<FileStamp> StampOf(const std::string& path) override;
  bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error) override;
  bool CreateFolder(const std::string& path) override;
  std::string FullPath(const std::string& path) override;
  std::string CurrentFolder() override;
  bool SetCurrentFolder(const std::string& folder) override;
  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  bool IsDriveReady(const std::string& drive) override;
  bool RemoveFile(const std::string& path) override;
  std::unique_ptr<FileWalk> OpenWalk(const std::string& root) override;
  bool IsFixedDisk(const std::string& root) override;

  std::string LowerCase(std::string_view text) override;
  int CompareTextNoCase(std::string_view a, std::string_view b) override;
  std::string AnsiToUtf8(std::string_view ansi) override;
  std::string Utf8ToAnsi(std::string_view utf8, bool* fits = nullptr) override;

  bool RegKeyExists(RegRoot root, const std::string& key) override;
  bool RegValueExists(RegRoot root, const std::string& key, const std::string& name) override;
  // The optional keeps two outcomes apart: a list with no entries, and no list at all.
  std::optional<std::vector<std::string>> RegSubkeys(RegRoot root, const std::string& key) override;
  // Being optional, the result can tell a stored 0 from no value, so callers must test it before
  // use.
  std::optional<std::uint32_t> RegReadDword(RegRoot root, const std::string& key,
                                            const std::string& name) override;
  std::optional<std::string> RegReadString(RegRoot root, const std::string& key,
                                           const std::string& name) override;
  bool RegWriteString(RegRoot root, const std::string& key, const std::string& name,
                      const std::string& value, bool create) override;
  bool RegWriteDword(RegRoot root, const std::string& key, const std::string& name,
                     std::uint32_t value, bool create) override;
  bool RegRemoveValue(RegRoot root, const std::string& key, const std::string& name) override;
  bool RegRemoveTree(RegRoot root, const std::string& key) override;
  bool RegProbeWritable(RegRoot root, const std::string& key) override;

  std::string ProgramPath() override;
  std::optional<OsVersion> GetOsVersion() override;
  bool StartProcess(const std::string& commandLine, const std::string& folder,
                    std::uint16_t showCode, std::uint32_t priorityClass) override;
  std::intptr_t ShellOpen(const std::string& file, const std::string& parameters,
                          const std::string& folder, const std::string& verb,
                          int showCode) override;
  std::vector<ProcessEntry> ProcessSnapshot() override;
  std::uint32_t OwnProcessId() override;
  bool TerminateProcessById(std::uint32_t id) override;
  std::vector<std::pair<std::string, std::string>> EnvironmentBlock() override;
  std::string EnvironmentVariable(const std::string& name) override;
  std::int64_t SecondsNow() override;

  // PluginHost::Load passes either an absolute path it found or one built from the program folder,
  // and takes a null handle as a failed load.
  LibraryHandle LoadLibraryAt(const std::string& absolutePath) override;
  // The result is untyped: PluginHost casts it to the function type it expects for `name`, so a
  // wrong pairing is not caught by the compiler. It reads null as "not exported".
  ExportAddress FindExport(LibraryHandle library, const char* name) override;
  // Addresses from FindExport are dead after this, which is why PluginHost::UnloadNow clears its
  // stored pointers first.
  void FreeLibraryHandle(LibraryHandle library) override;

  void ShowMessage(const std::string& text) override;
  bool PlayWaveFile(const std::string& path) override;

  // Wired by start-up once the console exists: the owner window of the shell's dialogs, and
  // where messages go (the console's balloon tips). Until then there is no owner, and messages
  // go to a message box.
  void SetOwnerWindow(void* window) { owner_ = window; }
  // Replaces the earlier sink. Whatever the function captures must outlive its use here.
  void SetMessageSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

  // How often a save found its target held by another program and tried again; read from any
  // thread.
  std::uint32_t HeldTargetRetries() const { return heldTargetRetries_.load(); }

 private:
  // Atomic because readers may be on another thread than the save that counts.
  std::atomic<std::uint32_t> heldTargetRetries_{0};
  // Empty until SetMessageSink is called; calling an empty std::function throws, so it has to be
  // tested first.
  std::function<void(const std::string&)> sink_;
  // Held as void* so that this header does not need windows.h. The window is not owned here.
  void* owner_ = nullptr;
};

}  // namespace kvx
