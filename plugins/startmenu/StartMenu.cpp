// Start menu plug-in: the programs of the Start menu and the desktops, found by name. Typing a few
// letters of a program's name offers it to EasyType; Enter on the name starts the shortcut as
// Explorer does, with its arguments, start folder, window state and "run as administrator".
//
// A thread of the plug-in reads the shortcuts and follows the folders' changes; the calls from
// Korvex answer from the catalog in memory and never touch the disk. Built on the plug-in header
// and the Win32 API alone. ole32, msi and shlwapi are loaded when first needed, on the thread:
// loading ole32 costs tens of milliseconds under Wine, which start-up would pay.
#include <windows.h>

#include <msi.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "KorvexPlugin.h"
#include "ProgramCatalog.h"

using startmenu::Catalog;
using startmenu::Name;
using startmenu::Place;
using startmenu::Shortcut;

namespace {

HMODULE g_module;

// Texts cross the plug-in interface in UTF-8, which the plug-in declares (UsesUtf8): a program
// named in any script is offered and found whole. The file names stay wide.
constexpr UINT kInterfaceCodePage = CP_UTF8;
// Korvex reads a larger count as garbage.
constexpr std::size_t kMaxAnswer = 100000;

std::string Narrow(const std::wstring& text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) WideCharToMultiByte(codePage, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring Widen(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring out(n > 0 ? static_cast<std::size_t>(n) : 0, L'\0');
  if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), size, out.data(), n);
  return out;
}

std::wstring Lower(std::wstring text) {
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::string Utf8Lower(const std::wstring& text) {
  return Narrow(Lower(text), CP_UTF8);
}

Name NameOf(const std::wstring& text) {
  return {Narrow(text, kInterfaceCodePage), Narrow(Lower(text), kInterfaceCodePage)};
}

bool EndsWithNoCase(const std::wstring& text, const wchar_t* end) {
  const std::size_t n = std::wcslen(end);
  return text.size() >= n && lstrcmpiW(text.c_str() + text.size() - n, end) == 0;
}

// --- Libraries looked up while running ---------------------------------------------------------

struct Ole {
  HMODULE module = nullptr;
  decltype(&CoInitializeEx) initialize = nullptr;
  decltype(&CoUninitialize) uninitialize = nullptr;
  decltype(&CoCreateInstance) create = nullptr;
  decltype(&CoTaskMemFree) free = nullptr;
};

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)))
                : nullptr;
}

HMODULE SystemLibrary(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const UINT n = GetSystemDirectoryW(path, MAX_PATH);
  if (n == 0 || n + std::wcslen(name) + 2 >= MAX_PATH) return nullptr;
  lstrcatW(path, L"\\");
  lstrcatW(path, name);
  return LoadLibraryW(path);
}

// Loaded once, by whichever thread asks first; kept until the plug-in is unloaded.
CRITICAL_SECTION g_oleLock;
Ole g_ole;

const Ole* TheOle() {
  EnterCriticalSection(&g_oleLock);
  if (!g_ole.module && (g_ole.module = SystemLibrary(L"ole32.dll")) != nullptr) {
    g_ole.initialize = Export<decltype(&CoInitializeEx)>(g_ole.module, "CoInitializeEx");
    g_ole.uninitialize = Export<decltype(&CoUninitialize)>(g_ole.module, "CoUninitialize");
    g_ole.create = Export<decltype(&CoCreateInstance)>(g_ole.module, "CoCreateInstance");
    g_ole.free = Export<decltype(&CoTaskMemFree)>(g_ole.module, "CoTaskMemFree");
  }
  const bool complete = g_ole.initialize && g_ole.uninitialize && g_ole.create && g_ole.free;
  LeaveCriticalSection(&g_oleLock);
  return complete ? &g_ole : nullptr;
}

// COM on the calling thread for as long as this lives, when it was not there already.
class ComScope {
 public:
  ComScope() : ole_(TheOle()) {
    const HRESULT hr =
        ole_ ? ole_->initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)
             : E_FAIL;
    // S_FALSE: already there, and counted once more all the same.
    initialized_ = SUCCEEDED(hr);
  }
  ~ComScope() {
    if (initialized_) ole_->uninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  const Ole* ole() const { return ole_; }

 private:
  const Ole* ole_;
  bool initialized_ = false;
};

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void** out() {
    Reset();
    return reinterpret_cast<void**>(&p_);
  }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// --- Names and targets --------------------------------------------------------------------------

