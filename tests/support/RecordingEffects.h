// Plug-in effects that record what the plug-in host asks of the console, in call order.
#pragma once

#include <string>
#include <vector>

#include "plugins/Plugins.h"

namespace kvx::test {

class RecordingEffects : public PluginEffects {
 public:
  // e.g. "text 4 0,1", "prepare", "history =2+2", "sound".
  std::vector<std::string> log;
  void ReplaceConsoleText(const std::string& text, int start, int length) override {
    log.push_back("text " + text + " " + std::to_string(start) + "," + std::to_string(length));
  }
  void PrepareConsole() override { log.push_back("prepare"); }
  void RecordPluginLine(const std::string& line) override { log.push_back("history " + line); }
  void PlayPluginSound() override { log.push_back("sound"); }
};

}  // namespace kvx::test
