/*
 * Builds .lnk files through the shell's COM link object and gives tests a scratch folder inside a
 * shell folder. Text arrives in the ANSI code page and is widened before it reaches the link. The
 * scratch folder's path is fixed at construction, and its tree is removed both then and at
 * destruction.
 */
#include "win32/Shortcuts.h"

#include <objbase.h>
#include <shlobj.h>

#include "win32/TempFolder.h"

namespace kvx::test {
namespace {

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  // The count includes the terminating null, so "ab" gives 3 and the resize below leaves 2; a
  // failed conversion gives an empty string.
  std::wstring out(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), n);
  out.resize(out.size() - 1);
  return out;
}

}  // namespace

bool MakeShortcut(const std::string& path, const ShortcutSpec& spec) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  bool saved = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    link->SetPath(Wide(spec.target).c_str());
    link->SetArguments(Wide(spec.arguments).c_str());
    link->SetWorkingDirectory(Wide(spec.folder).c_str());
    link->SetShowCmd(spec.show);
    IShellLinkDataList* data = nullptr;
    if (spec.runAsAdministrator &&
        SUCCEEDED(link->QueryInterface(IID_IShellLinkDataList, reinterpret_cast<void**>(&data)))) {
      DWORD flags = 0;
      data->GetFlags(&flags);
      // Adds to the flags just read, so those already set survive.
      data->SetFlags(flags | SLDF_RUNAS_USER);
      data->Release();
    }
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      saved = SUCCEEDED(file->Save(Wide(path).c_str(), TRUE));
      file->Release();
    }
    link->Release();
  }
  // S_FALSE, COM already initialized on this thread, also counts as success and needs this
  // balancing call.
  if (SUCCEEDED(com)) CoUninitialize();
  return saved;
}

std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
  return std::string(path) + "\\";
}

ShellTestFolder::ShellTestFolder(int csidl, const std::string& name)
    : path_(ShellFolder(csidl) + name + "\\") {
  RemoveTree(path_);  // what a test that was ended left behind
  CreateDirectoryA(path_.c_str(), nullptr);
}

ShellTestFolder::~ShellTestFolder() {
  RemoveTree(path_);
}

}  // namespace kvx::test
