// The one seam between the portable core and the operating system. The core asks for everything
// it needs of the system through this interface, in the system's own terms; paths are Windows
// paths ("C:\x\y") and text is UTF-8, both ways: a name in any script passes the seam whole. The
// real implementation lives in platform/win32; the core's unit tests use an in-memory double.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvx {

// One entry met by a file walk: its full path, and whether it is a folder.
struct WalkEntry {
  const std::string& path;
  bool directory = false;
};
// Called at every entry of a file walk; false stops the walk.
using WalkVisitor = std::function<bool(const WalkEntry&)>;
// A walk below a root that its caller advances an entry at a time, keeping its own stack of the
// folders it is in between calls: long walks can be done a piece at a time.
class FileWalk {
 public:
  virtual ~FileWalk() = default;
  // The next entry, valid until the next call; null once every entry has come.
  virtual const WalkEntry* Next() = 0;
};
// Folders this many levels below the root of a walk are not entered: a loop of links that
// escaped the reparse test, or a pathological tree, cannot run the walk away.
inline constexpr int kWalkDepthLimit = 128;

// Whether a path names its place without the current folder: a drive letter, a colon and a
// separator ("C:\x", "C:/x"), or a UNC path ("\\server\share").
inline bool IsAbsolutePath(std::string_view path) {
  const bool drive = path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  return drive || path.starts_with("\\\\");
}

// Outcome of reading a whole file: a missing file is not a failure for most callers, so it is
// told apart from one that exists but cannot be read.
enum class ReadStatus { Ok, Missing, Failed };

// One entry of a folder listing.
struct FolderEntry {
  std::string name;
  bool directory = false;
  bool hidden = false;  // hidden or system
};

// What tells one state of a file from another without reading it: its size and the time it was
// last written, in the system's own units.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t writeTime = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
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

// Registry roots. LocalMachine32 is the 32-bit view of HKEY_LOCAL_MACHINE, which both builds
// share for the program's own key.
enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, LocalMachine32 };
// One running process as the system's process snapshot lists it.
struct ProcessEntry {
  std::uint32_t id = 0;
  std::string exeFile;  // the file name on the NT family; a full path on older systems
};
// A loaded dynamic library, and an export's address as a generic function pointer that callers
// cast to the export's real type.
using LibraryHandle = void*;
using ExportAddress = void (*)();

class Platform {
 public:
  virtual ~Platform() = default;

  // Files and folders.
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;
  virtual ReadResult ReadWholeFile(const std::string& path) = 0;
  // The file's size and last write time; nothing when there is no such file.
  virtual std::optional<FileStamp> StampOf(const std::string& path) = 0;
  // Writes through a temporary file in the same folder that then replaces the target in one
  // step, so a crash never leaves a half-written file. On failure `error` gets the reason.
  virtual bool WriteWholeFile(const std::string& path, std::string_view data,
                              std::string& error) = 0;
  // Creates one folder level; false when it cannot be created.
  virtual bool CreateFolder(const std::string& path) = 0;
  // The absolute form of a path, against the current folder.
  virtual std::string FullPath(const std::string& path) = 0;
  virtual std::string CurrentFolder() = 0;
  virtual bool SetCurrentFolder(const std::string& folder) = 0;
  // The entries of a folder (c:\x\ or c:\x), all attributes included, in the order the file
  // system gives them, "." and ".." left out. A missing or unreadable folder lists nothing.
  virtual std::vector<FolderEntry> ListFolder(const std::string& folder) = 0;
  // Removes a file; false when it could not be removed.
  virtual bool RemoveFile(const std::string& path) = 0;
  // A walk of every entry below `root` ("C:\"), depth first: each folder's entries in the order
  // the file system gives them, a folder's contents right after the folder itself, files of every
  // attribute included. Names beginning with "." are left out with all below them; folders that
  // cannot be entered, reparse points and folders kWalkDepthLimit levels down are not entered.
  // The current folder is never changed.
  virtual std::unique_ptr<FileWalk> OpenWalk(const std::string& root) = 0;
  // The same walk run to its end, or until the visitor stops it (then false).
  bool WalkFiles(const std::string& root, const WalkVisitor& visit) {
    const std::unique_ptr<FileWalk> walk = OpenWalk(root);
    while (const WalkEntry* entry = walk->Next()) {
      if (!visit(*entry)) return false;
    }
    return true;
  }
  // Whether a drive root ("C:\") is a fixed disk of this computer.
  virtual bool IsFixedDisk(const std::string& root) = 0;
  // Whether a drive ("c:") exists and has a medium. Never raises a system prompt and never waits
  // for a medium to be inserted.
  virtual bool IsDriveReady(const std::string& drive) = 0;

