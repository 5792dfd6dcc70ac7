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
#include "platform/win32/WideText.h"

namespace kvx {
namespace {

// Lets unique_ptr own a kernel handle. It skips the deleter only for null, so INVALID_HANDLE_VALUE
// has to be filtered out before a UniqueHandle is made.
struct HandleCloser {
  void operator()(HANDLE h) const noexcept { CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

constexpr char kFolderNotFile[] = "it is a folder, not a file";

DWORD AttributesOf(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str());
}

bool IsFolder(const std::string& path) {
  const DWORD attr = AttributesOf(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

UniqueHandle OpenForRead(const std::string& path) {
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

// Whether the file's bytes are `data`, read a piece at a time: a second whole copy of a large
// file, only to compare it, would raise the program's peak memory by its size at every exit.
bool FileHolds(const std::string& path, std::string_view data) {
  // `data` shrinks from the front as pieces match, so it is what the file still has to supply.
  // With 150000 equal bytes the pieces are 65536, 65536 and 18928, then a read of 0 bytes finds
  // `data` empty and answers true. A shorter file ends with `data` left over; a longer one returns
  // more than is left. Both give false, as does a file that can't be opened or read.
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

// RegCloseKey, not CloseHandle, has to release registry keys, hence a second deleter and pointer
// type.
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
    // Both machine roots share one predefined key; what tells them apart is the access flag that
    // View adds.
    case RegRoot::LocalMachine:
    case RegRoot::LocalMachine32:
      break;
  }
  return HKEY_LOCAL_MACHINE;
}

// Registry view flag for a root. It must go into each open, create and delete of the same key:
// without it a 64-bit system could answer from the other view, and a key made in one would be
// looked for in the other.
REGSAM View(RegRoot root) {
  return root == RegRoot::LocalMachine32 ? KEY_WOW64_32KEY : 0;
}

UniqueKey OpenKey(RegRoot root, const std::string& path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(RootKey(root), Wide(path).c_str(), 0, access | View(root), &key) !=
      ERROR_SUCCESS) {
    return nullptr;
  }
  return UniqueKey(key);
}

UniqueKey CreateKey(RegRoot root, const std::string& path, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(RootKey(root), Wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_READ | KEY_WRITE | View(root), nullptr, &key,
                      disposition) != ERROR_SUCCESS) {
    return nullptr;
  }
  return UniqueKey(key);
}

// With `create` false a missing key makes the write fail instead of appearing.
UniqueKey KeyForWrite(RegRoot root, const std::string& path, bool create) {
  return create ? CreateKey(root, path) : OpenKey(root, path, KEY_READ | KEY_WRITE);
}

}  // namespace

std::string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text =
      n ? Utf8(std::wstring_view(buffer, n)) : "system error " + std::to_string(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

bool Win32Platform::FileExists(const std::string& path) {
  const DWORD attr = AttributesOf(path);
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Platform::DirectoryExists(const std::string& path) {
  const DWORD attr = AttributesOf(path);
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads a file into memory and tells a missing file from one that exists but can't be read, so a
// caller can treat the first as normal. A failure carries an error text; a missing file does not.
ReadResult Win32Platform::ReadWholeFile(const std::string& path) {
  ReadResult result;
  UniqueHandle file = OpenForRead(path);
  if (!file) {
    // Saved at once, because IsFolder below makes a system call that may overwrite the last error.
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
    // `size` starts at zero, so a failed size query takes the second branch and reports the
    // system's error. The limit is 2147483647 bytes, which keeps the casts to DWORD below in
    // range.
    result.error =
        size.QuadPart > 0x7FFFFFFF ? "the file is too large" : SystemErrorText(GetLastError());
    return result;
  }
  result.data.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD total = 0;
  // ReadFile may return fewer bytes than asked for, so it is called until the expected size is
  // reached. Bytes added after the size was taken are not read.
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
  // Cuts off the zero bytes left from the first resize if the file ended early.
  result.data.resize(total);
  result.status = ReadStatus::Ok;
  return result;
}

std::optional<FileStamp> Win32Platform::StampOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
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
  const std::wstring widePath = Wide(path);
  const bool exists = GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &target) != 0;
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
  const std::wstring temp = widePath + L".kvx~" + std::to_wstring(GetCurrentProcessId());
  {
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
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
      DeleteFileW(temp.c_str());
      return false;
    }
  }
  // A program that holds the target open for a moment (a virus scanner, an indexer, a backup)
  // makes the replace fail with a sharing error; giving up at once would lose the save, so it is
  // tried again for about a second. A read-only target was refused above.
  constexpr DWORD kRetryDelaysMs[] = {10, 20, 40, 80, 160, 320, 400};
  for (std::size_t attempt = 0;; ++attempt) {
    if (MoveFileExW(temp.c_str(), widePath.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD code = GetLastError();
    const bool held = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
                      code == ERROR_LOCK_VIOLATION;
    if (!held || attempt == std::size(kRetryDelaysMs)) {
      error = SystemErrorText(code);
      DeleteFileW(temp.c_str());
      return false;
    }
    ++heldTargetRetries_;
    Sleep(kRetryDelaysMs[attempt]);
  }
}

std::string Win32Platform::LowerCase(std::string_view text) {
  // The locale knows no more of ASCII than A to Z: the common case needs no wide copy.
  if (IsAsciiText(text)) {
    std::string s(text);
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
  }
  // CharLowerBuff maps each UTF-16 unit by itself, a surrogate to itself: one character to one.
  std::wstring wide = Wide(text);
  CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return Utf8(wide);
}

int Win32Platform::CompareTextNoCase(std::string_view a, std::string_view b) {
  const std::wstring wa = Wide(a), wb = Wide(b);
  const int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.data(),
                               static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()));
  return r == 0 ? 0 : r - CSTR_EQUAL;
}

std::string Win32Platform::AnsiToUtf8(std::string_view ansi) {
  // A system whose ANSI code page is UTF-8 (a choice of later Windows) needs no conversion.
  if (ansi.empty() || GetACP() == CP_UTF8) return std::string(ansi);
  const int n =
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (n <= 0) return std::string();
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return Utf8(wide);
}

std::string Win32Platform::Utf8ToAnsi(std::string_view utf8, bool* fits) {
  if (fits) *fits = true;
  if (utf8.empty()) return std::string();
  if (GetACP() == CP_UTF8) return ValidUtf8(utf8);
  const std::wstring wide = Wide(utf8);
  // No best fit: "é" must not quietly become "e" in a name, it must be seen not to fit.
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                    static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) {
    if (fits) *fits = false;
    return std::string();
  }
  std::string ansi(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      ansi.data(), n, nullptr, &usedDefault);
  if (fits) *fits = !usedDefault;
  return ansi;
}

bool Win32Platform::RegKeyExists(RegRoot root, const std::string& keyPath) {
  return OpenKey(root, keyPath, KEY_READ) != nullptr;
}

bool Win32Platform::RegValueExists(RegRoot root, const std::string& keyPath,
                                   const std::string& name) {
  const UniqueKey key = OpenKey(root, keyPath, KEY_READ);
  return key && RegQueryValueExW(key.get(), Wide(name).c_str(), nullptr, nullptr, nullptr,
                                 nullptr) == ERROR_SUCCESS;
}

std::optional<std::uint32_t> Win32Platform::RegReadDword(RegRoot root, const std::string& keyPath,
                                                         const std::string& name) {
  const UniqueKey key = OpenKey(root, keyPath, KEY_READ);
  if (!key) return std::nullopt;
  DWORD type = 0, value = 0, size = sizeof(value);
  if (RegQueryValueExW(key.get(), Wide(name).c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value)) {
    return std::nullopt;
  }
  return value;
}

bool Win32Platform::RegWriteString(RegRoot root, const std::string& keyPath,
                                   const std::string& name, const std::string& value, bool create) {
  const UniqueKey key = KeyForWrite(root, keyPath, create);
  const std::wstring wideName = Wide(name), wideValue = Wide(value);
  return key && RegSetValueExW(key.get(), name.empty() ? nullptr : wideName.c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(wideValue.c_str()),
                               static_cast<DWORD>((wideValue.size() + 1) * sizeof(wchar_t))) ==
                    ERROR_SUCCESS;
}

bool Win32Platform::RegWriteDword(RegRoot root, const std::string& keyPath, const std::string& name,
                                  std::uint32_t value, bool create) {
  const UniqueKey key = KeyForWrite(root, keyPath, create);
  const DWORD v = value;
  return key && RegSetValueExW(key.get(), Wide(name).c_str(), 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&v), sizeof(v)) == ERROR_SUCCESS;
}