// A desktop.ini name may be "@library,-id": a string of that library, as Explorer shows it.
std::wstring IndirectString(const std::wstring& value) {
  using LoadIndirect = HRESULT(WINAPI*)(LPCWSTR, LPWSTR, UINT, void**);
  // Only the scanning thread asks: no guard needed (nor the thread runtime's, which a guarded
  // static would bring in with an import Windows XP lacks).
  static HMODULE shlwapi = nullptr;
  if (!shlwapi) shlwapi = SystemLibrary(L"shlwapi.dll");
  const auto load = Export<LoadIndirect>(shlwapi, "SHLoadIndirectString");
  wchar_t text[1024];
  if (load && SUCCEEDED(load(value.c_str(), text, 1024, nullptr))) return text;
  // Windows XP's shlwapi has none: the library's string table has it.
  const std::size_t comma = value.rfind(L",-");
  if (comma == std::wstring::npos || comma < 2) return {};
  wchar_t library[MAX_PATH];
  if (!ExpandEnvironmentStringsW(value.substr(1, comma - 1).c_str(), library, MAX_PATH)) return {};
  const UINT id = static_cast<UINT>(_wtoi(value.c_str() + comma + 2));
  const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return {};
  const int n = LoadStringW(module, id, text, 1024);
  FreeLibrary(module);
  return n > 0 ? std::wstring(text, static_cast<std::size_t>(n)) : std::wstring();
}

// The [LocalizedFileNames] of a folder's desktop.ini, by lower-cased file name.
std::unordered_map<std::wstring, std::wstring> LocalizedNames(const std::wstring& folder) {
  std::unordered_map<std::wstring, std::wstring> names;
  std::vector<wchar_t> section(32767);
  const std::wstring ini = folder + L"\\desktop.ini";
  const DWORD n = GetPrivateProfileSectionW(L"LocalizedFileNames", section.data(),
                                            static_cast<DWORD>(section.size()), ini.c_str());
  for (const wchar_t* p = section.data(); p < section.data() + n && *p; p += std::wcslen(p) + 1) {
    const std::wstring line = p;
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring::npos || equals == 0) continue;
    std::wstring value = line.substr(equals + 1);
    if (!value.empty() && value[0] == L'@') value = IndirectString(value);
    if (!value.empty()) names[Lower(line.substr(0, equals))] = value;
  }
  return names;
}

std::wstring Expanded(const std::wstring& text) {
  wchar_t out[MAX_PATH * 2];
  const DWORD n = ExpandEnvironmentStringsW(text.c_str(), out, MAX_PATH * 2);
  return n > 0 && n <= MAX_PATH * 2 ? std::wstring(out) : text;
}

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(value, n) : std::wstring();
}

// A 32-bit program on 64-bit Windows sees "Program Files (x86)" for %ProgramFiles% and SysWOW64
// for System32: a 64-bit program's shortcut would look dead from here. Its targets are checked
// as the system sees them, with the redirection off while the check runs.
class TargetCheck {
 public:
  TargetCheck() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    using IsWow64 = BOOL(WINAPI*)(HANDLE, PBOOL);
    BOOL wow64 = FALSE;
    if (const auto is = Export<IsWow64>(kernel, "IsWow64Process")) is(GetCurrentProcess(), &wow64);
    if (!wow64) return;
    disable_ = Export<Disable>(kernel, "Wow64DisableWow64FsRedirection");
    revert_ = Export<Revert>(kernel, "Wow64RevertWow64FsRedirection");
    programs64_ = Environment(L"ProgramW6432");
    common64_ = Environment(L"CommonProgramW6432");
  }

  // The forms in which a shortcut's stored path may be the target.
  std::vector<std::wstring> Forms(const std::wstring& raw) const {
    std::vector<std::wstring> forms{Expanded(raw)};
    const std::wstring lower = Lower(raw);
    if (!programs64_.empty() && lower.starts_with(L"%programfiles%")) {
      forms.push_back(programs64_ + raw.substr(14));
    } else if (!common64_.empty() && lower.starts_with(L"%commonprogramfiles%")) {
      forms.push_back(common64_ + raw.substr(20));
    }
    return forms;
  }

  // Whether any of the forms exists. Network and removable drives are taken on trust: asking
  // them may take seconds, or a disk.
  bool Exists(const std::vector<std::wstring>& forms) const {
    bool any = false;
    void* old = nullptr;
    const bool off = disable_ && revert_ && disable_(&old);
    for (const std::wstring& path : forms) {
      if (path.size() < 3 || path.starts_with(L"\\\\")) {
        any = true;
        break;
      }
      if (path[1] == L':') {
        const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
        const UINT type = GetDriveTypeW(root);
        if (type == DRIVE_REMOTE || type == DRIVE_REMOVABLE || type == DRIVE_CDROM) {
          any = true;
          break;
        }
      }
      if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        any = true;
        break;
      }
    }
    if (off) revert_(old);
    return any;
  }

 private:
  using Disable = BOOL(WINAPI*)(PVOID*);
  using Revert = BOOL(WINAPI*)(PVOID);
  Disable disable_ = nullptr;
  Revert revert_ = nullptr;
  std::wstring programs64_, common64_;
};

