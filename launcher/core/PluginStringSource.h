// What the command core asks of the plug-in host, which stands a floor above it and implements
// this.
#pragma once

#include <string>
#include <vector>

namespace kvx {

class PluginStringSource {
 public:
  virtual ~PluginStringSource() = default;

  // The fixed strings of every loaded plug-in, in list order.
  virtual std::vector<std::string> LoadedFixedStrings() = 0;
};

}  // namespace kvx
