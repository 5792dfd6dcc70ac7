#!/usr/bin/env bash
# Builds Korvex for 64-bit Windows and runs it under wine64 on your display, or on an Xvfb
# display of its own (with openbox) when there is none. Data files go beside the program in
# build/win64/bin.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"

korvex_install_packages
# The program with its plug-ins and their list; the language files come with the configure step.
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target korvex korvex_calc korvex_websearch korvex_plugin_list

if [ -z "${DISPLAY:-}" ]; then
  # Not exec'd below, so this trap still ends the display when Korvex ends.
  trap korvex_stop_xvfb EXIT
  korvex_start_xvfb
  echo "No display found: Korvex runs on the virtual display $DISPLAY (Xvfb with openbox)."
fi
export WINEPREFIX="${WINEPREFIX:-$KORVEX_ROOT/build/win64/wineprefix}" WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$WINEPREFIX"
"$KORVEX_WINE64" wineboot -i >/dev/null 2>&1 </dev/null
echo "Starting Korvex: Scroll Lock or a double click on the tray icon shows the console, Esc hides it, Exit in the tray menu (or /exit) ends it."
"$KORVEX_WINE64" build/win64/bin/korvex.exe "$@"
