#include "Win32Platform.h"

#include <windows.h>

// These need windows.h first.
#include <mmsystem.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "ProgramVersion.h"
#include "platform/win32/SystemFunctions.h"
#include "platform/win32/ThemedControls.h"

namespace kvx {
namespace {

struct HandleCloser {
  void operator()(HANDLE h) const noexcept { CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

constexpr char kFolderNotFile[] = "it is a folder, not a file";

bool IsFolder(const std::string& path) {
  const DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

UniqueHandle OpenForRead(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// Whether the file's bytes are `data`, read a piece at a time: a second whole copy of a large
// file, only to compare it, would raise the program's peak memory by its size at every exit.
bool FileHolds(const std::string& path, std::string_view data) {
  UniqueHandle file = OpenForRead(path);
  if (!file) return false;
  constexpr DWORD kPiece = 64 * 1024;
  const auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), piece.get(), kPiece, &got, nullptr)) return false;
    if (got == 0) return data.empty();
    if (got > data.size() || std::memcmp(piece.get(), data.data(), got) != 0) return false;
    data.remove_prefix(got);
  }
}

struct KeyCloser {
  void operator()(HKEY k) const noexcept { RegCloseKey(k); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

HKEY RootKey(RegRoot root) {
  switch (root) {
    case RegRoot::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RegRoot::CurrentUser:
      return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine:
    case RegRoot::LocalMachine32:
      break;
  }
  return HKEY_LOCAL_MACHINE;
}

REGSAM View(RegRoot root) {
  return root == RegRoot::LocalMachine32 ? KEY_WOW64_32KEY : 0;
}

UniqueKey OpenKey(RegRoot root, const std::string& path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, access | View(root), &key) != ERROR_SUCCESS) {
    return nullptr;
  }
  return UniqueKey(key);
}

UniqueKey CreateKey(RegRoot root, const std::string& path, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(RootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE | View(root), nullptr, &key,
                      disposition) != ERROR_SUCCESS) {
    return nullptr;
  }
  return UniqueKey(key);
}

UniqueKey KeyForWrite(RegRoot root, const std::string& path, bool create) {
  return create ? CreateKey(root, path) : OpenKey(root, path, KEY_READ | KEY_WRITE);
}

}  // namespace

std::string SystemErrorText(unsigned long code) {
  char* buffer = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = n ? std::string(buffer, n) : "system error " + std::to_string(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

bool Win32Platform::FileExists(const std::string& path) {
  const DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Platform::DirectoryExists(const std::string& path) {
  const DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

ReadResult Win32Platform::ReadWholeFile(const std::string& path) {
  ReadResult result;
  UniqueHandle file = OpenForRead(path);
  if (!file) {
    const DWORD err = GetLastError();
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) {
      result.status = ReadStatus::Missing;
    } else {
      result.status = ReadStatus::Failed;
      // The system says only "access denied" of a folder.
      result.error = IsFolder(path) ? kFolderNotFile : SystemErrorText(err);
    }
    return result;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) {
    result.status = ReadStatus::Failed;
    result.error =
        size.QuadPart > 0x7FFFFFFF ? "the file is too large" : SystemErrorText(GetLastError());
    return result;
  }
  result.data.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD total = 0;
  while (total < result.data.size()) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), result.data.data() + total,
                    static_cast<DWORD>(result.data.size()) - total, &got, nullptr)) {
      result.status = ReadStatus::Failed;
      result.error = SystemErrorText(GetLastError());
      result.data.clear();
      return result;
    }
    if (got == 0) break;  // the file shrank while we read it
    total += got;
  }
  result.data.resize(total);
  result.status = ReadStatus::Ok;
  return result;
}

