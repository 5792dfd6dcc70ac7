// Cost of applying the interface texts: every window's texts looked up in the English file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "base/TextLines.h"
#include "console/ConsoleCommands.h"
#include "settings/Language.h"
#include "settings/Settings.h"
#include "settings/SettingsPages.h"

namespace {

// The language file is read and split once, before timing starts; each pass then builds the three
// target lists and looks up their captions.
void BM_ApplyAllWindowTexts(benchmark::State& state) {
  // Binary mode hands SplitLines the file's own line ends, untranslated.
  std::ifstream in(KORVEX_ENGLISH_LNG, std::ios::binary);
  kvx::TSettingsLanguage english;
  english.Lines = kvx::SplitLines(
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  std::size_t texts = 0;
  for (auto _ : state) {
    for (auto targets : {kvx::AboutBoxTextTargets(), kvx::SettingsDialogTextTargets(),
                         kvx::ConsoleTextTargets()}) {
      const auto captions = kvx::Captions(english, targets);
      texts += captions.size();
      benchmark::DoNotOptimize(captions.data());
    }
  }
  // The count already sums over every pass, so it isn't multiplied by the iterations: 200 captions
  // a pass over 10 passes report 2,000 items.
  state.SetItemsProcessed(static_cast<std::int64_t>(texts));
}
BENCHMARK(BM_ApplyAllWindowTexts);

}  // namespace
