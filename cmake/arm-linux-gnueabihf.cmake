# Cross-builds for 32-bit ARM Linux (armhf: hard-float ARMv7, as Debian and
# Raspberry Pi OS's 32-bit edition build it) with Debian's
# g++-arm-linux-gnueabihf, linked statically so that the program runs on any
# armhf Linux without a library of the system, and runs what it builds
# (tests, test discovery) under qemu-user, which needs no library folder for
# a static program. The program is linked at a fixed address: Debian's
# armhf C library has no start file for a static PIE (rcrt1.o).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(ZEMBROVIK_QEMU NAMES qemu-arm qemu-arm-static NO_CMAKE_FIND_ROOT_PATH)
if(ZEMBROVIK_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEMBROVIK_QEMU})
endif()
