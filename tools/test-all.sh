#!/usr/bin/env bash
# Builds all three builds and runs every test: native (with ASan and UBSan, plus short fuzzer
# runs) and win64 under Wine on an Xvfb display of its own. The win32 build must compile and link.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"

korvex_install_packages
korvex_build native win64 win32

echo "== native tests"
ctest --preset native

echo "== win32 checks (the 32-bit build cannot run here; its files are inspected)"
ctest --preset win32 --no-tests=ignore

echo "== fuzzers"
for f in ini_reader_fuzzer alias_line_fuzzer calc_expression_fuzzer typed_line_fuzzer \
  typing_model_fuzzer language_file_fuzzer history_file_fuzzer plugin_list_fuzzer \
  startup_switches_fuzzer copydata_line_fuzzer plugin_strings_fuzzer alias_editor_fuzzer; do
  corpus="build/native/fuzz-corpus/$f"
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"${f%_fuzzer}"/* "$corpus"/ 2>/dev/null || true
  "build/native/bin/$f" "$corpus" -seed=1 -runs="${KORVEX_FUZZ_RUNS:-100000}" -timeout=5 \
    -rss_limit_mb=1024 -max_len=4096 -print_final_stats=0 >"build/native/$f.log" 2>&1 ||
    { tail -n 40 "build/native/$f.log"; echo "$f found a failure"; exit 1; }
  echo "$f: $(grep -c . "build/native/$f.log") log lines, no failure"
done

echo "== win64 tests under Wine"
trap korvex_stop_display EXIT
korvex_start_xvfb
korvex_start_wine "$KORVEX_ROOT/build/win64/wineprefix"
ctest --preset win64 </dev/null
