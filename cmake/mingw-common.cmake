set(CMAKE_C_COMPILER ${KORVEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVEX_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KORVEX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No runtime DLLs beside the binaries: libgcc, libstdc++ and winpthread go in statically.
# Sections start on page boundaries in the file too, so a loader can map them from it: with the
# linker's 512-byte default, Wine reads every section into memory of the process's own (the
# program's code then counts as private memory, almost 1 MiB of it), as Windows 9x did.
set(KORVEX_MINGW_LINK "-static -static-libgcc -static-libstdc++ -Wl,--file-alignment,4096")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${KORVEX_MINGW_LINK}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KORVEX_MINGW_LINK}")
# Each build's test programs run under the Wine loader of their own bitness.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  # Debian keeps wine64 out of PATH, in /usr/lib/wine.
  find_program(KORVEX_WINE64 wine64 PATHS /usr/lib/wine /usr/lib/wine64 NO_CMAKE_FIND_ROOT_PATH)
  if(KORVEX_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVEX_WINE64})
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
  endif()
else()
  # `wine` runs 32-bit programs once `wine32:i386` is installed.
  set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()
