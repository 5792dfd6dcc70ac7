// A dispatch host that records what the dispatcher asks of the console, the internal commands
// and the plug-ins, with scripted plug-in answers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/DispatchHost.h"

namespace kvx::test {

class RecordingHost : public DispatchHost {
 public:
  struct Offer {
    std::string line;
    bool throughAlias;
  };
  // Everything in call order, e.g. "prepare", "internal 9 foo", "offer x".
  std::vector<std::string> calls;
  std::vector<Offer> offers;
  bool pluginsHandle = false;
  std::map<std::string, std::size_t> pluginStrings;  // fixed string -> how many plug-ins list it

  void PrepareConsole() override { calls.push_back("prepare"); }
  void RunInternalCommand(InternalCommand command, const std::string& parameters) override {
    calls.push_back("internal " + std::to_string(static_cast<int>(command)) + " " + parameters);
  }
  bool OfferToPlugins(const std::string& line, bool throughAlias) override {
    calls.push_back("offer " + line);
    offers.push_back({line, throughAlias});
    return pluginsHandle;
  }
  std::size_t CountPluginStrings(std::string_view action) override {
    auto it = pluginStrings.find(std::string(action));
    return it == pluginStrings.end() ? 0 : it->second;
  }
};

}  // namespace kvx::test
