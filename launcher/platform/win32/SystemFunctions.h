// System functions newer than the oldest Windows this program runs on (Windows XP with Service
// Pack 3). None is in the import table: each is looked up when first needed, and where it is
// missing the older system's way does the same work. An import the oldest system lacks would
// stop the program from starting there at all.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <string>

namespace kvx {

// DLLs are never taken from the current folder: with SetDefaultDllDirectories the search keeps
// to the system folders and the program's own; without it the current folder leaves the search.
void RestrictDllSearch();

// A DLL by its full path, its own dependencies looked for beside it before the system folders.
HMODULE LoadLibraryBesideItsDependencies(const wchar_t* absolutePath);

// The full image path of a process by its id, in UTF-8; empty when the process cannot be asked.
std::string ProcessImagePath(DWORD pid);

// The common dialogs, from comdlg32.dll loaded when first needed: only the settings dialog's
// pickers use it, and loading it at start-up took 20 to 30 ms under Wine. FALSE, as for a
// cancelled dialog, when the DLL cannot be loaded.
BOOL OpenFileNameDialog(OPENFILENAMEW* ofn);
BOOL ColorDialog(CHOOSECOLORW* cc);
BOOL FontDialog(CHOOSEFONTW* cf);

// InitCommonControlsEx from comctl32, and CoInitializeEx and CoTaskMemFree from ole32, loaded when
// first needed: the settings dialog and its folder picker use them, the console uses none, and the
// loader would map each library and what it imports at every start.
BOOL InitCommonControlsOnDemand(const INITCOMMONCONTROLSEX* icc);
// COM started apartment-threaded on the calling thread, once a thread and never ended: the
// apartment lasts as long as the thread.
void StartComApartmentOnce();
void FreeTaskMemory(void* memory);

// The calling thread's error mode set to `mode`, the old one in `old`; where the system has no
// thread error mode the process's is set instead.
void SetErrorModeOfThread(DWORD mode, DWORD* old);

// RegDeleteTree(key, nullptr): every subkey and value of `key` removed, in `view` (a
// KEY_WOW64_* flag or 0).
LSTATUS EmptyRegistryKey(HKEY key, REGSAM view);
// RegDeleteKeyEx: the subkey `name` of `parent`, which has no subkeys, removed in `view`.
LSTATUS RemoveRegistryKey(HKEY parent, const wchar_t* name, REGSAM view);

// FindFirstFileEx over `pattern` at its quickest: the basic information level (no short names)
// with large fetches. Windows XP knows neither and refuses the call; from then on it gets the
// standard level.
HANDLE FindFirstEntry(const std::wstring& pattern, WIN32_FIND_DATAW* data);

// While this lives, every lookup finds nothing, so the tests reach the older systems' ways on
// this one.
class PretendOldestSystem {
 public:
  PretendOldestSystem();
  ~PretendOldestSystem();
  PretendOldestSystem(const PretendOldestSystem&) = delete;
  PretendOldestSystem& operator=(const PretendOldestSystem&) = delete;
};

}  // namespace kvx
