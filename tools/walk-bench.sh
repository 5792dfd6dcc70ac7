#!/usr/bin/env bash
# Times the dead alias check's file walk against "cmd /c dir /s /b" over a generated tree of
# 100,000 files (10 x 10 x 10 folders of 100 files), both under Wine in the same run, with the
# 32-bit build that ships (KORVEX_BENCH_BUILD=win64: its 64-bit twin).
#   tools/walk-bench.sh [rounds]        (results in build/bench-results/walk.txt)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"
rounds=${1:-5}
out=build/bench-results
tree=build/walk-tree
mkdir -p "$out"

korvex_install_packages
build=$(korvex_runnable_build)
korvex_build "$build"

if [ ! -f "$tree.complete" ]; then
  rm -rf "$tree"
  python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
for a in range(10):
    for b in range(10):
        for c in range(10):
            folder = os.path.join(root, f"app{a}", f"part{b}", f"lib{c}")
            os.makedirs(folder)
            for f in range(100):
                open(os.path.join(folder, f"file{f:03}.dll"), "w").close()
open(root + ".complete", "w").close()
PY
fi

trap korvex_stop_display EXIT
korvex_start_xvfb
korvex_start_wine "$KORVEX_ROOT/build/bench-wineprefix"
walk=build/$build/bin/korvex_walk_bench.exe
"$(korvex_wine_for "$walk")" "$walk" "$(korvex_wine_path "$tree")" \
  "$rounds" </dev/null >"$out/walk.txt" 2>"$out/walk-errors.txt"
cat "$out/walk.txt"
