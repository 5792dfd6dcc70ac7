// Costs of what runs on nearly every keystroke besides the completion pass (budget_bench.cpp):
// Tab, the hint text, and the dropdown fill in each mode. Half the candidates are aliases, half
// history entries.
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "core/Aliases.h"
#include "easytype/HintText.h"
#include "easytype/TypingModel.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace {

using namespace kvx;

using bench::Data;

// Tab in EasyType mode only filters and steps through the last pass's list.
void BM_TabCycle(benchmark::State& state) {
  Data d(state.range(0), true);
  TypingModel model(d.platform, d.settings, d.Sources());
  model.AfterEdit(LineState{"ka", 2, 0}, false);
  LineState line = *model.AfterEdit(LineState{"ka", 2, 0}, false).state;
  for (auto _ : state) {
    TypingReaction r = model.OnChar('\t', line, false);
    line = *r.state;
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_TabCycle)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The hint follows every completion: one walk over the alias list.
void BM_HintText(benchmark::State& state) {
  Data d(state.range(0), false);
  const std::string line =
      std::string(AliasNameView(d.aliases.lines[d.aliases.lines.size() / 2])) + " readme.txt";
  auto text = [](std::string_view key) { return std::string(key); };
  for (auto _ : state) {
    std::string hint =
        ComposeHintText(line, d.aliases, d.settings.SystemAliases, false, d.platform, text);
    benchmark::DoNotOptimize(hint);
  }
}
// The same through the lengths of the names, kept between hints as the hint window keeps them.
void BM_HintTextKeptLengths(benchmark::State& state) {
  Data d(state.range(0), false);
  const std::string line =
      std::string(AliasNameView(d.aliases.lines[d.aliases.lines.size() / 2])) + " readme.txt";
  auto text = [](std::string_view key) { return std::string(key); };
  AliasNameLengths lengths;
  for (auto _ : state) {
    std::string hint = ComposeHintText(line, d.aliases, d.settings.SystemAliases, false, d.platform,
                                       text, &lengths);
    benchmark::DoNotOptimize(hint);
  }
}
BENCHMARK(BM_HintTextKeptLengths)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HintText)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Alt+Down: in EasyType mode a filtered copy of the last pass's list; in other modes a fresh
// build; on an empty line the whole history.
void DropDownFill(benchmark::State& state, int mode, const std::string& line) {
  Data d(state.range(0), true);
  d.settings.Type.EasyType = 1;
  TypingModel model(d.platform, d.settings, d.Sources());
  model.AfterEdit(LineState{"ka", 2, 0}, false);
  d.settings.Type.EasyType = mode;
  for (auto _ : state) {
    CandidateList items = model.DropDownItems(line, line.size());
    benchmark::DoNotOptimize(items);
  }
}
void BM_DropDownFillEasyType(benchmark::State& state) {
  DropDownFill(state, 1, "ka");
}
void BM_DropDownFillFresh(benchmark::State& state) {
  DropDownFill(state, 0, "ka");
}
void BM_DropDownFillHistory(benchmark::State& state) {
  DropDownFill(state, 1, "");
}
BENCHMARK(BM_DropDownFillEasyType)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropDownFillFresh)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropDownFillHistory)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
