# Builds for 32-bit x86 Linux with Debian's g++-i686-linux-gnu, in that
# compiler's own code generation (Debian's i386 baseline: the i686
# instructions, cmov among them, and no MMX or SSE), linked
# statically so that the program and its tests run on an x86-64 kernel
# without 32-bit libraries installed, and on any 32-bit x86 Linux. It is
# linked at a fixed address, not as a static PIE: code that may move holds
# the program's address in a register in every function, which costs 32-bit
# x86, with its few registers, 6 % of the time.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