// "file:///C:/x%20y/z.exe" as the path C:\x y\z.exe; empty for any other URL.
std::wstring PathOfFileUrl(const std::wstring& url) {
  if (Lower(url.substr(0, 5)) != L"file:") return {};
  std::wstring rest = url.substr(5);
  while (rest.starts_with(L"/")) rest.erase(0, 1);
  std::string bytes;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == L'%' && i + 2 < rest.size() && iswxdigit(rest[i + 1]) &&
        iswxdigit(rest[i + 2])) {
      bytes += static_cast<char>(std::wcstol(rest.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      bytes += Narrow(std::wstring(1, rest[i] == L'/' ? L'\\' : rest[i]), CP_UTF8);
    }
  }
  return Widen(bytes, CP_UTF8);
}

// --- Reading shortcuts --------------------------------------------------------------------------

// What a shortcut file says, kept while the file is unchanged.
struct Read {
  bool usable = false;              // it could be read and starts something
  std::vector<std::wstring> forms;  // where its target may be, for the check that it is there
  Shortcut shortcut;                // without its localized name, which is the folder's
};

struct MsiCalls {
  using ShortcutTarget = UINT(WINAPI*)(LPCWSTR, LPWSTR, LPWSTR, LPWSTR);
  using ComponentPath = INSTALLSTATE(WINAPI*)(LPCWSTR, LPCWSTR, LPWSTR, LPDWORD);
  ShortcutTarget shortcutTarget = nullptr;
  ComponentPath componentPath = nullptr;
};

class ShortcutReader {
 public:
  explicit ShortcutReader(const Ole& ole) {
    if (SUCCEEDED(ole.create(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             link_.out()))) {
      link_->QueryInterface(IID_IPersistFile, file_.out());
      link_->QueryInterface(IID_IShellLinkDataList, data_.out());
    }
  }

  Read ReadLink(const std::wstring& path) {
    Read read;
    if (!file_ || FAILED(file_->Load(path.c_str(), STGM_READ))) return read;
    wchar_t text[MAX_PATH * 2] = {};
    DWORD flags = 0;
    if (data_) data_->GetFlags(&flags);
    Shortcut& s = read.shortcut;
    if (flags & SLDF_HAS_DARWINID) {
      // Advertised by Windows Installer: the installer knows where its program is, if anywhere,
      // and the shell starts it through the installer.
      const std::wstring target = InstalledTarget(path);
      if (target.empty()) return read;
      read.forms.push_back(target);
      s.target = Utf8Lower(target);
    } else if (SUCCEEDED(link_->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH)) && text[0]) {
      // The raw path, without the search for a moved target that resolving would start.
      read.forms = check_.Forms(text);
      s.target = Utf8Lower(read.forms[0]);
      // Started as the shortcut says, by this process. A target seen only past the 32-bit view
      // is left to the shell, which starts it from the shortcut.
      if (GetFileAttributesW(read.forms[0].c_str()) != INVALID_FILE_ATTRIBUTES) {
        s.run.file = Narrow(read.forms[0], CP_UTF8);
      }
    }
    // A shortcut with no path starts an item of the shell's own (a control panel, a folder of the
    // namespace): there is nothing to check.
    text[0] = 0;
    link_->GetArguments(text, MAX_PATH * 2);
    s.arguments = Utf8Lower(text);
    s.run.arguments = Narrow(text, CP_UTF8);
    text[0] = 0;
    link_->GetWorkingDirectory(text, MAX_PATH * 2);
    const std::wstring folder = text[0] ? Expanded(text) : std::wstring();
    s.folder = Utf8Lower(folder);
    s.run.folder = Narrow(folder, CP_UTF8);
    int show = SW_SHOWNORMAL;
    if (SUCCEEDED(link_->GetShowCmd(&show))) s.run.show = show;
    s.run.elevated = (flags & SLDF_RUNAS_USER) != 0;
    ReadHeader(path, s.run);
    read.usable = true;
    return read;
  }

  // The file's own header says the window state and "run as administrator" (the shell link
  // format's ShowCommand at byte 60 and its RunAsUser flag): Wine's link object reads every
  // state back as normal.
  static void ReadHeader(const std::wstring& path, startmenu::Run& run) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    unsigned char header[76];
    DWORD got = 0;
    const bool read = ReadFile(file, header, sizeof header, &got, nullptr) && got == sizeof header;
    CloseHandle(file);
    const auto word = [&header](std::size_t at) {
      return static_cast<DWORD>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                static_cast<DWORD>(header[at + 3]) << 24);
    };
    if (!read || word(0) != sizeof header) return;
    const DWORD show = word(60);
    // Any other value reads as normal, by the format.
    if (show == SW_SHOWMAXIMIZED || show == SW_SHOWMINNOACTIVE) run.show = static_cast<int>(show);
    if (word(20) & SLDF_RUNAS_USER) run.elevated = true;
  }

  static Read ReadUrl(const std::wstring& path) {
    Read read;
    wchar_t url[2048] = {};
    GetPrivateProfileStringW(L"InternetShortcut", L"URL", L"", url, 2048, path.c_str());
    if (!url[0]) return read;
    const std::wstring file = PathOfFileUrl(url);
    if (!file.empty()) read.forms.push_back(file);
    read.shortcut.target = Utf8Lower(file.empty() ? std::wstring(url) : file);
    read.usable = true;
    return read;
  }

  bool Exists(const Read& read) const { return read.forms.empty() || check_.Exists(read.forms); }

 private:
  std::wstring InstalledTarget(const std::wstring& path) {
    if (!msiLoaded_) {
      msiLoaded_ = true;
      const HMODULE msi = SystemLibrary(L"msi.dll");
      msi_.shortcutTarget = Export<MsiCalls::ShortcutTarget>(msi, "MsiGetShortcutTargetW");
      msi_.componentPath = Export<MsiCalls::ComponentPath>(msi, "MsiGetComponentPathW");
    }
    if (!msi_.shortcutTarget || !msi_.componentPath) return {};
    wchar_t product[39] = {}, feature[MAX_FEATURE_CHARS + 1] = {}, component[39] = {};
    if (msi_.shortcutTarget(path.c_str(), product, feature, component) != ERROR_SUCCESS) return {};
    wchar_t target[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    const INSTALLSTATE state = msi_.componentPath(product, component, target, &size);
    return state == INSTALLSTATE_LOCAL || state == INSTALLSTATE_SOURCE ? std::wstring(target)
                                                                       : std::wstring();
  }

  ComPtr<IShellLinkW> link_;
  ComPtr<IPersistFile> file_;
  ComPtr<IShellLinkDataList> data_;
  TargetCheck check_;
  bool msiLoaded_ = false;
  MsiCalls msi_;
};

