#!/usr/bin/env bash
# Where start-up's time goes under Wine: the 32-bit korvex.exe and the floor program built with
# their phase marks (build/win32-phases; the program as it ships has none; KORVEX_BENCH_BUILD=win64
# for the 64-bit twin, in build/win64-phases), started from a user's folder as
# tools/bench.sh starts them, for each data set of the start-up benchmark. Prints one table: the
# median of each phase in milliseconds, the first row from the process's creation to its
# WinMain, the last the whole run as the benchmark sees it from outside.
#   tools/startup-phases.sh [rounds]      (results in build/bench-results/phases.*)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"
rounds=${1:-9}
out=build/bench-results
preset=$(korvex_runnable_build)
build=build/$preset-phases
mkdir -p "$out"

korvex_install_packages
cmake --preset "$preset" -B "$build" -DKORVEX_PHASE_MARKS=ON >/dev/null
cmake --build "$build" --target korvex korvex_floor korvex_wine_bench korvex_plugin_list

bin=$build/bench-bin
korvex_shipped_copy "$build" "$bin"
wine=$(korvex_wine_for "$bin/korvex.exe")

trap korvex_stop_display EXIT
korvex_start_xvfb
korvex_start_wine "$KORVEX_ROOT/build/bench-wineprefix"
rm -f "$out/phases.txt"
KORVEX_PHASES="$(korvex_wine_path "$out/phases.txt")" \
  "$wine" "$bin/korvex_wine_bench.exe" "$(korvex_wine_path "$bin")\\" \
  "$rounds" startup </dev/null >"$out/phases-totals.txt" 2>"$out/phases-errors.txt"

python3 - "$out/phases.txt" "$out/phases-totals.txt" <<'PY' | tee "$out/phases.md"
import collections, statistics, sys

marks, totals = sys.argv[1], sys.argv[2]
runs = collections.defaultdict(list)  # (data set, program) -> [[(phase, ms)], ...]
for line in open(marks):
    who, phase, ms = line.split()
    folder, program = who.split("/")
    key = (folder.replace("korvex-bench-", ""), program)
    if phase == "program":
        runs[key].append([])
    runs[key][-1].append((phase, float(ms)))
total = dict(line.split() for line in open(totals))

columns = [
    (("full", "korvex_floor.exe"), "floor", "startup_floor_ms"),
    (("full", "korvex.exe"), "10k + 10k", "startup_korvex_ms"),
    (("bare", "korvex.exe"), "no data", "startup_korvex_nodata_ms"),
    (("aliases", "korvex.exe"), "10k aliases", "startup_korvex_aliasesonly_ms"),
    (("history", "korvex.exe"), "10k history", "startup_korvex_historyonly_ms"),
    (("noplugins", "korvex.exe"), "10k + 10k, no plug-ins", "startup_korvex_noplugins_ms"),
]
rows = [
    ("program", "process created to WinMain (loader, DLLs, runtime)"),
    ("registry", "registry and data paths"),
    ("window", "console window and tray picture"),
    ("data", "data files read"),
    ("plugins", "plug-ins loaded"),
    ("settings", "settings applied (font, tray icon, language, hotkey)"),
    ("loop", "to the message loop"),
    ("closed", "exit line, saves, windows closed"),
]

def phase(key, name):
    spans = []
    for run in runs.get(key, []):
        times = dict(run)
        order = [p for p, _ in run]
        if name not in times:
            continue
        i = order.index(name)
        spans.append(times[name] - (run[i - 1][1] if i else 0.0))
    return "%.1f" % statistics.median(spans) if spans else ""

print("| phase (Wine, median ms) | " + " | ".join(c[1] for c in columns) + " |")
print("|---|" + "---:|" * len(columns))
for name, label in rows:
    print("| %s | %s |" % (label, " | ".join(phase(c[0], name) for c in columns)))
print("| process end, the whole run from outside | %s |"
      % " | ".join("%.1f" % float(total.get(c[2], "nan")) for c in columns))
PY
