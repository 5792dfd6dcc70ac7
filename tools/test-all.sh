#!/usr/bin/env bash
# Builds all three builds and runs every test: native (with ASan and UBSan, plus short fuzzer
# runs), then the Windows tests under Wine on an Xvfb display of its own: the 32-bit build that
# ships, and its 64-bit twin, in one Wine prefix.
# On a machine whose kernel refuses 32-bit programs, the 32-bit test programs are built and their
# files checked but not run, and the command says so loudly; KORVEX_REQUIRE_32BIT=1 makes that a
# failure instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"

korvex_install_packages
run32=yes
if ! korvex_runs_32bit; then
  echo "This machine cannot start 32-bit programs (/usr/lib/wine/wine does not run): the" \
    "shipped 32-bit build's programs are NOT run here, only its files are checked." >&2
  [ "${KORVEX_REQUIRE_32BIT:-}" = 1 ] && exit 1
  run32=""
fi
korvex_build native win64 win32

echo "== native tests"
ctest --preset native

echo "== fuzzers"
for f in ini_reader_fuzzer alias_line_fuzzer calc_expression_fuzzer typed_line_fuzzer \
  typing_model_fuzzer language_file_fuzzer history_file_fuzzer plugin_list_fuzzer \
  startup_switches_fuzzer copydata_line_fuzzer plugin_strings_fuzzer alias_editor_fuzzer; do
  corpus="build/native/fuzz-corpus/$f"
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"${f%_fuzzer}"/* "$corpus"/ 2>/dev/null || true
  runs=${KORVEX_FUZZ_RUNS:-100000}
  # A fake plug-in's answers go through the host and EasyType in every run, a hundred times slower
  # than a parser's input: a tenth of the runs keeps its share of the test time near the others'.
  [ "$f" = plugin_strings_fuzzer ] && runs=$((runs / 10))
  "build/native/bin/$f" "$corpus" -seed=1 -runs="$runs" -timeout=5 \
    -rss_limit_mb=1024 -max_len=4096 -print_final_stats=0 >"build/native/$f.log" 2>&1 ||
    { tail -n 40 "build/native/$f.log"; echo "$f found a failure"; exit 1; }
  echo "$f: $(grep -c . "build/native/$f.log") log lines, no failure"
done

trap korvex_stop_display EXIT
korvex_start_xvfb
korvex_start_wine "$KORVEX_ROOT/build/wineprefix"
if [ -n "$run32" ]; then
  echo "== win32 tests under 32-bit Wine: the build that ships"
  ctest --preset win32 </dev/null
else
  echo "== win32: only the checks of its files; its programs were NOT run (this machine cannot start 32-bit programs)"
  ctest --preset win32 --label-exclude wine </dev/null
fi
# The 64-bit twin: where a pointer is 8 bytes and the program and its data lie above 4 GiB, so a
# handle or address kept in 32 bits fails here and nowhere else; and the 64-bit plug-in layouts.
echo "== win64 tests under Wine"
ctest --preset win64 </dev/null
