// Costs of what runs on nearly every keystroke: the EasyType completion pass (candidate build,
// filter and choice), the hint text, and the dropdown fill. Half the candidates are aliases, half
// history entries.
#include <benchmark/benchmark.h>

#include <random>

#include "core/Aliases.h"
#include "easytype/HintText.h"
#include "easytype/TypingModel.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/CompletionData.h"

namespace {

using namespace kvx;

std::string Word(std::mt19937& rng, int minLength, int maxLength) {
  std::uniform_int_distribution<int> len(minLength, maxLength), letter('a', 'z');
  std::string w(static_cast<std::size_t>(len(rng)), 'a');
  for (char& c : w) c = static_cast<char>(letter(rng));
  return w;
}

struct Data : test::CompletionData {
  // `common` puts every candidate under one head ("ka"), the worst case for the filter.
  Data(std::int64_t candidates, bool common) {
    std::mt19937 rng(7);
    const std::string lead = common ? "ka" : "";
    for (std::int64_t i = 0; i < candidates / 2; ++i) {
      aliases.lines.push_back(lead + Word(rng, 3, 10) + "|c:\\Program Files\\" + Word(rng, 4, 12) +
                              "\\app.exe|%1|c:\\work|3||1||" + Word(rng, 5, 20));
      history.push_back(lead + Word(rng, 3, 10) + " c:\\docs\\" + Word(rng, 4, 12) + ".txt");
    }
  }
};

// The pass the 1 ms timer runs after a character: rebuild, filter, choose, put.
void CompletionPass(benchmark::State& state, bool common) {
  Data d(state.range(0), common);
  TypingModel model(d.platform, d.settings, d.Sources());
  const LineState typed{"ka", 2, 0};
  std::size_t kept = 0;
  for (auto _ : state) {
    TypingReaction r = model.OnTimer(typed, false);
    kept = model.candidates().size() - 1;
    benchmark::DoNotOptimize(r);
  }
  state.counters["matching"] = static_cast<double>(kept);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CompletionPass(benchmark::State& state) {
  CompletionPass(state, false);
}
void BM_CompletionPassAllMatch(benchmark::State& state) {
  CompletionPass(state, true);
}
BENCHMARK(BM_CompletionPass)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompletionPassAllMatch)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Tab in EasyType mode only filters and steps through the last pass's list.
void BM_TabCycle(benchmark::State& state) {
  Data d(state.range(0), true);
  TypingModel model(d.platform, d.settings, d.Sources());
  model.OnTimer(LineState{"ka", 2, 0}, false);
  LineState line = *model.OnTimer(LineState{"ka", 2, 0}, false).state;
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
  const std::string line = d.aliases.lines[d.aliases.lines.size() / 2].substr(
                               0, d.aliases.lines[d.aliases.lines.size() / 2].find('|')) +
                           " readme.txt";
  auto text = [](std::string_view key) { return std::string(key); };
  for (auto _ : state) {
    std::string hint =
        ComposeHintText(line, d.aliases, d.settings.SystemAliases, false, d.platform, text);
    benchmark::DoNotOptimize(hint);
  }
}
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
  model.OnTimer(LineState{"ka", 2, 0}, false);
  d.settings.Type.EasyType = mode;
  for (auto _ : state) {
    std::vector<std::string> items = model.DropDownItems(line, line.size());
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
