# Builds for Linux x86-64 with the system's own g++, linked statically at an
# address chosen at each start (static PIE), so that the program runs on any
# x86-64 Linux without a library of the system. It is set up as a target of
# its own, as the cross builds are: its unit tests run natively and the
# Linux build's runner drives its program from outside.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER x86_64-linux-gnu-g++)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-pie")
