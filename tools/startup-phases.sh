#!/usr/bin/env bash
# Where start-up's time goes under Wine: the 32-bit korvex.exe and the floor program built with
# their phase marks (build/win32-phases; the program as it ships has none; KORVEX_BENCH_BUILD=win64
# for the 64-bit twin, in build/win64-phases), started from a user's folder as
# tools/bench.sh starts them, for each data set of the start-up benchmark. Prints one table: the
# median of each phase in milliseconds, the first row from the process's creation to its
# WinMain, the last the whole run as the benchmark sees it from outside. Then where a keystroke's
# time goes, from the benchmark's keystroke rounds: the median of each phase of the typed first
# character of a line, and the working set at each mark of start-up and typing.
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
cmake --build "$build" --target korvex korvex_floor korvex_bare_floor korvex_wine_bench \
  korvex_plugin_list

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
rm -f "$out/keystroke-phases.txt"
KORVEX_PHASES="$(korvex_wine_path "$out/keystroke-phases.txt")" \
  "$wine" "$bin/korvex_wine_bench.exe" "$(korvex_wine_path "$bin")\\" \
  "$rounds" keystroke </dev/null >"$out/keystroke-totals.txt" 2>"$out/keystroke-errors.txt"

python3 - "$out/phases.txt" "$out/phases-totals.txt" <<'PY' | tee "$out/phases.md"
import collections, statistics, sys

marks, totals = sys.argv[1], sys.argv[2]
runs = collections.defaultdict(list)  # (data set, program) -> [[(phase, ms)], ...]
for line in open(marks):
    who, phase, ms = line.split()[:3]
    folder, program = who.split("/")
    key = (folder.replace("korvex-bench-", ""), program)
    if phase == "program":
        runs[key].append([])
    runs[key][-1].append((phase, float(ms)))
total = dict(line.split() for line in open(totals))

columns = [
    (("full", "korvex_bare_floor.exe"), "bare floor", "startup_bare_floor_ms"),
    (("full", "korvex_floor.exe"), "the project's floor", "startup_floor_ms"),
    (("full", "korvex.exe"), "10k + 10k", "startup_korvex_ms"),
    (("bare", "korvex.exe"), "no data", "startup_korvex_nodata_ms"),
    (("aliases", "korvex.exe"), "10k aliases", "startup_korvex_aliasesonly_ms"),
    (("history", "korvex.exe"), "10k history", "startup_korvex_historyonly_ms"),
    (("noplugins", "korvex.exe"), "10k + 10k, no plug-ins", "startup_korvex_noplugins_ms"),
    (("large", "korvex.exe"), "100k + 100k", "startup_korvex_100k_ms"),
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

python3 - "$out/keystroke-phases.txt" "$out/keystroke-totals.txt" <<'PY' | tee -a "$out/phases.md"
import collections, statistics, sys

marks, totals = sys.argv[1], sys.argv[2]
total = dict(line.split() for line in open(totals))
# who -> keystrokes, each [(phase, ms)] from the benchmark's "posted" to its "seen"; and the
# working set (KiB) at each of the program's marks, the last value of each.
keys = collections.defaultdict(list)
memory = collections.defaultdict(dict)
for line in open(marks):
    parts = line.split()
    who, phase, ms = parts[0], parts[1], float(parts[2])
    if len(parts) >= 5:
        memory[who][phase] = int(parts[3])
    if phase == "posted":
        keys[who].append([(phase, ms)])
    elif keys[who]:
        keys[who][-1].append((phase, ms))

columns = [("keystroke-floor/korvex_bare_floor.exe", "bare floor console", "keystroke_floor_ms")]
columns += [(f"keystroke-{n}/korvex.exe", f"{n} + {n}", f"keystroke_korvex_{n}_ms")
            for n in ("1k", "10k", "100k")]
rows = [
    ("key", "key posted to its handler (WM_CHAR)"),
    ("deferred", "character inserted, the pass's message arrives"),
    ("pass", "the completion pass"),
    ("line", "the completed line written into the field"),
    ("painted", "the field painted"),
    ("seen", "on the screen (the benchmark's check)"),
]

def phase(who, name, since=None):
    """The median time from the mark before `name` (or from `since`) to the keystroke's first
    `name`; the marks after the screen showed it belong to the Esc that hides the console."""
    spans = []
    for k in keys.get("korvex-bench-" + who, []):
        names = [p for p, _ in k]
        if name not in names or "seen" not in names:
            continue
        i = names.index(name)
        if since:
            if since in names:
                spans.append(k[i][1] - k[names.index(since)][1])
        elif i <= names.index("seen"):
            spans.append(k[i][1] - k[i - 1][1])
    return "%.2f" % statistics.median(spans) if spans else ""

print()
print("| keystroke phase (Wine, median ms) | " + " | ".join(c[1] for c in columns) + " |")
print("|---|" + "---:|" * len(columns))
for name, label in rows:
    print("| %s | %s |" % (label, " | ".join(phase(c[0], name) for c in columns)))
print("| keystroke to the screen, from outside | %s |"
      % " | ".join("%.2f" % float(total.get(c[2], "nan")) for c in columns))
print("| hint shown after the line (not in the figure above) | %s |"
      % " | ".join([""] + [phase(c[0], "hint", since="painted") for c in columns[1:]]))

mem_rows = [("program", "WinMain"), ("window", "console window made"), ("data", "data files read"),
            ("loop", "message loop"), ("pass", "after the last completion pass"),
            ("closed", "windows closed, files saved")]
print()
print("| working set at the mark (Wine, MiB) | " + " | ".join(c[1] for c in columns) + " |")
print("|---|" + "---:|" * len(columns))
for name, label in mem_rows:
    cells = []
    for who, _, _ in columns:
        kib = memory.get("korvex-bench-" + who, {}).get(name)
        cells.append("%.1f" % (kib / 1024) if kib else "")
    print("| %s | %s |" % (label, " | ".join(cells)))
PY
