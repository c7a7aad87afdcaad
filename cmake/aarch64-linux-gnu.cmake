# Cross-builds for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu,
# linked statically at an address chosen at each start (static PIE), so
# that the program runs on any arm64 Linux without a library of the system;
# runs what it builds (tests, test discovery) under qemu-user, which needs
# no library folder for a static program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-pie")

find_program(ZEMBROVIK_QEMU NAMES qemu-aarch64 qemu-aarch64-static NO_CMAKE_FIND_ROOT_PATH)
if(ZEMBROVIK_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEMBROVIK_QEMU})
endif()