// --- The folders --------------------------------------------------------------------------------

struct Stamp {
  FILETIME written{};
  DWORD sizeLow = 0;
  bool operator==(const Stamp& o) const {
    return written.dwLowDateTime == o.written.dwLowDateTime &&
           written.dwHighDateTime == o.written.dwHighDateTime && sizeLow == o.sizeLow;
  }
};

struct Known {
  Stamp stamp;
  Read read;
};

// Subfolders deeper than any Start menu has: a loop of links ends here.
constexpr int kMaxDepth = 12;

struct Root {
  Root(Place p, int folder, bool withSubfolders)
      : place(p), csidl(folder), subfolders(withSubfolders) {}
  Place place;
  int csidl;
  bool subfolders;
  std::wstring path;
};

// One folder of a root, watched by itself: Wine reports no change below a watched folder's own
// entries, so a watch of the whole tree would miss a new program's subfolder there. Each change
// renews the one folder it happened in.
struct Folder {
  const Root* root = nullptr;
  std::wstring path;
  int depth = 0;
  HANDLE change = INVALID_HANDLE_VALUE;
  HANDLE wait = nullptr;
  volatile LONG changed = 0;                      // set by the system's wait thread
  HANDLE signal = nullptr;                        // the scanner's event, told of every change
  std::unordered_map<std::wstring, Known> known;  // by lower-cased file name
  std::vector<Shortcut> found;                    // by lower-cased file name
  std::vector<std::wstring> subfolders;           // lower-cased full paths
};

class Scanner {
 public:
  Scanner(HANDLE stop, HANDLE reread, CRITICAL_SECTION& lock,
          std::shared_ptr<const Catalog>& published)
      : stop_(stop), reread_(reread), lock_(lock), published_(published) {}

