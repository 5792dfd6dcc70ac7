// The figures the launcher's budgets are set in, each beside the baseline it is judged against in
// the same run: the completion pass beside a bare case-folding prefix scan of the same strings,
// the alias file's load and save beside one read and one write of the same bytes, the history's
// add and save, the dropdown's fill, and the memory the loaded data holds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "BenchData.h"
#include "base/LineText.h"
#include "base/TextLines.h"
#include "core/Aliases.h"
#include "core/History.h"
#include "easytype/TypingModel.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace {

using namespace kvx;

using bench::AliasLine;
using bench::Data;
using bench::HistoryLine;

// The pass the 1 ms timer runs after a character: rebuild from every source, filter, choose, put.
void CompletionPass(benchmark::State& state, bool common) {
  Data d(state.range(0), common);
  TypingModel model(d.platform, d.settings, d.Sources());
  const LineState typed{"ka", 2, 0};
  for (auto _ : state) {
    model.SourcesChanged();
    benchmark::DoNotOptimize(model.AfterEdit(typed, false));
  }
  state.counters["matching"] = static_cast<double>(model.candidateCount());
}

// The pass after one more character: "k" typed and completed (not timed), then "ka".
void CompletionPassOneMore(benchmark::State& state, bool common) {
  Data d(state.range(0), common);
  TypingModel model(d.platform, d.settings, d.Sources());
  const LineState before{"k", 1, 0}, typed{"ka", 2, 0};
  for (auto _ : state) {
    state.PauseTiming();
    model.SourcesChanged();
    model.AfterEdit(before, false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(model.AfterEdit(typed, false));
  }
  state.counters["matching"] = static_cast<double>(model.candidateCount());
}

// The least any pass must do: every alias name and history entry compared, ASCII letters folded,
// over the typed head; the matches counted.
void PrefixScanBaseline(benchmark::State& state, bool common) {
  Data d(state.range(0), common);
  const std::string_view head = "ka";
  auto matches = [&](std::string_view text) {
    if (text.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != head[i]) return false;
    }
    return true;
  };
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string_view line : d.aliases.lines) found += matches(line);
    for (const std::string_view entry : d.history) found += matches(entry);
    benchmark::DoNotOptimize(found);
  }
  state.counters["matching"] = static_cast<double>(found);
}

void BM_CompletionPassBudget(benchmark::State& state) {
  CompletionPass(state, false);
}
void BM_CompletionPassAllMatchBudget(benchmark::State& state) {
  CompletionPass(state, true);
}
void BM_CompletionPassOneMoreBudget(benchmark::State& state) {
  CompletionPassOneMore(state, false);
}
void BM_CompletionPassOneMoreAllMatchBudget(benchmark::State& state) {
  CompletionPassOneMore(state, true);
}
void BM_PrefixScanBaseline(benchmark::State& state) {
  PrefixScanBaseline(state, false);
}
void BM_PrefixScanBaselineAllMatch(benchmark::State& state) {
  PrefixScanBaseline(state, true);
}
#define KVX_CANDIDATE_COUNTS                                                   \
  Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(50000)->Arg(100000)->Unit( \
      benchmark::kMicrosecond)
BENCHMARK(BM_CompletionPassBudget)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_CompletionPassAllMatchBudget)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_CompletionPassOneMoreBudget)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_CompletionPassOneMoreAllMatchBudget)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_PrefixScanBaseline)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_PrefixScanBaselineAllMatch)->KVX_CANDIDATE_COUNTS;

// The names a catalog of programs offers through a plug-in: two or three words, each capitalised.
std::vector<std::string> ProgramNames(std::size_t count) {
  std::mt19937 rng(13);
  std::uniform_int_distribution<int> words(2, 3);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name;
    for (int w = words(rng); w > 0; --w) {
      std::string word = bench::Word(rng, 3, 9);
      word[0] = static_cast<char>(word[0] - 'a' + 'A');
      name += name.empty() ? word : " " + word;
    }
    names.push_back(std::move(name));
  }
  return names;
}

