// Measures the alias editor page filling its list from a large alias file, as the settings
// dialog fills it when it opens on the page: the working copy filled, the first alias selected
// and the page painted. Prints "editor_page_fill_<count> <median ms>" (filled and selected) and
// "editor_page_fill_and_paint_<count> <median ms>" (until the page is painted) lines.
//   korvex_editor_page_bench.exe [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/fraEditorPage.h"
#include "platform/win32/Widgets.h"
#include "platform/win32/Win32Platform.h"
#include "plugins/Plugins.h"
#include "settings/Settings.h"

namespace {

kvx::EditConfigPage* page = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DRAWITEM && page && page->OnDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp))) {
    return TRUE;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  kvx::Win32Platform platform;
  kvx::TSettings settings;
  kvx::PluginHost plugins(platform, ".\\");
  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = "KorvexEditorPageBench";
  RegisterClassA(&wc);
  HWND host = CreateWindowExA(0, wc.lpszClassName, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              720, 480, nullptr, nullptr, wc.hInstance, nullptr);
  const kvx::widgets::DialogFont font = kvx::widgets::CreateDialogFont();
  auto editor = kvx::CreateAliasEditorPage(platform, settings, plugins);
  page = editor.get();
  // The dialog's page area, in dialog units.
  editor->Create(host, font, kvx::Place{5, 5, 460, 266});
  editor->ApplyTexts(settings.Language);
  editor->Show(true);
  Pump();
  for (int count : {1000, 10000, 30000}) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
      texts.push_back("alias" + std::to_string(i) + "|C:\\Program Files\\Tool " +
                      std::to_string(i) + "\\tool.exe|%1||1|0|0|0|comment");
    }
    const kvx::LineList lines(texts);
    std::vector<double> filled, painted;
    for (int round = 0; round < rounds; ++round) {
      // One alias between rounds: the controls stay shown, so the figure is the list's own.
      editor->Fill({"one|one.exe"});
      editor->Open(0);
      Pump();
      const double start = Now();
      editor->Fill(lines);
      editor->Open(0);
      filled.push_back(Now() - start);
      RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      painted.push_back(Now() - start);
    }
    std::sort(filled.begin(), filled.end());
    std::sort(painted.begin(), painted.end());
    std::printf("editor_page_fill_%d %.2f\n", count, filled[filled.size() / 2]);
    std::printf("editor_page_fill_and_paint_%d %.2f\n", count, painted[painted.size() / 2]);
  }
  std::fflush(stdout);
  page = nullptr;
  editor.reset();
  DestroyWindow(host);
  return 0;
}
