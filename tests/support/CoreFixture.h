// A command core over the in-memory platform: program folder C:\Korvex\ with its data files.
#pragma once

#include "core/CoreContext.h"
#include "settings/IniFile.h"
#include "support/FakePlatform.h"
#include "support/RecordingHost.h"

namespace kvx::test {

struct CoreFixture {
  FakePlatform platform;
  CoreContext core{platform};
  RecordingHost host;

  CoreFixture() {
    platform.folders = {"c:\\", "c:\\korvex", "c:\\windows"};
    platform.currentFolder = "C:\\Korvex\\";
    platform.environment = {{"WINDIR", "C:\\Windows"}, {"SystemRoot", "C:\\Windows"}};
    core.programFolder = "C:\\Korvex\\";
    core.aliasPath = "C:\\Korvex\\Config.ini";
    core.historyPath = "C:\\Korvex\\History.ini";
    core.useCountPath = "C:\\Korvex\\Usage.ini";
    core.settings.LoadFrom(IniFile(), true);  // every default
  }

  // The history file's lines as written.
  std::string HistoryFile() const {
    const std::string* f = platform.File(core.historyPath);
    return f ? *f : std::string("<none>");
  }
};

}  // namespace kvx::test
