// The real platform over the Win32 API.
#pragma once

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
  bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error) override;

  std::string LowerCase(std::string_view text) override;
  int CompareTextNoCase(std::string_view a, std::string_view b) override;

  std::optional<OsVersion> GetOsVersion() override;
  void ShowMessage(const std::string& text) override;

  std::vector<FolderEntry> ListFolder(const std::string& folder) override;
  bool IsDriveReady(const std::string& drive) override;

  // The console routes messages to its balloon tips; until then they go to a message box.
  void SetMessageSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::function<void(const std::string&)> sink_;
};

}  // namespace kvx