  // Text by the user's locale. Lower-casing maps each character to one character by itself, so
  // the lowered form of a text's first characters is the first characters of its lowered form;
  // the number of bytes may change (the Kelvin sign lowers to "k").
  virtual std::string LowerCase(std::string_view text) = 0;
  // <0, 0, >0 like strcmp, without regard to letter case, by the locale's collation.
  virtual int CompareTextNoCase(std::string_view a, std::string_view b) = 0;
  // The system's ANSI code page, which older files and plug-ins speak: its text as UTF-8, and
  // UTF-8 in it. A character the code page lacks becomes its default character ("?"), and
  // `fits`, when given, says whether every character had a place.
  virtual std::string AnsiToUtf8(std::string_view ansi) = 0;
  virtual std::string Utf8ToAnsi(std::string_view utf8, bool* fits = nullptr) = 0;

  // Registry. `key` is a path below the root, without a leading "\\"; `name` names a value, ""
  // the key's default value. A key that cannot be opened fails the call and has no other effect.
  virtual bool RegKeyExists(RegRoot root, const std::string& key) = 0;
  virtual bool RegValueExists(RegRoot root, const std::string& key, const std::string& name) = 0;
  // The names of the key's subkeys in the registry's order.
  virtual std::optional<std::vector<std::string>> RegSubkeys(RegRoot root,
                                                             const std::string& key) = 0;
  virtual std::optional<std::uint32_t> RegReadDword(RegRoot root, const std::string& key,
                                                    const std::string& name) = 0;
  // A string value; REG_EXPAND_SZ comes back expanded. Nothing when the value is missing or not a
  // string.
  virtual std::optional<std::string> RegReadString(RegRoot root, const std::string& key,
                                                   const std::string& name) = 0;
  // Writes into an existing key, or creates the key (and its parents) first when `create`.
  virtual bool RegWriteString(RegRoot root, const std::string& key, const std::string& name,
                              const std::string& value, bool create) = 0;
  virtual bool RegWriteDword(RegRoot root, const std::string& key, const std::string& name,
                             std::uint32_t value, bool create) = 0;
  virtual bool RegRemoveValue(RegRoot root, const std::string& key, const std::string& name) = 0;
  virtual bool RegRemoveTree(RegRoot root, const std::string& key) = 0;
  // Whether the user may create `key`: creates it, parents included, then deletes every key the
  // probe itself created, so nothing is left behind and nothing older is touched.
  virtual bool RegProbeWritable(RegRoot root, const std::string& key) = 0;

  // Processes and the environment.
  // The full path of the running program file.
  virtual std::string ProgramPath() = 0;
  virtual std::optional<OsVersion> GetOsVersion() = 0;
  // Starts a program with CreateProcess: no application name, the command line as given,
  // `priorityClass` as the creation flags, `folder` as its current folder (none when empty) and a
  // start-up record asking for `showCode`. Both handles are closed at once; nothing waits.
  virtual bool StartProcess(const std::string& commandLine, const std::string& folder,
                            std::uint16_t showCode, std::uint32_t priorityClass) = 0;
  // ShellExecute with the application's hidden window as owner; an empty verb passes none, an
  // empty folder passes none. Returns the platform's result code (above 32 means success).
  virtual std::intptr_t ShellOpen(const std::string& file, const std::string& parameters,
                                  const std::string& folder, const std::string& verb,
                                  int showCode) = 0;
  // Every running process; empty when no snapshot can be taken.
  virtual std::vector<ProcessEntry> ProcessSnapshot() = 0;
  virtual std::uint32_t OwnProcessId() = 0;
  // Ends the process with exit code 0; never our own process. False when it cannot be opened
  // or terminated.
  virtual bool TerminateProcessById(std::uint32_t id) = 0;
  // The process environment as name/value pairs, in the order the system lists them.
  virtual std::vector<std::pair<std::string, std::string>> EnvironmentBlock() = 0;
  // The value of one variable; empty when it is not defined.
  virtual std::string EnvironmentVariable(const std::string& name) = 0;
  // The time now, in seconds since 1 January 1970 (UTC).
  virtual std::int64_t SecondsNow() = 0;

  // Dynamic libraries (plug-ins).
  // Loads the library at an absolute path; its own dependencies come from its folder and the
  // system folders, never from the current folder or PATH. Null on failure.
  virtual LibraryHandle LoadLibraryAt(const std::string& absolutePath) = 0;
  // The address of an export by name, null when the library has none by that name.
  virtual ExportAddress FindExport(LibraryHandle library, const char* name) = 0;
  virtual void FreeLibraryHandle(LibraryHandle library) = 0;

  // The user.
  // A message for the user: the console routes it to a balloon or a message box.
  virtual void ShowMessage(const std::string& text) = 0;
  // Plays a wave file asynchronously, replacing one still playing; false when it cannot be
  // played (no sound device, not a wave file). Never falls back to a default sound.
  virtual bool PlayWaveFile(const std::string& path) = 0;
};

}  // namespace kvx