// Aliases (the argument's count) and 5,000 plug-in strings, all offered for every line: the
// sources of a keystroke that matches nothing by its start, so none begins with `unmatched`.
struct OtherMatchData : Data {
  OtherMatchData(std::int64_t aliasCount, std::string_view unmatched)
      : Data(0, false), names(ProgramNames(5000)) {
    std::mt19937 rng(7);
    const auto begins = [&](std::string_view text) {
      return text.size() >= unmatched.size() &&
             AsciiLower(std::string(text.substr(0, unmatched.size()))) == unmatched;
    };
    std::string text;
    for (std::int64_t i = 0; i < aliasCount; ++i) {
      std::string line = AliasLine(rng, "");
      if (begins(line)) line[0] = 'q';
      text += line + "\r\n";
    }
    aliases.lines.AssignText(std::move(text));
    for (std::string& name : names) {
      if (begins(name)) name[0] = 'Q';
    }
  }
  CompletionSources Sources() {
    CompletionSources s = Data::Sources();
    s.pluginStrings = [this](std::string_view, std::vector<std::string>& out) {
      out.insert(out.end(), names.begin(), names.end());
    };
    return s;
  }
  std::vector<std::string> names;
};

// A keystroke that no candidate matches by its start: the prefix pass, then the search for the
// other matches, ranked (the list that opens by itself). The letter masks of the aliases are kept
// from the keystroke before, as typing keeps them. `before` typed and completed first (not
// timed), as typing does; without it, every pass builds its candidates afresh.
void OtherMatchesPass(benchmark::State& state, const char* typed, const char* before) {
  OtherMatchData d(state.range(0), typed);
  TypingModel model(d.platform, d.settings, d.Sources());
  const LineState line{typed, std::strlen(typed), 0};
  const LineState shorter{before ? before : "", before ? std::strlen(before) : 0, 0};
  model.AfterEdit(line, false);
  for (auto _ : state) {
    state.PauseTiming();
    model.SourcesChanged();
    if (before) model.AfterEdit(shorter, false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(model.AfterEdit(line, false));
  }
  state.counters["matching"] = static_cast<double>(model.otherMatches().size());
}
// "zct" after "zc": the keystroke as typing makes it.
void BM_OtherMatchesPassBudget(benchmark::State& state) {
  OtherMatchesPass(state, "zct", "zc");
}
// The same pass with the candidates built afresh (after Backspace, or a reload).
void BM_OtherMatchesPassFreshBudget(benchmark::State& state) {
  OtherMatchesPass(state, "zct", nullptr);
}
// The same pass with Type/OtherMatches off: what the prefix pass over these sources costs alone.
void BM_OtherMatchesOffPass(benchmark::State& state) {
  OtherMatchData d(state.range(0), "zct");
  d.settings.Type.OtherMatches = false;
  TypingModel model(d.platform, d.settings, d.Sources());
  const LineState line{"zct", 3, 0};
  for (auto _ : state) {
    model.SourcesChanged();
    benchmark::DoNotOptimize(model.AfterEdit(line, false));
  }
}
// Two common letters: most names hold them in order, the most ranking any keystroke asks.
void BM_OtherMatchesPassCommonLetters(benchmark::State& state) {
  OtherMatchesPass(state, "ea", "e");
}
// The first such keystroke after the aliases changed (a line replaced, as the editor or a
// reload does): each line's letters are read again.
void BM_OtherMatchesFirstPass(benchmark::State& state) {
  OtherMatchData d(state.range(0), "zct");
  TypingModel model(d.platform, d.settings, d.Sources());
  const LineState line{"zct", 3, 0};
  model.AfterEdit(line, false);
  const std::string first(d.aliases.lines[0]);
  bool swapped = false;
  for (auto _ : state) {
    state.PauseTiming();
    d.aliases.lines.Replace(0, swapped ? first : "q" + first);
    swapped = !swapped;
    state.ResumeTiming();
    benchmark::DoNotOptimize(model.AfterEdit(line, false));
  }
}
// The bare prefix scan of the same strings: every alias name and plug-in string.
void BM_OtherMatchesBaseline(benchmark::State& state) {
  OtherMatchData d(state.range(0), "zct");
  const std::string_view head = "zct";
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    const auto matches = [&](std::string_view text) {
      if (text.size() < head.size()) return false;
      for (std::size_t i = 0; i < head.size(); ++i) {
        if (AsciiLower(text[i]) != head[i]) return false;
      }
      return true;
    };
    for (const std::string_view line : d.aliases.lines) found += matches(line);
    for (const std::string& name : d.names) found += matches(name);
    benchmark::DoNotOptimize(found);
  }
  state.counters["matching"] = static_cast<double>(found);
}
BENCHMARK(BM_OtherMatchesPassBudget)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_OtherMatchesPassFreshBudget)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_OtherMatchesOffPass)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_OtherMatchesPassCommonLetters)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_OtherMatchesFirstPass)->KVX_CANDIDATE_COUNTS;
BENCHMARK(BM_OtherMatchesBaseline)->KVX_CANDIDATE_COUNTS;

