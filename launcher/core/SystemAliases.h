// The system alias list: programs registered under the App Paths key, started by bare name.
#pragma once

#include <string>
#include <vector>

namespace kvx {

class Platform;

// The key under HKEY_LOCAL_MACHINE whose ".exe" subkeys become system aliases.
inline constexpr char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// Three lists of equal length; position i of each describes the same entry, in registry order.
// A rebuild may be asked for ahead of its use: the registry is read when the list is first looked
// at, so start-up and the console's show do not wait for a list nothing may read.
class TSystemAlias {
 public:
  std::size_t Count() const { return Settled().names_.size(); }
  const std::string& Name(std::size_t i) const { return Settled().names_[i]; }
  const std::vector<std::string>& Names() const { return Settled().names_; }
  const std::string& ProgramPath(std::size_t i) const { return Settled().paths_[i]; }
  const std::string& StartFolder(std::size_t i) const { return Settled().folders_[i]; }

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
  // The list is rebuilt from the registry the next time it is read.
  void RebuildOnFirstUse(Platform& platform) { pending_ = &platform; }
  bool RebuildPending() const { return pending_ != nullptr; }

  friend bool RebuildSystemAliases(Platform& platform, TSystemAlias& list);

 private:
  // Carries out a rebuild asked for, once; the lists change only as a rebuild changes them.
  const TSystemAlias& Settled() const;

  std::vector<std::string> names_;
  std::vector<std::string> paths_;
  std::vector<std::string> folders_;
  mutable Platform* pending_ = nullptr;
};

// Rebuilds the list from the App Paths key. A key that cannot be opened keeps the old list
// (false); subkeys without ".exe" or without a program path are skipped.
bool RebuildSystemAliases(Platform& platform, TSystemAlias& list);

}  // namespace kvx
