// Korvex's entry point: a graphical program with no text console.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/LineText.h"
#include "console/SingleInstance.h"
#include "console/Startup.h"
#include "console/StartupPhases.h"
#include "console/frmConsoleUnit.h"
#include "core/CoreContext.h"
#include "platform/CaughtErrors.h"
#include "platform/win32/SystemFunctions.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Widgets.h"
#include "platform/win32/Win32Platform.h"
#include "plugins/Plugins.h"
#include "settings/Language.h"
#include "settings/Registry.h"

namespace {

// Split as Windows splits a command line, from its wide form: a name in any script stays whole.
std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.push_back(kvx::Utf8(argv[i]));
  LocalFree(argv);
  return args;
}

int Run(HINSTANCE instance) {
  using namespace kvx;
  MarkPhase("program");
  const UINT openMessageId = RegisterWindowMessageW(kOpenMessageName);
  const std::vector<std::string> args = Arguments();

  if (AnotherInstanceRuns()) {
    // A second start touches no data file: it hands its arguments over and ends.
    if (!args.empty()) {
      if (HWND running = FindRunningConsole()) ForwardLine(running, ForwardedLine(args));
    }
    return 0;
  }

  // No DLL is ever taken from the current folder, and no drive prompts a dialog.
  RestrictDllSearch();
  SetErrorMode(SEM_FAILCRITICALERRORS);

  Win32Platform platform;
  CoreContext core(platform);
  const std::string programPath = platform.ProgramPath();
  core.programFolder = FolderPart(programPath);
  platform.SetCurrentFolder(core.programFolder);

  // The write rights are probed when the settings dialog first opens.
  ReadRegistryValues(platform, core.settings.Registry);
  const DataPaths paths = ResolveDataPaths(platform, core.programFolder,
                                           core.settings.Registry.MultiUsers, ReadSwitches(args));
  core.settings.SetFileName(paths.settings);
  core.aliasPath = paths.aliases;
  core.historyPath = paths.history;
  core.useCountPath = paths.useCounts;
  MarkPhase("registry");

  PluginHost plugins(platform, core.programFolder);
  TfrmKVXConsole console(platform, core, plugins, paths);
  if (!console.Create(instance, openMessageId)) return 1;
  platform.SetOwnerWindow(console.Handle());
  platform.SetMessageSink([&console](const std::string& text) { console.ShowMessage(text); });
  SetCaughtSink([&console](const std::string& text) { console.ShowMessageLater(text); });
  // The console goes with this function; a report after it takes a message box of its own.
  struct SinkScope {
    ~SinkScope() { SetCaughtSink(nullptr); }
  } sinkScope;
  plugins.SetEffects(&console.PluginSide());
  plugins.SetConsoleWindow(console.Handle());
  MarkPhase("window");

  // The system aliases are read from the registry when first looked at: typing, a dispatch or a
  // hint.
  console.ReadDataFiles();
  MarkPhase("data");
  plugins.ReadList(paths.plugins, paths.sharedPlugins);
  plugins.LoadAtStart();
  MarkPhase("plugins");

  console.ApplySettings();
  MarkPhase("settings");
  // The lines asked for at start run before the check, which the loop then steps; "--add=" opened
  // the alias editor first, and the check takes the editor's copy.
  for (const std::string& arg : SecondPassArguments(args)) console.HandOverArgumentLine(arg, true);
  if (core.settings.Config.CDA_Startup) console.CheckDeadAliasesAtStart();
  if (core.settings.Show.ShowConsoleOnStart) console.ShowConsole();

  MarkPhase("loop");
  MSG msg;
  for (;;) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      console.OnIdle();
      if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
    } else if (msg.message == WM_QUIT) {
      break;
    }
    // Tab, Alt+letter, Enter and Esc in the settings dialog.
    if (widgets::RouteDialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  MarkPhase("closed");
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    return Run(instance);
  } catch (...) {
    kvx::SetCaughtSink([](const std::string& text) {
      MessageBoxW(nullptr, kvx::Wide(text).c_str(), kvx::Wide(kvx::kProgramName).c_str(),
                  MB_OK | MB_ICONERROR);
    });
    kvx::ReportCaught("its start or its end");
    return 1;
  }
}