  void Run() {
    ComScope com;
    changed_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!com.ole() || !changed_) return;
    ShortcutReader reader(*com.ole());
    reader_ = &reader;
    ReadAll();
    Watch();
    Forget(L"");
    CloseHandle(changed_);
  }

 private:
  static std::wstring FolderOf(int csidl) {
    wchar_t path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))
               ? std::wstring(path)
               : std::wstring();
  }

  bool Stopping() const { return WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0; }

  // Changes come in bursts (an installer writes dozens of files): the folders are read once
  // the changes have paused for a moment, or after a while at the latest.
  static constexpr DWORD kQuietMs = 250;
  static constexpr DWORD kLongestWaitMs = 2000;
  // A folder that is not there yet, or cannot be watched, is looked at again this often.
  static constexpr DWORD kRetryMs = 5000;

  void Watch() {
    bool pending = false;
    DWORD firstChange = 0, lastChange = 0, lastRetry = GetTickCount();
    for (;;) {
      DWORD now = GetTickCount();
      if (pending && (now - lastChange >= kQuietMs || now - firstChange >= kLongestWaitMs)) {
        pending = false;
        RenewChanged();
        Publish();
        now = GetTickCount();
      }
      if (now - lastRetry >= kRetryMs) {
        lastRetry = now;
        if (Retry()) Publish();
      }
      DWORD timeout = kRetryMs - (now - lastRetry);
      if (pending) {
        timeout = std::min(
            {timeout, kQuietMs - (now - lastChange), kLongestWaitMs - (now - firstChange)});
      }
      const HANDLE handles[] = {stop_, reread_, changed_};
      const DWORD result = WaitForMultipleObjects(3, handles, FALSE, timeout);
      if (result == WAIT_OBJECT_0) return;
      if (result == WAIT_OBJECT_0 + 1) {
        ReadAll();
        pending = false;
      } else if (result == WAIT_OBJECT_0 + 2) {
        lastChange = GetTickCount();
        if (!pending) firstChange = lastChange;
        pending = true;
      } else if (result == WAIT_FAILED) {
        Sleep(kQuietMs);  // never a busy loop
      }
    }
  }

  static VOID CALLBACK OnChange(PVOID parameter, BOOLEAN) {
    auto* folder = static_cast<Folder*>(parameter);
    InterlockedExchange(&folder->changed, 1);
    SetEvent(folder->signal);
  }

  // The change handle, and the system's wait on it: one report per arming, so a folder that
  // keeps changing costs nothing until it is read again.
  static void Arm(Folder& folder) {
    if (folder.change == INVALID_HANDLE_VALUE) {
      folder.change =
          FindFirstChangeNotificationW(folder.path.c_str(), FALSE,
                                       FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                           FILE_NOTIFY_CHANGE_LAST_WRITE);
      if (folder.change == INVALID_HANDLE_VALUE) return;
    }
    if (!RegisterWaitForSingleObject(&folder.wait, folder.change, OnChange, &folder, INFINITE,
                                     WT_EXECUTEONLYONCE | WT_EXECUTEINWAITTHREAD)) {
      folder.wait = nullptr;
    }
  }

  static void Disarm(Folder& folder) {
    // Waits for a report under way: the folder must outlive it.
    if (folder.wait) UnregisterWaitEx(folder.wait, INVALID_HANDLE_VALUE);
    folder.wait = nullptr;
  }

  static void Unwatch(Folder& folder) {
    Disarm(folder);
    if (folder.change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(folder.change);
    folder.change = INVALID_HANDLE_VALUE;
  }

  // Armed again before the folder is read, so that no change during the reading is missed. A
  // handle that cannot be asked again is replaced by a new one.
  static void Rearm(Folder& folder) {
    Disarm(folder);
    if (folder.change != INVALID_HANDLE_VALUE && !FindNextChangeNotification(folder.change)) {
      Unwatch(folder);
    }
    Arm(folder);
  }

  static bool Watched(const Folder& folder) { return folder.wait != nullptr; }

  // Every folder and shortcut read afresh: at the start, and when the user asks for it.
  void ReadAll() {
    Forget(L"");
    for (Root& root : roots_) {
      root.path = FolderOf(root.csidl);
      if (Stopping()) return;
      if (!root.path.empty()) Add(root, root.path, 0);
    }
    apps_ = PackagedApps();
    Publish();
  }

  // A root that was not there, or a folder that could not be watched, is read again.
  bool Retry() {
    bool renewed = false;
    for (Root& root : roots_) {
      if (root.path.empty()) root.path = FolderOf(root.csidl);
      if (!root.path.empty() && !folders_.count(Lower(root.path)) &&
          GetFileAttributesW(root.path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        Add(root, root.path, 0);
        renewed = true;
      }
    }
    for (auto& [key, folder] : folders_) {
      if (Watched(*folder)) continue;
      InterlockedExchange(&folder->changed, 1);
      renewed = true;
    }
    if (renewed) RenewChanged();
    return renewed;
  }

  void RenewChanged() {
    std::vector<std::wstring> changed;
    for (auto& [key, folder] : folders_) {
      if (InterlockedExchange(&folder->changed, 0)) changed.push_back(key);
    }
    for (const std::wstring& key : changed) {
      const auto at = folders_.find(key);  // may have gone with a renewed parent
      if (at == folders_.end() || Stopping()) continue;
      Folder& folder = *at->second;
      Rearm(folder);
      const std::vector<std::wstring> before = folder.subfolders;
      const std::vector<std::wstring> now = List(folder);
      for (const std::wstring& sub : before) {
        if (std::find(now.begin(), now.end(), sub) == now.end()) Forget(sub);
      }
      for (const std::wstring& sub : now) {
        if (!folders_.count(sub))
          Add(*folder.root, folder.path + sub.substr(key.size()), folder.depth + 1);
      }
    }
  }

  // Adds the folder and, where the root has them, its subfolders.
  void Add(const Root& root, const std::wstring& path, int depth) {
    auto owned = std::make_unique<Folder>();
    Folder& folder = *owned;
    folder.root = &root;
    folder.path = path;
    folder.depth = depth;
    folder.signal = changed_;
    const std::wstring key = Lower(path);
    folders_[key] = std::move(owned);
    Arm(folder);
    for (const std::wstring& sub : List(folder)) {
      if (Stopping()) return;
      Add(root, path + sub.substr(key.size()), depth + 1);
    }
  }

  // Drops the folder with the lower-cased path `key` and every folder below it; all of them
  // for an empty key.
  void Forget(const std::wstring& key) {
    for (auto at = folders_.lower_bound(key); at != folders_.end();) {
      const std::wstring& k = at->first;
      if (!key.empty() && k != key && !(k.starts_with(key) && k[key.size()] == L'\\')) {
        if (!k.starts_with(key)) break;
        ++at;
        continue;
      }
      Unwatch(*at->second);
      at = folders_.erase(at);
    }
  }

  // Reads the folder's shortcuts, reusing what an unchanged file said; returns its subfolders
  // that are taken (lower-cased full paths).
  std::vector<std::wstring> List(Folder& folder) {
    std::vector<std::wstring> subfolders;
    std::vector<WIN32_FIND_DATAW> files;
    bool desktopIni = false;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((folder.path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          if (folder.root->subfolders && folder.depth < kMaxDepth &&
              !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            subfolders.push_back(Lower(folder.path + L"\\" + name));
          }
        } else if (EndsWithNoCase(name, L".lnk") || EndsWithNoCase(name, L".url")) {
          files.push_back(entry);
        } else if (lstrcmpiW(name.c_str(), L"desktop.ini") == 0) {
          desktopIni = true;
        }
      } while (FindNextFileW(find, &entry));
      FindClose(find);
    }
    const auto localized =
        desktopIni ? LocalizedNames(folder.path) : std::unordered_map<std::wstring, std::wstring>();
    std::unordered_map<std::wstring, Known> known;
    std::vector<std::pair<std::wstring, Shortcut>> found;
    for (const WIN32_FIND_DATAW& file : files) {
      if (Stopping()) break;
      const std::wstring name = file.cFileName;
      std::wstring key = Lower(name);
      const Stamp stamp{file.ftLastWriteTime, file.nFileSizeLow};
      Known now;
      const auto before = folder.known.find(key);
      if (before != folder.known.end() && before->second.stamp == stamp) {
        now = std::move(before->second);
      } else {
        now.stamp = stamp;
        now.read = ReadShortcut(folder, name);
      }
      // A target can go while its shortcut stays: it is looked for each time the folder is read.
      if (now.read.usable && reader_->Exists(now.read)) {
        Shortcut s = now.read.shortcut;
        const auto local = localized.find(key);
        if (local != localized.end()) s.localized = NameOf(local->second);
        found.emplace_back(key, std::move(s));
      }
      known.emplace(std::move(key), std::move(now));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    folder.found.clear();
    for (auto& [key, shortcut] : found) folder.found.push_back(std::move(shortcut));
    folder.known = std::move(known);
    std::sort(subfolders.begin(), subfolders.end());
    folder.subfolders = subfolders;
    return subfolders;
  }

  Read ReadShortcut(const Folder& folder, const std::wstring& name) {
    const std::wstring path = folder.path + L"\\" + name;
    Read read =
        EndsWithNoCase(name, L".lnk") ? reader_->ReadLink(path) : ShortcutReader::ReadUrl(path);
    if (!read.usable) return read;
    Shortcut& s = read.shortcut;
    s.place = folder.root->place;
    s.launch = Narrow(path, CP_UTF8);
    s.fileName =
        NameOf(Widen(std::string(startmenu::FileNameShown(Narrow(name, CP_UTF8))), CP_UTF8));
    return read;
  }

  void Publish() {
    std::vector<Shortcut> everything;
    for (const auto& [key, folder] : folders_) {
      everything.insert(everything.end(), folder->found.begin(), folder->found.end());
    }
    everything.insert(everything.end(), apps_.begin(), apps_.end());
    auto catalog = std::make_shared<const Catalog>(std::move(everything));
    EnterCriticalSection(&lock_);
    published_.swap(catalog);
    LeaveCriticalSection(&lock_);
  }

  // The packaged apps of Windows 8 and later, from the Apps folder, which also lists the desktop
  // programs of the Start menu: only the packaged ones (their names hold a "!") are taken here.
  std::vector<Shortcut> PackagedApps() {
    std::vector<Shortcut> apps;
    const DWORD version = GetVersion();
    const DWORD major = LOBYTE(LOWORD(version)), minor = HIBYTE(LOWORD(version));
    if (major < 6 || (major == 6 && minor < 2)) return apps;
    using KnownFolderList = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PIDLIST_ABSOLUTE*);
    const auto folderList =
        Export<KnownFolderList>(GetModuleHandleW(L"shell32.dll"), "SHGetKnownFolderIDList");
    const Ole* ole = TheOle();
    if (!folderList || !ole) return apps;
    PIDLIST_ABSOLUTE pidl = nullptr;
    ComPtr<IShellFolder> desktop, folder;
    ComPtr<IEnumIDList> items;
    if (FAILED(folderList(FOLDERID_AppsFolder, 0, nullptr, &pidl))) return apps;
    if (SUCCEEDED(SHGetDesktopFolder(reinterpret_cast<IShellFolder**>(desktop.out()))) &&
        SUCCEEDED(desktop->BindToObject(pidl, nullptr, IID_IShellFolder, folder.out())) &&
        folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS,
                            reinterpret_cast<IEnumIDList**>(items.out())) == S_OK) {
      PITEMID_CHILD child = nullptr;
      while (!Stopping() && items->Next(1, &child, nullptr) == S_OK) {
        const std::wstring id = DisplayName(*ole, *folder.get(), child, SHGDN_FORPARSING);
        const std::wstring name = DisplayName(*ole, *folder.get(), child, SHGDN_NORMAL);
        ole->free(child);
        if (id.find(L'!') == std::wstring::npos || name.empty()) continue;
        Shortcut s;
        s.place = Place::Apps;
        s.launch = Narrow(L"shell:AppsFolder\\" + id, CP_UTF8);
        s.fileName = NameOf(name);
        s.target = Utf8Lower(id);
        apps.push_back(std::move(s));
      }
    }
    ole->free(pidl);
    return apps;
  }

  static std::wstring DisplayName(const Ole& ole, IShellFolder& folder, PCUITEMID_CHILD child,
                                  SHGDNF how) {
    STRRET ret{};
    if (FAILED(folder.GetDisplayNameOf(child, how, &ret))) return {};
    switch (ret.uType) {
      case STRRET_WSTR: {
        std::wstring text = ret.pOleStr ? ret.pOleStr : L"";
        ole.free(ret.pOleStr);
        return text;
      }
      case STRRET_CSTR:
        return Widen(ret.cStr, CP_ACP);
      case STRRET_OFFSET:
        return Widen(reinterpret_cast<const char*>(child) + ret.uOffset, CP_ACP);
      default:
        return {};
    }
  }

  HANDLE stop_;
  HANDLE reread_;
  HANDLE changed_ = nullptr;
  CRITICAL_SECTION& lock_;
  std::shared_ptr<const Catalog>& published_;
  ShortcutReader* reader_ = nullptr;
  // In the order in which the first of several alike shortcuts is kept.
  Root roots_[4] = {
      {Place::UserPrograms, CSIDL_PROGRAMS, true},
      {Place::CommonPrograms, CSIDL_COMMON_PROGRAMS, true},
      {Place::UserDesktop, CSIDL_DESKTOPDIRECTORY, false},
      {Place::CommonDesktop, CSIDL_COMMON_DESKTOPDIRECTORY, false},
  };
  // By lower-cased path, so a folder's subfolders follow it.
  std::map<std::wstring, std::unique_ptr<Folder>> folders_;
  std::vector<Shortcut> apps_;
};

