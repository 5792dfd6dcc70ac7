// Costs of the work done on every start and reload: parsing the settings and the alias lines.
#include <benchmark/benchmark.h>

#include "core/Aliases.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace {

void BM_SettingsLoadFromText(benchmark::State& state) {
  // The input text is the defaults written back out by SaveTo, made once before timing starts.
  // Each timed run then builds an IniFile from that text and loads it into a new TSettings, so
  // both steps are in the figure.
  kvx::TSettings defaults;
  defaults.LoadFrom(kvx::IniFile(), true);
  kvx::IniFile ini;
  defaults.SaveTo(ini);
  const std::string text = ini.ToText();
  for (auto _ : state) {
    kvx::TSettings s;
    s.LoadFrom(kvx::IniFile(text), true);
    benchmark::DoNotOptimize(s.Show.ConsoleWidth);
  }
}
BENCHMARK(BM_SettingsLoadFromText);

void BM_ReadAliasFields(benchmark::State& state) {
  std::vector<std::string> lines;
  for (int i = 0; i < state.range(0); ++i) {
    lines.push_back("alias" + std::to_string(i) + "|c:\\Program Files\\App\\app" +
                    std::to_string(i) + ".exe|%1|c:\\work|3||1||comment");
  }
  for (auto _ : state) {
    for (const auto& l : lines) benchmark::DoNotOptimize(kvx::ReadField(kvx::AliasField::alias, l));
  }
  // Each iteration reads the alias field of every line once, so Arg(1000) counts 1000 items per
  // iteration.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadAliasFields)->Arg(1000)->Arg(10000);

}  // namespace
