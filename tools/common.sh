# Shared by the run and test commands: install what is missing, then the Wine and X helpers.
# shellcheck shell=bash

KORVEX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

KORVEX_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 xvfb x11-utils imagemagick openbox xdotool x11-xserver-utils
  fp-utils nsis 7zip python3
  # 32-bit Wine for the shipped 32-bit program, and the X extensions its display driver loads
  # when they are there (the 64-bit side gets them with openbox and ImageMagick): without them
  # the 32-bit program would draw text without anti-aliasing, know no display modes, and
  # behave otherwise than its 64-bit twin on the same display.
  wine32:i386 libxrender1:i386 libxrandr2:i386 libxinerama1:i386 libxcursor1:i386
  libxi6:i386 libxfixes3:i386 libxcomposite1:i386 libxxf86vm1:i386
)

korvex_install_packages() {
  local missing=() update=""
  # The i386 packages need the architecture, and the package lists that come with it.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    korvex_as_root dpkg --add-architecture i386
    update=yes
  fi
  for p in "${KORVEX_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ] || [ -n "$update" ]; then
    korvex_as_root apt-get update -q
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    korvex_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
      --no-install-recommends "${missing[@]}"
  fi
}

korvex_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

korvex_build() {  # preset...
  for preset in "$@"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
  done
}

# wine64 lives outside PATH on Debian.
KORVEX_WINE64=$(command -v wine64 || echo /usr/lib/wine/wine64)

# Start an X server of our own for Wine's windows, with a window manager on it: without one Wine
# waits for every show and hide of a window, and a pressed hotkey never reaches it. Sets DISPLAY,
# KORVEX_XVFB_PID and KORVEX_WM_PID; korvex_stop_xvfb ends both. An argument gives the screen's
# size and depth instead of 1280x1024x24; more arguments go to Xvfb.
korvex_start_xvfb() {
  # Xvfb picks a free display number itself and writes it out once it listens, so two runs
  # started at the same moment never take the same display.
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp "${@:2}" 3>"$number_file" \
    >/dev/null 2>&1 &
  KORVEX_XVFB_PID=$!
  korvex_wait_for "Xvfb" test -s "$number_file" || return 1
  export DISPLAY=":$(head -n 1 "$number_file")"
  rm -f "$number_file"
  korvex_start_window_manager
}

# openbox on $DISPLAY, waited for until it has announced itself on the root window. Its settings
# are the tests' (tools/openbox-rc.xml) unless KORVEX_OPENBOX_RC names others.
korvex_start_window_manager() {
  openbox --config-file "${KORVEX_OPENBOX_RC:-$KORVEX_ROOT/tools/openbox-rc.xml}" >/dev/null 2>&1 &
  KORVEX_WM_PID=$!
  korvex_wait_for "openbox on $DISPLAY" korvex_window_manager_up
}

korvex_window_manager_up() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

korvex_stop_xvfb() {
  [ -n "${KORVEX_WM_PID:-}" ] && kill "$KORVEX_WM_PID" 2>/dev/null
  [ -n "${KORVEX_XVFB_PID:-}" ] && kill "$KORVEX_XVFB_PID" 2>/dev/null
  KORVEX_WM_PID="" KORVEX_XVFB_PID=""
  return 0
}

# Runs the command every 0.1 s until it succeeds; gives up after 30 s, which only a broken
# machine reaches.
korvex_wait_for() {  # what command...
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  echo "$what did not come up" >&2
  return 1
}

# One wineserver for the whole run, in a prefix inside the build folder. Its helpers inherit
# stdout and stderr, so both go to /dev/null or the caller would wait for them forever.
korvex_start_wine() {  # prefix
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  korvex_use_prefix "$1"
  wineserver -p >/dev/null 2>&1
  "$KORVEX_WINE64" wineboot -i >/dev/null 2>&1 </dev/null
}

# Sets WINEPREFIX. The prefix is a 64-bit one, which runs 32-bit and 64-bit programs side by
# side as 64-bit Windows does. A prefix made before 32-bit Wine was installed has no 32-bit system
# in it (32-bit programs fail with "could not load kernel32.dll"): it is made anew, where this
# machine can start 32-bit programs to fill it.
korvex_use_prefix() {  # prefix
  export WINEPREFIX="$1"
  if [ -e "$WINEPREFIX/system.reg" ] &&
    [ ! -e "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] && korvex_runs_32bit; then
    echo "The Wine prefix $WINEPREFIX has no 32-bit system: making it anew."
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
  mkdir -p "$WINEPREFIX"
}

# Whether this machine runs 32-bit programs at all: 32-bit Wine is a 32-bit Linux program, which
# a kernel without its 32-bit support (or a virtual machine that has none) refuses to start.
korvex_runs_32bit() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

# The build whose programs this machine can run: the 32-bit one that ships, or, where the kernel
# refuses 32-bit programs, its 64-bit twin (said on standard error, once per command).
# KORVEX_BENCH_BUILD names one outright.
korvex_runnable_build() {
  if [ -n "${KORVEX_BENCH_BUILD:-}" ]; then
    echo "$KORVEX_BENCH_BUILD"
  elif korvex_runs_32bit; then
    echo win32
  else
    echo "This machine cannot start 32-bit programs: the 64-bit twin (win64) runs instead." >&2
    echo win64
  fi
}

# The Wine loader for a Windows program: `wine` for 32-bit programs, wine64 for 64-bit ones.
korvex_wine_for() {  # program
  if i686-w64-mingw32-objdump -f "$1" 2>/dev/null | grep -q 'file format pei-i386'; then
    echo wine
  else
    echo "$KORVEX_WINE64"
  fi
}

korvex_stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  return 0
}

# Stops the Wine and the X server that korvex_start_wine and korvex_start_xvfb started; for traps.
korvex_stop_display() {
  korvex_stop_wine
  korvex_stop_xvfb
}

# The program as it ships, copied from the build folder into `bin`: without debug sections.
# Wine's loader copies sections that are not page-aligned into private memory, so the test
# build's 10 MB of debug information would count as 10 MB of the program's memory.
korvex_shipped_copy() {  # build-folder bin-folder
  local build=$1 bin=$2 strip
  # The strip tool of the build's own compiler: an x86-64 strip cannot read 32-bit programs.
  strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
  rm -rf "$bin"
  mkdir -p "$bin"
  cp -r "$build"/bin/Lang "$build"/bin/Plugins "$build"/shipped/Plugins.ini "$bin"/
  for exe in korvex.exe korvex_floor.exe korvex_bare_floor.exe korvex_wine_bench.exe; do
    "$strip" --strip-debug -o "$bin/$exe" "$build/bin/$exe"
  done
  for dll in "$bin"/Plugins/*.dll; do "$strip" --strip-debug "$dll"; done
}

# A path below the repository as Wine's programs name it (drive Z: is the root).
korvex_wine_path() {  # path relative to the repository
  local path=$1
  echo "Z:${KORVEX_ROOT//\//\\}\\${path//\//\\}"
}

