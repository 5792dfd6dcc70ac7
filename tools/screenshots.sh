#!/usr/bin/env bash
# Takes the screenshots of the real program, the 32-bit build that ships, under Wine on an Xvfb
# display of its own, and writes them as PNG files (by default into docs/screenshots, where the
# README shows them).
#   tools/screenshots.sh [--dpi 96|120|144...] [--out FOLDER] [SHOT...]
# The shots are the rows of tools/screenshots/TakeScreenshots.cpp (built with the win32 tests); name
# some to take only those.
# --dpi sets the display's DPI (Wine's LogPixels) in a Wine prefix kept for that DPI.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"

dpi=96
out=docs/screenshots
while [ $# -gt 0 ]; do
  case "$1" in
    --dpi) dpi=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) break ;;
  esac
done

korvex_install_packages
build=$(korvex_runnable_build)
korvex_build "$build"

cleanup() {
  korvex_stop_display
  [ -n "${shots:-}" ] && rm -rf "$shots"
  return 0
}
trap cleanup EXIT
korvex_start_xvfb
prefix="$KORVEX_ROOT/build/$build/wineprefix-screenshots-$dpi"
korvex_start_wine "$prefix"
# Wine reads the DPI when it starts: set it, then start again.
"$KORVEX_WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 2>&1 </dev/null
"$KORVEX_WINE64" reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 2>&1 </dev/null
# Wine draws the frames and captions itself, as Windows does, so that they are in the pictures.
"$KORVEX_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 </dev/null
korvex_stop_wine
korvex_start_wine "$prefix"

shots=$(mktemp -d)
"$(korvex_wine_for "build/$build/bin/korvex_screenshots.exe")" "build/$build/bin/korvex_screenshots.exe" "Z:${shots//\//\\}" "$@" \
  >"$shots/run.log" 2>&1 </dev/null || { cat "$shots/run.log"; exit 1; }
cat "$shots/run.log"
mkdir -p "$out"
for bmp in "$shots"/*.bmp; do
  name=$(basename "$bmp" .bmp)
  convert "$bmp" -strip "$out/$name.png"
  echo "$out/$name.png"
done
