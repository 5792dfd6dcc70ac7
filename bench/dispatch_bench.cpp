// Costs of one Enter: matching a typed line against the alias list and preparing the command.
#include <benchmark/benchmark.h>

#include "core/Dispatch.h"
#include "core/Launch.h"
#include "support/CoreFixture.h"

namespace {

// The line names the last alias: every line of the list is examined.
void BM_DispatchAliasAtTheEnd(benchmark::State& state) {
  kvx::test::CoreFixture f;
  f.core.settings.Config.MoveTop = false;  // keep the list as it is between runs
  f.core.settings.History.SaveHistory = false;
  for (int i = 0; i < state.range(0); ++i) {
    f.core.aliases.lines.push_back("alias" + std::to_string(i) +
                                   "|c:\\Program Files\\App\\app.exe|%1|c:\\work|3||1||comment");
  }
  const std::string line = "alias" + std::to_string(state.range(0) - 1) + " file.txt";
  for (auto _ : state) {
    f.platform.starts.clear();
    benchmark::DoNotOptimize(kvx::Dispatch(f.core, f.host, line));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchAliasAtTheEnd)->Arg(100)->Arg(1000)->Arg(10000);

// A typical environment of about 40 variables over a parameter line with two references.
void BM_ExpandEnvironment(benchmark::State& state) {
  kvx::test::FakePlatform p;
  for (int i = 0; i < 40; ++i) {
    p.environment.emplace_back("VARIABLE_" + std::to_string(i), "c:\\some\\value");
  }
  p.environment.emplace_back("WINDIR", "C:\\Windows");
  const std::string text = "-config %windir%\\app.ini -out %VARIABLE_7%\\x -x 50%";
  for (auto _ : state) benchmark::DoNotOptimize(kvx::ExpandEnvironment(p, text));
}
BENCHMARK(BM_ExpandEnvironment);

}  // namespace
