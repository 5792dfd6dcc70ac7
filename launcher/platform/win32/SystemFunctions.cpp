#include "platform/win32/SystemFunctions.h"

#include <objbase.h>

#include "platform/win32/WideText.h"

namespace kvx {
namespace {

bool pretendOldest = false;
// The system refused the basic information level: Windows XP.
bool basicFindRefused = false;

// The export `name` of a system DLL the process has loaded already, typed as `Function`.
template <typename Function>
Function* SystemFunction(const char* module, const char* name) {
  if (pretendOldest) return nullptr;
  const HMODULE m = GetModuleHandleW(Wide(module).c_str());
  if (!m) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(m, name)));
}

// The export `name` of a system DLL that is loaded when first needed, from the system folder by
// its full path, so no search order can put another DLL of that name first. It stays loaded.
template <typename Function>
Function* OnDemandFunction(const char* module, const char* name) {
  HMODULE m = GetModuleHandleW(Wide(module).c_str());
  if (!m) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    m = LoadLibraryW((std::wstring(folder, length) + L"\\" + Wide(module)).c_str());
    if (!m) return nullptr;
  }
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(m, name)));
}

// The export `name` of comctl32, loaded when first needed by its bare name: the program's
// activation context then gives the common controls of its manifest (version 6), which a full
// path would bypass. Its search order is the one a load at start-up would have taken.
template <typename Function>
Function* CommonControlsFunction(const char* name) {
  HMODULE m = GetModuleHandleW(L"comctl32.dll");
  if (!m) m = LoadLibraryW(L"comctl32.dll");
  if (!m) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(m, name)));
}

using SetDefaultDllDirectoriesFn = BOOL WINAPI(DWORD);
using SetDllDirectoryFn = BOOL WINAPI(LPCWSTR);
using QueryFullProcessImageNameFn = BOOL WINAPI(HANDLE, DWORD, LPWSTR, PDWORD);
using SetThreadErrorModeFn = BOOL WINAPI(DWORD, LPDWORD);
using RegDeleteTreeFn = LSTATUS WINAPI(HKEY, LPCWSTR);
using RegDeleteKeyExFn = LSTATUS WINAPI(HKEY, LPCWSTR, REGSAM, DWORD);
using GetModuleFileNameExFn = DWORD WINAPI(HANDLE, HMODULE, LPWSTR, DWORD);
using GetOpenFileNameFn = BOOL WINAPI(OPENFILENAMEW*);
using ChooseColorFn = BOOL WINAPI(CHOOSECOLORW*);
using ChooseFontFn = BOOL WINAPI(CHOOSEFONTW*);
using InitCommonControlsExFn = BOOL WINAPI(const INITCOMMONCONTROLSEX*);
using CoTaskMemFreeFn = void WINAPI(void*);
using CoInitializeExFn = HRESULT WINAPI(void*, DWORD);

}  // namespace

PretendOldestSystem::PretendOldestSystem() {
  pretendOldest = true;
}

PretendOldestSystem::~PretendOldestSystem() {
  pretendOldest = false;
}

