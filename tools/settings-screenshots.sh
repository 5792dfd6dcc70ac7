#!/usr/bin/env bash
# Pictures of every page of the settings dialog, as the real program shows them under Wine: the
# end-to-end test that checks each page's layout saves each page when KVX_SCREENSHOTS names a
# folder. They land in build/win64/screenshots as PNG files; the Appearance page also goes to
# docs/screenshots/settings-appearance.png, which the README shows.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"

korvex_install_packages
korvex_build win64

out="$KORVEX_ROOT/build/win64/screenshots"
rm -rf "$out"
mkdir -p "$out" docs/screenshots
trap korvex_stop_display EXIT
korvex_start_xvfb
korvex_start_wine "$KORVEX_ROOT/build/win64/wineprefix"

# Wine sees the Linux root as drive Z:.
KVX_SCREENSHOTS="Z:${out//\//\\}" "$KORVEX_WINE64" build/win64/bin/korvex_app_tests.exe \
  --gtest_filter='SettingsDialog.EveryPageLaysOutWithoutOverlaps' \
  >"$out/test.log" 2>&1 </dev/null || { cat "$out/test.log"; exit 1; }

for bmp in "$out"/settings-page-*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png"
  rm "$bmp"
done
cp "$out/settings-page-0.png" docs/screenshots/settings-appearance.png
echo "$(ls "$out"/*.png | wc -l) pages in $out; docs/screenshots/settings-appearance.png updated"