bool Win32Platform::RegRemoveValue(RegRoot root, const std::string& keyPath,
                                   const std::string& name) {
  const UniqueKey key = OpenKey(root, keyPath, KEY_READ | KEY_WRITE);
  return key && RegDeleteValueW(key.get(), Wide(name).c_str()) == ERROR_SUCCESS;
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
  return RemoveRegistryKey(parent.get(), Wide(leaf).c_str(), View(root)) == ERROR_SUCCESS;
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
    RemoveRegistryKey(RootKey(root), Wide(*it).c_str(), View(root));
  }
  return ok;
}

std::string Win32Platform::ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return Utf8(path);
    }
    path.resize(path.size() * 2);
  }
}

bool Win32Platform::CreateFolder(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
}

std::string Win32Platform::FullPath(const std::string& path) {
  if (path.empty()) return path;
  const std::wstring wide = Wide(path);
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (n == 0 || n >= full.size()) return path;
  full.resize(n);
  return Utf8(full);
}

std::optional<OsVersion> Win32Platform::GetOsVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&info)) return std::nullopt;
#pragma GCC diagnostic pop
  return OsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                   Utf8(info.szCSDVersion)};
}

void Win32Platform::ShowMessage(const std::string& text) {
  if (sink_) {
    sink_(text);
    return;
  }
  const ThemedControls themed;
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(KVX_PROGRAM_NAME).c_str(),
              MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

LibraryHandle Win32Platform::LoadLibraryAt(const std::string& absolutePath) {
  // The search flags require a fully qualified path: a relative one fails rather than being
  // looked up along the search order. No "cannot find" dialog for a missing dependency.
  if (!IsAbsolutePath(absolutePath)) return nullptr;
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryBesideItsDependencies(Wide(absolutePath).c_str());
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
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCode;
  PROCESS_INFORMATION info{};
  // CreateProcessW may write into the command line.
  std::wstring line = Wide(commandLine);
  const std::wstring wideFolder = Wide(folder);
  // Started suspended so the class is in force before the program's first instruction: some
  // systems (Wine) ignore a priority class given among the creation flags.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                      priorityClass | CREATE_SUSPENDED, nullptr,
                      folder.empty() ? nullptr : wideFolder.c_str(), &startup, &info)) {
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
  const std::wstring wideVerb = Wide(verb), wideFile = Wide(file),
                     wideParameters = Wide(parameters), wideFolder = Wide(folder);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // Errors come back as the result code, without a box of the shell's own, as ShellExecute
  // reports them.
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = static_cast<HWND>(owner_);
  info.lpVerb = verb.empty() ? nullptr : wideVerb.c_str();
  info.lpFile = wideFile.c_str();
  info.lpParameters = parameters.empty() ? nullptr : wideParameters.c_str();
  info.lpDirectory = folder.empty() ? nullptr : wideFolder.c_str();
  info.nShow = showCode;
  if (!ShellExecuteExW(&info) && reinterpret_cast<std::intptr_t>(info.hInstApp) > 32) {
    // A failure the shell gave no code for.
    return SE_ERR_NOASSOC;
  }
  return reinterpret_cast<std::intptr_t>(info.hInstApp);
}