// Alt+Down on an empty line: the whole history, newest first.
void BM_DropDownItemsHistory(benchmark::State& state) {
  Data d(2 * state.range(0), false);
  TypingModel model(d.platform, d.settings, d.Sources());
  // As the dropdown fills it: into the last fill's storage.
  CandidateList items;
  for (auto _ : state) {
    model.DropDownItems("", 0, items);
    benchmark::DoNotOptimize(items.size());
  }
}
BENCHMARK(BM_DropDownItemsHistory)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The platform over real files in a folder of its own, so loads and saves pay for the system's
// reads and writes as the program does. Writes go through a temporary file that replaces the
// target, as the Windows platform's do (without its flush to the disk, which no baseline makes).
class FilePlatform : public test::FakePlatform {
 public:
  FilePlatform() {
    char pattern[] = "/tmp/korvex-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  ~FilePlatform() override {
    for (const std::string& f : made_) std::remove(f.c_str());
    rmdir(folder_.c_str());
  }
  std::string Path(const std::string& name) {
    const std::string p = folder_ + "/" + name;
    made_.push_back(p);
    return p;
  }
  ReadResult ReadWholeFile(const std::string& path) override {
    ReadResult r;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return r;
    const off_t size = lseek(fd, 0, SEEK_END);
    lseek(fd, 0, SEEK_SET);
    r.data.resize(static_cast<std::size_t>(size));
    r.status = read(fd, r.data.data(), r.data.size()) == size ? ReadStatus::Ok : ReadStatus::Failed;
    close(fd);
    return r;
  }
  std::optional<FileStamp> StampOf(const std::string&) override { return std::nullopt; }
  bool WriteWholeFile(const std::string& path, std::string_view data, std::string&) override {
    const std::string temp = path + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    close(fd);
    return ok && std::rename(temp.c_str(), path.c_str()) == 0;
  }

 private:
  std::string folder_;
  std::vector<std::string> made_;
};

std::string AliasFileText(std::int64_t lines) {
  std::mt19937 rng(7);
  std::string text;
  for (std::int64_t i = 0; i < lines; ++i) text += AliasLine(rng, "") + "\r\n";
  return text;
}

// An alias file of so many lines on the disk.
struct AliasFileOnDisk {
  explicit AliasFileOnDisk(std::int64_t lines) : text(AliasFileText(lines)) {
    std::string error;
    p.WriteWholeFile(path, text, error);
  }
  FilePlatform p;
  const std::string path = p.Path("Config.ini");
  const std::string text;
};

void BM_AliasFileLoad(benchmark::State& state) {
  AliasFileOnDisk file(state.range(0));
  for (auto _ : state) {
    AliasList list;
    list.Load(file.p, file.path);
    benchmark::DoNotOptimize(list.lines.size());
  }
}

