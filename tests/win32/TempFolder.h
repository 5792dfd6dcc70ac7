// A fresh folder under the system's temporary folder, removed with its content afterwards.
#pragma once

#include <string>
#include <vector>

namespace kvx::test {

// Removes the folder (its path ends with "\") with everything in it.
void RemoveTree(const std::string& folder);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing "\".
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& data) const;
  // Names of the entries in the folder, "." and ".." left out.
  std::vector<std::string> List() const;

 private:
  std::string path_;
};

}  // namespace kvx::test
