# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads variant): a compiler
# whose long double and C library differ from Linux's, to show the core does not depend on them.
# Programs run under Wine: ctest starts them with the wine64 loader of Debian's wine64 package
# (the plain `wine` launcher comes with another package), in a prefix of the build tree's own
# (see cmake/Testing.cmake and cmake/wine-session.sh).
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
# Linked statically, so that Wine finds no missing libgcc_s_seh-1.dll or libstdc++-6.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