// --- The plug-in's state -----------------------------------------------------------------------

struct State {
  HWND console = nullptr;
  HANDLE stop = nullptr;
  HANDLE reread = nullptr;
  HANDLE thread = nullptr;
  CRITICAL_SECTION lock;  // guards `published`
  std::shared_ptr<const Catalog> published;
  // The answer to the latest GetCountET, which GetStringET hands out: Korvex's thread only.
  std::shared_ptr<const Catalog> answered;
  std::vector<const std::string*> answer;
};

State* g_state;

std::shared_ptr<const Catalog> Published() {
  EnterCriticalSection(&g_state->lock);
  std::shared_ptr<const Catalog> catalog = g_state->published;
  LeaveCriticalSection(&g_state->lock);
  return catalog;
}

DWORD WINAPI ScanThread(void* parameter) {
  auto* state = static_cast<State*>(parameter);
  Scanner(state->stop, state->reread, state->lock, state->published).Run();
  return 0;
}

std::string InterfaceLower(const char* text) {
  return Narrow(Lower(Widen(text, kInterfaceCodePage)), kInterfaceCodePage);
}

// Started as Explorer starts a shortcut: its program with its arguments, start folder, window
// state and "run as administrator" (the shortcut's own way, the file opened by the shell, would
// lose the window state under Wine); anything else (a URL, an advertised program, an item of the
// shell's) by the shell from the shortcut file.
void Start(const Shortcut& program, HWND owner) {
  const ComScope com;
  const std::wstring launch = Widen(program.launch, CP_UTF8);
  const std::wstring file = Widen(program.run.file, CP_UTF8);
  const std::wstring arguments = Widen(program.run.arguments, CP_UTF8);
  const std::wstring folder = Widen(program.run.folder, CP_UTF8);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.nShow = program.run.show;
  if (file.empty()) {
    info.lpFile = launch.c_str();
  } else {
    info.lpVerb = program.run.elevated ? L"runas" : nullptr;
    info.lpFile = file.c_str();
    info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  }
  ShellExecuteExW(&info);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = module;
    InitializeCriticalSection(&g_oleLock);
  } else if (reason == DLL_PROCESS_DETACH) {
    DeleteCriticalSection(&g_oleLock);
    if (g_ole.module) FreeLibrary(g_ole.module);
  }
  return TRUE;
}

