#!/usr/bin/env bash
# Runs a Windows program on a display set up as a user's desktop is: openbox focuses a window as
# it appears (tools/openbox-desktop-rc.xml), as on the display tools/run-korvex.sh starts. The
# other tests' display keeps the keyboard where the test puts it.
#   desktop-display.sh WINE PREFIX PROGRAM [ARGUMENTS...]
# The prefix is the program's own: its Wine session (the notification area's window among it)
# must live on this display, not on the other tests'.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

wine=$1 prefix=$2
shift 2

trap korvex_stop_display EXIT
KORVEX_OPENBOX_RC="$KORVEX_ROOT/tools/openbox-desktop-rc.xml" korvex_start_xvfb
korvex_start_wine "$prefix"
"$wine" "$@"
