// The one seam between the portable core and the operating system. The core asks for everything
// it needs of the system through this interface, in the system's own terms; paths are Windows
// paths ("C:\x\y") and text is 8-bit text in the ANSI code page. The real implementation lives in
// platform/win32; the core's unit tests use an in-memory double.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

// Outcome of reading a whole file: a missing file is not a failure for most callers, so it is
// told apart from one that exists but cannot be read.
enum class ReadStatus { Ok, Missing, Failed };

// One entry of a folder listing.
struct FolderEntry {
  std::string name;
  bool directory = false;
  bool hidden = false;  // hidden or system
};

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string data;   // the bytes, when Ok
  std::string error;  // the system's reason, when Failed
};

// What GetVersionEx reports; the version text is built from it by the core.
struct OsVersion {
  std::uint32_t platformId = 0;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  std::string servicePack;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Files and folders.
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
  virtual ReadResult ReadWholeFile(const std::string& path) = 0;
  // Writes through a temporary file in the same folder that then replaces the target in one
  // step, so a crash never leaves a half-written file. On failure `error` gets the reason.
  virtual bool WriteWholeFile(const std::string& path, std::string_view data,
                              std::string& error) = 0;

  // Text by the user's locale.
  virtual std::string LowerCase(std::string_view text) = 0;
  // <0, 0, >0 like strcmp, without regard to letter case, by the locale's collation.
  virtual int CompareTextNoCase(std::string_view a, std::string_view b) = 0;

  // System.
  virtual std::optional<OsVersion> GetOsVersion() = 0;
  // A message for the user: the console routes it to a balloon or a message box.
  virtual void ShowMessage(const std::string& text) = 0;

  // Folder listing and drive checks (EasyType's folder completion).
  // The entries of a folder (c:\x\ or c:\x), all attributes included, in the order the
  // file system gives them, "." and ".." left out. A missing or unreadable folder lists nothing.
  virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
  // Whether a drive ("c:") exists and has a medium. Never raises a system prompt and never waits
  // for a medium to be inserted.
  virtual bool IsDriveReady(const std::string& drive) = 0;
};

}  // namespace kvx