void KVX_PLUGIN_CALL Load(void* consoleWindow) {
  if (g_state) return;
  auto* state = new State;
  state->console = static_cast<HWND>(consoleWindow);
  InitializeCriticalSection(&state->lock);
  state->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  state->reread = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  state->thread = state->stop && state->reread
                      ? CreateThread(nullptr, 0, ScanThread, state, 0, nullptr)
                      : nullptr;
  // Korvex's own thread comes first: the catalog is made from what is left.
  if (state->thread) SetThreadPriority(state->thread, THREAD_PRIORITY_BELOW_NORMAL);
  g_state = state;
}

void KVX_PLUGIN_CALL Unload(void) {
  State* state = std::exchange(g_state, nullptr);
  if (!state) return;
  if (state->thread) {
    SetEvent(state->stop);
    WaitForSingleObject(state->thread, INFINITE);
    CloseHandle(state->thread);
  }
  if (state->stop) CloseHandle(state->stop);
  if (state->reread) CloseHandle(state->reread);
  DeleteCriticalSection(&state->lock);
  delete state;
}

int32_t KVX_PLUGIN_CALL UsesUtf8(void) {
  return 1;
}

void KVX_PLUGIN_CALL Reread(void) {
  if (g_state && g_state->reread) SetEvent(g_state->reread);
}

