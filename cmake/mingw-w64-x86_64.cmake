# Cross-builds zembrovik.exe for 64-bit Windows with Debian's mingw-w64 and
# runs what it builds (tests, test discovery) under Wine, with a Wine prefix
# inside the build tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Flags a packager sets in the environment are for the native build (ELF
# linker options such as -z relro would fail here); the Windows build takes
# its own, set in CMakeLists.txt.
foreach(variable CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  unset(ENV{${variable}})
endforeach()

# No libstdc++, libgcc or winpthread DLLs: the .exe runs on a bare Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine runs with address-space randomisation off (setarch -R). Debian's wine64
# has no preloader, so its loader's heap lands at a random place above
# 0x7d000000 and about one start in a thousand covers the address that every
# Windows program needs (0x7ffe0000): Wine then exits with status 1 before the
# program runs, and says why only with its diagnostics on.
find_program(ZEMBROVIK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(ZEMBROVIK_SETARCH NAMES setarch NO_CMAKE_FIND_ROOT_PATH)
if(ZEMBROVIK_WINE AND ZEMBROVIK_SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${ZEMBROVIK_SETARCH} x86_64 -R /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all
      WINEDLLOVERRIDES=winemenubuilder.exe= ${ZEMBROVIK_WINE})
endif()