void RestrictDllSearch() {
  if (auto restrict =
          SystemFunction<SetDefaultDllDirectoriesFn>("kernel32.dll", "SetDefaultDllDirectories")) {
    if (restrict(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) return;
  }
  // Windows XP SP1 and later: an empty text takes the current folder out of the search order.
  if (auto setDirectory = SystemFunction<SetDllDirectoryFn>("kernel32.dll", "SetDllDirectoryW")) {
    setDirectory(L"");
  }
}

HMODULE LoadLibraryBesideItsDependencies(const wchar_t* absolutePath) {
  // The search flags came with SetDefaultDllDirectories; a system without it refuses them.
  if (SystemFunction<SetDefaultDllDirectoriesFn>("kernel32.dll", "SetDefaultDllDirectories")) {
    return LoadLibraryExW(absolutePath, nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  }
  return LoadLibraryExW(absolutePath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::string ProcessImagePath(DWORD pid) {
  wchar_t path[MAX_PATH * 4];
  DWORD size = MAX_PATH * 4;
  std::string result;
  if (auto query = SystemFunction<QueryFullProcessImageNameFn>("kernel32.dll",
                                                               "QueryFullProcessImageNameW")) {
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
      if (query(process, 0, path, &size)) result = Utf8(std::wstring_view(path, size));
      CloseHandle(process);
    }
    return result;
  }
  // Older systems know neither the limited right nor the call: the module list has the image.
  const auto moduleName =
      OnDemandFunction<GetModuleFileNameExFn>("psapi.dll", "GetModuleFileNameExW");
  if (!moduleName) return result;
  if (HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid)) {
    size = moduleName(process, nullptr, path, MAX_PATH * 4);
    result = Utf8(std::wstring_view(path, size));
    CloseHandle(process);
  }
  return result;
}

BOOL OpenFileNameDialog(OPENFILENAMEW* ofn) {
  const auto open = OnDemandFunction<GetOpenFileNameFn>("comdlg32.dll", "GetOpenFileNameW");
  return open ? open(ofn) : FALSE;
}

BOOL ColorDialog(CHOOSECOLORW* cc) {
  const auto choose = OnDemandFunction<ChooseColorFn>("comdlg32.dll", "ChooseColorW");
  return choose ? choose(cc) : FALSE;
}

BOOL FontDialog(CHOOSEFONTW* cf) {
  const auto choose = OnDemandFunction<ChooseFontFn>("comdlg32.dll", "ChooseFontW");
  return choose ? choose(cf) : FALSE;
}

BOOL InitCommonControlsOnDemand(const INITCOMMONCONTROLSEX* icc) {
  const auto init = CommonControlsFunction<InitCommonControlsExFn>("InitCommonControlsEx");
  return init ? init(icc) : FALSE;
}

void StartComApartmentOnce() {
  thread_local const bool started = [] {
    const auto init = OnDemandFunction<CoInitializeExFn>("ole32.dll", "CoInitializeEx");
    return init && SUCCEEDED(init(nullptr, COINIT_APARTMENTTHREADED));
  }();
  (void)started;
}

void FreeTaskMemory(void* memory) {
  if (!memory) return;
  if (const auto free = OnDemandFunction<CoTaskMemFreeFn>("ole32.dll", "CoTaskMemFree")) {
    free(memory);
  }
}

void SetErrorModeOfThread(DWORD mode, DWORD* old) {
  if (auto setMode = SystemFunction<SetThreadErrorModeFn>("kernel32.dll", "SetThreadErrorMode")) {
    if (setMode(mode, old)) return;
  }
  const UINT previous = SetErrorMode(mode);
  if (old) *old = previous;
}

LSTATUS RemoveRegistryKey(HKEY parent, const wchar_t* name, REGSAM view) {
  if (auto remove = SystemFunction<RegDeleteKeyExFn>("advapi32.dll", "RegDeleteKeyExW")) {
    return remove(parent, name, view, 0);
  }
  // Only 32-bit Windows XP lacks the call, and it has a single registry view.
  return RegDeleteKeyW(parent, name);
}

LSTATUS EmptyRegistryKey(HKEY key, REGSAM view) {
  if (auto empty = SystemFunction<RegDeleteTreeFn>("advapi32.dll", "RegDeleteTreeW")) {
    return empty(key, nullptr);
  }
  wchar_t name[256];  // key names are at most 255 characters
  for (;;) {
    DWORD length = 256;
    LSTATUS rc = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) return rc;
    HKEY sub = nullptr;
    rc = RegOpenKeyExW(key, name, 0, KEY_READ | KEY_WRITE | DELETE | view, &sub);
    if (rc != ERROR_SUCCESS) return rc;
    rc = EmptyRegistryKey(sub, view);
    RegCloseKey(sub);
    if (rc == ERROR_SUCCESS) rc = RemoveRegistryKey(key, name, view);
    if (rc != ERROR_SUCCESS) return rc;
  }
  std::wstring value(16384, L'\0');  // value names, at most 16,383
  for (;;) {
    DWORD length = static_cast<DWORD>(value.size());
    LSTATUS rc = RegEnumValueW(key, 0, value.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (rc == ERROR_SUCCESS) rc = RegDeleteValueW(key, value.c_str());
    if (rc != ERROR_SUCCESS) return rc;
  }
}

HANDLE FindFirstEntry(const std::wstring& pattern, WIN32_FIND_DATAW* data) {
  if (!basicFindRefused && !pretendOldest) {
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find != INVALID_HANDLE_VALUE || GetLastError() != ERROR_INVALID_PARAMETER) return find;
    basicFindRefused = true;
  }
  return FindFirstFileExW(pattern.c_str(), FindExInfoStandard, data, FindExSearchNameMatch, nullptr,
                          0);
}

}  // namespace kvx