int32_t KVX_PLUGIN_CALL GetCountET(const char* text) {
  if (!g_state) return 0;
  g_state->answer.clear();
  g_state->answered = Published();
  if (!text || !g_state->answered) return 0;
  g_state->answered->Match(InterfaceLower(text), g_state->answer);
  return static_cast<int32_t>(std::min<std::size_t>(g_state->answer.size(), kMaxAnswer));
}

const char* KVX_PLUGIN_CALL GetStringET(int32_t index) {
  if (!g_state || index < 0 || static_cast<std::size_t>(index) >= g_state->answer.size()) {
    return nullptr;
  }
  return g_state->answer[static_cast<std::size_t>(index)]->c_str();
}

KvxRunResult* KVX_PLUGIN_CALL RunString(KvxRunResult* result, const char* line) {
  result->action = KVX_ACTION_NOT_HANDLED;
  if (!g_state || !line) return result;
  const std::shared_ptr<const Catalog> catalog = Published();
  const Shortcut* program = catalog ? catalog->Find(InterfaceLower(line)) : nullptr;
  if (!program) return result;
  Start(*program, g_state->console);
  result->action = KVX_ACTION_HANDLED;
  return result;
}

void KVX_PLUGIN_CALL GetInfo(KvxPluginInfo* info) {
  info->name = "Start menu";
  info->version = "1.0";
  info->description =
      "Finds the programs of the Start menu and the desktops by name: a few letters of a name "
      "offer it, Enter on the name starts it as Explorer would.\r"
      "Left out: uninstallers, help and read-me files. An alias of the same name comes first.";
  info->author = "The Korvex developers";
  info->copyright = "Free to use and share";
  info->homepage = "";
}
