// Costs of the alias editor on large alias files: opening the page (fill and first selection),
// the text of a screenful of rows for the owner-data list, a quick-search keystroke that finds
// nothing (the whole list scanned), and moving the first alias to the end.
#include <benchmark/benchmark.h>

#include "dialogs/AliasEditorModel.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakePlatform.h"

namespace {

using namespace kvx;

LineList Lines(std::int64_t count) {
  std::vector<std::string> lines;
  for (std::int64_t i = 0; i < count; ++i) {
    lines.push_back("alias" + std::to_string(i) + "|c:\\Program Files\\App\\app" +
                    std::to_string(i) + ".exe|%1|c:\\work|3||1||comment");
  }
  return LineList(lines);
}

struct Editor {
  explicit Editor(std::int64_t count) : lines(Lines(count)) {
    settings.LoadFrom(IniFile(), true);
    model.Fill(lines);
    model.Open(0);
  }
  test::FakePlatform platform;
  TSettings settings;
  LineList lines;
  AliasEditorModel model{platform, settings};
};

void BM_EditorOpen(benchmark::State& state) {
  Editor editor(state.range(0));
  for (auto _ : state) {
    // A fresh working copy, as each showing of the dialog makes one.
    AliasEditorModel model(editor.platform, editor.settings);
    model.Fill(editor.lines);
    model.Open(0);
    benchmark::DoNotOptimize(model.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EditorOpen)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// What the list asks while it paints 30 rows at the end of the list.
void BM_EditorPaintRows(benchmark::State& state) {
  Editor editor(state.range(0));
  const std::size_t first = editor.model.Count() - 30;
  for (auto _ : state) {
    for (std::size_t i = first; i < first + 30; ++i) {
      benchmark::DoNotOptimize(editor.model.ItemText(i).size());
    }
  }
}
BENCHMARK(BM_EditorPaintRows)->Arg(30000);

void BM_EditorSearchMiss(benchmark::State& state) {
  Editor editor(state.range(0));
  for (auto _ : state) {
    editor.model.SearchTextChanged("zz");
    benchmark::DoNotOptimize(editor.model.Selected());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EditorSearchMiss)->Arg(30000)->Unit(benchmark::kMicrosecond);

void BM_EditorMoveFirstToEnd(benchmark::State& state) {
  Editor editor(state.range(0));
  const std::size_t last = editor.model.Count() - 1;
  for (auto _ : state) editor.model.Move(0, last);
}
BENCHMARK(BM_EditorMoveFirstToEnd)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
