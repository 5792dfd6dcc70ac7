#!/usr/bin/env bash
# Measures the performance budgets and prints one table: the native figures from the optimised
# `bench` build, and korvex.exe against the floor programs under Wine (Xvfb with openbox, as
# without a window manager Wine waits about 1.8 s on every show and hide). Writes the plot of the
# completion pass and the dropdown fill against the number of candidates, and of a keystroke under
# Wine against the number of candidates. The Wine figures are of the 32-bit program that ships;
# KORVEX_BENCH_BUILD=win64 measures its 64-bit twin instead.
#   tools/bench.sh [rounds]        (results in build/bench-results/)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"
rounds=${1:-9}
out=build/bench-results
mkdir -p "$out"

korvex_install_packages
build=$(korvex_runnable_build)
korvex_build bench "$build"

build/bench/bin/korvex_bench \
  --benchmark_filter='Budget|Baseline|DropDownItemsHistory|AliasFile|HistoryAdd|MemoryHeld|OtherMatches' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/native.json" --benchmark_out_format=json >"$out/native.txt"

bin=build/$build/bench-bin
korvex_shipped_copy "build/$build" "$bin"
wine=$(korvex_wine_for "$bin/korvex.exe")

trap korvex_stop_display EXIT
korvex_start_xvfb
korvex_start_wine "$KORVEX_ROOT/build/bench-wineprefix"
"$wine" "$bin/korvex_wine_bench.exe" "$(korvex_wine_path "$bin")\\" \
  "$rounds" </dev/null >"$out/wine.txt" 2>"$out/wine-errors.txt"

python3 tools/bench_report.py "$out/native.json" "$out/wine.txt" "$out/plot.svg" \
  "$out/keystroke.svg" | tee "$out/table.md"
echo "plots: $out/plot.svg $out/keystroke.svg"