void BM_AliasFileSave(benchmark::State& state) {
  FilePlatform p;
  const std::string path = p.Path("Config.ini");
  TSettings settings;
  settings.LoadFrom(IniFile(), true);
  AliasList list;
  list.lines.AssignText(AliasFileText(state.range(0)));
  for (auto _ : state) list.Save(p, settings, path);
}

// One read call of the whole file into memory.
std::string ReadAtOnce(const AliasFileOnDisk& file) {
  std::string bytes(file.text.size(), '\0');
  const int fd = open(file.path.c_str(), O_RDONLY);
  benchmark::DoNotOptimize(read(fd, bytes.data(), bytes.size()));
  close(fd);
  return bytes;
}

// One read call of the whole file; one write call of the same bytes.
void BM_ReadBaseline(benchmark::State& state) {
  AliasFileOnDisk file(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ReadAtOnce(file));
}

void BM_WriteBaseline(benchmark::State& state) {
  FilePlatform p;
  const std::string path = p.Path("Config.ini");
  const std::string text = AliasFileText(state.range(0));
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(write(fd, text.data(), text.size()));
    close(fd);
  }
}
// What a list of one std::string per line costs however it is loaded: the read, then one string
// made for each line into a list sized for them all, and freed again as the loaded list is.
void BM_ReadAndLineStringsBaseline(benchmark::State& state) {
  AliasFileOnDisk file(state.range(0));
  for (auto _ : state) {
    const std::string bytes = ReadAtOnce(file);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(state.range(0)) + 1);
    ForEachLine(bytes, [&](std::string_view line) { lines.emplace_back(line); });
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_AliasFileLoad)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBaseline)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndLineStringsBaseline)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AliasFileSave)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBaseline)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One line run with the history full: History/MaxHistory entries already there.
void BM_HistoryAddAndSave(benchmark::State& state) {
  FilePlatform p;
  const std::string path = p.Path("History.ini");
  TSettings settings;
  settings.LoadFrom(IniFile(), true);
  settings.History.MaxHistory = static_cast<int>(state.range(0));
  HistoryList history;
  std::mt19937 rng(11);
  std::vector<std::string> lines;
  for (std::int64_t i = 0; i < state.range(0); ++i) lines.push_back(HistoryLine(rng, ""));
  history.entries = lines;
  history.Save(p, path);
  std::size_t i = 0;
  for (auto _ : state) history.Add(p, settings, path, "line " + std::to_string(i++ % 64));
}
BENCHMARK(BM_HistoryAddAndSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What the loaded data holds on the heap: the alias list and the history at 10,000 lines each
// (the file bytes beside them), and the candidates of a pass that every line matches.
std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

void BM_MemoryHeld(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  std::mt19937 rng(7);
  std::string aliasText, historyText;
  for (std::int64_t i = 0; i < n; ++i) {
    aliasText += AliasLine(rng, "ka") + "\r\n";
    historyText += HistoryLine(rng, "ka") + "\r\n";
  }
  double aliases = 0, history = 0, candidates = 0;
  for (auto _ : state) {
    test::CompletionData d;
    const std::size_t start = HeapInUse();
    d.aliases.lines.AssignText(std::string(aliasText));
    const std::size_t afterAliases = HeapInUse();
    d.history.AssignText(std::string(historyText));
    const std::size_t afterHistory = HeapInUse();
    TypingModel model(d.platform, d.settings, d.Sources());
    model.AfterEdit(LineState{"ka", 2, 0}, false);
    const std::size_t afterPass = HeapInUse();
    aliases = static_cast<double>(afterAliases - start);
    history = static_cast<double>(afterHistory - afterAliases);
    candidates = static_cast<double>(afterPass - afterHistory);
  }
  state.counters["alias_file_bytes"] = static_cast<double>(aliasText.size());
  state.counters["alias_list_bytes"] = aliases;
  state.counters["history_file_bytes"] = static_cast<double>(historyText.size());
  state.counters["history_bytes"] = history;
  state.counters["candidate_bytes"] = candidates;
}
BENCHMARK(BM_MemoryHeld)->Arg(10000)->Iterations(1);

}  // namespace
