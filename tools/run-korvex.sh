#!/usr/bin/env bash
# Builds Korvex for 64-bit Windows and runs it under wine64 on your display, or on an Xvfb
# display of its own when there is none. Data files go beside the program in build/win64/bin.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"

korvex_install_packages
korvex_build win64

if [ -z "${DISPLAY:-}" ]; then
  korvex_start_xvfb
  echo "No display found: Korvex runs on the virtual display $DISPLAY (Xvfb)."
  trap 'kill "$KORVEX_XVFB_PID" 2>/dev/null || true' EXIT
fi
export WINEPREFIX="${WINEPREFIX:-$KORVEX_ROOT/build/win64/wineprefix}" WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$WINEPREFIX"
"$KORVEX_WINE64" wineboot -i >/dev/null 2>&1 </dev/null
echo "Starting Korvex: Scroll Lock or a double click on the tray icon shows the console, Esc hides it, Exit in the tray menu (or /exit) ends it."
exec "$KORVEX_WINE64" build/win64/bin/korvex.exe "$@"
