// Shortcuts made as installers make them, through the shell's link object, in the Start menu and
// desktop folders of the test prefix.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace kvx::test {

struct ShortcutSpec {
  ShortcutSpec(std::string target_ = {}, std::string arguments_ = {}, std::string folder_ = {},
               int show_ = SW_SHOWNORMAL, bool runAsAdministrator_ = false)
      : target(std::move(target_)),
        arguments(std::move(arguments_)),
        folder(std::move(folder_)),
        show(show_),
        runAsAdministrator(runAsAdministrator_) {}
  std::string target;
  std::string arguments;
  std::string folder;  // the start folder
  int show = SW_SHOWNORMAL;
  bool runAsAdministrator = false;
};

// Writes the shortcut file `path` (".lnk") for `spec`; false when the shell refused.
bool MakeShortcut(const std::string& path, const ShortcutSpec& spec);

// A shell folder of the test prefix (CSIDL_PROGRAMS, CSIDL_COMMON_DESKTOPDIRECTORY ...), with a
// trailing "\".
std::string ShellFolder(int csidl);

// A folder of the tests' own inside a shell folder, made empty while this lives.
class ShellTestFolder {
 public:
  ShellTestFolder(int csidl, const std::string& name);
  ~ShellTestFolder();
  ShellTestFolder(const ShellTestFolder&) = delete;
  ShellTestFolder& operator=(const ShellTestFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

}  // namespace kvx::test
