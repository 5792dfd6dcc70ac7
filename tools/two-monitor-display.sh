#!/usr/bin/env bash
# Runs a Windows program where Wine sees two monitors side by side: a 1280x1024 primary and, left
# of it, a 1024x768 monitor at negative coordinates, with their tops level.
#   two-monitor-display.sh WINE PREFIX PROGRAM [ARGUMENTS...]
# An X display of its own (Xvfb, with openbox) has one 2304x1024 screen, which RandR divides into
# two monitors. Xvfb's RandR has a single output, so Wine's RandR path sees one monitor; Wine's
# Xinerama path sees two, since the X server answers Xinerama from the RandR monitors. The prefix
# is the program's own and tells Wine to take that path (UseXRandR=N), which holds for the whole
# prefix: the other tests keep theirs, on their single-screen display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

wine=$1 prefix=$2
shift 2

trap korvex_stop_display EXIT
# No reset when the last client goes: the monitors would go with it.
korvex_start_xvfb 2304x1024x24 -noreset
# Wine takes the first monitor for its primary.
xrandr --setmonitor primary 1280/338x1024/270+1024+0 screen >/dev/null
xrandr --setmonitor left 1024/271x768/203+0+0 none >/dev/null

korvex_start_wine "$prefix"
if ! grep -q '^"UseXRandR"="N"' "$prefix/user.reg"; then
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1 </dev/null
  # Wine reads the monitors when its desktop starts: once more, with the setting.
  korvex_stop_wine
  wineserver -w
  korvex_start_wine "$prefix"
fi
"$wine" "$@"
