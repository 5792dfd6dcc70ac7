// The data the benchmarks complete from: words, alias lines with paths, parameters and comments,
// and history lines, from a fixed seed so every run measures the same.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "support/CompletionData.h"

namespace kvx::bench {

inline std::string Word(std::mt19937& rng, int minLength, int maxLength) {
  std::uniform_int_distribution<int> len(minLength, maxLength), letter('a', 'z');
  std::string w(static_cast<std::size_t>(len(rng)), 'a');
  for (char& c : w) c = static_cast<char>(letter(rng));
  return w;
}

inline std::string AliasLine(std::mt19937& rng, const std::string& lead) {
  return lead + Word(rng, 3, 10) + "|c:\\Program Files\\" + Word(rng, 4, 12) +
         "\\app.exe|%1|c:\\work|3||1||" + Word(rng, 5, 20);
}

inline std::string HistoryLine(std::mt19937& rng, const std::string& lead) {
  return lead + Word(rng, 3, 10) + " c:\\docs\\" + Word(rng, 4, 12) + ".txt";
}

// Half aliases, half history; `common` puts every candidate under the typed head "ka", the worst
// case for the filter. Both lists hold their lines as a load from a file leaves them.
struct Data : test::CompletionData {
  Data(std::int64_t candidates, bool common) {
    std::mt19937 rng(7);
    const std::string lead = common ? "ka" : "";
    std::string aliasText, historyText;
    for (std::int64_t i = 0; i < candidates / 2; ++i) {
      aliasText += AliasLine(rng, lead) + "\r\n";
      historyText += HistoryLine(rng, lead) + "\r\n";
    }
    aliases.lines.AssignText(std::move(aliasText));
    history.AssignText(std::move(historyText));
  }
};

}  // namespace kvx::bench