std::vector<std::pair<std::string, std::string>> Win32Platform::EnvironmentBlock() {
  std::vector<std::pair<std::string, std::string>> block;
  wchar_t* strings = GetEnvironmentStringsW();
  if (!strings) return block;
  for (const wchar_t* p = strings; *p; p += std::wcslen(p) + 1) {
    const std::string entry = Utf8(p);
    // A leading "=" belongs to the name ("=C:=C:\x"): look for the separator after it.
    const std::size_t eq = entry.find('=', 1);
    if (eq == std::string::npos) continue;
    block.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  FreeEnvironmentStringsW(strings);
  return block;
}

std::string Win32Platform::EnvironmentVariable(const std::string& name) {
  const std::wstring wideName = Wide(name);
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD n =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) return std::string();
    if (n < value.size()) {
      value.resize(n);
      return Utf8(value);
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
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return std::string();
  std::wstring folder(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, folder.data());
  folder.resize(got < n ? got : 0);
  return Utf8(folder);
}

bool Win32Platform::SetCurrentFolder(const std::string& folder) {
  return !folder.empty() && SetCurrentDirectoryW(Wide(folder).c_str());
}

std::vector<ProcessEntry> Win32Platform::ProcessSnapshot() {
  std::vector<ProcessEntry> processes;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return processes;
  UniqueHandle hold(snapshot);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL ok = Process32FirstW(snapshot, &entry); ok; ok = Process32NextW(snapshot, &entry)) {
    processes.push_back({entry.th32ProcessID, Utf8(entry.szExeFile)});
  }
  return processes;
}

std::uint32_t Win32Platform::OwnProcessId() {
  return GetCurrentProcessId();
}

// Ends a process at once, with exit code 0 and without letting it clean up. The program's own id
// is refused.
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
  wchar_t name[256];  // a key name is at most 255 characters
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    const LONG r = RegEnumKeyExW(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS) continue;
    names.push_back(Utf8(std::wstring_view(name, length)));
  }
  return names;
}

