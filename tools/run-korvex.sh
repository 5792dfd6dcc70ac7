#!/usr/bin/env bash
# Builds Korvex as it ships, for 32-bit Windows, and runs it under 32-bit Wine on your display, or
# on an Xvfb display of its own (with openbox) when there is none; where this machine cannot start
# 32-bit programs, its 64-bit twin. Data files go beside the program (build/win32/bin), as with
# the portable zip.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"

korvex_install_packages
build=$(korvex_runnable_build)
# The program with its plug-ins and their list; the language files come with the configure step.
cmake --preset "$build" >/dev/null
cmake --build --preset "$build" --target korvex korvex_calc korvex_websearch korvex_startmenu korvex_plugin_list

if [ -z "${DISPLAY:-}" ]; then
  # Not exec'd below, so this trap still ends the display when Korvex ends.
  trap korvex_stop_xvfb EXIT
  # A desktop as users have one: the window that appears takes the keyboard.
  KORVEX_OPENBOX_RC="$KORVEX_ROOT/tools/openbox-desktop-rc.xml" korvex_start_xvfb
  echo "No display found: Korvex runs on the virtual display $DISPLAY (Xvfb with openbox)."
fi
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG="${WINEDEBUG:--all}"
korvex_use_prefix "${WINEPREFIX:-$KORVEX_ROOT/build/wineprefix}"
"$KORVEX_WINE64" wineboot -i >/dev/null 2>&1 </dev/null
echo "Starting Korvex: Scroll Lock or a double click on the tray icon shows the console, Esc hides it, Exit in the tray menu (or /exit) ends it."
"$(korvex_wine_for "build/$build/bin/korvex.exe")" "build/$build/bin/korvex.exe" "$@"
