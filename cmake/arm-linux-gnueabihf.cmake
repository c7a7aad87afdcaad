# Cross-builds for 32-bit ARM Linux (armhf: hard-float ARMv7, as Debian and
# Raspberry Pi OS's 32-bit edition build it) with Debian's
# g++-arm-linux-gnueabihf, and runs what it builds (tests, test discovery)
# under qemu-user, with the target's libraries from Debian's cross packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZEMBROVIK_QEMU NAMES qemu-arm qemu-arm-static NO_CMAKE_FIND_ROOT_PATH)
if(ZEMBROVIK_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEMBROVIK_QEMU} -L /usr/arm-linux-gnueabihf)
endif()
