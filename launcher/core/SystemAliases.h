// The system alias list: programs registered under the App Paths key, started by bare name.
#pragma once

#include <string>
#include <vector>

namespace kvx {

class Platform;

// The key under HKEY_LOCAL_MACHINE whose ".exe" subkeys become system aliases.
inline constexpr char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// Three lists of equal length; position i of each describes the same entry, in registry order.
class TSystemAlias {
 public:
  std::size_t Count() const { return names_.size(); }
  const std::string& Name(std::size_t i) const { return names_[i]; }
  const std::string& ProgramPath(std::size_t i) const { return paths_[i]; }
  const std::string& StartFolder(std::size_t i) const { return folders_[i]; }

  void Clear() {
    names_.clear();
    paths_.clear();
    folders_.clear();
  }
  void Add(std::string name, std::string path, std::string folder) {
    names_.push_back(std::move(name));
    paths_.push_back(std::move(path));
    folders_.push_back(std::move(folder));
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> paths_;
  std::vector<std::string> folders_;
};

// Rebuilds the list from the App Paths key. A key that cannot be opened keeps the old list
// (false); subkeys without ".exe" or without a program path are skipped.
bool RebuildSystemAliases(Platform& platform, TSystemAlias& list);

}  // namespace kvx
