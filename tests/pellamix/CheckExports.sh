#!/usr/bin/env bash
# Reads the export table of a 32-bit Pellamix.dll with MinGW's objdump and checks that it holds
# exactly the ten scripts, by their undecorated names, at their ordinals.
# Usage: CheckExports.sh OBJDUMP Pellamix.dll
set -euo pipefail
objdump=$1
dll=$2
command -v "$objdump" >/dev/null || { echo "no $objdump: skipped"; exit 77; }
[ -f "$dll" ] || { echo "no $dll"; exit 1; }

expected="1 RunScreenSaver
2 CloseCDTray
3 EjectCDTray
4 MaximizeWindow
5 MinimizeWindow
6 MinimizeAllWindows
7 SetVolumeLevel
8 ChangeDisplayResolution
9 SnapShot
10 GetScriptsList"

dump=$("$objdump" -p "$dll")
grep -q 'file format pei-i386' <<<"$dump" || { echo "$dll is not a 32-bit library"; exit 1; }
base=$(awk '/^Ordinal Base/ {print $3}' <<<"$dump")
addresses=$(awk '/Export Address Table[ \t]+[0-9a-f]+$/ && !seen {print $NF; seen=1}' <<<"$dump")
# Entries of the name table read "[index] name"; the ordinal is the index plus the base.
actual=$(awk -v base="$base" '
  /^\[Ordinal\/Name Pointer\] Table/ {inside=1; next}
  inside && /^$/ {exit}
  inside {gsub(/[\[\]]/, " "); print $1 + base, $2}' <<<"$dump" | sort -n)

status=0
if [ "$actual" != "$expected" ]; then
  echo "export names and ordinals differ:"
  diff <(echo "$expected") <(echo "$actual") || true
  status=1
fi
# No export by ordinal alone: the address table holds the ten named entries and nothing else.
if [ -z "$addresses" ] || [ "$((16#$addresses))" -ne 10 ]; then
  echo "the export address table holds ${addresses:-no} entries, not 10 (hexadecimal)"
  status=1
fi
[ $status -eq 0 ] && echo "$dll exports the ten scripts at their ordinals, undecorated"
exit $status