std::optional<std::string> Win32Platform::RegReadString(RegRoot root, const std::string& key,
                                                        const std::string& name) {
  UniqueKey k = OpenKey(root, key, KEY_READ);
  if (!k) return std::nullopt;
  const std::wstring wideName = Wide(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(k.get(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || size > 128 * 1024) {
    return std::nullopt;
  }
  // One unit more than the bytes hold, so an odd size or a missing terminator still ends.
  std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
  if (size > 0 && RegQueryValueExW(k.get(), wideName.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The stored bytes need not end in a terminator, nor stop at the first one.
  data.resize(std::min<std::size_t>(size / sizeof(wchar_t), data.size()));
  data.resize(std::wcslen(data.c_str()));
  if (type == REG_EXPAND_SZ && !data.empty()) {
    const DWORD n = ExpandEnvironmentStringsW(data.c_str(), nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring expanded(n, L'\0');
    const DWORD got = ExpandEnvironmentStringsW(data.c_str(), expanded.data(), n);
    if (got == 0 || got > n) return std::nullopt;
    expanded.resize(std::wcslen(expanded.c_str()));
    return Utf8(expanded);
  }
  return Utf8(data);
}

bool Win32Platform::PlayWaveFile(const std::string& path) {
  return PlaySoundW(Wide(path).c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT) != 0;
}

namespace {

// Start-up switches critical-error prompts off for the process; the thread's own mode keeps a
// caller that runs before that (a tool, a test) from ever seeing a "drive not ready" box too.
class NoDrivePrompts {
 public:
  // Saves the thread's mode for the destructor, so objects of this class may be nested as long as
  // they end in reverse order, which local variables do.
  NoDrivePrompts() noexcept {
    SetErrorModeOfThread(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_);
  }
  ~NoDrivePrompts() { SetErrorModeOfThread(old_, nullptr); }
  // A copy would restore the old mode a second time, perhaps while another object still needs the
  // prompts off.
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
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(Wide(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    entries.push_back(
        {Utf8(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
         (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0});
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return entries;
}

bool Win32Platform::IsDriveReady(const std::string& drive) {
  if (drive.size() != 2 || drive[1] != ':') return false;
  const std::wstring root = Wide(drive) + L"\\";
  if (GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) return false;
  // An empty floppy or CD drive answers a root listing with ERROR_NOT_READY at once when
  // critical-error prompts are off; any other answer means the drive can be listed.
  NoDrivePrompts quiet;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((root + L"*.*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    FindClose(find);
    return true;
  }
  return GetLastError() != ERROR_NOT_READY;
}

bool Win32Platform::RemoveFile(const std::string& path) {
  return DeleteFileW(Wide(path).c_str()) != 0;
}

bool Win32Platform::IsFixedDisk(const std::string& root) {
  return GetDriveTypeW(Wide(root).c_str()) == DRIVE_FIXED;
}

namespace {

// One open search per level, so each folder's contents follow it at once without recursion;
// the depth limit bounds the handles held. Absolute "folder\*" patterns: the current folder
// stays where it is. The path is kept wide for the searches and in UTF-8 for the entries.
class Win32FileWalk final : public FileWalk {
 public:
  explicit Win32FileWalk(const std::string& root) : path_(root) {
    if (path_.empty()) return;
    if (path_.back() != '\\') path_ += '\\';
    widePath_ = Wide(path_);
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
      widePath_.resize(levels_.back().wideLength);
      widePath_ += data_.cFileName;
      widePath_ += L'\\';
      Enter();
    }
    while (!levels_.empty()) {
      if (!pending_ && !FindNextFileW(levels_.back().find, &data_)) {
        FindClose(levels_.back().find);
        levels_.pop_back();
        continue;
      }
      pending_ = false;
      if (data_.cFileName[0] == L'.') continue;
      path_.resize(levels_.back().folderLength);
      path_ += Utf8(data_.cFileName);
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
    std::size_t wideLength;    // the same of `widePath_`
  };

  // `path_` and `widePath_` end with the folder's backslash.
  void Enter() {
    widePath_ += L'*';
    HANDLE find = FindFirstEntry(widePath_, &data_);
    widePath_.pop_back();
    if (find == INVALID_HANDLE_VALUE) return;
    levels_.push_back({find, path_.size(), widePath_.size()});
    pending_ = true;
  }

  std::string path_;
  std::wstring widePath_;
  std::vector<Level> levels_;
  WIN32_FIND_DATAW data_{};
  bool pending_ = false;    // `data_` holds an entry not yet looked at
  bool enterLast_ = false;  // the entry given out last is a folder to go into
  std::optional<WalkEntry> entry_;
};

}  // namespace

std::unique_ptr<FileWalk> Win32Platform::OpenWalk(const std::string& root) {
  return std::make_unique<Win32FileWalk>(root);
}

}  // namespace kvx
