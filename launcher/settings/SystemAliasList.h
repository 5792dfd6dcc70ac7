// The system alias list as the settings hold it: programs registered under the App Paths key,
// started by bare name. The command core fills it (core/SystemAliases.h); everything else reads.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kvx {

class Platform;

// Three lists of equal length; position i of each describes the same entry, in registry order.
// A rebuild may be asked for ahead of its use: the registry is read when the list is first looked
// at, so start-up and the console's show do not wait for a list nothing may read.
class TSystemAlias {
 public:
  // What fills the list when a rebuild asked for ahead comes due: RebuildSystemAliases.
  using Rebuild = bool (*)(Platform& platform, TSystemAlias& list);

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
  // The list is rebuilt by `rebuild` from the registry the next time it is read.
  void RebuildOnFirstUse(Platform& platform, Rebuild rebuild) {
    pending_ = &platform;
    rebuild_ = rebuild;
  }
  bool RebuildPending() const { return pending_ != nullptr; }
  // A rebuild made now settles one asked for before.
  void RebuildStarted() { pending_ = nullptr; }

 private:
  // Carries out a rebuild asked for, once; the lists change only as a rebuild changes them.
  const TSystemAlias& Settled() const;

  std::vector<std::string> names_;
  std::vector<std::string> paths_;
  std::vector<std::string> folders_;
  mutable Platform* pending_ = nullptr;
  Rebuild rebuild_ = nullptr;
};

}  // namespace kvx
