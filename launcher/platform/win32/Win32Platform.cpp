#include "Win32Platform.h"

#include <windows.h>

#include <memory>

namespace kvx {
namespace {

struct HandleCloser {
  void operator()(HANDLE h) const noexcept { CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

UniqueHandle OpenForRead(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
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
      result.error = SystemErrorText(err);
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

bool Win32Platform::WriteWholeFile(const std::string& path, std::string_view data,
                                   std::string& error) {
  // Replacing by rename would get past a read-only target (Wine allows it): refuse as a direct
  // write would.
  const DWORD attr = GetFileAttributesA(path.c_str());
  if (attr != INVALID_FILE_ATTRIBUTES &&
      (attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
    error = SystemErrorText(ERROR_ACCESS_DENIED);
    return false;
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
  if (!MoveFileExA(temp.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = SystemErrorText(GetLastError());
    DeleteFileA(temp.c_str());
    return false;
  }
  return true;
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
  MessageBoxA(nullptr, text.c_str(), "Korvex", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

namespace {

// Start-up switches critical-error prompts off for the process; the thread's own mode keeps a
// caller that runs before that (a tool, a test) from ever seeing a "drive not ready" box too.
class NoDrivePrompts {
 public:
  NoDrivePrompts() noexcept {
    if (!SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_)) ok_ = false;
  }
  ~NoDrivePrompts() {
    if (ok_) SetThreadErrorMode(old_, nullptr);
  }
  NoDrivePrompts(const NoDrivePrompts&) = delete;
  NoDrivePrompts& operator=(const NoDrivePrompts&) = delete;

 private:
  DWORD old_ = 0;
  bool ok_ = true;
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

}  // namespace kvx
