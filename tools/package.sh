#!/usr/bin/env bash
# Makes what a Windows user gets, from the 32-bit build: the installer and the portable zip, in
# build/win32/packages (Korvex-<version>-setup.exe and Korvex-<version>-portable.zip).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$KORVEX_ROOT"

korvex_install_packages
korvex_build win32
cmake --build --preset win32 --target korvex_packages
ls -l build/win32/packages/*-setup.exe build/win32/packages/*-portable.zip