std::optional<FileStamp> Win32Platform::StampOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return FileStamp{(static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
                   (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                       data.ftLastWriteTime.dwLowDateTime};
}

bool Win32Platform::WriteWholeFile(const std::string& path, std::string_view data,
                                   std::string& error) {
  // Replacing by rename would get past a read-only target (Wine allows it): refuse as a direct
  // write would.
  WIN32_FILE_ATTRIBUTE_DATA target;
  const bool exists = GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &target) != 0;
  if (exists && (target.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    error = (target.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                ? kFolderNotFile
                : SystemErrorText(ERROR_ACCESS_DENIED);
    return false;
  }
  // A file that already holds exactly these bytes stays as it is: the flush below waits for the
  // disk (tens of milliseconds each), and at exit most files are saved unchanged.
  if (exists && target.nFileSizeHigh == 0 && target.nFileSizeLow == data.size() &&
      FileHolds(path, data)) {
    return true;
  }
  // The temporary file sits in the target's folder so the final move is a rename on one volume.
  const std::string temp = path + ".kvx~" + std::to_string(GetCurrentProcessId());
  {
    HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      error = SystemErrorText(GetLastError());
      return false;
    }
    UniqueHandle out(h);
    DWORD written = 0;
    const bool ok =
        (data.empty() ||
         (::WriteFile(out.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
          written == data.size())) &&
        FlushFileBuffers(out.get());
    if (!ok) {
      error = SystemErrorText(GetLastError());
      out.reset();
      DeleteFileA(temp.c_str());
      return false;
    }
  }
  // A program that holds the target open for a moment (a virus scanner, an indexer, a backup)
  // makes the replace fail with a sharing error; giving up at once would lose the save, so it is
  // tried again for about a second. A read-only target was refused above.
  constexpr DWORD kRetryDelaysMs[] = {10, 20, 40, 80, 160, 320, 400};
  for (std::size_t attempt = 0;; ++attempt) {
    if (MoveFileExA(temp.c_str(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD code = GetLastError();
    const bool held = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
                      code == ERROR_LOCK_VIOLATION;
    if (!held || attempt == std::size(kRetryDelaysMs)) {
      error = SystemErrorText(code);
      DeleteFileA(temp.c_str());
      return false;
    }
    ++heldTargetRetries_;
    Sleep(kRetryDelaysMs[attempt]);
  }
}

std::string Win32Platform::LowerCase(std::string_view text) {
  std::string s(text);
  if (!s.empty()) CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

int Win32Platform::CompareTextNoCase(std::string_view a, std::string_view b) {
  const int r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                               static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  return r == 0 ? 0 : r - CSTR_EQUAL;
}

bool Win32Platform::RegKeyExists(RegRoot root, const std::string& keyPath) {
  return OpenKey(root, keyPath, KEY_READ) != nullptr;
}

bool Win32Platform::RegValueExists(RegRoot root, const std::string& keyPath,
                                   const std::string& name) {
  const UniqueKey key = OpenKey(root, keyPath, KEY_READ);
  return key && RegQueryValueExA(key.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                    ERROR_SUCCESS;
}

std::optional<std::uint32_t> Win32Platform::RegReadDword(RegRoot root, const std::string& keyPath,
                                                         const std::string& name) {
  const UniqueKey key = OpenKey(root, keyPath, KEY_READ);
  if (!key) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof(value);
  if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                       &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value)) {
    return std::nullopt;
  }
  return value;
}

bool Win32Platform::RegWriteString(RegRoot root, const std::string& keyPath,
                                   const std::string& name, const std::string& value, bool create) {
  const UniqueKey key = KeyForWrite(root, keyPath, create);
  return key && RegSetValueExA(key.get(), name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool Win32Platform::RegWriteDword(RegRoot root, const std::string& keyPath, const std::string& name,
                                  std::uint32_t value, bool create) {
  const UniqueKey key = KeyForWrite(root, keyPath, create);
  const DWORD v = value;
  return key && RegSetValueExA(key.get(), name.c_str(), 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&v), sizeof(v)) == ERROR_SUCCESS;
}

bool Win32Platform::RegRemoveValue(RegRoot root, const std::string& keyPath,
                                   const std::string& name) {
  const UniqueKey key = OpenKey(root, keyPath, KEY_READ | KEY_WRITE);
  return key && RegDeleteValueA(key.get(), name.c_str()) == ERROR_SUCCESS;
}

bool Win32Platform::RegRemoveTree(RegRoot root, const std::string& keyPath) {
  const auto sep = keyPath.find_last_of('\\');
  const std::string parentPath = sep == std::string::npos ? std::string() : keyPath.substr(0, sep);
  const std::string leaf = sep == std::string::npos ? keyPath : keyPath.substr(sep + 1);
  const UniqueKey parent = OpenKey(root, parentPath, KEY_READ | KEY_WRITE | DELETE);
  if (!parent) return false;
  {
    // Empty the key first: RegDeleteKeyEx removes only keys without subkeys.
    const UniqueKey key = OpenKey(root, keyPath, KEY_READ | KEY_WRITE | DELETE);
    if (!key) return false;
    if (EmptyRegistryKey(key.get(), View(root)) != ERROR_SUCCESS) return false;
  }
  return RemoveRegistryKey(parent.get(), leaf.c_str(), View(root)) == ERROR_SUCCESS;
}

bool Win32Platform::RegProbeWritable(RegRoot root, const std::string& keyPath) {
  // Create level by level so we know which keys did not exist before; those, and only those,
  // are removed again, deepest first.
  std::vector<std::string> created;
  bool ok = true;
  std::size_t pos = 0;
  while (ok) {
    const std::size_t sep = keyPath.find('\\', pos);
    const std::string level = keyPath.substr(0, sep);
    DWORD disposition = 0;
    ok = CreateKey(root, level, &disposition) != nullptr;
    if (ok && disposition == REG_CREATED_NEW_KEY) created.push_back(level);
    if (sep == std::string::npos) break;
    pos = sep + 1;
  }
  for (auto it = created.rbegin(); it != created.rend(); ++it) {
    RemoveRegistryKey(RootKey(root), it->c_str(), View(root));
  }
  return ok;
}

std::string Win32Platform::ProgramPath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool Win32Platform::CreateFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

std::string Win32Platform::FullPath(const std::string& path) {
  if (path.empty()) return path;
  DWORD n = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::string full(n, '\0');
  n = GetFullPathNameA(path.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return path;
  full.resize(n);
  return full;
}

std::optional<OsVersion> Win32Platform::GetOsVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&info)) return std::nullopt;
#pragma GCC diagnostic pop
  return OsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                   info.szCSDVersion};
}

void Win32Platform::ShowMessage(const std::string& text) {
  if (sink_) {
    sink_(text);
    return;
  }
  const ThemedControls themed;
  MessageBoxA(nullptr, text.c_str(), KVX_PROGRAM_NAME,
              MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

LibraryHandle Win32Platform::LoadLibraryAt(const std::string& absolutePath) {
  // The search flags require a fully qualified path: a relative one fails rather than being
  // looked up along the search order. No "cannot find" dialog for a missing dependency.
  if (!IsAbsolutePath(absolutePath)) return nullptr;
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryBesideItsDependencies(absolutePath.c_str());
  SetErrorMode(oldMode);
  return module;
}

ExportAddress Win32Platform::FindExport(LibraryHandle library, const char* name) {
  if (!library) return nullptr;
  return reinterpret_cast<ExportAddress>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void Win32Platform::FreeLibraryHandle(LibraryHandle library) {
  if (library) FreeLibrary(static_cast<HMODULE>(library));
}

bool Win32Platform::StartProcess(const std::string& commandLine, const std::string& folder,
                                 std::uint16_t showCode, std::uint32_t priorityClass) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCode;
  PROCESS_INFORMATION info{};
  // CreateProcess may write into the command line.
  std::string line = commandLine;
  // Started suspended so the class is in force before the program's first instruction: some
  // systems (Wine) ignore a priority class given among the creation flags.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE,
                      priorityClass | CREATE_SUSPENDED, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    return false;
  }
  if (GetPriorityClass(info.hProcess) != priorityClass) {
    SetPriorityClass(info.hProcess, priorityClass);
  }
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

std::intptr_t Win32Platform::ShellOpen(const std::string& file, const std::string& parameters,
                                       const std::string& folder, const std::string& verb,
                                       int showCode) {
  const HINSTANCE result =
      ShellExecuteA(static_cast<HWND>(owner_), verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                    parameters.empty() ? nullptr : parameters.c_str(),
                    folder.empty() ? nullptr : folder.c_str(), showCode);
  return reinterpret_cast<std::intptr_t>(result);
}

std::vector<std::pair<std::string, std::string>> Win32Platform::EnvironmentBlock() {
  std::vector<std::pair<std::string, std::string>> block;
  char* strings = GetEnvironmentStringsA();
  if (!strings) return block;
  for (const char* p = strings; *p; p += std::strlen(p) + 1) {
    const std::string entry(p);
    // A leading "=" belongs to the name ("=C:=C:\x"): look for the separator after it.
    const std::size_t eq = entry.find('=', 1);
    if (eq == std::string::npos) continue;
    block.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  FreeEnvironmentStringsA(strings);
  return block;
}

std::string Win32Platform::EnvironmentVariable(const std::string& name) {
  std::string value(256, '\0');
  for (;;) {
    const DWORD n =
        GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) return std::string();
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.resize(n);  // n counts the terminator when the buffer was too small
  }
}

std::int64_t Win32Platform::SecondsNow() {
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  // File times count 100 ns steps from 1601; 1970 came 11,644,473,600 seconds later.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10'000'000) - 11'644'473'600LL;
}

std::string Win32Platform::CurrentFolder() {
  const DWORD n = GetCurrentDirectoryA(0, nullptr);
  if (n == 0) return std::string();
  std::string folder(n, '\0');
  const DWORD got = GetCurrentDirectoryA(n, folder.data());
  folder.resize(got < n ? got : 0);
  return folder;
}

bool Win32Platform::SetCurrentFolder(const std::string& folder) {
  return !folder.empty() && SetCurrentDirectoryA(folder.c_str());
}

std::vector<ProcessEntry> Win32Platform::ProcessSnapshot() {
  std::vector<ProcessEntry> processes;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return processes;
  UniqueHandle hold(snapshot);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL ok = Process32First(snapshot, &entry); ok; ok = Process32Next(snapshot, &entry)) {
    processes.push_back({entry.th32ProcessID, entry.szExeFile});
  }
  return processes;
}

std::uint32_t Win32Platform::OwnProcessId() {
  return GetCurrentProcessId();
}

bool Win32Platform::TerminateProcessById(std::uint32_t id) {
  if (id == GetCurrentProcessId()) return false;
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id);
  if (!process) return false;
  UniqueHandle hold(process);
  return TerminateProcess(process, 0) != 0;
}

std::optional<std::vector<std::string>> Win32Platform::RegSubkeys(RegRoot root,
                                                                  const std::string& key) {
  UniqueKey k = OpenKey(root, key, KEY_READ);
  if (!k) return std::nullopt;
  std::vector<std::string> names;
  char name[256];  // a key name is at most 255 characters
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof(name);
    const LONG r = RegEnumKeyExA(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS) continue;
    names.emplace_back(name, length);
  }
  return names;
}

std::optional<std::string> Win32Platform::RegReadString(RegRoot root, const std::string& key,
                                                        const std::string& name) {
  UniqueKey k = OpenKey(root, key, KEY_READ);
  if (!k) return std::nullopt;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || size > 64 * 1024) {
    return std::nullopt;
  }
  std::string data(size, '\0');
  if (size > 0 && RegQueryValueExA(k.get(), name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The stored bytes need not end in a terminator, nor stop at the first one.
  data.resize(std::min<std::size_t>(size, data.size()));
  data.resize(std::strlen(data.c_str()));
  if (type == REG_EXPAND_SZ && !data.empty()) {
    const DWORD n = ExpandEnvironmentStringsA(data.c_str(), nullptr, 0);
    if (n == 0) return std::nullopt;
    std::string expanded(n, '\0');
    const DWORD got = ExpandEnvironmentStringsA(data.c_str(), expanded.data(), n);
    if (got == 0 || got > n) return std::nullopt;
    expanded.resize(std::strlen(expanded.c_str()));
    return expanded;
  }
  return data;
}

bool Win32Platform::PlayWaveFile(const std::string& path) {
  return PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT) != 0;
}

namespace {

// Start-up switches critical-error prompts off for the process; the thread's own mode keeps a
// caller that runs before that (a tool, a test) from ever seeing a "drive not ready" box too.
class NoDrivePrompts {
 public:
  NoDrivePrompts() noexcept {
    SetErrorModeOfThread(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_);
  }
  ~NoDrivePrompts() { SetErrorModeOfThread(old_, nullptr); }
  NoDrivePrompts(const NoDrivePrompts&) = delete;
  NoDrivePrompts& operator=(const NoDrivePrompts&) = delete;

 private:
  DWORD old_ = 0;
};

}  // namespace

std::vector<FolderEntry> Win32Platform::ListFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  if (folder.empty()) return entries;
  std::string pattern = folder;
  if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  NoDrivePrompts quiet;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::string_view name = data.cFileName;
    if (name == "." || name == "..") continue;
    entries.push_back(
        {std::string(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
         (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0});
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return entries;
}

bool Win32Platform::IsDriveReady(const std::string& drive) {
  if (drive.size() != 2 || drive[1] != ':') return false;
  const std::string root = drive + "\\";
  if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return false;
  // An empty floppy or CD drive answers a root listing with ERROR_NOT_READY at once when
  // critical-error prompts are off; any other answer means the drive can be listed.
  NoDrivePrompts quiet;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((root + "*.*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    FindClose(find);
    return true;
  }
  return GetLastError() != ERROR_NOT_READY;
}

bool Win32Platform::RemoveFile(const std::string& path) {
  return DeleteFileA(path.c_str()) != 0;
}

bool Win32Platform::IsFixedDisk(const std::string& root) {
  return GetDriveTypeA(root.c_str()) == DRIVE_FIXED;
}

namespace {

// One open search per level, so each folder's contents follow it at once without recursion;
// the depth limit bounds the handles held. Absolute "folder\*" patterns: the current folder
// stays where it is.
class Win32FileWalk final : public FileWalk {
 public:
  explicit Win32FileWalk(const std::string& root) : path_(root) {
    if (path_.empty()) return;
    if (path_.back() != '\\') path_ += '\\';
    NoDrivePrompts quiet;
    Enter();
  }
  ~Win32FileWalk() override {
    for (const Level& level : levels_) FindClose(level.find);
  }
  Win32FileWalk(const Win32FileWalk&) = delete;
  Win32FileWalk& operator=(const Win32FileWalk&) = delete;

  const WalkEntry* Next() override {
    // The thread's error mode is the program's again between calls.
    NoDrivePrompts quiet;
    if (enterLast_) {
      // The folder given out last is gone into before the entry after it.
      enterLast_ = false;
      path_ += '\\';
      Enter();
    }
    while (!levels_.empty()) {
      if (!pending_ && !FindNextFileA(levels_.back().find, &data_)) {
        FindClose(levels_.back().find);
        levels_.pop_back();
        continue;
      }
      pending_ = false;
      if (data_.cFileName[0] == '.') continue;
      path_.resize(levels_.back().folderLength);
      path_ += data_.cFileName;
      const bool directory = (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      enterLast_ = directory && !(data_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                   levels_.size() < static_cast<std::size_t>(kWalkDepthLimit);
      entry_.emplace(WalkEntry{path_, directory});
      return &*entry_;
    }
    return nullptr;
  }

 private:
  struct Level {
    HANDLE find;
    std::size_t folderLength;  // of `path_`, up to and including the folder's backslash
  };

  // `path_` ends with the folder's backslash.
  void Enter() {
    path_ += '*';
    HANDLE find = FindFirstEntry(path_, &data_);
    path_.pop_back();
    if (find == INVALID_HANDLE_VALUE) return;
    levels_.push_back({find, path_.size()});
    pending_ = true;
  }

  std::string path_;
  std::vector<Level> levels_;
  WIN32_FIND_DATAA data_{};
  bool pending_ = false;    // `data_` holds an entry not yet looked at
  bool enterLast_ = false;  // the entry given out last is a folder to go into
  std::optional<WalkEntry> entry_;
};

}  // namespace

std::unique_ptr<FileWalk> Win32Platform::OpenWalk(const std::string& root) {
  return std::make_unique<Win32FileWalk>(root);
}

}  // namespace kvx
