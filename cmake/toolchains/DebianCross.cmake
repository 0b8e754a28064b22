# Shared part of the Debian multiarch cross toolchains: the including file sets
# QV_CROSS_TRIPLE, CMAKE_SYSTEM_PROCESSOR and QV_CROSS_QEMU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${QV_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${QV_CROSS_TRIPLE}-g++)
# Multiarch: the target's libraries are in /usr/lib/<triple>, its headers in /usr/include
# (shared) and /usr/include/<triple>.
set(CMAKE_LIBRARY_ARCHITECTURE ${QV_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${QV_CROSS_TRIPLE} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${QV_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Test programs (and gtest's discovery of their cases) run under qemu-user, with the
# target's loader and libc of the multiarch install (/lib/ld-linux-*.so from libc6:<arch>,
# which the :<arch> libraries pull in). Not with -L /usr/<triple>: that folder's libc
# (libc6-<arch>-cross) is another build of glibc than the libc.so.6 the multiarch
# libraries bring, and a loader and libc of two builds crash or hang the first thread
# a program starts.
set(CMAKE_CROSSCOMPILING_EMULATOR ${QV_CROSS_QEMU})
